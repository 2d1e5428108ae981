// The "Strum Pattern Generator": its random steps and their successors, stored steps kept as
// the rhythm grows, muting and key switches, velocity spread, strings ringing and damped, the
// steps through the controller's chunk, and the notes it sounds against chords.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "FourChordHarmony.h"
#include "core/PBuffer.h"
#include "music/generators/bodies/StrumPattern.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Indexes into the generator's params array, in the order DefinitionSlots checks. Slots 4 and 8
// have no name here because no test changes them: they hold the key switch notes, 26 and 27 by
// default, and those are the numbers expected in MutingAndKeySwitches.
enum Slot : int32 { kSteps = 0, kHard = 1, kNormal = 2, kSoft = 3, kLastUsed = 5, kSoftAsMute = 6,
    kUseOpenSwitch = 7, kUseAutoMute = 9, kAutoMute = 10 };

// Whole flag words, compared for equality: MutingAndKeySwitches takes a note as a key switch on an
// exact match and demands the string note value of all others, so one extra bit fails the test.
constexpr uint32 kStringNote = 0xA01;
constexpr uint32 kKeySwitch = 0x8C800;

// Packs one five-bit field per string with string 0 in the lowest bits, so six strings fill 30 of
// the 32 bits. {{0, 1}, {5, 4}} becomes 1 | 4 << 25. Fields are ORed in, so naming a string twice
// would merge its two values instead of replacing the first.
uint32 fieldsOf(std::initializer_list<std::pair<int32, uint32>> strings)
{
    uint32 code = 0;
    for (auto [string, field] : strings)
        code |= field << (5 * string);
    return code;
}

// The same packing with field 3, the normal pluck, on each string listed: strings 0 and 1 give 3 |
// 3 << 5 = 0x63.
uint32 normalOn(std::initializer_list<int32> strings)
{
    uint32 code = 0;
    for (int32 s : strings)
        code |= 3u << (5 * s);
    return code;
}

// What a drawn step of one kind must look like, and the numbers of the kinds that may come
// directly after it.
struct Kind {
    uint32 strings;
    uint8 strumFlags;
    std::set<int32> next;
};

const std::map<int32, Kind>& kinds()
{
    // The numbers start at 1 so that kindOf can return 0 for no match. No two rows share a string
    // set, so a step can match one row at most.
    static const std::map<int32, Kind> table{
        {1, {normalOn({0, 1}), 1, {4, 6}}},
        {2, {normalOn({0, 1, 2}), 1, {3, 4}}},
        {3, {normalOn({0, 1, 2, 3}), 1, {5, 4, 6}}},
        {4, {normalOn({1, 2, 3, 4, 5}), 1, {5, 3, 7, 8}}},
        {5, {normalOn({2, 3, 4, 5}), 2, {3, 1, 7}}},
        {6, {normalOn({0, 1, 2, 3, 4, 5}), 3, {1, 2, 8}}},
        {7, {normalOn({1, 2, 3, 5}), 1, {5, 6}}},
        {8, {normalOn({3, 5}), 1, {5}}},
    };
    return table;
}

// Both the string word and the strum flags have to match exactly. A step of a known kind with the
// mute bit 0x4 added therefore comes back as 0, and so does one with strings masked out.
int32 kindOf(const StrumStep& step)
{
    for (const auto& [number, kind] : kinds()) {
        if (kind.strings == step.strings && kind.strumFlags == step.strumFlags)
            return number;
    }
    return 0;
}

// Owns a phrase together with its strum generator. The usual order is to construct it, change
// steps or options, call Run, and then read the notes or the stored steps.
struct StrumPhrase {
    // The generator has to exist before it is initialized, and the random states are written
    // afterwards so that the initializer can't overwrite them. Both states derive from the seed
    // alone, which lets a test repeat a run by building a second phrase with the same seed.
    explicit StrumPhrase(std::vector<std::pair<int32, int32>> rhythm, uint64 seed = 7) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeStrumPatternGenerator(&phrase.def);
        Generator().params[kSteps].random = rnd_context{seed * 0x9E3779B97F4A7C15ull, ~seed * 0xBF58476D1CE4E5B9ull};
        Generator().params[kHard].random = rnd_context{seed * 0x94D049BB133111EBull, seed + 1};
        SetRhythm(rhythm);
    }
    // Replaces the rhythm but leaves the stored steps alone, so a test can call it between runs to
    // see how old steps fit a new rhythm. The phrase ends with its last sounding note: {0, 256},
    // {256, 256}, {512, 128} gives 640, and an empty rhythm gives 0.
    void SetRhythm(const std::vector<std::pair<int32, int32>>& rhythm)
    {
        int32 end = 0;
        for (auto [start, length] : rhythm)
            end = std::max(end, start + length);
        phrase.resizedLength = end;
        phrase.def.rhythmNotes.Reset(end);
        for (auto [start, length] : rhythm)
            phrase.def.rhythmNotes.AddEvent(PhraseNoteEvent(start, length, 60, 100));
    }
    // Steps live as points on the curve of slot 0, and their order on the curve is the order they
    // are played in. Clearing first matters, since the points are appended to what is there.
    void SetSteps(const std::vector<StrumStep>& steps)
    {
        Generator().params[kSteps].curve.Clear();
        for (const StrumStep& step : steps)
            Generator().params[kSteps].curve.AppendPointCopy(step.ToPoint());
    }
    // Decodes the curve back into steps, so after Run it also shows the steps the generator added
    // itself.
    std::vector<StrumStep> Steps()
    {
        std::vector<StrumStep> steps;
        for (int32 i = 0; i < Generator().CountParamCurvePoints(kSteps); i++)
            steps.push_back(StrumStep::FromPoint(*Generator().GetParamCurvePoint(kSteps, i)));
        return steps;
    }
    StrumPhrase& Set(int32 slot, float value)
    {
        Generator().params[slot].value = value;
        return *this;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    // Returns a reference to the list inside this object. It must not outlive the StrumPhrase, and
    // a later Run writes to the same list, so results of two runs can't be compared through it
    // without a copy.
    const PhraseNoteList& Run(HarmonyContext* harmony = nullptr)
    {
        Generator().Apply(&phrase, harmony);
        return phrase.def.notes;
    }

    PhraseInstance phrase;
};

// Notes of 256 ticks laid end to end: a count of 4 gives starts 0, 256, 512 and 768.
std::vector<std::pair<int32, int32>> quarters(int32 count)
{
    std::vector<std::pair<int32, int32>> rhythm;
    for (int32 i = 0; i < count; i++)
        rhythm.push_back({i * 256, 256});
    return rhythm;
}

// Compares strings and strum flags but not the third member of a step. The size check comes first
// because b is indexed with a's range.
bool sameSteps(const std::vector<StrumStep>& a, const std::vector<StrumStep>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].strings != b[i].strings || a[i].strumFlags != b[i].strumFlags)
            return false;
    }
    return true;
}

} // namespace

TEST(StrumPattern, DefinitionSlots)
{
    StrumPhrase strum(quarters(1));
    const PhraseController& controller = strum.Generator();
    EXPECT_EQ(controller.name, PString("Strum Pattern Generator"));
    EXPECT_EQ(controller.flags, 0x8020000u);
    const char* keys[] = {"strumpattern", "strongpluckvelo", "medpluckvelo", "softpluckvelo", "muteks",
        "lastusedstrm", "usesoftstrumasmute", "usenonmutedks", "nonmuteks", "useautomute", "automute"};
    const float values[] = {1, 120, 100, 80, 26, 0, 0, 0, 27, 0, 2};
    // An assertion rather than an expectation, because the loop below indexes eleven slots and
    // must not run past a shorter array.
    ASSERT_EQ(controller.CountParams(), 11);
    for (int32 i = 0; i < 11; i++) {
        EXPECT_EQ(controller.params[i].key, PString(keys[i])) << i;
        EXPECT_EQ(controller.params[i].value, values[i]) << i;
        EXPECT_EQ(controller.params[i].controlKind, i == 0 ? 25 : 15) << i;
        EXPECT_EQ(controller.params[i].flags, i == 0 ? 1u : 65u) << i;
        EXPECT_EQ(controller.params[i].displayFlags, 57u) << i;
    }
    EXPECT_EQ(controller.params[0].layoutHint, 0);
    EXPECT_EQ(controller.params[10].minValue, 1.0f);
    EXPECT_EQ(controller.params[10].maxValue, 8.0f);
}

TEST(StrumPattern, RandomStepsFollowTheKindsAndTheirSuccessors)
{
    std::set<int32> firstKinds;
    for (uint64 seed = 1; seed <= 60; seed++) {
        StrumPhrase strum(quarters(4), seed);
        strum.Run();
        const std::vector<StrumStep> steps = strum.Steps();
        ASSERT_EQ(steps.size(), 4u) << seed;
        // The slot reports how many steps the rhythm used, here one per quarter note.
        EXPECT_EQ(strum.Generator().params[kLastUsed].value, 4.0f);
        int32 previous = 0;
        for (const StrumStep& step : steps) {
            const int32 kind = kindOf(step);
            ASSERT_NE(kind, 0) << seed;
            EXPECT_EQ(step.strumFlags & 0x4, 0) << "a generated step is never muted";
            // Zero stands for "no step yet". That works because the assertion above has already
            // ruled out kind 0 for a real step.
            if (previous == 0) {
                EXPECT_TRUE(kind == 1 || kind == 2 || kind == 6) << seed << ": " << kind;
                firstKinds.insert(kind);
            } else {
                EXPECT_TRUE(kinds().at(previous).next.count(kind) == 1) << seed << ": " << previous << " -> " << kind;
            }
            previous = kind;
        }
        // A fresh phrase with the same seed must draw the same steps, so nothing but the seed may
        // influence the choice.
        StrumPhrase again(quarters(4), seed);
        again.Run();
        EXPECT_TRUE(sameSteps(again.Steps(), steps)) << seed;
    }
    // The check inside the loop would also pass if one first kind came up for all seeds.
    // Collecting them shows that each of the three is really drawn.
    EXPECT_EQ(firstKinds, (std::set<int32>{1, 2, 6}));
}

TEST(StrumPattern, TheStringMaskLeavesStringsOut)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        StrumPhrase strum(quarters(6), seed);
        // Strings 0 and 1 out: kind 1 plays every other string instead.
        strum.Generator().params[kSteps].layoutHint = 0x3;
        strum.Run();
        for (const StrumStep& step : strum.Steps()) {
            // Strings 0 and 1 occupy bits 0 to 9 of the packed word, which is the mask 0x3FF.
            EXPECT_EQ(step.strings & 0x3FF, 0u) << seed;
            // Kind 1 consists of just the two masked strings, so plain masking would leave it
            // empty.
            EXPECT_NE(step.strings, 0u) << seed;
        }
    }
}

TEST(StrumPattern, StoredStepsAreKeptAsTheRhythmGrowsOrShrinks)
{
    StrumPhrase strum(quarters(4));
    strum.Run();
    const std::vector<StrumStep> four = strum.Steps();
    strum.SetRhythm(quarters(7));
    strum.Run();
    std::vector<StrumStep> seven = strum.Steps();
    ASSERT_EQ(seven.size(), 7u);
    // Three steps are added for the new notes, and the four that were there must stay as they
    // were, in front.
    EXPECT_TRUE(sameSteps(std::vector<StrumStep>(seven.begin(), seven.begin() + 4), four));

    // A shorter rhythm plays the first steps and leaves the rest stored.
    strum.SetSteps({{normalOn({0, 1}), 1, 3}, {normalOn({2, 3, 4}), 1, 3}, {normalOn({5}), 1, 3}});
    strum.SetRhythm(quarters(2));
    const PhraseNoteList& notes = strum.Run();
    EXPECT_EQ(strum.Steps().size(), 3u);
    // Counts the steps played, not those stored: 2 here although three remain on the curve.
    EXPECT_EQ(strum.Generator().params[kLastUsed].value, 2.0f);
    std::vector<std::pair<int32, int32>> played;
    // Without harmony the string shows in note_index, which runs from -6 for string 0 to -1 for
    // string 5. Adding 6 turns it into the string number.
    for (const PhraseNoteEvent& note : notes.events)
        played.push_back({note.start, note.note_index + 6});
    // Strings of one strum start 3 ticks apart, so the second step at 256 sounds at 256, 259 and
    // 262. String 5 belongs to the third step and must not appear.
    EXPECT_EQ(played, (std::vector<std::pair<int32, int32>>{{0, 0}, {3, 1}, {256, 2}, {259, 3}, {262, 4}}));
}

TEST(StrumPattern, MutingAndKeySwitches)
{
    const StrumStep open{normalOn({0, 1, 2}), 1, 3};
    // Bit 0x4 mutes the strum, while the 1 is the same strum flag as in the open step.
    const StrumStep muted{normalOn({0, 1, 2}), 1 | 0x4, 3};
    struct Case {
        const char* what;
        std::vector<std::pair<int32, int32>> rhythm;
        std::vector<StrumStep> steps;
        std::vector<std::pair<int32, float>> options;
        // Key switches: start and note.
        std::vector<std::pair<int32, int32>> switches;
        // The level of every string note, or 0 for the plucks' own.
        int32 level;
    };
    // The 32-tick note falls under auto-mute at its default setting and the 224-tick note doesn't.
    // With soft strum as mute, the strum takes the soft velocity and no key switch is sent. Open
    // switches appear only on a change: after 27 at 512, the open strum at 768 gets none. A stored
    // 300 is cut to 127.
    const Case cases[] = {
        {"a short note with auto-mute", {{0, 32}, {32, 224}}, {open}, {{kUseAutoMute, 1}}, {{0, 26}}, 0},
        {"auto-mute off", {{0, 32}, {32, 224}}, {open}, {}, {}, 0},
        {"a muted step", {{0, 256}, {256, 256}}, {muted, open}, {}, {{0, 26}}, 0},
        {"soft strum as mute", {{0, 256}}, {muted}, {{kSoftAsMute, 1}, {kSoft, 44}}, {}, 44},
        {"soft strum as mute, auto-muted", {{0, 32}}, {open}, {{kSoftAsMute, 1}, {kUseAutoMute, 1}}, {}, 80},
        {"open key switches after muted strums", {{0, 256}, {256, 256}, {512, 256}, {768, 256}},
            {open, muted, open, open}, {{kUseOpenSwitch, 1}}, {{0, 27}, {256, 26}, {512, 27}}, 0},
        {"a stored velocity past 127", {{0, 256}}, {open}, {{kNormal, 300}}, {}, 127},
    };
    for (const Case& c : cases) {
        StrumPhrase strum(c.rhythm);
        strum.SetSteps(c.steps);
        for (auto [slot, value] : c.options)
            strum.Set(slot, value);
        // Kept as a list instead of a set, so a repeated switch or a wrong order fails as well.
        std::vector<std::pair<int32, int32>> switches;
        for (const PhraseNoteEvent& note : strum.Run().events) {
            if (note.flags == kKeySwitch) {
                switches.push_back({note.start, note.note_index});
                EXPECT_EQ(note.length, 64) << c.what;
                EXPECT_EQ(note.level, 100) << c.what;
                // A key switch is an absolute key, so its rendered pitch equals its index even
                // though no harmony was given.
                EXPECT_EQ(note.note_rendered, note.note_index) << c.what;
            } else {
                EXPECT_EQ(note.flags, kStringNote) << c.what;
                EXPECT_EQ(int32(note.level), c.level != 0 ? c.level : 100) << c.what;
            }
        }
        EXPECT_EQ(switches, c.switches) << c.what;
    }
}

TEST(StrumPattern, SpreadVelocitiesStayInRange)
{
    // The low three bits of each field choose the pluck, and 0x8 and 0x10 add spread. The strings
    // mix both spread bits, one of them and neither, and the first step also carries 0x18 in its
    // strum flags.
    const uint32 spreadStrings = fieldsOf({{0, 3 | 0x18}, {1, 4 | 0x18}, {2, 2 | 0x18}, {3, 4}, {4, 2 | 0x8}, {5, 4 | 0x10}});
    std::set<int32> levels;
    for (uint64 seed = 1; seed <= 40; seed++) {
        StrumPhrase strum(quarters(8), seed);
        strum.SetSteps({{spreadStrings, 1 | 0x18, 3}, {spreadStrings, 2, 3}});
        // Base velocities of 127 and 12 lie at or close to the limits, so spread around them has
        // to be clamped at both ends.
        strum.Set(kHard, 127).Set(kSoft, 12);
        for (const PhraseNoteEvent& note : strum.Run().events) {
            EXPECT_GE(note.level, 10) << seed;
            EXPECT_LE(note.level, 127) << seed;
            levels.insert(note.level);
        }
    }
    // The range checks alone would pass if nothing were spread. These two need the limits 10 and
    // 127 to be hit, and the next one needs many values in between.
    EXPECT_TRUE(levels.count(10) == 1 && levels.count(127) == 1) << "spread reaches both ends";
    EXPECT_GT(levels.size(), 30u);
}

TEST(StrumPattern, StringsRingToTheEndAndDampsEndThem)
{
    StrumPhrase strum({{0, 256}, {256, 256}, {512, 128}});
    // Every string, then a damp of string 0 with string 5 struck again, then string 1 alone.
    strum.SetSteps({{kAllNormalStrings, 1, 3}, {fieldsOf({{0, 1}, {5, 4}}), 1, 3}, {fieldsOf({{1, 3}}), 1, 3}});
    // Keyed by start and string, with the note's end as the value. Comparing the whole map also
    // catches a missing note or one too many.
    std::map<std::pair<int32, int32>, int32> ends;
    for (const PhraseNoteEvent& note : strum.Run().events)
        ends[{note.start, note.note_index + 6}] = note.start + note.length;
    // Field 1 stops string 0 at 256 without sounding it, so there is no entry {256, 0}. Strings 1
    // and 5 end where they are struck again, at 512 and 256. The others ring past later strums to
    // the phrase end at 640.
    const std::map<std::pair<int32, int32>, int32> expected{
        {{0, 0}, 256},
        {{3, 1}, 512},
        {{6, 2}, 640},
        {{9, 3}, 640},
        {{12, 4}, 640},
        {{15, 5}, 256},
        {{256, 5}, 640},
        {{512, 1}, 640},
    };
    EXPECT_EQ(ends, expected);
}

TEST(StrumPattern, StepsThroughTheControllerChunk)
{
    StrumPhrase written(quarters(3));
    // Codes in falling order: a sorted curve would turn them around.
    const std::vector<StrumStep> steps{{kAllNormalStrings, 3, 9}, {normalOn({0, 1, 2}), 2, 5}, {normalOn({0}), 1, 0}};
    written.SetSteps(steps);
    PBuffer buffer;
    written.Generator().Write(buffer);
    // Writing leaves the position at the end of the chunk, so reading has to start from 0 again.
    buffer.SetPosition(0);

    StrumPhrase read(quarters(3));
    ASSERT_EQ(read.Generator().Read(buffer), P_OK);
    EXPECT_TRUE(sameSteps(read.Steps(), steps));
    const PhraseNoteList& notes = read.Run();
    std::vector<int32> firstStrum;
    for (const PhraseNoteEvent& note : notes.events) {
        if (note.start < 256)
            firstStrum.push_back(note.start);
    }
    // Six strings at 3-tick intervals end at 5 * 3 = 15, which shows that the loaded first step is
    // the one being played.
    EXPECT_EQ(firstStrum, (std::vector<int32>{0, 3, 6, 9, 12, 15}));
}

TEST(StrumPattern, SoundsOnlyTonesOfTheChordInForce)
{
    FourChordHarmony chords;
    for (uint64 seed = 1; seed <= 10; seed++) {
        StrumPhrase strum(quarters(16), seed);
        const PhraseNoteList& notes = strum.Run(&chords.harmony);
        // The smallest kinds play two strings, so sixteen steps give at least 16 * 2 = 32 notes.
        EXPECT_GE(notes.CountEvents(), 32) << seed;
        for (const PhraseNoteEvent& note : notes.events) {
            // The chord is looked up at the note's own start, which lies a few ticks into the step
            // for the later strings of a strum.
            const int16 pitch = chords.Render(note);
            EXPECT_TRUE(chords.IsChordTone(pitch, note.start)) << seed << " at " << note.start << ": " << pitch;
        }
    }
}
