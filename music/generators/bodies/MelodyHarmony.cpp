// Chord, scale and range helpers of the melody generators.
#include "music/generators/bodies/MelodyHarmony.h"

#include <algorithm>
#include <cmath>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"

namespace {

constexpr int32 kSnapReach = 6;
constexpr int32 kDownbeatTolerance = 32;
constexpr int32 kFirstUpBit = 1;
constexpr int32 kFirstDownBit = 13;
constexpr int16 kMotionIntervals[] = {1, 2, 3, 4, 5, 7, 8, 9, 12};

int32 pitchClassOf(int32 note)
{
    const int32 rest = note % 12;
    return rest < 0 ? rest + 12 : rest;
}

} // namespace

MelodyChordNotes ChordNotesAgainst(const BasicChord* chord, const Scale* scale)
{
    MelodyChordNotes notes;
    if (chord == nullptr)
        return notes;
    BasicChord working(*chord);
    working.UpdateAbsoluteNotes(scale);
    notes.absolute.assign(working.absoluteNotes, working.absoluteNotes + std::clamp(working.absoluteCount, 0, BasicChord::kMaxNotes));
    const int32 rendered = std::clamp(working.renderedCount, 0, BasicChord::kMaxRenderedNotes);
    if (rendered > 0)
        notes.rendered.assign(working.renderedNotes, working.renderedNotes + rendered);
    else
        notes.rendered = notes.absolute;
    std::sort(notes.rendered.begin(), notes.rendered.end());
    return notes;
}

std::vector<int16> PitchClassesOf(const std::vector<int16>& notes)
{
    std::vector<int16> classes;
    for (int16 note : notes)
        classes.push_back(int16(pitchClassOf(note)));
    return classes;
}

int16 ScalePitchClass(const Scale& scale, int32 index)
{
    return int16(pitchClassOf(scale.GetRoot() + scale.NoteAt(index)));
}

int32 SnapToScale(const Scale& scale, int32 t)
{
    if (scale.Contains(t))
        return t;
    for (int32 d = 1; d <= kSnapReach; d++) {
        if (scale.Contains(t + d))
            return t + d;
        if (scale.Contains(t - d))
            return t - d;
    }
    return t;
}

int32 MoveIntoRangeByOctaves(int32 note, int32 lowest, int32 highest)
{
    if (note < lowest) {
        while (note < lowest)
            note += 12;
        return note;
    }
    while (note > highest)
        note -= 12;
    return note;
}

int32 MelodyRandomIndex(int32 m, rnd_context& random)
{
    const double x = RandomDouble(&random);
    if (std::isnan(x) || x < 0.0)
        return 0;
    if (x > 0.99)
        return m - 1;
    return std::min(int32(std::floor(m * x)), m - 1);
}

void MotionIntervals(int32 mask, std::vector<int16>& up, std::vector<int16>& down)
{
    up.clear();
    down.clear();
    for (int32 i = 0; i < int32(std::size(kMotionIntervals)); i++) {
        if ((mask & (1 << (kFirstUpBit + i))) != 0)
            up.push_back(kMotionIntervals[i]);
        if ((mask & (1 << (kFirstDownBit + i))) != 0)
            down.push_back(int16(-kMotionIntervals[i]));
    }
}

BarPlace PlaceInBar(const HarmonyContext& harmony, int32 tick)
{
    const Signature signature = harmony.TimeSignature;
    const int32 length = signature.GetTicksPerBar();
    const int64 from = int64(tick) - harmony.SignatureStart;
    const int64 bars = from >= 0 ? from / length : -((-from + length - 1) / length);
    const int32 start = int32(harmony.SignatureStart + bars * length);
    const bool onDownbeat = (tick >= start && tick <= start + kDownbeatTolerance)
        || tick >= start + length - kDownbeatTolerance;
    return {start, length, onDownbeat};
}

void MakeSilent(PhraseNoteEvent& event)
{
    event.flags = 0;
    event.note_index = int8(-1);
}

void DescribeMelodyNote(PhraseNoteEvent& event, int32 form, int32 note, const Scale* scale, BasicChord* chord)
{
    NoteDescription description;
    GetChordNoteForEvent(form, note, scale, chord, description);
    event.flags = description.flags;
    event.note_index = int8(description.value);
    event.steps = int8(description.steps);
    event.semi = int8(description.semitones);
    event.oct = int8(description.octave);
}

int32 MelodyRangeNote(float value)
{
    if (std::isnan(value))
        return 0;
    return int32(std::clamp(value, 0.0f, 127.0f));
}
