// PhraseController: adding slots, fixed and automated values, the pattern as a rhythm, Apply
// with its range visit, deep copies and the random states.
#include "music/phrases/PhraseController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/notes/MelodyEditorSettings.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

using Param = PhraseController::Param;

// Slots are appended with index -1, so their order is the order of the keys. Each one gets a label
// derived from its key, a callable action and the fixed flag; a slot fresh from AddParam has none
// of these.
PhraseController controllerWith(std::initializer_list<const char*> keys)
{
    PhraseController controller;
    for (const char* key : keys) {
        // The returned pointer is used only until the next AddParam, since adding a slot may move
        // the others.
        Param* slot = controller.AddParam(-1);
        slot->key = key;
        slot->label = PString(key).Plus(" label");
        std::string text = key;
        // The lambda owns its text by value, so the action stays callable after the loop variable
        // is gone and every copy of a slot has a real capture to carry along.
        slot->action = [text]() { (void)text; };
        slot->flags = Param::kFixed;
    }
    return controller;
}

// Copies the keys in slot order, so that a whole layout can be compared in one expectation.
std::vector<std::string> keysOf(const PhraseController& controller)
{
    std::vector<std::string> keys;
    for (const Param& slot : controller.params)
        keys.push_back(slot.key.String());
    return keys;
}

// Records which phrases an apply function saw, and whether it saw a range.
struct ApplyLog {
    // Ids in the order of the calls, so a comparison checks the order of the walk as well as its
    // members.
    std::vector<int32> ids;
    // Counts the calls that were handed the range request as a whole rather than one phrase.
    int32 ranges = 0;
};
// The apply function has no parameter for user data, so it finds its log here. The pointer must be
// set before Apply runs logApply, which uses it without a null check.
ApplyLog* sLog = nullptr;

// A target holds either a range or one phrase, so Instance() is read only after IsRange() has said
// no.
void logApply(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    if (target.IsRange())
        ++sLog->ranges;
    else
        sLog->ids.push_back(target.Instance()->id);
}

// Adds 1 per call, so transposeAmount tells how often the body ran on the phrase.
void transposeUp(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    if (PhraseInstance* instance = target.Instance())
        instance->transposeAmount += 1;
}

} // namespace

TEST(PhraseController, NewController)
{
    PhraseController controller;
    EXPECT_EQ(controller.CountParams(), 0);
    EXPECT_EQ(controller.params.GrowthStep(), 16);
    EXPECT_EQ(controller.color, 0xFFDDDDDDu);
    EXPECT_EQ(controller.fitParam2, 33);
    // The controller's own two random states are seeded from the start, while a new slot's state
    // below stays 0 until something seeds it.
    EXPECT_NE(controller.random.s0, 0u);
    EXPECT_NE(controller.cacheRandom.s0, 0u);
    for (int32 key : controller.cacheKey)
        EXPECT_EQ(key, -1);
    Param* slot = controller.AddParam(-1);
    EXPECT_EQ(slot->layoutHint, 100);
    EXPECT_FLOAT_EQ(slot->maxValue, 1.0f);
    EXPECT_FLOAT_EQ(slot->displayValues[1], 1.0f);
    EXPECT_EQ(slot->random.s0, 0u);
    // The cast through uint8 keeps the expected number positive: held in a signed byte, 253 would
    // read as -3.
    EXPECT_EQ(int32(uint8(slot->curve.controller)), 253);
    // Without the fixed flag a new slot counts as automated, which is why controllerWith sets the
    // flag itself.
    EXPECT_FALSE(slot->IsFixed());
}

TEST(PhraseController, AddParamInsertsBeforeTheIndexAndKeepsTheOthers)
{
    struct Case {
        int32 index;
        std::vector<std::string> keys;
    };
    // Index 0 and 1 insert before that slot. Index 2 equals the count and appends, and so do 7,
    // which lies beyond it, and -1.
    const std::vector<Case> cases = {
        {0, {"", "first", "second"}},
        {1, {"first", "", "second"}},
        {2, {"first", "second", ""}},
        {7, {"first", "second", ""}},
        {-1, {"first", "second", ""}},
    };
    for (const Case& c : cases) {
        PhraseController controller = controllerWith({"first", "second"});
        int32 calls = 0;
        // The counter replaces the helper's action to make this slot recognisable: after the
        // insertion has moved it, calling it must still reach this very capture.
        controller.params[1].action = [&calls]() { ++calls; };
        Param* added = controller.AddParam(c.index);
        EXPECT_TRUE(added->key.IsEmpty());
        // The new slot must start empty, with nothing left over from the slot that stood at its
        // index before.
        EXPECT_FALSE(added->action);
        EXPECT_EQ(keysOf(controller), c.keys) << c.index;
        // The index has to be looked up again: inserting at 0 or 1 moves "second" from 1 to 2,
        // while the appending cases leave it at 1.
        const int32 second = controller.IndexOfParam("second");
        EXPECT_EQ(controller.params[second].label, PString("second label"));
        // Calling an empty std::function throws, so the test stops here if the move lost the
        // action.
        ASSERT_TRUE(controller.params[second].action) << c.index;
        controller.params[second].action();
        EXPECT_EQ(calls, 1) << c.index;
        EXPECT_TRUE(controller.params[controller.IndexOfParam("first")].action);
    }
    // Growing past the first sixteen keeps every slot.
    PhraseController many;
    // Every insertion at 0 pushes the earlier slots back by one, so the last key, k39, ends in
    // front and k0 at index 39. With a growth step of 16, forty slots need more than one
    // enlargement.
    for (int32 i = 0; i < 40; ++i)
        many.AddParam(0)->key = PString::Format("k%d", i);
    EXPECT_EQ(many.CountParams(), 40);
    EXPECT_EQ(many.params[0].key, PString("k39"));
    EXPECT_EQ(many.params[39].key, PString("k0"));
}

TEST(PhraseController, SetAutomatedBothWays)
{
    struct Case {
        bool fixed;
        int32 points;
        bool on;
        bool fixedAfter;
        // Where the state changes, this is the low bit expected beside 0x10. Where it does not,
        // the row gives 0x10 and the comparison adds the fixed bit the curve started with.
        uint8 curveFlagsAfter;
        int32 pointsAfter;
    };
    const std::vector<Case> cases = {
        // To automation: a first point of the fixed value where the curve has none.
        {true, 0, true, false, 0x00, 1},
        {true, 2, true, false, 0x00, 2},
        {false, 2, false, true, 0x01, 2},
        // The state the slot already has: nothing.
        {false, 0, true, false, 0x10, 0},
        {true, 0, false, true, 0x10, 0},
    };
    for (const Case& c : cases) {
        Param slot;
        // 0x40 is a bit SetAutomated has no business with. It is set in both states to show that
        // only the fixed bit changes.
        slot.flags = c.fixed ? 0x41 : 0x40;
        slot.value = 100;
        // The curve carries its own copy of the fixed bit, which starts in step with the slot's,
        // and 0x10 as a bit that must survive.
        slot.curve.flags = 0x10 | (c.fixed ? 0x01 : 0x00);
        // The points have the value 50 and the slot 100, so a point made from the fixed value can
        // be told from the ones inserted here.
        for (int32 i = 0; i < c.points; ++i)
            slot.curve.InsertPoint(i * 256, 50, 1.0f, 0, false);
        slot.SetAutomated(c.on);
        EXPECT_EQ(slot.IsFixed(), c.fixedAfter);
        EXPECT_EQ(slot.flags & 0x40, 0x40u);
        if (c.fixed != c.fixedAfter)
            EXPECT_EQ(slot.curve.flags, uint8(0x10 | c.curveFlagsAfter));
        else
            EXPECT_EQ(slot.curve.flags, uint8(c.curveFlagsAfter | (c.fixed ? 0x01 : 0x00)));
        // Going to automation keeps existing points: two stay two, and only an empty curve gets
        // one. A slot that is automated already gets none, even with an empty curve. The count is
        // asserted because points[0] is read next.
        ASSERT_EQ(slot.CountCurvePoints(), c.pointsAfter);
        if (c.points == 0 && c.pointsAfter == 1) {
            EXPECT_EQ(slot.curve.points[0].position, 0);
            EXPECT_FLOAT_EQ(slot.curve.points[0].value, 100);
            EXPECT_FLOAT_EQ(slot.curve.points[0].tension, 1.0f);
        }
    }
}

TEST(PhraseController, ValuesOfFixedAndAutomatedSlots)
{
    PhraseController controller = controllerWith({"fixed", "automated", "empty"});
    controller.params[0].value = 100;
    // Switching a fixed slot to automation leaves a first point with its fixed value, so the curve
    // is cleared before the test sets its own points.
    controller.params[1].SetAutomated(true);
    controller.params[1].curve.Clear();
    controller.SetParamCurveValue(1, 256, 72);
    controller.SetParamCurveValue(1, 768, 144);
    controller.params[2].SetAutomated(true);
    controller.params[2].curve.Clear();
    struct Case {
        int32 index;
        int32 position;
        float value;
        // 0 stands for a fixed slot and 1 for an automated one. -1 marks an index without a slot,
        // where the flag is still true after the call, as it was before.
        int32 automated;
    };
    // Slot curves hold the option's own values, far outside 0..1.
    const std::vector<Case> cases = {
        {0, 5000, 100, 0},
        {1, 0, 72, 1},
        {1, 512, 108, 1},
        {1, 768, 144, 1},
        {1, 9000, 144, 1},
        {2, 100, 0, 1},
        {-1, 0, 0, -1},
        {3, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Starts as true, so a fixed slot passes only if the call writes false.
        bool automated = true;
        const float value = controller.GetParamValue(c.index, c.position, &automated);
        EXPECT_FLOAT_EQ(value, c.value) << c.index << " at " << c.position;
        EXPECT_EQ(automated, c.automated != 0) << c.index << " at " << c.position;
    }
    // The flag argument can be left out when only the value is wanted.
    EXPECT_FLOAT_EQ(controller.GetParamValue(1, 512), 108);

    // Clamped accessors and the curve reads.
    controller.SetParamValue(99, 7);
    EXPECT_FLOAT_EQ(controller.params[2].value, 7);
    controller.SetParamSecondValueByName("fixed", 3);
    controller.SetParamValueByName("missing", 1);
    // -5 is clamped to slot 0, whose second value was set by name above.
    EXPECT_FLOAT_EQ(controller.GetParamSecondValue(-5), 3);
    controller.SetParamThirdValue(0, 9);
    EXPECT_FLOAT_EQ(controller.GetParamValues(0)[2], 9);
    int32 position = 1;
    float value = 1;
    EXPECT_EQ(controller.GetParamCurvePointData(1, 1, &position, &value), P_OK);
    EXPECT_EQ(position, 768);
    // Slot 1 has only the points 0 and 1. The failed read overwrites the 768 and 144 of the call
    // before with zeros, so callers never see stale values.
    EXPECT_EQ(controller.GetParamCurvePointData(1, 2, &position, &value), P_ERROR);
    EXPECT_EQ(position, 0);
    EXPECT_FLOAT_EQ(value, 0);
    // Unlike the read with a status, this accessor clamps: -1 gives the first point and 9 the
    // last.
    EXPECT_EQ(controller.GetParamCurvePoint(1, -1), &controller.params[1].curve.points[0]);
    EXPECT_EQ(controller.GetParamCurvePoint(1, 9), &controller.params[1].curve.points[1]);
    // Appending returns the new point's index and does not sort: position 100 ends up behind 768.
    EXPECT_EQ(controller.AppendParamCurvePoint(1, 100, 5, 0), 2);
    EXPECT_EQ(controller.params[1].curve.points[2].position, 100);
    // There is no slot 3, and the three points of slot 1 must outlive the call.
    controller.RemoveParamAutomation(3);
    EXPECT_EQ(controller.CountParamCurvePoints(1), 3);
    controller.RemoveParamAutomation(1);
    EXPECT_EQ(controller.CountParamCurvePoints(1), 0);
}

TEST(PhraseController, PatternAsRhythm)
{
    struct Case {
        int32 patternLength;
        int32 lengthOverride;
        int32 expectedLength;
    };
    // The note ends at 300: without a length the list ends on the next quarter.
    const std::vector<Case> cases = {{0, 0, 512}, {0, 640, 640}, {1024, 0, 1024}, {1024, 96, 96}, {-2, 0, 512}};
    for (const Case& c : cases) {
        PhraseController controller;
        controller.patternLength = c.patternLength;
        controller.patternLengthOverride = c.lengthOverride;
        controller.patternNotes = std::make_unique<PhraseNoteList>(1024);
        PhraseNoteEvent note;
        // Pitch fields, offset and expr all get values other than their neutral ones, so the
        // checks below can tell a reset from a copy.
        note.Init(200, 100, 2, 1, -1, 1);
        note.level = 254;
        note.offset = 5;
        note.expr = 0.5f;
        controller.patternNotes->AppendEvent(note);
        // The list arrives with a length and an event of its own. Both must be replaced, not added
        // to.
        PhraseNoteList rhythm(77);
        rhythm.AppendEvent(PhraseNoteEvent(0, 1, 60, 1));
        controller.GetPatternRhythm(rhythm);
        EXPECT_EQ(rhythm.len, c.expectedLength) << c.patternLength << " " << c.lengthOverride;
        ASSERT_EQ(rhythm.CountEvents(), 1);
        const PhraseNoteEvent& event = rhythm.events[0];
        EXPECT_EQ(event.start, 200);
        EXPECT_EQ(event.length, 100);
        EXPECT_EQ(event.flags, 0x4010u);
        // Of what the note carried, start, length and level pass into the rhythm. The offset falls
        // back to 0, expr to 1 and the pitch to 0.
        EXPECT_EQ(event.offset, 0);
        EXPECT_FLOAT_EQ(event.expr, 1.0f);
        EXPECT_EQ(event.level, 254);
        EXPECT_EQ(event.note_index, 0);
        EXPECT_EQ(event.steps, 0);
        EXPECT_EQ(event.semi, 0);
        EXPECT_EQ(event.oct, 0);
    }
    PhraseController withoutPattern;
    PhraseNoteList rhythm(77);
    rhythm.AppendEvent(PhraseNoteEvent(0, 1, 60, 1));
    // A controller without a pattern still empties the list, so the caller cannot mistake old
    // events for a rhythm.
    withoutPattern.GetPatternRhythm(rhythm);
    EXPECT_TRUE(rhythm.IsEmpty());
}

TEST(PhraseController, ApplyRunsTheBodyUnlessBypassed)
{
    PhraseInstance phrase(nullptr);
    PhraseController controller;
    // No apply function is set yet, so the call must come back without touching the phrase.
    controller.Apply(&phrase, nullptr);
    EXPECT_EQ(phrase.transposeAmount, 0);
    controller.apply = transposeUp;
    // RangeMode holds for one call only. Apply clears it even when the controller is bypassed and
    // the body does not run, so it cannot leak into the next application.
    controller.flags = PhraseControllerFlags::Bypassed | PhraseControllerFlags::RangeMode;
    controller.Apply(&phrase, nullptr);
    EXPECT_EQ(phrase.transposeAmount, 0);
    EXPECT_EQ(controller.flags, PhraseControllerFlags::Bypassed);
    controller.flags = 0;
    controller.Apply(&phrase, nullptr);
    EXPECT_EQ(phrase.transposeAmount, 1);
}

TEST(PhraseController, RangeApplicationsVisitThePhrasesThatReachIntoTheRange)
{
    struct Placed {
        int32 position;
        int32 length;
        // Relative to position and negative when notes sound before the phrase begins: 2100 - 200
        // = 1900.
        int32 earliestStart;
    };
    // The range is [1000, 2000).
    const std::vector<Placed> placed = {
        {0, 500, 0},       // ends before the range: passed over
        {0, 1000, 0},      // ends at its start: visited
        {800, 400, 0},     // reaches into it
        {1500, 100, 0},    // inside
        {2100, 100, -200}, // its notes start at 1900, inside
        {2000, 100, 0},    // starts at the end: the walk stops
        {2500, 100, -900}, // not reached
    };
    TObjectList<PhraseInstance*> phrases;
    for (int32 i = 0; i < int32(placed.size()); ++i) {
        auto* phrase = new PhraseInstance(nullptr);
        phrase->id = i;
        phrase->position = placed[i].position;
        phrase->resizedLength = placed[i].length;
        phrase->earliestStart = placed[i].earliestStart;
        phrases.Add(phrase);
    }
    // The request refers to the list by address, so the list has to outlive both Apply calls and
    // the visit.
    PhraseRangeRequest request;
    request.phrases = &phrases;
    request.from = 1000;
    request.to = 2000;
    ApplyLog log;
    sLog = &log;
    PhraseController controller;
    controller.apply = logApply;
    controller.flags = PhraseControllerFlags::RangeMode;
    controller.Apply(&request, nullptr);
    // Without HandlesRange, Apply calls the body once for every phrase visited, in list order.
    EXPECT_EQ(log.ids, (std::vector<int32>{1, 2, 3, 4}));
    EXPECT_EQ(log.ranges, 0);
    EXPECT_EQ(controller.flags, 0u);

    // A controller that handles ranges gets the request itself, once.
    log = ApplyLog();
    // The log is assigned anew in place, so sLog still points to it. RangeMode must be set again
    // because the call before cleared it; HandlesRange stays set after the call.
    controller.flags = PhraseControllerFlags::RangeMode | PhraseControllerFlags::HandlesRange;
    controller.Apply(&request, nullptr);
    EXPECT_TRUE(log.ids.empty());
    EXPECT_EQ(log.ranges, 1);
    EXPECT_EQ(controller.flags, PhraseControllerFlags::HandlesRange);

    // The helper alone walks the same phrases.
    std::vector<int32> visited;
    VisitPhrasesInRange(request, [&visited](PhraseInstance* phrase) { visited.push_back(phrase->id); });
    EXPECT_EQ(visited, (std::vector<int32>{1, 2, 3, 4}));
    // The log is a local of this test, so the global must not keep its address.
    sLog = nullptr;
}

TEST(PhraseController, CopiesAreDeepAndTheCategoryStaysWithItsController)
{
    // Each kind of owned part is filled in, since a pointer copied as it is would leave two
    // controllers holding the same object.
    PhraseController source = controllerWith({"a"});
    source.name = "Source";
    source.category = kVariationVelocity;
    source.flags = PhraseControllerFlags::Container;
    source.patternNotes = std::make_unique<PhraseNoteList>(512, 128);
    source.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
    source.phraseList->Add(new PhraseDef);
    source.phraseList->First()->length = 768;
    source.phraseCache = std::make_unique<TObjectList<PhraseInstance*>>();
    source.phraseCache->Add(new PhraseInstance(nullptr));
    source.percussionTracks = std::make_unique<PhraseController::PercussionTrackList>();
    source.percussionTracks->Add(new PhraseController::PercussionTrackInfo);
    // The track owns a controller of its own, so a deep copy has to recurse into it.
    source.percussionTracks->First()->generator = std::make_unique<PhraseController>(controllerWith({"g"}));
    source.sourceDef = std::make_unique<PhraseDef>();
    source.sourceDef->name = "Learn";
    source.melodySettings = std::make_unique<MelodyEditorSettings>();
    source.cacheKey[2] = 7;

    const PhraseController copy(source);
    // The copy constructor starts with category 0, whatever the source has; assignment below keeps
    // the category the target already had.
    EXPECT_EQ(copy.category, 0);
    EXPECT_EQ(copy.name, PString("Source"));
    ASSERT_NE(copy.patternNotes, nullptr);
    // The addresses must differ while the contents agree. The same pair of checks follows for the
    // listed phrase and the track's generator.
    EXPECT_NE(copy.patternNotes.get(), source.patternNotes.get());
    EXPECT_EQ(copy.patternNotes->CountEvents(), source.patternNotes->CountEvents());
    ASSERT_NE(copy.phraseList, nullptr);
    EXPECT_EQ(copy.phraseList->First()->length, 768);
    EXPECT_NE(copy.phraseList->First(), source.phraseList->First());
    ASSERT_NE(copy.phraseCache, nullptr);
    EXPECT_EQ(copy.phraseCache->Count(), 1);
    ASSERT_NE(copy.percussionTracks, nullptr);
    EXPECT_NE(copy.percussionTracks->First()->generator.get(), source.percussionTracks->First()->generator.get());
    EXPECT_EQ(copy.percussionTracks->First()->generator->params[0].key, PString("g"));
    ASSERT_NE(copy.sourceDef, nullptr);
    EXPECT_EQ(copy.sourceDef->name, PString("Learn"));
    EXPECT_NE(copy.melodySettings, nullptr);
    EXPECT_EQ(copy.cacheKey[2], 7);
    EXPECT_TRUE(copy.params[0].action);

    PhraseController assigned;
    assigned.category = kVariationPitch;
    // The target already owns a definition, which the assignment has to replace with a copy of the
    // source's.
    assigned.sourceDef = std::make_unique<PhraseDef>();
    assigned = source;
    EXPECT_EQ(assigned.category, kVariationPitch);
    EXPECT_EQ(assigned.sourceDef->name, PString("Learn"));
    // Assigning a controller to itself must not release its slots before they are copied.
    assigned = assigned;
    EXPECT_EQ(assigned.CountParams(), 1);

    // Without a phrase list the cache is not copied, and owned parts the target had go.
    PhraseController plain;
    // Copied from the full source first, so every pointer checked below is set before the empty
    // controller is assigned.
    PhraseController target = source;
    target = plain;
    EXPECT_EQ(target.phraseList, nullptr);
    EXPECT_EQ(target.phraseCache, nullptr);
    EXPECT_EQ(target.percussionTracks, nullptr);
    EXPECT_EQ(target.sourceDef, nullptr);
    EXPECT_EQ(target.melodySettings, nullptr);
    EXPECT_EQ(target.patternNotes, nullptr);
}

TEST(PhraseController, ReseedReachesWhatTheControllerOwns)
{
    PhraseController controller = controllerWith({"a", "b"});
    // Known states are planted so that a change shows. Slot 1 keeps its initial 0, which reseeding
    // must turn into something else.
    controller.params[0].random = {1, 1};
    controller.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
    auto* listed = new PhraseDef;
    listed->generator = std::make_unique<PhraseController>(controllerWith({"x"}));
    listed->generator->params[0].random = {5, 5};
    controller.phraseList->Add(listed);
    controller.percussionTracks = std::make_unique<PhraseController::PercussionTrackList>();
    // Track 0 is unlocked and track 1 locked. Both start with the same state, so only the lock can
    // explain a difference afterwards.
    for (bool locked : {false, true}) {
        auto* track = new PhraseController::PercussionTrackInfo;
        track->locked = locked;
        track->generator = std::make_unique<PhraseController>(controllerWith({"y"}));
        track->generator->params[0].random = {9, 9};
        controller.percussionTracks->Add(track);
    }
    controller.Reseed();
    EXPECT_NE(controller.params[0].random.s0, 1u);
    EXPECT_NE(controller.params[1].random.s0, 0u);
    // A listed phrase is also marked for regeneration, since its generator's slots got new states.
    EXPECT_NE(listed->flags & PhraseDefFlags::NeedsRegeneration, 0u);
    EXPECT_NE(listed->generator->params[0].random.s0, 5u);
    EXPECT_NE(controller.percussionTracks->ItemAt(0)->generator->params[0].random.s0, 9u);
    EXPECT_EQ(controller.percussionTracks->ItemAt(1)->generator->params[0].random.s0, 9u);

    // Both words of a slot's state must stay below 2^48. The values are random, so one draw proves
    // little and the test repeats it.
    for (int32 i = 0; i < 20; ++i) {
        controller.SeedParamRandom(1);
        EXPECT_EQ(controller.params[1].random.s0 >> 48, 0u);
        EXPECT_EQ(controller.params[1].random.s1 >> 48, 0u);
    }
}

TEST(PhraseController, PatternNotesFromARhythm)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int32, int32>> notes;
        // The rhythm's own length; 0 leaves the length to be worked out from the notes.
        int32 listLength;
        // The length asked for; 0 means no wish, and the rhythm's length is taken.
        int32 length;
        // The pitch whose rhythm is wanted; -1 takes the notes of all pitches.
        int16 filter;
        int32 patternLength;
        std::vector<std::pair<int32, int32>> pattern;
    };
    // Starts 0 and 8 fall together and the first length, 100, stays. In the tiled cases a rhythm
    // of 256 ticks fills 1000 with copies at 0, 256, 512 and 768, two notes each. With a length of
    // 100 the note at 128 lies outside, so only the first remains.
    const std::vector<Case> cases = {
        {"an empty list", {}, 0, 0, -1, 64, {{0, 64}}},
        {"notes of one start become one", {{0, 100}, {8, 40}, {256, 128}}, 512, 0, -1, 512, {{0, 100}, {256, 128}}},
        {"a lone short event lasts 64 ticks", {{16, 10}}, 0, 0, -1, 64, {{0, 64}}},
        // The latest event moves to 0, where a start already is: it is passed over.
        {"a rhythm shorter than 64 ticks", {{0, 10}, {20, 10}}, 0, 0, -1, 64, {{0, 10}}},
        {"tiled up to the length", {{0, 64}, {128, 64}}, 256, 1000, -1, 1000,
            {{0, 64}, {128, 64}, {256, 64}, {384, 64}, {512, 64}, {640, 64}, {768, 64}, {896, 64}}},
        {"tiled up to a length inside the rhythm", {{0, 64}, {128, 64}}, 256, 100, -1, 100, {{0, 64}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList notes(c.listLength);
        for (const auto& [start, length] : c.notes)
            notes.AppendEvent(PhraseNoteEvent(start, length, 64, 90));
        PhraseController controller;
        controller.SetPatternNotesFiltered(notes, c.length, c.filter);
        EXPECT_EQ(controller.patternLength, c.patternLength) << c.what;
        ASSERT_NE(controller.patternNotes, nullptr) << c.what;
        std::vector<std::pair<int32, int32>> pattern;
        for (const PhraseNoteEvent& event : controller.patternNotes->events) {
            pattern.emplace_back(event.start, event.length);
            // The source notes have pitch 64, but each pattern note gets 60: a pattern keeps only
            // the rhythm.
            EXPECT_EQ(event.note_index, 60) << c.what;
            EXPECT_NE(event.flags & NOTE_ABSOLUTE, 0u) << c.what;
        }
        EXPECT_EQ(pattern, c.pattern) << c.what;
    }
    // Only the rhythm of the filtered note.
    PhraseNoteList notes(512);
    notes.AppendEvent(PhraseNoteEvent(0, 64, 36, 100));
    notes.AppendEvent(PhraseNoteEvent(128, 64, 38, 100));
    notes.AppendEvent(PhraseNoteEvent(256, 64, 36, 100));
    PhraseController drum;
    // Only the note at 128 has pitch 38. It keeps its place and is not moved to 0, unlike the lone
    // short event above.
    drum.SetPatternNotesFiltered(notes, 0, 38);
    ASSERT_EQ(drum.patternNotes->CountEvents(), 1);
    EXPECT_EQ(drum.patternNotes->events[0].start, 128);
    PhraseController all;
    // The plain setter does not filter, so the notes of both pitches come through.
    all.SetPatternNotes(notes, 0);
    EXPECT_EQ(all.patternNotes->CountEvents(), 3);
}
