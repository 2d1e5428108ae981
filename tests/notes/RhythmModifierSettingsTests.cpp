// RhythmModifierSettings: the defaults, the '!rhy' chunk (its size, layout and round trip,
// refused and damaged chunks), switching the passes off, and applying the settings as a
// whole: repeatable, leaving the stored states alone.
#include "music/notes/RhythmModifierSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/PBuffer.h"
#include "music/notes/PhraseNoteList.h"

namespace {

using Settings = RhythmModifierSettings;

// Position() after writing is the size of the chunk. The bytes are copied out because the buffer
// ends with this function. Comparing them is how these tests compare whole settings, apart from
// accentOther, which the chunk lacks.
std::vector<uint8> bytesOf(const Settings& settings)
{
    PBuffer buffer;
    settings.Write(buffer);
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

bool sameState(const rnd_context& a, const rnd_context& b)
{
    return a.s0 == b.s0 && a.s1 == b.s1;
}

// A value in every field unlike its default and unlike the others.
Settings distinctSettings()
{
    Settings s;
    s.offsetMode = 2;
    s.keepPreNoteRest = 1;
    s.applyToFirstNote = 1;
    // The spare flags get values other than 0 and 1 to show that the byte is carried as it is and
    // not reduced to a truth value.
    s.spareFlag1 = 7;
    s.randomOffsetAmount = 0.125f;
    s.randomOffsetRandom = {0x1111111111111111ULL, 0x2222222222222222ULL};
    s.randomOffsetMax = 96;
    s.randomOffsetDirection = 2;
    s.randomOffsetSnap = 16;
    s.durationOffsetAmount = 0.25f;
    s.durationOffsetRandom = {0x3333333333333333ULL, 0x4444444444444444ULL};
    // The highest and lowest bits are both set, so a lost sign bit or a field read too narrow
    // would show.
    s.leftOffsets = 0x80000001u;
    s.rightOffsets = 0x00F00F00u;
    s.lengthAdjustFollowing = 0;
    s.spareFlag2 = 9;
    s.lengthAmount = 0.375f;
    s.lengthRandom = {0x5555555555555555ULL, 0x6666666666666666ULL};
    // Negative, to check that the sign survives the trip through the chunk.
    s.lengthOffset = -48;
    s.lengthSnap = 128;
    s.lengthMode = 3;
    s.restAdjustFollowing = 0;
    s.spareFlag3 = 11;
    s.restAmount = 0.5f;
    s.restRandom = {0x7777777777777777ULL, 0x8888888888888888ULL};
    s.restOffset = 200;
    s.restSnap = 8;
    s.restMode = 2;
    s.setRestAmount = 0.625f;
    s.setRestRandom = {0x9999999999999999ULL, 0xAAAAAAAAAAAAAAAAULL};
    s.restChoices = 0x12345678u;
    s.breakAmount = 0.75f;
    s.breakRandom = {0xBBBBBBBBBBBBBBBBULL, 0xCCCCCCCCCCCCCCCCULL};
    s.breakDivision = 85;
    s.breakOrder = 1;
    s.joinAmount = 0.875f;
    s.joinRandom = {0xDDDDDDDDDDDDDDDDULL, 0xEEEEEEEEEEEEEEEEULL};
    s.joinOrder = 1;
    s.swing = 1.25f;
    s.swingPeriod = 128;
    s.accentQuarter = 1.5f;
    s.accentEighth = 0.5f;
    s.accentSixteenth = 0.75f;
    s.accentOther = 0.3f;
    s.humanizeTiming = 0.1f;
    s.humanizeLength = 0.2f;
    s.humanizeVelocity = 0.3f;
    s.humanizeRandom = {0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL};
    return s;
}

// Copies instead of casting the pointer, since fields sit at odd offsets such as 37 and 61. There
// is no range check: the caller must make sure that four bytes follow the offset.
int32 int32At(const std::vector<uint8>& bytes, size_t offset)
{
    int32 value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

uint64 uint64At(const std::vector<uint8>& bytes, size_t offset)
{
    uint64 value = 0;
    std::memcpy(&value, bytes.data() + offset, 8);
    return value;
}

TEST(RhythmModifierSettings, Defaults)
{
    const Settings s;
    // All eight passes start from this same state, so untouched settings give the same draws each
    // time.
    const rnd_context fixed{0x12345678ABCDEF01ULL, 0xBABEFACE12345678ULL};
    for (const rnd_context* state : {&s.randomOffsetRandom, &s.durationOffsetRandom, &s.lengthRandom, &s.restRandom,
             &s.setRestRandom, &s.breakRandom, &s.joinRandom, &s.humanizeRandom})
        EXPECT_TRUE(sameState(*state, fixed));
    // 34 is bits 1 and 5: two durations are offered by default, so a test that wants one side only
    // has to clear the other.
    EXPECT_EQ(s.leftOffsets, 34u);
    EXPECT_EQ(s.rightOffsets, 34u);
    EXPECT_EQ(s.restChoices, 34u);
    EXPECT_EQ(s.offsetMode, 0);
    EXPECT_EQ(s.spareFlag1, 1);
    EXPECT_EQ(s.spareFlag2, 1);
    EXPECT_EQ(s.spareFlag3, 1);
    EXPECT_EQ(s.randomOffsetMax, 64);
    EXPECT_EQ(s.randomOffsetSnap, 32);
    EXPECT_EQ(s.lengthAdjustFollowing, 1);
    EXPECT_EQ(s.lengthOffset, 64);
    EXPECT_EQ(s.lengthSnap, 32);
    EXPECT_EQ(s.restAdjustFollowing, 1);
    EXPECT_EQ(s.restOffset, 64);
    EXPECT_EQ(s.restSnap, 32);
    EXPECT_EQ(s.breakDivision, 64);
    EXPECT_EQ(s.swing, 1.0f);
    EXPECT_EQ(s.swingPeriod, 256);
    for (float factor : {s.accentQuarter, s.accentEighth, s.accentSixteenth, s.accentOther})
        EXPECT_EQ(factor, 1.0f);
    // With all amounts at 0 the passes are off, and the values checked above matter only once an
    // amount is raised.
    for (float amount : {s.randomOffsetAmount, s.durationOffsetAmount, s.lengthAmount, s.restAmount, s.setRestAmount,
             s.breakAmount, s.joinAmount, s.humanizeTiming, s.humanizeLength, s.humanizeVelocity})
        EXPECT_EQ(amount, 0.0f);
}

TEST(RhythmModifierSettings, ChunkLayout)
{
    const std::vector<uint8> defaults = bytesOf(Settings());
    // Stops here on a wrong size, because the code below reads at fixed offsets.
    ASSERT_EQ(defaults.size(), 251u);
    // The tag is stored as a 32-bit number with the low byte first, so '!rhy' appears reversed.
    // The four bytes after it are the version, 0.
    EXPECT_EQ(std::vector<uint8>(defaults.begin(), defaults.begin() + 8),
        (std::vector<uint8>{'y', 'h', 'r', '!', 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8>(defaults.end() - 2, defaults.end()), (std::vector<uint8>{0, 0}));

    // A few fields at their places pin the order and the widths between them.
    const std::vector<uint8> bytes = bytesOf(distinctSettings());
    ASSERT_EQ(bytes.size(), 251u);
    EXPECT_EQ(bytes[8], 2) << "offsetMode";
    EXPECT_EQ(bytes[11], 7) << "spareFlag1";
    EXPECT_EQ(uint64At(bytes, 16), 0x1111111111111111ULL) << "randomOffsetRandom";
    EXPECT_EQ(int32At(bytes, 32), 96) << "randomOffsetMax";
    EXPECT_EQ(bytes[36], 2) << "randomOffsetDirection";
    // The direction takes a single byte at 36 and no padding follows, so the next number starts at
    // 37.
    EXPECT_EQ(int32At(bytes, 37), 16) << "randomOffsetSnap";
    EXPECT_EQ(uint32(int32At(bytes, 61)), 0x80000001u) << "leftOffsets";
    EXPECT_EQ(bytes[70], 9) << "spareFlag2";
    EXPECT_EQ(int32At(bytes, 91), -48) << "lengthOffset";
    EXPECT_EQ(bytes[99], 3) << "lengthMode";
    EXPECT_EQ(bytes[101], 11) << "spareFlag3";
    EXPECT_EQ(bytes[130], 2) << "restMode";
    EXPECT_EQ(uint32(int32At(bytes, 151)), 0x12345678u) << "restChoices";
    EXPECT_EQ(int32At(bytes, 175), 85) << "breakDivision";
    EXPECT_EQ(bytes[179], 1) << "breakOrder";
    EXPECT_EQ(bytes[200], 1) << "joinOrder";
    EXPECT_EQ(int32At(bytes, 205), 128) << "swingPeriod";
    // Six floats fill the 24 bytes between the swing period, which ends at 209, and this state:
    // three accent factors and three humanize amounts. That leaves no room for accentOther. The
    // state ends at 249, and two zero bytes complete the 251.
    EXPECT_EQ(uint64At(bytes, 233), 0x0123456789ABCDEFULL) << "humanizeRandom";
    EXPECT_EQ(uint64At(bytes, 241), 0xFEDCBA9876543210ULL);
}

TEST(RhythmModifierSettings, RoundTripKeepsEveryFieldButAccentOther)
{
    const Settings written = distinctSettings();
    const std::vector<uint8> bytes = bytesOf(written);
    PBuffer buffer;
    buffer.SetView(bytes.data(), int32(bytes.size()));
    Settings read;
    // Neither the 0.3 of the written settings nor the default 1.0, so the check can tell a value
    // left alone from one that was read or reset.
    read.accentOther = 0.9f;
    ASSERT_EQ(read.Read(buffer), 0);
    // Read also consumes the two closing bytes, so whatever follows the chunk in a stream starts
    // at the right place.
    EXPECT_EQ(buffer.Position(), 251);
    EXPECT_EQ(read.accentOther, 0.9f) << "not stored: it keeps its value";
    // The chunk holds every other field, so the same bytes mean every field came back.
    EXPECT_EQ(bytesOf(read), bytes) << "rewritten, identical bytes";
    EXPECT_EQ(read.breakDivision, 85);
    EXPECT_TRUE(sameState(read.humanizeRandom, written.humanizeRandom));

    // A fresh object keeps its 1.0.
    PBuffer again;
    again.SetView(bytes.data(), int32(bytes.size()));
    Settings fresh;
    ASSERT_EQ(fresh.Read(again), 0);
    EXPECT_EQ(fresh.accentOther, 1.0f);
}

TEST(RhythmModifierSettings, RefusedAndDamagedChunks)
{
    const std::vector<uint8> good = bytesOf(distinctSettings());
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
        status_t status;
    };
    std::vector<uint8> version1 = good;
    // Byte 4 is the lowest byte of the version, which makes this version 1.
    version1[4] = 1;
    std::vector<uint8> otherTag = good;
    otherTag[3] = '?';
    const std::vector<Case> refused = {
        {"version 1", version1, -1},
        {"another tag", otherTag, -1},
        {"nothing", {}, -1},
    };
    for (const Case& c : refused) {
        PBuffer buffer;
        buffer.SetView(c.bytes.data(), int32(c.bytes.size()));
        Settings settings = distinctSettings();
        // Differs from the default 64 and from the 85 in the chunk, so a partial read or a reset
        // before the refusal would be noticed.
        settings.breakDivision = 5;
        EXPECT_EQ(settings.Read(buffer), c.status) << c.name;
        EXPECT_EQ(settings.breakDivision, 5) << c.name << ": untouched";
    }

    // Cut short: what is there is read, the rest reads as 0 (a missing version too).
    for (size_t cut : {size_t(4), size_t(8), size_t(14), size_t(100), size_t(176), size_t(249)}) {
        // The cuts fall after the tag, after the header, inside a float (12 to 15), between two
        // fields, inside breakDivision (175 to 178) and before the two closing bytes. Unlike an
        // empty buffer, a bare tag is accepted, since the missing version reads as 0.
        PBuffer buffer;
        buffer.SetView(good.data(), int32(cut));
        Settings settings;
        ASSERT_EQ(settings.Read(buffer), 0) << cut;
        EXPECT_EQ(settings.accentOther, 1.0f);
        const std::vector<uint8> rewritten = bytesOf(settings);
        ASSERT_EQ(rewritten.size(), 251u);
        // Every whole field before the cut came through; a field cut in two and all after it are 0.
        size_t same = 0;
        while (same < cut && rewritten[same] == good[same])
            ++same;
        // A field cut in two is dropped whole, so the match may end a few bytes before the cut. At
        // 176 the one byte of breakDivision that is there, 85, is not used, and the match ends at
        // 175. The widest numbers have 8 bytes, hence the allowance.
        EXPECT_GE(same + 8, cut) << cut;
        // Missing fields become 0 and do not keep their defaults: swing, 1.0 in a fresh object,
        // would be 0 here.
        for (size_t i = cut; i < 249; ++i)
            EXPECT_EQ(rewritten[i], 0) << "byte " << i << " of a chunk cut at " << cut;
    }
}

TEST(RhythmModifierSettings, DisableAllAndResetToDefaults)
{
    Settings s = distinctSettings();
    s.DisableAll();
    for (float amount : {s.randomOffsetAmount, s.durationOffsetAmount, s.lengthAmount, s.restAmount, s.setRestAmount,
             s.breakAmount, s.joinAmount})
        EXPECT_EQ(amount, 0.0f);
    // Swing, accents and humanize are not among the passes that DisableAll switches off, and the
    // other parameters stay for when a pass is switched on again.
    EXPECT_EQ(s.swing, 1.25f);
    EXPECT_EQ(s.accentEighth, 0.5f);
    EXPECT_EQ(s.humanizeVelocity, 0.3f);
    EXPECT_EQ(s.breakDivision, 85);

    s.ResetToDefaults();
    EXPECT_EQ(bytesOf(s), bytesOf(Settings()));
    // Needs its own check because the chunk compared above does not hold this factor.
    EXPECT_EQ(s.accentOther, 1.0f);
}

// Eighths and quarters with a chord, accent codes and expressions that are not 1.0.
PhraseNoteList rhythm()
{
    PhraseNoteList list = MakePhraseList(2048, {{0, 128, 60}, {0, 128, 64}, {128, 128, 60}, {256, 256, 60},
                                                   {512, 100, 60}, {768, 200, 60}, {1024, 512, 60}, {1536, 128, 60},
                                                   {1664, 128, 60}, {1792, 256, 60}});
    // One level per event, in list order; the array must stay as long as the list. The first three
    // and the seventh are accent codes.
    const uint8 levels[] = {255, 254, 253, 100, 90, 80, 255, 70, 60, 50};
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        list.events[i].level = levels[i];
        list.events[i].expr = 0.5f;
    }
    return list;
}

TEST(RhythmModifierSettings, DefaultsChangeOnlyVelocitiesAndExpression)
{
    PhraseNoteList list = rhythm();
    // Even with default settings Apply is not without effect: the accent step runs with factors of
    // 1.0, resolves the codes and resets the expression.
    Settings().Apply(list);
    EXPECT_EQ(TimesOf(list), TimesOf(rhythm()));
    const uint8 velocities[] = {127, 100, 76, 100, 90, 80, 127, 70, 60, 50};
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        EXPECT_EQ(list.events[i].level, velocities[i]) << i;
        EXPECT_EQ(list.events[i].expr, 1.0f) << i;
    }
}

// Every pass on, with draws in each.
Settings everyPass()
{
    Settings s;
    s.randomOffsetAmount = 0.5f;
    s.randomOffsetDirection = 2;
    s.durationOffsetAmount = 0.5f;
    s.lengthAmount = 0.5f;
    s.lengthMode = 3;
    s.restAmount = 0.5f;
    s.restMode = 2;
    s.setRestAmount = 0.5f;
    s.breakAmount = 0.5f;
    s.breakOrder = 1;
    s.joinAmount = 0.5f;
    s.joinOrder = 1;
    s.swing = 0.8f;
    s.accentEighth = 0.5f;
    s.humanizeTiming = 0.2f;
    s.humanizeLength = 0.2f;
    s.humanizeVelocity = 0.2f;
    // Mixed into each state so that no two passes share one; a pass drawing from another's state
    // would then give another result.
    uint64 pass = 0;
    for (rnd_context* state : {&s.randomOffsetRandom, &s.durationOffsetRandom, &s.lengthRandom, &s.restRandom,
             &s.setRestRandom, &s.breakRandom, &s.joinRandom, &s.humanizeRandom})
        *state = {0xA5A5A5A5A5A5A5A5ULL ^ ++pass, 0x0123456789ABCDEFULL};
    return s;
}

TEST(RhythmModifierSettings, ApplyRepeatsAndKeepsTheStoredStates)
{
    const rnd_context global{0x5A5A5A5A00000001ULL, 77};
    SetGlobalRandomState(&global);
    const Settings settings = everyPass();
    // The chunk contains the random states, so comparing it afterwards shows that Apply drew from
    // copies.
    const std::vector<uint8> before = bytesOf(settings);
    PhraseNoteList first = rhythm();
    PhraseNoteList second = rhythm();
    settings.Apply(first);
    settings.Apply(second);
    EXPECT_EQ(TimesOf(first), TimesOf(second));
    for (int32 i = 0; i < first.CountEvents(); ++i) {
        EXPECT_EQ(first.events[i].level, second.events[i].level);
        EXPECT_EQ(first.events[i].offset, second.events[i].offset);
    }
    // Guards the comparison above: two lists that had both been left unchanged would be equal too.
    EXPECT_NE(TimesOf(first), TimesOf(rhythm()));
    EXPECT_EQ(bytesOf(settings), before);

    // Another seed of one pass gives another rhythm.
    Settings reseeded = settings;
    reseeded.lengthRandom = {0x0BADF00D0BADF00DULL, 1};
    PhraseNoteList third = rhythm();
    reseeded.Apply(third);
    EXPECT_NE(TimesOf(third), TimesOf(first));

    // The process-wide generator plays no part.
    const rnd_context other{0x77777777FFFFFFFFULL, 3};
    // Only the global state differs from the first run, so a draw from it in place of a stored
    // state would change the result.
    SetGlobalRandomState(&other);
    PhraseNoteList fourth = rhythm();
    settings.Apply(fourth);
    EXPECT_EQ(TimesOf(fourth), TimesOf(first));
}

TEST(RhythmModifierSettings, SwingAndHumanizeAlone)
{
    Settings s;
    s.swing = 0.5f;
    PhraseNoteList swung = MakePhraseList(1024, {{0, 10, 60}, {128, 10, 62}, {256, 10, 64}});
    s.ApplySwing(swung);
    // The onset at 0 is fixed while 128 goes to 32 and 256 to 128. Lengths are not scaled along
    // with the onsets.
    EXPECT_EQ(TimesOf(swung), (EventTimes{{0, 10, 60}, {32, 10, 62}, {128, 10, 64}}));

    // Humanize takes the amounts as percentages and a copy of the stored state.
    s.humanizeTiming = 0.5f;
    s.humanizeRandom = {0x1234123412341234ULL, 99};
    PhraseNoteList humanized = rhythm();
    s.ApplyHumanize(humanized);
    PhraseNoteList direct = rhythm();
    // Humanize gets a pointer and may advance the state, so the direct call works on a copy to
    // leave s as it was for the last check.
    rnd_context copy = s.humanizeRandom;
    // 0.5 is handed over as 50. Length and velocity are still 0 in s, and the swing set above
    // plays no part in ApplyHumanize.
    direct.Humanize(50, 0, 0, &copy);
    direct.RemoveDuplicates();
    EXPECT_EQ(TimesOf(humanized), TimesOf(direct));
    EXPECT_EQ(s.humanizeRandom.s0, 0x1234123412341234ULL);

    Settings off;
    PhraseNoteList untouched = rhythm();
    off.ApplySwing(untouched);
    off.ApplyHumanize(untouched);
    EXPECT_EQ(TimesOf(untouched), TimesOf(rhythm()));
    // Still the accent code and not 127: only the accent step turns codes into velocities, and it
    // has not been called.
    EXPECT_EQ(untouched.events[0].level, 255);
}

} // namespace
