// The 'PDef' chunk: plain, audio and generated definitions written and read back, and one
// table of what reading does with names, older forms and damaged chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChunkBytes.h"
#include "ControllerChunkFixtures.h"
#include "TestLibraries.h"
#include "music/generators/bodies/DummyGenerator.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/phrases/PhraseDef.h"

namespace {

constexpr uint32 kGenerator = PhraseDefFlags::Generator;
constexpr uint32 kHasRhythm = PhraseDefFlags::HasRhythm;

// The head every version writes: tag, version, name, group, length, flags.
ChunkBytes definitionHead(const char* name, int32 length, uint32 flags, uint8 version = 2)
{
    ChunkBytes bytes;
    // The group is written empty. With an empty name as well, the size of this head gives the
    // offset of what follows, which the curve test uses to find the trailer.
    bytes.Tag("PDef").U8(version).Str(name).Str("").I32(length).U32(flags);
    return bytes;
}

// The trailer of a definition without curves.
ChunkBytes& plainTrailer(ChunkBytes& bytes, const char* tags = "")
{
    // The 1 announces tags and no curves; a trailer with curves starts with 3. The same builder is
    // returned, so a call at the end of a chain still changes the caller's chunk.
    return bytes.I16(1).Str(tags);
}

// Each call reads through a buffer of its own, from the start of the chunk. The position is handed
// out on failure too, but it is compared with the chunk's size only where the read succeeded.
status_t readDefinition(PhraseDef& definition, const ChunkBytes& bytes, int32* position = nullptr)
{
    PBuffer buffer = bytes.View();
    const status_t status = definition.Read(buffer);
    if (position != nullptr)
        *position = buffer.Position();
    return status;
}

// A generated definition of that generator: its chunk with a "density" value, no rhythm part,
// then the content word and what it announces.
ChunkBytes generatedChunk(const char* name, const char* generator, int16 content, uint8 version = 2)
{
    ChunkBytes bytes = definitionHead(name, 1024, kGenerator, version);
    bytes.Append(ControllerChunkOfSlots(generator, {{"density", 0.75f}}));
    // Version 1 has twenty 32-bit words, 80 bytes, between the generator's chunk and the content
    // word. They are filled with -1, so a reader that skipped too few would take its content word
    // from that filler.
    if (version == 1)
        for (int32 i = 0; i < 20; ++i)
            bytes.I32(-1);
    // Bit 1 announces the notes and bit 2 the rhythm settings, in that order. So 3 brings both,
    // and 2 brings settings with no notes before them.
    bytes.I16(content);
    if ((content & 1) != 0)
        bytes.Written(PhraseNoteList(1024, 256));
    if ((content & 2) != 0) {
        RhythmModifierSettings settings;
        // The table looks for this 2 after reading, to see that the settings came from the chunk.
        settings.offsetMode = 2;
        bytes.Written(settings);
    }
    return plainTrailer(bytes);
}

// A generated definition with a rhythm generator stored under that name, its first slot
// "division" at the value.
ChunkBytes withRhythmGenerator(const char* rhythmName, float division)
{
    ChunkBytes bytes = definitionHead("Chords", 1024, kGenerator | kHasRhythm);
    bytes.Append(ControllerChunkOfSlots("Chords", {{"density", 0.75f}}));
    // The byte 1 says that a rhythm generator's chunk follows; a 0 there is followed by a note
    // list instead. The "snap" slot always holds 2, whatever the division.
    bytes.U8(1).Append(ControllerChunkOfSlots(rhythmName, {{"division", division}, {"snap", 2}}));
    // Content 1: notes, but no rhythm settings before the trailer.
    bytes.I16(1).Written(PhraseNoteList(1024, 256));
    return plainTrailer(bytes);
}

} // namespace

TEST(DefinitionChunk, PlainAudioAndGeneratedDefinitionsReadBack)
{
    InstalledTestLibraries libraries;
    // The generated definitions can only be read while a library holds a generator of their name,
    // so the record goes in before anything is loaded or read.
    libraries.phrases.Add(MakeGeneratorRecord("Chords"));

    PhraseDef plain;
    plain.name = "midi";
    plain.length = 1536;
    plain.flags = 0x2;
    plain.notes = PhraseNoteList(1536, 256);
    plain.tags = "style=pop; ";
    plain.curves = std::make_unique<MIDICCCurveSet>();
    // The curve needs a point, as a set without points is not written and the curve branch would
    // go untested.
    plain.curves->AddCurve(1, 1, false, -1)->InsertPoint(64, 0.25f, 1.0f, 0, false);

    PhraseDef audio;
    audio.name = "take";
    audio.length = 4096;
    audio.flags = PhraseDefFlags::AudioPhrase;
    audio.tempo = 97.5f;
    audio.audioName = "drums.wav";

    PhraseDef generated;
    ASSERT_EQ(libraries.phrases.LoadPhrase("Chords", "Generators", &generated), P_OK);
    generated.group = "Mine";
    generated.length = 2048;
    // The extra high bit stands for flags other than the two that shape the chunk: the whole word
    // must come back unchanged.
    generated.flags = kGenerator | kHasRhythm | 0x10000000;
    // Changed after loading, so that the 0.9 found later can only have come from the chunk and not
    // from the library's record.
    generated.generator->params[0].value = 0.9f;
    generated.rhythmGenerator = std::make_unique<PhraseController>();
    InitializeManualEditing(generated.rhythmGenerator.get(), nullptr);
    generated.rhythmGenerator->patternLength = 768;
    generated.notes = PhraseNoteList(2048, 512);
    generated.rhythmSettings.offsetMode = 1;
    generated.rhythmSettings.keepPreNoteRest = 1;

    // HasRhythm is set but there is no rhythm generator, so the rhythm part of this definition is
    // its note list: 1024 in steps of 128, 8 events.
    PhraseDef fixedRhythm;
    fixedRhythm.name = "Chords";
    fixedRhythm.length = 1024;
    fixedRhythm.flags = kGenerator | kHasRhythm;
    fixedRhythm.generator = std::make_unique<PhraseController>(*libraries.phrases.records.First()->generator);
    fixedRhythm.rhythmNotes = PhraseNoteList(1024, 128);
    fixedRhythm.notes = PhraseNoteList(1024);

    // Each definition is written, read and written again. Equal bytes cover every stored field,
    // including those not compared by name below.
    for (const PhraseDef* written : {&plain, &audio, &generated, &fixedRhythm}) {
        const std::vector<uint8> bytes = WrittenBytes(*written);
        ChunkBytes chunk;
        chunk.bytes = bytes;
        PhraseDef read;
        int32 position = 0;
        ASSERT_EQ(readDefinition(read, chunk, &position), P_OK) << written->name.String();
        // The read must end exactly at the chunk's end, or whatever is stored after the definition
        // would be read from the wrong place.
        EXPECT_EQ(position, chunk.Size()) << written->name.String();
        const std::vector<uint8> again = WrittenBytes(read);
        // The four-iterator form of mismatch stops at the end of the shorter vector, so a second
        // writing of another size is handled too. The index is only used in the failure message.
        const size_t firstDifference = size_t(std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end()).first - again.begin());
        EXPECT_EQ(again, bytes) << written->name.String() << " differs from byte " << firstDifference;
        // The byte comparison can't notice a field that the writer leaves out, since it would be
        // missing both times. These compare with the source itself.
        EXPECT_EQ(read.name, written->name);
        EXPECT_EQ(read.group, written->group);
        EXPECT_EQ(read.length, written->length);
        EXPECT_EQ(read.flags, written->flags);
        EXPECT_EQ(read.tags, written->tags);
    }
    // The generated one took its generator from the library and its state from the chunk.
    PhraseDef read;
    ChunkBytes chunk;
    chunk.bytes = WrittenBytes(generated);
    ASSERT_EQ(readDefinition(read, chunk), P_OK);
    ASSERT_NE(read.generator, nullptr);
    EXPECT_EQ(read.generator->CountParams(), 2);
    EXPECT_FLOAT_EQ(read.generator->GetParamFixedValue(0), 0.9f);
    // A function can't be stored in a chunk, so equal pointers show that reading set the rhythm
    // generator up again from its name.
    EXPECT_EQ(read.rhythmGenerator->apply, generated.rhythmGenerator->apply);
    EXPECT_EQ(read.rhythmSettings.keepPreNoteRest, 1);
    EXPECT_FLOAT_EQ(audio.tempo, 97.5f);
}

TEST(DefinitionChunk, TheTrailerAnnouncesCurvesOnlyWhenTheyHavePoints)
{
    struct Case {
        const char* what;
        std::function<void(PhraseDef&)> curves;
        // The expected trailer word: 1 for tags alone, 3 when curves follow.
        int16 trailer;
    };
    const std::vector<Case> cases = {
        {"no curves", [](PhraseDef&) {}, 1},
        {"an empty set", [](PhraseDef& d) { d.curves = std::make_unique<MIDICCCurveSet>(); }, 1},
        {"a curve without points",
            [](PhraseDef& d) {
                d.curves = std::make_unique<MIDICCCurveSet>();
                // A set that holds a curve is still treated as empty as long as no curve has a
                // point.
                d.curves->AddCurve(7, 1, false, -1);
            },
            1},
        {"a point",
            [](PhraseDef& d) {
                d.curves = std::make_unique<MIDICCCurveSet>();
                d.curves->AddCurve(7, 1, false, -1)->InsertPoint(0, 1, 1, 0, false);
            },
            3},
    };
    for (const Case& c : cases) {
        PhraseDef definition;
        definition.notes = PhraseNoteList(256);
        c.curves(definition);
        const std::vector<uint8> bytes = WrittenBytes(definition);
        // A default definition has no name, no group and no generator, so its chunk is the head,
        // the note list and then the trailer. With a name or other flags this sum would point
        // elsewhere.
        const size_t trailerAt = size_t(definitionHead("", 0, 0).Size()) + WrittenBytes(definition.notes).size();
        // The word is stored low byte first: the bytes 3 and 0 give 3 | (0 << 8) = 3.
        EXPECT_EQ(int16(bytes[trailerAt] | (bytes[trailerAt + 1] << 8)), c.trailer) << c.what;
        ChunkBytes chunk;
        chunk.bytes = bytes;
        PhraseDef read;
        // The target starts with a curve set of its own, so the null expected below shows that
        // reading drops old curves when the trailer announces none.
        read.curves = std::make_unique<MIDICCCurveSet>();
        ASSERT_EQ(readDefinition(read, chunk), P_OK) << c.what;
        EXPECT_EQ(read.curves != nullptr, c.trailer == 3) << c.what;
    }
}

// The chunks are built first, as the table copies them: bytes added to a builder after its case is
// listed would not reach the test.
TEST(DefinitionChunk, Reading)
{
    ChunkBytes zeroLengthList = definitionHead("midi", 1024, 0);
    plainTrailer(zeroLengthList.Written(PhraseNoteList(0)));
    ChunkBytes olderEvents = definitionHead("midi", 1536, 0);
    // This form has no list length of its own, only a count and the events, so the 1536 expected
    // of the list comes from the head.
    olderEvents.I32(2).Written(PhraseNoteEvent(0, 100, 60, 90)).Written(PhraseNoteEvent(512, 100, 64, 91));
    plainTrailer(olderEvents);
    ChunkBytes tooManyOlderEvents = definitionHead("midi", 1536, 0);
    // The count claims 1073741824 events and one follows. The read has to fail on the missing
    // bytes instead of trusting the count.
    tooManyOlderEvents.I32(1 << 30).Written(PhraseNoteEvent(0, 100, 60, 90));
    ChunkBytes brokenList = definitionHead("midi", 1024, 0);
    // The list's tag is right, but the chunk ends after one more byte.
    brokenList.Tag("nlst").U8(9);
    ChunkBytes audio = definitionHead("take", 2048, PhraseDefFlags::AudioPhrase);
    audio.F32(140).Str("loop.wav");
    plainTrailer(audio, "kind=loop; ");
    // The phrase has no name while its generator chunk says "Chords". The Dummy is expected, so
    // the empty phrase name outweighs the stored generator name.
    ChunkBytes unnamedGenerator = generatedChunk("", "Chords", 3);
    ChunkBytes storedDummy = generatedChunk("Mine", "Dummy", 3);
    ChunkBytes withoutNotes = generatedChunk("Chords", "Chords", 2);
    ChunkBytes version1 = generatedChunk("Chords", "Chords", 3, 1);
    ChunkBytes version1CutShort = definitionHead("Chords", 1024, kGenerator, 1);
    // Two of the twenty words, then the end: no content word, notes or trailer. This still reads
    // as P_OK, but the phrase is marked for regeneration.
    version1CutShort.Append(ControllerChunkOfSlots("Chords", {{"density", 0.75f}})).I32(5).I32(6);
    ChunkBytes fixedRhythm = definitionHead("Chords", 1024, kGenerator | kHasRhythm);
    // The list's own length, 768, differs from the phrase's 1024 and must be kept; 768 / 128 gives
    // the 6 events expected. Only a plain list of length 0 is shown taking the phrase's length.
    fixedRhythm.Append(ControllerChunkOfSlots("Chords", {})).U8(0).Written(PhraseNoteList(768, 128));
    plainTrailer(fixedRhythm.I16(0));
    ChunkBytes rhythmCutOff = definitionHead("Chords", 1024, kGenerator | kHasRhythm);
    // The flags promise a rhythm part, but the chunk ends where its byte should be. That is
    // accepted and leaves no rhythm generator.
    rhythmCutOff.Append(ControllerChunkOfSlots("Chords", {}));
    ChunkBytes brokenGenerator = definitionHead("Chords", 1024, kGenerator);
    brokenGenerator.Tag("ctrl").U8(7).Str("Chords");

    struct Case {
        const char* what;
        ChunkBytes chunk;
        status_t status;
        std::function<void(const PhraseDef&)> check;
    };
    // For failed reads only the status counts; what the definition holds afterwards is left open.
    const auto none = [](const PhraseDef&) {};
    const std::vector<Case> cases = {
        {"a plain list of length 0 takes the phrase's", zeroLengthList, P_OK,
            [](const PhraseDef& d) { EXPECT_EQ(d.notes.len, 1024); }},
        {"the older form: an event count and 'PhNo' blocks", olderEvents, P_OK,
            [](const PhraseDef& d) {
                // An ASSERT in a check leaves only that lambda, which is enough to protect the
                // indexing below; the loop goes on with the next case.
                ASSERT_EQ(d.notes.CountEvents(), 2);
                EXPECT_EQ(d.notes.events[1].start, 512);
                EXPECT_EQ(d.notes.len, 1536);
            }},
        {"more older events than bytes", tooManyOlderEvents, P_ERROR, none},
        {"a plain list that fails", brokenList, P_ERROR, none},
        {"an audio phrase", audio, P_OK,
            [](const PhraseDef& d) {
                EXPECT_FLOAT_EQ(d.tempo, 140);
                EXPECT_EQ(d.audioName, PString("loop.wav"));
                EXPECT_EQ(d.tags, PString("kind=loop; "));
            }},
        {"an unnamed generator is the Dummy", unnamedGenerator, P_OK,
            [](const PhraseDef& d) {
                EXPECT_EQ(d.name, PString("Dummy"));
                ASSERT_NE(d.generator, nullptr);
                EXPECT_EQ(d.generator->name, PString("Dummy"));
                EXPECT_EQ(d.generator->apply, ApplyRhythmGenerator);
                // The chunk carries a "density" slot, but the Dummy has no parameter to take it
                // and the value is dropped.
                EXPECT_EQ(d.generator->CountParams(), 0);
            }},
        {"a stored Dummy keeps the phrase's name", storedDummy, P_OK,
            [](const PhraseDef& d) {
                EXPECT_EQ(d.name, PString("Mine"));
                EXPECT_EQ(d.generator->apply, ApplyRhythmGenerator);
            }},
        {"without the content's notes: regeneration and no notes", withoutNotes, P_OK,
            [](const PhraseDef& d) {
                EXPECT_NE(d.flags & PhraseDefFlags::NeedsRegeneration, 0u);
                EXPECT_TRUE(d.notes.IsEmpty());
                // The settings are read even though the notes before them are absent.
                EXPECT_EQ(d.rhythmSettings.offsetMode, 2);
                // The chunk stores one slot and the library's generator has two parameters: the
                // stored value is laid over the library's set and doesn't replace it.
                EXPECT_EQ(d.generator->CountParams(), 2);
                EXPECT_FLOAT_EQ(d.generator->GetParamFixedValue(0), 0.75f);
                EXPECT_EQ(d.length, 1024);
                EXPECT_EQ(d.group, PString(""));
            }},
        {"version 1 skips its twenty words", version1, P_OK,
            [](const PhraseDef& d) {
                // 1024 / 256 = 4 events, which come out right only if exactly the twenty words
                // were skipped.
                EXPECT_EQ(d.notes.CountEvents(), 4);
                EXPECT_EQ(d.rhythmSettings.offsetMode, 2);
                EXPECT_EQ(d.flags & PhraseDefFlags::NeedsRegeneration, 0u);
            }},
        {"version 1 cut short among its words", version1CutShort, P_OK,
            [](const PhraseDef& d) { EXPECT_NE(d.flags & PhraseDefFlags::NeedsRegeneration, 0u); }},
        {"a fixed rhythm", fixedRhythm, P_OK,
            [](const PhraseDef& d) {
                EXPECT_EQ(d.rhythmGenerator, nullptr);
                EXPECT_EQ(d.rhythmNotes.CountEvents(), 6);
                EXPECT_EQ(d.rhythmNotes.len, 768);
            }},
        {"the rhythm byte missing", rhythmCutOff, P_OK,
            [](const PhraseDef& d) { EXPECT_EQ(d.rhythmGenerator, nullptr); }},
        {"a generator chunk that fails", brokenGenerator, P_ERROR, none},
        {"an unknown generator", generatedChunk("Lost", "Lost", 3), P_ERROR, none},
        {"\"Melody Editor\" is the library's \"Motive Generator\"", generatedChunk("Melody Editor", "Melody Editor", 3),
            P_OK,
            [](const PhraseDef& d) {
                // The phrase keeps the name it was stored under; only its generator takes the
                // library's name.
                EXPECT_EQ(d.name, PString("Melody Editor"));
                EXPECT_EQ(d.generator->name, PString("Motive Generator"));
            }},
        {"\"Markov Generator\" is the library's \"MIDI Transformer\"",
            generatedChunk("Markov Generator", "Markov Generator", 3), P_OK,
            [](const PhraseDef& d) { EXPECT_EQ(d.generator->name, PString("MIDI Transformer")); }},
        {"\"Simple Intervals\" 3 reads as \"Simple Divisions\" 6", withRhythmGenerator("Simple Intervals", 3), P_OK,
            [](const PhraseDef& d) {
                ASSERT_NE(d.rhythmGenerator, nullptr);
                EXPECT_EQ(d.rhythmGenerator->name, PString("Simple Divisions"));
                // The old value is a position in a list of replacements: 3 gives 6, the first
                // entry is 19 and the last 14. The cases below pin the edges: -4 and NaN give 19,
                // 20 and 1e30 give 14. NaN and 1e30 have no defined conversion to an integer, so
                // they must be caught before one is made.
                EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 6);
            }},
        {"\"Simple Intervals\" 20 is clamped to the last entry", withRhythmGenerator("Simple Intervals", 20), P_OK,
            [](const PhraseDef& d) { EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 14); }},
        {"\"Simple Intervals\" -4 to the first", withRhythmGenerator("Simple Intervals", -4), P_OK,
            [](const PhraseDef& d) { EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 19); }},
        {"\"Simple Intervals\" of no number to the first",
            withRhythmGenerator("Simple Intervals", std::numeric_limits<float>::quiet_NaN()), P_OK,
            [](const PhraseDef& d) { EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 19); }},
        {"\"Simple Intervals\" far out of range", withRhythmGenerator("Simple Intervals", 1e30f), P_OK,
            [](const PhraseDef& d) { EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 14); }},
        {"\"Simple Divisions\" keeps its value", withRhythmGenerator("Simple Divisions", 3), P_OK,
            [](const PhraseDef& d) { EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 3); }},
        {"\"Toggle Intervals\" is \"Toggle Divisions\"", withRhythmGenerator("Toggle Intervals", 3), P_OK,
            [](const PhraseDef& d) {
                EXPECT_EQ(d.rhythmGenerator->name, PString("Toggle Divisions"));
                // The key is the replacement's own, not the "division" stored in the chunk.
                EXPECT_EQ(d.rhythmGenerator->params[0].key, PString("toggle"));
            }},
        {"\"Bass Rhythm\" is \"Retro Rhythm\"", withRhythmGenerator("Bass Rhythm", 3), P_OK,
            [](const PhraseDef& d) { EXPECT_EQ(d.rhythmGenerator->name, PString("Retro Rhythm")); }},
        {"\"manual editing\" in any case", withRhythmGenerator("manual EDITING", 3), P_OK,
            [](const PhraseDef& d) {
                EXPECT_EQ(d.rhythmGenerator->name, PString("Manual Editing"));
                ASSERT_EQ(d.rhythmGenerator->CountParams(), 1);
                // One parameter remains, holding 2: the value stored under "snap", not the 3 from
                // the chunk's first slot.
                EXPECT_FLOAT_EQ(d.rhythmGenerator->GetParamFixedValue(0), 2);
                ASSERT_NE(d.rhythmGenerator->patternNotes, nullptr);
            }},
        {"a rhythm generator without a template", withRhythmGenerator("Euclidean Rhythm", 3), P_OK,
            [](const PhraseDef& d) {
                // An unknown rhythm generator doesn't fail the read, unlike an unknown phrase
                // generator. It leaves a controller with no name and no parameters.
                EXPECT_EQ(d.rhythmGenerator->name, PString(""));
                EXPECT_EQ(d.rhythmGenerator->CountParams(), 0);
            }},
        {"another tag", ChunkBytes().Tag("PDex").U8(2), P_ERROR, none},
        {"version 3", definitionHead("midi", 0, 0, 3), P_ERROR, none},
        {"version 0", definitionHead("midi", 0, 0, 0), P_ERROR, none},
        {"the tag alone", ChunkBytes().Tag("PDef"), P_ERROR, none},
        {"three bytes", ChunkBytes().U8(1).U8(2).U8(3), P_ERROR, none},
    };
    InstalledTestLibraries libraries;
    // The old names in the table resolve only because their replacements are present here. "Lost"
    // is left out on purpose, so that its lookup fails.
    for (const char* name : {"Chords", "Motive Generator", "MIDI Transformer"})
        libraries.phrases.Add(MakeGeneratorRecord(name));
    for (const Case& c : cases) {
        PhraseDef read;
        int32 position = 0;
        // A wrong status ends the whole test, as the checks rely on what a successful read fills
        // in.
        ASSERT_EQ(readDefinition(read, c.chunk, &position), c.status) << c.what;
        // A failed read may stop anywhere, so its position is not compared.
        if (c.status == P_OK) {
            EXPECT_EQ(position, c.chunk.Size()) << c.what;
        }
        c.check(read);
    }
}

// The same "Chords" chunk reads well in the table above, so the missing library alone makes it
// fail here.
TEST(DefinitionChunk, WithoutALibraryEveryGeneratorIsUnknown)
{
    PhraseDef read;
    EXPECT_EQ(readDefinition(read, generatedChunk("Chords", "Chords", 3)), P_ERROR);
    // The Dummy needs no record and reads even without a library.
    PhraseDef dummy;
    EXPECT_EQ(readDefinition(dummy, generatedChunk("Dummy", "Dummy", 3)), P_OK);
}
