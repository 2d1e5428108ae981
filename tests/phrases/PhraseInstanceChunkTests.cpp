// The 'phrs' chunk with its 'hist' block: round trips of every stored field, ghosts, and one
// table of what reading does with cut, damaged and unknown parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ChunkBytes.h"
#include "ControllerChunkFixtures.h"
#include "TestLibraries.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The position is reported after failures too, but callers can rely on it as the end of the chunk
// only when the status is P_OK.
status_t readInstance(PhraseInstance& instance, const ChunkBytes& bytes, int32* position = nullptr)
{
    PBuffer buffer = bytes.View();
    const status_t status = instance.Read(buffer);
    if (position != nullptr)
        *position = buffer.Position();
    return status;
}

ChunkBytes chunkOf(const PhraseInstance& instance)
{
    ChunkBytes bytes;
    bytes.bytes = WrittenBytes(instance);
    return bytes;
}

// Where the written chunk's 'hist' block starts.
size_t historyOffset(const std::vector<uint8>& bytes)
{
    // Tags are stored with the low byte first, so "hist" appears reversed in the bytes. Without a
    // match the search returns the end, and the offset equals the size; the reading test checks
    // for that before cutting.
    const uint8 tag[] = {'t', 's', 'i', 'h'};
    return size_t(std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin());
}

// The count must not exceed the size, because the iterator would run past the end.
ChunkBytes firstBytes(const ChunkBytes& bytes, size_t count)
{
    ChunkBytes cut;
    cut.bytes.assign(bytes.bytes.begin(), bytes.bytes.begin() + count);
    return cut;
}

// A generated phrase placed with every stored field set, two variations and two past states.
void fillPlaced(PhraseInstance& instance, InstalledTestLibraries& libraries)
{
    // The variations have to be in the library before they are looked up below, and again when the
    // chunk is read: a stored variation whose name isn't found makes reading fail.
    libraries.variations.Add(MakeVariation("Swing", 0x80000001, {"amount", "grid"}));
    libraries.variations.Add(MakeVariation("Transpose", 0x8, {"Transpose"}));
    libraries.phrases.Add(MakeGeneratorRecord("Chords"));
    // The ASSERT macros need a function returning void, and on failure they leave this helper
    // alone; the calling test goes on.
    ASSERT_EQ(libraries.phrases.LoadPhrase("Chords", "Generators", &instance.def), P_OK);
    instance.def.length = 2048;
    instance.def.notes = PhraseNoteList(2048, 512);
    instance.position = 4096;
    instance.resizedLength = 3072;
    instance.transposeAmount = -2;
    instance.transposeMode = 3;
    instance.id = 17;
    instance.controllerSet = 2;
    instance.articulationGroup = 3;
    instance.articulationId = 4;
    instance.articulation = 0x80402010;
    instance.noteKind = 1;
    instance.autoTransposeMode = 130;
    instance.baseTranspose = -5;
    instance.muted = 1;
    instance.outOfScaleMode = 2;
    instance.ghostFollowsSource = 1;
    instance.voicingKind = 3;
    instance.voicingSource = 0;
    instance.voicingTextIsVoicing = 1;
    instance.voicingText = "0,4,7,12";
    instance.useOwnChord = 1;
    instance.useOwnScale = 1;
    instance.chord.SetTriad(9, true);
    instance.scale.SetMajorOrMinor(4, false);
    for (const char* name : {"Swing", "Transpose"}) {
        PhraseController* variation = nullptr;
        ASSERT_EQ(libraries.variations.FindByName(name, &variation), P_OK);
        // Each variation is a copy of the library's record, so changing a parameter below doesn't
        // alter the record itself.
        instance.variations.Add(new PhraseController(*variation));
    }
    // A value changed on the placed copy shows after reading that parameters come from the chunk
    // and not just from the library record of the same name.
    instance.variations.First()->params[1].value = 0.25f;
    instance.mapperNotes = PhraseNoteList(1024, 256);
    // The past states are full copies of the definition and differ in length, which makes them
    // easy to tell apart after reading.
    for (int32 length : {1024, 1536}) {
        auto* past = new PhraseDef;
        past->Assign(instance.def);
        past->length = length;
        instance.history.Add(past);
    }
    instance.historyIndex = 1;
    instance.autoRegeneration = 0x0203048D;
    instance.forwardTrackId = 6;
    instance.forwardPhraseId = 8;
}

} // namespace

TEST(InstanceChunk, EveryStoredFieldReadsBack)
{
    InstalledTestLibraries libraries;
    PhraseInstance placed(nullptr);
    fillPlaced(placed, libraries);
    const ChunkBytes chunk = chunkOf(placed);
    PhraseInstance read(nullptr);
    int32 position = 0;
    ASSERT_EQ(readInstance(read, chunk, &position), P_OK);
    // Reading must stop exactly at the chunk's end, since in a larger stream other data would
    // follow there.
    EXPECT_EQ(position, chunk.Size());
    // Writing the read phrase again covers the stored fields that have no check of their own
    // below: a lost or swapped one changes the bytes.
    EXPECT_EQ(WrittenBytes(read), chunk.bytes);
    EXPECT_EQ(read.position, 4096);
    EXPECT_EQ(read.resizedLength, 3072);
    EXPECT_EQ(read.articulation, 0x80402010u);
    EXPECT_EQ(read.autoTransposeMode, 130);
    EXPECT_EQ(read.voicingText, PString("0,4,7,12"));
    EXPECT_EQ(read.chord.root, 9);
    EXPECT_EQ(read.scale.GetRoot(), 4);
    ASSERT_EQ(read.variations.Count(), 2);
    EXPECT_FLOAT_EQ(read.variations.First()->params[1].value, 0.25f);
    EXPECT_EQ(read.variations.ItemAt(1)->name, PString("Transpose"));
    EXPECT_EQ(read.mapperNotes.CountEvents(), 4);
    ASSERT_EQ(read.history.Count(), 2);
    EXPECT_EQ(read.history.ItemAt(1)->length, 1536);
    EXPECT_EQ(read.historyIndex, 1);
    EXPECT_EQ(read.autoRegeneration, 0x0203048Du);
    EXPECT_EQ(read.forwardPhraseId, 8);
    // The base notes start as the definition's.
    EXPECT_EQ(read.baseNotes.CountEvents(), 4);
    EXPECT_EQ(read.ghostOfId, 0);
}

TEST(InstanceChunk, AGhostStoresOnlyItsName)
{
    PhraseInstance master(nullptr);
    master.id = 31;
    PhraseInstance ghost(nullptr);
    // The link is a pointer while the phrase is in use, but the chunk holds the master's id. After
    // reading, 31 therefore appears in ghostOfId.
    ghost.ghostOf = &master;
    ghost.def.name = "Hook";
    // A length and notes are set so that the checks below can show they don't reach the chunk: the
    // ghost reads back with length 0 and no notes.
    ghost.def.length = 999;
    ghost.def.notes = PhraseNoteList(999, 100);
    ghost.position = 2048;
    const ChunkBytes chunk = chunkOf(ghost);
    // The definition byte follows the chord and the scale.
    ChunkBytes head;
    // This rebuilds the chunk up to the definition byte just to learn its size. The zeros stand in
    // for the real numbers, because their width matters here and not their values.
    head.Tag("phrs").U8(1);
    for (int32 i = 0; i < 24; ++i)
        head.I32(0);
    // The chord and the scale write themselves, so their sizes needn't be assumed.
    PBuffer harmony;
    ghost.chord.WriteChunk(harmony);
    ghost.scale.Write(harmony);
    head.Str("").I32(0).I32(0).Append(std::vector<uint8>(harmony.Data(), harmony.Data() + harmony.Position()));
    const size_t definitionByte = size_t(head.Size());
    // A 0 in this place says that no definition follows.
    EXPECT_EQ(chunk.bytes[definitionByte], 0);
    // The tail is 19 bytes: 2 for the mask, 4 for the regeneration value, 5 for "Hook" with its
    // closing zero and 8 for the two forwarding ids.
    const std::vector<uint8> tail(chunk.bytes.end() - 2 - 5 - 4 - 8, chunk.bytes.end());
    // The mask says which parts follow: 1 is the regeneration value, 2 the name and 4 the
    // forwarding ids, so 7 announces the three of them in that order.
    const ChunkBytes expectedTail = ChunkBytes().I16(7).U32(0).Str("Hook").I32(0).I32(0);
    EXPECT_EQ(tail, expectedTail.bytes);

    PhraseInstance read(nullptr);
    ASSERT_EQ(readInstance(read, chunk), P_OK);
    EXPECT_EQ(read.ghostOfId, 31);
    EXPECT_EQ(read.def.name, PString("Hook"));
    EXPECT_EQ(read.def.length, 0);
    EXPECT_TRUE(read.def.notes.IsEmpty());
    // Read but not yet resolved, it is written as a ghost again.
    EXPECT_EQ(WrittenBytes(read), chunk.bytes);
}

TEST(InstanceChunk, Reading)
{
    InstalledTestLibraries libraries;
    PhraseInstance placed(nullptr);
    fillPlaced(placed, libraries);
    const ChunkBytes whole = chunkOf(placed);
    const size_t history = historyOffset(whole.bytes);
    ASSERT_LT(history, whole.bytes.size());

    // The history with a damaged entry between two good ones.
    ChunkBytes damagedEntry = firstBytes(whole, history);
    // After the version come the number of entries, 3, and the current index, 2.
    damagedEntry.Tag("hist").U8(1).I32(3).I32(2);
    // The middle entry has the right tag but version 9. Reading has to skip it and find the good
    // entry behind it.
    damagedEntry.Written(*placed.history.ItemAt(0)).Tag("PDef").U8(9).Written(*placed.history.ItemAt(1));
    damagedEntry.I16(1).U32(0x81);
    ChunkBytes historyOfAnotherTag = firstBytes(whole, history);
    historyOfAnotherTag.Tag("hisT").U8(1).I32(0);
    ChunkBytes historyVersion2 = firstBytes(whole, history);
    historyVersion2.Tag("hist").U8(2).I32(0);
    ChunkBytes hugeHistory = firstBytes(whole, history);
    // The count promises 2^30 entries and none follow. Reading must fail and not trust the number.
    hugeHistory.Tag("hist").U8(1).I32(1 << 30).I32(0);
    ChunkBytes trailerWithoutName = firstBytes(whole, history);
    // An empty history has no index after its count, so the mask follows at once. Here it is 4,
    // the forwarding ids without the regeneration value and the name.
    trailerWithoutName.Tag("hist").U8(1).I32(0).I16(4).I32(21).I32(22);
    ChunkBytes trailerNameOnly = firstBytes(whole, history);
    trailerNameOnly.Tag("hist").U8(1).I32(0).I16(2).Str("Renamed");
    ChunkBytes trailerNamedDummy = firstBytes(whole, history);
    trailerNamedDummy.Tag("hist").U8(1).I32(0).I16(2).Str("Dummy");

    // A plain phrase's chunk up to its variation count.
    PhraseInstance plain(nullptr);
    plain.def.notes = PhraseNoteList(1024, 256);
    const ChunkBytes plainChunk = chunkOf(plain);
    const size_t plainHistory = historyOffset(plainChunk.bytes);
    // A plain phrase has no variations and no mapper notes, so the five bytes before the history
    // are the four-byte variation count and the mapper byte.
    const size_t countAt = plainHistory - 1 - 4;
    // The callback writes the variation count and whatever follows it; the mapper byte of 0 and an
    // empty history then complete the chunk. If reading fails, the variations are the cause.
    auto withVariations = [&](std::function<void(ChunkBytes&)> variations) {
        ChunkBytes bytes = firstBytes(plainChunk, countAt);
        variations(bytes);
        bytes.U8(0).Tag("hist").U8(1).I32(0);
        return bytes;
    };
    const ChunkBytes unknownVariation
        = withVariations([](ChunkBytes& b) { b.I32(1).Append(ControllerChunkOfSlots("Vanish", {})); });
    const ChunkBytes failingVariation = withVariations([](ChunkBytes& b) { b.I32(1).Tag("ctrl").U8(9).Str("Swing"); });
    const ChunkBytes manyVariations = withVariations([](ChunkBytes& b) { b.I32(0x7FFFFFFF); });
    // Up to the mapper byte, which follows the variations.
    const size_t mapperByte = history - WrittenBytes(placed.mapperNotes).size() - 1;

    struct Case {
        const char* what;
        ChunkBytes chunk;
        status_t status;
        std::function<void(const PhraseInstance&)> check;
    };
    // The check also runs for rows that expect an error, so those need a callable that does
    // nothing; an empty std::function would throw.
    const auto none = [](const PhraseInstance&) {};
    // The first two rows mark the border between required and optional parts. Without the mapper
    // byte reading fails, while a chunk ending after the history's tag and version, 4 + 1 bytes,
    // is accepted with the remaining fields at their defaults.
    const std::vector<Case> cases = {
        {"ending right after the variations", firstBytes(whole, mapperByte), P_ERROR, none},
        {"ending right after the history's version", firstBytes(whole, history + 5), P_OK,
            [](const PhraseInstance& p) {
                EXPECT_EQ(p.autoRegeneration, 0u);
                EXPECT_EQ(p.forwardTrackId, 0);
                EXPECT_TRUE(p.history.IsEmpty());
                EXPECT_EQ(p.variations.Count(), 2);
            }},
        {"a damaged history entry is dropped", damagedEntry, P_OK,
            [](const PhraseInstance& p) {
                ASSERT_EQ(p.history.Count(), 2);
                EXPECT_EQ(p.history.ItemAt(0)->length, 1024);
                EXPECT_EQ(p.history.ItemAt(1)->length, 1536);
                // The stored index is kept as it is, although dropping an entry leaves two entries
                // in the list.
                EXPECT_EQ(p.historyIndex, 2);
                EXPECT_EQ(p.autoRegeneration, 0x81u);
            }},
        {"a history of another tag", historyOfAnotherTag, P_ERROR, none},
        {"a history of version 2", historyVersion2, P_ERROR, none},
        {"2^30 history entries", hugeHistory, P_ERROR, none},
        {"a trailer with the forwarding ids only", trailerWithoutName, P_OK,
            [](const PhraseInstance& p) {
                EXPECT_EQ(p.autoRegeneration, 0u);
                EXPECT_EQ(p.forwardTrackId, 21);
                EXPECT_EQ(p.forwardPhraseId, 22);
                EXPECT_EQ(p.def.name, PString("Chords"));
            }},
        // The trailer's name is a ghost's: a phrase with its own definition keeps its name.
        {"a trailer with a name only", trailerNameOnly, P_OK,
            [](const PhraseInstance& p) {
                EXPECT_EQ(p.def.name, PString("Chords"));
                ASSERT_NE(p.def.generator, nullptr);
                // The generator has to survive as well: taking the trailer's name must not affect
                // what the definition already read.
                EXPECT_EQ(p.def.generator->name, PString("Chords"));
                EXPECT_EQ(p.forwardTrackId, 0);
            }},
        {"a trailer naming a generated phrase \"Dummy\"", trailerNamedDummy, P_OK,
            [](const PhraseInstance& p) { EXPECT_EQ(p.def.name, PString("Chords")); }},
        {"an unknown variation", unknownVariation, P_ERROR, none},
        {"a variation chunk that fails", failingVariation, P_ERROR, none},
        {"2^31 - 1 variations", manyVariations, P_ERROR, none},
        {"another tag", ChunkBytes().Tag("phrz").U8(1), P_ERROR, none},
        {"version 2", ChunkBytes().Tag("phrs").U8(2), P_ERROR, none},
        {"the tag alone", ChunkBytes().Tag("phrs"), P_ERROR, none},
        {"nothing", ChunkBytes(), P_ERROR, none},
    };
    for (const Case& c : cases) {
        PhraseInstance read(nullptr);
        int32 position = 0;
        ASSERT_EQ(readInstance(read, c.chunk, &position), c.status) << c.what;
        // The position is compared for successful reads alone; where a failed read stops is left
        // open.
        if (c.status == P_OK) {
            EXPECT_EQ(position, c.chunk.Size()) << c.what;
        }
        c.check(read);
    }
}

TEST(InstanceChunk, APlainPhraseStoresNoHistory)
{
    PhraseInstance plain(nullptr);
    plain.def.notes = PhraseNoteList(512, 256);
    // A past state and an index are set on purpose, to show that a phrase without a generator
    // leaves both out when it is written.
    plain.history.Add(new PhraseDef);
    plain.historyIndex = 1;
    const ChunkBytes chunk = chunkOf(plain);
    const size_t history = historyOffset(chunk.bytes);
    // The count is 0 and no index follows. The mask 5 is 1 + 4, the regeneration value and the
    // forwarding ids; the name part is missing because this phrase isn't a ghost.
    const ChunkBytes expected = ChunkBytes().Tag("hist").U8(1).I32(0).I16(5).U32(0).I32(0).I32(0);
    // The comparison runs to the chunk's last byte, so nothing may follow the forwarding ids.
    EXPECT_EQ(std::vector<uint8>(chunk.bytes.begin() + ptrdiff_t(history), chunk.bytes.end()), expected.bytes);
}
