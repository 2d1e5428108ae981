// Voicing texts, step strings, rendered notes, the voicing searches and the voice-leading
// distance.
#include "music/chords/Voicing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTestSupport.h"

namespace {

// The PString dies at the end of this function, so its characters are copied into a std::string,
// which gtest also compares by content.
std::string decoded(const uint8* steps)
{
    PString text;
    DecodeVoicingSteps(steps, text);
    return text.String();
}

// The length counts the end byte, so an empty voicing gives {0} and not an empty list. Widening to
// int lets the expected lists be written with plain literals such as 0xFD.
std::vector<int> bytesOf(const uint8* steps)
{
    return std::vector<int>(steps, steps + GetVoicingStepsLength(steps));
}

} // namespace

TEST(VoicingSteps, EncodeDecodeAndMainSteps)
{
    struct Case {
        const char* variant;
        // Each entry is a head byte followed by its shifts, and a 0 head ends the string. The
        // head's low five bits count the shifts and its upper three mark an extension: 0x21 is one
        // shift for +7, 0x82 two shifts for +13. In head position 255 is a slot without notes,
        // while after a head 0xFF is the shift -1.
        std::vector<int> steps;
        // The main steps keep one shift per entry, here the one nearest to zero: -2,-1,3 leaves -1
        // and 2,3 leaves 2.
        const char* mainDecoded;
    };
    const Case cases[] = {
        {"1;0;0", {1, 1, 1, 0, 1, 0, 0}, "1;0;0"},
        {"0,1;;0", {2, 0, 1, 255, 1, 0, 0}, "0;;0"},
        {"[1;-1;0]", {1, 1, 1, 0xFF, 1, 0, 0}, "1;-1;0"},
        {"1;0;0;+7:0", {1, 1, 1, 0, 1, 0, 0x21, 0, 0}, "1;0;0;+7:0"},
        {"+13:1,2;-2,-1,3", {0x82, 1, 2, 3, 0xFE, 0xFF, 3, 0}, "+13:1;-1"},
        {"2,3;-3,4", {2, 2, 3, 2, 0xFD, 4, 0}, "2;-3"},
        {"", {0}, ""},
    };
    for (const Case& c : cases) {
        uint8 steps[64];
        EncodeVoicingSteps(c.variant, steps);
        EXPECT_EQ(bytesOf(steps), c.steps) << c.variant;
        PString text;
        DecodeVoicingSteps(steps, text);
        uint8 again[64];
        EncodeVoicingSteps(text.String(), again);
        // Both buffers start uninitialized and all 64 bytes are compared, so the encoder has to
        // fill the bytes after the end byte too.
        EXPECT_EQ(std::memcmp(steps, again, 64), 0) << c.variant;
        EncodeMainSteps(c.variant, steps);
        EXPECT_EQ(decoded(steps), c.mainDecoded) << c.variant;
    }
}

TEST(VoicingSteps, NeverPass64Bytes)
{
    std::string variant;
    for (int i = 0; i < 40; ++i)
        variant += (i ? ";" : "") + std::string("0,1,2");
    uint8 steps[64];
    EncodeVoicingSteps(variant.c_str(), steps);
    // Whole entries of four bytes: 15 fit with the end byte.
    EXPECT_EQ(GetVoicingStepsLength(steps), 61);
    EXPECT_EQ(steps[60], 0);

    int8 additions[64];
    ComputeVoicingAdditions(variant.c_str(), additions);
    int32 used = 0;
    // The second byte of a record counts the bytes after it, hence the stride of 2 plus that
    // count. Without an end mark the walk would reach 64 and fail the check below.
    while (used < 64 && additions[used] != BasicChord::kAdditionsEnd)
        used += 2 + additions[used + 1];
    EXPECT_LT(used, 64);

    // A string without its end byte within 64 bytes counts 64.
    uint8 unterminated[64];
    // 255 is a complete entry of one byte, so no 0 ever stops the count and only the limit of 64
    // does.
    std::memset(unterminated, 0xFF, sizeof(unterminated));
    EXPECT_EQ(GetVoicingStepsLength(unterminated), 64);
}

TEST(VoicingText, VariantsNamesAndEdits)
{
    const char* preset1 = kInversionPresets[0];
    EXPECT_STREQ(GetVoicingVariant(preset1, 4).String(), "1;0;0;0");
    // A size that the text has no variant for gives an empty string, not the nearest variant.
    EXPECT_STREQ(GetVoicingVariant(preset1, 8).String(), "");
    EXPECT_STREQ(GetVoicingVariant("0;1;0;+9:0", 3).String(), "0;1;0;+9:0");
    EXPECT_STREQ(GetVoicingTextName(preset1).String(), "1ST INV");
    EXPECT_EQ(CountVoicingEntries("0;1;0;+9:0"), 4);
    // An extension is an entry but not a tone, which is why the lookup for size 3 above finds a
    // text with four entries.
    EXPECT_EQ(CountVoicingTones("0;1;0;+9:0"), 3);
    EXPECT_EQ(BasicChord::GetShortestInversion(kSearchFourthInversion), PString("1;1;1;1"));
    EXPECT_EQ(BasicChord::GetShortestInversion("x@"), PString(""));

    struct Edit {
        const char* text;
        const char* variant;
        const char* result;
    };
    // The tone count of the new variant picks the place: a variant of equal size is replaced,
    // otherwise the new one is appended after "$", or put straight after "@" when there is none
    // yet.
    const Edit edits[] = {
        {"Mine@1;0;0$1;0;0;0", "0;1;0", "Mine@0;1;0$1;0;0;0"},
        {"Mine@1;0;0", "0;0;0;1", "Mine@1;0;0$0;0;0;1"},
        {"Mine@", "0;0;1", "Mine@0;0;1"},
    };
    for (const Edit& e : edits)
        EXPECT_STREQ(SetVoicingVariant(e.text, e.variant).String(), e.result) << e.text;

    EXPECT_TRUE(HasVoicingExtension("A@0;0;0;+11:1", 11));
    EXPECT_FALSE(HasVoicingExtension("A@0;0;0;+11:1", 9));
    EXPECT_FALSE(HasVoicingExtension("A@0;0;0;+11:1", 12));
    // The last argument selects the variant by size. The extension goes together with its
    // separator and all its shifts, and the four-tone variant stays as it was.
    EXPECT_STREQ(RemoveVoicingExtension("A@0;+7:1;0;0$1;0;0;0", 7, 3).String(), "A@0;0;0$1;0;0;0");
    EXPECT_STREQ(RemoveVoicingExtension("A@0;0;0;+9:0,1", 9, 3).String(), "A@0;0;0");
    EXPECT_STREQ(RemoveVoicingExtension("A@0;0;0", 9, 3).String(), "A@0;0;0");
}

TEST(VoicingRender, PresetsAndVariantsOnCMajor)
{
    struct Case {
        const char* voicing;
        bool inversionText;
        std::vector<int> rendered;
    };
    // A shift moves its slot by octaves and the result is sorted: in the first inversion C goes
    // from 60 to 72 and ends up last, giving 64 67 72.
    const Case cases[] = {
        {"", false, {60, 64, 67}},
        {kInversionPresets[0], false, {64, 67, 72}},
        {kInversionPresets[1], false, {67, 72, 76}},
        {kDropThirdVoicing, false, {52, 60, 67}},
        {"Doubled@0,1;0;0", false, {60, 64, 67, 72}},
        {"Doubled@0,1;0;0", true, {60, 64, 67}},
        {"Gap@0;;0", false, {60, 67}},
        {"With7@1;0;0;+7:0", false, {64, 67, 71, 72}},
        // No variant of size 3: the largest smaller one (2 tones), none at all: root position.
        {"Pair@1;0", false, {64, 72}},
        {"Big@0;0;0;1", false, {60, 64, 67}},
    };
    for (const Case& c : cases) {
        BasicChord chord("tmp");
        if (c.inversionText)
            chord.SetInversionText(c.voicing);
        else
            chord.SetVoicingText(c.voicing);
        chord.UpdateAbsoluteNotes(nullptr);
        EXPECT_EQ(RenderedOf(chord), c.rendered) << c.voicing;
    }
}

TEST(VoicingRender, AdditionsNamesAndInfo)
{
    BasicChord chord("tmp");
    chord.SetInversionText("Doubled@0,1;0;0");
    int8 shifts[32];
    // As an inversion text, "0,1" sounds only its main shift 0; the remaining shift 1 is reported
    // here as an addition. The assertion guards the read of shifts[0].
    ASSERT_EQ(chord.GetVoicingStep(0, shifts), 1);
    EXPECT_EQ(shifts[0], 1);
    EXPECT_EQ(chord.GetVoicingStep(1, shifts), 0);

    BasicChord custom("tmp");
    // The steps are written without any text, so the name has to be built from them, with "Custom"
    // in front.
    EncodeVoicingSteps("1;0;0", custom.voicingSteps);
    EXPECT_STREQ(custom.GetVoicingName().String(), "Custom@1;0;0");
    custom.UpdateAbsoluteNotes(nullptr);
    // Info sorted by note: E (slot 1), G (slot 2), C an octave up (slot 0, shift 1).
    EXPECT_EQ(custom.renderedInfo[0], (1u << 16) | 64u);
    EXPECT_EQ(custom.renderedInfo[1], (2u << 16) | 67u);
    EXPECT_EQ(custom.renderedInfo[2], (1u << 24) | 72u);

    // A step string sounding more than 64 notes keeps the first 64.
    BasicChord crowded("tmp");
    std::memset(crowded.voicingSteps, 0, sizeof(crowded.voicingSteps));
    for (int32 entry = 0; entry < 2; ++entry) {
        // 31 is the largest count that fits in the low five bits, so one entry takes 32 bytes and
        // two fill the array.
        crowded.voicingSteps[entry * 32] = 31;
        for (int32 i = 1; i < 32; ++i)
            crowded.voicingSteps[entry * 32 + i] = uint8(i % 5);
    }
    crowded.voicingSteps[63] = 0;
    crowded.UpdateAbsoluteNotes(nullptr);
    EXPECT_LE(crowded.renderedCount, 64);

    BasicChord preset("tmp");
    preset.octave = 3;
    // Preset 2 is index 1 of the table. The call drops the octave set before and renders by
    // itself, since no UpdateAbsoluteNotes follows.
    preset.ApplyInversionPreset(2, nullptr);
    EXPECT_EQ(preset.octave, -1);
    EXPECT_EQ(RenderedOf(preset), (std::vector<int>{67, 72, 76}));
}

TEST(VoiceLeading, Distances)
{
    struct Case {
        std::vector<int16> a;
        std::vector<int16> b;
        int total;
        // The sum is b minus a over the paired notes: 60 64 67 against 59 62 67 gives -1, -2 and
        // 0, so total 3 and sum -3. Notes left over in the longer array cost nothing.
        int signedSum;
    };
    const Case cases[] = {
        {{60, 64, 67}, {60, 64, 67, 71}, 0, 0},
        {{60, 64, 67}, {62, 65, 69}, 5, 5},
        {{60, 64, 67, 71}, {59, 62, 67}, 3, -3},
        {{}, {}, 0, 0},
        // (55 60) totals 5 with sum 5; (55 64) totals 5 with sum 1 and replaces it; (60 64)
        // totals 4, but its sum -4 is no smaller, so it does not.
        {{55, 60, 64}, {58, 62}, 5, 1},
    };
    for (const Case& c : cases) {
        // 99 shows that the sum is written even when both arrays are empty.
        int32 sum = 99;
        EXPECT_EQ(NoteArrayDistance(c.a.data(), int32(c.a.size()), c.b.data(), int32(c.b.size()), &sum), c.total);
        EXPECT_EQ(sum, c.signedSum);
    }

    // 64 notes against 32 stop after a fixed budget instead of 10^18 choices.
    std::vector<int16> many(64), half(32);
    for (int i = 0; i < 64; ++i)
        many[i] = int16(i);
    for (int i = 0; i < 32; ++i)
        half[i] = int16(2 * i);
    int32 sum = 0;
    // Every even number is in both arrays, so a full search would find 0. One cut short by the
    // budget need not get there, so only a lower bound is checked.
    EXPECT_GE(NoteArrayDistance(many.data(), 64, half.data(), 32, &sum), 0);
}

TEST(VoicingSearch, TopNoteBassAndClosest)
{
    BasicChord chord("tmp");
    chord.ChooseVoicingForTopNote(76, nullptr);
    chord.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(chord.renderedNotes[chord.renderedCount - 1], 76);

    // Against G7 in root position (55 59 62 65), C major moves least as 55 60 64 or 52 55 60...
    BasicChord g7 = MakeChord("Dominant 7th", "7", {0, 4, 7, 10}, 7);
    // Octave 4 puts the root at 4 * 12 + 7 = 55.
    g7.octave = 4;
    g7.UpdateAbsoluteNotes(nullptr);
    BasicChord c("tmp");
    c.ChooseVoicingClosestTo(&g7, nullptr);
    c.UpdateAbsoluteNotes(nullptr);
    ASSERT_EQ(c.renderedCount, 3);
    EXPECT_GE(c.renderedNotes[0], 48);
    EXPECT_LE(c.renderedNotes[2], 72);
    const int32 chosen = c.VoiceLeadingDistance(g7, nullptr);
    // An exhaustive check over the same range of 48 to 72. For example 55 60 64 pairs with 55 59
    // 65 for 0 + 1 + 1 = 2, while 60 64 67 pairs with 59 62 65 for 5.
    for (int32 octave = 3; octave <= 5; ++octave) {
        for (const char* voicing : {"", kInversionPresets[0], kInversionPresets[1]}) {
            BasicChord other("tmp");
            other.octave = octave;
            other.SetVoicingText(voicing);
            other.UpdateAbsoluteNotes(nullptr);
            if (other.renderedNotes[0] >= 48 && other.renderedNotes[2] <= 72) {
                EXPECT_LE(chosen, other.VoiceLeadingDistance(g7, nullptr)) << octave << voicing;
            }
        }
    }

    BasicChord bass("tmp");
    bass.ChooseVoicingForBass(&g7, nullptr);
    bass.UpdateAbsoluteNotes(nullptr);
    // The bass meets the other chord's lowest note itself, not just the same note name in another
    // octave.
    EXPECT_EQ(bass.renderedNotes[0], 55);

    // Nothing to measure against: the octave is unset and the voicing cleared.
    BasicChord lonely("tmp");
    // A voicing is set first so that the clearing can be seen; a 0 in the first byte is the empty
    // step string.
    lonely.SetVoicingText(kInversionPresets[0]);
    lonely.ChooseVoicingForBass(nullptr, nullptr);
    EXPECT_EQ(lonely.octave, -1);
    EXPECT_EQ(lonely.voicingSteps[0], 0);
}

TEST(VoicingSearch, ApplyVoicingSavesAndRestores)
{
    BasicChord g7 = MakeChord("Dominant 7th", "7", {0, 4, 7, 10}, 7);
    g7.octave = 4;
    g7.UpdateAbsoluteNotes(nullptr);
    BasicChord c("tmp");
    c.SetInversionText(kInversionPresets[0]);
    c.octave = 6;
    c.ApplyVoicing(true, &g7, nullptr);
    EXPECT_EQ(c.savedOctave, 6);
    const int32 searchedOctave = c.octave;
    // A second call keeps what is saved.
    c.ApplyVoicing(true, &g7, nullptr);
    EXPECT_EQ(c.savedOctave, 6);
    EXPECT_EQ(c.octave, searchedOctave);
    c.ApplyVoicing(false, nullptr, nullptr);
    EXPECT_EQ(c.octave, 6);
    // -10 means that nothing is saved. -1 could not serve, because it is itself a valid octave
    // value, the unset one.
    EXPECT_EQ(c.savedOctave, -10);
    EXPECT_STREQ(c.voicingText.String(), kInversionPresets[0]);
}

TEST(VoicingSearch, RefreshVoicingTakesTheLowestNoteAsBass)
{
    // The option is global, so the test sets it explicitly and turns it back on at the end for the
    // tests that run after it.
    SetVoicingOptionEnabled(true);
    BasicChord chord("tmp");
    chord.SetVoicingText(kInversionPresets[0]);
    chord.RefreshVoicing(nullptr);
    // The first inversion sounds 64 lowest, and 64 % 12 = 4.
    EXPECT_EQ(chord.bass, 4);

    Scale major("Major", 0, nullptr);
    BasicChord degree = MakeChord("Major", ",M,Maj", {0, 4, 7}, 4);
    // Root and bass now count scale degrees from 0: root 4 is G in C major, and the bass comes out
    // as a degree instead of a semitone.
    degree.scaleRelative = true;
    degree.SetVoicingText(kInversionPresets[1]);
    degree.RefreshVoicing(&major);
    EXPECT_EQ(degree.bass, 1); // D, degree II, in second inversion of G
    EXPECT_EQ(degree.bassAlteration, 0);

    SetVoicingOptionEnabled(false);
    BasicChord off("tmp");
    off.SetVoicingText(kInversionPresets[0]);
    off.RefreshVoicing(nullptr);
    // With the option off the same voicing leaves the bass unset.
    EXPECT_EQ(off.bass, -1);
    SetVoicingOptionEnabled(true);
}
