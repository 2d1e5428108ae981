// NoteList rhythm transforms: time edits, splitting and repeating, ties and doubles, patterns,
// onset clusters and the random rhythm displacement.
#include <gtest/gtest.h>

#include "NoteListTestHelpers.h"
#include "core/RandomNumbers.h"

namespace {

// A process-wide state whose next RandomInt(0, n) answers n itself: the upper 31 bits of the
// next draw are all set, which single precision rounds to 1.
const rnd_context kDrawsUpperBound{0x7FFFFFFF00000000ULL, 1};

} // namespace

// Each row holds a name, a starting list, one edit and the notes expected afterwards, every note
// written as position, length and note value. The expected notes stand in the list's own order,
// which need not be sorted by position: a tail split off by ClearRange or SplitAt comes after the
// notes that were there before.
TEST(NoteListTransforms, TimeEdits)
{
    // In the first row the deleted range is 256 to 512. The note at 128 ends at 640 and spans the
    // range, so it loses 256 ticks. The note at 300 starts inside and ends at 600, so its 88 ticks
    // after 512 move back to 256. The note at 600 lies behind the range and moves to 344. Without
    // tails, a note that starts inside is dropped.
    NoteListEdit cases[] = {
        {"delete time: shrink, keep the tail, move back",
            MakeNoteList(2048, {{128, 512, 60}, {300, 300, 61}, {600, 10, 62}}),
            [](NoteList& l) { l.DeleteTime(256, 256, true); }, {{128, 256, 60}, {256, 88, 61}, {344, 10, 62}}},
        {"delete time without tails removes a note starting inside",
            MakeNoteList(2048, {{300, 300, 61}, {200, 100, 60}}), [](NoteList& l) { l.DeleteTime(256, 256, false); },
            {{200, 56, 60}}},
        {"clear range of no amount changes nothing", MakeNoteList(1024, {{0, 1024, 60}}),
            [](NoteList& l) { l.ClearRange(256, 0, true); }, {{0, 1024, 60}}},
        {"clear range with tails splits and appends", MakeNoteList(1024, {{0, 1024, 60}, {600, 10, 61}}),
            [](NoteList& l) { l.ClearRange(256, 256, true); }, {{0, 256, 60}, {600, 10, 61}, {512, 512, 60}}},
        {"clear range without tails cuts and removes", MakeNoteList(1024, {{0, 1024, 60}, {300, 400, 61}}),
            [](NoteList& l) { l.ClearRange(256, 256, false); }, {{0, 256, 60}}},
        {"clear range keeps the tail of a note starting inside", MakeNoteList(1024, {{300, 400, 61}}),
            [](NoteList& l) { l.ClearRange(256, 256, true); }, {{512, 188, 61}}},
        {"insert time, not inclusive: the note at 'at' stays and stretches", MakeNoteList(1024, {{256, 100, 60}}),
            [](NoteList& l) { l.InsertTime(256, 128, false, false); }, {{256, 228, 60}}},
        {"insert time, inclusive: the note at 'at' moves", MakeNoteList(1024, {{256, 100, 60}}),
            [](NoteList& l) { l.InsertTime(256, 128, true, false); }, {{384, 100, 60}}},
        {"insert time cuts to the length", MakeNoteList(512, {{0, 500, 60}, {400, 50, 61}}),
            [](NoteList& l) { l.InsertTime(100, 128, false, false); }, {{0, 512, 60}}},
        {"insert time without stretching", MakeNoteList(1024, {{0, 300, 60}}),
            [](NoteList& l) { l.InsertTime(256, 128, false, true); }, {{0, 300, 60}}},
        {"shift onset: at + 32 belongs, at + 33 does not", MakeNoteList(1024, {{544, 100, 60}, {545, 100, 61}}),
            [](NoteList& l) { l.ShiftOnsetAt(512, 16); }, {{560, 84, 60}, {545, 100, 61}}},
        {"shift onset: ends 63 and 64 before follow", MakeNoteList(1024, {{0, 449, 60}, {0, 448, 61}, {0, 447, 62}}),
            [](NoteList& l) { l.ShiftOnsetAt(512, 10); }, {{0, 459, 60}, {0, 458, 61}, {0, 447, 62}}},
        {"shift notes start: an end 63 before follows, 64 before does not",
            MakeNoteList(1024, {{0, 449, 60}, {0, 448, 61}, {512, 100, 62}}),
            [](NoteList& l) {
                // Holds the index of the note to move, here the third one. Its start goes from 512
                // to 522 while its end stays at 612, so its length falls to 90. The limit for
                // earlier ends differs from ShiftOnsetAt: an end exactly 64 ticks before the
                // position follows there but stays here.
                TArray<int32> listed{2};
                l.ShiftNotesStart(512, 10, listed);
            },
            {{0, 459, 60}, {0, 448, 61}, {522, 90, 62}}},
        {"split at", MakeNoteList(1024, {{256, 100, 61}, {0, 512, 60}}), [](NoteList& l) { l.SplitAt(256); },
            {{0, 256, 60}, {256, 100, 61}, {256, 256, 60}}},
        {"cut range moving late notes", MakeNoteList(1024, {{0, 300, 60}, {300, 300, 61}, {400, 10, 62}}),
            [](NoteList& l) { l.CutRange(256, 512, true); }, {{0, 256, 60}, {512, 300, 61}}},
        {"bridge range", MakeNoteList(1024, {{0, 256, 60}, {300, 10, 61}, {600, 10, 62}}),
            [](NoteList& l) { l.BridgeRange(256, 512); }, {{0, 512, 60}, {600, 10, 62}}},
        {"move boundary", MakeNoteList(1024, {{0, 256, 60}, {256, 256, 61}}),
            [](NoteList& l) { l.MoveBoundary(256, 64); }, {{0, 320, 60}, {320, 192, 61}}},
        {"insert a list", MakeNoteList(512, {{0, 256, 60}, {256, 256, 61}}),
            [](NoteList& l) { l.InsertList(MakeNoteList(256, {{0, 128, 70}}), 256); },
            {{0, 256, 60}, {256, 128, 70}, {512, 256, 61}}},
        {"repeat to count by the last end rounded up",
            MakeNoteList(2048, {{0, 100, 60}, {128, 100, 61}}), [](NoteList& l) { l.RepeatToCount(5, 0); },
            {{0, 100, 60}, {128, 100, 61}, {256, 100, 60}, {384, 100, 61}, {512, 100, 60}}},
        {"repeat to count no larger than the list", MakeNoteList(2048, {{0, 100, 60}}),
            [](NoteList& l) { l.RepeatToCount(1, 256); }, {{0, 100, 60}}},
    };
    ExpectEdits(cases);
}

// Inserting a note opens room for it: everything from the insert position on moves back by the
// length of the new note, and the list grows by the same amount. The first note ends exactly at
// 256 and is not stretched.
TEST(NoteListTransforms, InsertNoteTakesThePositionAndGrowsTheList)
{
    NoteList list = MakeNoteList(512, {{0, 256, 60}, {256, 256, 61}});
    NoteList::Note inserted;
    // A position the list does not contain, so the check below can tell that InsertNote wrote the
    // real one back into the caller's note.
    inserted.pos = 999;
    inserted.len = 128;
    inserted.note = 70;
    list.InsertNote(inserted, 256);
    EXPECT_EQ(inserted.pos, 256);
    // 512 ticks plus the 128 of the inserted note; the second note moves from 256 to 384 for the
    // same reason.
    EXPECT_EQ(list.length, 640);
    EXPECT_EQ(Times(list), (NoteTimes{{0, 256, 60}, {256, 128, 70}, {384, 256, 61}}));
}

TEST(NoteListTransforms, TiesDoublesAndPatterns)
{
    // The three notes of value 60 touch end to end (0 to 256 to 512 to 640) and become one of 640
    // ticks. The note of value 62 starts at one of those joints but has another value, so it takes
    // no part.
    NoteList tied = MakeNoteList(2048, {{0, 256, 60}, {256, 256, 60}, {512, 128, 60}, {256, 64, 62}});
    EXPECT_EQ(Times(tied.JoinTies()), (NoteTimes{{0, 640, 60}, {256, 64, 62}}));

    // Two kinds of doubles: equal notes with the same start leave one note, of 128 ticks here, and
    // an equal note that still sounds when the next one starts is cut there, so the one at 64
    // keeps 64 ticks.
    NoteList doubled = MakeNoteList(2048, {{0, 256, 60}, {0, 128, 60}, {64, 256, 62}, {128, 64, 62}});
    doubled.RemoveDoubles();
    EXPECT_EQ(Times(doubled), (NoteTimes{{0, 128, 60}, {64, 64, 62}, {128, 64, 62}}));

    // The length of the pattern list is its period, so this is one hit of 64 ticks repeated every
    // 256. The note value 0 of the hit does not reach the result, while its velocity does.
    NoteList pattern = MakeNoteList(256, {{0, 64, 0}});
    pattern.NoteAt(0).velo = 0.75f;
    // The note runs from 0 to 512 and meets the hits at 0 and 256. The hit at 512 falls on its end
    // and gives no piece. The result keeps the length of the source, 1024, not that of the
    // pattern.
    const NoteList cut = MakeNoteList(1024, {{0, 512, 60}}).ApplyPattern(pattern, false, false);
    EXPECT_EQ(Times(cut), (NoteTimes{{0, 64, 60}, {256, 64, 60}}));
    EXPECT_EQ(cut.NoteAt(1).velo, 0.75f);
    EXPECT_EQ(cut.length, 1024);

    // A note starting under a hit: kept whole unless leading pieces are dropped, then cut
    // where the next hit starts the same note again.
    const NoteList late = MakeNoteList(1024, {{32, 300, 60}});
    // The note runs from 32 to 332. Its first piece starts inside the hit at 0 and is not
    // shortened to the hit's end at 64, but lasts 224 ticks up to 256. The piece at 256 takes the
    // hit's 64 ticks, as the note lasts beyond 320.
    EXPECT_EQ(Times(late.ApplyPattern(pattern, false, false)), (NoteTimes{{32, 224, 60}, {256, 64, 60}}));
    EXPECT_EQ(Times(late.ApplyPattern(pattern, false, true)), (NoteTimes{{256, 64, 60}}));

    // A pattern without a period leaves every note as it is.
    const NoteList noPeriod = MakeNoteList(0, {{0, 64, 0}});
    EXPECT_EQ(Times(late.ApplyPattern(noPeriod, false, false)), (NoteTimes{{32, 300, 60}}));

    // The pattern has a single hit as long as its period, so the 640 ticks of note 60 are cut at
    // 512 alone, leaving 512 and 128. The note of value 62 lies within the first hit and stays
    // whole.
    const NoteList joined = tied.ApplyPattern(MakeNoteList(512, {{0, 512, 0}}), true, false);
    EXPECT_EQ(Times(joined), (NoteTimes{{0, 512, 60}, {512, 128, 60}, {256, 64, 62}}));
}

TEST(NoteListTransforms, EventInfos)
{
    // The notes are deliberately out of order, and the clusters still come out by position: 0 with
    // 8, then 16, then 512. A cluster is measured from its first note, so 16 does not join through
    // its neighbour at 8.
    NoteList list = MakeNoteList(1024, {{16, 100, 62}, {0, 50, 60}, {8, 300, 61}, {512, 64, 64}});
    list.NoteAt(3).flags = NoteList::kFixedFlag;
    list.NoteAt(0).velo = 0.5f;
    TObjectList<NoteList::event_info*> clusters;
    list.GetEventInfos(clusters, 8, 0, true);
    ASSERT_EQ(clusters.Count(), 3) << "16 is compared with the cluster's first note, 0";
    const NoteList::event_info& first = *clusters.ItemAt(0);
    EXPECT_EQ(first.position, 0);
    EXPECT_EQ(first.gap, 16);
    EXPECT_EQ(first.latestStart, 8);
    // The latest end among the members: the note at 8 lasts 300 ticks, while the one at 0 ends at
    // 50.
    EXPECT_EQ(first.latestEnd, 308);
    EXPECT_TRUE(first.isFirst);
    EXPECT_FALSE(first.isLast);
    EXPECT_EQ(first.members.Count(), 2);
    const NoteList::event_info& last = *clusters.ItemAt(2);
    // The last cluster has no following onset, so its gap runs to the end of the list: 1024 - 512.
    // The gap before it is 512 - 16.
    EXPECT_EQ(last.gap, 512);
    EXPECT_EQ(last.previousGap, 496);
    EXPECT_TRUE(last.hasFixed);
    EXPECT_TRUE(last.isLast);
    EXPECT_EQ(clusters.ItemAt(1)->meanVelocity, 0.5f);

    TObjectList<NoteList::event_info*> loose;
    // Asks for gaps of at least 100 and no fixed clusters. The results go to a second list because
    // the references into the first one are read again below.
    list.GetEventInfos(loose, 8, 100, false);
    ASSERT_EQ(loose.Count(), 1) << "short gaps and the fixed cluster are left out";
    EXPECT_EQ(loose.ItemAt(0)->position, 16);
    // Still measured from the cluster at 0, although that one is left out of the results for its
    // gap of 16.
    EXPECT_EQ(loose.ItemAt(0)->previousGap, 16);
    EXPECT_FALSE(loose.ItemAt(0)->previousHasFixed);

    // Merging and FromEventInfos differ in the length of the first note: merging takes the longest
    // member's length, 300, while the other spans from the cluster's position to its latest end,
    // 308. Both write note value 60 whatever the members were.
    const NoteList merged = list.MergeOnsets(8);
    EXPECT_EQ(Times(merged), (NoteTimes{{0, 300, 60}, {16, 100, 60}, {512, 64, 60}}));
    const NoteList spans = NoteList::FromEventInfos(clusters);
    EXPECT_EQ(Times(spans), (NoteTimes{{0, 308, 60}, {16, 100, 60}, {512, 64, 60}}));
    EXPECT_EQ(list.GetEventNotes(first).Count(), 2);
}

TEST(NoteListTransforms, FindUnmatchedNote)
{
    // Events by index: note value and octave.
    const NoteList::NoteAndOctave events[] = {{0, 0}, {2, 0}, {2, 1}, {0, 0}, {2, 0}};
    // Members are event numbers, and this lookup turns them into notes, so two clusters can match
    // without sharing a single number. It does not check the index, so members must stay within 0
    // to 4.
    auto lookup = [&](int32 index) { return events[index]; };
    NoteList::event_info a;
    a.members = TArray<int32>{0, 1};
    NoteList::event_info sameNotes;
    sameNotes.members = TArray<int32>{4, 3};
    NoteList::event_info otherOctave;
    otherOctave.members = TArray<int32>{3, 2};
    NoteList::event_info none;

    int32 index = -1;
    EXPECT_EQ(a.FindUnmatchedNote(lookup, sameNotes, &index), nullptr);
    // Event 0 finds its equal in event 3, but event 1 is value 2 in octave 0 and event 2 is value
    // 2 in octave 1, so the octave counts.
    const int32* unmatched = a.FindUnmatchedNote(lookup, otherOctave, &index);
    ASSERT_NE(unmatched, nullptr);
    EXPECT_EQ(*unmatched, 1);
    EXPECT_EQ(index, 1);
    unmatched = a.FindUnmatchedNote(lookup, none, &index);
    ASSERT_NE(unmatched, nullptr);
    EXPECT_EQ(index, 0);
    // A cluster without members has nothing that could be unmatched, so the answer is null; the
    // index pointer may be null here too. The search therefore runs one way only.
    EXPECT_EQ(none.FindUnmatchedNote(lookup, a, nullptr), nullptr);

    EXPECT_TRUE(a.HasSameNotes(sameNotes, lookup));
    EXPECT_FALSE(a.HasSameNotes(otherOctave, lookup));
    EXPECT_FALSE(a.HasSameNotes(none, lookup));
    NoteList::event_info three;
    // Event 3 repeats the note of event 0, so each note here also occurs in the other cluster. The
    // answer is still false, because the number of members must agree as well.
    three.members = TArray<int32>{0, 1, 3};
    EXPECT_FALSE(a.HasSameNotes(three, lookup));
}

TEST(NoteListTransforms, RhythmDisplacement)
{
    const rnd_context seed{0x1111, 0x2222};
    SetGlobalRandomState(&seed);
    struct Case {
        const char* name;
        NoteList list;
        // Together with onsetMode this picks the operation. With onsetMode 1 an onset moves, later
        // for delay 1 and earlier for delay 0. With onsetMode 0, delay 1 inserts time after a
        // cluster and delay 0 removes it.
        int32 delay;
        int32 onsetMode;
        int32 amount;
        // True does not imply a changed list: the row whose gaps are all 32 returns true and keeps
        // its notes.
        bool result;
        NoteTimes expected;
    };
    Case cases[] = {
        {"an empty list", NoteList(1024), 1, 1, 0, false, {}},
        {"mode 1 with one cluster: the first is no candidate", MakeNoteList(1024, {{0, 256, 60}}), 1, 1, 0, false,
            {{0, 256, 60}}},
        {"mode 2 with one cluster: the last is no candidate", MakeNoteList(1024, {{0, 256, 60}}), 1, 0, 0, false,
            {{0, 256, 60}}},
        {"mode 2 with every gap 32 changes nothing", MakeNoteList(96, {{0, 32, 60}, {32, 32, 61}, {64, 32, 62}}), 1,
            0, 0, true, {{0, 32, 60}, {32, 32, 61}, {64, 32, 62}}},
        {"mode 1 later: the second onset starts a quarter later, the first follows",
            MakeNoteList(1024, {{0, 512, 60}, {512, 512, 61}}), 1, 1, 0, true, {{0, 768, 60}, {768, 256, 61}}},
        {"mode 1 earlier: the second onset starts a quarter earlier",
            MakeNoteList(1024, {{0, 512, 60}, {512, 512, 61}}), 0, 1, 0, true, {{0, 256, 60}, {256, 768, 61}}},
        {"mode 1 leaves a cluster after a fixed note alone",
            MakeNoteList(1024, {{0, 512, 60}, {512, 512, 61}}), 1, 1, 0, false, {{0, 512, 60}, {512, 512, 61}}},
        {"mode 2 inserts an eighth after the first cluster",
            MakeNoteList(1024, {{0, 256, 60}, {256, 256, 61}, {512, 512, 62}}), 1, 0, 128, true,
            {{0, 384, 60}, {384, 256, 61}, {640, 384, 62}}},
        {"mode 3 removes a half note after the cluster",
            MakeNoteList(2048, {{0, 1024, 60}, {1024, 1024, 61}}), 0, 0, 0, true, {{0, 512, 60}, {512, 1024, 61}}},
    };
    // Addresses the row about the fixed note by its place in the table, so a row added before it
    // needs this index changed. Its list equals that of the row moving an onset later; this flag
    // alone makes the difference.
    cases[6].list.NoteAt(0).flags = NoteList::kFixedFlag;
    for (Case& c : cases) {
        // A fresh state for each row, so no result depends on the draws made by the rows before
        // it.
        rnd_context state{0x9999, 0x7777};
        EXPECT_EQ(c.list.DoRhythmDisplacement(c.delay, c.onsetMode, c.amount, &state), c.result) << c.name;
        EXPECT_EQ(Times(c.list), c.expected) << c.name;
    }
}

TEST(NoteListTransforms, DisplacementDrawAtTheUpperBoundPicksTheLastCandidate)
{
    SetGlobalRandomState(&kDrawsUpperBound);
    // A copy, because drawing advances the state; it proves the premise of this test before the
    // premise is relied on.
    rnd_context check = kDrawsUpperBound;
    ASSERT_EQ(RandomInt(0, 3, &check), 3) << "the state draws the upper bound";
    // Three clusters may start later; the last candidate is the one at 1536.
    NoteList list = MakeNoteList(2048, {{0, 512, 60}, {512, 512, 61}, {1024, 1024, 62}, {1536, 512, 63}});
    SetGlobalRandomState(&kDrawsUpperBound);
    // With a null state the draw comes from the process-wide one, which is why it is set again
    // directly before this call.
    ASSERT_TRUE(list.DoRhythmDisplacement(1, 1, 0, nullptr));
    // The chosen onset moves a quarter, from 1536 to 1792, and keeps its end at 2048, leaving 256
    // ticks. The note at 1024 ends at 2048 rather than at the moved onset, so it is not adjusted.
    EXPECT_EQ(Times(list), (NoteTimes{{0, 512, 60}, {512, 512, 61}, {1024, 1024, 62}, {1792, 256, 63}}));
}
