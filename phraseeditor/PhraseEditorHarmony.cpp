// PhraseEditorElement2: the chord and scale context, the harmony marks and the markers.
#include <algorithm>
#include <memory>

#include "music/progressions/ChordProgression.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

// The remainder of a negative number is negative in C++, so 12 is added and the remainder taken
// again: -1 gives -1, then 11. The result lies in 0 to 11 and can index a mark's pitchClasses
// directly.
int32 pitchClassOf(int32 note)
{
    return ((note % 12) + 12) % 12;
}

// The end is exclusive: a mark at 0 with length 480 holds ticks 0 to 479, and tick 480 belongs to
// whatever starts there. A length of zero or less holds nothing.
bool holds(int32 start, int32 length, int32 tick)
{
    return tick >= start && tick < start + length;
}

// The pitch-class mark of the first mark holding the tick; 0 when none holds it.
uint8 markAt(const TList<HarmonyMark*>& marks, int32 tick, int32 note)
{
    // The search stops at the first mark holding the tick even if that mark has 0 for the note, so
    // where marks overlap the one added earlier decides.
    for (const HarmonyMark* mark : marks) {
        if (holds(mark->start, mark->length, tick))
            return mark->pitchClasses[pitchClassOf(note)];
    }
    return 0;
}

} // namespace

void PhraseEditorElement2::CopyScale(Scale* out) const
{
    if (out != nullptr)
        *out = scale;
}

// The chord is copied, and null stands for a plain major triad. A scale-relative chord has its
// degree resolved against the current scale before the absolute notes are computed, so the scale
// has to be in place before this call.
void PhraseEditorElement2::SetChord(const BasicChord* newChord)
{
    if (newChord != nullptr) {
        chord = *newChord;
    } else {
        chord = BasicChord();
        chord.SetMajorTriad();
    }
    if (chord.scaleRelative)
        chord.ResolveDegree(&scale, false);
    chord.UpdateAbsoluteNotes(&scale);
}

void PhraseEditorElement2::AddChordMark(int32 start, int32 length, const BasicChord* markChord,
    const Scale* markScale)
{
    auto mark = std::make_unique<HarmonyMark>();
    mark->start = start;
    mark->length = length;
    if (markChord != nullptr) {
        // The absolute notes are recomputed on a copy, which leaves the caller's chord untouched.
        BasicChord working(*markChord);
        working.UpdateAbsoluteNotes(markScale);
        // Two limits apply: available bounds what may be read from absoluteNotes, while
        // mark->count is also held to noteCount and to the size of the mark's own array.
        const int32 available = std::clamp(working.absoluteCount, 0, BasicChord::kMaxNotes);
        mark->count = std::clamp(std::min(working.noteCount, available), 0, HarmonyMark::kMaxNotes);
        for (int32 i = 0; i < mark->count; ++i)
            mark->notes[i] = working.absoluteNotes[i];
        mark->bass = int16(working.GetBassNote(markScale));
        if (available > 0) {
            const int16 first = working.absoluteNotes[0];
            mark->firstNote = first;
            for (int32 i = 0; i < available; ++i) {
                const int16 note = working.absoluteNotes[i];
                // Pitch classes are taken from the available notes, including those beyond
                // mark->count. With a first note of 60, note 72 sets class 0 to 1, while 74
                // exceeds 72 and sets class 2 to kAboveOctave. A later note of the same class
                // overwrites the earlier mark.
                mark->pitchClasses[pitchClassOf(note)] = note > first + 12 ? HarmonyMark::kAboveOctave : 1;
            }
        }
    }
    // From here the list holds the only pointer to the mark, and ClearHarmonyMarks deletes it.
    chordMarks.Add(mark.release());
}

void PhraseEditorElement2::AddChordMarks(int32 start, const ChordProgression* chords, const Scale* markScale)
{
    if (chords == nullptr)
        return;
    // The chords are laid end to end: from start 0, lengths 960 and 480 give marks at 0 and 960.
    for (int32 i = 0; i < chords->CountChords(); ++i) {
        const BasicChord* item = chords->GetChord(i);
        AddChordMark(start, item->length, item, markScale);
        start += item->length;
    }
}

void PhraseEditorElement2::AddScaleMark(int32 start, int32 length, const Scale* markScale)
{
    auto mark = std::make_unique<HarmonyMark>();
    mark->start = start;
    mark->length = length;
    if (markScale != nullptr) {
        const int32 root = markScale->GetRoot();
        mark->count = std::clamp(markScale->CountNotes(), 0, HarmonyMark::kMaxNotes);
        mark->bass = int16(root);
        // The scale's steps are added to the root and folded into one octave: root 9 and step 4
        // give 13, stored as 1.
        for (int32 i = 0; i < mark->count; ++i)
            mark->notes[i] = int16(pitchClassOf(root + markScale->NoteAt(i)));
        for (int32 p = 0; p < 12; ++p)
            mark->pitchClasses[p] = markScale->Contains(p) ? 1 : 0;
    }
    scaleMarks.Add(mark.release());
}

void PhraseEditorElement2::ClearHarmonyMarks()
{
    // The lists hold plain pointers, so the marks are deleted before the lists are emptied;
    // afterwards the pointers would be lost.
    for (HarmonyMark* mark : chordMarks)
        delete mark;
    for (HarmonyMark* mark : scaleMarks)
        delete mark;
    chordMarks.MakeEmpty();
    scaleMarks.MakeEmpty();
}

bool PhraseEditorElement2::IsChordNoteAt(int32 tick, int32 note) const
{
    return markAt(chordMarks, tick, note) != 0;
}

bool PhraseEditorElement2::IsScaleNoteAt(int32 tick, int32 note) const
{
    return markAt(scaleMarks, tick, note) != 0;
}

void PhraseEditorElement2::ClearMarkers()
{
    // selectedMarker is an index into this list, so it is reset together with the contents.
    markers.SetCount(0);
    selectedMarker = -1;
}

void PhraseEditorElement2::AddMarker(int32 start, int32 length, void* data, int32 value)
{
    markers.Add(Marker{start, length, value, data});
}

int32 PhraseEditorElement2::FindMarkerAt(int32 tick) const
{
    for (int32 i = 0; i < markers.Count(); ++i) {
        const Marker& marker = markers[i];
        // A marker of length 0 would fail the half-open test at each tick, so it is matched by its
        // exact start instead.
        if (marker.length == 0 ? tick == marker.start : holds(marker.start, marker.length, tick))
            return i;
    }
    return -1;
}

// An index past the end takes the last marker; with no markers nothing is selected.
bool PhraseEditorElement2::GetSelectedMarker(int32* start, int32* length, void** data) const
{
    if (selectedMarker < 0 || markers.Count() == 0)
        return false;
    const Marker& marker = markers[std::min(selectedMarker, markers.Count() - 1)];
    if (start != nullptr)
        *start = marker.start;
    if (length != nullptr)
        *length = marker.length;
    if (data != nullptr)
        *data = marker.data;
    return true;
}
