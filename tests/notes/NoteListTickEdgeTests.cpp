// NoteList operations on notes at the edges of the 32-bit tick range, where a start plus a
// length or a position plus a shift passes the range: results that are ticks again stop at
// the range's edge, comparisons see the true ends. Run under UBSan these also show that no sum
// overflows.
#include <gtest/gtest.h>

#include <climits>

#include "NoteListTestHelpers.h"

namespace {

// The edges of the tick range. They are not symmetric: the distance from kMin to 0 is one more
// than kMax, so even that span does not fit into a length.
constexpr int32 kMax = INT32_MAX;
constexpr int32 kMin = INT32_MIN;

// Builds one note for the edits that take a note instead of a list, with the same velocity as
// MakeNoteList gives.
NoteList::Note noteOf(int32 pos, int32 len, int32 value)
{
    NoteList::Note note;
    note.pos = pos;
    note.len = len;
    note.note = value;
    note.velo = 1.0f;
    return note;
}

} // namespace

TEST(NoteListTickEdges, PerNoteEdits)
{
    // In the first case the distance from kMin to 0 is 2^31 and stops at kMax. In the second, the
    // note at 10 would start at -10 and end at kMax - 10, so it keeps kMax - 10 ticks from 0,
    // while the one at kMin + 10 would fall 10 below the range and is marked at kMin. In the
    // mirrored case kMax - kMin is far beyond the range and stops at kMax.
    NoteListEdit cases[] = {
        {"an onset from the lowest tick to 0 lasts the longest length",
            MakeNoteList(kMax, {{0, 1, 61}, {kMin, 1, 60}}), [](NoteList& l) { l.SortAndUpdate(); },
            {{kMin, kMax, 60}, {0, kMax, 61}}},
        {"shift below the lowest tick removes, a note of the longest length is cut at 0",
            MakeNoteList(kMax, {{kMax - 10, 5, 60}, {kMin + 10, 100, 61}, {10, kMax, 62}}),
            [](NoteList& l) { l.Shift(-20); }, {{kMax - 30, 5, 60}, {kMin, -1, 61}, {0, kMax - 10, 62}}},
        {"shift past the highest tick", MakeNoteList(kMax, {{kMax - 10, 5, 60}}), [](NoteList& l) { l.Shift(100); },
            {{kMax, -1, 60}}},
        {"reverse mirrors the lowest start onto the highest tick",
            MakeNoteList(kMax, {{kMin, 0, 60}, {0, kMax, 61}}), [](NoteList& l) { l.Reverse(); },
            {{0, kMax, 61}, {kMax, 0, 60}}},
        {"transpose and invert stop at the edges", MakeNoteList(1024, {{0, 10, kMax - 1}, {10, 10, kMin + 1}}),
            [](NoteList& l) {
                // Takes the upper note to kMax, where it stops, and the lower one to kMin + 6.
                l.Transpose(5);
                // The sum kMin - 1 is itself below the range and must not be clamped or wrapped
                // before the note is subtracted. For the lower note, kMin - 1 - (kMin + 6) gives
                // exactly -7; for the upper one the result lies below the range and stops at kMin.
                l.InvertAround(kMin, -1);
            },
            {{0, 10, kMin}, {10, 10, -7}}},
    };
    ExpectEdits(cases);
}

TEST(NoteListTickEdges, TimeEdits)
{
    // Ends are worked out in full and only the resulting start and length are clamped. Clearing
    // 0..100 under a note at 10 of kMax ticks leaves a tail from 100 to the true end kMax + 10,
    // hence kMax - 90. Clearing from kMax - 100 for 200 puts the tail's start at kMax, but its
    // length still counts from the unclamped kMax + 100: 2 * kMax - 150 - (kMax + 100) = kMax -
    // 250. Deleting that same span takes 180 ticks from the note at kMax - 80, the part between
    // its start and kMax + 100.
    NoteListEdit cases[] = {
        {"insert time moves a late note past the length and stretches one to the longest length",
            MakeNoteList(kMax, {{kMax - 50, 10, 60}, {-10, kMax, 61}, {kMin, 10, 62}}),
            [](NoteList& l) { l.InsertTime(0, 100, false, false); }, {{-10, kMax, 61}, {kMin, 10, 62}}},
        {"insert a list that reaches past the range",
            MakeNoteList(1000, {{50, 10, 60}, {200, 10, 61}}),
            [](NoteList& l) { l.InsertList(MakeNoteList(kMax, {{kMax - 10, 5, 70}}), 100); },
            {{50, 10, 60}, {kMax, 5, 70}}},
        {"insert a note of the longest length", MakeNoteList(1000, {{50, 10, 60}, {200, 10, 61}}),
            [](NoteList& l) {
                NoteList::Note inserted = noteOf(0, kMax, 70);
                // The position argument replaces the note's own start of 0. The note at 200 is
                // pushed far past the length of 1000 and drops out, while the one that ended
                // before 100 stays.
                l.InsertNote(inserted, 100);
            },
            {{50, 10, 60}, {100, kMax, 70}}},
        {"delete a span that ends past the range",
            MakeNoteList(kMax,
                {{kMax - 150, 100, 60}, {kMax - 50, 50, 61}, {kMax - 200, kMax, 62}, {kMax - 80, kMax, 63}}),
            [](NoteList& l) { l.DeleteTime(kMax - 100, 200, true); },
            {{kMax - 150, 50, 60}, {kMax - 200, kMax - 200, 62}, {kMax - 100, kMax - 180, 63}}},
        {"clear a range under notes that end past the range", MakeNoteList(kMax, {{10, kMax, 60}, {-10, kMax, 61}}),
            [](NoteList& l) { l.ClearRange(0, 100, true); }, {{100, kMax - 90, 60}, {-10, 10, 61}, {100, kMax - 110, 61}}},
        {"clear a range reaching past the range: the tail starts at its end",
            MakeNoteList(kMax, {{kMax - 150, kMax, 60}, {kMax - 50, 10, 61}}),
            [](NoteList& l) { l.ClearRange(kMax - 100, 200, true); }, {{kMax - 150, 50, 60}, {kMax, kMax - 250, 60}}},
        {"cut a range", MakeNoteList(kMax, {{50, kMax, 60}, {-100, kMax, 61}}),
            [](NoteList& l) { l.CutRange(0, 100, true); }, {{100, kMax, 60}, {-100, 100, 61}}},
        {"bridge from the lowest tick to the highest", MakeNoteList(kMax, {{kMin, 20, 60}}),
            [](NoteList& l) { l.BridgeRange(kMin + 10, kMax); }, {{kMin, kMax, 60}}},
        {"move a boundary below the lowest tick: the end stays", MakeNoteList(1024, {{kMin + 10, 200, 60}}),
            [](NoteList& l) { l.MoveBoundary(kMin + 10, -100); }, {{kMin, 210, 60}}},
        {"move a boundary past the highest tick", MakeNoteList(kMax, {{0, kMax - 10, 60}, {kMax - 10, 5, 61}}),
            [](NoteList& l) { l.MoveBoundary(kMax - 10, 100); }, {{0, kMax, 60}}},
        {"shift an onset near the highest tick", MakeNoteList(kMax, {{kMax - 20, 20, 60}, {kMax - 100, 80, 61}}),
            [](NoteList& l) { l.ShiftOnsetAt(kMax - 10, 100); }, {{kMax, 0, 60}, {kMax - 100, 180, 61}}},
        {"shift an onset near the lowest tick", MakeNoteList(1024, {{kMin, 50, 60}, {kMin + 20, 30, 61}}),
            [](NoteList& l) { l.ShiftOnsetAt(kMin + 10, -10); }, {{kMin, 50, 60}, {kMin + 10, 40, 61}}},
        {"shift listed starts near the highest tick", MakeNoteList(kMax, {{kMax - 5, 5, 60}, {kMax - 50, 40, 61}}),
            [](NoteList& l) {
                TArray<int32> listed{0};
                // Only the listed note's start moves. It would reach kMax + 5, stops at kMax and
                // has no ticks left, since its end stays at kMax. The other note ended at kMax -
                // 10 and is stretched by 10 to meet the new start.
                l.ShiftNotesStart(kMax - 5, 10, listed);
            },
            {{kMax, 0, 60}, {kMax - 50, 50, 61}}},
        {"split a note that ends past the range", MakeNoteList(kMax, {{kMax - 20, 100, 60}}),
            [](NoteList& l) { l.SplitAt(kMax - 10); }, {{kMax - 20, 10, 60}, {kMax - 10, 90, 60}}},
        {"repeat by a period from an end past the range", MakeNoteList(kMax, {{kMax - 10, 100, 60}}),
            [](NoteList& l) { l.RepeatToCount(3, 0); }, {{kMax - 10, 100, 60}, {kMax, 100, 60}, {kMax, 100, 60}}},
        {"join a tie into the longest length", MakeNoteList(kMax, {{kMax - 100, 100, 60}, {kMax, kMax, 60}}),
            [](NoteList& l) { l = l.JoinTies(); }, {{kMax - 100, kMax, 60}}},
        {"a note ending past the range is cut at the next start of its value",
            MakeNoteList(kMax, {{kMax - 100, kMax, 60}, {kMax - 50, 10, 60}}), [](NoteList& l) { l.RemoveDoubles(); },
            {{kMax - 100, 50, 60}, {kMax - 50, 10, 60}}},
        {"pattern hits past the range stay at its end instead of wrapping",
            MakeNoteList(kMax, {{kMax - 100, 1000, 60}}),
            [](NoteList& l) { l = l.ApplyPattern(MakeNoteList(256, {{0, 64, 60}}), false, false); },
            {{kMax, 64, 60}}},
        {"fit onto a rhythm whose last note ends past the range",
            MakeNoteList(1000, {{0, 100, 60}}),
            [](NoteList& l) {
                // The second beat ends at kMax + 900, so any span measured up to the rhythm's end
                // has to be computed beyond 32 bits.
                NoteList rhythm = MakeNoteList(kMax, {{0, 10, 60}, {kMax - 100, 1000, 60}});
                l = l.FitNotesToRhythm(rhythm, NoteList::kMapScale);
            },
            {{0, 10, 60}}},
        {"displacement inserts time after a cluster near the highest tick",
            MakeNoteList(kMax, {{kMax - 1000, 100, 60}, {kMax - 10, 5, 61}}),
            [](NoteList& l) {
                // A fixed state of the test's own keeps the outcome repeatable and independent of
                // the process-wide one.
                rnd_context state{1, 2};
                // Inserts 500 ticks: the first note grows from 100 to 600, and the second, which
                // would move to kMax + 490, lies past the length and is gone.
                l.DoRhythmDisplacement(1, 0, 500, &state);
            },
            {{kMax - 1000, 600, 60}}},
        {"displacement removes time after a cluster near the highest tick",
            MakeNoteList(kMax, {{kMax - 1000, 100, 60}, {kMax - 10, 5, 61}}),
            [](NoteList& l) {
                rnd_context state{1, 2};
                // The opposite direction: the first note keeps its 100 ticks, and no note remains
                // after it.
                l.DoRhythmDisplacement(0, 0, 600, &state);
            },
            {{kMax - 1000, 100, 60}}},
    };
    ExpectEdits(cases);
}

TEST(NoteListTickEdges, Queries)
{
    // The last note truly ends at kMax + 99, which would wrap to kMin + 98, a tick just inside the
    // low edge. The two starts lie almost the whole range apart.
    NoteList list = MakeNoteList(kMax, {{kMax - 1, 100, 61}, {kMin, 10, 60}});
    // A query that returns a tick stops at the edge, unlike the end comparisons below.
    EXPECT_EQ(list.GetLastNoteEnd(), kMax);
    EXPECT_EQ(list.GetLongestGap(), kMax);
    EXPECT_EQ(list.GetOnsetDuration(0), kMax);
    // A minimum of kMax can still be met, because the clamped duration equals it and the limit is
    // inclusive.
    EXPECT_EQ(list.GetSoundingOnsetDuration(0, kMax), kMax);
    // Only the first onset qualifies: the last one starts a single tick before the list's length.
    EXPECT_EQ(list.CountLongOnsets(kMax), 1);
    // Both distances reach the longest length.
    EXPECT_EQ(MakeNoteList(kMax, {{kMin, 10, 60}, {0, 10, 61}}).CountLongOnsets(kMax), 2);
    // The true end of the last note lies past the range, not at the tick it would wrap to.
    EXPECT_TRUE(list.GetNotesEndingAt(kMin + 98).IsEmpty());
    EXPECT_TRUE(list.GetValuesEndingAt(kMin + 98).IsEmpty());
    // An end that is in range is still found at the low edge, so the empty answers above do not
    // come from refusing such ticks altogether.
    EXPECT_EQ(list.GetValuesEndingAt(kMin + 10).Count(), 1);
}

TEST(NoteListTickEdges, OnsetClusters)
{
    // One cluster at each edge, so both the gap between them and the end of the second pass the
    // range.
    NoteList list = MakeNoteList(kMax, {{kMin, 10, 60}, {kMax - 10, 100, 61}});
    TObjectList<NoteList::event_info*> clusters;
    list.GetEventInfos(clusters, 8, 0, true);
    ASSERT_EQ(clusters.Count(), 2);
    EXPECT_EQ(clusters.ItemAt(0)->gap, kMax);
    EXPECT_EQ(clusters.ItemAt(0)->latestEnd, kMin + 10);
    // The distance between the two clusters is clamped the same way seen from either side.
    EXPECT_EQ(clusters.ItemAt(1)->previousGap, kMax);
    // The last cluster's gap runs to the list's length, kMax - (kMax - 10).
    EXPECT_EQ(clusters.ItemAt(1)->gap, 10);
    EXPECT_EQ(clusters.ItemAt(1)->latestEnd, kMax);
    // Rebuilding the list from the clusters brings back the clamped end: the second note held 100
    // ticks and returns with the 10 that remain up to kMax.
    EXPECT_EQ(Times(NoteList::FromEventInfos(clusters)), (NoteTimes{{kMin, 10, 60}, {kMax - 10, 10, 60}}));

    // A cluster that far from the next needs a gap the size of the range.
    TObjectList<NoteList::event_info*> farApart;
    // The third argument is the smallest gap a cluster may have. The first one's clamped gap
    // equals kMax and passes; the second has only 10 and is left out.
    list.GetEventInfos(farApart, 8, kMax, true);
    ASSERT_EQ(farApart.Count(), 1);
    EXPECT_EQ(farApart.ItemAt(0)->position, kMin);

    // One and a half times the largest amount asks for more gap than any cluster has.
    NoteList moved = MakeNoteList(kMax, {{0, 10, 60}, {kMax - 10, 5, 61}});
    rnd_context state{1, 2};
    // The enlarged amount must not wrap to a small or negative number, or some cluster would seem
    // to have room for it.
    EXPECT_FALSE(moved.DoRhythmDisplacement(1, 1, kMax, &state));
    // A displacement that finds no place returns false and leaves the notes as they were.
    EXPECT_EQ(Times(moved), (NoteTimes{{0, 10, 60}, {kMax - 10, 5, 61}}));
}
