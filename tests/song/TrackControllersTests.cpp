// The track's controller list and its curves: look-ups at the ends, moves at the ends, the
// fixed controller kept on, only "Expression" kept, copies between tracks (none from a folder),
// and the curve order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "tests/song/TrackRecordFixtures.h"

namespace {

// Returns a bare pointer that the tests pass straight to InsertController; this helper keeps no
// hold on it. The flags default to 0, so a controller has special bits only where a test asks for
// them.
PhraseController* named(const char* name, uint32 flags = 0)
{
    auto* controller = new PhraseController;
    controller->name = name;
    controller->flags = flags;
    return controller;
}

std::vector<std::string> controllerNames(const Track& track)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < track.CountControllers(); ++i)
        names.push_back(track.GetController(i)->name.String());
    return names;
}

std::vector<int32> curveControllers(const Track& track)
{
    // Reads controller numbers in the order the set holds them, so one comparison checks both
    // which curves exist and how they are ordered.
    std::vector<int32> numbers;
    for (int32 i = 0; i < track.CountCurves(); ++i)
        numbers.push_back(track.GetCurve(i)->controller);
    return numbers;
}

// A track with no standing controller.
struct BareTrack {
    Song song;
    Track* track = nullptr;
    // The track is appended to the song straight away, and this struct has no delete for it: the
    // pointer is only a way to reach it.
    explicit BareTrack(int32 kind = Track::kKindInstrument)
    {
        track = new Track(kind, 1, nullptr, &song, false);
        song.AppendTrack(track);
        // A new instrument track can already hold "Expression", as the copy test below shows, so
        // the list is emptied to let tests count from zero.
        track->DeleteAllControllers();
        // Cleared last, so that a raised flag later comes from the test's own calls and not from
        // this setup.
        track->controllersChanged = false;
    }
};

} // namespace

TEST(TrackControllers, LookUpsAndMovesAtTheEnds)
{
    BareTrack t;
    Track& track = *t.track;
    PhraseController* first = named("Expression");
    PhraseController* middle = named("Transpose");
    PhraseController* last = named("Staccato-Legato");
    // Index -1 appends. The next two calls insert at 0 and at 1, which puts the three in list
    // order although the last one went in first.
    track.InsertController(last, -1);
    track.InsertController(first, 0);
    track.InsertController(middle, 1);
    EXPECT_EQ(controllerNames(track), (std::vector<std::string>{"Expression", "Transpose", "Staccato-Legato"}));
    // Both indexes just outside the list, -1 and the count itself, give null.
    EXPECT_EQ(track.GetController(-1), nullptr);
    EXPECT_EQ(track.GetController(track.CountControllers()), nullptr);
    EXPECT_EQ(track.FindController("Transpose"), middle);
    EXPECT_EQ(track.FindController("Swing"), nullptr);
    EXPECT_TRUE(track.IsLastController(last));
    EXPECT_FALSE(track.IsLastController(middle));

    // The inserts above count as changes, so the flag is lowered here; the check after the moves
    // then shows that reordering does not raise it.
    track.controllersChanged = false;
    // The first cannot go up and the last cannot go down. Both calls leave the order alone, and so
    // does a null controller.
    track.MoveControllerUp(first);
    track.MoveControllerDown(last);
    track.MoveControllerUp(nullptr);
    EXPECT_EQ(controllerNames(track), (std::vector<std::string>{"Expression", "Transpose", "Staccato-Legato"}));
    track.MoveControllerDown(first);
    EXPECT_EQ(controllerNames(track), (std::vector<std::string>{"Transpose", "Expression", "Staccato-Legato"}));
    // From Transpose, Expression, Staccato-Legato the last one swaps with its neighbour, giving
    // Transpose, Staccato-Legato, Expression.
    track.MoveControllerUp(last);
    EXPECT_EQ(controllerNames(track), (std::vector<std::string>{"Transpose", "Staccato-Legato", "Expression"}));
    EXPECT_FALSE(track.controllersChanged);

    EXPECT_TRUE(track.RemoveController(middle));
    // The controller is no longer in the list, so a second removal reports false.
    EXPECT_FALSE(track.RemoveController(middle));
    EXPECT_TRUE(track.controllersChanged);
    // Removal only takes the controller out of the list. The object still exists, and the test
    // frees it itself.
    delete middle;
    EXPECT_EQ(controllerNames(track), (std::vector<std::string>{"Staccato-Legato", "Expression"}));
}

TEST(TrackControllers, AnEmptyListCountsAnAbsentControllerAsLast)
{
    BareTrack t;
    // Lives on the stack and is only asked about; it must not be inserted.
    PhraseController absent;
    EXPECT_TRUE(t.track->IsLastController(&absent));
    // A null insert adds nothing, yet it still raises the changed flag.
    t.track->InsertController(nullptr, 0);
    EXPECT_EQ(t.track->CountControllers(), 0);
    EXPECT_TRUE(t.track->controllersChanged);
}

TEST(TrackControllers, SwitchingOffKeepsTheFixedControllerOn)
{
    BareTrack t;
    // 0x4 is the bit that only this controller gets, and it is the one expected to stay on when
    // the others are bypassed.
    t.track->InsertController(named("Expression", 0x4), -1);
    t.track->InsertController(named("Transpose"), -1);
    t.track->DisableControllers();
    EXPECT_EQ(t.track->GetController(0)->flags & PhraseControllerFlags::Bypassed, 0u);
    EXPECT_NE(t.track->GetController(1)->flags & PhraseControllerFlags::Bypassed, 0u);
    t.track->EnableControllers();
    EXPECT_EQ(t.track->GetController(1)->flags & PhraseControllerFlags::Bypassed, 0u);
}

TEST(TrackControllers, OnlyExpressionIsKept)
{
    BareTrack t;
    // Called on an empty list: nothing can be removed, but the flag that BareTrack lowered is
    // raised all the same.
    t.track->RemoveNonExpressionControllers();
    EXPECT_TRUE(t.track->controllersChanged);
    for (const char* name : {"Expression", "Transpose", "Staccato-Legato"})
        t.track->InsertController(named(name), -1);
    t.track->RemoveNonExpressionControllers();
    EXPECT_EQ(controllerNames(*t.track), (std::vector<std::string>{"Expression"}));
}

TEST(TrackControllers, CopiesGoThroughTheRecordsAndNeverFromAFolder)
{
    // Declared before the song so that it is destroyed after it, and is still there while the song
    // and its tracks go away.
    TrackRecordLibraries libraries;
    Song song;
    // These tracks are not made through BareTrack, so they keep the controllers they start with.
    // That is where the "Expression" in the expected lists comes from.
    auto* source = new Track(Track::kKindInstrument, 1, nullptr, &song, false);
    auto* target = new Track(Track::kKindInstrument, 2, nullptr, &song, false);
    auto* folder = new Track(Track::kKindFolder, 3, nullptr, &song, false);
    for (Track* track : {source, target, folder})
        song.AppendTrack(track);
    source->InsertController(CreateSwingController(), -1);
    source->AddCurve(7, 0)->InsertPoint(0, 0.5f, 1.0f, 0, false);
    source->AddCurve(10, 0)->InsertPoint(256, 0.25f, 1.0f, 0, false);
    target->AddCurve(1, 0);

    // A folder as the source leaves the target as it was: its own "Expression" and its curve for
    // controller 1 both stay.
    target->CopyControllersFrom(folder);
    target->CopyCurvesFrom(folder);
    EXPECT_EQ(controllerNames(*target), (std::vector<std::string>{"Expression"}));
    EXPECT_EQ(curveControllers(*target), (std::vector<int32>{1}));
    // The folder's list is recorded and not assumed, so the test holds whatever a folder starts
    // with.
    const std::vector<std::string> folderHad = controllerNames(*folder);
    folder->CopyControllersFrom(source);
    EXPECT_EQ(controllerNames(*folder), folderHad);

    target->dirty = false;
    target->CopyControllersFrom(source);
    // One "Expression", not two, although both tracks had one before the copy.
    EXPECT_EQ(controllerNames(*target), (std::vector<std::string>{"Expression", "Swing"}));
    // Different pointers show that each track has its own object, so editing one track leaves the
    // other alone.
    EXPECT_NE(target->GetController(1), source->GetController(1));
    EXPECT_TRUE(target->dirty);
    target->CopyCurvesFrom(source);
    // The target's earlier curve for controller 1 is gone: copying curves replaces the set and
    // does not merge into it.
    EXPECT_EQ(curveControllers(*target), (std::vector<int32>{7, 10}));
    EXPECT_EQ(target->GetCurve(1)->points[0].position, 256);
    EXPECT_NE(target->GetCurve(0), source->GetCurve(0));
    // No line here sets this flag, so it has to come from AddCurve or from the copy.
    EXPECT_NE(target->GetCurve(0)->flags & MIDICCCurve::kFlagSendCurrent, 0);
}

TEST(TrackCurves, OrderMarksAndTheEmptySet)
{
    BareTrack t;
    Track& track = *t.track;
    EXPECT_FALSE(track.IsFirstCurve(7));
    // 255 is the answer when there is no next curve.
    EXPECT_EQ(track.NextCurveController(7), 255);
    EXPECT_EQ(track.GetCurve(0), nullptr);
    track.AddCurve(7, 1);
    EXPECT_TRUE(track.IsFirstCurve(7));
    EXPECT_TRUE(track.HasCurve(7));
    EXPECT_FALSE(track.HasCurve(10));
    track.AddCurve(10, 0);
    track.AddCurve(1, 1);
    // Added as 7, 10, 1 but read back as 1, 7, 10, so the order of adding is not the order of the
    // set.
    EXPECT_EQ(curveControllers(track), (std::vector<int32>{1, 7, 10}));
    EXPECT_TRUE(track.IsLastCurve(10));
    track.MoveCurveUp(1);
    track.MoveCurveDown(10);
    EXPECT_EQ(curveControllers(track), (std::vector<int32>{1, 7, 10}));
    // Moving 1 down gives 7, 1, 10; moving 10 up then gives 7, 10, 1.
    track.MoveCurveDown(1);
    track.MoveCurveUp(10);
    EXPECT_EQ(curveControllers(track), (std::vector<int32>{7, 10, 1}));
    track.MarkAllCurves();
    EXPECT_NE(track.GetCurve(2)->flags & 0x20, 0);
    // Set by hand to show that unmarking clears this bit as well as 0x20; the mask 0x60 below
    // tests the two together.
    track.GetCurve(2)->flags |= 0x40;
    track.UnmarkAllCurves();
    EXPECT_EQ(track.GetCurve(2)->flags & 0x60, 0);
    track.ClearCurves();
    EXPECT_EQ(track.CountCurves(), 0);
    // Clearing empties the set but keeps the set object, so the pointer stays valid.
    EXPECT_NE(track.curves, nullptr);
    // An empty set answers false here, unlike an empty controller list, which calls an absent
    // controller the last.
    EXPECT_FALSE(track.IsFirstCurve(7));
    EXPECT_FALSE(track.IsLastCurve(7));
}
