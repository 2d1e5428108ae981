// MelodyEditorSettings: the record 'Melo', its older versions, and the records it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "NoteListTestHelpers.h"
#include "music/notes/MelodyEditorSettings.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// Settings with every stored field away from its default: three motives, two segments with
// variations.
void fillSettings(MelodyEditorSettings& settings)
{
    // The three motives differ in length and notes, so one read into the wrong place shows. The
    // third, for example, has length 514 and the notes 2 and -2.
    for (int32 i = 0; i < 3; ++i) {
        auto* motive = new MelodyEditorSettings::Motive(
            new NoteList(MakeNoteList(512 + i, {{0, 128, i}, {128, 384, -i}})));
        motive->notes->NoteAt(1).semi = 1;
        motive->melody_options.stepProbability = 0.1f * float(i);
        motive->melody_options.upLeapWeights[7] = 0.5f;
        motive->rhythm_options.kind = i;
        motive->rhythm_options.seed = {uint64(i) + 1, uint64(i) + 2};
        settings.AddMotive(motive);
    }
    for (int32 i = 0; i < 2; ++i) {
        auto* segment = new MelodySegment;
        // The segments name motives 2 and 3, both within the pool of three.
        segment->melody_motive = 2 + i;
        segment->rhythm_motive = 0;
        segment->length = 768;
        segment->shift = 128;
        segment->transposition = -2;
        segment->flags = MelodySegment::kRetrograde | MelodySegment::kInversion;
        segment->interval_scale = -0.5f;
        segment->ending_start = 512;
        segment->ending_end = 700;
        segment->ending_mode = MelodySegment::kEndingHold;
        // Variations are kept sorted by kind, so the 100 added second ends up at index 0, and
        // index 1 holds kind 600 in the first segment and 500 in the second. The 100 is switched
        // off through the returned pointer, because a newly added variation is active.
        segment->AddVariation(600 - 100 * i, 3, 1, 64, 0.25f, 0.75f);
        segment->AddVariation(100, 1, 0, 0, 0.0f, 0.0f)->active = 0;
        settings.segments.Add(segment);
    }
    settings.time_signature = Signature{6, 8};
    settings.rhythm_feel = 3;
    settings.density_min = 0.1f;
    settings.density_max = 0.9f;
    settings.rhythm_mode = 4;
    settings.stress_weight = 0.3f;
    settings.sixteenths = 3;
    settings.octave_offset = -1;
    settings.step_probability_min = 0.11f;
    settings.step_probability_max = 0.12f;
    settings.repeat_probability_min = 0.13f;
    settings.repeat_probability_max = 0.14f;
    settings.return_probability_min = 0.15f;
    settings.return_probability_max = 0.16f;
    settings.contour_mode = 2;
    settings.start_degree_mask = 5;
    settings.scale_size = 5;
    settings.degree_weights[11] = 0.7f;
    settings.up_leap_weights[10] = 0.8f;
    settings.down_leap_weights[9] = 0.9f;
    settings.lowest_note = 40;
    settings.highest_note = 80;
    settings.lowest_step = -9;
    settings.highest_step = 11;
    settings.note_length_limit = 192;
    settings.velocity = 0.8f;
    settings.velocity_randomness = 0.2f;
    settings.velocity_seed = {11, 12};
    settings.melody_motive_count = 3;
    settings.rhythm_motive_count = 1;
    settings.shift_chance = 0.01f;
    settings.transpose_chance = 0.02f;
    settings.retrograde_chance = 0.03f;
    settings.inversion_chance = 0.04f;
    settings.stretch_chance = 0.05f;
    settings.ending_rest_chance = 0.06f;
    settings.ending_hold_chance = 0.07f;
    // Each chance gets its own value, index 3 for example 0.53, so that an entry read one place
    // off is noticed.
    for (int32 i = 0; i < MelodyEditorSettings::kVariationChances; ++i)
        settings.variation_chances[i] = 0.5f + 0.01f * float(i);
    settings.reserved[0] = 1;
    settings.reserved[1] = 2;
    settings.reserved[2] = 3;
    settings.random = {0x1111222233334444ULL, 0x5555666677778888ULL};
}

// The written bytes serve as the measure of equality in these tests: two settings with the same
// bytes agree in everything the record stores. Members that are not stored, such as
// current_segment, need a check of their own.
std::vector<uint8> recordBytes(const MelodyEditorSettings& settings)
{
    PBuffer buffer;
    settings.Write(buffer);
    return WrittenBytes(buffer).bytes;
}

// A record of an older version, as such a version stored it: one motive (notes 0-256 of
// value 4), one segment with one variation of kind 400; then the word 'Next'.
std::vector<uint8> olderRecord(int32 version)
{
    // The calls below spell out the record field by field, so their order and widths have to match
    // what Read expects for each version. A value added or left out here shifts everything after
    // it, and the closing 'Next' is then no longer found.
    PBuffer buffer;
    buffer.AddUInt32(MelodyEditorSettings::kRecordTag).AddInt32(version);
    buffer.AddInt32(1).AddFloat(0.3f).AddFloat(0.6f).AddInt32(2).AddFloat(0.4f).AddInt32(1);
    for (int32 i = 0; i < 6; ++i)
        buffer.AddFloat(0.1f * float(i + 1));
    buffer.AddInt32(3).AddInt32(7).AddInt32(50).AddInt32(70).AddInt32(-5).AddInt32(6).AddInt32(0).AddFloat(0.9f);
    buffer.AddInt32(256).AddInt32(0).AddInt32(0);
    // From version 4 on, the random state is two 64-bit words. Before that it was two 32-bit
    // words, which the reader joins into one 64-bit value, the first word on top, and uses for
    // both halves of the state.
    if (version >= 4)
        buffer.AddUInt64(0xAAAA).AddUInt64(0xBBBB);
    else
        buffer.AddUInt32(0x01234567).AddUInt32(0x89ABCDEF);
    Signature{3, 4}.Write(buffer);
    buffer.AddInt32(1).AddInt32(1).AddInt32(7).AddInt32(2);
    // Version 3 brought the weights, 12 for the degrees and 11 each for leaps up and down, and a
    // row of chances. Versions 1 and 2 have nothing here, so the settings keep the values they
    // held before reading.
    if (version >= 3) {
        for (int32 i = 0; i < 12 + 11 + 11; ++i)
            buffer.AddFloat(0.25f);
        for (int32 i = 0; i < 10 + 2; ++i)
            buffer.AddFloat(0.125f);
        // This single chance lands in variation_chances[3], which versions 3 and 4 do not carry,
        // so there that entry keeps its earlier value.
        if (version >= 5)
            buffer.AddFloat(0.375f);
    }
    buffer.AddInt32(1);
    // A motive is stored as its notes, then its rhythm options, then its melody options, the last
    // two each written by a default object.
    MakeNoteList(256, {{0, 256, 4}}).Write(buffer);
    RhythmOptions().Write(buffer);
    MelodyOptions().Write(buffer);
    buffer.AddInt32(1);
    buffer.AddInt32(1).AddInt32(1).AddInt32(1024).AddInt32(0).AddInt32(2).AddInt32(0).AddInt32(-1).AddInt32(-1);
    buffer.AddInt32(1);
    // Version 1 has an integer where later versions have the interval scale. Both take four bytes,
    // so the fields behind it stay in line; the reader drops the integer and uses a scale of 1.
    if (version == 1)
        buffer.AddInt32(12345);
    else
        buffer.AddFloat(0.5f);
    buffer.AddInt32(0).AddInt32(0).AddFloat(0.0f);
    buffer.AddInt32(1).AddInt32(400).AddInt32(1).AddInt32(2).AddInt32(1).AddInt32(1).AddFloat(0.0f).AddFloat(0.0f);
    // The seed of a variation changed its width together with the random state above, so the
    // reader has to make the same distinction for each variation.
    if (version >= 4)
        buffer.AddUInt64(0xCCCC).AddUInt64(0xDDDD);
    else
        buffer.AddUInt32(0x00000001).AddUInt32(0x00000002);
    // Version 6 ends with the velocity randomness, its seed and a 16-bit closing word, 22 bytes in
    // all. Older records stop right after the segments.
    if (version >= 6)
        buffer.AddFloat(0.5f).AddUInt64(7).AddUInt64(8).AddUInt16(0);
    buffer.AddUInt32('Next');
    return WrittenBytes(buffer).bytes;
}

// The offset of the n-th (from 0) occurrence of four bytes.
size_t findBytes(const std::vector<uint8>& bytes, const char* four, int32 n)
{
    // Writing the bound as i + 4 <= size keeps it right for vectors shorter than four bytes, where
    // size - 4 would wrap around.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        // The && lets n count down only on a match. With n = 1 the first match lowers it to 0 and
        // the second one is returned. With too few matches the result is the size of the vector,
        // so callers must ask for an occurrence that exists.
        if (std::memcmp(bytes.data() + i, four, 4) == 0 && n-- == 0)
            return i;
    }
    return bytes.size();
}

// Overwrites four bytes in the machine's own byte order without growing the vector, so at + 4 must
// not pass its end. Copying with memcpy also allows an offset that is not a multiple of four.
void putInt32(std::vector<uint8>& bytes, size_t at, int32 value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

} // namespace

TEST(MelodyRecord, RoundTripGivesEveryStoredFieldBack)
{
    // A new settings object takes its random state from the global generator, so that generator is
    // seeded before the first object is made.
    SeedGlobalRandom();
    MelodyEditorSettings settings;
    fillSettings(settings);
    const std::vector<uint8> bytes = recordBytes(settings);
    // The tag is stored with its lowest byte first, so 'Melo' appears backwards in the bytes. For
    // the same reason byte 4 alone holds the small version number.
    EXPECT_EQ(std::memcmp(bytes.data(), "oleM", 4), 0);
    EXPECT_EQ(bytes[4], 6) << "version 6";

    PBuffer reader;
    reader.SetView(bytes.data(), int32(bytes.size()));
    MelodyEditorSettings read;
    // The target starts with a segment of its own, chosen as the current one, and with two members
    // set that the record does not hold. Reading has to drop the pointer, as the segment goes
    // away, and leave the two members as they are.
    read.segments.Add(new MelodySegment);
    read.current_segment = read.segments.ItemAt(0);
    read.repeat_scheme = 2;
    read.chord_tone_flags = 1;
    ASSERT_EQ(read.Read(reader), 0);
    EXPECT_EQ(reader.Remaining(), 0) << "the closing word is read";
    EXPECT_EQ(recordBytes(read), bytes) << "written again, the same record";
    EXPECT_EQ(read.current_segment, nullptr) << "its segment was replaced";
    EXPECT_EQ(read.repeat_scheme, 2);
    EXPECT_EQ(read.chord_tone_flags, 1);

    // Equal bytes alone would not reveal two fields that are swapped both in writing and in
    // reading, so a few fields are also checked by name.
    ASSERT_EQ(read.CountMotives(), 3);
    EXPECT_EQ(Times(*read.GetMotiveNotes(3)), (NoteTimes{{0, 128, 2}, {128, 384, -2}}));
    EXPECT_EQ(read.GetMotiveNotes(3)->NoteAt(1).semi, 1);
    EXPECT_EQ(read.GetMotive(2)->rhythm_options.kind, 1);
    EXPECT_EQ(read.GetMotive(2)->melody_options.upLeapWeights[7], 0.5f);
    ASSERT_EQ(read.segments.Count(), 2);
    const MelodySegment& segment = *read.segments.ItemAt(1);
    EXPECT_EQ(segment.melody_motive, 3);
    EXPECT_EQ(segment.interval_scale, -0.5f);
    EXPECT_EQ(segment.ending_mode, MelodySegment::kEndingHold);
    ASSERT_EQ(segment.variations.Count(), 2);
    // Index 0 holds the inactive kind 100; the second segment's other variation was added as 600 -
    // 100 = 500.
    EXPECT_EQ(segment.variations[1].kind, 500);
    EXPECT_EQ(segment.variations[1].f2, 0.75f);
    EXPECT_EQ(segment.variations[1].seed.s0, settings.segments.ItemAt(1)->variations[1].seed.s0);
    EXPECT_EQ(read.time_signature.denominator, 8);
    EXPECT_EQ(read.variation_chances[3], 0.53f);
    EXPECT_EQ(read.velocity_seed.s1, 12u);
    // Drawing moves both generators on and so changes both settings, which is why this comes after
    // the other comparisons.
    for (int32 draw = 0; draw < 3; ++draw)
        EXPECT_EQ(RandomNext64(&read.random), RandomNext64(&settings.random)) << "the same draws follow";
}

TEST(MelodyRecord, OlderVersions)
{
    SeedGlobalRandom();
    for (int32 version = 1; version <= 6; ++version) {
        const std::vector<uint8> bytes = olderRecord(version);
        PBuffer reader;
        reader.SetView(bytes.data(), int32(bytes.size()));
        MelodyEditorSettings settings;
        // These three values are chosen to differ from the ones in the record. Where a version
        // lacks the field they must survive the reading, and where it has the field they must be
        // replaced.
        settings.variation_chances[3] = 0.9f;
        settings.degree_weights[0] = 0.6f;
        settings.velocity_randomness = 0.1f;
        ASSERT_EQ(settings.Read(reader), 0) << version;
        // Starting from 0 makes the comparison fail if the word is not read at all, for instance
        // because Read went too far.
        uint32 next = 0;
        reader.ReadUInt32(next);
        EXPECT_EQ(next, uint32('Next')) << "version " << version << " read to its end and no further";
        EXPECT_EQ(settings.rhythm_feel, 1) << version;
        EXPECT_EQ(settings.highest_step, 6) << version;
        EXPECT_EQ(settings.time_signature.numerator, 3) << version;
        EXPECT_EQ(settings.sixteenths, 2) << version;
        ASSERT_EQ(settings.CountMotives(), 1) << version;
        EXPECT_EQ(settings.GetMotiveNotes(1)->NoteAt(0).note, 4) << version;
        ASSERT_EQ(settings.segments.Count(), 1) << version;
        const MelodySegment& segment = *settings.segments.ItemAt(0);
        EXPECT_EQ(segment.transposition, 2) << version;
        EXPECT_EQ(segment.interval_scale, version == 1 ? 1.0f : 0.5f) << version;
        ASSERT_EQ(segment.variations.Count(), 1) << version;
        const rnd_context& seed = segment.variations[0].seed;
        if (version <= 3) {
            // The two words 0x01234567 and 0x89ABCDEF joined, the first one on top. The
            // variation's words 1 and 2 give 0x0000000100000002 in the same way.
            EXPECT_EQ(settings.random.s0, 0x0123456789ABCDEFULL) << version;
            EXPECT_EQ(settings.random.s1, 0x0123456789ABCDEFULL) << version;
            EXPECT_EQ(seed.s0, 0x0000000100000002ULL) << version;
            EXPECT_EQ(seed.s1, seed.s0) << version;
        } else {
            EXPECT_EQ(settings.random.s1, 0xBBBBu) << version;
            EXPECT_EQ(seed.s1, 0xDDDDu) << version;
        }
        EXPECT_EQ(settings.degree_weights[0], version >= 3 ? 0.25f : 0.6f) << version;
        EXPECT_EQ(settings.variation_chances[3], version >= 5 ? 0.375f : 0.9f) << "the chance of kind 400, " << version;
        // Unlike index 3, this entry was not preset above, so 0.2 in versions 1 and 2 is the value
        // a new object starts with.
        EXPECT_EQ(settings.variation_chances[5], version >= 3 ? 0.125f : 0.2f) << version;
        EXPECT_EQ(settings.velocity_randomness, version >= 6 ? 0.5f : 0.1f) << version;
    }
}

TEST(MelodyRecord, RefusedRecordsLeaveTheSettingsAlone)
{
    SeedGlobalRandom();
    MelodyEditorSettings source;
    fillSettings(source);
    const std::vector<uint8> good = recordBytes(source);

    // AddMotive refuses a ninth motive, so the six extra ones go straight into the list on top of
    // the three from fillSettings.
    MelodyEditorSettings nineMotives;
    fillSettings(nineMotives);
    for (int32 i = 0; i < 6; ++i)
        nineMotives.motives.Add(new MelodyEditorSettings::Motive(new NoteList(0)));

    // With no variations in its only segment, this record has the variation count as the last word
    // before the tail; without segments it is the segment count.
    MelodyEditorSettings oneEmptySegment;
    oneEmptySegment.segments.Add(new MelodySegment);
    MelodyEditorSettings noSegments;

    // The tail after the segments: velocity randomness, its seed and the closing word.
    constexpr size_t kTail = 4 + 16 + 2;
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"the tag of melody options", good});
    // These are the bytes of 'MelO', which differs from the record's own tag only in the case of
    // one letter.
    std::memcpy(cases.back().bytes.data(), "OleM", 4);
    cases.push_back({"version 7", good});
    // The version follows the four tag bytes. The numbers 7 and 0 lie just outside the known range
    // of 1 to 6.
    putInt32(cases.back().bytes, 4, 7);
    cases.push_back({"version 0", good});
    putInt32(cases.back().bytes, 4, 0);
    cases.push_back({"nine motives", recordBytes(nineMotives)});
    cases.push_back({"a spoiled 'MelO' in the middle", good});
    // Occurrence 2 counts from 0 and so belongs to the third motive. Two motives have been read
    // without trouble by then, and none of them may reach the settings.
    putInt32(cases.back().bytes, findBytes(good, "OleM", 2) + 4, 9);
    cases.push_back({"a spoiled 'RhyO' in the middle", good});
    putInt32(cases.back().bytes, findBytes(good, "OyhR", 1), 0);
    cases.push_back({"a spoiled 'NLst' of the last motive", good});
    putInt32(cases.back().bytes, findBytes(good, "tsLN", 2) + 12, 1 << 30);
    {
        std::vector<uint8> bytes = recordBytes(noSegments);
        // The count sits 22 + 4 = 26 bytes before the end. Resizing leaves exactly 40 bytes behind
        // it, the 22 of the tail and 18 zeros, far too few for 2^30 segments, so the count has to
        // be checked against what remains.
        const size_t countAt = bytes.size() - kTail - 4;
        bytes.resize(countAt + 4 + 40);
        putInt32(bytes, countAt, 1 << 30);
        cases.push_back({"2^30 segments in 40 bytes", bytes});
    }
    {
        std::vector<uint8> bytes = recordBytes(oneEmptySegment);
        const size_t countAt = bytes.size() - kTail - 4;
        bytes.resize(countAt + 4 + 40);
        putInt32(bytes, countAt, 1 << 30);
        cases.push_back({"2^30 variations in 40 bytes", bytes});
    }
    {
        std::vector<uint8> bytes = recordBytes(noSegments);
        // Without motives and segments the two counts stand next to each other, the motive count
        // first, so it lies 8 bytes before the tail.
        const size_t countAt = bytes.size() - kTail - 8;
        bytes.resize(countAt + 4 + 40);
        putInt32(bytes, countAt, 1 << 30);
        cases.push_back({"2^30 motives in 40 bytes", bytes});
    }

    for (Case& c : cases) {
        MelodyEditorSettings settings;
        fillSettings(settings);
        settings.current_segment = settings.segments.ItemAt(1);
        // Most of the bad records are copies of the same filled settings, where the feel is 3.
        // With 0 here, a Read that stored the first fields before finding the damage would change
        // the bytes.
        settings.rhythm_feel = 0;
        const std::vector<uint8> before = recordBytes(settings);
        PBuffer reader;
        reader.SetView(c.bytes.data(), int32(c.bytes.size()));
        EXPECT_EQ(settings.Read(reader), -1) << c.name;
        EXPECT_EQ(recordBytes(settings), before) << c.name;
        // The bytes cannot show this, as the pointer is not stored. It also proves that the old
        // segments were neither deleted nor replaced by equal ones.
        EXPECT_EQ(settings.current_segment, settings.segments.ItemAt(1)) << c.name;
    }
}

TEST(MelodyRecord, CutRecordGivesZeroValues)
{
    SeedGlobalRandom();
    MelodyEditorSettings source;
    fillSettings(source);
    std::vector<uint8> bytes = recordBytes(source);
    // Everything up to the motive count, which is cut off.
    bytes.resize(findBytes(bytes, "tsLN", 0) - 4);
    // The cut falls 4 bytes before the first note list, which takes away the motive count and all
    // that follows it.
    PBuffer reader;
    reader.SetView(bytes.data(), int32(bytes.size()));
    MelodyEditorSettings settings;
    fillSettings(settings);
    // A record that is merely too short is accepted, unlike a damaged one: each missing value
    // reads as 0, so both counts are 0 and the lists end up empty. The feel of 3 comes from the
    // part that remains, while the velocity randomness drops from 0.2 to 0.
    ASSERT_EQ(settings.Read(reader), 0);
    EXPECT_EQ(settings.CountMotives(), 0);
    EXPECT_EQ(settings.segments.Count(), 0);
    EXPECT_EQ(settings.rhythm_feel, 3);
    EXPECT_EQ(settings.velocity_randomness, 0.0f);
}
