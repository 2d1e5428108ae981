// Voice-led chords for the spans of a phrase with an out-of-scale mode, and notes moved into the
// scale.
#include <gtest/gtest.h>

#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"

namespace {

using Notes = std::vector<int16>;

// Builds chords and placed notes, then checks the voicing ChooseChordVoicing picks and the pitch
// RenderNotesBetween leaves in note_rendered. The voicing is the candidate, an inversion or octave
// shift of the chord, with the least total movement from the previous chord's sounding notes.
// Rendering uses such a voicing for chord notes, so the second test leans on the rule the first
// one pins down. A previous chord goes through UpdateAbsoluteNotes before it is passed on.
BasicChord chordOf(Notes notes)
{
    return BasicChord("Test", int32(notes.size()), notes.data(), 0, -1, true);
}

// Only the first renderedCount entries of the array belong to the voicing.
Notes soundingNotes(const BasicChord& chord)
{
    return Notes(chord.renderedNotes, chord.renderedNotes + chord.renderedCount);
}

// Presets note_rendered, so a test can tell whether rendering replaced or kept it. The index and
// semi are narrowed to a byte, and the default start puts the note inside the tested span.
PhraseNoteEvent renderedEvent(uint32 flags, int32 index, int32 semi, int16 rendered, int32 start = 0)
{
    PhraseNoteEvent event(start, 64, 60, 100);
    event.flags = flags;
    event.note_index = int8(index);
    event.semi = int8(semi);
    event.note_rendered = rendered;
    return event;
}

} // namespace

TEST(ChordVoicing, LeastMovementFromThePreviousVoicing)
{
    const Scale cMajor("Major", 0, nullptr);
    struct Case {
        const char* what;
        bool withPrevious;
        Notes previous;
        Notes expected;
    };
    // In the tie, {66, 70, 73} moves 2 + 3 + 1 to the first inversion and 1 + 2 + 3 to the second.
    // A previous voicing that is itself a candidate costs 0 and comes back unchanged, as {43, 48,
    // 52} does.
    const std::vector<Case> cases = {
        {"without a previous voicing: the chord", false, {}, {60, 64, 67}},
        {"an octave up", true, {72, 76, 79}, {72, 76, 79}},
        // 64 67 72 and 67 72 76 both move 6 semitones: the first inversion comes first.
        {"a tie goes to the earliest candidate", true, {66, 70, 73}, {64, 67, 72}},
        {"two octaves down, second inversion", true, {43, 48, 52}, {43, 48, 52}},
    };
    for (const Case& c : cases) {
        BasicChord chord = chordOf({60, 64, 67});
        // The single note only fills the object when there is no previous voicing; a null pointer
        // is passed then.
        BasicChord previous = chordOf(c.withPrevious ? c.previous : Notes {60});
        previous.UpdateAbsoluteNotes(&cMajor);
        const BasicChord voiced = ChooseChordVoicing(&chord, &cMajor, c.withPrevious ? &previous : nullptr);
        EXPECT_EQ(soundingNotes(voiced), c.expected) << c.what;
    }
    BasicChord chord = chordOf({60, 64, 67});
    EXPECT_EQ(ChooseChordVoicing(nullptr, &cMajor, nullptr).renderedCount, 0);
    EXPECT_EQ(ChooseChordVoicing(&chord, nullptr, nullptr).renderedCount, 0);
    BasicChord empty;
    empty.noteCount = 0;
    EXPECT_EQ(ChooseChordVoicing(&empty, &cMajor, nullptr).renderedCount, 0);
}

TEST(ChordVoicing, NotesOutsideTheScaleByMode)
{
    const Scale cMajor("Major", 0, nullptr);
    struct Case {
        const char* what;
        int32 mode;
        PhraseNoteEvent event;
        int32 expected;
    };
    // The chord note starts from the voiced chord, {64, 67, 72} after {66, 70, 73}: 64 + 1 = 65 is
    // already in C major. The unvoiced 60 + 1 would have gone up to 62. The span's end is
    // exclusive, so the note at 512 keeps 61.
    const std::vector<Case> cases = {
        {"C sharp up to D", 2, renderedEvent(NOTE_SCALE, 0, 1, 61), 62},
        {"C sharp down to C", 3, renderedEvent(NOTE_SCALE, 0, 1, 61), 60},
        // DegreeIndexOf takes the lower neighbour of a tie, C at +1.
        {"C sharp to the nearest degree", 1, renderedEvent(NOTE_SCALE, 0, 1, 61), 60},
        {"F sharp up to G", 2, renderedEvent(NOTE_SEMITONE, 66, 0, 66), 67},
        {"mode 0 leaves the rendered note", 0, renderedEvent(NOTE_SCALE, 0, 1, 61), 61},
        {"a fixed pitch stays", 2, renderedEvent(NOTE_ABSOLUTE | NOTE_FIXED_PITCH, 61, 0, 61), 61},
        {"chord notes follow the voiced chord", 2, renderedEvent(NOTE_CHORD, 0, 1, 0), 65},
        {"a silent note stays silent", 2, renderedEvent(NOTE_SCALE, 0, 1, -1000), -1000},
        {"outside the span", 2, renderedEvent(NOTE_SCALE, 0, 1, 61, 512), 61},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.outOfScaleMode = c.mode;
        phrase.transposeAmount = 0;
        phrase.workingNotes.AppendEvent(c.event);
        BasicChord chord = chordOf({60, 64, 67});
        BasicChord previous = chordOf({66, 70, 73});
        previous.UpdateAbsoluteNotes(&cMajor);
        phrase.RenderNotesBetween(0, 512, &chord, &cMajor, &previous);
        EXPECT_EQ(phrase.workingNotes.events[0].note_rendered, c.expected) << c.what;
    }
}
