// MIDIFileImport::AnalyseHarmony: the chords of a file (from its markers, or recognised in
// the notes of the tracks used for analysis) and the scales that fit its pitch classes,
// the one whose tonic sounds in the first chord first, named after the file's key where
// that key holds the same notes.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Saturate.h"
#include "core/Signature.h"
#include "core/TickGrid.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordRecognition.h"
#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportTicks.h"

namespace {

// The engine's grid for chords taken from markers: the nearest sixteenth.
constexpr int32 kMarkerGrid = 64;

int32 markerPosition(const MIDIImportMarker& marker, int32 division)
{
    return RoundTickToGrid(TruncateToInt32(double(marker.tick) / double(division) * 256.0), kMarkerGrid);
}

// The major or minor scale a key signature names; false for one of more than seven sharps or
// flats.
bool scaleOfKey(const MIDIImportKey& key, Scale& scale)
{
    if (key.sharpsOrFlats < -7 || key.sharpsOrFlats > 7)
        return false;
    // Each sharp moves the major key up a fifth; its relative minor lies a minor third below.
    const int32 majorRoot = (7 * key.sharpsOrFlats % 12 + 12) % 12;
    const bool minor = key.minor != 0;
    scale.SetMajorOrMinor(minor ? (majorRoot + 9) % 12 : majorRoot, minor);
    return true;
}

bool isMajorOrMinor(const Scale& scale)
{
    return scale.Name().Equals("Major") || scale.Name().Equals("Minor");
}

} // namespace

void MIDIFileImport::GetScaleName(PString& out) const
{
    if (scales.IsEmpty()) {
        out = "-";
        return;
    }
    const Scale& chosen = *scales.First();
    Scale key;
    if (keySignatures.IsEmpty() || !scaleOfKey(keySignatures[0], key) || key.GetRoot() != chosen.GetRoot()
        || !key.Name().EqualsString(chosen.Name())) {
        chosen.GetDisplayName(out);
        return;
    }
    // The key's own spelling: C-sharp major has seven sharps where D-flat major has five flats.
    const char* const* names = keySignatures[0].sharpsOrFlats > 0 ? GetKeyNamesSharp() : GetKeyNamesFlat();
    out = PString::Format("%s %s", names[PitchClassOf(key.GetRoot())], chosen.Name().String());
}

// The notes sound alike in a major scale and its relative minor: where the file's first key
// names the other of the two, the file is read in its key.
void MIDIFileImport::nameScaleAfterKey()
{
    if (keySignatures.IsEmpty() || scales.IsEmpty() || !isMajorOrMinor(*scales.First()))
        return;
    Scale key;
    if (!scaleOfKey(keySignatures[0], key))
        return;
    const Scale& chosen = *scales.First();
    if (key.GetPitchClassMask() != chosen.GetPitchClassMask() || key.Name().EqualsString(chosen.Name()))
        return;
    for (int32 i = 1; i < scales.Count(); ++i) {
        const Scale& candidate = *scales.ItemAt(i);
        if (candidate.GetRoot() == key.GetRoot() && candidate.Name().EqualsString(key.Name())) {
            scales.MoveItem(i, 0);
            return;
        }
    }
    scales.AddItem(new Scale(key), 0);
}

void MIDIFileImport::AnalyseHarmony(int32 options, bool filter)
{
    if (options != 0)
        chordOptions = options;
    scaleFilter = filter ? 1 : 0;
    stopRequested = 0;
    chords.MakeEmpty();

    if (division == 0)
        division = 96;
    const int32 ticksPerQuarter = division < 0 ? 256 : division;
    const int64 quarters = length > 0 ? (int64(length) + ticksPerQuarter - 1) / ticksPerQuarter : length / ticksPerQuarter;
    const int32 songLength = SaturateToInt32(quarters * 256);

    updateQuarterSpan(true);

    TArray<noteinfo> sounding(0, 256, 1024);
    int64 analysedNotes = 0;
    for (const MIDIImportTrack* track : tracks) {
        if (track->useForAnalysis != 0 && track->useForChords != 0)
            analysedNotes += track->notes.Count();
    }
    sounding.Reserve(SaturateToInt32(analysedNotes));
    for (const MIDIImportTrack* track : tracks) {
        if (track->useForAnalysis == 0 || track->useForChords == 0)
            continue;
        for (const MIDIImportNote& note : track->notes) {
            const int32 start = SnapUpToQuarter(FileTicksToQuarterTicks(note.tick, ticksPerQuarter), -1);
            const int32 last = SaturateToInt32(int64(FileTicksToQuarterTicks(MIDIImportNoteEnd(note), ticksPerQuarter)) - 1);
            sounding.Add(noteinfo{start, last, note.note});
        }
    }

    // How long each pitch class sounds; a note moved up to the beat past its own end
    // counts for nothing.
    int64 weights[12] = {};
    if (stopRequested == 0) {
        for (const noteinfo& note : sounding)
            weights[note.pitch % 12] += note.end > note.start ? int64(note.end) - note.start : 0;
    }

    if (chordsFromMarkers && !markers.IsEmpty()) {
        for (int32 i = 0; i < markers.Count(); ++i) {
            auto* chord = new BasicChord(markers[i].text.String());
            chord->position = markerPosition(markers[i], ticksPerQuarter);
            const int32 end = i + 1 < markers.Count() ? markerPosition(markers[i + 1], ticksPerQuarter) : songLength;
            chord->length = SaturateToInt32(int64(end) - chord->position);
            chords.Add(chord);
        }
    } else {
        BasicChord::DetectChords(sounding, 0, -1, chords, AnalysisSignature(numerator, denominator), uint32(chordOptions), weights);
    }

    int32 rootCounts[12] = {};
    if (stopRequested == 0) {
        for (const BasicChord* chord : chords) {
            if (!chord->name.IsEmpty())
                ++rootCounts[PitchClassOf(chord->root)];
        }
    }

    if (stopRequested == 0) {
        scales.MakeEmpty();
        // With nothing sounding every scale would fit equally well: none is named.
        const bool anythingSounds = std::any_of(std::begin(weights), std::end(weights), [](int64 w) { return w > 0; });
        const ScaleDB* library = GetScaleDB();
        if (library != nullptr && anythingSounds)
            library->CollectScalesByWeights(weights, scales, scaleFilter, rootCounts);
        if (!chords.IsEmpty()) {
            const BasicChord* firstChord = chords.First();
            for (int32 i = 1; i < scales.Count(); ++i) {
                BasicChord tonic;
                scales.ItemAt(i)->GetTonicChord(tonic);
                if (firstChord->Contains(&tonic, scales.ItemAt(i))) {
                    scales.MoveItem(i, 0);
                    break;
                }
            }
        }
        nameScaleAfterKey();
    }

    harmonyMessage.SetTo(nullptr);
    if (chords.IsEmpty())
        return;
    int64 noteSum = 0;
    for (const BasicChord* chord : chords)
        noteSum += chord->noteCount;
    const double notesPerChord = double(noteSum) / double(chords.Count());
    if (notesPerChord < 3.0)
        harmonyMessage.SetTo("Chords are too simple. Add additional tracks for analysis.");
    else if (notesPerChord > 4.5)
        harmonyMessage.SetTo("Chords are too complex. Remove tracks from analysis.");
}
