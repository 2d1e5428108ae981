// PhraseNoteList::AssignStretched and AssignLooped: copies of a source list at equal, shorter,
// longer, negative and zero lengths, from a source of no length, and from the list itself.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <vector>

#include "PhraseNoteListTestHelpers.h"

namespace {

enum class Way { Stretched, Looped };

struct AssignCase {
    const char* name;
    Way way;
    int32 sourceLength;
    std::vector<TestEvent> source;
    int32 length;
    EventTimes after;
    int32 lengthAfter;
};

// A source event may ring past its own list's length. It is cut only where it would pass the end
// of the new length, and not at all when the lengths are equal or a looped source has no length.
TEST(PhraseNoteListAssign, CopiesToANewLength)
{
    const std::vector<TestEvent> ringing = {{0, 2000}, {1500, 10}};
    const std::vector<TestEvent> bar = {{0, 1200}, {256, 100}, {600, 100}};
    // Scaling rounds down: at half length 1023 becomes 511 and a length of 3 becomes 1, and the
    // source order stays, even unsorted. In the shorter loop the event at 300 is missing although
    // it lies before 500, because copying stops at the event at 600 ahead of it. The loop to 2560
    // is two and a half passes: the third starts at 2048, so 1200 is cut to 512 and the event at
    // 600 falls outside.
    const std::vector<AssignCase> cases = {
        {"equal lengths copy, past the length too", Way::Stretched, 1024, ringing, 1024,
            {{0, 2000, 60}, {1500, 10, 60}}, 1024},
        {"equal lengths copy when looping", Way::Looped, 1024, ringing, 1024, {{0, 2000, 60}, {1500, 10, 60}}, 1024},
        {"stretching to half", Way::Stretched, 1024, {{0, 256}, {1023, 3}, {512, 1024}}, 512,
            {{0, 128, 60}, {511, 1, 60}, {256, 256, 60}}, 512},
        {"stretching to double stops at the length", Way::Stretched, 512, {{0, 256}, {256, 512}, {600, 10}}, 1024,
            {{0, 512, 60}, {512, 512, 60}}, 1024},
        {"stretching to a negative length", Way::Stretched, 1024, bar, -5, {}, 777},
        {"looping to a negative length", Way::Looped, 1024, bar, -5, {}, 777},
        {"looping longer: the first pass uncut, the last cut", Way::Looped, 1024, bar, 2560,
            {{0, 1200, 60}, {256, 100, 60}, {600, 100, 60}, {1024, 1200, 60}, {1280, 100, 60}, {1624, 100, 60},
                {2048, 512, 60}, {2304, 100, 60}},
            2560},
        {"looping shorter", Way::Looped, 1024, {{0, 600}, {256, 100}, {600, 10}, {300, 10}}, 500,
            {{0, 500, 60}, {256, 100, 60}}, 500},
        {"looping a source of no length copies once", Way::Looped, 0, {{0, 10}, {2000, 10}}, 1024,
            {{0, 10, 60}, {2000, 10, 60}}, 1024},
        {"looping a source of negative length copies once", Way::Looped, -256, {{0, 10}}, 1024, {{0, 10, 60}}, 1024},
        {"stretching a source of no length copies unscaled, cut at the length", Way::Stretched, 0,
            {{0, 10}, {500, 600}, {1100, 5}}, 1024, {{0, 10, 60}, {500, 524, 60}}, 1024},
        {"stretching a source of negative length copies unscaled", Way::Stretched, -1024, {{0, 10}, {500, 600}}, 1024,
            {{0, 10, 60}, {500, 524, 60}}, 1024},
    };
    for (const AssignCase& c : cases) {
        const PhraseNoteList source = MakePhraseList(c.sourceLength, c.source);
        // The destination starts with an event and a length of its own, so leftovers would show. A
        // negative length empties the list but keeps this 777.
        PhraseNoteList destination = MakePhraseList(777, {{5, 5, 40}});
        if (c.way == Way::Stretched)
            destination.AssignStretched(c.length, source);
        else
            destination.AssignLooped(c.length, source);
        EXPECT_EQ(TimesOf(destination), c.after) << c.name;
        EXPECT_EQ(destination.len, c.lengthAfter) << c.name;
        EXPECT_EQ(TimesOf(source), TimesOf(MakePhraseList(c.sourceLength, c.source))) << c.name << ": the source";
    }
}

TEST(PhraseNoteListAssign, FromTheListItself)
{
    PhraseNoteList list = MakePhraseList(512, {{0, 100}, {256, 300}});
    // Source and destination are the same object, so the events must be read before they are
    // overwritten, and the added passes must not be looped again. The third pass starts at 1024;
    // its second event would start at 1280, exactly the end, and is left out.
    list.AssignLooped(1280, list);
    EXPECT_EQ(TimesOf(list),
        (EventTimes{{0, 100, 60}, {256, 300, 60}, {512, 100, 60}, {768, 300, 60}, {1024, 100, 60}}));
    EXPECT_EQ(list.len, 1280);
    // This works on the five events and the length of 1280 that the loop left behind, so each
    // start and length is halved.
    list.AssignStretched(640, list);
    EXPECT_EQ(TimesOf(list),
        (EventTimes{{0, 50, 60}, {128, 150, 60}, {256, 50, 60}, {384, 150, 60}, {512, 50, 60}}));
    EXPECT_EQ(list.len, 640);
}

} // namespace
