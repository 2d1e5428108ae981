// The 'ctrl' chunk: hand-assembled version 3 bytes against Write's, versions 1 and 2 and the
// older tag, what reading does with the stored keys, values and flags, and refused chunks.
#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "ControllerChunkFixtures.h"
#include "TestLibraries.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/phrases/PhraseDef.h"

namespace {

using Param = PhraseController::Param;

// What both random words must be after reading version 1, which stores none.
constexpr rnd_context kVersion1Random = {0x1234567812345678ULL, 0xA123456781234567ULL};

// The controller the hand-assembled chunk describes.
void fillTestGenerator(PhraseController& controller)
{
    // Must come first: it creates the slots that params[0] and params[1] refer to below.
    DefineTestGenerator(controller);
    // Holds bits that are not stored: of 0x80801C0F the chunk keeps 0x00801C00, so the top bit and
    // the low four are lost on writing.
    controller.flags = 0x80801C0F;
    controller.patternLength = 512;
    controller.patternLengthOverride = 640;
    controller.stretchToFit = 1;
    controller.fitParam1 = 0x01020304;
    controller.fitParam2 = 0x21;
    controller.random = {0x1111, 0x2222};
    controller.patternNotes = std::make_unique<PhraseNoteList>(TestPattern());
    Param& fixed = controller.params[0];
    fixed.random = {3, 4};
    fixed.layoutHint = 48;
    fixed.value2 = 1.5f;
    fixed.value3 = -2;
    fixed.displayValues[0] = 0.1f;
    fixed.displayValues[3] = 0.8f;
    controller.params[1].random = {0, 0};

    auto track = std::make_unique<PhraseController::PercussionTrackInfo>();
    track->muted = true;
    track->marked = true;
    track->note = -3;
    track->offset = 64;
    track->generator = std::make_unique<PhraseController>();
    const PhraseNoteList pattern = TestPattern();
    InitializeManualEditing(track->generator.get(), &pattern);
    // Set after InitializeManualEditing, as are the slot's words, so the expected bytes do not
    // depend on what that call leaves there.
    track->generator->random = {5, 6};
    track->generator->params[0].random = {7, 8};
    controller.percussionTracks = std::make_unique<PhraseController::PercussionTrackList>();
    // The list takes the track over; the track in turn owns its nested generator.
    controller.percussionTracks->Add(track.release());

    controller.sourceDef = std::make_unique<PhraseDef>();
    controller.sourceDef->name = "Learn";
    controller.sourceDef->length = 1024;
    controller.sourceDef->notes = PhraseNoteList(1024, 512);
}

// Spells out the order of the fields by hand: head, pattern notes behind a presence byte, slot
// count, each slot behind its key, then the container, percussion and source definition blocks,
// each behind its own presence byte, and the end mark. Note lists are put in by their own writer,
// so their inner layout is not pinned here. The controller must have both slots, a percussion
// track with a generator, and a source definition.
ChunkBytes expectedTestGeneratorChunk(const PhraseController& controller)
{
    ControllerHead head;
    head.name = "Test Generator";
    head.savedFlags = 0x00801C00;
    head.patternLength = 512;
    head.patternLengthOverride = 640;
    head.stretchToFit = 1;
    head.fitParam1 = 0x01020304;
    head.fitParam2 = 0x21;
    head.random = {0x1111, 0x2222};
    ChunkBytes bytes = ControllerHeadBytes(head);
    bytes.U8(1).Written(*controller.patternNotes).U8(0).I32(2);
    bytes.Str("fixed").Append(SlotBytes(controller.params[0]));
    bytes.Str("automated").Append(SlotBytes(controller.params[1]));
    bytes.U8(0);

    // The nested generator is a complete chunk of its own with its own head and end mark. It is
    // built apart and then inserted into the percussion track's record.
    const PhraseController& drum = *controller.percussionTracks->First()->generator;
    ControllerHead drumHead;
    drumHead.name = "Manual Editing";
    drumHead.random = {5, 6};
    ChunkBytes drumChunk = ControllerHeadBytes(drumHead);
    drumChunk.U8(1).Written(*drum.patternNotes).U8(0).I32(1).Str("snap").Append(SlotBytes(drum.params[0]));
    drumChunk.U8(0).U8(0).U8(0).U8(0).I16(0);
    // After the presence byte and tag come version 1 and a count of one track, then three flag
    // words (1, 0, 1), the note -3 and the offset 64. The nested chunk follows a 16-bit zero, and
    // another closes the block.
    bytes.U8(1).Tag("PrcG").I32(1).I32(1).I32(1).I32(0).I32(1).I32(-3).I32(64).I16(0).Append(drumChunk).I16(0);

    bytes.U8(1).Tag("PDef").U8(2).Str("Learn").Str("").I32(1024).U32(0);
    bytes.Written(controller.sourceDef->notes).I16(1).Str("");
    bytes.U8(0).I16(0);
    return bytes;
}

// The position is reported after a failed read as well. Comparing it with the chunk's size shows
// that reading consumed the end mark and nothing beyond it, which matters for chunks nested in
// others.
status_t readChunk(PhraseController& controller, const ChunkBytes& bytes, int32* position = nullptr)
{
    PBuffer buffer = bytes.View();
    const status_t status = controller.Read(buffer);
    if (position != nullptr)
        *position = buffer.Position();
    return status;
}

// A version-1 'p_ct' chunk: no kind and no flag bytes, the strings by the receiving slot's
// kind, an old point list, the end mark.
ChunkBytes version1Slot(int32 flags, float value, const char* text, std::initializer_list<std::pair<int32, float>> points)
{
    ChunkBytes bytes;
    // Version, flags and the two random words; the next line holds the layout hint (48) and the
    // slot's value among its floats.
    bytes.Tag("p_ct").I32(1).I32(flags).U64(9).U64(10);
    bytes.F32(0).F32(1).F32(0).F32(1).I32(48).F32(value).F32(0).F32(0);
    // Version 1 has no byte that says whether a string follows, so the text must suit the slot
    // that will receive it. With null nothing is written.
    if (text != nullptr)
        bytes.Str(text);
    bytes.I32(int32(points.size()));
    // An old point takes twelve bytes: position, value and a third word. The 77 is a marker: it
    // must not turn up as the point's tension, which reads as 1.0.
    for (const auto& [position, pointValue] : points)
        bytes.I32(position).F32(pointValue).I32(77);
    return bytes.I16(0);
}

// Builds a controller with fixed slots under the given keys and no library definition. The value
// -1 marks a slot as untouched, so a test can tell "nothing was stored for it" from a stored zero.
PhraseController controllerWithSlots(const char* name, std::initializer_list<const char*> keys)
{
    PhraseController controller;
    controller.name = name;
    for (const char* key : keys) {
        Param* slot = controller.AddParam(-1);
        slot->key = key;
        slot->flags = Param::kFixed;
        slot->value = -1;
    }
    return controller;
}

} // namespace

TEST(ControllerChunk, HandAssembledVersion3EqualsWrite)
{
    PhraseController controller;
    fillTestGenerator(controller);
    const ChunkBytes expected = expectedTestGeneratorChunk(controller);
    // Checks the writer against bytes it did not produce. A round trip alone would miss a mistake
    // made alike in writing and reading.
    EXPECT_EQ(WrittenBytes(controller), expected.bytes);

    // A controller its definition set up reads every stored field back and writes the same.
    PhraseController read;
    // Reading fills slots that exist already and finds them by key, so the definition has to be
    // set up before the chunk is read.
    DefineTestGenerator(read);
    int32 position = 0;
    ASSERT_EQ(readChunk(read, expected, &position), P_OK);
    EXPECT_EQ(position, expected.Size());
    // The bits that were not stored are absent here, because this controller started without them.
    EXPECT_EQ(read.flags, 0x00801C00u);
    EXPECT_EQ(read.patternLengthOverride, 640);
    EXPECT_EQ(read.params[0].texts[0], PString("Groove"));
    EXPECT_EQ(read.params[1].format, PString("#1,#2,#3"));
    EXPECT_FLOAT_EQ(read.GetParamValue(1, 256), 0.5f);
    ASSERT_NE(read.percussionTracks, nullptr);
    EXPECT_EQ(read.percussionTracks->First()->note, -3);
    // The hand-assembled bytes of the nested generator hold nothing for apply, so reading has to
    // set it itself.
    EXPECT_EQ(read.percussionTracks->First()->generator->apply, controller.percussionTracks->First()->generator->apply);
    // Writing again after reading must give the same bytes, which covers the stored fields not
    // checked one by one above.
    EXPECT_EQ(WrittenBytes(read), expected.bytes);
}

TEST(ControllerChunk, OnlyTheStoredFlagBitsAreSavedAndRead)
{
    PhraseController controller;
    // All bits but Container are set, so what is left in the file shows which of them the writer
    // keeps.
    controller.flags = 0xFFFFFFFF & ~PhraseControllerFlags::Container;
    const std::vector<uint8> bytes = WrittenBytes(controller);
    uint32 saved = 0;
    // The flags word starts at byte 6: four bytes of tag, one of version and one for the name of
    // an unnamed controller. The copy avoids an unaligned read.
    std::memcpy(&saved, bytes.data() + 6, 4);
    EXPECT_EQ(saved, 0x00801C00u);

    struct Case {
        uint32 before;
        uint32 stored;
        uint32 after;
    };
    // Stored bits within 0x00801C00 replace the controller's own; all others stay as they were.
    // Storing every bit over 0x00000001 gives 0x00801C01. Storing zero over 0x00000401 clears
    // 0x400 and keeps the 1. In the third case 0x800 is added to 0x80010000.
    for (const Case& c : std::vector<Case>{{0x00000001, 0xFFFFFFFF, 0x00801C01}, {0x00000401, 0, 0x00000001},
             {0x80010000, 0x00000800, 0x80010800}}) {
        ControllerHead head;
        head.savedFlags = c.stored;
        ChunkBytes chunk = ControllerHeadBytes(head);
        chunk.U8(0).U8(0).I32(0).U8(0).U8(0).U8(0).U8(0).I16(0);
        PhraseController read;
        read.flags = c.before;
        ASSERT_EQ(readChunk(read, chunk), P_OK);
        EXPECT_EQ(read.flags, c.after) << std::hex << c.stored;
    }
}

TEST(ControllerChunk, Version1CountsQuartersAndHasFixedRandomWords)
{
    ChunkBytes chunk;
    // The 3 is the pattern length in quarters, which reads as 3 * 256 = 768 ticks. Version 1 has
    // no override, fit parameters or random words, so the next two bytes already belong to what
    // precedes the slot count.
    chunk.Tag("ctrl").U8(1).Str("Test Generator").U32(0xFFFFFFFF).I32(3).U8(0).U8(0).I32(2);
    chunk.Str("fixed").Append(version1Slot(1, 2, "Old Groove", {{0, 7}}));
    // The one string of an old slot goes where the receiving slot's kind puts it: "Old Groove"
    // becomes the first text of the fixed slot, "#2" the format of the automated one.
    chunk.Str("automated").Append(version1Slot(0, 0, "#2", {{0, 0.5f}, {256, 1.5f}}));
    // No container byte in version 1: a zero here is passed over.
    chunk.U8(0).U8(0).U8(0).U8(0).I16(0);
    PhraseController read;
    DefineTestGenerator(read);
    // These four get values other than the expected ones, so the test shows that reading resets
    // what version 1 does not store, and does not leave earlier values in place. fitParam2 becomes
    // 33, not zero.
    read.patternLengthOverride = 5;
    read.fitParam1 = 9;
    read.fitParam2 = 10;
    read.stretchToFit = 1;
    int32 position = 0;
    ASSERT_EQ(readChunk(read, chunk, &position), P_OK);
    EXPECT_EQ(position, chunk.Size());
    EXPECT_EQ(read.patternLength, 768);
    EXPECT_EQ(read.patternLengthOverride, 0);
    EXPECT_EQ(read.random.s0, kVersion1Random.s0);
    EXPECT_EQ(read.random.s1, kVersion1Random.s1);
    EXPECT_EQ(read.stretchToFit, 0);
    EXPECT_EQ(read.fitParam1, 0);
    EXPECT_EQ(read.fitParam2, 33);
    EXPECT_EQ(read.params[0].texts[0], PString("Old Groove"));
    EXPECT_FLOAT_EQ(read.params[0].value, 2);
    EXPECT_EQ(read.params[0].layoutHint, 48);
    EXPECT_EQ(read.params[1].format, PString("#2"));
    // Must hold before the points are indexed.
    ASSERT_EQ(read.CountParamCurvePoints(1), 2);
    EXPECT_EQ(read.params[1].curve.points[1].position, 256);
    EXPECT_FLOAT_EQ(read.params[1].curve.points[1].value, 1.5f);
    // Old points get the second value 1.0.
    EXPECT_FLOAT_EQ(read.params[1].curve.points[0].tension, 1.0f);
    EXPECT_FLOAT_EQ(read.params[1].curve.points[1].tension, 1.0f);
}

TEST(ControllerChunk, Version1TakesAPositiveByteAfterTheSlotsAsTheContainerBlock)
{
    ChunkBytes chunk;
    chunk.Tag("ctrl").U8(1).Str("Container").U32(0).I32(1).U8(0).U8(0).I32(0);
    // No flag byte precedes the block: its first byte, 0x07 in little-endian order, is positive
    // and so announces it. That byte is also part of the first random word, which must still come
    // out whole. After the two random words come the four key words, the transposition -5 and a
    // phrase count of zero.
    chunk.U64(0x0102030405060707ULL).U64(0x1111).I32(4).I32(3).I32(2).I32(1).I32(-5).I32(0);
    chunk.U8(0).U8(0).U8(0).I16(0);
    PhraseController read;
    int32 position = 0;
    ASSERT_EQ(readChunk(read, chunk, &position), P_OK);
    EXPECT_EQ(position, chunk.Size());
    EXPECT_EQ(read.cacheRandom.s0, 0x0102030405060707ULL);
    EXPECT_EQ(read.cacheKey[0], 4);
    EXPECT_EQ(read.cacheKey[3], 1);
    EXPECT_EQ(read.transposition, -5);
    // With a count of zero no list is created, and the three zero bytes that follow belong to the
    // later blocks.
    EXPECT_EQ(read.phraseList, nullptr);
}

TEST(ControllerChunk, Version2ReadsOldPointListsAndHasNoContainerByte)
{
    ChunkBytes chunk;
    // From version 2 on the length is in ticks, so 512 stays 512. The override, fit parameters and
    // random words are stored too.
    chunk.Tag("ctrl").U8(2).Str("Test Generator").U32(0).I32(512).I32(100).U8(1).I32(7).I32(0x43).U64(1).U64(2);
    chunk.U8(0).U8(0).I32(1).Str("automated");
    chunk.Tag("p_ct").I32(2).I32(0).U64(0).U64(0).F32(0).F32(1).F32(0).F32(1).I32(100).F32(0).F32(0).F32(0);
    // Unlike version 1, the slot has bytes before its string that say what follows. The points are
    // still the old twelve-byte kind, so tension is again set to 1.0.
    chunk.I32(32).U8(0).U8(1).Str("#3").I32(1).I32(128).F32(0.4f).I32(0).I16(0);
    // One zero byte fewer than in version 3, where the container byte comes first. The position
    // check above would fail if one were expected here.
    chunk.U8(0).U8(0).U8(0).I16(0);
    PhraseController read;
    DefineTestGenerator(read);
    int32 position = 0;
    ASSERT_EQ(readChunk(read, chunk, &position), P_OK);
    EXPECT_EQ(position, chunk.Size());
    EXPECT_EQ(read.patternLength, 512);
    EXPECT_EQ(read.patternLengthOverride, 100);
    EXPECT_EQ(read.fitParam2, 0x43);
    EXPECT_EQ(read.random.s1, 2u);
    EXPECT_EQ(read.params[1].format, PString("#3"));
    ASSERT_EQ(read.CountParamCurvePoints(1), 1);
    EXPECT_EQ(read.params[1].curve.points[0].position, 128);
    EXPECT_FLOAT_EQ(read.params[1].curve.points[0].tension, 1.0f);
}

TEST(ControllerChunk, TheOlderTagIsRead)
{
    // Everything after the first byte is an ordinary version 3 chunk, so the tag is the sole
    // difference from one that is known to read.
    PhraseController written;
    fillTestGenerator(written);
    std::vector<uint8> bytes = WrittenBytes(written);
    // "lrtc" becomes "prtc".
    bytes[0] = 'p';
    ChunkBytes chunk;
    chunk.bytes = bytes;
    PhraseController read;
    DefineTestGenerator(read);
    ASSERT_EQ(readChunk(read, chunk), P_OK);
    EXPECT_EQ(read.patternLengthOverride, 640);
}

TEST(ControllerChunk, StoredKeysFindTheirSlots)
{
    struct Case {
        const char* controller;
        const char* storedKey;
        float stored;
        // The value expected in the "division" slot; -1 means the stored key did not reach it.
        float division;
    };
    // Both the rename and the swap depend on the controller's name. For "Probabilistic Rhythm" a
    // stored "interval" of 0 becomes 2, 2 becomes 0 and 1 stays, while a stored "division" is
    // taken as it is. "Simple Divisions" has the rename without the swap, and "Polyrhythm" has
    // neither, so its slot stays at -1.
    const std::vector<Case> cases = {
        // "interval" is the old key of "division", whose first and third choices swapped.
        {"Probabilistic Rhythm", "interval", 0, 2},
        {"Probabilistic Rhythm", "interval", 2, 0},
        {"Probabilistic Rhythm", "interval", 1, 1},
        {"Probabilistic Rhythm", "division", 0, 0},
        {"Simple Divisions", "interval", 2, 2},
        {"Simple Divisions", "interval", 0, 0},
        {"Polyrhythm", "interval", 2, -1},
        {"Probabilistic Rhythm", "unknown", 5, -1},
    };
    for (const Case& c : cases) {
        PhraseController read = controllerWithSlots(c.controller, {"division", "other"});
        const ChunkBytes chunk = ControllerChunkOfSlots(c.controller, {{c.storedKey, c.stored}, {"other", 9}});
        ASSERT_EQ(readChunk(read, chunk), P_OK) << c.controller << " " << c.storedKey;
        EXPECT_FLOAT_EQ(read.GetParamFixedValue(0), c.division) << c.controller << " " << c.storedKey << " " << c.stored;
        // Follows the first slot in the chunk. It must arrive even when the first key is unknown,
        // which shows that such a slot is read past and not left in the buffer.
        EXPECT_FLOAT_EQ(read.GetParamFixedValue(1), 9) << c.controller << " " << c.storedKey;
    }
}

TEST(ControllerChunk, SlotValuesAndFlagsAsStored)
{
    struct Case {
        const char* key;
        float value;
        float value3;
        uint32 storedFlags;
        uint32 displayFlags;
        float expectedValue;
        float expectedValue3;
        uint32 expectedFlags;
    };
    // For "lastnote" a stored third value of zero turns value 1 into 4 and value3 into 2; with a
    // nonzero third value both stay, and other keys are not touched.
    const std::vector<Case> cases = {
        // "lastnote" without a third value counted from another origin.
        {"lastnote", 1, 0, 1, 0, 4, 2, 0x41},
        {"lastnote", 1, 1, 1, 0, 1, 1, 0x41},
        {"other", 1, 0, 1, 0, 1, 0, 0x41},
        // The automation mark is taken where the slot's display can show it.
        {"other", 0, 0, 3, 0, 0, 0, 0x41},
        {"other", 0, 0, 2, 1, 0, 0, 0x42},
        {"other", 0, 0, 2, 2, 0, 0, 0x42},
        {"other", 0, 0, 0, 3, 0, 0, 0x40},
    };
    for (const Case& c : cases) {
        PhraseController read = controllerWithSlots("Any", {c.key});
        // Both low bits and 0x40 are set beforehand. Reading replaces the low two with the stored
        // ones and keeps 0x40, so a stored 0 gives 0x40. A stored 3 gives 0x41 when displayFlags
        // is 0, because the automation bit 0x2 is not taken then, while a stored 2 gives 0x42 with
        // displayFlags 1 or 2.
        read.params[0].flags = 0x43;
        read.params[0].displayFlags = c.displayFlags;
        const ChunkBytes chunk = ControllerChunkOfSlots("Any", {{c.key, c.value, c.value3, c.storedFlags}});
        ASSERT_EQ(readChunk(read, chunk), P_OK) << c.key;
        EXPECT_FLOAT_EQ(read.params[0].value, c.expectedValue) << c.key << " " << c.value3;
        EXPECT_FLOAT_EQ(read.params[0].value3, c.expectedValue3) << c.key << " " << c.value3;
        EXPECT_EQ(read.params[0].flags, c.expectedFlags) << c.key << " stored " << c.storedFlags;
    }
}

// Create finds the definition by name, copies it and reads the chunk into the copy. The help text
// comes from the definition and the amount 0.7 from the chunk, while the library's own amount
// stays 0. If no definition has the name, the result is null and the buffer stays at its start, so
// the caller can still read the chunk in another way.
TEST(ControllerChunk, CreateCopiesTheLibrarysDefinitionOrLeavesTheBufferAlone)
{
    InstalledTestLibraries libraries;
    PhraseController* definition = MakeVariation("Swing", 0x80000001, {"amount"});
    definition->helpText = "Swings";
    libraries.variations.Add(definition);

    const ChunkBytes known = ControllerChunkOfSlots("Swing", {{"amount", 0.7f}});
    PBuffer buffer = known.View();
    std::unique_ptr<PhraseController> created(PhraseController::Create(nullptr, buffer));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(buffer.Position(), known.Size());
    EXPECT_EQ(created->helpText, PString("Swings"));
    EXPECT_FLOAT_EQ(created->GetParamFixedValue(0), 0.7f);
    EXPECT_FLOAT_EQ(definition->GetParamFixedValue(0), 0);

    // A name handed in decides over the stored one.
    PBuffer named = known.View();
    // The chunk names "Swing", which the library has, but "Echo" is looked up, so nothing is
    // created.
    EXPECT_EQ(PhraseController::Create("Echo", named), nullptr);
    EXPECT_EQ(named.Position(), 0);
    const ChunkBytes unknown = ControllerChunkOfSlots("Echo", {{"amount", 0.7f}});
    PBuffer unknownBuffer = unknown.View();
    unknownBuffer.SetPosition(0);
    EXPECT_EQ(PhraseController::Create(nullptr, unknownBuffer), nullptr);
    EXPECT_EQ(unknownBuffer.Position(), 0);
}

TEST(ControllerChunk, DamagedChunksAreRefused)
{
    // A valid head and the start of one slot, its key "x". Each chunk built from it is sound up to
    // the count or slot header it tests.
    auto withSlotCount = [](int32 count) {
        ChunkBytes chunk = ControllerHeadBytes(ControllerHead());
        return chunk.U8(0).U8(0).I32(count).Str("x");
    };
    ChunkBytes slotOfAnotherTag = withSlotCount(1);
    slotOfAnotherTag.Tag("p_cx").I32(3);
    ChunkBytes slotOfVersion4 = withSlotCount(1);
    slotOfVersion4.Tag("p_ct").I32(4);
    // A version-2 slot that claims 2^30 old points.
    ChunkBytes manyPoints = withSlotCount(1);
    manyPoints.Tag("p_ct").I32(2).I32(0).U64(0).U64(0).F32(0).F32(0).F32(0).F32(0).I32(0).F32(0).F32(0).F32(0);
    // At twelve bytes a point, 2^30 points need 3 * 2^32 bytes. In 32 bits that product wraps to
    // 0, so a size check on it has to be done in a wider type.
    manyPoints.I32(0).U8(0).U8(0).I32(1 << 30);
    ChunkBytes percussionVersion2 = ControllerHeadBytes(ControllerHead());
    // The track count is zero, so the version is the one thing left to refuse.
    percussionVersion2.U8(0).U8(0).I32(0).U8(0).U8(1).Tag("PrcG").I32(2).I32(0);
    ChunkBytes manyPercussionTracks = ControllerHeadBytes(ControllerHead());
    manyPercussionTracks.U8(0).U8(0).I32(0).U8(0).U8(1).Tag("PrcG").I32(1).I32(0x7FFFFFFF);
    ChunkBytes manyContainerPhrases = ControllerHeadBytes(ControllerHead());
    manyContainerPhrases.U8(0).U8(0).I32(0).U8(1).U64(1).U64(2).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1 << 28);
    // One stored phrase, then a cache that claims 2^28 of them.
    ChunkBytes manyCachedPhrases = ControllerHeadBytes(ControllerHead());
    manyCachedPhrases.U8(0).U8(0).I32(0).U8(1).U64(1).U64(2).I32(0).I32(0).I32(0).I32(0).I32(0).I32(1);
    // A complete phrase, so that reading gets past the phrase list and reaches the cache count.
    manyCachedPhrases.Tag("PDef").U8(2).Str("midi").Str("").I32(0).U32(0).Written(PhraseNoteList(0)).I16(1).Str("");
    manyCachedPhrases.I32(1 << 28);

    struct Case {
        const char* what;
        ChunkBytes chunk;
    };
    const std::vector<Case> cases = {
        {"another tag", ControllerHeadBytes(ControllerHead(), "ctrx")},
        {"version 0", ControllerHeadBytes(ControllerHead(), "ctrl", 0)},
        {"version 4", ControllerHeadBytes(ControllerHead(), "ctrl", 4)},
        {"2^31 - 1 slots", withSlotCount(0x7FFFFFFF)},
        {"2^31 slots (negative as a count)", withSlotCount(INT32_MIN)},
        {"a negative slot count", withSlotCount(-1)},
        {"a slot of another tag", slotOfAnotherTag},
        {"a slot of version 4", slotOfVersion4},
        {"2^30 old points", manyPoints},
        {"percussion tracks of version 2", percussionVersion2},
        {"2^31 - 1 percussion tracks", manyPercussionTracks},
        {"2^28 container phrases", manyContainerPhrases},
        {"2^28 cached phrases", manyCachedPhrases},
        {"nothing", ChunkBytes()},
    };
    for (const Case& c : cases) {
        // A new controller for each case, since a refused read may leave one partly filled.
        PhraseController read;
        EXPECT_EQ(readChunk(read, c.chunk), P_ERROR) << c.what;
    }
}

TEST(ControllerChunk, PercussionChainsDeeperThanSixteenChunksAreRefused)
{
    // Each level is a 'ctrl' chunk whose one percussion track holds the next level; a 'ctrl'
    // and its 'PrcG' are two levels of nesting.
    auto chain = [](int32 levels) {
        // Builds the chunk from the outside in: an opening and a one-track percussion block for
        // each outer level, then the innermost chunk, then the closing bytes of every outer level.
        // Eight levels make 8 'ctrl' and 7 'PrcG' chunks, 15 deep; nine make 17, which is over the
        // limit of sixteen.
        ControllerHead head;
        head.name = "Manual Editing";
        ChunkBytes opening = ControllerHeadBytes(head);
        opening.U8(0).U8(0).I32(0).U8(0);
        ChunkBytes innermost = opening;
        innermost.U8(0).U8(0).U8(0).I16(0);
        ChunkBytes chunk;
        for (int32 level = 1; level < levels; ++level) {
            chunk.Append(opening).U8(1).Tag("PrcG").I32(1).I32(1);
            chunk.I32(0).I32(0).I32(0).I32(36).I32(0).I16(0);
        }
        chunk.Append(innermost);
        // Each round closes a percussion block and then finishes the 'ctrl' chunk around it: no
        // source definition, one more zero byte and the end mark.
        for (int32 level = 1; level < levels; ++level)
            chunk.I16(0).U8(0).U8(0).I16(0);
        return chunk;
    };
    PhraseController deepest;
    EXPECT_EQ(readChunk(deepest, chain(8)), P_OK);
    ASSERT_NE(deepest.percussionTracks, nullptr);
    PhraseController tooDeep;
    EXPECT_EQ(readChunk(tooDeep, chain(9)), P_ERROR);
    PhraseController farTooDeep;
    // Nested chunks are read by nested calls, so the depth has to be refused on the way down,
    // before ten thousand levels use up the stack.
    EXPECT_EQ(readChunk(farTooDeep, chain(10000)), P_ERROR);
    // The count is back at the top: a shallow chunk reads again.
    PhraseController again;
    EXPECT_EQ(readChunk(again, chain(2)), P_OK);
}

TEST(ControllerChunk, SourceDefinitionChainsDeeperThanSixteenChunksAreRefused)
{
    // Each level is a "Dummy" 'ctrl' chunk whose source definition is a generated 'PDef' with
    // the next level as its generator: two levels of nesting each.
    auto chain = [](int32 levels) {
        // The same count as for percussion tracks, with 'PDef' in the place of 'PrcG': eight
        // levels nest 8 + 7 = 15 chunks and nine nest 17.
        ControllerHead head;
        head.name = "Dummy";
        ChunkBytes opening = ControllerHeadBytes(head);
        opening.U8(0).U8(0).I32(0).U8(0).U8(0);
        ChunkBytes chunk;
        for (int32 level = 1; level < levels; ++level) {
            chunk.Append(opening).U8(1);
            // The Generator flag makes the definition hold a 'ctrl' chunk where a plain one has
            // its notes, so the next level's opening follows directly.
            chunk.Tag("PDef").U8(2).Str("Dummy").Str("").I32(1024).U32(PhraseDefFlags::Generator);
        }
        chunk.Append(opening).U8(0).U8(0).I16(0);
        // Finishes the definition first and then the controller that holds it, once for each outer
        // level.
        for (int32 level = 1; level < levels; ++level)
            chunk.I16(0).I16(1).Str("").U8(0).I16(0);
        return chunk;
    };
    PhraseController deepest;
    int32 position = 0;
    ASSERT_EQ(readChunk(deepest, chain(8), &position), P_OK);
    // Every level's closing bytes have to be consumed for the position to reach the end, so this
    // checks the way back up as well as the way down.
    EXPECT_EQ(position, chain(8).Size());
    ASSERT_NE(deepest.sourceDef, nullptr);
    EXPECT_EQ(deepest.sourceDef->generator->name, PString("Dummy"));
    PhraseController tooDeep;
    EXPECT_EQ(readChunk(tooDeep, chain(9)), P_ERROR);
    PhraseController farTooDeep;
    EXPECT_EQ(readChunk(farTooDeep, chain(10000)), P_ERROR);
}
