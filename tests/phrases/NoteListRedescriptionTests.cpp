// Re-describing a phrase note list against a harmony and freezing it into absolute notes: in C
// major with its triad every absolute note gets the description a direct call gives it, keeps
// its selection and lock, and the scale's notes render back to themselves; re-describing keeps
// what in-scale events sound; rendering to absolute notes follows the progression's chords.
#include <gtest/gtest.h>

#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/NoteListRedescription.h"
#include "music/phrases/NoteRendering.h"
#include "music/progressions/ChordProgression.h"

namespace {

// Both triads use scale tones of C major alone, C E G and G B D, so a plain chord note from either
// one falls under the in-scale checks of the tests below.
const int16 kCTriad[] = {60, 64, 67};
const int16 kGTriad[] = {67, 71, 74};

BasicChord cTriad()
{
    return BasicChord("Major", 3, kCTriad, 0, -1, true);
}

BasicChord gTriad()
{
    return BasicChord("G", 3, kGTriad, 0, -1, true);
}

// The flags each event of the absolute test list starts with, by its place.
uint32 flagsAt(int32 i)
{
    // Repeats every four places: event 0 is plain, 1 selected, 2 locked, 3 both, and 4 plain
    // again. The first test calls this a second time to learn what a conversion has to keep, so
    // the result may depend on nothing but the place.
    static const uint32 kFlags[] = {0, NOTE_SELECTED, NOTE_LOCKED, NOTE_SELECTED | NOTE_LOCKED};
    return NOTE_ABSOLUTE | kFlags[i % 4];
}

// Absolute notes 55 to 79, one every 64 ticks.
PhraseNoteList absoluteNotes()
{
    // The start grows with the pitch, so place i holds note 55 + i, and the checks use that to
    // find the note a converted event came from. The last of the 25 notes ends at tick 1600,
    // inside the list's 2048.
    PhraseNoteList list(2048);
    for (int32 note = 55; note <= 79; ++note) {
        PhraseNoteEvent event((note - 55) * 64, 64, note, 100);
        event.flags = flagsAt(note - 55);
        list.AddEvent(event);
    }
    return list;
}

// Takes the event and the chord by value: rendering writes to its event, NOTE_WRAPPED for one, and
// gets the chord through a non-const pointer. The copies keep the caller's objects unchanged for
// later comparisons.
int32 rendered(PhraseNoteEvent event, BasicChord chord, const Scale& scale)
{
    return RenderPhraseNotes(event, &chord, &scale, false, false, 0, 0, true);
}

} // namespace

TEST(NoteListRedescription, AbsoluteNotesTakeTheDirectDescription)
{
    const Scale cMajor("Major", 0, nullptr);
    // -1 stands for ConvertToScaleNotes, then the kinds of ConvertAbsoluteNotes.
    for (int32 kind = -1; kind <= 6; ++kind) {
        // A conversion overwrites the descriptions in place, so each kind needs a fresh list of
        // absolute notes to start from.
        PhraseNoteList list = absoluteNotes();
        BasicChord chord = cTriad();
        if (kind < 0)
            ConvertToScaleNotes(list, &cMajor);
        else
            ConvertAbsoluteNotes(list, kind, &chord, &cMajor);
        ASSERT_EQ(list.CountEvents(), 25);
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            const PhraseNoteEvent& event = list.events[i];
            const int32 note = 55 + i;
            NoteDescription direct;
            BasicChord directChord = cTriad();
            // ConvertToScaleNotes is given no chord, so its counterpart here is kind 0 with a null
            // chord.
            GetChordNoteForEvent(kind < 0 ? 0 : kind, note, &cMajor, kind < 0 ? nullptr : &directChord, direct);
            // NOTE_ABSOLUTE is masked out: an event may end up absolute just where the direct
            // description says so, while selection and lock have to survive. For i = 3 both bits
            // are kept.
            const uint32 kept = flagsAt(i) & (NOTE_SELECTED | NOTE_LOCKED);
            EXPECT_EQ(event.flags, direct.flags | kept) << "kind " << kind << ", note " << note;
            // The event holds these numbers as signed bytes, so the expected values are narrowed
            // the same way before they are compared.
            EXPECT_EQ(event.note_index, int8(direct.value)) << "kind " << kind << ", note " << note;
            EXPECT_EQ(event.steps, int8(direct.steps)) << "kind " << kind << ", note " << note;
            EXPECT_EQ(event.semi, int8(direct.semitones)) << "kind " << kind << ", note " << note;
            EXPECT_EQ(event.oct, int8(direct.octave)) << "kind " << kind << ", note " << note;
            // 15 of the 25 notes lie in C major. For the others, such as 61, the test asks for the
            // direct call's description but not that it renders back to the same pitch.
            if (cMajor.Contains(note)) {
                EXPECT_EQ(rendered(event, cTriad(), cMajor), note) << "kind " << kind << ", note " << note;
            }
        }
    }
    // Scale degrees, not absolute notes, so the conversion did describe them.
    PhraseNoteList list = absoluteNotes();
    ConvertToScaleNotes(list, &cMajor);
    // Place 5 is note 60. The loop above would also pass if both sides left a note absolute;
    // masking the two bits together shows that one is set and the other gone.
    EXPECT_EQ(list.events[5].flags & (NOTE_SCALE | NOTE_ABSOLUTE), NOTE_SCALE);
}

TEST(NoteListRedescription, RedescribingKeepsWhatInScaleEventsSound)
{
    const Scale cMajor("Major", 0, nullptr);
    // Against G: chord notes with steps and semitones, scale degrees, the bass, an absolute
    // note, a non-existent chord note, a deleted event.
    PhraseNoteList list(4096);
    std::vector<PhraseNoteEvent> events;
    for (int32 index = 0; index < 5; ++index) {
        PhraseNoteEvent chordNote;
        chordNote.Init(index * 128, 64, index, index % 2, 0, index - 2);
        events.push_back(chordNote);
    }
    // Degrees -3, -1, 1, 3, 5 and 7 reach below the first and up to the one past the last of the
    // seven. The 1024 keeps the starts positive: degree -3 begins at 832.
    for (int32 degree = -3; degree < 9; degree += 2) {
        PhraseNoteEvent scaleNote;
        scaleNote.Init(degree * 64 + 1024, 64, degree, 0, 0);
        events.push_back(scaleNote);
    }
    PhraseNoteEvent bass;
    bass.InitEmpty(2048, 64);
    bass.flags = NOTE_BASS;
    bass.steps = 2;
    events.push_back(bass);
    events.emplace_back(2112, 64, 72, 90);
    PhraseNoteEvent missing;
    // A triad has no index 7 and NOTE_NO_WRAP forbids taking it from another octave, so this event
    // renders to a negative number and ends in the unchanged branch below.
    missing.Init(2176, 64, 7, 0, 0, 0);
    missing.flags |= NOTE_NO_WRAP;
    events.push_back(missing);
    for (size_t i = 0; i < events.size(); ++i) {
        // With these strides events 0, 3, 6, 9 and 12 are selected and 1, 5, 9 and 13 locked, so
        // plain, singly flagged and doubly flagged events all occur.
        if (i % 3 == 0)
            events[i].flags |= NOTE_SELECTED;
        if (i % 4 == 1)
            events[i].flags |= NOTE_LOCKED;
        list.AddEvent(events[i]);
    }
    // Has to be the last event: the loop below stops one short of the end, and the final place is
    // checked by itself.
    PhraseNoteEvent deleted;
    deleted.flags = NOTE_DELETED;
    list.AddEvent(deleted);

    for (const bool selectedOnly : {false, true}) {
        PhraseNoteList redescribed = list;
        BasicChord chord = gTriad();
        RedescribeNotes(redescribed, selectedOnly, &chord, &cMajor);
        for (int32 i = 0; i + 1 < list.CountEvents(); ++i) {
            const PhraseNoteEvent& before = list.events[i];
            const PhraseNoteEvent& after = redescribed.events[i];
            const int32 note = rendered(before, gTriad(), cMajor);
            EXPECT_EQ(after.flags & (NOTE_SELECTED | NOTE_LOCKED), before.flags & (NOTE_SELECTED | NOTE_LOCKED));
            const bool touched = !selectedOnly || (before.flags & NOTE_SELECTED) != 0;
            // Events that were not asked for, and pitches outside 0 to 127, have to keep their
            // description. Event 1 gets here in the selected pass, the missing chord note in both.
            if (!touched || note < 0 || note > 127) {
                EXPECT_EQ(after.flags, before.flags) << "event " << i;
                EXPECT_EQ(after.note_index, before.note_index) << "event " << i;
                continue;
            }
            // The description itself may change; what counts is that it gives the old pitch
            // against the same chord.
            if (cMajor.Contains(note)) {
                EXPECT_EQ(rendered(after, gTriad(), cMajor), note) << "event " << i << ", note " << note;
            }
        }
        EXPECT_EQ(redescribed.events[redescribed.CountEvents() - 1].flags, NOTE_DELETED);
    }
}

TEST(NoteListRedescription, RenderingToAbsoluteFollowsTheProgression)
{
    const Scale cMajor("Major", 0, nullptr);
    // Starts of 0, 512, 1024 and 1536 put two events under each chord of the progression below.
    // The level of 80 and the flags of event 1 show what rendering resets and what it keeps.
    auto rootNotes = []() {
        PhraseNoteList list(2048);
        for (int32 i = 0; i < 4; ++i) {
            PhraseNoteEvent event;
            event.Init(i * 512, 256, 0, 0, 0, 0);
            event.level = 80;
            event.flags |= i == 1 ? NOTE_SELECTED | NOTE_LOCKED : 0;
            list.AddEvent(event);
        }
        return list;
    };
    ChordProgression progression;
    const BasicChord c = cTriad();
    const BasicChord g = gTriad();
    progression.AddChord(&c, 0, 1024);
    progression.AddChord(&g, 1024, 1024);
    const ChordProgression empty;
    struct Case {
        const char* name;
        const ChordProgression* progression;
        std::vector<int32> pitchClasses;
    };
    const std::vector<Case> cases = {
        {"C for 1024 ticks, then G", &progression, {0, 0, 7, 7}},
        {"without a progression, C", nullptr, {0, 0, 0, 0}},
        {"a progression without chords counts as none", &empty, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = rootNotes();
        RenderToAbsolute(list, &cMajor, c.progression);
        ASSERT_EQ(list.CountEvents(), 4) << c.name;
        for (int32 i = 0; i < 4; ++i) {
            const PhraseNoteEvent& event = list.events[i];
            // Comparing pitch classes leaves the octave open: 67 and 55 would both count as 7.
            EXPECT_EQ(event.note_rendered % 12, c.pitchClasses[size_t(i)]) << c.name << ", event " << i;
            EXPECT_EQ(event.note_index, int8(event.note_rendered)) << c.name;
            EXPECT_EQ(event.level, 255) << c.name;
            EXPECT_EQ(event.start, i * 512) << c.name;
            EXPECT_EQ(event.length, 256) << c.name;
            const uint32 kept = i == 1 ? NOTE_SELECTED | NOTE_LOCKED : 0;
            EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_HAS_SOURCE | kept) << c.name;
        }
    }
    // The chord g was passed on by const pointer and not rendered here, so it still has the count
    // that the progression's own chord must show after the renderings.
    EXPECT_EQ(progression.GetChord(1)->renderedCount, g.renderedCount) << "the progression's chords stay";

    // A chord note past the triad that may not wrap sounds nothing and goes; without a scale
    // nothing is rendered.
    PhraseNoteList list = rootNotes();
    list.events[2].note_index = 5;
    list.events[2].flags |= NOTE_NO_WRAP;
    // Copied after the edit but before the first rendering, which removes the very event that the
    // last check reads.
    PhraseNoteList withoutScale = list;
    RenderToAbsolute(list, &cMajor, nullptr);
    EXPECT_EQ(list.CountEvents(), 3);
    RenderToAbsolute(withoutScale, nullptr, nullptr);
    EXPECT_EQ(withoutScale.events[2].note_index, 5);
}
