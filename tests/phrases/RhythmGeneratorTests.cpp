// The rhythm generators with bodies beside the phrase layer, the largest-weight helpers, the
// weighted note placement they share with the generators, and the rhythm-generator menu.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/PMessage.h"
#include "music/generators/GenericRhythm.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using Events = std::vector<std::pair<int32, int32>>;

// A phrase of the length whose generator the definition function set up.
struct GeneratedPhrase {
    // The instance starts without a definition to copy, so the controller has to exist before
    // define fills in its slots. The phrase length is set last and is what a generator covers
    // unless its pattern length says otherwise.
    GeneratedPhrase(GeneratorDefinition define, int32 length) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        define(&phrase.def);
        phrase.resizedLength = length;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    // (start, level) of every rhythm event after a run.
    Events Run(HarmonyContext* harmony)
    {
        // Each call generates into the same phrase again, so a second call shows whether the
        // generator starts over from its stored seed. Only start and level are returned; tests
        // that need lengths or other fields read them through Rhythm() afterwards.
        Generator().Apply(&phrase, harmony);
        Events events;
        for (const PhraseNoteEvent& event : phrase.def.rhythmNotes.events)
            events.emplace_back(event.start, event.level);
        return events;
    }
    PhraseNoteList& Rhythm() { return phrase.def.rhythmNotes; }

    PhraseInstance phrase;
};

HarmonyContext inMeter(int8 numerator)
{
    // The signature is set after the defaults so that it is the one that stands. With 256 ticks to
    // a quarter, a numerator of 3 makes a bar of 768 ticks.
    HarmonyContext harmony;
    harmony.SetDefaults();
    harmony.TimeSignature = Signature{numerator, 4};
    return harmony;
}

} // namespace

TEST(RhythmGenerators, SchillingerDefaultsOverThreeBeats)
{
    // A sixteenth is 64 ticks. The default pulses of three and two sixteenths start at 0, 192 and
    // at 0, 128, 256. Their union is the expected rhythm, and the start they share at 0 gives a
    // single event, one level higher at 254.
    GeneratedPhrase phrase(InitializeSchillingersInterference, 384);
    EXPECT_EQ(phrase.Run(nullptr), (Events{{0, 254}, {128, 253}, {192, 253}, {256, 253}}));
    const PhraseNoteList& rhythm = phrase.Rhythm();
    EXPECT_EQ(rhythm.len, 384);
    // An event lasts until the next start and the last one until the end of the phrase: 128 - 0,
    // 192 - 128, 256 - 192 and 384 - 256.
    const int32 lengths[] = {128, 64, 64, 128};
    for (int32 i = 0; i < 4; i++) {
        EXPECT_EQ(rhythm.events[i].length, lengths[i]) << i;
        EXPECT_EQ(rhythm.events[i].flags, 0u);
        EXPECT_EQ(rhythm.events[i].offset, 0);
        EXPECT_FLOAT_EQ(rhythm.events[i].expr, 1.0f);
    }
}

TEST(RhythmGenerators, SchillingerGridsAndSilencedPulses)
{
    // The options are pairs of slot index and value laid over the defaults. Only starts are
    // compared here, as the levels are covered by the defaults test.
    struct Case {
        const char* what;
        std::vector<std::pair<int32, float>> options;
        int32 length;
        std::vector<int32> starts;
    };
    // Quarter triplets divide 1024 ticks into six, so 170.67 and 853.33 become 170 and 853. Width
    // 8 gives the same 0, 42, 85 as width 7. With slot 7 at 0 only coincidences sound: pulses of 3
    // and 2 sixteenths meet every 6 * 64 = 384 ticks, so a phrase of 384 keeps just its start.
    const std::vector<Case> cases = {
        {"quarter triplets land on whole ticks", {{0, 1}, {2, 1}, {6, 5}, {7, 1}}, 1024, {0, 170, 341, 512, 682, 853}},
        {"sixteenth triplets", {{0, 1}, {2, 1}, {6, 7}, {7, 1}}, 256, {0, 42, 85, 128, 170, 212}},
        {"a pulse width past the table counts as the last", {{0, 1}, {2, 1}, {6, 8}, {7, 1}}, 128, {0, 42, 85}},
        {"no event for one pulse", {{7, 0}}, 384, {0}},
        {"a third pulse equal to the first stays out", {{4, 3}, {9, 1}}, 384, {0, 128, 192, 256}},
    };
    for (const Case& c : cases) {
        GeneratedPhrase phrase(InitializeSchillingersInterference, c.length);
        // Each case gets a new phrase, so options from one case cannot carry over to the next.
        for (auto [index, value] : c.options)
            phrase.Generator().SetParamValue(index, value);
        std::vector<int32> starts;
        for (auto [start, level] : phrase.Run(nullptr))
            starts.push_back(start);
        EXPECT_EQ(starts, c.starts) << c.what;
    }
}

TEST(RhythmGenerators, SchillingerDurationBelowOneSilencesThePulse)
{
    GeneratedPhrase phrase(InitializeSchillingersInterference, 256);
    // A slot whose range lets the second duration reach 0.
    phrase.Generator().params[2].minValue = 0.0f;
    // The lower limit must already be 0 here, so that the value lies inside the slot's range when
    // it is set.
    phrase.Generator().SetParamValue(2, 0.0f);
    // Three sixteenths are 192 ticks, which gives 0 and 192 within 256. The start at 0 has level
    // 253 instead of the 254 of the defaults test, because no second pulse coincides with it.
    const Events events = phrase.Run(nullptr);
    // Only the first pulse (every third sixteenth, weak) sounds.
    EXPECT_EQ(events, (Events{{0, 253}, {192, 253}}));
}

TEST(RhythmGenerators, PolyrhythmTwoAgainstThree)
{
    // Two divisions of 1024 fall on 0 and 512, three on 0, 341 and 682 with the fraction dropped.
    // The first division marks its events 255 and the second 254, and the shared start appears
    // once with the stronger level.
    GeneratedPhrase phrase(InitializePolyrhythm, 1024);
    EXPECT_EQ(phrase.Run(nullptr), (Events{{0, 255}, {341, 254}, {512, 255}, {682, 254}}));
    // The last event runs to the end of the phrase, so it takes up the ticks lost to rounding: 342
    // instead of 341.
    EXPECT_EQ(phrase.Rhythm().events[3].length, 1024 - 682);

    GeneratedPhrase three(InitializePolyrhythm, 1024);
    // Slot 2 brings in a third division, which the default run does not sound. Four parts of 1024
    // put its first own start at 256 with level 253, ahead of the second division's 341.
    three.Generator().SetParamValue(2, 4.0f);
    three.Generator().SetParamValue(1, 3.0f);
    // Ties go to the first division, then the second.
    const Events events = three.Run(nullptr);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], std::make_pair(0, 255));
    EXPECT_EQ(events[1], std::make_pair(256, 253));
    EXPECT_EQ(events[2], std::make_pair(341, 254));
}

TEST(RhythmGenerators, GenerationLengthInBars)
{
    struct Case {
        const char* what;
        GeneratorDefinition define;
        bool withHarmony;
        int32 expected;
    };
    // A negative pattern length counts bars. For -2 in 3/4 that is 2 * 3 * 256 = 1536 ticks;
    // without a harmony context the bar counts as 4/4, so the result is 2 * 1024 = 2048.
    const std::vector<Case> cases = {
        {"Schillinger in 3/4", InitializeSchillingersInterference, true, 1536},
        {"Schillinger without context", InitializeSchillingersInterference, false, 2048},
        {"Polyrhythm in 3/4", InitializePolyrhythm, true, 1536},
        {"Generic in 3/4", InitializeGenericRhythm, true, 1536},
        {"Probabilistic without context", InitializeProbabilisticRhythm, false, 2048},
    };
    for (const Case& c : cases) {
        HarmonyContext threeFour = inMeter(3);
        // The phrase length of 512 differs from every expected result, so a generator that ignored
        // its pattern length would show.
        GeneratedPhrase phrase(c.define, 512);
        phrase.Generator().patternLength = -2;
        phrase.Run(c.withHarmony ? &threeFour : nullptr);
        EXPECT_EQ(phrase.Rhythm().len, c.expected) << c.what;
    }
    GeneratedPhrase damaged(InitializeProbabilisticRhythm, 512);
    // A million bars of 1024 ticks still fit in an int32, so it takes an explicit limit, not an
    // overflow, to arrive at 0x7FFFFF.
    damaged.Generator().patternLength = -1000000;
    damaged.Run(nullptr);
    EXPECT_EQ(damaged.Rhythm().len, 0x7FFFFF) << "a damaged length is kept within 0x7FFFFF";
}

TEST(RhythmGenerators, ProbabilisticAlwaysStartsAtZeroAndRepeatsItsSeed)
{
    for (int8 numerator : {3, 4, 5}) {
        // Slot 0 selects the grid step by index, and all eight choices are tried in each meter.
        // The phrase of 4096 ticks is longer than the widest step of 2048, so even that grid has a
        // position besides 0.
        for (int32 division = 0; division < 8; division++) {
            HarmonyContext harmony = inMeter(numerator);
            GeneratedPhrase phrase(InitializeProbabilisticRhythm, 4096);
            phrase.Generator().SetParamValue(0, float(division));
            const Events first = phrase.Run(&harmony);
            // The assertion guards the access to the first event below.
            ASSERT_FALSE(first.empty());
            EXPECT_EQ(first[0].first, 0) << int(numerator) << " " << division;
            EXPECT_EQ(phrase.Run(&harmony), first) << "the same seed gives the same rhythm";
            // The table translates the slot's index to ticks, from a sixteenth at 0 to eight
            // quarters at 7. Every start must be a multiple of the chosen step.
            const int32 step = std::vector<int32>{64, 128, 256, 512, 768, 1024, 1536, 2048}[size_t(division)];
            for (auto [start, level] : first)
                EXPECT_EQ(start % step, 0);
        }
    }
}

TEST(RhythmGenerators, ProbabilisticExpectedRhythmFollowsTheStress)
{
    HarmonyContext harmony = inMeter(4);
    // Four beats on a grid of eighths give eight candidate positions, 128 ticks apart. Half of
    // them are to be filled, which makes four events.
    GeneratedPhrase phrase(InitializeProbabilisticRhythm, 1024);
    phrase.Generator().SetParamValue(0, 1.0f); // eighths
    phrase.Generator().SetParamValue(1, 0.5f); // 4 of 8
    phrase.Generator().SetParamValue(2, 1.0f); // fully expected (0.96)
    phrase.Generator().SetParamValue(3, 2.0f);
    // Weights 0.8 0.4 0.5 0.4 0.6 0.4 0.5 0: the start, then beat 3, then beats 2 and 4.
    const Events events = phrase.Run(&harmony);
    ASSERT_EQ(events.size(), 4u);
    // Selection goes by weight, but the events come out in time order. The 0.8 at 0, the 0.6 at
    // 512 and the two 0.5 at 256 and 768 win, so no position weighted 0.4 is used.
    const int32 starts[] = {0, 256, 512, 768};
    for (int32 i = 0; i < 4; i++)
        EXPECT_EQ(events[size_t(i)].first, starts[i]);
    EXPECT_EQ(events[0].second, 255);
    EXPECT_EQ(events[1].second, 254);
    EXPECT_EQ(events[3].second, 254);
}

TEST(RhythmGenerators, ReseedingGivesAnotherRhythm)
{
    for (GeneratorDefinition define : {InitializeGenericRhythm, InitializeProbabilisticRhythm}) {
        HarmonyContext harmony = inMeter(4);
        GeneratedPhrase phrase(define, 8192);
        // Slot 0 has a different meaning in each generator: the density in the generic one, the
        // grid step in the probabilistic one, where 0 selects sixteenths.
        phrase.Generator().SetParamValue(0, define == InitializeGenericRhythm ? 1.0f : 0.0f);
        const Events first = phrase.Run(&harmony);
        // An unchanged seed has to repeat the rhythm first; otherwise a difference after Reseed()
        // would prove nothing about the reseeding.
        EXPECT_EQ(phrase.Run(&harmony), first);
        bool differed = false;
        // A new seed may happen to lead to the same rhythm, so up to five are tried and one that
        // differs is enough.
        for (int32 attempt = 0; attempt < 5 && !differed; attempt++) {
            phrase.Generator().Reseed();
            differed = phrase.Run(&harmony) != first;
        }
        EXPECT_TRUE(differed);
    }
}

TEST(RhythmGenerators, GenericRhythmPlacesOnItsGrid)
{
    HarmonyContext harmony = inMeter(4);
    for (uint64 seed = 1; seed <= 30; seed++) {
        GeneratedPhrase phrase(InitializeGenericRhythm, 2048);
        // Two notes a beat over 2048 / 256 = 8 beats ask for 16 notes. The setting in slot 1 gives
        // a grid of sixteenths, which has 32 positions, so there is room for all of them.
        phrase.Generator().SetParamValue(0, 2.0f);
        phrase.Generator().SetParamValue(1, 2.0f);
        phrase.Generator().SetParamValue(2, 2.0f);
        // The random state in slot 0 drives the placement. Both of its words are derived from the
        // loop value, so the seed printed by a failing check is enough to reproduce the run.
        phrase.Generator().params[0].random = rnd_context{seed, seed * 2654435761u};
        const Events events = phrase.Run(&harmony);
        ASSERT_EQ(events.size(), 16u) << seed;
        EXPECT_EQ(events[0].first, 0) << seed;
        for (size_t i = 0; i < events.size(); i++) {
            const auto [start, level] = events[i];
            EXPECT_EQ(start % 64, 0) << seed;
            // Starts must strictly increase, which excludes two notes on one position as well as a
            // wrong order. The first event has no predecessor to compare with.
            if (i > 0) {
                EXPECT_GT(start, events[i - 1].first) << seed;
            }
            // The level follows the position within the beat: 256 is on a quarter and gets 255,
            // 128 is on the eighth between and gets 254, while 64 and 192 get 253.
            const int32 expected = start % 256 == 0 ? 255 : start % 256 == 128 ? 254 : 253;
            EXPECT_EQ(level, expected) << seed << " " << start;
        }
    }
}

TEST(RhythmGenerators, GenericRhythmDensityPastItsRangeCountsAsItsEnd)
{
    HarmonyContext harmony = inMeter(4);
    // Both phrases share the grid and the seed and differ only in density, so equal events mean
    // that 1e12 acted like 4 and -5 like 0. A note count taken directly from 1e12 would not fit in
    // an int32.
    for (float stored : {1e12f, -5.0f}) {
        GeneratedPhrase damaged(InitializeGenericRhythm, 4096);
        GeneratedPhrase atEnd(InitializeGenericRhythm, 4096);
        for (GeneratedPhrase* phrase : {&damaged, &atEnd}) {
            phrase->Generator().SetParamValue(1, 3.0f);
            phrase->Generator().params[0].random = rnd_context{99, 7};
        }
        damaged.Generator().SetParamValue(0, stored);
        atEnd.Generator().SetParamValue(0, stored > 0 ? 4.0f : 0.0f);
        const Events events = damaged.Run(&harmony);
        EXPECT_EQ(events, atEnd.Run(&harmony)) << stored;
        EXPECT_LE(events.size(), 128u) << "a 32nd grid over 16 beats holds 128 notes";
    }
}

TEST(RhythmGenerators, IndexOfLargest)
{
    const float values[] = {0.5f, 0.9f, 0.9f, -1.0f};
    // Of equal values the first wins, hence 1 and not 2. Only values above -1 count, so an empty
    // array and one whose largest value is exactly -1 both give -1.
    EXPECT_EQ(IndexOfLargest(4, values), 1);
    EXPECT_EQ(IndexOfLargest(0, values), -1);
    const float none[] = {-1.0f, -5.0f};
    EXPECT_EQ(IndexOfLargest(2, none), -1);

    float weights[] = {0.5f, 0.9f, 0.9f};
    int32 out[3] = {-7, -7, -7};
    // The weights are changed in place: each chosen one is overwritten with -1000 so that the next
    // search passes over it. A caller that still needs its weights has to keep a copy. Entries of
    // out past the returned count are left alone, as the -7 shows.
    EXPECT_EQ(IndicesOfLargest(3, weights, 2, out), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], -7);
    EXPECT_FLOAT_EQ(weights[0], 0.5f);
    EXPECT_FLOAT_EQ(weights[1], -1000.0f);
    EXPECT_FLOAT_EQ(weights[2], -1000.0f);
    float few[] = {0.3f, -2.0f};
    EXPECT_EQ(IndicesOfLargest(2, few, 5, out), 1) << "stops when no value above -1 is left";
}

TEST(GenericRhythmRoutines, TwoNotesOverFourBeatsOnQuarters)
{
    for (uint64 seed = 1; seed < 40; seed++) {
        rnd_context random{seed, seed * 7919};
        // Here and in the other placement tests the array has at least 16 cells more than the
        // notes asked for.
        RhythmCell cells[18];
        ASSERT_EQ(PlaceGenericRhythmNotes(&random, 2, cells, 1024, 0x100, Signature{4, 4}), 2);
        EXPECT_EQ(cells[0].position, 0);
        // The first note is fixed at 0, so the seed only decides whether the second falls on 256,
        // 512 or 768.
        EXPECT_EQ(cells[1].position % 256, 0);
        EXPECT_GT(cells[1].position, 0);
        EXPECT_EQ(cells[0].accent, -1);
    }
}

TEST(GenericRhythmRoutines, DensityAndFlagsChooseTheGrid)
{
    // In the flags, bit 1 permits eighths, bit 2 sixteenths and bit 4 32nds; 0x100 is set in every
    // case. The number of notes per beat then decides how much of the permitted fineness is used.
    struct Case {
        const char* what;
        int32 count;
        uint32 flags;
        int32 placed;
        int32 grid;
    };
    // Over four beats.
    const std::vector<Case> cases = {
        {"below one per two beats: quarters, count kept", 1, 0x107, 1, 256},
        {"one per beat without eighths: quarters", 4, 0x100, 4, 256},
        {"quarters hold one per beat", 8, 0x100, 4, 256},
        {"one per beat with eighths", 4, 0x101, 4, 128},
        {"two per beat on eighths", 8, 0x101, 8, 128},
        {"eighths hold two per beat", 12, 0x101, 8, 128},
        {"two per beat on sixteenths", 8, 0x103, 8, 64},
        {"sixteenths hold four per beat", 20, 0x103, 16, 64},
        {"32nds for three per beat", 12, 0x107, 12, 32},
    };
    for (const Case& c : cases) {
        rnd_context random{12345, 678};
        std::vector<RhythmCell> cells(size_t(c.count) + 16);
        // The returned count can be lower than the one asked for: eight notes on quarters over
        // 1024 ticks find only four positions, so four are placed. Only that many cells are
        // checked.
        const int32 placed = PlaceGenericRhythmNotes(&random, c.count, cells.data(), 1024, c.flags, Signature{4, 4});
        EXPECT_EQ(placed, c.placed) << c.what;
        for (int32 i = 0; i < placed; i++) {
            EXPECT_EQ(cells[size_t(i)].position % c.grid, 0) << c.what;
            EXPECT_LT(cells[size_t(i)].position, 1024) << c.what;
            if (i > 0) {
                EXPECT_LT(cells[size_t(i - 1)].position, cells[size_t(i)].position) << c.what;
            }
        }
    }
}

TEST(GenericRhythmRoutines, ShortLengthsWideBarsAndInvalidSignatures)
{
    rnd_context random{1, 2};
    RhythmCell cells[20];
    EXPECT_EQ(PlaceGenericRhythmNotes(&random, 3, cells, 200, 0x103, Signature{4, 4}), 0)
        << "under one beat nothing is placed";
    EXPECT_EQ(PlaceGenericRhythmNotes(&random, 0, cells, 1024, 0x103, Signature{4, 4}), 0);
    // Twelve quarters fit in this length, so a bar wider than four beats still yields all four
    // notes and still starts at 0.
    EXPECT_EQ(PlaceGenericRhythmNotes(&random, 4, cells, 12 * 256, 0x100, Signature{12, 8}), 4);
    EXPECT_EQ(cells[0].position, 0);
    EXPECT_EQ(PlaceGenericRhythmNotes(&random, 4, cells, 1024, 0x100, Signature{0, 3}), 4)
        << "an invalid signature counts as 4/4";
}

TEST(GenericRhythmRoutines, AccentsByMode)
{
    RhythmCell cells[3];
    // The three positions lie on a quarter, on an eighth between quarters and on a sixteenth, one
    // for each accent grade.
    cells[0].position = 0;
    cells[1].position = 128;
    cells[2].position = 192;
    // Mode 1 treats all positions alike, mode 2 separates quarters from the rest, and modes 3 and
    // 4 grade all three. The same cells are used throughout, so each call must replace the accents
    // of the one before.
    const std::vector<std::pair<int32, std::vector<int32>>> modes
        = {{1, {-1, -1, -1}}, {2, {-1, -2, -2}}, {3, {-1, -2, -3}}, {4, {-1, -2, -3}}};
    for (const auto& [mode, accents] : modes) {
        AssignGenericRhythmAccents(3, cells, 0, mode);
        for (int32 i = 0; i < 3; i++)
            EXPECT_EQ(cells[i].accent, accents[size_t(i)]) << "mode " << mode << " cell " << i;
    }
}

TEST(RhythmGenerators, TheMenuOffersTheTemplates)
{
    BuildGeneratorTemplates();
    UIPopUp menu;
    // An item left from earlier use must be gone after the menu is prepared; the exact label list
    // below would reveal it.
    menu.AddItems("stale");
    // The menu's own address serves as the target merely because it is easy to recognise when read
    // back from the message.
    PrepareRhythmGeneratorMenu(&menu, "Polyrhythm", "target", &menu);
    std::vector<std::string> labels;
    for (int32 i = 0; i < menu.CountItems(); i++)
        labels.push_back(menu.ItemAt(i)->Label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Manual Editing", "-", "Follow Track", "-",
                          "Schillinger's Interference", "Polyrhythm", "Subdivision", "Modern Random Rhythm", "Rest",
                          "Retro Rhythm", "Euclidean Rhythm", "Smooth Rhythm", "Modern Rhythm", "Modern Rhythm Patterns",
                          "Modern Irregular Rhythm", "-", "Obsolete"}));
    EXPECT_TRUE(menu.FindItem("Polyrhythm")->IsMarked());
    EXPECT_FALSE(menu.FindItem("Manual Editing")->IsMarked());
    const PMessage* message = menu.FindItem("Polyrhythm")->Message();
    // The message is needed for every check that follows, so the test stops here if the item has
    // none.
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->what, uint32('RGen'));
    PString name;
    EXPECT_EQ(message->FindString("name", &name), P_OK);
    EXPECT_EQ(name, PString("Polyrhythm"));
    void* target = nullptr;
    EXPECT_EQ(message->FindPointer("target", &target), P_OK);
    EXPECT_EQ(target, &menu);
    // The generic and probabilistic generators are offered in this submenu and not in the main
    // list.
    UIPopUp* obsolete = menu.FindItem("Obsolete")->Submenu();
    ASSERT_NE(obsolete, nullptr);
    ASSERT_EQ(obsolete->CountItems(), 4);
    EXPECT_STREQ(obsolete->ItemAt(0)->Label(), "Generic Rhythm");
    EXPECT_STREQ(obsolete->ItemAt(1)->Label(), "Probabilistic Rhythm");
    EXPECT_STREQ(obsolete->ItemAt(2)->Label(), "Simple Divisions");
    EXPECT_STREQ(obsolete->ItemAt(3)->Label(), "Toggle Divisions");
    FreeGeneratorTemplates();
}
