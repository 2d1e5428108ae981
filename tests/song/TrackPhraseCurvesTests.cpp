// A track curve's edits carried to the curves of its controller in the phrases and their notes:
// rescaling with the narrowest range, collecting (phrases without a curve set too), the walks
// leaving sets without the controller as they were, the velocity curve with and without
// merging, and the time map thinned before the curves move through it and undone after.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseDef.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

constexpr int8 kVolume = 7;
constexpr int8 kPan = 10;

// A curve of the controller in the set (made when missing) with one point per value, 64 ticks
// apart from 0.
MIDICCCurve* addCurve(std::unique_ptr<MIDICCCurveSet>& set, int8 controller, std::initializer_list<float> values)
{
    // The set is made only for the first curve, so a phrase or note that never gets one keeps a
    // null pointer, the state the walk test checks for afterwards.
    if (set == nullptr)
        set = std::make_unique<MIDICCCurveSet>();
    MIDICCCurve* curve = set->AddCurve(controller, 1, false, -1);
    int32 position = 0;
    for (float value : values) {
        curve->InsertPoint(position, value, 1.0f, MIDICCCurve::kShapePower, false);
        position += 64;
    }
    return curve;
}

// Returns the event stored at the end of the list, not the local one, so a caller can still change
// the note in place, as the velocity test does with its mark flag.
PhraseNoteEvent& addNote(PhraseNoteList& notes, int32 start, uint8 level)
{
    PhraseNoteEvent event;
    event.Init(start, 128, 0, 0, 0, 0);
    // The level goes in after Init, so the value given is the one appended whatever Init writes.
    event.level = level;
    notes.AppendEvent(event);
    return notes.events[notes.CountEvents() - 1];
}

std::vector<float> valuesOf(const MIDICCCurve& curve)
{
    std::vector<float> values;
    for (const MIDICCCurvePoint& point : curve.points)
        values.push_back(point.value);
    return values;
}

std::vector<int32> positionsOf(const MIDICCCurve& curve)
{
    std::vector<int32> positions;
    for (const MIDICCCurvePoint& point : curve.points)
        positions.push_back(point.position);
    return positions;
}

// A track curve of CC 7 and two phrases: the first (at 1024) with a curve set holding CC 7 and
// CC 1, notes at 256 (a set with CC 7), 512 (no set) and 768 (a set with CC 10 only); the second
// (at 4096) without a curve set, a note at 128 whose set holds CC 7.
struct CurvedTrack {
    Song song;
    Track* track = nullptr;
    PhraseInstance* first = nullptr;
    PhraseInstance* second = nullptr;
    // The curve pointers own nothing. The curves live in the sets of the track, the phrases and
    // the notes, so these stay good only while the fixture lives and no walk replaces a curve.
    MIDICCCurve* trackCurve = nullptr;
    MIDICCCurve* firstPhraseCurve = nullptr;
    MIDICCCurve* firstNoteCurve = nullptr;
    MIDICCCurve* secondNoteCurve = nullptr;

    CurvedTrack()
    {
        track = AddPlainTrack(song);
        trackCurve = track->AddCurve(kVolume, 0);
        // The CC 7 values of the whole fixture run from 0.2 on the first phrase's curve to 0.8 on
        // its first note's. The fractions in the rescaling test come from these numbers, so
        // changing one here means changing them there.
        trackCurve->InsertPoint(0, 0.4f, 1.0f, MIDICCCurve::kShapePower, false);
        trackCurve->InsertPoint(256, 0.6f, 1.0f, MIDICCCurve::kShapePower, false);

        first = PutPhrase(*track, 1024, 1024);
        firstPhraseCurve = addCurve(first->def.curves, kVolume, {0.2f, 0.5f});
        addCurve(first->def.curves, 1, {0.9f});
        addNote(first->def.notes, 256, 100);
        addNote(first->def.notes, 512, 100);
        addNote(first->def.notes, 768, 100);
        // All three notes are appended before one of them gets a curve set, so no later append
        // touches the events the curve pointers lead into.
        firstNoteCurve = addCurve(first->def.notes.events[0].curves, kVolume, {0.8f});
        addCurve(first->def.notes.events[2].curves, kPan, {0.1f});

        second = PutPhrase(*track, 4096, 1024);
        addNote(second->def.notes, 128, 100);
        secondNoteCurve = addCurve(second->def.notes.events[0].curves, kVolume, {0.3f, 0.7f});
    }

    // The order is fixed: track, phrase, first phrase's note, second phrase's note. The snapshot
    // test relies on index 3 being the second phrase's note curve.
    std::vector<MIDICCCurve*> curvesOfVolume() const
    {
        return {trackCurve, firstPhraseCurve, firstNoteCurve, secondNoteCurve};
    }
};

} // namespace

TEST(TrackPhraseCurves, RescalingMapsEveryCurveFromTheirCommonRange)
{
    struct Case {
        float lowest;
        float highest;
        float expectedLowest;
        float expectedHighest;
    };
    // A range without width is opened to 0.01: 0.5..0.5 becomes 0.5..0.51, while 0.995..0.995
    // becomes 0.99..1.0 because the upper end may not pass 1. A reversed range is kept as given
    // and turns the curves upside down.
    for (const Case& c : std::vector<Case>{
             {0.5f, 0.5f, 0.5f, 0.51f},
             {0.995f, 0.995f, 0.99f, 1.0f},
             {0.3f, 0.7f, 0.3f, 0.7f},
             {0.9f, 0.1f, 0.9f, 0.1f},
         }) {
        SCOPED_TRACE(testing::Message() << "to " << c.lowest << ".." << c.highest);
        CurvedTrack t;
        float lowest = 0;
        float highest = 0;
        // The 0 is the curve's index in the track's set, not a controller number. Collecting and
        // flag setting take the controller number instead.
        t.track->GetControllerValueRange(0, &lowest, &highest);
        EXPECT_FLOAT_EQ(lowest, 0.2f);
        EXPECT_FLOAT_EQ(highest, 0.8f);

        t.track->RescaleController(0, c.lowest, c.highest);
        // The lowest value lies on the phrase curve and the highest on a note's: both ends of
        // the common range land on the new ends.
        EXPECT_NEAR(t.firstPhraseCurve->points[0].value, c.expectedLowest, 1e-5);
        EXPECT_NEAR(t.firstNoteCurve->points[0].value, c.expectedHighest, 1e-5);
        const float span = c.expectedHighest - c.expectedLowest;
        // The track's 0.4 lies (0.4 - 0.2) / 0.6 = 1/3 up the old range and the second note's 0.7
        // lies 5/6 up. For 0.9..0.1 the span is -0.8, so they land at about 0.633 and 0.233.
        EXPECT_NEAR(t.trackCurve->points[0].value, c.expectedLowest + span / 3, 1e-5);
        EXPECT_NEAR(t.secondNoteCurve->points[1].value, c.expectedLowest + span * 5 / 6, 1e-5);
        t.track->GetControllerValueRange(0, &lowest, &highest);
        // The range is reported in ascending order even after a reversed rescale, hence the min
        // and max.
        EXPECT_NEAR(lowest, std::min(c.expectedLowest, c.expectedHighest), 1e-5);
        EXPECT_NEAR(highest, std::max(c.expectedLowest, c.expectedHighest), 1e-5);
    }
}

TEST(TrackPhraseCurves, CollectingTakesPhraseCurvesAndTheCurvesOfTheirNotes)
{
    CurvedTrack t;
    TList<MIDICCCurve*> found;
    // The list starts with the track's own curve in it, which is missing from the expected result:
    // collecting empties the list first and leaves the track's curve out.
    found.Add(t.trackCurve);
    t.track->CollectControllerCurves(kVolume, found);

    // The second phrase has no curve set of its own and still gives its note's curve; the
    // notes without a set or without a CC 7 curve give nothing.
    const std::vector<MIDICCCurve*> expected{t.firstPhraseCurve, t.firstNoteCurve, t.secondNoteCurve};
    ASSERT_EQ(found.Count(), int32(expected.size()));
    for (int32 i = 0; i < found.Count(); ++i)
        EXPECT_EQ(found.ItemAt(i), expected[i]) << i;
    // Collecting also writes each found curve's start in song ticks: the phrase position, plus the
    // note's start for a note's curve. The second phrase's note gives 4096 + 128 = 4224.
    EXPECT_EQ(t.firstPhraseCurve->timeOffset, 1024);
    EXPECT_EQ(t.firstNoteCurve->timeOffset, 1024 + 256);
    EXPECT_EQ(t.secondNoteCurve->timeOffset, 4096 + 128);

    // The same list is used again, so a count of one also shows that the three volume curves were
    // cleared out of it.
    t.track->CollectControllerCurves(kPan, found);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.ItemAt(0)->controller, kPan);
    EXPECT_EQ(found.ItemAt(0)->timeOffset, 1024 + 768);
}

TEST(TrackPhraseCurves, TheWalksAddNoCurveToSetsWithoutTheController)
{
    struct Case {
        const char* name;
        std::function<void(Track&)> walk;
    };
    // Each walk runs alone on a new fixture, so restoring is also tried on curves that never had a
    // snapshot taken.
    const std::vector<Case> cases{
        {"collect",
            [](Track& track) {
                TList<MIDICCCurve*> found;
                track.CollectControllerCurves(kVolume, found);
            }},
        {"mark", [](Track& track) { track.SetControllerCurveFlag(kVolume, true); }},
        {"unmark", [](Track& track) { track.SetControllerCurveFlag(kVolume, false); }},
        {"propagate flags", [](Track& track) { track.PropagateCurveFlags(0); }},
        {"snapshot", [](Track& track) { track.SnapshotControllerCurves(0); }},
        {"restore", [](Track& track) { track.RestoreControllerCurves(0); }},
        {"range",
            [](Track& track) {
                float lowest = 0;
                float highest = 0;
                track.GetControllerValueRange(0, &lowest, &highest);
            }},
        {"rescale", [](Track& track) { track.RescaleController(0, 0.1f, 0.9f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurvedTrack t;
        c.walk(*t.track);
        PhraseDef& first = t.first->def;
        EXPECT_EQ(first.curves->Count(), 2);
        EXPECT_EQ(first.notes.events[0].curves->Count(), 1);
        EXPECT_EQ(first.notes.events[1].curves, nullptr);
        // Asserted rather than expected, because the next lines dereference this set. It must
        // still hold its pan curve and have gained no volume curve.
        ASSERT_NE(first.notes.events[2].curves, nullptr);
        ASSERT_EQ(first.notes.events[2].curves->Count(), 1);
        EXPECT_EQ(first.notes.events[2].curves->ItemAt(0)->controller, kPan);
        EXPECT_EQ(t.second->def.curves, nullptr);
        EXPECT_EQ(t.second->def.notes.events[0].curves->Count(), 1);
    }
}

TEST(TrackPhraseCurves, FlagsReachPhraseCurvesAndNoteCurvesAsTold)
{
    CurvedTrack t;
    t.track->SetControllerCurveFlag(kVolume, true);
    EXPECT_EQ(t.firstPhraseCurve->flags & 0x20, 0x20);
    // Marking by controller number reaches the curves of phrases but stops short of those of their
    // notes.
    EXPECT_EQ(t.firstNoteCurve->flags & 0x20, 0);
    // Unmarking clears more than marking sets: 0x40 is put on by hand and must go together with
    // 0x20.
    t.firstPhraseCurve->flags |= 0x40;
    t.track->SetControllerCurveFlag(kVolume, false);
    EXPECT_EQ(t.firstPhraseCurve->flags & 0x60, 0);

    // Propagating drops 0x80 from the track's curve itself and gives the remaining bits to the
    // phrase and note curves. The check is for equality, so leftover bits on a target would fail
    // it.
    t.trackCurve->flags = 0x80 | 0x20 | MIDICCCurve::kFlagFixedValue;
    t.track->PropagateCurveFlags(0);
    for (MIDICCCurve* curve : t.curvesOfVolume())
        EXPECT_EQ(curve->flags, 0x20 | MIDICCCurve::kFlagFixedValue);

    // Outside the set nothing changes.
    t.trackCurve->flags = 0x80;
    // Index 1 is one past the only curve and -1 is below the first. Had either reached the curve,
    // its 0x80 would have been dropped as above.
    t.track->PropagateCurveFlags(1);
    t.track->PropagateCurveFlags(-1);
    EXPECT_EQ(t.trackCurve->flags, 0x80);
    EXPECT_EQ(t.firstNoteCurve->flags, 0x20 | MIDICCCurve::kFlagFixedValue);
}

TEST(TrackPhraseCurves, RestoringBringsBackTheValuesOfTheSnapshot)
{
    CurvedTrack t;
    std::vector<std::vector<float>> before;
    for (MIDICCCurve* curve : t.curvesOfVolume())
        before.push_back(valuesOf(*curve));
    // Taking a snapshot propagates the flags as well, which is why the second note's curve holds
    // 0x20 but not 0x80 afterwards.
    t.trackCurve->flags = 0x80 | 0x20;
    t.track->SnapshotControllerCurves(0);
    EXPECT_EQ(t.secondNoteCurve->flags, 0x20);

    t.track->RescaleController(0, 0.0f, 0.1f);
    // Shows that the rescale reached the last curve: 0.3 and 0.7 become about 0.017 and 0.083.
    // Without this, restoring could pass by doing nothing.
    EXPECT_NE(valuesOf(*t.secondNoteCurve), before[3]);
    t.track->RestoreControllerCurves(0);
    std::vector<std::vector<float>> after;
    for (MIDICCCurve* curve : t.curvesOfVolume())
        after.push_back(valuesOf(*curve));
    // The floats are compared exactly, so restoring has to bring back the stored values; scaling
    // back by calculation could leave rounding errors.
    EXPECT_EQ(after, before);
}

TEST(TrackPhraseCurves, MergedVelocitiesKeepTheLoudestAtEachPosition)
{
    struct Case {
        std::vector<uint8> levels;
        bool merge;
        std::vector<float> expected;
    };
    // Both orders of 64 and 100 are merged, so keeping merely the first or the last note at a
    // position would fail one of them. Unmerged, the points stay in note order.
    for (const Case& c : std::vector<Case>{
             {{64, 100}, true, {100.0f / 127}},
             {{100, 64}, true, {100.0f / 127}},
             {{64, 100}, false, {64.0f / 127, 100.0f / 127}},
         }) {
        SCOPED_TRACE(testing::Message() << "merge " << c.merge << ", first " << int(c.levels[0]));
        Song song;
        Track* track = AddPlainTrack(song);
        PhraseInstance* phrase = PutPhrase(*track, 512, 1024);
        for (uint8 level : c.levels)
            addNote(phrase->def.notes, 256, level);

        MIDICCCurve* curve = track->BuildVelocityCurve(c.merge, false, 5);
        ASSERT_EQ(curve, track->curve);
        EXPECT_EQ(curve->controller, MIDICCCurve::kNoteOnVelocity);
        EXPECT_EQ(curve->density, MIDICCCurve::kDensityFixedPositions);
        EXPECT_EQ(curve->userByte, 5);
        ASSERT_EQ(curve->CountPoints(), int32(c.expected.size()));
        for (int32 i = 0; i < curve->CountPoints(); ++i) {
            EXPECT_EQ(curve->points[i].position, 512 + 256);
            EXPECT_NEAR(curve->points[i].value, c.expected[i], 1e-6);
        }
        if (!c.merge) {
            // An unmerged point leads back to its note in the phrase's list, and its offset is the
            // phrase position: 768 - 512 gives the note's own start of 256. A merged point stands
            // for several notes and names none.
            EXPECT_EQ(curve->points[1].noteEvent, &phrase->def.notes.events[1]);
            EXPECT_EQ(curve->points[1].eventOffset, 512);
        } else {
            EXPECT_EQ(curve->points[0].noteEvent, nullptr);
        }
    }
}

TEST(TrackPhraseCurves, VelocitiesComeFromPlainPhrasesOrFromEveryPhraseGeneratedNotes)
{
    Song song;
    Track* track = AddPlainTrack(song);
    PhraseInstance* plain = PutPhrase(*track, 0, 1024);
    // The two lists of each phrase get different starts and levels, so the positions of the built
    // points tell which list was read.
    addNote(plain->def.notes, 0, 64).flags |= NOTE_CURVE_MARK;
    addNote(plain->baseNotes, 64, 50);
    PhraseInstance* generated = PutPhrase(*track, 1024, 1024, PhraseDefFlags::Generator);
    addNote(generated->def.notes, 0, 100);
    addNote(generated->baseNotes, 128, 90);

    MIDICCCurve* built = track->BuildVelocityCurve(false, false, 0);
    // With the second argument false, the plain phrase gives its definition's notes and the
    // generator phrase gives nothing. The note's mark passes to its point.
    EXPECT_EQ(positionsOf(*built), std::vector<int32>{0});
    EXPECT_TRUE(built->points[0].IsMarked());

    // A curve handed in is used instead of the track's and becomes one of individual events.
    MIDICCCurve given(MIDICCCurve::kNoteOnVelocity);
    // This old point must be gone after building, which shows that a curve handed in is emptied
    // first.
    given.InsertPoint(5000, 1.0f, 1.0f, MIDICCCurve::kShapePower, false);
    EXPECT_EQ(track->BuildVelocityCurve(false, true, 3, &given), &given);
    EXPECT_EQ(given.density, MIDICCCurve::kDensityFixedPositions);
    // With the second argument true, the base notes of both phrases are read: 0 + 64 and 1024 +
    // 128.
    EXPECT_EQ(positionsOf(given), (std::vector<int32>{64, 1024 + 128}));
    EXPECT_NEAR(given.points[1].value, 90.0f / 127, 1e-6);
    EXPECT_EQ(positionsOf(*track->curve), std::vector<int32>{0});
}

TEST(TrackPhraseCurves, ADenseTimeMapIsThinnedAndRestoringBringsThePointsBack)
{
    Song song;
    Track* track = AddPlainTrack(song);
    MIDICCCurve* volume = track->AddCurve(kVolume, 0);
    for (int32 position : {0, 256, 512, 1024})
        volume->InsertPoint(position, 0.5f, 1.0f, MIDICCCurve::kShapePower, false);
    MIDICCCurve* velocity = track->AddCurve(MIDICCCurve::kNoteOnVelocity, 0);
    velocity->InsertPoint(512, 0.5f, 1.0f, MIDICCCurve::kShapePower, false);

    TArray<MIDICCTimeMapEntry> map;
    // Some entries are close together and even run backwards, as 64 to 200 is followed by 200 to
    // 64. Each dropped entry comes at most 200 ticks after the last one kept, while kept entries
    // are at least 256 apart.
    for (const MIDICCTimeMapEntry& entry : std::vector<MIDICCTimeMapEntry>{
             {0, 0}, {64, 200}, {200, 64}, {256, 512}, {300, 600}, {768, 1024}, {800, 2000}, {1280, 1536}})
        map.Add(entry);
    track->RemapCurveTimes(map);

    std::vector<std::pair<int32, int32>> kept;
    for (const MIDICCTimeMapEntry& entry : map)
        kept.emplace_back(entry.oldPosition, entry.newPosition);
    EXPECT_EQ(kept, (std::vector<std::pair<int32, int32>>{{0, 0}, {256, 512}, {768, 1024}, {1280, 1536}}));
    // Points between entries are interpolated over the thinned map: 512 is halfway from 256 to 768
    // and lands halfway from 512 to 1024, at 768. With the entry 800 to 2000 still in, the point
    // at 1024 would land near 1783 instead of 1280.
    EXPECT_EQ(positionsOf(*volume), (std::vector<int32>{0, 512, 768, 1280}));
    // The note-on velocity curve does not move with the map, though 512 lies inside it.
    EXPECT_EQ(positionsOf(*velocity), std::vector<int32>{512});

    track->RestoreCurveTimes();
    EXPECT_EQ(positionsOf(*volume), (std::vector<int32>{0, 256, 512, 1024}));
}

TEST(TrackPhraseCurves, ATimeMapIsLeftAloneWithoutCurvePoints)
{
    Song song;
    Track* track = AddPlainTrack(song);
    TArray<MIDICCTimeMapEntry> map;
    map.Add(MIDICCTimeMapEntry{0, 0});
    // Ten ticks apart, this entry would be thinned out if the map were worked on at all.
    map.Add(MIDICCTimeMapEntry{10, 10});
    track->RemapCurveTimes(map);
    EXPECT_EQ(map.Count(), 2);
    // A curve without points counts the same as no curve.
    track->AddCurve(kVolume, 0);
    track->RemapCurveTimes(map);
    EXPECT_EQ(map.Count(), 2);
}
