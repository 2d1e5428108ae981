// PhraseNoteList's read-only queries as one table of question and answer over a fixture with
// deleted and condemned events (and a few small lists for the cases that need their own), each
// with its "none" answer; then the onset groups, whose pointers point into the list.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/Signature.h"
#include "core/TList.h"

namespace {

constexpr uint32 kAbs = NOTE_ABSOLUTE;

// Starts, lengths, notes, flags; event 8 sounds 20 ticks after its grid position 1900.
PhraseNoteList fixture()
{
    // The events are in order of start, and the answers below name them by index. Event 2 is
    // condemned, event 6 has a note above 127 and event 7 is deleted, so an answer shows which of
    // these a query passes over. CountOnsets, for instance, finds 7 different starts, the deleted
    // event's 971 among them.
    PhraseNoteList list = MakePhraseList(1920, {
                                                   {0, 240, 60, kAbs | NOTE_SELECTED | NOTE_LOCKED},
                                                   {0, 480, 64, kAbs},
                                                   {240, 240, -1000, kAbs},
                                                   {240, 720, 67, kAbs | NOTE_SELECTED},
                                                   {950, 20, 55, kAbs},
                                                   {960, 960, 72, kAbs | NOTE_SELECTED},
                                                   {970, 30, 129, kAbs},
                                                   {971, 49, 62, NOTE_DELETED},
                                                   {1920, 100, 59, NOTE_SCALE | NOTE_HAS_SOURCE},
                                               });
    // The note index equals the note except at events 2, 6 and 8, so a query that reads the wrong
    // one of the two fields is noticed: LowestValue finds the 2 of event 2, LowestNote the 55 of
    // event 4.
    const int8 values[] = {60, 64, 2, 67, 55, 72, -127, 62, -3};
    for (int32 i = 0; i < 9; ++i)
        list.events[i].note_index = values[i];
    // Queries by grid position take this off the start, 1920 - 20 = 1900, which is why
    // HasStartAt(1920) is false. HasEventIn(1001, 1900) is false too, because the range excludes
    // its end.
    list.events[8].offset = 20;
    return list;
}

using Answer = std::vector<int64>;

Answer indices(const std::function<void(TArray<int32>&)>& collect)
{
    TArray<int32> out;
    collect(out);
    return Answer(out.begin(), out.end());
}

Answer pair(const std::function<void(int32&, int32&)>& query)
{
    // No expected pair contains a 7, so a query that leaves an argument unwritten is noticed, also
    // in the rows where nothing is found.
    int32 first = 7;
    int32 last = 7;
    query(first, last);
    return {first, last};
}

TEST(PhraseNoteListQueries, QuestionsAndAnswers)
{
    // The rows share these lists by reference, so a query must not change them for the rows after
    // it. CountOnsetsWithGap does sort its list, but that changes nothing here because the
    // fixture's starts are already in order.
    PhraseNoteList f = fixture();
    PhraseNoteList empty(1920);
    PhraseNoteList plain = MakePhraseList(1920, {{0, 10, 60, NOTE_SCALE}});
    // Events without a single valid note are a case apart from an empty list: EndOfNotes gives
    // -10000000 here but 0 for the empty list, and HighestNote and LowestNote give 0 and 127.
    PhraseNoteList condemned = MakePhraseList(1920, {{0, 10, -1000}, {50, 10, -1000}});
    PhraseNoteList bars = MakePhraseList(2048, {{0, 1}, {256, 1}, {768, 1}, {1536, 1}, {-768, 1}});
    // The doubled start at 0 would give a gap of 0 if equal starts were not skipped. With edges,
    // the longest gap is the one from 960 to the length 1920, and its place is 3, the event before
    // it.
    PhraseNoteList gaps = MakePhraseList(1920, {{0, 1}, {0, 1}, {240, 1}, {960, 1}});
    // A single event has no gap between starts, so without edges ShortestGap answers 10000000 and
    // LongestGap 0. With edges, the 480 ticks in front of it count, and their place is -1, before
    // the first event.
    PhraseNoteList single = MakePhraseList(1920, {{480, 1}});
    // All three events end at 100, so the last index depends on how ties are settled: it is 0, the
    // first in the list. The first index is 1, the earliest start.
    PhraseNoteList ties = MakePhraseList(1920, {{10, 90}, {0, 100}, {50, 50}});
    PhraseNoteList range = MakePhraseList(1920, {{960, 1, 60}, {1920, 1, 90}});
    PhraseNoteList negative = MakePhraseList(1920, {{-100, 50}});
    PhraseNoteList unsorted = MakePhraseList(1920, {{50, 1}, {-20, 1}, {10, 1}});
    PhraseNoteList shortTies = MakePhraseList(1920, {{0, 10}, {5, 10}, {9, 20}});
    // A negative note index is no value, so HighestValue and LowestValue find nothing in this list
    // and answer 0 and 127.
    for (PhraseNoteEvent& event : plain.events)
        event.note_index = -1;

    struct Case {
        const char* question;
        std::function<Answer()> ask;
        Answer answer;
    };
    // Limits differ between the queries. CountStartsInRange(0, 0) is 0 although two events start
    // at 0, since the end is excluded, while CollectEndingIn(1000, 1020) takes both the end at
    // 1000 and the one at 1020.
    const std::vector<Case> cases = {
        {"IsEmpty", [&] { return Answer{f.IsEmpty(), empty.IsEmpty()}; }, {0, 1}},
        {"HasFlag4000", [&] { return Answer{f.HasFlag4000(), plain.HasFlag4000()}; }, {1, 0}},
        {"HasSourceNotes", [&] { return Answer{f.HasSourceNotes(), plain.HasSourceNotes()}; }, {1, 0}},
        {"HasValue", [&] { return Answer{f.HasValue(67), f.HasValue(100)}; }, {1, 0}},
        {"HasEventIn by grid position", [&] { return Answer{f.HasEventIn(1900, 1901), f.HasEventIn(1001, 1900)}; },
            {1, 0}},
        {"HasStartAt by grid position", [&] { return Answer{f.HasStartAt(971), f.HasStartAt(1920)}; }, {1, 0}},
        {"CountStartsInRange", [&] { return Answer{f.CountStartsInRange(240, 961), f.CountStartsInRange(0, 0)}; },
            {4, 0}},
        {"CountStartsNear 950, 960 and 970 but not 971",
            [&] { return Answer{f.CountStartsNear(960, 10), f.CountStartsNear(500, 5)}; }, {3, 0}},
        {"CountBarStarts 3/4, beats 0, a negative bar",
            [&] {
                // A 3/4 bar is 768 ticks here, so 0, 768 and 1536 count and 256 does not. With 0
                // beats the four starts from 0 on all count. In -1000..0 only -768 does, as the
                // end is excluded. The last answer is 2 because both events at 0 are counted.
                return Answer{bars.CountBarStarts(0, 2048, Signature{3, 4}), bars.CountBarStarts(0, 2048, Signature{0, 4}),
                    bars.CountBarStarts(-1000, 0, Signature{3, 4}), f.CountBarStarts(0, 1921, Signature{3, 4})};
            },
            {3, 4, 1, 2}},
        {"CountOnsets", [&] { return Answer{f.CountOnsets(), empty.CountOnsets()}; }, {7, 0}},
        {"CountOnsetsWithGap", [&] { return Answer{f.CountOnsetsWithGap(240), f.CountOnsetsWithGap(0)}; }, {2, 6}},
        {"EarliestStart", [&] { return Answer{f.EarliestStart(), unsorted.EarliestStart(), empty.EarliestStart()}; },
            {0, -20, 0}},
        {"EndOfNotes", [&] { return Answer{f.EndOfNotes(), condemned.EndOfNotes(), empty.EndOfNotes()}; },
            {2020, -10000000, 0}},
        {"FirstAndLastIndex", [&] { return pair([&](int32& a, int32& b) { f.FirstAndLastIndex(a, b); }); }, {0, 8}},
        {"FirstAndLastIndex with two last ends",
            [&] { return pair([&](int32& a, int32& b) { ties.FirstAndLastIndex(a, b); }); }, {1, 0}},
        {"FirstAndLastIndex of none", [&] { return pair([&](int32& a, int32& b) { empty.FirstAndLastIndex(a, b); }); },
            {-1, -1}},
        {"FirstAndLastSelected", [&] { return pair([&](int32& a, int32& b) { f.FirstAndLastSelected(a, b); }); },
            {0, 5}},
        {"FirstAndLastSelected of none",
            [&] { return pair([&](int32& a, int32& b) { plain.FirstAndLastSelected(a, b); }); }, {-1, -1}},
        {"FirstAndLastEditable", [&] { return pair([&](int32& a, int32& b) { f.FirstAndLastEditable(a, b); }); },
            {3, 5}},
        {"FirstAndLastEditable of none",
            [&] { return pair([&](int32& a, int32& b) { plain.FirstAndLastEditable(a, b); }); }, {-1, -1}},
        {"FirstSelectedStart",
            [&] { return Answer{f.FirstSelectedStart(), plain.FirstSelectedStart(), empty.FirstSelectedStart()}; },
            {0, -1, 0}},
        {"FirstIndexAtOrAfter", [&] { return Answer{f.FirstIndexAtOrAfter(961), f.FirstIndexAtOrAfter(2000)}; },
            {6, -1}},
        {"IndexOfFlags", [&] { return Answer{f.IndexOfFlags(int32(NOTE_DELETED)), f.IndexOfFlags(0x12345)}; },
            {7, -1}},
        {"HighestNote and LowestNote",
            [&] { return Answer{f.HighestNote(), f.LowestNote(), condemned.HighestNote(), condemned.LowestNote()}; },
            {72, 55, 0, 127}},
        {"HighestNoteInRange ignores a start at its end",
            [&] {
                // The second argument is a length: 960, 960 covers 960 up to 1920, so the note 90
                // at 1920 is out and the answer is 60. Note 129 at 970 is not valid and does not
                // beat 72.
                return Answer{f.HighestNoteInRange(960, 960), range.HighestNoteInRange(960, 960),
                    f.HighestNoteInRange(1001, 100)};
            },
            {72, 60, 0}},
        {"Highest and lowest note index in a range",
            [&] {
                return Answer{f.HighestNoteIndexInRange(0, 960), f.LowestNoteIndexInRange(0, 960),
                    f.HighestNoteIndexInRange(1001, 100), f.LowestNoteIndexInRange(1001, 100)};
            },
            {3, 4, -1, -1}},
        {"HighestValue and LowestValue",
            [&] { return Answer{f.HighestValue(), f.LowestValue(), plain.HighestValue(), plain.LowestValue()}; },
            {72, 2, 0, 127}},
        {"Shortest and longest event",
            [&] {
                // An empty list answers 0, which looks like an index but names no event, so a
                // caller has to test for emptiness first.
                return Answer{f.ShortestEventIndex(), f.LongestEventIndex(), empty.ShortestEventIndex(),
                    empty.LongestEventIndex()};
            },
            {4, 5, 0, 0}},
        {"ShortestGap skips equal starts",
            [&] { return Answer{gaps.ShortestGap(1920, false, nullptr), f.ShortestGap(1920, false, nullptr)}; },
            {240, 1}},
        {"ShortestGap with edges", [&] { return Answer{single.ShortestGap(1920, true, nullptr)}; }, {480}},
        {"ShortestGap of none",
            [&] { return Answer{single.ShortestGap(1920, false, nullptr), empty.ShortestGap(1920, true, nullptr)}; },
            {10000000, 10000000}},
        {"ShortestGap places", [&] { return indices([&](TArray<int32>& o) { f.ShortestGap(1920, false, &o); }); },
            {6}},
        {"ShortestGap places with the leading edge",
            [&] { return indices([&](TArray<int32>& o) { single.ShortestGap(1920, true, &o); }); }, {-1}},
        {"LongestGap", [&] { return Answer{f.LongestGap(1920, false, nullptr), gaps.LongestGap(1920, true, nullptr)}; },
            {949, 960}},
        {"LongestGap places with the trailing edge",
            [&] { return indices([&](TArray<int32>& o) { gaps.LongestGap(1920, true, &o); }); }, {3}},
        {"LongestGap of none", [&] { return Answer{single.LongestGap(1920, false, nullptr)}; }, {0}},
        {"CollectAround", [&] { return indices([&](TArray<int32>& o) { f.CollectAround(o, 960, 10); }); }, {4, 5, 6}},
        {"CollectAround none", [&] { return indices([&](TArray<int32>& o) { f.CollectAround(o, 500, 5); }); }, {}},
        {"CollectEndingAround", [&] { return indices([&](TArray<int32>& o) { f.CollectEndingAround(o, 960, 10); }); },
            {3, 4}},
        {"CollectEndingIn", [&] { return indices([&](TArray<int32>& o) { f.CollectEndingIn(o, 1000, 1020); }); },
            {6, 7}},
        {"CollectWithin", [&] { return indices([&](TArray<int32>& o) { f.CollectWithin(o, 240, 970); }); },
            {2, 3, 4}},
        {"CollectStartingIn and its latest end",
            [&] {
                TArray<int32> out;
                const int32 latest = f.CollectStartingIn(out, 900, 1000);
                Answer answer(out.begin(), out.end());
                answer.push_back(latest);
                answer.push_back(f.CollectStartingIn(out, 1001, 1500));
                // The only event ends at -50, yet the answer is 0: the latest end is not reported
                // below 0.
                answer.push_back(negative.CollectStartingIn(out, -200, 0));
                return answer;
            },
            {4, 5, 6, 7, 1920, 0, 0}},
        {"CollectStartingOrSounding",
            [&] {
                TArray<int32> out;
                // Event 4 started at 950 and still sounds at 960, so it is taken. Event 3 ends
                // exactly at 960 and is not.
                const int32 latest = f.CollectStartingOrSounding(out, 960, 1000);
                Answer answer(out.begin(), out.end());
                answer.push_back(latest);
                return answer;
            },
            {4, 5, 6, 7, 1920}},
        {"CollectAtOnset", [&] { return indices([&](TArray<int32>& o) { f.CollectAtOnset(240, o); }); }, {2, 3}},
        {"CollectOnsetEvents last", [&] { return indices([&](TArray<int32>& o) { f.CollectOnsetEvents(o, -1); }); },
            {8}},
        {"CollectOnsetEvents first", [&] { return indices([&](TArray<int32>& o) { f.CollectOnsetEvents(o, 0); }); },
            {0, 1}},
        {"CollectOnsetEvents third", [&] { return indices([&](TArray<int32>& o) { f.CollectOnsetEvents(o, 2); }); },
            {4}},
        {"CollectOnsetEvents first from the end",
            [&] { return indices([&](TArray<int32>& o) { f.CollectOnsetEvents(o, -7); }); }, {0, 1}},
        {"CollectOnsetEvents past the end",
            [&] {
                return indices([&](TArray<int32>& o) {
                    // There are seven onsets, so 0 to 6 count from the front and -1 to -7 from the
                    // back. 7 and -8 are just outside and must add nothing.
                    f.CollectOnsetEvents(o, 7);
                    f.CollectOnsetEvents(o, -8);
                });
            },
            {}},
        {"CollectWithNote", [&] { return indices([&](TArray<int32>& o) { f.CollectWithNote(o, 72); f.CollectWithNote(o, 100); }); },
            {5}},
        {"CollectUsedNotes", [&] { return indices([&](TArray<int32>& o) { f.CollectUsedNotes(o); }); },
            {55, 59, 60, 62, 64, 67, 72}},
        {"CollectDistinctNotes",
            [&] {
                // The 7 put in beforehand is missing from the answer, so this query clears its
                // output first. It keeps 129, which CollectUsedNotes leaves out, but not -1000.
                TArray<int16> out{7};
                f.CollectDistinctNotes(out);
                return Answer(out.begin(), out.end());
            },
            {55, 59, 60, 62, 64, 67, 72, 129}},
        {"CollectShortest and CollectLongest",
            [&] {
                // The calls share one array and the answer holds the finds of the earlier ones
                // too, so both queries add to the array rather than clear it.
                return indices([&](TArray<int32>& o) {
                    f.CollectShortest(o);
                    f.CollectLongest(o);
                    shortTies.CollectShortest(o);
                    empty.CollectLongest(o);
                });
            },
            {4, 5, 0, 1}},
        {"CollectSelected",
            [&] {
                int32 tag = 0;
                TArray<PhraseNoteList::SelectedEvent> out;
                const int32 count = f.CollectSelected(&out, 77, &tag);
                // With a null array the query only counts. The deleted event 7 is among the four
                // because NOTE_DELETED contains the selected bit, whereas FirstAndLastSelected
                // ends at event 5. The call on plain finds nothing and leaves the earlier records
                // in place.
                Answer answer{count, f.CollectSelected(nullptr, 0, nullptr), plain.CollectSelected(&out, 1, nullptr)};
                for (const PhraseNoteList::SelectedEvent& record : out) {
                    answer.push_back(record.index);
                    EXPECT_EQ(record.pointer, &tag);
                    EXPECT_EQ(record.value, 77u);
                }
                return answer;
            },
            {4, 4, 0, 0, 3, 5, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ask(), c.answer) << c.question;
}

TEST(PhraseNoteListQueries, CountOnsetsWithGapStopsAtDeletedEventsAtTheEnd)
{
    PhraseNoteList list = MakePhraseList(300, {{0, 10, 60}, {100, 10, 61, NOTE_DELETED}, {200, 10, 62, NOTE_DELETED}});
    EXPECT_EQ(list.CountOnsetsWithGap(0), 1);
    PhraseNoteList leading = MakePhraseList(300, {{0, 10, -1000}, {100, 10, 61}, {250, 10, 62}});
    EXPECT_EQ(leading.CountOnsetsWithGap(50), 2) << "the gap to 250 and the one to the length";
    // This query sorts the list it is asked about, so indices and event pointers taken before the
    // call may name other events afterwards. In order, the starts 0 and 200 leave gaps of 200 and,
    // up to the length 300, of 100.
    PhraseNoteList unsorted = MakePhraseList(300, {{200, 10, 61}, {0, 10, 60}});
    EXPECT_EQ(unsorted.CountOnsetsWithGap(100), 2);
    EXPECT_EQ(unsorted.events[0].start, 0) << "the list is sorted first";
}

TEST(PhraseNoteListQueries, OnsetGroups)
{
    PhraseNoteList f = fixture();
    TArray<PhraseNoteEvent*> events;
    int32 position = -1;
    // The onset at 0 is followed by a gap of only 240, less than the 480 asked for, so group 0 is
    // the onset at 240 with 950 - 240 = 710.
    EXPECT_EQ(f.FindOnsetGroup(0, 480, &events, &position), 710);
    EXPECT_EQ(position, 240);
    ASSERT_EQ(events.Count(), 2);
    EXPECT_EQ(events[0], &f.events[2]) << "condemned events of the onset are handed out too";
    EXPECT_EQ(events[1], &f.events[3]);
    // The gap runs to the grid position of event 8, 1900 - 971 = 929, where LongestGap measures
    // 949 to its start. The array holds one event afterwards, so it is refilled and not added to.
    EXPECT_EQ(f.FindOnsetGroup(1, 480, &events, &position), 929);
    EXPECT_EQ(position, 971);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(f.FindOnsetGroup(2, 480, &events, &position), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(f.FindOnsetGroup(-1, 0, nullptr, &position), 0);

    PhraseNoteList onsets = MakePhraseList(1920, {{960, 1}, {0, 1}, {240, 1}});
    EXPECT_EQ(onsets.FindOnsetGroup(0, 480, nullptr, &position), 720) << "the onset at 0 has a gap of 240";
    EXPECT_EQ(position, 240);
    EXPECT_EQ(onsets.OnsetGroupPosition(1, 480), 960);
    EXPECT_EQ(onsets.OnsetGroupEvents(0, 0).Count(), 1);
    TArray<PhraseNoteEvent*> filled;
    EXPECT_EQ(onsets.FillOnsetGroup(2, 0, filled), 960);
    ASSERT_EQ(filled.Count(), 1);
    EXPECT_EQ(filled[0]->start, 960);

    // An onset in front without a valid note is passed over. Both gaps are 500, so only the
    // position shows which one was found.
    PhraseNoteList condemnedFirst = MakePhraseList(1000, {{0, 10, -1000}, {500, 10, 60}});
    EXPECT_EQ(condemnedFirst.FindOnsetGroup(0, 0, nullptr, &position), 500);
    EXPECT_EQ(position, 500);

    TList<PhraseNoteEvent*> pointers;
    f.CollectOnsetEventPointers(pointers, 1);
    ASSERT_EQ(pointers.Count(), 1) << "valid notes only";
    EXPECT_EQ(pointers.ItemAt(0), &f.events[3]);
    // Past the last onset nothing is added, and the pointer found before stays in the list.
    f.CollectOnsetEventPointers(pointers, 40);
    EXPECT_EQ(pointers.Count(), 1);
}

} // namespace
