// A song from a MIDI import with the chords and scale recognised in its notes: one chord
// fragment per detected chord, and optionally every melodic phrase described against them.
#include <algorithm>
#include <iterator>

#include "core/Saturate.h"
#include "core/Signature.h"
#include "core/TickGrid.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordRecognition.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/midi/MIDIImportTicks.h"
#include "music/song/track/Track.h"

using namespace midiimport;

namespace {

// Channels count from 0, so this is MIDI channel 10, which General MIDI sets aside for drums.
constexpr int32 kPercussionChannel = 9;
constexpr uint32 kDetectionOptions = 5;
constexpr uint8 kScaleFilter = 128;
constexpr int32 kQuarter = 256;
constexpr int32 kNoProgram = 255;
// Description kinds: chord notes with scale steps, and scale degrees.
constexpr int32 kChordNoteKind = 3;
constexpr int32 kScaleDegreeKind = 0;

// Every note of the tracks off the percussion channel, in 256 ticks a quarter, its start
// snapped up to a beat just ahead; with a shift the notes move back by it and those that
// would start before 0 are left out.
TArray<noteinfo> soundingNotes(const MIDIFileImport& import, int32 shift)
{
    TArray<noteinfo> sounding(0, 256, 1024);
    for (const MIDIImportTrack* track : import.tracks) {
        // Percussion note numbers choose drums, not pitches, and would distort both the chords and
        // the scale.
        if (track->channel == kPercussionChannel)
            continue;
        for (const MIDIImportNote& note : track->notes) {
            // Snapping comes before the shift, so it goes by the file's own beats; the subtraction
            // is in 64 bits so that it cannot overflow.
            const int64 start = int64(SnapUpToQuarter(FileTicksToQuarterTicks(note.tick, import.division), -1)) - shift;
            // The end is inclusive: at 480 ticks a quarter, a quarter note from tick 0 runs from 0
            // to 255.
            const int64 last = int64(FileTicksToQuarterTicks(MIDIImportNoteEnd(note), import.division)) - 1 - shift;
            if (start < 0)
                continue;
            sounding.Add(noteinfo{int32(start), SaturateToInt32(last), note.note});
        }
    }
    return sounding;
}

// The result may be the caller's fallback itself, so it must not be used after that instrument is
// gone.
const Instrument* generalMIDIInstrument(uint8 program, Instrument& fallback)
{
    const int32 number = program < 0x80 ? program : kNoProgram;
    const InstrumentDB* library = InstrumentDB::Engine();
    if (library != nullptr) {
        if (const Instrument* preset = library->FindGeneralMIDIProgram(number))
            return preset;
    }
    InstrumentDB::SetGeneralMIDIProgram(number, &fallback);
    return &fallback;
}

} // namespace

// Detects the chords first, since their roots help choose the scale, then lays the chord
// fragments, and adds the tracks only afterwards, so that the note conversion at the end finds
// both harmony and phrases in place. Returns null without a positive division; otherwise the
// caller owns the song.
Song* MIDIFileImport::CreateHarmonizedSong(int32 noteMode, bool trimToStart)
{
    if (division <= 0)
        return nullptr;
    const int32 songLength = SongLengthOf(*this);
    if (trimToStart)
        ClassifyTracks();

    const TArray<noteinfo> sounding = soundingNotes(*this, trimToStart ? firstQuarter : 0);
    int64 weights[12] = {};
    // A note snapped up to or past its own end adds 0 instead of a negative weight; pitch 67 from
    // 256 to 511 adds 255 to class 7.
    for (const noteinfo& note : sounding)
        weights[note.pitch % 12] += note.end > note.start ? int64(note.end) - note.start : 0;
    TObjectList<BasicChord*> detected;
    BasicChord::DetectChords(sounding, 0, -1, detected, AnalysisSignature(numerator, denominator), kDetectionOptions,
        weights);
    int32 rootCounts[12] = {};
    for (const BasicChord* chord : detected) {
        if (!chord->name.IsEmpty())
            ++rootCounts[PitchClassOf(chord->root)];
    }
    Scale guessed;
    if (const ScaleDB* library = GetScaleDB())
        library->GuessScaleFromWeights(weights, &guessed, kScaleFilter, rootCounts);

    auto* song = new Song;
    song->SetName("Imported");
    song->SetComposer("");
    SongFragment* root = song->GetRootFragment();
    const StartTiming start = TimingAtStart(*this);
    SetUpRoot(root, start.tempo, start.numerator, start.denominator);
    // When no valid scale comes out, as may happen without a scale library, the root fragment
    // keeps the scale and chord it had.
    if (guessed.IsValid()) {
        root->scale = guessed;
        root->scale.GetTonicChord(root->chord);
    }
    SongFragment* line = AddPartAndLine(song);
    for (int32 i = 0; i < detected.Count(); ++i) {
        const BasicChord* chord = detected.ItemAt(i);
        int32 length = chord->length;
        // Only the last chord is rounded up to whole quarters: 300 becomes 512, while 512 stays.
        if (i == detected.Count() - 1)
            length = SaturateToInt32((int64(length) + kQuarter - 1) / kQuarter * kQuarter);
        AddChordFragment(line, *chord, length);
    }
    song->MarkTreeChanged();
    song->UpdateTree();
    SplitAtTimingChanges(song, line, *this, songLength);

    const ChannelStartValues startValues = StartValuesOf(*this);
    for (MIDIImportTrack* record : tracks) {
        // A fresh fallback for each record keeps one track's program from carrying over to the
        // next.
        Instrument fallback;
        Track* track = song->AddTrack(generalMIDIInstrument(ProgramOfRecord(*this, *record), fallback), false);
        track->SetName(record->name.IsEmpty() ? "{preset}" : record->name.String());
        track->SetChannel(record->channel);
        // From here the import's record points into the returned song; a later call points it at
        // the new one.
        record->songTrack = track;
        PlaceImportPhrase(track, MakePhrase(*record, division, songLength), trimToStart);
        AddImportCurves(track, *record, *this, startValues);
    }

    if (noteMode != 0) {
        // Mode 1 gives chord notes and every other non-zero mode scale degrees; mode 0 leaves the
        // notes as placed.
        const int32 kind = noteMode == 1 ? kChordNoteKind : kScaleDegreeKind;
        for (int32 t = 0; t < song->CountTracks(); ++t) {
            Track* track = song->GetTrack(t);
            if (track->GetChannel() == kPercussionChannel)
                continue;
            for (int32 p = 0; p < track->CountPhrases(); ++p)
                track->ConvertPhraseNotes(kind, track->GetPhrase(p));
        }
    }
    return song;
}
