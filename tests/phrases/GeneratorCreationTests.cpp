// Generator controllers made by name, random picks, the pattern generators' new choices,
// fitting rhythm generators to a count, and the older 'mctr' curve chunk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/MIDICCCurve.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The generator templates of the engine while it lives.
struct BuiltTemplates {
    // Lookups by name need the templates to be there, so a test declares this object before it
    // creates a controller.
    BuiltTemplates() { BuildGeneratorTemplates(); }
    // The destructor also runs when a failed ASSERT leaves the test early, so the shared templates
    // do not leak into the next test.
    ~BuiltTemplates() { FreeGeneratorTemplates(); }
};

// Runs the generator on a fresh phrase under the default harmony and counts what it wrote to the
// definition's rhythm. The phrase is new each time, so no events of an earlier run are counted.
int32 countEvents(PhraseController& generator, int32 length)
{
    PhraseInstance phrase(nullptr);
    phrase.resizedLength = length;
    HarmonyContext harmony;
    harmony.SetDefaults();
    generator.Apply(&phrase, &harmony);
    return phrase.def.rhythmNotes.CountEvents();
}

// Makes a controller that has only a name and constant slots, with no body to run. That is enough
// for the code under test, which picks its rules by the name and writes the slots.
std::unique_ptr<PhraseController> slotsNamed(const char* name, int32 slots)
{
    auto controller = std::make_unique<PhraseController>();
    controller->name = name;
    for (int32 i = 0; i < slots; i++)
        controller->AddParam(-1)->flags = PhraseControllerParam::kFixed;
    return controller;
}

} // namespace

TEST(GeneratorCreation, ControllersByName)
{
    BuiltTemplates templates;
    // The list type is spelled out because a braced list mixing strings and nullptr has no type
    // the loop could deduce. A known name in other case, an unknown name and null all end in the
    // same empty "Manual Editing".
    for (const char* name : std::initializer_list<const char*>{"manual editing", "No Such Generator", nullptr}) {
        std::unique_ptr<PhraseController> made(CreateGeneratorController(name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name, PString("Manual Editing"));
        EXPECT_EQ(made->CountParams(), 1);
        ASSERT_NE(made->patternNotes, nullptr);
        EXPECT_EQ(made->patternNotes->CountEvents(), 0);
    }
    std::unique_ptr<PhraseController> poly(CreateGeneratorController("polyrhythm"));
    EXPECT_EQ(poly->name, PString("Polyrhythm"));
    EXPECT_EQ(poly->CountParams(), 4);
    // Slots changed on the created controller must not reach the template that later controllers
    // are made from.
    EXPECT_NE(poly.get(), FindGeneratorController("Polyrhythm")) << "a copy of the template";

    PhraseNoteList pattern(512);
    pattern.AppendEvent(PhraseNoteEvent(0, 128, 60, 100));
    std::unique_ptr<PhraseController> manual(CreateManualEditingController(&pattern));
    ASSERT_EQ(manual->patternNotes->CountEvents(), 1);
    // The pattern is copied, so the controller does not depend on the caller's list staying alive.
    EXPECT_NE(manual->patternNotes.get(), &pattern);
}

TEST(GeneratorCreation, RandomPickFloat)
{
    TArray<float> table;
    // An empty table has nothing to pick from and gives 0, also without a random state.
    EXPECT_EQ(RandomPickFloat(table, nullptr), 0.0f);
    for (float value : {2.0f, 3.0f, 4.0f})
        table.Add(value);
    rnd_context random{99, 1234};
    // The picked values 2, 3 and 4 serve directly as indices, hence five counters with the first
    // two unused.
    std::vector<int32> seen(5, 0);
    for (int32 i = 0; i < 300; i++) {
        // Every second pick passes no state, so both ways of drawing are exercised against the
        // same table.
        const float picked = RandomPickFloat(table, i % 2 == 0 ? &random : nullptr);
        ASSERT_TRUE(picked == 2.0f || picked == 3.0f || picked == 4.0f);
        seen[size_t(picked)]++;
    }
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[4], 0);
    rnd_context again{99, 1234};
    rnd_context copy{99, 1234};
    // The pick depends only on the state passed in: two equal states must choose the same entry.
    EXPECT_EQ(RandomPickFloat(table, &again), RandomPickFloat(table, &copy)) << "a state repeats its pick";
}

TEST(GeneratorCreation, CompareInt16Sorts)
{
    // The extremes are there because a 16-bit difference would fail on them: 32767 - (-32768) is
    // 65535, which wraps to -1. The repeated 5 covers equal values.
    int16 values[] = {5, -3, 32767, 0, -32768, 5};
    // The lambda only adapts the result to the int that qsort expects.
    std::qsort(values, 6, sizeof(int16), [](const void* a, const void* b) { return int(CompareInt16(a, b)); });
    EXPECT_EQ(std::vector<int16>(values, values + 6), (std::vector<int16>{-32768, -3, 0, 5, 5, 32767}));
}

TEST(GeneratorCreation, RandomizePianoChordPattern)
{
    // The choices are random, so the allowed ranges are checked over many draws and not against
    // exact values.
    for (int32 round = 0; round < 200; round++) {
        auto piano = slotsNamed("Piano Chord Pattern Generator", 18);
        // Slot 0 holds the switches that permit new choices. Both bits are set here, and slot 17
        // is set to 1 so that its reset to 0 can be seen.
        piano->SetParamValue(0, float(0x100 | 0x80));
        piano->SetParamValue(17, 1.0f);
        piano->RandomizePattern();
        const float position = piano->GetParamFixedValue(1);
        EXPECT_TRUE(position >= 0 && position <= 3 && position == int32(position));
        EXPECT_EQ(piano->GetParamFixedValue(17), 0.0f);
        const float mode = piano->GetParamFixedValue(2);
        EXPECT_TRUE(mode >= 0 && mode <= 29);
        for (int32 index : {3, 5, 7, 9}) {
            const float placement = piano->GetParamFixedValue(index);
            // A placement runs from -3 to 4, but 1 is never drawn.
            EXPECT_TRUE(placement != 1.0f && placement >= -3 && placement <= 4) << placement;
        }
        // Modes 14 to 29 leave no choice for slot 3, which is forced to 0 after the mode is known.
        if (mode > 13) {
            EXPECT_EQ(piano->GetParamFixedValue(3), 0.0f);
        }
        const float bass = piano->GetParamFixedValue(11);
        // The bass has two allowed stretches, -27 to -10 and -3 to 4. Values between them, such as
        // -5, and the value 1 are left out.
        EXPECT_TRUE(bass != 1.0f && bass >= -27 && bass <= 4 && !(bass < -3 && bass > -10)) << bass;
    }
    auto untouched = slotsNamed("Piano Chord Pattern Generator", 18);
    untouched->SetParamValue(2, 7.0f);
    untouched->RandomizePattern();
    EXPECT_EQ(untouched->GetParamFixedValue(2), 7.0f) << "without the switches nothing changes";
    auto few = slotsNamed("Piano Chord Pattern Generator", 2);
    // With two slots the switches are on, but the later slots the randomizing would write do not
    // exist. It has to check for them and leave slot 0 as it was.
    few->SetParamValue(0, float(0x180));
    few->RandomizePattern();
    EXPECT_EQ(few->GetParamFixedValue(0), float(0x180)) << "missing slots are not written";
}

TEST(GeneratorCreation, RandomizeStrumPattern)
{
    auto strum = slotsNamed("Strum Pattern Generator", 2);
    // Clearing the flags makes the slot one that follows its curve points, which is where the
    // strum pattern is kept.
    strum->params[0].flags = 0;
    // Fields at bits 25, 20, 15, 10, 5, 0: the first and fourth are set in some point.
    strum->AppendParamCurvePoint(0, (3 << 25) | (1 << 5), 0.5f, 0);
    // Together the two points use the fields at bits 25, 5 and 10. Those become 0 in the layout
    // below, while the unused fields at 20, 15 and 0 get 31.
    strum->AppendParamCurvePoint(0, (2 << 10), 0.5f, 0);
    const rnd_context before = strum->params[1].random;
    strum->RandomizePattern();
    // 31 fills a whole field of five bits. The expected value is (31 << 20) + (31 << 15) + 31 =
    // 33521695.
    const int32 free = 31;
    const int32 expected = (0 << 25) | (free << 20) | (free << 15) | (0 << 10) | (0 << 5) | free;
    EXPECT_EQ(strum->params[0].layoutHint, expected);
    // The old points are dropped once the layout has been taken from them, so their use has to be
    // collected first.
    EXPECT_EQ(strum->CountParamCurvePoints(0), 0);
    EXPECT_NE(strum->params[1].random.s0, before.s0) << "reseeded";

    auto other = slotsNamed("Polyrhythm", 2);
    other->params[0].layoutHint = 48;
    // The rule belongs to the strum generator's name; another generator keeps its layout value.
    other->RandomizePattern();
    EXPECT_EQ(other->params[0].layoutHint, 48);

    PhraseDef definition;
    definition.generator = slotsNamed("Piano Chord Pattern Generator", 18);
    // Only one of the two switches is on this time, and it is enough to have slot 17 reset.
    definition.generator->SetParamValue(0, float(0x100));
    definition.generator->SetParamValue(17, 1.0f);
    definition.Invalidate(false, false, true);
    EXPECT_EQ(definition.generator->GetParamFixedValue(17), 0.0f) << "invalidating draws new choices";
}

TEST(GeneratorCreation, FitsByArithmetic)
{
    struct Case {
        const char* name;
        int32 slots;
        int32 length;
        int32 wanted;
        std::vector<std::pair<int32, float>> expected;
    };
    // "Generic Rhythm" gets events per 256 ticks in slot 0: 8 over 1024 is 2. "Probabilistic
    // Rhythm" picks a grid in slot 0 and the filled share in slot 1: 5 events on 8 places is
    // 0.625, and 64 events cannot go past 1. "Subdivision" stores the count less one, so 5 gives
    // 4, and 0 stays 0 instead of becoming -1.
    const std::vector<Case> cases = {
        {"Generic Rhythm", 3, 1024, 8, {{0, 2.0f}, {1, 2.0f}}},
        {"Generic Rhythm", 3, 1024, 1, {{0, 0.25f}, {1, 0.0f}}},
        {"Generic Rhythm", 3, 1024, 40, {{0, 10.0f}, {1, 3.0f}}},
        {"Probabilistic Rhythm", 4, 1024, 8, {{0, 0.0f}, {1, 0.5f}}},
        {"Probabilistic Rhythm", 4, 1024, 5, {{0, 1.0f}, {1, 0.625f}}},
        {"Probabilistic Rhythm", 4, 1024, 2, {{0, 2.0f}, {1, 0.5f}}},
        {"Probabilistic Rhythm", 4, 4096, 2, {{0, 5.0f}, {1, 0.5f}}},
        {"Probabilistic Rhythm", 4, 1024, 64, {{0, 0.0f}, {1, 1.0f}}},
        {"Simple Divisions", 1, 1024, 3, {{0, 6.0f}}},
        {"Simple Divisions", 1, 1024, 0, {{0, 0.0f}}},
        {"Simple Divisions", 1, 256, 100, {{0, 0.0f}}},
        {"Subdivision", 2, 1024, 5, {{1, 4.0f}}},
        {"Subdivision", 2, 1024, 0, {{1, 0.0f}}},
    };
    for (const Case& c : cases) {
        auto controller = slotsNamed(c.name, c.slots);
        FitRhythmGeneratorToCount(controller.get(), c.length, c.wanted);
        for (auto [index, value] : c.expected)
            EXPECT_FLOAT_EQ(controller->GetParamFixedValue(index), value) << c.name << " " << c.wanted;
    }
    // A null controller is ignored; the call only has to return.
    FitRhythmGeneratorToCount(nullptr, 1024, 4);
    // Its events come from a pattern drawn by hand, so there is no option to fit and the snap slot
    // must keep its 3.
    auto manual = slotsNamed("Manual Editing", 1);
    manual->SetParamValue(0, 3.0f);
    FitRhythmGeneratorToCount(manual.get(), 1024, 4);
    EXPECT_EQ(manual->GetParamFixedValue(0), 3.0f);
}

// These generators have no simple formula from options to count, so the outcome is judged by
// running the fitted controller again. It may make up to two events too many but none too few: for
// 7 wanted, 7 to 9 pass.
TEST(GeneratorCreation, FitsByRunningTheGenerator)
{
    // Must come first: the controllers below are created as copies of these templates.
    BuiltTemplates templates;
    for (const char* name :
        {"Schillinger's Interference", "Polyrhythm", "Toggle Divisions", "Euclidean Rhythm", "Smooth Rhythm"}) {
        for (int32 wanted : {3, 7, 12}) {
            std::unique_ptr<PhraseController> generator(CreateGeneratorController(name));
            FitRhythmGeneratorToCount(generator.get(), 1024, wanted);
            const int32 made = countEvents(*generator, 1024);
            EXPECT_GE(made, wanted) << name << " " << wanted;
            EXPECT_LE(made, wanted + 2) << name << " " << wanted;
        }
    }
    // A generator the fitting does not know is left alone.
    auto follow = slotsNamed("Follow Track", 1);
    follow->SetParamValue(0, 9.0f);
    FitRhythmGeneratorToCount(follow.get(), 1024, 4);
    EXPECT_EQ(follow->GetParamFixedValue(0), 9.0f);
}

TEST(GeneratorCreation, FitToAPattern)
{
    auto generic = slotsNamed("Generic Rhythm", 3);
    // The pattern is shorter than the phrase, so the count is scaled to it: 8 * 1024 / 2048 = 4
    // events, or 4 / 4 = 1 per 256 ticks. The pattern length is stored on the controller.
    FitRhythmGenerator(generic.get(), 2048, 8, 1024);
    EXPECT_FLOAT_EQ(generic->GetParamFixedValue(0), 1.0f) << "4 events over 1024 ticks";
    EXPECT_EQ(generic->patternLength, 1024);

    auto shorter = slotsNamed("Generic Rhythm", 3);
    shorter->patternLength = 77;
    // Here the pattern would be longer than the 512 ticks to fill. The whole count is fitted to
    // 512, giving 8 / 2 = 4, and the old pattern length of 77 is kept.
    FitRhythmGenerator(shorter.get(), 512, 8, 1024);
    EXPECT_FLOAT_EQ(shorter->GetParamFixedValue(0), 4.0f) << "8 events over 512 ticks";
    EXPECT_EQ(shorter->patternLength, 77);

    auto tiny = slotsNamed("Generic Rhythm", 3);
    // A length of 100 is raised to 256, so 2 events give 2. Dividing by the real length would give
    // 5.12.
    FitRhythmGenerator(tiny.get(), 100, 2, 0);
    EXPECT_FLOAT_EQ(tiny->GetParamFixedValue(0), 2.0f) << "the length is at least 256";

    auto few = slotsNamed("Generic Rhythm", 3);
    // Scaling gives 1 * 256 / 4096, a sixteenth of an event, which is raised to one event in 256
    // ticks.
    FitRhythmGenerator(few.get(), 4096, 1, 256);
    EXPECT_FLOAT_EQ(few->GetParamFixedValue(0), 1.0f) << "at least one event in the pattern";
}

namespace {

// The chunk's bytes, exactly.
std::vector<uint8> mctrBytes(int32 controller, int32 status, int32 flags,
    const std::vector<std::pair<float, int32>>& points, bool extra, float extraValue, int32 countedPoints = -1)
{
    PBuffer buffer;
    buffer.AddInt32(int32('mctr'));
    buffer.AddUInt8(1);
    buffer.AddInt32(controller);
    buffer.AddInt32(status);
    buffer.AddInt32(0);
    buffer.AddInt32(flags);
    buffer.AddInt32(42);
    // The written count can be made to differ from the points that follow, to test a chunk that
    // claims too many. A negative argument writes the real number.
    buffer.AddInt32(countedPoints >= 0 ? countedPoints : int32(points.size()));
    for (auto [value, position] : points)
        buffer.AddFloat(value).AddInt32(position);
    // This marker is always written, and the float follows only when it is 1. A reader has to look
    // at it before reading on.
    buffer.AddInt16(extra ? 1 : 0);
    if (extra)
        buffer.AddFloat(extraValue);
    // Only the bytes up to the write position belong to the chunk; the buffer may hold more room
    // than that.
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// Reads the bytes into the curve, as a buffer of exactly their size.
status_t readChunk(MIDICCCurve& curve, const std::vector<uint8>& bytes)
{
    PBuffer view;
    // The view reads the caller's bytes in place, so they have to live until the read below is
    // done.
    view.SetView(bytes.data(), int32(bytes.size()));
    return curve.ReadControllerChunk(view);
}

} // namespace

TEST(LegacyCurveChunk, ReadsControllerStatusAndPoints)
{
    MIDICCCurve curve(-1);
    // Status 0xE0 overrides the controller number 200 and selects 128. Its values have 14 bits and
    // are divided by 16383, so 8192 becomes about 0.50003.
    ASSERT_EQ(readChunk(curve, mctrBytes(200, 0xE0, 0x7, {{16383.0f, 0}, {8192.0f, 512}}, true, 16383.0f)), P_OK);
    // Compared as uint8, because codes from 128 up would be negative in a signed byte.
    EXPECT_EQ(uint8(curve.controller), 128);
    EXPECT_EQ(curve.density, 128);
    EXPECT_EQ(curve.flags & 0x3, 0x3);
    EXPECT_EQ(curve.flags & 0x4, 0) << "only bits 0 and 1 are taken";
    EXPECT_EQ(curve.storedParameter, 42);
    ASSERT_EQ(curve.CountPoints(), 2);
    EXPECT_FLOAT_EQ(curve.points[0].value, 1.0f);
    EXPECT_EQ(curve.points[1].position, 512);
    EXPECT_FLOAT_EQ(curve.points[1].value, 8192.0f / 16383.0f);
    EXPECT_FLOAT_EQ(curve.fixedValue, 1.0f);

    struct Case {
        int32 controller;
        int32 status;
        int32 expected;
    };
    // For 0xD0 and 0xA0 the status alone decides, giving 131 and 132 whatever number was stored,
    // even -1 or 300. For 0xB0 the number counts: 7 stays 7, while 128, past the last controller,
    // becomes 1.
    for (const Case& c : std::vector<Case>{{7, 0xB0, 7}, {-1, 0xD0, 131}, {300, 0xA0, 132}, {128, 0xB0, 1}}) {
        MIDICCCurve read(-1);
        ASSERT_EQ(readChunk(read, mctrBytes(c.controller, c.status, 0, {{127.0f, 0}}, false, 0.0f)), P_OK);
        EXPECT_EQ(uint8(read.controller), c.expected) << c.controller;
        EXPECT_FLOAT_EQ(read.points[0].value, 1.0f) << "scaled by 1/127";
        EXPECT_FLOAT_EQ(read.fixedValue, 1.0f);
    }
    MIDICCCurve extra(-1);
    ASSERT_EQ(readChunk(extra, mctrBytes(10, 0xB0, 0, {}, true, 63.5f)), P_OK);
    // There are no points, so the value comes from the trailing float, with the same scale: 63.5 /
    // 127 = 0.5.
    EXPECT_FLOAT_EQ(extra.fixedValue, 0.5f);
}

TEST(LegacyCurveChunk, RefusesOtherTagsAndReadsOnlyThePointsThereAre)
{
    PBuffer wrongVersion;
    wrongVersion.AddInt32(int32('mctr')).AddUInt8(2);
    // Writing leaves the position at the end. It has to go back to 0, or the reader would fail for
    // lack of bytes and not because of the version.
    wrongVersion.SetPosition(0);
    MIDICCCurve curve(-1);
    EXPECT_EQ(curve.ReadControllerChunk(wrongVersion), P_ERROR);
    PBuffer other;
    other.AddInt32(int32('Mcrv')).AddUInt8(1);
    other.SetPosition(0);
    EXPECT_EQ(curve.ReadControllerChunk(other), P_ERROR);

    MIDICCCurve read(-1);
    // The count claims 50 million points while two of 8 bytes each follow. The reader must go by
    // the bytes that are left and not reserve or loop by the count.
    ASSERT_EQ(readChunk(read, mctrBytes(7, 0xB0, 0, {{64.0f, 0}, {127.0f, 256}}, false, 0.0f, 50000000)), P_OK);
    EXPECT_EQ(read.CountPoints(), 2) << "a count of millions reads the points there are";

    std::vector<uint8> truncated = mctrBytes(5, 0xB0, 0, {}, false, 0.0f);
    // Nine bytes hold the tag, the version and the controller number and end before the status.
    // What is there is kept, and the rest reads as absent without an error.
    truncated.resize(9);
    MIDICCCurve shortCurve(-1);
    EXPECT_EQ(readChunk(shortCurve, truncated), P_OK);
    EXPECT_EQ(shortCurve.controller, 5);
    EXPECT_EQ(shortCurve.CountPoints(), 0);
}

namespace {

// Stand-ins for generators whose fits run them: each makes a count of rhythm events that
// follows from its options as the comment says.
void makeEvents(PhraseApplyTarget target, int32 count)
{
    PhraseNoteList& rhythm = target.Instance()->def.rhythmNotes;
    // Starts the list anew, so repeated runs on one phrase do not add their events up and falsify
    // the count a search compares.
    rhythm.Reset(1024);
    for (int32 i = 0; i < count; i++)
        rhythm.AddEvent(PhraseNoteEvent(i, 1, 60, 100));
}

// The name is what the fitting recognizes, and the slot count has to cover every option the apply
// function reads.
void defineSlots(PhraseDef* definition, const char* name, int32 slots, PhraseApplyFunction apply)
{
    PhraseController& generator = *definition->generator;
    generator.name = name;
    for (int32 i = 0; i < slots; i++)
        generator.AddParam(-1)->flags = PhraseControllerParam::kFixed;
    generator.apply = apply;
}

// Option 0 over 10.
void defineToggle(PhraseDef* definition)
{
    defineSlots(definition, "Toggle Divisions", 1, [](PhraseController* c, PhraseApplyTarget target, HarmonyContext*) {
        // Whole division, so ten option values share a count: 70 to 79 all make 7 events.
        makeEvents(target, int32(c->GetParamFixedValue(0)) / 10);
    });
}

// Notes (option 1) times the division (option 4) plus one.
void defineEuclidean(PhraseDef* definition)
{
    defineSlots(definition, "Euclidean Rhythm", 5, [](PhraseController* c, PhraseApplyTarget target, HarmonyContext*) {
        // Slot 0 has no influence on the count here, so what a fit leaves in it shows how the fit
        // got there.
        makeEvents(target, int32(c->GetParamFixedValue(1)) * (int32(c->GetParamFixedValue(4)) + 1));
    });
}

// The sum of the first three options.
void defineSmooth(PhraseDef* definition)
{
    defineSlots(definition, "Smooth Rhythm", 3, [](PhraseController* c, PhraseApplyTarget target, HarmonyContext*) {
        makeEvents(target,
            int32(c->GetParamFixedValue(0) + c->GetParamFixedValue(1) + c->GetParamFixedValue(2)));
    });
}

constexpr GeneratorDefinition kSearchedGenerators[] = {defineToggle, defineEuclidean, defineSmooth};

} // namespace

// With known formulas for the counts, the exact option values a search settles on can be checked,
// not just the resulting count.
TEST(GeneratorCreation, FitsThatSearchRunTheirTemplates)
{
    BuildGeneratorTemplates(kSearchedGenerators);
    std::unique_ptr<PhraseController> toggle(CreateGeneratorController("Toggle Divisions"));
    FitRhythmGeneratorToCount(toggle.get(), 1024, 7);
    // 70 is the lowest of the ten values that make exactly 7, so a later value that is merely as
    // good must not replace it.
    EXPECT_EQ(toggle->GetParamFixedValue(0), 70.0f) << "the first value with the least excess";
    FitRhythmGeneratorToCount(toggle.get(), 1024, 26);
    // 26 events would need an option of 260. When no value tried gets there, the earlier result of
    // 70 must be left in place.
    EXPECT_EQ(toggle->GetParamFixedValue(0), 70.0f) << "no value reaches 26: unchanged";

    std::unique_ptr<PhraseController> euclid(CreateGeneratorController("Euclidean Rhythm"));
    FitRhythmGeneratorToCount(euclid.get(), 1024, 3);
    // Four quarters with one step each have room for 3 notes, and 3 * (0 + 1) = 3 confirms the
    // first try.
    EXPECT_EQ(euclid->GetParamFixedValue(0), 4.0f) << "3 notes in a step a quarter, taken as tried";
    EXPECT_EQ(euclid->GetParamFixedValue(1), 3.0f);
    EXPECT_EQ(euclid->GetParamFixedValue(4), 0.0f);
    FitRhythmGeneratorToCount(euclid.get(), 1024, 6);
    // For 6 notes the first try uses two steps a quarter, and 6 * (1 + 1) = 12 misses. The search
    // then finds 6 notes with division 0, which makes exactly 6.
    EXPECT_EQ(euclid->GetParamFixedValue(0), 7.0f) << "two steps a quarter give 12: searched";
    EXPECT_EQ(euclid->GetParamFixedValue(1), 6.0f);
    EXPECT_EQ(euclid->GetParamFixedValue(4), 0.0f);
    FitRhythmGeneratorToCount(euclid.get(), 1024, 20);
    // Four steps a quarter give 16 places in 1024 ticks, too few for 20, so there is no first try
    // to confirm.
    EXPECT_EQ(euclid->GetParamFixedValue(0), 21.0f) << "past four steps a quarter: searched";
    EXPECT_EQ(euclid->GetParamFixedValue(1), 20.0f);
    EXPECT_EQ(euclid->GetParamFixedValue(4), 0.0f);

    std::unique_ptr<PhraseController> smooth(CreateGeneratorController("Smooth Rhythm"));
    FitRhythmGeneratorToCount(smooth.get(), 1024, 5);
    // Several combinations add up to 5; the test pins the one the search keeps, 2 + 3 + 0.
    EXPECT_EQ(smooth->GetParamFixedValue(0), 2.0f);
    EXPECT_EQ(smooth->GetParamFixedValue(1), 3.0f);
    EXPECT_EQ(smooth->GetParamFixedValue(2), 0.0f);
    // The state that produced the best count must be handed back with the options, or a later run
    // of a random generator could give another count.
    EXPECT_NE(smooth->params[0].random.s0, 0u) << "the best run's random state";
    // Only EXPECT checks are used in this test, so this line is reached even when one of them
    // fails.
    FreeGeneratorTemplates();
}
