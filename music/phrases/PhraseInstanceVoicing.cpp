// Chord spans of a phrase with an out-of-scale mode rendered against a chord voiced for the
// least movement from the previous span's, with notes outside the scale moved into it.
#include <algorithm>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/NoteRenderingRules.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The candidate: the chord with these notes as its sounding ones.
BasicChord withNotes(const BasicChord& chord, const int16* notes, int32 count)
{
    BasicChord candidate(chord);
    candidate.absoluteCount = std::min(count, BasicChord::kMaxNotes);
    std::copy(notes, notes + candidate.absoluteCount, candidate.absoluteNotes);
    candidate.renderedCount = count;
    std::copy(notes, notes + count, candidate.renderedNotes);
    return candidate;
}

// Renders kept as they are: chord-relative and bass descriptions follow the voiced chord.
bool followsTheChord(uint32 flags)
{
    flags &= ~NOTE_WRAPPED;
    if ((flags & NOTE_CHORD) != 0 || flags == 0)
        return true;
    return (flags & NOTE_SEMITONE) == 0 && (flags & NOTE_BASS) != 0;
}

int32 degreeDistance(const Scale& scale, int32 pitch, int32* degree)
{
    int8 distance = 0;
    *degree = scale.DegreeIndexOf(pitch, &distance, nullptr);
    return distance;
}

// The scale note above (direction 1) or below (-1) a note outside the scale: the first pitch
// whose nearest degree differs, moved onto that degree. Within an octave there always is one.
int32 scaleNoteBeyond(const Scale& scale, int32 note, int32 direction)
{
    int32 degree = 0;
    degreeDistance(scale, note, &degree);
    for (int32 step = 1; step <= 12; ++step) {
        const int32 pitch = note + direction * step;
        int32 nearest = 0;
        const int32 distance = degreeDistance(scale, pitch, &nearest);
        if (nearest != degree)
            return pitch - distance;
    }
    return note;
}

int32 moveIntoScale(const Scale& scale, int32 note, int32 mode)
{
    int32 degree = 0;
    const int32 distance = degreeDistance(scale, note, &degree);
    if (mode == 1 || (mode == 2 && distance < 0) || (mode == 3 && distance > 0))
        return note - distance;
    return scaleNoteBeyond(scale, note, mode == 2 ? 1 : -1);
}

} // namespace

BasicChord ChooseChordVoicing(BasicChord* chord, const Scale* scale, const BasicChord* previous)
{
    if (chord == nullptr || scale == nullptr)
        return BasicChord();
    chord->UpdateAbsoluteNotes(scale);
    const int32 n = std::clamp(chord->renderedCount, 0, BasicChord::kMaxRenderedNotes);
    if (n == 0)
        return BasicChord();
    if (previous == nullptr)
        return BasicChord(*chord);
    const int16* own = chord->renderedNotes;
    int32 best = 100000000;
    BasicChord chosen(*chord);
    auto consider = [&](const int16* notes) {
        const BasicChord candidate = withNotes(*chord, notes, n);
        const int32 score = candidate.VoiceLeadingDistance(*previous, nullptr);
        if (score < best) {
            best = score;
            chosen = candidate;
        }
    };
    int16 notes[BasicChord::kMaxRenderedNotes];
    for (int32 octave = -5; octave <= 4; ++octave) {
        for (int32 i = 0; i < n; ++i)
            notes[i] = int16(own[i] + 12 * octave);
        consider(notes);
        for (int32 raised = 1; raised < n; ++raised) {
            for (int32 i = 0; i < n; ++i)
                notes[i] = int16(own[i] + 12 * octave + (i < raised ? 12 : 0));
            std::sort(notes, notes + n);
            consider(notes);
        }
    }
    return chosen;
}

void PhraseInstance::RenderNotesBetween(int32 from, int32 length, BasicChord* chordInForce, const Scale* scaleInForce,
    const BasicChord* previousVoicing)
{
    if (scaleInForce == nullptr)
        return;
    BasicChord voiced = ChooseChordVoicing(chordInForce, scaleInForce, previousVoicing);
    const NoteClassTable classes(&voiced, scaleInForce);
    const int64 to = int64(from) + length;
    for (PhraseNoteEvent& event : workingNotes.events) {
        if (event.start < from || event.start >= to || event.note_rendered == NoteRenderingRules::kSilent)
            continue;
        if (outOfScaleMode >= 1 && outOfScaleMode <= 3) {
            const uint32 flags = event.flags;
            int32 note = RenderPhraseNotes(event, &voiced, scaleInForce, true, false, transposeMode, transposeAmount, false);
            if (note != NoteRenderingRules::kSilent && !followsTheChord(flags) && !scaleInForce->Contains(note)
                && (flags & NOTE_FIXED_PITCH) == 0)
                note = moveIntoScale(*scaleInForce, note, outOfScaleMode);
            event.note_rendered = int16(note);
        }
        event.DescribeNote(classes);
    }
}
