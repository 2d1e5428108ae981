// Note-pattern text read into events and written back, chord notes a chord cannot supply,
// allowed notes ordered by their sound, and note-length texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/phrases/PatternText.h"

namespace {

// What pattern text can say about a note, leaving out time and level. The tables fill the members
// by position, so {kChord, 0, 0, -3} is the first chord note three semitones down.
struct Item {
    uint32 flags;
    int32 index;
    int32 steps = 0;
    int32 semi = 0;
    int32 oct = 0;
};

// The flags of a "#" item; parentheses, as in "(#5)", add NOTE_NO_WRAP. Positive numbers are
// stored one lower, "#1" as index 0, while negative ones stay as they are, "#-1" as -1.
constexpr uint32 kChord = NOTE_CHORD | NOTE_FROM_TOP;
constexpr uint32 kChordNoWrap = kChord | NOTE_NO_WRAP;

TArray<PhraseNoteEvent> parse(const char* text)
{
    TArray<PhraseNoteEvent> events;
    FromString(events, PString(text));
    return events;
}

std::vector<Item> itemsOf(const TArray<PhraseNoteEvent>& events)
{
    std::vector<Item> items;
    for (const PhraseNoteEvent& event : events)
        items.push_back({event.flags, event.note_index, event.steps, event.semi, event.oct});
    return items;
}

// Tests compare these strings instead of the items, so a failure prints both lists in full.
std::string describe(const std::vector<Item>& items)
{
    std::string text;
    for (const Item& item : items) {
        text += "{0x" + std::to_string(item.flags) + " " + std::to_string(item.index) + " s" + std::to_string(item.steps)
            + " t" + std::to_string(item.semi) + " o" + std::to_string(item.oct) + "}";
    }
    return text;
}

// Goes the other way from itemsOf. The fields are narrowed to signed bytes, so table values have
// to lie in -128 to 127.
PhraseNoteEvent eventOf(const Item& item)
{
    PhraseNoteEvent event;
    event.flags = item.flags;
    event.note_index = int8(item.index);
    event.steps = int8(item.steps);
    event.semi = int8(item.semi);
    event.oct = int8(item.oct);
    return event;
}

} // namespace

TEST(PatternText, ItemsAndModifiers)
{
    // C4 is 60, so "b5" is 6 * 12 + 11 = 83. In "#1+2oc #3" the cut-off "oct" leaves +2 as
    // semitones, the "o" is skipped and the "c" becomes note 12; without the space "c#3" is read
    // as one note, 48 + 1 = 49. In "#1+1000oct-200" each number is clamped by itself, to 127
    // octaves and -128 semitones.
    const struct {
        const char* text;
        std::vector<Item> items;
    } cases[] = {
        {"#1,#3,#5", {{kChord, 0}, {kChord, 2}, {kChord, 4}}},
        {"#-1", {{kChord, -1}}},
        {"#+2", {{kChord, 1}}},
        {"(#5),#2", {{kChordNoWrap, 4}, {kChord, 1}}},
        {"#1+2oct", {{kChord, 0, 0, 0, 2}}},
        {"#1+II", {{kChord, 0, 2}}},
        {"#1-3", {{kChord, 0, 0, -3}}},
        {"#2-II+1", {{kChord, 1, -2, 1}}},
        {"I+1OCT+II+1", {{NOTE_SCALE, 0, 2, 1, 1}}},
        {"iv,V-1oct", {{NOTE_SCALE, 3}, {NOTE_SCALE, 4, 0, 0, -1}}},
        {"B", {{NOTE_BASS, -1}}},
        {"b+1oct-2", {{NOTE_BASS, -1, 0, -2, 1}}},
        // A note letter with digits is an absolute note, even the letter B.
        {"b5", {{NOTE_ABSOLUTE, 83}}},
        {"C4,F#3,Eb4", {{NOTE_ABSOLUTE, 60}, {NOTE_ABSOLUTE, 54}, {NOTE_ABSOLUTE, 63}}},
        // Absolute notes take no modifiers: the "+1" starts no item.
        {"C4+1,#1", {{NOTE_ABSOLUTE, 60}, {kChord, 0}}},
        {"", {{kChord, 0}}},
        {"  ;;", {{kChord, 0}}},
        // Characters that start no item are skipped, and the parse goes on after them.
        {"#1 ; #3,,(5)#2", {{kChord, 0}, {kChord, 2}, {kChord, 1}}},
        // A note letter without octave digits is in octave 0.
        {"#1+2oc #3", {{kChord, 0, 0, 2}, {NOTE_ABSOLUTE, 12}, {kChord, 2}}},
        {"#1+2oc#3", {{kChord, 0, 0, 2}, {NOTE_ABSOLUTE, 49}}},
        // Numbers beyond a signed byte are clamped instead of wrapping.
        {"#300", {{kChord, 127}}},
        {"#-999999999999999", {{kChord, -128}}},
        {"#1+1000oct-200", {{kChord, 0, 0, -128, 127}}},
        {"#1+99999", {{kChord, 0, 0, 127}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TArray<PhraseNoteEvent> events = parse(c.text);
        EXPECT_EQ(describe(itemsOf(events)), describe(c.items));
    }
}

TEST(PatternText, NewEventsStartEmpty)
{
    const TArray<PhraseNoteEvent> events = parse("#2,IV");
    // Stops the test on a wrong count, since the loop below would pass on an empty array without
    // checking anything.
    ASSERT_EQ(events.Count(), 2);
    for (const PhraseNoteEvent& event : events) {
        EXPECT_EQ(event.start, 0);
        EXPECT_EQ(event.length, 0);
        EXPECT_EQ(event.offset, 0);
        EXPECT_EQ(event.level, 255);
        EXPECT_FLOAT_EQ(event.expr, 1.0f);
        EXPECT_EQ(event.articulation_bytes, -1);
        EXPECT_EQ(event.articulation2_bytes, -1);
        EXPECT_EQ(event.guitar_position, 0x00FFFFFFu);
    }
}

TEST(PatternText, ParsingReplacesTheArray)
{
    TArray<PhraseNoteEvent> events = parse("#1,#2,#3,#4");
    FromString(events, PString("V"));
    EXPECT_EQ(describe(itemsOf(events)), describe({{NOTE_SCALE, 4}}));
}

TEST(PatternText, EventTexts)
{
    // Modifiers are written as octaves, then scale steps, then semitones, while the parser takes
    // them in other orders too. Roman numerals end at XXIV, so 100 steps print as 24. Absolute
    // notes print with sharps and without their steps, and an event without a kind flag prints
    // nothing.
    const struct {
        Item item;
        const char* text;
    } cases[] = {
        {{kChord, 2, 0, 1, -1}, "#3-1oct+1"},
        {{kChord, -1}, "#-1"},
        {{kChordNoWrap, 4}, "(#5)"},
        {{kChord, 0, -3, 0, 2}, "#1+2oct-III"},
        {{kChord, 0, 100}, "#1+XXIV"},
        {{NOTE_SCALE, 0, 2, 1, 1}, "I+1oct+II+1"},
        {{NOTE_SCALE, -1}, "-II"},
        {{NOTE_BASS, -1, 0, -2, 1}, "B+1oct-2"},
        {{NOTE_ABSOLUTE, 61}, "C#4"},
        {{NOTE_ABSOLUTE | NOTE_BY_SEMITONES, 70, 3}, "A#4"},
        {{0, 5}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(EventToPatternText(eventOf(c.item)).String(), c.text);
    }
    TArray<PhraseNoteEvent> events = parse("(#1),II-1,B,D5");
    EXPECT_STREQ(NotesToPatternText(events).String(), "(#1),II-1,B,D5");
}

// Every chord and scale description written as text reads back the same.
TEST(PatternText, ChordAndScaleDescriptionsReadBack)
{
    int32 mismatches = 0;
    auto check = [&](const Item& item) {
        const PString text = EventToPatternText(eventOf(item));
        const std::vector<Item> back = itemsOf(parse(text.String()));
        if (describe(back) != describe({item})) {
            ADD_FAILURE() << text.String() << " read back as " << describe(back);
            ++mismatches;
        }
    };
    // The ranges stay within what the text can express: 7 steps are well below the last numeral,
    // and degrees start at 0 because -1 is written as "-II". The count of mismatches is looked at
    // between octaves, which keeps a broken parser from reporting all 31605 items.
    for (int32 oct = -3; oct <= 3 && mismatches < 5; ++oct) {
        for (int32 steps = -7; steps <= 7; ++steps) {
            for (int32 semi = -3; semi <= 3; ++semi) {
                for (int32 index = -8; index <= 8; ++index) {
                    check({kChord, index, steps, semi, oct});
                    check({kChordNoWrap, index, steps, semi, oct});
                }
                for (int32 degree = 0; degree <= 8; ++degree)
                    check({NOTE_SCALE, degree, steps, semi, oct});
            }
        }
    }
}

TEST(PatternText, RemoveChordNotesBeyond)
{
    // A chord index stays if it lies from -size to size - 1. With size 3, "#3" is index 2 and
    // "#-3" is -3, so both stay, while "#4" is 3 and "#-4" is -4 and both go. Parentheses make no
    // difference; scale degrees, the bass and absolute notes stay whatever the size.
    const struct {
        const char* text;
        int32 size;
        const char* kept;
    } cases[] = {
        {"#1,#4,#-4,#-3,#3", 3, "#1,#-3,#3"},
        {"#1,V,B,C4,#9,(#5)", 4, "#1,V,B,C4"},
        {"#1,#2", 0, ""},
        {"#-1,#-2,#2", 1, "#-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TArray<PhraseNoteEvent> events = parse(c.text);
        RemoveChordNotesBeyond(events, c.size);
        EXPECT_STREQ(NotesToPatternText(events).String(), c.kept);
    }
}

TEST(PatternText, AllowedNotesSortByTheirSound)
{
    BasicChord chord("tmp");
    Scale scale("Major", 0, nullptr);
    TArray<PhraseNoteEvent> events = parse("#3,(#4),I+II,#1,B-1oct,II,#2");
    // Event 6 is the "#2", which would sound 64. Excluded events are dropped, so the one 64 in the
    // result comes from "I+II".
    events[6].flags |= NOTE_EXCLUDED;
    SortAllowedNotes(events, &chord, &scale);
    std::vector<int32> notes;
    for (const PhraseNoteEvent& event : events)
        notes.push_back(event.note_rendered);
    // "(#4)" is kept and sorted at 72, the pitch it has as a wrapped note, although its
    // description forbids wrapping.
    EXPECT_EQ(notes, (std::vector<int32> {48, 60, 62, 64, 67, 72}));
    EXPECT_STREQ(NotesToPatternText(events).String(), "B-1oct,#1,II,I+II,#3,(#4)");

    TArray<PhraseNoteEvent> withoutChord = parse("#3,#1");
    // Without a chord there is no pitch to sort by, but the events stay in the array with a
    // negative note.
    SortAllowedNotes(withoutChord, nullptr, &scale);
    ASSERT_EQ(withoutChord.Count(), 2);
    EXPECT_LT(withoutChord[0].note_rendered, 0);
    EXPECT_LT(withoutChord[1].note_rendered, 0);
}

TEST(PatternText, NoteLengths)
{
    // A whole note is 1024 ticks. The multiples of 64 here print as a single fraction, 320 as
    // 5/16. Other lengths print as whole quarters plus the reduced rest: 300 is 256 + 44, and
    // 44/1024 is 11/256. With no whole quarter the "0/4" is still written, as for 33.
    const struct {
        int32 ticks;
        const char* text;
    } cases[] = {
        {768, "3/4"}, {256, "1/4"}, {0, "0/4"}, {384, "3/8"}, {320, "5/16"}, {300, "1/4+11/256"}, {33, "0/4+33/1024"},
        {288, "1/4+1/32"}, {272, "1/4+1/64"}, {264, "1/4+1/128"}, {258, "1/4+1/512"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_STREQ(FormatNoteLength(c.ticks).String(), c.text);
    }
}
