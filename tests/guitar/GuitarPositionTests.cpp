// Position assignment: notes of a track placed on strings and frets of the current guitar.
#include "music/guitar/GuitarPositions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Note-ons and releases in tick order.
struct TrackBuilder {
    GuitarNoteEventList events;
    int32 tick = 0;

    TrackBuilder& on(int note)
    {
        GuitarNoteEvent event;
        event.note = int16(note);
        event.position = tick;
        events.Add(event);
        return *this;
    }
    TrackBuilder& off(int note)
    {
        GuitarNoteEvent event;
        event.note = int16(note);
        event.release = 1;
        event.position = tick;
        events.Add(event);
        return *this;
    }
    TrackBuilder& play(int note)
    {
        on(note);
        tick += 120;
        return off(note);
    }
};

class GuitarPositions : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentGuitarTuning(guitar_tuning()); }
    void TearDown() override { SetCurrentGuitarTuning(guitar_tuning()); }
};

// Every chosen place sounds its note, and notes sounding together never share a string.
std::string placementFault(const GuitarNoteEventList& events, const guitar_tuning& tuning)
{
    std::map<int, int> soundingOnString;
    for (int i = 0; i < events.Count(); ++i) {
        const GuitarNoteEvent& event = events[i];
        if (event.IsRelease()) {
            for (auto it = soundingOnString.begin(); it != soundingOnString.end();)
                it = it->second == event.note ? soundingOnString.erase(it) : std::next(it);
            continue;
        }
        const guitar_position& chosen = event.chosenPosition;
        if (chosen.string < 0 || chosen.string >= tuning.stringCount || chosen.fret < 0)
            return "event " + std::to_string(i) + " has no place";
        if (tuning.openNotes[chosen.string] + chosen.fret != event.note)
            return "event " + std::to_string(i) + " does not sound its note";
        if (soundingOnString.count(chosen.string))
            return "event " + std::to_string(i) + " takes a sounding string";
        soundingOnString[chosen.string] = event.note;
    }
    return "";
}

} // namespace

TEST_F(GuitarPositions, ScaleAndMelodyOverHeldChords)
{
    const guitar_tuning standard;
    TrackBuilder scale;
    const int steps[] = {0, 2, 4, 5, 7, 9, 11};
    for (int octave = 0; octave < 2; ++octave) {
        for (int step : steps)
            scale.play(48 + 12 * octave + step);
    }
    scale.play(72);
    for (int i = 13; i >= 0; --i)
        scale.play(48 + 12 * (i / 7) + steps[i % 7]);
    EXPECT_EQ(ResetGuitarFingeringOptions(scale.events), kGuitarNoError);
    EXPECT_EQ(placementFault(scale.events, standard), "");

    // C, F and G held under a melody; each chord ends before the next.
    TrackBuilder melody;
    const std::vector<std::vector<int>> chords = {{48, 52, 55}, {53, 57, 60}, {55, 59, 62}};
    const std::vector<std::vector<int>> tunes = {{64, 67, 72, 71}, {69, 72, 65, 64}, {67, 71, 74, 71}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        for (int note : chords[bar])
            melody.on(note);
        for (int note : tunes[bar])
            melody.play(note);
        for (int note : chords[bar])
            melody.off(note);
    }
    EXPECT_EQ(ResetGuitarFingeringOptions(melody.events), kGuitarNoError);
    EXPECT_EQ(placementFault(melody.events, standard), "");
    const CurrentGuitarState& guitar = CurrentGuitar();
    EXPECT_EQ(guitar.maxJump, 24);
    EXPECT_EQ(guitar.window, 8);
    EXPECT_EQ(guitar.lookBack, 2);
    EXPECT_EQ(guitar.overlap, 2);
    // Everything was released at the end.
    for (int string = 0; string < 6; ++string)
        EXPECT_FALSE(guitar.IsStringSounding(string)) << string;
}

TEST_F(GuitarPositions, NotesOutOfRangeMoveByOctaves)
{
    struct Case {
        int fromFret;
        int note;
        int moved;
        guitar_error_t bits;
    };
    const Case cases[] = {
        {0, 30, 42, 3}, {0, 100, 88, 9}, {0, 88, 88, 0}, {5, 40, 52, 5}, {0, 40, 40, 0}, {0, 5, 41, 3},
    };
    for (const Case& c : cases) {
        SetCurrentGuitarTuningWithOptions(guitar_tuning(), int8(c.fromFret), 24, 3, 4);
        TrackBuilder track;
        track.play(c.note);
        EXPECT_EQ(ResetGuitarFingeringOptions(track.events), c.bits) << c.note;
        EXPECT_EQ(track.events[0].note, c.moved) << c.note;
        EXPECT_EQ(placementFault(track.events, guitar_tuning()), "") << c.note;
    }
    // Above the to fret: lowered below it.
    SetCurrentGuitarTuningWithOptions(guitar_tuning(), 0, 12, 3, 4);
    TrackBuilder high;
    high.play(79);
    EXPECT_EQ(ResetGuitarFingeringOptions(high.events), 17);
    EXPECT_EQ(high.events[0].note, 67);
    EXPECT_EQ(GetGuitarErrorText(17).IsEmpty(), false);

    // A raised note's release frees the string it took: E1 goes up to the open low E, and the
    // next E2, which only that string can play, still finds it.
    SetCurrentGuitarTuning(guitar_tuning());
    TrackBuilder low;
    low.play(28).play(40).play(28);
    EXPECT_EQ(ResetGuitarFingeringOptions(low.events), 3);
    EXPECT_EQ(placementFault(low.events, guitar_tuning()), "");
}

TEST_F(GuitarPositions, FixedPositionIsKeptAndHoldsItsString)
{
    TrackBuilder track;
    track.on(52);
    track.events[0].noteFlags = GuitarNoteEvent::kFixedGuitarPosition;
    track.events[0].fixedPosition = guitar_position{0, 12, 255, 255};
    // Sounding with it: never on the low E string.
    for (int note : {57, 55, 59})
        track.on(note);
    for (int note : {57, 55, 59})
        track.off(note);
    track.off(52);
    // After its release the low E string is free again; only it can play E2.
    track.play(40);
    ASSERT_EQ(ResetGuitarFingeringOptions(track.events), kGuitarNoError);
    EXPECT_EQ(track.events[0].chosenPosition.string, 0);
    EXPECT_EQ(track.events[0].chosenPosition.fret, 12);
    EXPECT_EQ(placementFault(track.events, guitar_tuning()), "");
    EXPECT_EQ(track.events[track.events.Count() - 2].chosenPosition.string, 0);

    // The flag without a position is no fixed position.
    TrackBuilder unfixed;
    unfixed.play(64);
    unfixed.events[0].noteFlags = GuitarNoteEvent::kFixedGuitarPosition;
    ASSERT_EQ(ResetGuitarFingeringOptions(unfixed.events), kGuitarNoError);
    EXPECT_EQ(unfixed.events[0].chosenPosition, (guitar_position{5, 0, 255, 64}));
}

TEST_F(GuitarPositions, NotesOnOneFretWin)
{
    // A and D: both on fret 7 (D and G strings) beats the open-position pair that moves a fret.
    TrackBuilder track;
    track.play(57).play(62);
    ASSERT_EQ(ResetGuitarFingeringOptions(track.events), kGuitarNoError);
    EXPECT_EQ(track.events[0].chosenPosition, (guitar_position{2, 7, 255, 57}));
    EXPECT_EQ(track.events[2].chosenPosition, (guitar_position{3, 7, 255, 62}));
}

TEST_F(GuitarPositions, UnplayableTracks)
{
    // No strings: nothing is placed.
    SetCurrentGuitarTuning(GetGuitarTunings()[14]);
    TrackBuilder any;
    any.play(52);
    EXPECT_EQ(ResetGuitarFingeringOptions(any.events), kGuitarNoFingering);
    GuitarNoteEventList empty;
    EXPECT_EQ(ResetGuitarFingeringOptions(empty), kGuitarNoError);

    // Seven notes at once on six strings.
    SetCurrentGuitarTuning(guitar_tuning());
    TrackBuilder cluster;
    for (int note : {52, 55, 57, 59, 60, 62, 64})
        cluster.on(note);
    EXPECT_EQ(ResetGuitarFingeringOptions(cluster.events), kGuitarNoFingering);
}

TEST_F(GuitarPositions, CandidatesAndPlacing)
{
    GuitarPositionList positions;
    FindPositionsForNote(64, positions);
    ASSERT_EQ(positions.Count(), 6);
    EXPECT_EQ(positions[0], (guitar_position{5, 0, 255, 64}));
    for (int i = 1; i < positions.Count(); ++i)
        EXPECT_LT(positions[i - 1].fret, positions[i].fret);

    CurrentGuitarState& guitar = CurrentGuitar();
    guitar.maxJump = 5;
    OccupyGuitarString(guitar_position{4, 5, 255, 64});
    FindFreePositionsForNote(64, positions);
    // Not on the sounding B string, within five frets of fret 5.
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions[0], (guitar_position{5, 0, 255, 64}));
    EXPECT_EQ(positions[1], (guitar_position{3, 9, 255, 64}));

    guitar_position placed;
    PlaceNoteNearLastFret(57, placed);
    EXPECT_EQ(placed, (guitar_position{2, 7, 255, 57}));
    EXPECT_EQ(guitar.lastFret, 7);
    EXPECT_TRUE(guitar.IsStringSounding(2));

    GuitarPositionList chord;
    PlaceChord(TArray<int32>{40, 47}, chord);
    ASSERT_EQ(chord.Count(), 2);
    EXPECT_EQ(chord[0], (guitar_position{0, 0, 255, 40}));
    EXPECT_EQ(chord[1], (guitar_position{1, 2, 255, 47}));
    EXPECT_EQ(guitar.lastFret, 7);  // a chord leaves the last position alone
    GuitarPositionList none;
    PlaceChord(TArray<int32>{59, 64}, none);  // both strings that could play it in one hand are taken
    for (const guitar_position& position : none)
        EXPECT_NE(position.string, 4);
    guitar_position nowhere;
    PlaceNoteNearLastFret(20, nowhere);
    EXPECT_EQ(nowhere.fret, -1);
}

namespace {

struct CountingVisitor : GuitarSequenceVisitor {
    int count = 0;
    std::vector<std::string> sequences;
    void Visit(const GuitarPositionSequence& sequence) override
    {
        ++count;
        std::string text;
        for (const guitar_position& entry : sequence)
            text += entry.fret < 0 ? "r" + std::to_string(entry.note) + " "
                                   : std::to_string(entry.string) + ":" + std::to_string(entry.fret) + " ";
        sequences.push_back(text);
    }
};

} // namespace

TEST_F(GuitarPositions, SequenceEnumeration)
{
    // E4 and A4 together, then E4 again after the first E4 ends.
    TrackBuilder track;
    track.on(64).on(69).off(64).on(64);
    for (GuitarNoteEvent& event : track.events) {
        if (!event.IsRelease())
            FindPositionsForNote(event.note, event.candidates);
    }
    const int e = track.events[0].candidates.Count();
    const int a = track.events[1].candidates.Count();
    ASSERT_EQ(e, 6);
    ASSERT_EQ(a, 5);
    CurrentGuitarState& guitar = CurrentGuitar();
    guitar.maxJump = 24;

    CountingVisitor ignoring;
    GuitarPositionSequence working;
    EnumeratePositionSequencesIgnoringStrings(track.events, 0, 8, ignoring, working);
    EXPECT_EQ(ignoring.count, e * a * e);
    EXPECT_TRUE(working.IsEmpty());

    // On strings: A4 never on E4's string, and the second E4 may reuse the released one's.
    CountingVisitor onStrings;
    CurrentGuitarState context = guitar;
    EnumeratePositionSequences(track.events, 0, 8, onStrings, working, context);
    int expected = 0;
    for (const guitar_position& first : track.events[0].candidates) {
        for (const guitar_position& second : track.events[1].candidates) {
            if (second.string != first.string)
                expected += e - 1;  // the string A4 holds stays taken
        }
    }
    EXPECT_EQ(onStrings.count, expected);
    EXPECT_EQ(onStrings.sequences[0], "5:0 4:10 r64 5:0 ");
    for (int i = 0; i < kGuitarMaxStrings; ++i)
        EXPECT_EQ(context.strings[i], guitar.strings[i]);

    // A budget of two stops after the second note-on; a jump limit of 3 keeps them close.
    CountingVisitor budget;
    EnumeratePositionSequences(track.events, 0, 2, budget, working, context);
    EXPECT_EQ(budget.count, expected / (e - 1));
    guitar.maxJump = 3;
    CountingVisitor jumps;
    EnumeratePositionSequencesIgnoringStrings(track.events, 0, 2, jumps, working);
    // No A4 lies within three frets of the open E string.
    for (const std::string& sequence : jumps.sequences)
        EXPECT_NE(sequence.rfind("5:0", 0), 0u) << sequence;
    EXPECT_LT(jumps.count, e * a);
}

TEST_F(GuitarPositions, BacktrackingAssignment)
{
    TrackBuilder scale;
    for (int note = 40; note <= 76; note += 3)
        scale.play(note);
    for (int note : {45, 52, 57, 61})
        scale.on(note);
    for (int note : {45, 52, 57, 61})
        scale.off(note);
    ASSERT_EQ(AssignWithIncreasingJump(scale.events), 0);
    for (GuitarNoteEvent& event : scale.events) {
        if (!event.IsRelease())
            event.chosenPosition = event.candidates[event.chosenIndex];
        else
            EXPECT_EQ(event.chosenIndex, -1);
    }
    EXPECT_EQ(placementFault(scale.events, guitar_tuning()), "");

    // Seven notes at once cannot fit six strings.
    TrackBuilder cluster;
    for (int note : {52, 55, 57, 59, 60, 62, 64})
        cluster.on(note);
    EXPECT_EQ(AssignWithIncreasingJump(cluster.events), -1);

    // A long track walks without a level of recursion per note.
    TrackBuilder longTrack;
    for (int i = 0; i < 100000; ++i)
        longTrack.play(52 + i % 12);
    CurrentGuitar().maxJump = 24;
    CurrentGuitar().SilenceAllStrings();
    EXPECT_EQ(AssignWithBacktracking(longTrack.events, 0), 0);
}

TEST_F(GuitarPositions, DebugTexts)
{
    TrackBuilder track;
    track.play(64);
    GuitarNoteEvent& event = track.events[0];
    event.position = 0x1E0;
    event.chosenPosition = guitar_position{5, 0, 255, 64};
    EXPECT_STREQ(event.Dump().String(), "Note 64 cached_position=0x1E0  pne=(nil) => [5:0 chd:64 note:64]");
    event.candidates.Add(guitar_position{5, 0, 255, 64});
    event.candidates.Add(guitar_position{4, 5, 255, 64});
    event.chosenIndex = 1;
    EXPECT_STREQ(event.Dump().String(),
        "Note 64 cached_position=0x1E0  pne=(nil) [4:5 chd:64 note:64]\n"
        "        Possible 0: [5:0 chd:64 note:64]\n"
        "     *  Possible 1: [4:5 chd:64 note:64]");
    EXPECT_STREQ(track.events[1].Dump().String(), "Release 64 cached_position=0x78  pne=(nil) => [-1:X note:255]");

    SetCurrentGuitarTuning(GetGuitarTunings()[1]);
    OccupyGuitarString(guitar_position{2, 3, 255, 41});
    EXPECT_STREQ(DumpCurrentGuitar().String(),
        "[X X 3 X ]  String 0: [0:X note:255] | String 1: [1:X note:255] | String 2: [2:3 chd:41 note:53] | "
        "String 3: [3:X note:255] | ");
}

namespace {

// Every sequence scored in full, the first lowest kept: travel between sounding entries, less
// 0.2 for each pair on one fret and 0.4 more when also on one string, plus 10 (no look-back).
struct FullScoring : GuitarSequenceVisitor {
    bool found = false;
    float best = 0;
    GuitarPositionSequence winner;
    void Visit(const GuitarPositionSequence& sequence) override
    {
        int travel = 0, sameFret = 0, sameString = 0, last = -1;
        for (int i = 0; i < sequence.Count(); ++i) {
            if (sequence[i].fret < 0)
                continue;
            travel += last < 0 ? 0 : std::abs(sequence[i].fret - last);
            last = sequence[i].fret;
            for (int j = 0; j < i; ++j) {
                if (sequence[j].fret == sequence[i].fret) {
                    ++sameFret;
                    sameString += sequence[j].string == sequence[i].string ? 1 : 0;
                }
            }
        }
        const float score = 10.0f + float(travel) - 0.4f * float(sameString) - 0.2f * float(sameFret);
        if (!found || score < best) {
            found = true;
            best = score;
            winner = sequence;
        }
    }
};

} // namespace

TEST_F(GuitarPositions, WindowWinnerIsTheBestOfAllSequences)
{
    struct Case {
        int tuning;
        std::vector<int> notes;  // a negative note releases its positive
    };
    const Case cases[] = {
        {0, {57, -57, 62, -62, 64, 67, -64, -67, 60, -60, 59, -59}},
        {0, {48, 55, 64, -64, 67, -67, 72, -72, -48, -55}},
        {0, {40, -40, 45, -45, 50, -50, 55, -55, 59, -59, 64, -64}},
        {12, {60, 64, -60, -64, 67, -67, 71, -71, 62, 66, -62, -66}},
        {5, {47, 59, -59, 62, -62, 66, -66, -47, 71, -71}},
    };
    for (const Case& c : cases) {
        const guitar_tuning& tuning = GetGuitarTunings()[c.tuning];
        SetCurrentGuitarTuning(tuning);
        TrackBuilder track;
        for (int note : c.notes)
            note < 0 ? track.off(-note) : track.on(note);
        ASSERT_EQ(ResetGuitarFingeringOptions(track.events), kGuitarNoError) << c.tuning;
        EXPECT_EQ(placementFault(track.events, tuning), "");

        // At most six note-ons: one window, committed whole.
        FullScoring full;
        GuitarPositionSequence working;
        CurrentGuitarState context = CurrentGuitar();
        context.SilenceAllStrings();
        EnumeratePositionSequences(track.events, 0, 8, full, working, context);
        ASSERT_TRUE(full.found);
        ASSERT_EQ(full.winner.Count(), track.events.Count());
        for (int i = 0; i < track.events.Count(); ++i)
            EXPECT_EQ(track.events[i].chosenPosition, full.winner[i]) << c.tuning << " event " << i;
    }
}
