// Editing a track's time and phrases: inserting and deleting time with the automation, the
// phrase clipboard with its ghost links, pasting twice, gluing, splitting, and transposing a
// run of phrases along a line.
#include <gtest/gtest.h>

#include <vector>

#include "music/notes/MIDICCCurveSet.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// One note at each of the starts (relative to the phrase), put straight into the list.
PhraseInstance* PhraseWithNotes(Track& track, int32 position, int32 length, std::vector<int32> starts)
{
    PhraseInstance* phrase = PutPhrase(track, position, length);
    // The definition and its note list take the same length as the placement, so all three agree
    // on where the phrase ends.
    phrase->def.length = length;
    phrase->def.notes.len = length;
    for (int32 start : starts) {
        PhraseNoteEvent event;
        event.Init(start, 128, 0, 0, 0, 0);
        phrase->def.notes.AppendEvent(event);
    }
    return phrase;
}

// Starts are relative to the phrase and come in list order, unsorted, so a comparison also checks
// the order of the notes.
std::vector<int32> NoteStarts(const PhraseInstance& phrase)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : phrase.def.notes.events)
        starts.push_back(event.start);
    return starts;
}

std::vector<int32> CurvePositions(const MIDICCCurve& curve)
{
    std::vector<int32> positions;
    for (const MIDICCCurvePoint& point : curve.points)
        positions.push_back(point.position);
    return positions;
}

std::vector<int32> EnvelopePositions(PhraseController& envelope)
{
    std::vector<int32> positions;
    for (int32 i = 0; i < envelope.CountParamCurvePoints(0); ++i)
        positions.push_back(envelope.GetParamCurvePoint(0, i)->position);
    return positions;
}

// A song with one plain track for the tests to edit. Phrases are placed directly, so a test that
// needs rendered notes must call Render first.
struct EditSong {
    Song song;
    Track* track = nullptr;
    EditSong()
    {
        ShapeSong(song, 16384);
        track = AddPlainTrack(song);
    }
    // Phrases put straight into the list are rendered as a whole.
    void Render()
    {
        track->InvalidateAll(true);
        song.RenderPhrases();
    }
    // A volume curve and the envelope with points at the ticks.
    MIDICCCurve* AddAutomation(std::vector<int32> ticks)
    {
        // Replaces the track's curve set outright, so a test calls this once per track and keeps
        // the returned curve.
        track->curves = new MIDICCCurveSet;
        MIDICCCurve* curve = track->curves->AddCurve(7, -1, false, -1);
        track->SetEnvelopeEnabled(true);
        // Both kinds of automation get points at the same ticks, so one expected list can check
        // the curve and the envelope alike.
        for (int32 tick : ticks) {
            curve->InsertPoint(tick, 0.5f, 1.0f, 0, false);
            track->envelope.SetParamCurveValue(0, tick, 60.0f);
        }
        return curve;
    }
};

} // namespace

TEST(TrackTimeEdit, InsertingTimeMovesWhatStartsAtOrAfterIt)
{
    EditSong s;
    PhraseInstance* before = PutPhrase(*s.track, 1023, 512);
    PhraseInstance* atStart = PutPhrase(*s.track, 1024, 256);
    // A point at the tick itself keeps the value there.
    MIDICCCurve* curve = s.AddAutomation({0, 1024, 1100, 2048});
    s.track->InsertTime(1024, 512);
    // The phrase at 1023 reaches across tick 1024 but starts before it, so it stays whole and in
    // place. The one at exactly 1024 moves by 512 to 1536.
    EXPECT_EQ(before->GetPosition(), 1023);
    EXPECT_EQ(atStart->GetPosition(), 1536);
    // Points differ from phrases at the boundary: the point at 1024 stays, and only later ones
    // move, 1100 to 1612 and 2048 to 2560.
    EXPECT_EQ(CurvePositions(*curve), (std::vector<int32>{0, 1024, 1612, 2560}));
    EXPECT_EQ(EnvelopePositions(s.track->envelope), (std::vector<int32>{0, 1024, 1612, 2560}));
    EXPECT_TRUE(s.track->fullRebuild);
}

TEST(TrackTimeEdit, DeletingTimeDeletesThePhrasesStartingInIt)
{
    EditSong s;
    PhraseInstance* reachingIn = PutPhrase(*s.track, 512, 1024);
    PhraseInstance* startingInside = PutPhrase(*s.track, 1280, 8192);
    PhraseInstance* after = PutPhrase(*s.track, 3072, 256);
    MIDICCCurve* curve = s.AddAutomation({0, 1200, 3072});
    s.track->DeleteTime(1024, 1024);
    // The start alone decides. The deleted range is 1024 to 2048: the phrase from 512 stays
    // although it reaches in, and the one from 1280 goes although it ends far beyond. After the
    // deletion, startingInside serves just as an address to look up and must not be read through.
    EXPECT_TRUE(s.track->HasPhrase(reachingIn));
    EXPECT_EQ(reachingIn->GetPosition(), 512);
    EXPECT_FALSE(s.track->HasPhrase(startingInside));
    // What starts behind the range moves up by its length, 3072 - 1024 = 2048. The point at 1200
    // lies inside and disappears.
    EXPECT_EQ(after->GetPosition(), 2048);
    EXPECT_EQ(CurvePositions(*curve), (std::vector<int32>{0, 2048}));
    EXPECT_EQ(EnvelopePositions(s.track->envelope), (std::vector<int32>{0, 2048}));
}

TEST(TrackTimeEdit, DuplicatingAndExchangingRanges)
{
    EditSong s;
    PhraseInstance* first = PhraseWithNotes(*s.track, 0, 512, {0});
    PhraseInstance* second = PhraseWithNotes(*s.track, 1024, 512, {0});
    // The ghost of the first phrase lands right behind the range, at 1024, and the second phrase
    // makes room by moving from 1024 to 2048.
    s.track->DuplicateRangeAsGhosts(0, 1024);
    EXPECT_EQ(PositionsOf(*s.track), (std::vector<int32>{0, 1024, 2048}));
    EXPECT_EQ(s.track->GetPhrase(1)->ghostOf, first);
    EXPECT_EQ(second->GetPosition(), 2048);

    // Swaps the 1024 ticks from 2048 with the 2048 ticks from 0. The later block now comes first,
    // so second lands on 0, and first follows behind that block's length, at 1024.
    s.track->ExchangeRanges(2048, 1024, 0, 2048);
    EXPECT_EQ(second->GetPosition(), 0);
    EXPECT_EQ(first->GetPosition(), 1024);

    s.track->DuplicateRange(0, 1024);
    ASSERT_EQ(s.track->CountPhrases(), 4);
    // Finds the copy whether or not first still starts at 1024: if it does, the copy is taken from
    // index 2, otherwise from index 1.
    PhraseInstance* copy = s.track->PhraseStartingAt(1024, false) == first ? s.track->GetPhrase(2)
                                                                             : s.track->GetPhrase(1);
    // Unlike the ghost made above, a plain duplicate has no link to its source, and it has an id
    // of its own.
    EXPECT_EQ(copy->ghostOf, nullptr);
    EXPECT_NE(copy->GetId(), second->GetId());
}

TEST(TrackClipboard, ARangeCutThroughAPhraseKeepsThePartInside)
{
    EditSong s;
    PhraseWithNotes(*s.track, 0, 1024, {0, 256, 512, 768});
    s.Render();
    // The arguments are a start and a length, so the range is 512 to 1536 and the phrase fills
    // only its first half. The notes at 512 and 768 become 0 and 256, counted from the cut.
    s.track->CopyRangeToClipboard(512, 1024);
    ASSERT_EQ(s.track->clipboard.Count(), 1);
    PhraseInstance* part = s.track->clipboard.ItemAt(0);
    EXPECT_EQ(part->GetPosition(), 0);
    EXPECT_EQ(part->GetLength(), 512);
    EXPECT_EQ(NoteStarts(*part), (std::vector<int32>{0, 256}));
    // The clipboard remembers the length of the range, 1024, not the 512 ticks the phrase covers,
    // so the empty rest counts as well.
    EXPECT_EQ(s.track->clipboardLength, 1024);
    // The track keeps its phrase whole.
    EXPECT_EQ(s.track->GetPhrase(0)->GetLength(), 1024);
}

TEST(TrackClipboard, GhostLinksStayInsideTheClipboard)
{
    EditSong s;
    PhraseInstance* source = PhraseWithNotes(*s.track, 0, 512, {0});
    PhraseInstance* ghost = PhraseWithNotes(*s.track, 1024, 512, {0});
    ghost->ghostOf = source;
    s.track->CopyRangeToClipboard(0, 2048);
    ASSERT_EQ(s.track->clipboard.Count(), 2);
    // The copied ghost must point to the copied source, not to the phrase in the track.
    EXPECT_EQ(s.track->clipboard.ItemAt(1)->ghostOf, s.track->clipboard.ItemAt(0));

    s.track->DeselectAllPhrases();
    ghost->selected = 1;
    // Only the ghost is selected, so its source is not copied along and the link is dropped. The
    // copy replaces the two earlier items and starts at 0, although the ghost sits at 1024.
    s.track->CopySelectionToClipboard(-2000, 1);
    ASSERT_EQ(s.track->clipboard.Count(), 1);
    EXPECT_EQ(s.track->clipboard.ItemAt(0)->ghostOf, nullptr);
    EXPECT_EQ(s.track->clipboard.ItemAt(0)->GetPosition(), 0);
}

TEST(TrackClipboard, PastingTwiceGivesTwoIndependentSets)
{
    EditSong s;
    PhraseInstance* source = PhraseWithNotes(*s.track, 0, 512, {0});
    PhraseInstance* ghost = PhraseWithNotes(*s.track, 512, 512, {0});
    ghost->ghostOf = source;
    s.track->CopyRangeToClipboard(0, 1024);
    s.track->PasteClipboard(4096);
    s.track->PasteClipboard(8192);
    EXPECT_EQ(PositionsOf(*s.track), (std::vector<int32>{0, 512, 4096, 4608, 8192, 8704}));
    PhraseInstance* firstSet = s.track->PhraseStartingAt(4096, false);
    PhraseInstance* secondSet = s.track->PhraseStartingAt(8192, false);
    EXPECT_NE(firstSet, secondSet);
    // Each paste links its ghost to the source pasted with it: 4608 to 4096, and 8704 to 8192.
    EXPECT_EQ(s.track->PhraseStartingAt(4608, false)->ghostOf, firstSet);
    EXPECT_EQ(s.track->PhraseStartingAt(8704, false)->ghostOf, secondSet);
    EXPECT_NE(firstSet->GetId(), secondSet->GetId());
    EXPECT_EQ(s.track->clipboard.Count(), 2);

    // Inserting first makes room for the clipboard's 1024 ticks, which moves source from 0 to
    // 1024. The two pasted phrases bring the count from 6 to 8.
    s.track->PasteClipboardWithInsert(0);
    EXPECT_EQ(s.track->PhraseStartingAt(1024, false), source);
    EXPECT_EQ(s.track->CountPhrases(), 8);
}

TEST(TrackGlue, OverlappingPhrasesBecomeOneGluedPhrase)
{
    EditSong s;
    PhraseInstance* a = PhraseWithNotes(*s.track, 0, 1024, {0, 512});
    PhraseInstance* b = PhraseWithNotes(*s.track, 768, 1024, {0, 512});
    PhraseInstance* single = PhraseWithNotes(*s.track, 4096, 256, {0});
    TList<PhraseInstance*> one;
    one.Add(single);
    // One phrase alone gives nothing to glue: the result is null.
    EXPECT_EQ(s.track->GluePhrases(one), nullptr);
    TList<PhraseInstance*> both;
    both.Add(a);
    both.Add(b);
    PhraseInstance* glued = s.track->GluePhrases(both);
    ASSERT_NE(glued, nullptr);
    EXPECT_EQ(glued->GetPosition(), 0);
    // The glued phrase runs from the earliest start to the latest end, 768 + 1024 = 1792. Notes of
    // b shift by its offset of 768, so 0 and 512 become 768 and 1280.
    EXPECT_EQ(glued->GetLength(), 1792);
    EXPECT_STREQ(glued->def.name.String(), "Glued");
    EXPECT_EQ(NoteStarts(*glued), (std::vector<int32>{0, 512, 768, 1280}));
    EXPECT_EQ(s.track->CountPhrases(), 2);
}

TEST(TrackGlue, SplittingAtATickDropsAnEmptyLeftPart)
{
    EditSong s;
    PhraseWithNotes(*s.track, 0, 2048, {1280, 1536});
    PhraseWithNotes(*s.track, 512, 1024, {0, 768});
    // Splitting freezes the rendered notes.
    s.Render();
    s.track->SplitPhrasesAt(1024);
    // The phrase at 0 has its first note at 1280, so its left part is empty and is dropped. The
    // one at 512 has notes on both sides of the cut and leaves parts at 512 and 1024.
    EXPECT_EQ(PositionsOf(*s.track), (std::vector<int32>{512, 1024, 1024}));
    PhraseInstance* left = s.track->PhraseStartingAt(512, false);
    EXPECT_EQ(left->GetLength(), 512);
}

TEST(TrackGlue, TransposingAlongALine)
{
    EditSong s;
    for (int32 position : {0, 1024, 2048, 3072})
        ChordRootPhrase(*s.track, position, 512);
    // Mode 2 moves chord notes to the chord notes the semitones reach.
    s.track->GetPhrase(3)->SetTranspose(12, 2, false);
    s.Render();
    std::vector<int32> before;
    for (PhraseInstance* phrase : s.track->phrases)
        before.push_back(phrase->GetTransposeAmount());
    // Nothing strictly between 2 and 3.
    s.track->TransposeAlongLine(2, 3, 2);
    std::vector<int32> after;
    for (PhraseInstance* phrase : s.track->phrases)
        after.push_back(phrase->GetTransposeAmount());
    EXPECT_EQ(after, before);

    // From C4 to C5 over three bars: E4 on the second bar, and on the third the chord note
    // nearest G#4.
    s.track->TransposeAlongLine(0, 3, 2);
    s.song.RenderPhrases();
    EXPECT_EQ(s.track->GetPhrase(0)->workingNotes.HighestNote(), 60);
    EXPECT_EQ(s.track->GetPhrase(3)->workingNotes.HighestNote(), 72);
    EXPECT_EQ(s.track->GetPhrase(1)->workingNotes.HighestNote(), 64);
    EXPECT_EQ(s.track->GetPhrase(2)->workingNotes.HighestNote(), 67);
}

TEST(TrackGlue, PhrasesAtOneStartGiveAFlatLine)
{
    EditSong s;
    for (int32 i = 0; i < 3; ++i)
        ChordRootPhrase(*s.track, 0, 512);
    // Sorted before indexing, so that middle really is the phrase between indexes 0 and 2.
    s.track->SortPhrases(false);
    PhraseInstance* middle = s.track->GetPhrase(1);
    middle->SetTranspose(5, 2, false);
    s.Render();
    // Both ends start at tick 0, so the line has no width and a slope would divide by zero. The
    // middle phrase takes the pitch of the ends, and its transposition of 5 goes back to 0.
    s.track->TransposeAlongLine(0, 2, 2);
    s.song.RenderPhrases();
    EXPECT_EQ(middle->GetTransposeAmount(), 0);
    EXPECT_EQ(middle->workingNotes.HighestNote(), 60);
}
