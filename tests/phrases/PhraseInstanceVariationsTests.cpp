// A placed phrase's transposition setters and searches, its list of variations (adding with
// the reference track, deleting, moving, applying marked and unmarked ones), its curves, the
// doublings of a chord's voicing and its note ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlacedPhraseFixture.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseController.h"

namespace {

// Returned by value, since AddController() stores a copy and does not need the definition
// afterwards. The one parameter lets tests write params[0].
PhraseController namedVariation(const char* name, uint32 flags = 0, float value = 0)
{
    PhraseController variation;
    variation.name = name;
    variation.flags = flags;
    variation.AddParam(-1)->value = value;
    return variation;
}

std::vector<std::string> namesOf(const PhraseInstance& phrase)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < phrase.CountControllers(); ++i)
        names.push_back(phrase.GetController(i)->name.String());
    return names;
}

// Global because the callback below has no parameter through which a test could pass its own list.
// It has to be cleared before variations are applied.
std::vector<std::string> applied;

// Adds a suffix when the target names no phrase, so that comparing the names also fails if the
// phrase was not passed on.
void recordApplication(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    applied.push_back(std::string(controller->name.String()) + (target.Instance() != nullptr ? "" : " without phrase"));
}

} // namespace

TEST(PhraseInstanceTransposition, SettersAndSearches)
{
    struct Case {
        const char* what;
        int32 note;
        // Search kind: 0 SetTranspose(amount, mode), 1 AutoTranspose, 2 AutoTransposeInRange over
        // the first quarter.
        int32 kind;
        float target;
        int32 amount;
        int32 mode;
        int32 result;
        int32 amountAfter;
        int32 modeAfter;
    };
    const std::vector<Case> cases = {
        {"an amount of 128 or more is refused", 72, 0, 0, 130, -1, 0, 3, 1},
        {"a negative mode keeps the mode", 72, 0, 0, 5, -1, 0, 5, 1},
        {"both taken", 72, 0, 0, -7, 3, 0, -7, 3},
        {"72 towards 66.5: the tie between 66 and 67 goes up", 72, 1, 66.5f, 0, 2, -5, -5, 2},
        {"a target met exactly", 72, 1, 70, 0, 2, -2, -2, 2},
        {"upwards to the note above", 60, 1, 64.5f, 0, -1, 5, 5, 1},
        {"downwards the search runs out at -60", 72, 1, 11.5f, 0, 2, -60, -60, 2},
        {"upwards the search runs out and gives 0", 60, 1, 200, 0, 2, 0, 0, 2},
        {"a try that sounds nothing ends with 0, the amount as tried", 10, 1, -100, 0, 2, 0, -10, 2},
        {"in a range at most 48 down; the amount stays as last tried", 72, 2, 20, 0, 2, -48, -48, 2},
        {"in a range the tie also goes up", 72, 2, 66.5f, 0, 2, -5, -6, 2},
    };
    // Trace for 72 towards 66.5: -5 gives 67 and -6 gives 66, both 0.5 away, and the higher note
    // wins, so the result is -5. AutoTranspose() then stores -5, while the range search leaves the
    // -6 it tried last. After a range search the return value and the stored amount can thus
    // differ.
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        // The second note, 20 higher, starts at 512 and so lies outside the range 0 to 256; the
        // range search must reach its result from the first note alone.
        auto phrase = song.Place(0, 1024, {{0, 128, c.note}, {512, 128, c.note + 20}});
        // Non-default values, so that kept and replaced can be told apart. The search results
        // count from the note as written, 72, not from the 75 this amount would give: -2 meets the
        // target 70 exactly.
        phrase->transposeAmount = 3;
        phrase->transposeMode = 1;
        int32 result = 0;
        if (c.kind == 0) {
            phrase->SetTranspose(c.amount, c.mode, false);
        } else if (c.kind == 1) {
            // Only the first note plays: the second is taken out of the phrase.
            phrase->workingNotes.RemoveEvent(1);
            result = phrase->AutoTranspose(c.target, c.mode);
        } else {
            result = phrase->AutoTransposeInRange(0, 256, c.target, c.mode);
        }
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(phrase->GetTransposeAmount(), c.amountAfter) << c.what;
        EXPECT_EQ(phrase->GetTransposeMode(), c.modeAfter) << c.what;
    }
}

// A search with nothing to measure returns 0: no notes, no track, a position past the song, or no
// note in the range.
TEST(PhraseInstanceTransposition, SearchesWithoutWhatTheyNeed)
{
    PlacedPhraseSong song;
    auto empty = song.Place(0, 1024, {});
    EXPECT_EQ(empty->AutoTranspose(60, 2), 0);
    auto offTrack = song.Place(0, 1024, {{0, 128, 72}});
    offTrack->track = nullptr;
    // A leftover amount, to show that a failed search also resets it to 0.
    offTrack->transposeAmount = 4;
    EXPECT_EQ(offTrack->AutoTranspose(60, 2), 0);
    EXPECT_EQ(offTrack->GetTransposeAmount(), 0);
    auto pastTheSong = song.Place(8192, 1024, {{0, 128, 72}});
    EXPECT_EQ(pastTheSong->AutoTranspose(60, 2), 0);
    auto silentRange = song.Place(0, 1024, {{512, 128, 72}});
    EXPECT_EQ(silentRange->AutoTransposeInRange(0, 256, 60, 2), 0);
    EXPECT_EQ(silentRange->GetTransposeAmount(), 0);
    // Invalidation marks the track when asked.
    song.track->dirty = false;
    offTrack->track = song.track;
    offTrack->SetTranspose(2, 0, true);
    EXPECT_TRUE(song.track->dirty);
}

// The steps share one phrase, and their expected lists build on one another, so a step cannot be
// moved or removed alone.
TEST(PhraseInstanceVariations, AddingDeletingAndMoving)
{
    PlacedPhraseSong song;
    auto phrase = song.Place(0, 1024, {});
    struct Step {
        const char* what;
        // 'a' add name at index, 'd' delete index, 'n' delete by name with index, 'u' up, 'w' down,
        // 'x' delete all.
        char operation;
        const char* name;
        int32 index;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"appended", 'a', "A", -1, {"A"}},
        {"past the end appends", 'a', "B", 7, {"A", "B"}},
        {"inserted before the index", 'a', "C", 1, {"A", "C", "B"}},
        {"the first does not move up", 'u', nullptr, 0, {"A", "C", "B"}},
        {"the last does not move down", 'w', nullptr, 2, {"A", "C", "B"}},
        {"the last moves up", 'u', nullptr, 2, {"A", "B", "C"}},
        {"the first moves down", 'w', nullptr, 0, {"B", "A", "C"}},
        {"outside the list nothing moves", 'u', nullptr, 9, {"B", "A", "C"}},
        {"a second A at the end", 'a', "A", -1, {"B", "A", "C", "A"}},
        {"by name at a matching index", 'n', "A", 3, {"B", "A", "C"}},
        {"by name at another index: the first of the name", 'n', "C", 0, {"B", "A"}},
        {"by a name none has", 'n', "Z", 0, {"B", "A"}},
        {"by index outside the list", 'd', nullptr, 2, {"B", "A"}},
        {"by index", 'd', nullptr, 0, {"A"}},
        {"all", 'x', nullptr, 0, {}},
    };
    // Deleting by name prefers the entry at the given index: in B, A, C, A the name A with index 3
    // removes the last one. Where the index holds another name, as index 0 with C, the first entry
    // of that name goes instead. An index past the end appends when adding and does nothing when
    // moving or deleting.
    for (const Step& step : steps) {
        switch (step.operation) {
        case 'a': {
            // Destroyed at the end of the step, while the phrase's list lives on, so
            // AddController() has to store its own copy.
            const PhraseController definition = namedVariation(step.name);
            PhraseController* copy = phrase->AddController(&definition, step.index);
            EXPECT_NE(copy, &definition) << step.what;
            EXPECT_EQ(copy->name, PString(step.name)) << step.what;
            break;
        }
        case 'd': phrase->DeleteController(step.index); break;
        case 'n': phrase->DeleteControllerByName(step.name, step.index); break;
        case 'u': phrase->MoveControllerUp(step.index); break;
        case 'w': phrase->MoveControllerDown(step.index); break;
        case 'x': phrase->DeleteControllers(); break;
        }
        EXPECT_EQ(namesOf(*phrase), step.expected) << step.what;
    }
    EXPECT_EQ(phrase->GetController(-1), nullptr);
    EXPECT_EQ(phrase->GetController(0), nullptr);
    EXPECT_EQ(phrase->AddController(nullptr, 0), nullptr);
}

// The reference is resolved when the variation is added. That takes a phrase on a track and
// another track in the song; otherwise layoutHint stays as the definition had it, at 100.
TEST(PhraseInstanceVariations, ATrackReferenceTakesTheReferenceTracksId)
{
    PhraseController follow = namedVariation("Follow Track Rhythm", PhraseControllerFlags::TrackReference);
    PhraseController swing = namedVariation("Swing");
    follow.params[0].layoutHint = 100;
    swing.params[0].layoutHint = 100;
    struct Case {
        const char* what;
        bool rhythmTrack;
        bool onTrack;
        bool referenced;
    };
    for (const Case& c : std::vector<Case>{{"with a rhythm track", true, true, true},
             {"the song holds no other track", false, true, false}, {"off the track", true, false, false}}) {
        PlacedPhraseSong song;
        Track* rhythm = nullptr;
        if (c.rhythmTrack) {
            rhythm = new Track(Track::kKindRhythm, 0, nullptr, &song.song, false);
            song.song.AppendTrack(rhythm);
            ASSERT_NE(rhythm->GetId(), 100);
        }
        auto phrase = song.Place(0, 1024, {});
        if (!c.onTrack)
            phrase->track = nullptr;
        // The id is read just for the referenced row, as rhythm is null in the row without a
        // rhythm track.
        const int32 expected = c.referenced ? rhythm->GetId() : 100;
        EXPECT_EQ(phrase->AddController(&follow, -1)->params[0].layoutHint, expected) << c.what;
        EXPECT_EQ(phrase->AddController(&swing, -1)->params[0].layoutHint, 100) << c.what;
    }
}

TEST(PhraseInstanceVariations, MarkedAndUnmarkedApplyInListOrderAroundARender)
{
    PlacedPhraseSong song;
    auto phrase = song.Place(0, 1024, {{0, 128, 60}});
    // Variations with this flag are left to ApplyMarkedControllers() and skipped by
    // ApplyUnmarkedControllers(). The four are added alternately, so the result shows that list
    // order holds within both groups.
    const uint32 marked = PhraseControllerFlags::AppliedAfterSpans;
    for (const auto& [name, flags] : std::vector<std::pair<const char*, uint32>>{
             {"first before", 0}, {"first after", marked}, {"second before", 0}, {"second after", marked}}) {
        PhraseController definition = namedVariation(name, flags);
        definition.apply = recordApplication;
        phrase->AddController(&definition, -1);
    }
    applied.clear();
    phrase->ApplyUnmarkedControllers(nullptr);
    // Written by the test, not by Render(): had rendering applied a variation itself, its name
    // would appear as an extra entry.
    applied.push_back("render");
    const Scale major("Major", 0, nullptr);
    phrase->Render(0, 1024, nullptr, &major, true, false, false);
    phrase->ApplyMarkedControllers(nullptr);
    EXPECT_EQ(applied,
        (std::vector<std::string>{"first before", "second before", "render", "first after", "second after"}));
    // The two variations applied after rendering do not count here; one with NeedsNextPhrase does.
    EXPECT_FALSE(phrase->HasFlaggedController());
    PhraseController next = namedVariation("Needs the next phrase", PhraseControllerFlags::NeedsNextPhrase);
    phrase->AddController(&next, 0);
    EXPECT_TRUE(phrase->HasFlaggedController());
}

TEST(PhraseInstanceVariations, CurvesAreAddedToTheDefinition)
{
    PhraseInstance phrase(nullptr);
    MIDICCCurve* first = phrase.AddCurve(7, 0);
    ASSERT_NE(phrase.def.curves, nullptr);
    // Index 1 lands in front of the single curve, at ItemAt(0), unlike AddController(), where
    // index 1 puts C after A. An index past the end, such as 99, appends.
    MIDICCCurve* before = phrase.AddCurve(10, 1);
    MIDICCCurve* appended = phrase.AddCurve(11, 99);
    ASSERT_EQ(phrase.def.curves->Count(), 3);
    EXPECT_EQ(phrase.def.curves->ItemAt(0), before);
    EXPECT_EQ(phrase.def.curves->ItemAt(1), first);
    EXPECT_EQ(phrase.def.curves->ItemAt(2), appended);
}

TEST(PhraseInstanceVariations, VoicingDoublings)
{
    const Scale major("Major", 0, nullptr);
    BasicChord voiced("tmp");
    // After the @ come the chord notes, separated by semicolons, with their octaves: note 0 has 0,
    // 1 and -1, note 1 has 0, and note 2 has 0 and 2. Octave 0 is the note itself; the others
    // become copies.
    voiced.SetInversionText("Doubled@0,1,-1;0;0,2");
    BasicChord plain("tmp");
    struct Case {
        const char* what;
        const BasicChord* chord;
        uint32 flags;
        int32 index;
        int16 rendered;
        // The octaves of the events after the doubling, in order.
        std::vector<int32> octaves;
    };
    const std::vector<Case> cases = {
        {"chord note 0 doubled an octave up and down", &voiced, NOTE_CHORD, 0, 60, {0, 1, -1}},
        {"an index equal to the voicing's count is chord note 0", &voiced, NOTE_CHORD, 3, 72, {0, 1, -1}},
        {"a negative index counts from the end", &voiced, NOTE_CHORD, -1, 55, {0, 2}},
        {"chord note 1 has no further octave", &voiced, NOTE_CHORD, 1, 64, {0}},
        {"a silent note is not doubled", &voiced, NOTE_CHORD, 0, -1000, {0}},
        {"an absolute note is not doubled", &voiced, NOTE_ABSOLUTE, 0, 60, {0}},
        {"a chord without a voicing", &plain, NOTE_CHORD, 0, 60, {0}},
        {"no chord", nullptr, NOTE_CHORD, 0, 60, {0}},
    };
    // The index wraps around the voicing's three notes: 3 becomes 0, and -1 becomes 2, which gives
    // the octaves 0 and 2.
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        PhraseNoteEvent event(0, 64, 60, 100);
        event.flags = c.flags;
        event.note_index = int8(c.index);
        event.note_rendered = c.rendered;
        event.curves = std::make_unique<MIDICCCurveSet>();
        event.curves->AddCurve(7, 1, false, -1)->InsertPoint(0, 0.5f, 0, 0, false);
        phrase.workingNotes.AddEvent(event);
        // An event after the doubled one, to show that the copies are sorted in at their start and
        // not put at the end.
        phrase.workingNotes.AddEvent(PhraseNoteEvent(512, 64, 70, 100));
        phrase.AddVoicingDoublings(c.chord);
        // Sorted by start: the later note ends the list.
        const int32 count = phrase.workingNotes.CountEvents();
        ASSERT_EQ(count, int32(c.octaves.size()) + 1) << c.what;
        EXPECT_EQ(phrase.workingNotes.events[count - 1].start, 512) << c.what;
        // The original keeps its octave; each copy has its own curves and the removal mark.
        std::vector<int32> octaves;
        for (int32 i = 0; i < count - 1; ++i) {
            const PhraseNoteEvent& result = phrase.workingNotes.events[i];
            // A copy is recognised by NOTE_REMOVE, which has to go together with a non-zero
            // octave; the original has neither.
            const bool copy = (result.flags & NOTE_REMOVE) != 0;
            EXPECT_EQ(copy, result.oct != 0) << c.what << " " << i;
            ASSERT_NE(result.curves, nullptr) << c.what << " " << i;
            EXPECT_EQ(result.curves->Count(), 1) << c.what << " " << i;
            octaves.push_back(result.oct);
        }
        std::vector<int32> expected = c.octaves;
        // The order among events with the same start is not part of the test, so both sides are
        // sorted before comparing.
        std::sort(expected.begin(), expected.end());
        std::sort(octaves.begin(), octaves.end());
        EXPECT_EQ(octaves, expected) << c.what;
    }
    // Every copy owns its curve set.
    PhraseInstance phrase(nullptr);
    PhraseNoteEvent event(0, 64, 60, 100);
    event.flags = NOTE_CHORD;
    event.curves = std::make_unique<MIDICCCurveSet>();
    event.curves->AddCurve(7, 1, false, -1)->InsertPoint(0, 0.5f, 0, 0, false);
    phrase.workingNotes.AddEvent(event);
    phrase.AddVoicingDoublings(&voiced);
    ASSERT_EQ(phrase.workingNotes.CountEvents(), 3);
    // The curve counts checked above would also hold for a shared set; distinct addresses rule
    // that out.
    EXPECT_NE(phrase.workingNotes.events[0].curves.get(), phrase.workingNotes.events[1].curves.get());
    EXPECT_NE(phrase.workingNotes.events[1].curves.get(), phrase.workingNotes.events[2].curves.get());
}

TEST(PhraseInstanceNoteRanges, EntriesAndOutputs)
{
    struct Case {
        const char* what;
        bool base;
        // Entry 0 is the base range and entry 1 the working one; base selects which is asked for.
        // An empty entry is filled from the other.
        PhraseInstance::NoteRange entries[2];
        int16 lowest;
        int16 highest;
        int16 expectedLowest;
        int16 expectedHighest;
        PhraseInstance::NoteRange expectedEntry;
    };
    // Highest first, then lowest. With the ends crossed like this, the first note to widen the
    // range sets both.
    const PhraseInstance::NoteRange empty{-256, 256};
    const std::vector<Case> cases = {
        {"an empty entry takes the other's range", true, {empty, {70, 40}}, 255, 255, 40, 70, {70, 40}},
        {"the working entry from the base", false, {{70, 40}, empty}, 255, 255, 40, 70, {70, 40}},
        {"outputs already wider stay", true, {{70, 40}, empty}, 30, 80, 30, 80, {70, 40}},
        {"outputs inside are widened", true, {{70, 40}, empty}, 50, 60, 40, 70, {70, 40}},
        {"one unset output", true, {{70, 40}, empty}, 255, 60, 40, 70, {70, 40}},
        {"both empty: the outputs stay", true, {empty, empty}, 255, 255, 255, 255, empty},
    };
    // An output of 255 means unset and is replaced: taken as a number, a highest of 255 would stay
    // above 70. Other outputs are just widened, so 50 to 60 becomes 40 to 70 while 30 to 80 stays.
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.noteRanges[0] = c.entries[0];
        phrase.noteRanges[1] = c.entries[1];
        int16 lowest = c.lowest;
        int16 highest = c.highest;
        phrase.GetNoteRange(c.base, &lowest, &highest);
        EXPECT_EQ(lowest, c.expectedLowest) << c.what;
        EXPECT_EQ(highest, c.expectedHighest) << c.what;
        const PhraseInstance::NoteRange& entry = phrase.noteRanges[c.base ? 0 : 1];
        EXPECT_EQ(entry.lowest, c.expectedEntry.lowest) << c.what;
        EXPECT_EQ(entry.highest, c.expectedEntry.highest) << c.what;
    }

    PhraseInstance phrase(nullptr);
    phrase.noteRanges[0] = {70, 40};
    phrase.ResetNoteRange(true);
    EXPECT_EQ(phrase.noteRanges[0].highest, -256);
    EXPECT_EQ(phrase.noteRanges[0].lowest, 256);
    // Of these rendered values, -1000 (silent) and 130 (above 127, the top MIDI note) are left
    // out, while 0 counts as a note, so the range is 0 to 64.
    for (const int16 note : {int16(64), int16(-1000), int16(130), int16(48), int16(0)}) {
        PhraseNoteEvent event(0, 64, 60, 100);
        event.note_rendered = note;
        phrase.workingNotes.AddEvent(event);
    }
    int16 lowest = 255;
    int16 highest = 255;
    phrase.GetRenderedNoteRange(&lowest, &highest);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 64);
    EXPECT_EQ(phrase.noteRanges[1].lowest, 0);
    EXPECT_EQ(phrase.noteRanges[1].highest, 64);
}

TEST(PhraseInstanceNoteRanges, LowestAndHighestOfAnArray)
{
    // Both extremes occur twice, so the index shows that the first one wins: 1 for -3 and 2 for 9.
    const int16 values[] = {5, -3, 9, -3, 9};
    int32 index = -1;
    EXPECT_EQ(LowestOf(5, values, &index), -3);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(HighestOf(5, values, &index), 9);
    EXPECT_EQ(index, 2);
    // With a count of 0 the result is 1000 or -1000 and the index goes to 0, so the index alone
    // does not tell that an element was found. A null index pointer is accepted.
    EXPECT_EQ(LowestOf(0, values, &index), 1000);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(HighestOf(0, values, nullptr), -1000);
}
