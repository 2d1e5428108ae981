// RhythmOptions and MelodyOptions: their chunks 'RhyO' and 'MelO', the randomisers, the note
// count and the chord lookup.
#include "music/notes/MelodyOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NoteListTestHelpers.h"
#include "music/notes/RhythmOptions.h"

namespace {

// A 'MelO' chunk of the given version and leap table size, tables filled with 0.1 steps.
void writeMelodyChunk(PBuffer& buffer, int32 version, int32 chordFlags, int32 leapSizes)
{
    buffer.AddUInt32(MelodyOptions::kChunkTag).AddInt32(version);
    buffer.AddFloat(0.9f).AddFloat(0.3f).AddFloat(0.4f).AddInt32(2).AddInt32(3);
    // Version 1 stores the seed as two 32-bit halves, the high half first, while version 2 stores
    // two full 64-bit words. A reader that mixes them up is 8 bytes off for everything that
    // follows.
    if (version == 1)
        buffer.AddUInt32(0x01020304).AddUInt32(0x05060708);
    else
        buffer.AddUInt64(11).AddUInt64(22);
    buffer.AddInt32(5).AddInt32(0x15).AddInt32(chordFlags).AddInt32(0).AddInt32(0).AddInt32(0);
    buffer.AddInt32(leapSizes);
    // The second table starts at 100 steps, so its first entry is 10.0 and cannot be mistaken for
    // a late entry of the first table, which with 15 sizes ends at 1.4.
    for (int32 table = 0; table < 2; ++table) {
        for (int32 i = 0; i < leapSizes; ++i)
            buffer.AddFloat(0.1f * float(table * 100 + i));
    }
    // Each degree weight equals its own index, so a reader that starts at the wrong offset shows
    // up at once.
    for (int32 i = 0; i < MelodyOptions::kDegrees; ++i)
        buffer.AddFloat(float(i));
}

// Compares just the fields that go through the chunk. The step range, the contour and message
// texts, the chord spans, the signature and the working random state are left out, because Read
// keeps the reader's own values for them. Floats are compared exactly, since a round trip copies
// their bits and rounds nothing.
bool sameStoredFields(const MelodyOptions& a, const MelodyOptions& b)
{
    return a.stepProbability == b.stepProbability && a.repeatProbability == b.repeatProbability
        && a.returnProbability == b.returnProbability && a.spare == b.spare && a.contourMode == b.contourMode
        && a.seed.s0 == b.seed.s0 && a.seed.s1 == b.seed.s1 && a.scaleSize == b.scaleSize
        && a.startDegreeMask == b.startDegreeMask && a.chordFlags == b.chordFlags
        && std::equal(a.upLeapWeights, a.upLeapWeights + MelodyOptions::kLeapSizes, b.upLeapWeights)
        && std::equal(a.downLeapWeights, a.downLeapWeights + MelodyOptions::kLeapSizes, b.downLeapWeights)
        && std::equal(a.degreeWeights, a.degreeWeights + MelodyOptions::kDegrees, b.degreeWeights);
}

} // namespace

// Checks both stored layouts. Version 2 takes 52 bytes and version 1 takes 44, the difference
// being the 8 bytes that the shorter seed saves.
TEST(RhythmOptions, ChunkRoundTripAndVersionOne)
{
    RhythmOptions options;
    options.density = 0.65f;
    options.kind = RhythmOptions::kModernRandomRhythm;
    options.probabilisticParameter = 0.125f;
    options.modernParameter = 3;
    options.seed = {0x1122334455667788ULL, 0x99AABBCCDDEEFF00ULL};
    PBuffer writer;
    options.Write(writer);
    WrittenBytes chunk(writer);
    EXPECT_EQ(chunk.bytes.size(), 52u);
    // The tag is a multi-character constant written as a little-endian 32-bit number, so its last
    // letter comes first in the bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.bytes.data()), 4), "OyhR");
    RhythmOptions read;
    // Values that the writer does not have, so that the check on random below can tell a kept
    // state from an overwritten one.
    read.random = {7, 8};
    ASSERT_EQ(read.Read(chunk.reader), 0);
    EXPECT_EQ(chunk.reader.Position(), 52);
    EXPECT_EQ(read.density, 0.65f);
    EXPECT_EQ(read.kind, RhythmOptions::kModernRandomRhythm);
    EXPECT_EQ(read.probabilisticParameter, 0.125f);
    EXPECT_EQ(read.modernParameter, 3);
    EXPECT_EQ(read.seed.s0, options.seed.s0);
    EXPECT_EQ(read.seed.s1, options.seed.s1);
    EXPECT_EQ(read.random.s0, 7u) << "the working state is not stored";

    PBuffer old;
    old.AddUInt32(RhythmOptions::kChunkTag).AddInt32(1).AddFloat(0.5f).AddInt32(1).AddFloat(0.25f);
    // The two halves join with the first one on top, 0xDEADBEEF and 0x01234567 giving
    // 0xDEADBEEF01234567, and both seed words receive that value. The next integer is the modern
    // parameter.
    old.AddUInt32(0xDEADBEEF).AddUInt32(0x01234567).AddInt32(2).AddInt32(0).AddInt32(0).AddInt32(0);
    WrittenBytes oldChunk(old);
    // Reads into the same object again, so the seed and the parameter 3 from the first chunk have
    // to be replaced.
    ASSERT_EQ(read.Read(oldChunk.reader), 0);
    EXPECT_EQ(read.seed.s0, 0xDEADBEEF01234567ULL);
    EXPECT_EQ(read.seed.s1, 0xDEADBEEF01234567ULL);
    EXPECT_EQ(read.modernParameter, 2);
    EXPECT_EQ(oldChunk.reader.Remaining(), 0);
}

// Read must turn down a foreign tag even with a version it knows, and its own tag with version 3.
TEST(RhythmOptions, RefusesOtherRecords)
{
    for (const auto& [tag, version] : {std::pair<uint32, int32>{'MelO', 2}, {RhythmOptions::kChunkTag, 3}}) {
        PBuffer buffer;
        buffer.AddUInt32(tag).AddInt32(version).AddFloat(0.9f);
        WrittenBytes chunk(buffer);
        RhythmOptions options;
        EXPECT_EQ(options.Read(chunk.reader), -1);
        // The chunk holds a density of 0.9 right after the version. Seeing the default 0.2 here
        // shows that a refused record stores nothing.
        EXPECT_EQ(options.density, 0.2f);
    }
}

// The count is the number of slots times the density, plus 0.5, cut to a whole number and never
// below 1. Mode 0 has 8 slots in 1024 ticks and mode 1 has 6, so 2560 ticks in mode 1 give 15
// slots. The default density of 0.2 is used throughout. Lengths of zero and below give 1 through
// the lower limit.
TEST(RhythmOptions, NoteCount)
{
    RhythmOptions options;
    struct Case {
        int32 length;
        int32 mode;
        int32 count;
    };
    const Case cases[] = {
        {1024, 0, 2}, // 8 x 0.2 + 0.5 = 2.1
        {1024, 1, 1}, // 6 x 0.2 + 0.5 = 1.7
        {0, 0, 1},
        {2560, 1, 3}, // 15 x 0.2 + 0.5 = 3.5
        {4096, 0, 6}, // 32 x 0.2 + 0.5 = 6.9
        {-512, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(options.GetNoteCount(c.length, c.mode), c.count) << c.length << " mode " << c.mode;
}

TEST(RhythmOptions, Randomize)
{
    const rnd_context global{0x5151, 0xA3A3};
    // Randomize draws the kind from the process-wide state, so this state is set first to make the
    // sequence of kinds the same on each run, whatever tests ran before.
    SetGlobalRandomState(&global);
    bool sawProbabilistic = false;
    bool sawSubdivision = false;
    for (uint64 seed = 1; seed <= 40; ++seed) {
        RhythmOptions options;
        options.random = {seed, seed * 7919};
        // At full strength the density may land anywhere from 0 up to but not including 1, and the
        // kind is drawn anew from two of the kinds.
        options.Randomize(1.0f);
        EXPECT_GE(options.density, 0.0f);
        EXPECT_LT(options.density, 1.0f);
        EXPECT_TRUE(options.kind == RhythmOptions::kProbabilisticRhythm
            || options.kind == RhythmOptions::kSubdivisionRandomWeighted);
        sawProbabilistic = sawProbabilistic || options.kind == RhythmOptions::kProbabilisticRhythm;
        sawSubdivision = sawSubdivision || options.kind == RhythmOptions::kSubdivisionRandomWeighted;

        RhythmOptions nudged;
        // Goes on from the state that the full randomisation left behind, so the second call works
        // with other draws.
        nudged.random = options.random;
        nudged.Randomize(0.2f);
        // A strength of 0.2 moves a value by at most half of that to either side, so the density
        // stays within 0.1 and 0.3 and the parameter within 0.4 and 0.6. The extra 1e-6 allows for
        // float rounding.
        EXPECT_NEAR(nudged.density, 0.2f, 0.1f + 1e-6f);
        EXPECT_NEAR(nudged.probabilisticParameter, 0.5f, 0.1f + 1e-6f);
        // A weak randomisation must leave this kind in place in each of the 40 rounds, whereas
        // full strength yields both kinds.
        EXPECT_EQ(nudged.kind, RhythmOptions::kSubdivisionRandomWeighted);
    }
    EXPECT_TRUE(sawProbabilistic && sawSubdivision) << "the kind is an even choice";

    // The kind comes from the process-wide state, the rest from the options' own.
    RhythmOptions a;
    RhythmOptions b;
    // Both objects start from the same state of their own, but b draws its kind after a has
    // already advanced the shared state. The kinds may therefore differ and are not compared,
    // while density and parameter must match.
    a.random = b.random = {3, 4};
    SetGlobalRandomState(&global);
    a.Randomize(1.0f);
    b.Randomize(1.0f);
    EXPECT_EQ(a.density, b.density);
    EXPECT_EQ(a.probabilisticParameter, b.probabilisticParameter);
}

TEST(MelodyOptions, Defaults)
{
    const MelodyOptions options;
    EXPECT_EQ(options.upLeapWeights[2], 0.2f);
    EXPECT_EQ(options.upLeapWeights[3], 0.0f);
    EXPECT_EQ(options.downLeapWeights[1], 0.6f);
    EXPECT_EQ(options.degreeWeights[2], 0.9f);
    EXPECT_EQ(options.degreeWeights[11], 0.0f);
    EXPECT_EQ(options.chordFlags, 5);
    EXPECT_EQ(options.signature.numerator, 0);
    EXPECT_EQ(options.lowestStep, -7);
    EXPECT_EQ(options.seed.s0, 0x12345678969FEB24ULL);
}

// Every field of a new record, in field order, at the generator parameters' defaults.
TEST(MelodyOptions, EveryDefaultInFieldOrder)
{
    const MelodyOptions o;
    EXPECT_EQ(o.stepProbability, 0.5f);
    EXPECT_EQ(o.spare, 4);
    EXPECT_EQ(o.contourMode, 0);
    EXPECT_EQ(o.repeatProbability, 0.2f);
    EXPECT_EQ(o.returnProbability, 0.2f);
    EXPECT_EQ(o.lowestStep, -7);
    EXPECT_EQ(o.highestStep, 7);
    EXPECT_EQ(o.scaleSize, 7);
    EXPECT_EQ(o.startDegreeMask, 0);
    EXPECT_TRUE(o.contour.IsEmpty());
    EXPECT_TRUE(o.message.IsEmpty());
    EXPECT_EQ(o.chordFlags, 5);
    EXPECT_EQ(o.chordSpans, nullptr);
    EXPECT_FALSE(o.useChords);
    EXPECT_EQ(o.signature.numerator, 0);
    EXPECT_EQ(o.signature.denominator, 0);
    // Both directions share the same default table: the weight falls from 1.0 to 0.2 over the
    // first three entries and is 0 for the other eight.
    const std::vector<float> leaps = {1.0f, 0.6f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(std::vector<float>(o.upLeapWeights, o.upLeapWeights + MelodyOptions::kLeapSizes), leaps);
    EXPECT_EQ(std::vector<float>(o.downLeapWeights, o.downLeapWeights + MelodyOptions::kLeapSizes), leaps);
    // The expected vector stands in parentheses because the preprocessor would otherwise split the
    // macro arguments at the commas inside the braces.
    EXPECT_EQ(std::vector<float>(o.degreeWeights, o.degreeWeights + MelodyOptions::kDegrees),
        (std::vector<float> {1.0f, 0.5f, 0.9f, 0.5f, 1.0f, 0.6f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(o.seed.s0, 0x12345678969FEB24ULL);
    EXPECT_EQ(o.seed.s1, 0xABCDEF90001DEC17ULL);
    EXPECT_EQ(o.random.s0, 0u);
    EXPECT_EQ(o.random.s1, 0u);
    // A copy carries every field, the texts by value.
    MelodyOptions changed;
    changed.contour = "uUd";
    changed.degreeWeights[11] = 0.25f;
    changed.seed.s1 = 9;
    MelodyOptions copy(changed);
    // Changing the source after the copy shows that the two objects do not share the text.
    changed.contour = "r";
    EXPECT_STREQ(copy.contour.String(), "uUd");
    EXPECT_EQ(copy.degreeWeights[11], 0.25f);
    EXPECT_EQ(copy.seed.s1, 9u);
}

// A version 2 chunk with full tables takes 72 bytes up to and including the table size, 88 for two
// tables of 11 floats and 48 for the degree weights, 208 in all.
TEST(MelodyOptions, ChunkRoundTripKeepsTheReadersUnstoredFields)
{
    MelodyOptions options;
    options.stepProbability = 0.75f;
    options.repeatProbability = 0.1f;
    options.returnProbability = 0.05f;
    options.spare = 0;
    options.contourMode = 3;
    options.scaleSize = 5;
    options.startDegreeMask = 21;
    options.chordFlags = 13;
    options.seed = {1, 2};
    // The last entries of the first and third tables are set, so a loop that stops one short on
    // either side loses a value that is checked.
    options.upLeapWeights[10] = 0.5f;
    options.downLeapWeights[4] = 0.25f;
    options.degreeWeights[11] = 0.75f;
    // The step limit and the contour are set on the writer although the chunk does not hold them.
    // The reader must end up with its own -10 and "rr", not with these.
    options.lowestStep = -3;
    options.contour.SetTo("uUd");
    PBuffer writer;
    options.Write(writer);
    WrittenBytes chunk(writer);
    EXPECT_EQ(chunk.bytes.size(), 208u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.bytes.data()), 4), "OleM");

    const TArray<MelodyChordSpan> spans;
    MelodyOptions read;
    // Everything from here to the random state differs from a new object, so a Read that resets
    // the whole object before filling it would fail below.
    read.lowestStep = -10;
    read.highestStep = 10;
    read.contour.SetTo("rr");
    read.message.SetTo("kept");
    read.chordSpans = &spans;
    read.useChords = true;
    read.signature = Signature{3, 4};
    read.random = {5, 6};
    ASSERT_EQ(read.Read(chunk.reader), 0);
    EXPECT_EQ(chunk.reader.Remaining(), 0);
    // Covers the fields that are stored. The checks after it cover those that must survive the
    // call.
    EXPECT_TRUE(sameStoredFields(read, options));
    EXPECT_EQ(read.lowestStep, -10);
    EXPECT_EQ(read.highestStep, 10);
    EXPECT_TRUE(read.contour.Equals("rr"));
    EXPECT_TRUE(read.message.Equals("kept"));
    EXPECT_EQ(read.chordSpans, &spans);
    EXPECT_TRUE(read.useChords);
    EXPECT_EQ(read.signature.numerator, 3);
    EXPECT_EQ(read.random.s1, 6u);
}

TEST(MelodyOptions, StoredVariants)
{
    // No chord flags read as the default; version 1 gives both seed words one 64-bit value.
    PBuffer noFlags;
    // The flags are written as 0 and must come back as 5. The seed halves 0x01020304 and
    // 0x05060708 join to 0x0102030405060708.
    writeMelodyChunk(noFlags, 1, 0, MelodyOptions::kLeapSizes);
    WrittenBytes noFlagsChunk(noFlags);
    MelodyOptions options;
    ASSERT_EQ(options.Read(noFlagsChunk.reader), 0);
    EXPECT_EQ(options.chordFlags, 5);
    EXPECT_EQ(options.seed.s0, 0x0102030405060708ULL);
    EXPECT_EQ(options.seed.s1, 0x0102030405060708ULL);
    EXPECT_EQ(options.startDegreeMask, 0x15);
    EXPECT_EQ(noFlagsChunk.reader.Remaining(), 0);

    // A larger table: its first 11 entries, and the degree weights where they lie.
    PBuffer larger;
    // With 15 entries in each table the reader has to skip four after each one. Without the first
    // skip downLeapWeights[0] would be entry 11 of the first table, 1.1 instead of 10.0, and
    // without the second the degree weights would begin with leftover leap values.
    writeMelodyChunk(larger, 2, 9, 15);
    WrittenBytes largerChunk(larger);
    ASSERT_EQ(options.Read(largerChunk.reader), 0);
    EXPECT_FLOAT_EQ(options.upLeapWeights[10], 1.0f);
    EXPECT_FLOAT_EQ(options.downLeapWeights[0], 10.0f);
    EXPECT_FLOAT_EQ(options.downLeapWeights[10], 11.0f);
    EXPECT_EQ(options.degreeWeights[0], 0.0f);
    EXPECT_EQ(options.degreeWeights[11], 11.0f);
    EXPECT_EQ(largerChunk.reader.Remaining(), 0);

    // A smaller table changes only its entries.
    PBuffer smaller;
    writeMelodyChunk(smaller, 2, 9, 2);
    WrittenBytes smallerChunk(smaller);
    // Needs a new object, because the entries past the stored two must show their defaults and the
    // object above already holds the larger table's values.
    MelodyOptions fresh;
    ASSERT_EQ(fresh.Read(smallerChunk.reader), 0);
    EXPECT_FLOAT_EQ(fresh.upLeapWeights[1], 0.1f);
    // Index 2 is the first entry that the chunk does not supply, so the default 0.2 remains.
    EXPECT_EQ(fresh.upLeapWeights[2], 0.2f);
    EXPECT_EQ(fresh.degreeWeights[5], 5.0f);
}

// Each case alters a version 2 chunk in place and expects -1 together with an object whose stored
// fields are all still at their defaults.
TEST(MelodyOptions, RefusedChunksLeaveTheOptionsAlone)
{
    struct Case {
        const char* name;
        uint32 tag;
        int32 version;
        int32 leapSizes;
        // The number of bytes to keep from the start of the chunk; -1 keeps all of them.
        int32 keepBytes;
    };
    const Case cases[] = {
        {"another tag", 'RhyO', 2, 11, -1},
        {"version 3", MelodyOptions::kChunkTag, 3, 11, -1},
        {"an empty leap table", MelodyOptions::kChunkTag, 2, 0, -1},
        {"a negative leap table", MelodyOptions::kChunkTag, 2, -4, -1},
        {"leap tables of 2^30 in 40 bytes", MelodyOptions::kChunkTag, 2, 1 << 30, 64 + 40},
    };
    for (const Case& c : cases) {
        PBuffer buffer;
        writeMelodyChunk(buffer, 2, 9, 1);
        // The position of the table size in a version 2 chunk: 8 bytes of tag and version, 20 of
        // probabilities and modes, 16 of seed and 24 for six integers.
        const int32 sizeAt = 68;
        std::memcpy(buffer.Data(), &c.tag, 4);
        std::memcpy(buffer.Data() + 4, &c.version, 4);
        // Only the size field changes, while the tables behind it keep their one entry. For 2^30
        // entries the size of one table is 2^32 bytes, which wraps to 0 in 32 bits, so a length
        // check has to avoid multiplying in that width.
        std::memcpy(buffer.Data() + sizeAt, &c.leapSizes, 4);
        if (c.keepBytes > 0)
            buffer.SetPosition(c.keepBytes);
        WrittenBytes chunk(buffer);
        MelodyOptions options;
        EXPECT_EQ(options.Read(chunk.reader), -1) << c.name;
        EXPECT_TRUE(sameStoredFields(options, MelodyOptions())) << c.name;
    }
}

// Full strength redraws the leap weights of the first six entries and the probabilities, but
// leaves the degree weights and the stored seed alone. Bounds are checked over 60 different states
// instead of exact values.
TEST(MelodyOptions, RandomizeFully)
{
    for (uint64 seed = 1; seed <= 60; ++seed) {
        MelodyOptions options;
        options.random = {seed * 2654435761ULL, seed};
        options.seed = {9, 10};
        options.Randomize(1.0f);
        const MelodyOptions defaults;
        EXPECT_TRUE(std::equal(options.degreeWeights, options.degreeWeights + 12, defaults.degreeWeights));
        EXPECT_EQ(options.seed.s0, 9u);
        // Larger leaps must stay impossible even at full strength, so the entries from index 6 on
        // remain 0.
        for (int32 i = 6; i < MelodyOptions::kLeapSizes; ++i) {
            EXPECT_EQ(options.upLeapWeights[i], 0.0f) << i;
            EXPECT_EQ(options.downLeapWeights[i], 0.0f) << i;
        }
        EXPECT_GE(options.contourMode, 0);
        EXPECT_LE(options.contourMode, 4);
        // This is a lower bound on the sum: chances of 0.25 and 0.75 pass, 0.25 and 0.5 do not.
        // The smaller of the two must also stay below 0.7.
        EXPECT_GE(options.repeatProbability + options.returnProbability, 1.0f - 1e-6f)
            << "the larger chance takes up the rest";
        EXPECT_LT(std::min(options.repeatProbability, options.returnProbability), 0.7f);
    }
}

TEST(MelodyOptions, RandomizeAround)
{
    MelodyOptions options;
    options.random = {77, 88};
    options.contourMode = 2;
    // A strength of 0.1 allows a change of 0.05 to either side of the current value.
    options.Randomize(0.1f);
    EXPECT_NEAR(options.stepProbability, 0.5f, 0.05f + 1e-6f);
    EXPECT_NEAR(options.repeatProbability, 0.2f, 0.05f + 1e-6f);
    EXPECT_NEAR(options.upLeapWeights[1], 0.6f, 0.05f + 1e-6f);
    // This weight starts at 0, so the downward half of its range must not produce a negative
    // weight.
    EXPECT_GE(options.upLeapWeights[5], 0.0f);
    EXPECT_LE(options.upLeapWeights[5], 0.05f);
    // From contour mode 2 a weak randomisation may reach mode 1 or stay, but not jump further.
    EXPECT_TRUE(options.contourMode == 1 || options.contourMode == 2);
}

// The lookup treats a missing list and an empty list differently: without a list the root is not
// written, with an empty one it is set to 0. Both return null.
TEST(MelodyOptions, ChordTonesAt)
{
    MelodyOptions options;
    int16 root = 99;
    EXPECT_EQ(options.GetChordTonesAt(0, &root), nullptr);
    EXPECT_EQ(root, 99) << "no spans attached";

    TArray<MelodyChordSpan> spans;
    // The options hold a pointer to the array, so the spans added further down are seen without
    // attaching it again. The array has to outlive its use here.
    options.chordSpans = &spans;
    EXPECT_EQ(options.GetChordTonesAt(0, &root), nullptr);
    EXPECT_EQ(root, 0) << "no spans at all";

    // The second span is empty and starts on the same tick as the third. It covers no tick, so a
    // lookup at 1024 has to pass over it.
    for (const auto& [start, length, degree] : {std::tuple{0, 1024, 0}, {1024, 0, 3}, {1024, 512, 4}}) {
        MelodyChordSpan span;
        span.start = start;
        span.length = length;
        span.rootDegree = int8(degree);
        span.rootAlteration = -1;
        span.tones.Add(PackMelodyPitch(int8(degree), 0));
        spans.Add(span);
    }
    struct Case {
        int32 tick;
        int32 span;
    };
    // A span covers its start but not its end, so 1023 still belongs to the first and 1024 to the
    // third. Ticks that no span covers, 1536 after the end and -1 before the start, fall back to
    // the last span.
    for (const Case& c : {Case{0, 0}, Case{1023, 0}, Case{1024, 2}, Case{1535, 2}, Case{1536, 2}, Case{-1, 2}}) {
        // Compares addresses: the result is the span's own tone list inside the array, not a copy.
        EXPECT_EQ(options.GetChordTonesAt(c.tick, &root), &spans[c.span].tones) << c.tick;
        EXPECT_EQ(MelodyPitchDegree(root), spans[c.span].rootDegree) << c.tick;
        EXPECT_EQ(MelodyPitchAlteration(root), -1) << c.tick;
    }
    // The root is optional, and callers that need just the tones may pass null.
    EXPECT_NE(options.GetChordTonesAt(5, nullptr), nullptr);
}
