// Building one phrase note list from another: extracting a rhythm, tiling events against a
// pattern, joining and transforming, following another track's rhythm and applying a melody.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/TObjectList.h"

namespace {

// Start, length, rendered note, level and flags of each event.
using Rhythm = std::vector<std::tuple<int32, int32, int32, int32, uint32>>;

// Widens the narrow event fields to int32 and packs them in tuples, so that one EXPECT_EQ compares
// whole lists in order. Accent codes such as 255 then show up as plain numbers in the level
// column.
Rhythm rhythmOf(const PhraseNoteList& list)
{
    Rhythm out;
    for (const PhraseNoteEvent& e : list.events)
        out.emplace_back(e.start, e.length, e.note_rendered, e.level, e.flags);
    return out;
}

// Levels are matched to events by position and may be fewer than them: events past the end keep
// the helper's level, which the cases below expect to be 100. There must not be more levels than
// events, since the index is not checked.
PhraseNoteList withLevels(int32 length, const std::vector<TestEvent>& events, const std::vector<uint8>& levels)
{
    PhraseNoteList list = MakePhraseList(length, events);
    for (size_t i = 0; i < levels.size(); ++i)
        list.events[int32(i)].level = levels[i];
    return list;
}

// Both values are written out as numbers, so a change to the flag layout fails here instead of
// moving along with the test. They differ in the one bit 0x800000, expected only on a group opened
// by a locked event.
constexpr uint32 kRhythmFlags = 0x4010;
constexpr uint32 kLockedRhythmFlags = 0x804010;

// An empty levels vector leaves the helper's velocities in place, and a filter of -1 lets a note
// of any pitch open a group.
struct ExtractCase {
    const char* name;
    std::vector<TestEvent> events;
    std::vector<uint8> levels;
    bool allowOverlap;
    int16 filter;
    Rhythm rhythm;
};

// Events starting within 20 ticks of the one that opens a group become a single event. It takes
// the opener's start and rendered note, the longest length in the group and the loudest velocity.
TEST(PhraseNoteListCombining, ExtractRhythm)
{
    // The three notes at 0 become {0, 200, 64, 100}: note 64 from the first, length 200 and level
    // 100 from the second.
    const std::vector<TestEvent> chord = {{0, 100, 64}, {0, 200, 67}, {0, 150, 72}, {480, 100, 60}};
    const std::vector<uint8> chordLevels = {90, 100, 80, 70};
    // The group at 0 is 600 long and would run past the next group at 480. It is cut to 480, or to
    // 480 + 16 = 496 when overlap is allowed.
    const std::vector<TestEvent> longFirst = {{0, 600, 64}, {10, 200, 67}, {480, 100, 60}};
    // With filter 60 the note at 10 opens a group and gathers the 67 at 20, while the 64s at 0 and
    // 480 open nothing and are lost. The length is the longest member's own 300, not the 310 ticks
    // from the group's start to that member's end.
    const std::vector<TestEvent> filtered = {{0, 50, 64}, {10, 100, 60}, {20, 300, 67}, {480, 100, 64}, {960, 50, 60}};
    const uint32 locked = NOTE_ABSOLUTE | NOTE_LOCKED;
    // Only the opener's lock counts: a locked note that joins a group later does not lock it.
    // Among the levels a plain velocity beats accent codes, so 255, 40, 254 gives 40. The distance
    // of 20 is inclusive, which is why it takes 21 ticks to split two notes.
    const std::vector<ExtractCase> cases = {
        {"a chord and a note", chord, chordLevels, false, -1,
            {{0, 200, 64, 100, kRhythmFlags}, {480, 100, 60, 70, kRhythmFlags}}},
        {"a long first note ends at the next", longFirst, {}, false, -1,
            {{0, 480, 64, 100, kRhythmFlags}, {480, 100, 60, 100, kRhythmFlags}}},
        {"or 16 ticks into it", longFirst, {}, true, -1,
            {{0, 496, 64, 100, kRhythmFlags}, {480, 100, 60, 100, kRhythmFlags}}},
        {"accent codes lose to plain velocities", {{0, 100}, {0, 100, 64}, {5, 100, 67}}, {255, 40, 254}, false, -1,
            {{0, 100, 60, 40, kRhythmFlags}}},
        {"of accent codes the strong one", {{0, 100}, {0, 100, 64}}, {253, 255}, false, -1,
            {{0, 100, 60, 255, kRhythmFlags}}},
        {"a group opened by a locked note is locked", {{0, 100, 60, locked}, {0, 100, 64}, {480, 100, 60},
                                                           {480, 100, 64, locked}},
            {}, false, -1, {{0, 100, 60, 100, kLockedRhythmFlags}, {480, 100, 60, 100, kRhythmFlags}}},
        {"21 ticks apart are two groups", {{0, 100}, {21, 100, 64}}, {}, false, -1,
            {{0, 21, 60, 100, kRhythmFlags}, {21, 100, 64, 100, kRhythmFlags}}},
        {"the filter's note opens groups of any note", filtered, {}, false, 60,
            {{10, 300, 60, 100, kRhythmFlags}, {960, 50, 60, 100, kRhythmFlags}}},
        {"without a filter every note opens", filtered, {}, false, -1,
            {{0, 300, 64, 100, kRhythmFlags}, {480, 100, 64, 100, kRhythmFlags}, {960, 50, 60, 100, kRhythmFlags}}},
        {"deleted events take no part", {{0, 100, 64, NOTE_DELETED}, {0, 900, 60, NOTE_DELETED}, {5, 50, 60}}, {},
            false, -1, {{5, 50, 60, 100, kRhythmFlags}}},
        {"an empty list", {}, {}, false, -1, {}},
    };
    for (const ExtractCase& c : cases) {
        const PhraseNoteList list = withLevels(1920, c.events, c.levels);
        // Starts with another length and a stray event, so the checks also show that old contents
        // and length are replaced.
        PhraseNoteList destination = MakePhraseList(777, {{5, 5, 40}});
        list.ExtractRhythm(destination, 20, c.allowOverlap, c.filter);
        EXPECT_EQ(rhythmOf(destination), c.rhythm) << c.name;
        EXPECT_EQ(destination.len, 1920) << c.name;
        for (const PhraseNoteEvent& e : destination.events) {
            // The description is neutral, index 60 with no steps, semitones or octaves, even where
            // the rendered note is another one such as 64.
            EXPECT_EQ(e.note_index, 60) << c.name;
            EXPECT_EQ(std::make_tuple(e.steps, e.semi, e.oct), std::make_tuple(int8(0), int8(0), int8(0))) << c.name;
        }
    }
    // Source and destination are the same object here, so the groups must be gathered before the
    // destination is emptied.
    PhraseNoteList self = withLevels(1920, chord, chordLevels);
    self.ExtractRhythm(self, 20, false, -1);
    EXPECT_EQ(rhythmOf(self), (Rhythm{{0, 200, 64, 100, kRhythmFlags}, {480, 100, 60, 70, kRhythmFlags}}))
        << "into the list itself";
}

// The pieces are listed in the order they must come out, because they are compared without
// sorting.
struct TileCase {
    const char* name;
    TestEvent event;
    bool noCarryOver;
    bool keepVelocity;
    Rhythm pieces;
};

// The pattern repeats every 480 ticks in both directions from 0, and the note is cut to the hits
// that fall inside it. A piece keeps the note's pitch and, unless the velocity is kept, takes the
// level of its hit.
TEST(PhraseNoteListCombining, TileAgainstPattern)
{
    // Hits sound at 0-120 and 240-360 of each period, with silence between them. The levels 90 and
    // 80 tell which hit a piece came from.
    PhraseNoteList pattern = withLevels(480, {{0, 120}, {240, 120}}, {90, 80});
    // The note {1000, 300} starts in the period at 960, whose first hit sounds until 1080, so it
    // is carried over whole. The next hit, at 960 + 240 = 1200, is cut to 100 where the note ends
    // at 1300. For the start at -300 the period must be rounded down to -480; rounding towards 0
    // would miss the hit at -240.
    const std::vector<TileCase> cases = {
        {"a 960-tick note in four pieces", {0, 960}, false, false,
            {{0, 120, 60, 90, NOTE_ABSOLUTE}, {240, 120, 60, 80, NOTE_ABSOLUTE}, {480, 120, 60, 90, NOTE_ABSOLUTE},
                {720, 120, 60, 80, NOTE_ABSOLUTE}}},
        {"keeping the velocity", {0, 960}, false, true,
            {{0, 120, 60, 100, NOTE_ABSOLUTE}, {240, 120, 60, 100, NOTE_ABSOLUTE}, {480, 120, 60, 100, NOTE_ABSOLUTE},
                {720, 120, 60, 100, NOTE_ABSOLUTE}}},
        {"a hit sounding at the start carries the note over whole", {60, 300}, false, false,
            {{60, 300, 60, 90, NOTE_ABSOLUTE}, {240, 120, 60, 80, NOTE_ABSOLUTE}}},
        {"without carry-over", {60, 300}, true, false, {{240, 120, 60, 80, NOTE_ABSOLUTE}}},
        {"a piece ends with the note", {0, 300}, false, false,
            {{0, 120, 60, 90, NOTE_ABSOLUTE}, {240, 60, 60, 80, NOTE_ABSOLUTE}}},
        {"a note in a later period", {1000, 300}, false, false,
            {{1000, 300, 60, 90, NOTE_ABSOLUTE}, {1200, 100, 60, 80, NOTE_ABSOLUTE}}},
        {"a hit that ended before the note", {130, 100}, false, false, {}},
        {"a note before 0 meets the hits of the period before", {-300, 250}, false, false,
            {{-240, 120, 60, 80, NOTE_ABSOLUTE}}},
    };
    for (const TileCase& c : cases) {
        const PhraseNoteList source = MakePhraseList(1920, {c.event});
        TObjectList<PhraseNoteEvent*> pieces;
        PhraseNoteList::TileAgainstPattern(source.events[0], pattern, pieces, c.noCarryOver, c.keepVelocity);
        PhraseNoteList gathered(1920);
        for (PhraseNoteEvent* piece : pieces)
            gathered.AppendEvent(*piece);
        EXPECT_EQ(rhythmOf(gathered), c.pieces) << c.name;
    }
    // A pattern of length 0 has no period to repeat by, so it must yield no pieces instead of
    // dividing by its length or looping without end.
    TObjectList<PhraseNoteEvent*> none;
    PhraseNoteList::TileAgainstPattern(PhraseNoteEvent(0, 960, 60, 100), PhraseNoteList(0), none, false, false);
    EXPECT_EQ(none.Count(), 0) << "a pattern of no length";
}

struct JoinCase {
    const char* name;
    std::vector<TestEvent> events;
    bool join;
    EventTimes after;
};

// Joining merges a note with a following repeat of it before the result is cut against the
// pattern. The gap may be up to 32 ticks, and the joined note ends at the later of the two ends.
TEST(PhraseNoteListCombining, JoinAndTransform)
{
    // A single hit as long as the list, so cutting leaves the events in one piece and the expected
    // times show the joining alone.
    const PhraseNoteList whole = MakePhraseList(1920, {{0, 1920}});
    // For the early repeats the later end decides: 460 + 100 = 560 extends the note, while 460 +
    // 10 = 470 lies before 480 and changes nothing. In the chain the second gap is measured from
    // the already extended end, 500 + 480 = 980, so 1000 is 20 ticks away.
    const std::vector<JoinCase> cases = {
        {"a repeat 20 ticks after the end joins", {{0, 480}, {500, 400}}, true, {{0, 900, 60}}},
        {"not without joining", {{0, 480}, {500, 400}}, false, {{0, 480, 60}, {500, 400, 60}}},
        {"32 ticks away joins", {{0, 480}, {512, 100}}, true, {{0, 612, 60}}},
        {"33 ticks away does not", {{0, 480}, {513, 100}}, true, {{0, 480, 60}, {513, 100, 60}}},
        {"a repeat a little early joins", {{0, 480}, {460, 100}}, true, {{0, 560, 60}}},
        {"a shorter repeat keeps the length", {{0, 480}, {460, 10}}, true, {{0, 480, 60}}},
        {"another note does not", {{0, 480}, {500, 400, 62}}, true, {{0, 480, 60}, {500, 400, 62}}},
        {"chains join into one", {{0, 480}, {500, 480}, {1000, 100}}, true, {{0, 1100, 60}}},
        {"unrendered notes join by their descriptions", {{0, 480, 0}, {490, 100, 0}}, true, {{0, 590, 0}}},
        {"unrendered notes of other flags do not", {{0, 480, 0}, {490, 100, 0, NOTE_CHORD}}, true,
            {{0, 480, 0}, {490, 100, 0}}},
    };
    for (const JoinCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, c.events);
        list.JoinAndTransform(whole, c.join, false, true);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }

    // Two notes cut one after the other would give all pieces of 60 before those of 64, so the
    // expected order needs a sort by start that keeps 60 ahead of 64 on equal starts.
    PhraseNoteList tiled = MakePhraseList(1920, {{0, 960}, {0, 960, 64}});
    const PhraseNoteList pattern = withLevels(480, {{0, 120}, {240, 120}}, {90, 80});
    tiled.JoinAndTransform(pattern, true, false, false);
    EXPECT_EQ(TimesOf(tiled),
        (EventTimes{{0, 120, 60}, {0, 120, 64}, {240, 120, 60}, {240, 120, 64}, {480, 120, 60}, {480, 120, 64},
            {720, 120, 60}, {720, 120, 64}}))
        << "a chord cut against the pattern, in start order";
    // The third event is the piece at 240, which takes level 80 from the pattern's second hit.
    EXPECT_EQ(tiled.events[2].level, 80);

    // The 20-tick gap would join under a usable pattern, so this shows that a pattern of no length
    // stops the joining too.
    PhraseNoteList untouched = MakePhraseList(1920, {{0, 480}, {500, 400}});
    untouched.JoinAndTransform(PhraseNoteList(0), true, false, false);
    EXPECT_EQ(TimesOf(untouched), (EventTimes{{0, 480, 60}, {500, 400, 60}})) << "a pattern of no length";
    // Each note meets its own hit and comes out unchanged, provided the pattern is still intact
    // while the list is rewritten.
    untouched.JoinAndTransform(untouched, false, false, true);
    EXPECT_EQ(TimesOf(untouched), (EventTimes{{0, 480, 60}, {500, 400, 60}})) << "the list as its own pattern";
}

// The switches stand in the order in which FollowTrackRhythm takes them.
struct FollowCase {
    bool replaceOthers;
    bool takeLevel;
    bool dropHigher;
    Rhythm after;
};

TEST(PhraseNoteListCombining, FollowTrackRhythmOfAHeldChord)
{
    // These differ from the chord's own flags, so the expected events show that a fitted note
    // takes the flags of its beat.
    const uint32 beatFlags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES | NOTE_SELECTED;
    PhraseNoteList rhythm(1920);
    for (int32 start : {0, 480, 960, 1440}) {
        PhraseNoteEvent beat(start, 240, 60, 50);
        beat.flags = beatFlags;
        rhythm.AddEvent(beat);
    }
    // The root follows the beats at its own level 100, or at theirs, 50, when it is taken.
    const auto beats = [&](std::vector<std::tuple<int32, int32, int32, int32, uint32>> chordNotes,
                           int32 rootLevel = 100) {
        Rhythm out;
        for (int32 start : {0, 480, 960, 1440}) {
            out.emplace_back(start, 240, 60, rootLevel, beatFlags);
            // A length of 240 marks a note repeated on the beats; another length marks one held
            // from 0, added once by the loop below. The fifth element only fills the tuple type.
            for (auto [note, length, level, flags, unused] : chordNotes) {
                if (length == 240)
                    out.emplace_back(start, 240, note, level, flags);
            }
        }
        for (auto [note, length, level, flags, unused] : chordNotes) {
            if (length != 240)
                out.emplace_back(0, length, note, level, flags);
        }
        return out;
    };
    const std::vector<std::tuple<int32, int32, int32, int32, uint32>> heldNotes
        = {{64, 1920, 100, NOTE_ABSOLUTE, 0}, {67, 1920, 100, NOTE_ABSOLUTE, 0}};
    const Rhythm held = beats(heldNotes);
    const Rhythm heldRootAtItsLevel = beats(heldNotes, 50);
    const Rhythm rootOnly = beats({});
    const Rhythm rootOnlyAtItsLevel = beats({}, 50);
    const Rhythm chordOnBeats = beats({{64, 240, 100, NOTE_ABSOLUTE, 0}, {67, 240, 100, NOTE_ABSOLUTE, 0}});
    const Rhythm chordAtItsLevel = beats({{64, 240, 50, NOTE_ABSOLUTE, 0}, {67, 240, 50, NOTE_ABSOLUTE, 0}}, 50);
    // Dropping the higher notes wins over replacing them: the rows with dropHigher expect the root
    // alone whatever replaceOthers says. Held notes keep level 100 even when the level is taken,
    // as only fitted notes receive it.
    const std::vector<FollowCase> cases = {
        {false, false, false, held},
        {false, true, false, heldRootAtItsLevel},
        {false, false, true, rootOnly},
        {false, true, true, rootOnlyAtItsLevel},
        {true, false, false, chordOnBeats},
        {true, true, false, chordAtItsLevel},
        {true, false, true, rootOnly},
        {true, true, true, rootOnlyAtItsLevel},
    };
    for (const FollowCase& c : cases) {
        PhraseNoteList chord = MakePhraseList(1920, {{0, 1920, 60}, {0, 1920, 64}, {0, 1920, 67}});
        chord.FollowTrackRhythm(rhythm, c.replaceOthers, c.takeLevel, c.dropHigher);
        Rhythm after = rhythmOf(chord);
        // The order within a start is the events' own order; compared as sets of events.
        std::sort(after.begin(), after.end());
        Rhythm expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected) << c.replaceOthers << c.takeLevel << c.dropHigher;
        // Sorting the copy above hides the list's real order, so the starts are checked on the
        // list itself.
        for (int32 i = 1; i < chord.CountEvents(); ++i)
            EXPECT_LE(chord.events[i - 1].start, chord.events[i].start) << "sorted";
    }
}

// Among the notes sounding under the beat at 66, the distances are 6, 2 and 2, and the earlier of
// the equal ones gives way. The 66 at 600 would match exactly but starts after the beat has ended
// at 240.
TEST(PhraseNoteListCombining, FollowTrackRhythmPicksTheNearestNote)
{
    PhraseNoteList rhythm(960);
    PhraseNoteEvent beat(0, 240, 66, 50);
    rhythm.AddEvent(beat);
    PhraseNoteList chord = MakePhraseList(960, {{0, 480, 60}, {0, 480, 64}, {0, 480, 68}, {600, 100, 66}});
    chord.FollowTrackRhythm(rhythm, false, false, false);
    EXPECT_EQ(TimesOf(chord), (EventTimes{{0, 480, 60}, {0, 240, 66}, {0, 480, 68}, {600, 100, 66}}))
        << "64 and 68 lie as near: the first is fitted, the note that does not sound under the rhythm stays";
}

// The excluded flag on all notes shows that ApplyMelody clears it, and the selected flag on the
// second shows which source event a copy came from.
PhraseNoteList fourNotes()
{
    PhraseNoteList list = MakePhraseList(960, {{0, 240, 60}, {240, 240, 62}, {480, 240, 64}, {720, 240, 65}});
    for (PhraseNoteEvent& event : list.events)
        event.flags |= NOTE_EXCLUDED;
    list.events[1].flags |= NOTE_SELECTED;
    return list;
}

// Onsets every 120 ticks, two under each of the four notes, with level 90 to tell melody from
// source.
PhraseNoteList eightNotes()
{
    PhraseNoteList list(960);
    for (int32 i = 0; i < 8; ++i)
        list.AddEvent(PhraseNoteEvent(i * 120, 120, 72 - i, 90));
    return list;
}

// The melody gives only starts and lengths; pitch, level and the other flags come from the source
// note sounding at that onset.
TEST(PhraseNoteListCombining, ApplyMelody)
{
    const EventTimes applied = {{0, 120, 60}, {120, 120, 60}, {240, 120, 62}, {360, 120, 62}, {480, 120, 64},
        {600, 120, 64}, {720, 120, 65}, {840, 120, 65}};
    PhraseNoteList list = MakePhraseList(960, {{5, 5, 40}});
    list.ApplyMelody(fourNotes(), eightNotes());
    EXPECT_EQ(TimesOf(list), applied) << "each note over the melody's onsets under it";
    EXPECT_EQ(list.len, 960);
    for (const PhraseNoteEvent& event : list.events)
        EXPECT_EQ(event.flags & NOTE_EXCLUDED, 0u);
    EXPECT_NE(list.events[2].flags & NOTE_SELECTED, 0u) << "copies of the source's events";
    EXPECT_EQ(list.events[2].level, 100);

    // In this and the next two blocks the list being rewritten is also an input, so results must
    // not overwrite events that are still to be read.
    PhraseNoteList itsOwnMelody = eightNotes();
    itsOwnMelody.ApplyMelody(fourNotes(), itsOwnMelody);
    EXPECT_EQ(TimesOf(itsOwnMelody), applied) << "the list as its own melody";

    PhraseNoteList itsOwnSource = fourNotes();
    itsOwnSource.ApplyMelody(itsOwnSource, eightNotes());
    EXPECT_EQ(TimesOf(itsOwnSource), applied) << "the list as its own source";

    PhraseNoteList both = eightNotes();
    both.ApplyMelody(both, both);
    EXPECT_EQ(TimesOf(both), TimesOf(eightNotes())) << "onto its own onsets";

    // A melody with a length but no onsets empties the list; the old notes do not stay.
    PhraseNoteList noMelody = fourNotes();
    noMelody.ApplyMelody(fourNotes(), PhraseNoteList(960));
    EXPECT_EQ(noMelody.CountEvents(), 0);
}

} // namespace
