// A placed phrase's notes rendered against the chord and scale in force: its lists in place,
// single events at their song position, and accent codes as the track's velocities.
#include <algorithm>

#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/NoteRenderingRules.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

using namespace NoteRenderingRules;

namespace {

// Whole octaves of the amount, rounded down.
int32 octavesOf(int32 amount)
{
    // The bias of -11 makes negative amounts round away from zero: -1 becomes -12 and -13 becomes
    // -24, while 14 becomes 12.
    return amount > 0 ? Div(amount, 12) * 12 : Div(amount - 11, 12) * 12;
}

} // namespace

// The span from..from+length is counted from the phrase's start, not the song's. Without a scale,
// or with a chord that yields no notes, events keep their earlier render; without a chord a "tmp"
// chord stands in.
void PhraseInstance::Render(int32 from, int32 length, const BasicChord* chordInForce, const Scale* scaleInForce,
    bool transpose, bool showNonExistent, bool base)
{
    if (scaleInForce == nullptr)
        return;
    // Work on a copy, because the absolute notes and the transposition below are written into it
    // and the caller's chord is const.
    BasicChord working = chordInForce != nullptr ? BasicChord(*chordInForce) : BasicChord("tmp");
    working.UpdateAbsoluteNotes(scaleInForce);
    const int32 n = std::clamp(working.renderedCount, 0, BasicChord::kMaxRenderedNotes);
    if (n == 0)
        return;
    int16 intervals[Scale::kMaxNotes];
    const int32 m = std::min(scaleInForce->CountNotes(), Scale::kMaxNotes);
    for (int32 j = 0; j < m; ++j)
        intervals[j] = scaleInForce->NoteAt(j);
    // Must come before MakeHarmony, which is given these arrays. Only the local intervals are
    // transposed; the scale steps and snapping further down still use the scale in force as it is.
    if (transpose) {
        TransposeChordForTrack(n, working.renderedNotes);
        TransposeScaleIntervals(transposeMode, transposeAmount, m, intervals);
    }
    const Harmony harmony
        = MakeHarmony(working.renderedNotes, n, intervals, m, scaleInForce->GetRoot(), showNonExistent, Variant::List);

    const NoteClassTable classes(&working, scaleInForce);
    PhraseNoteList& list = base ? baseNotes : workingNotes;
    NoteRange& range = noteRanges[base ? 0 : 1];
    // Summed in 64 bits, so a large from plus length cannot overflow.
    const int64 to = int64(from) + length;
    for (PhraseNoteEvent& event : list.events) {
        // An event belongs to the span that holds its start without the offset. With start 950 and
        // offset -10 it counts as 960, so a span from 960 renders it and the one before does not.
        const int64 grid = int64(event.start) - event.offset;
        const int64 songStart = int64(position) + event.start;
        // A note that begins before song tick 0 and sounds past it is rendered whatever the span:
        // at position 0, start -20 and length 100 it runs from -20 to 80.
        const bool straddlesZero = songStart < 0 && songStart + event.length > 0;
        if (!(grid >= from && grid < to) && !straddlesZero)
            continue;
        if ((event.flags & NOTE_EXCLUDED) != 0) {
            event.note_rendered = int16(kSilent);
            continue;
        }
        // Cleared before flags is read; otherwise an event with no bit but this one would miss the
        // flags == 0 case and not be rendered as chord-relative.
        event.flags &= ~NOTE_WRAPPED;
        const uint32 flags = event.flags;
        int32 note = 0;
        // The order of these tests is the precedence when several kind bits are set: chord,
        // semitone, bass, absolute, scale. No bits at all means chord.
        if ((flags & NOTE_CHORD) != 0 || flags == 0) {
            if (!ChordRelativeNote(event, event.note_index, harmony, note)) {
                event.note_rendered = int16(kSilent);
                continue;
            }
        } else if ((flags & NOTE_SEMITONE) != 0) {
            note = PitchNote(event.note_index);
        } else if ((flags & NOTE_BASS) != 0) {
            note = working.GetBassNote(scaleInForce);
            // The bass moves by whole octaves only, so it keeps its pitch class: a clamped amount
            // of 14 adds 12, and -1 takes off 12.
            if (transpose && transposeAmount != 0)
                note += octavesOf(ClampedTransposeAmount(transposeAmount));
        } else if ((flags & NOTE_ABSOLUTE) != 0) {
            note = event.note_index;
            // Unlike the bass, absolute notes take the amount even when transpose is false; only
            // NOTE_FIXED_PITCH holds them.
            if ((flags & NOTE_FIXED_PITCH) == 0)
                note = int16(note + ClampedTransposeAmount(transposeAmount));
        } else if ((flags & NOTE_SCALE) != 0) {
            if (!ScaleRelativeNote(event, event.note_index, harmony, note)) {
                event.note_rendered = int16(kSilent);
                continue;
            }
        } else {
            continue; // no kind: the note stays as it was rendered
        }
        // The order matters: the semitone shift comes before snapping, so it is part of what gets
        // snapped, and the octave shift comes last, since 12 semitones leave the pitch class
        // unchanged.
        note = ApplyScaleSteps(note, event.steps, *scaleInForce);
        note += event.semi;
        note = SnapToScale(note, flags, *scaleInForce);
        note += 12 * event.oct;
        event.note_rendered = int16(note);
        event.DescribeNote(classes);
        // Notes outside -64..191 are still stored but do not stretch the range. The range only
        // grows here; ResetNoteRange is what empties it between renderings.
        if (note >= -64 && note <= 191) {
            range.lowest = int16(std::min<int32>(range.lowest, note));
            range.highest = int16(std::max<int32>(range.highest, note));
        }
    }
}

int16 PhraseInstance::GetRenderedNote(PhraseNoteEvent& event, bool showNonExistent)
{
    return renderedNoteAtPosition(event, showNonExistent, false);
}

int16 PhraseInstance::GetRenderedNoteWithExtensions(PhraseNoteEvent& event, bool showNonExistent)
{
    return renderedNoteAtPosition(event, showNonExistent, true);
}

// Looks up the harmony at the event's song position and renders one event against it, leaving the
// lists' ranges alone. It answers 0 when track, song, fragment, chord or scale is missing, which
// is also a valid pitch number, so callers cannot tell the two apart.
int16 PhraseInstance::renderedNoteAtPosition(PhraseNoteEvent& event, bool showNonExistent, bool withExtensions)
{
    // Absolute notes need no harmony, so they are answered before the song lookup and work even
    // without a track. Chord, semitone and bass bits take precedence, as in Render.
    if ((event.flags & NOTE_ABSOLUTE) != 0 && (event.flags & (NOTE_CHORD | NOTE_SEMITONE | NOTE_BASS)) == 0)
        return transposeMode == 0 ? int16(event.note_index)
                                  : int16(event.note_index + ClampedTransposeAmount(transposeAmount));
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    if (song == nullptr)
        return 0;
    const int32 tick = position + event.start;
    SongFragment* fragment = song->FragmentAt(tick, -1);
    if (fragment == nullptr)
        fragment = song->FragmentAtClamped(tick, -1);
    if (fragment == nullptr)
        return 0;
    const BasicChord* chordInForce = fragment->GetChord();
    const Scale* scaleInForce = fragment->GetScale();
    if (chordInForce == nullptr || scaleInForce == nullptr)
        return 0;
    // The extensions and octave changes below go into this copy, not into the fragment's chord.
    BasicChord copy(*chordInForce);
    if (withExtensions) {
        for (const int32 extension : {7, 9, 11, 13}) {
            // Tested on the copy, so extensions added on earlier turns count as present.
            if (!copy.HasInterval(extension, nullptr))
                copy.SetExtension(extension, true, scaleInForce);
        }
    }
    const bool guitar = IsOnGuitarTrack();
    if (guitar)
        copy.MakeAbsolute(scaleInForce, nullptr);
    else
        copy.SetDefaultOctave();
    // On a guitar track the chord was made absolute above and the transpose argument is false;
    // elsewhere it is true.
    return RenderPhraseNotes(event, &copy, scaleInForce, !guitar, showNonExistent, transposeMode, transposeAmount, true);
}

uint8 PhraseInstance::ResolveAccentVelocity(uint8 code) const
{
    // Codes below 128 are plain velocities already and pass through unchanged.
    if (code < 128)
        return code;
    const PhraseController* expression = nullptr;
    if (track != nullptr) {
        // The first controller named "Expression" decides; later ones of that name are ignored.
        for (const PhraseController* controller : track->controllers) {
            if (controller != nullptr && controller->name.Equals("Expression")) {
                expression = controller;
                break;
            }
        }
    }
    if (expression == nullptr)
        return AccentToVelocity(code);
    // Just 253 to 255 have labels. With an Expression controller the codes 128 to 252 end as 100,
    // as does a label the controller lacks.
    const char* label = code == 255 ? "Strong Accent" : code == 254 ? "Medium Accent" : code == 253 ? "Weak Accent" : nullptr;
    if (label == nullptr)
        return 100;
    for (int32 slot = 0; slot < expression->params.Count(); ++slot) {
        if (expression->params[slot].label.Equals(label)) {
            // Read at the phrase's position, so the accents of one phrase share one value per
            // label. The factor maps 0..100 onto 0..127, cut to whole numbers: 50 gives 63.
            const float velocity = expression->GetParamValue(slot, position) * 1.27f;
            return uint8(std::clamp(int32(velocity), 0, 127));
        }
    }
    return 100;
}
