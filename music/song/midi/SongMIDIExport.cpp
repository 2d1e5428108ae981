// Songs, their tracks and their phrases written as standard MIDI files: a conductor track,
// then each track rendered over the exported range and written at 96 ticks a quarter. Every
// export holds the song's lock for the whole write, rendering included.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/PMutex.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/TrackCreatedHook.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MidiFileWrite.h"
#include "music/song/midi/MidiTrackEvents.h"
#include "music/song/track/Track.h"

namespace {

constexpr int kTrackNameMeta = 0x03;
constexpr int kRhythmChannel = 9;
constexpr int kController = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr uint8 kBankSelect = 0;
constexpr uint8 kBankSelectLSB = 32;
// A soundfont file of this many presets or more holds banks worth selecting.
constexpr int32 kBankedSoundfontRecords = 128;
// The selected-phrases range before any phrase widens it: empty.
constexpr int32 kNoSelectionStart = 0x7FFFFF00;
// Room for a file name, ".mid" included, on the file systems we write to.
constexpr size_t kFileNameBytes = 255;
constexpr const char* kMIDIExtension = ".mid";

const char* const kSongComment = "Composition created in TuneForge";
const char* const kTrackComment = "Exported track";
const char* const kPhraseComment = "MIDI exported in TuneForge";

bool isExportedKind(int32 kind)
{
    return kind == Track::kKindInstrument || kind == Track::kKindPercussion || kind == Track::kKindRhythm;
}

bool isDataByte(int32 value)
{
    return value >= 0 && value <= 127;
}

void writeBankAndProgram(MIDITrackEventWriter& out, const Instrument& instrument)
{
    if (isDataByte(instrument.bank))
        out.Write(0, kController, kBankSelect, uint8(instrument.bank));
    if (isDataByte(instrument.bankLSB))
        out.Write(0, kController, kBankSelectLSB, uint8(instrument.bankLSB));
    if (isDataByte(instrument.program))
        out.Write(0, kProgramChange, uint8(instrument.program), 0);
}

// A soundfont instrument on a rhythm track moves the whole track to the rhythm channel when
// its programs are written.
int exportChannel(Track& track, bool programChanges)
{
    if (programChanges && track.GetInstrument()->kind == Instrument::kKindSoundfont
        && track.GetKind() == Track::kKindPercussion)
        return kRhythmChannel;
    return track.GetChannel() & 0x0F;
}

// The bank and program events at the start of the track: for a MIDI instrument off the
// rhythm channel, and for a soundfont instrument from a file of many presets.
void writeProgramChanges(MIDITrackEventWriter& out, int channel, const Instrument& instrument)
{
    if (instrument.kind == Instrument::kKindMIDI) {
        if (channel != kRhythmChannel)
            writeBankAndProgram(out, instrument);
        return;
    }
    if (instrument.kind != Instrument::kKindSoundfont)
        return;
    const InstrumentDB* library = InstrumentDB::Engine();
    if (library != nullptr && library->CountRecordsInSameFile(&instrument) >= kBankedSoundfontRecords)
        writeBankAndProgram(out, instrument);
}

// One file-name component of a phrase name: no separators or other characters a name cannot
// hold, "Phrase" for an empty name, cut on a UTF-8 boundary so that it and ".mid" fit.
PString phraseFileName(const char* phraseName)
{
    std::string name = PString(phraseName).SafeFileName().String();
    if (name.empty())
        name = "Phrase";
    const size_t room = kFileNameBytes - std::strlen(kMIDIExtension);
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return PString(name.c_str());
}

}  // namespace

Track* Song::exportedTrack(int index)
{
    if (exportTrackId != -1)
        return FindTrackById(exportTrackId);
    if (index < 0 || index >= tracks.Count())
        return nullptr;
    Track* track = tracks.ItemAt(index);
    if (track == nullptr || track->IsMetronome() || track->IsEffectivelyMuted())
        return nullptr;
    return track;
}

int Song::WriteExportTrack(MfWriter* writer, int index, void* userData)
{
    Song* song = static_cast<Song*>(userData);
    Track* track = song->exportedTrack(index);
    if (track == nullptr)
        return 0;
    track->InvalidateRange(0, kWholeSong, true);
    track->Refresh();
    // A list of its own: the player's lists and the windows cached in them stay as they are.
    TFMIDIEventList events;
    if (song->exportSelectedOnly)
        track->RenderSelectedMIDIEvents(0, kWholeSong, &events);
    else
        track->RenderMIDIEvents(0, kWholeSong, &events, false);

    PString name = song->exportTrackName;
    song->exportTrackName.SetTo("");
    if (name.IsEmpty())
        name.SetTo(track->GetChannelName()->String());
    mf_write_meta_event(writer, 0, kTrackNameMeta, name.String(), name.Length());

    const int channel = exportChannel(*track, song->exportProgramChanges);
    MIDITrackEventWriter out(writer, channel, song->exportFrom);
    if (song->exportProgramChanges)
        writeProgramChanges(out, channel, *track->GetInstrument());
    for (int32 i = 0; i < events.CountEvents(); ++i) {
        const TFMIDIEvent& event = *events.EventAt(i);
        if (event.tick >= song->exportFrom && event.tick < song->exportTo)
            out.WriteEvent(event);
    }
    out.CloseSounding(MIDIFileTick(int64(song->exportTo) - song->exportFrom - 1));
    return 0;
}

void Song::setExportRange(int32 from, int32 to)
{
    exportFrom = from < to ? from : 0;
    exportTo = from < to ? to : rootFragment->length;
}

int Song::writeExport(const char* path, int userTracks, const char* conductorName, const char* comment,
    int includedCount, const uint8* includeMask)
{
    Signature signature;
    rootFragment->GetTimeSignature(signature);
    const int denominator = signature.denominator;
    const bool noteValue =
        denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
    if (signature.numerator < 1 || signature.numerator > 16 || !noteValue) {
        signature.numerator = 4;
        signature.denominator = 4;
    }
    const float tempo = rootFragment->GetTempo();
    const int bpm = tempo >= 1.0f && tempo < float(INT_MAX) ? int(tempo) : 1;
    return WriteMIDIFile(path, 0, userTracks, bpm, &Song::WriteExportTrack, this, this, conductorName, comment,
        signature.numerator, signature.denominator, includedCount, includeMask);
}

int Song::ExportMIDIFile(const char* path, int32 from, int32 to, bool programChanges)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    UpdateTree();
    setExportRange(from, to);
    exportTrackId = -1;
    exportSelectedOnly = false;
    exportProgramChanges = programChanges;
    std::vector<uint8> mask(size_t(std::max<int32>(1, tracks.Count())), 0);
    int included = 0;
    for (int32 i = 0; i < tracks.Count(); ++i) {
        const Track* track = tracks.ItemAt(i);
        const bool exported = isExportedKind(track->GetKind()) && !track->IsEffectivelyMuted();
        mask[size_t(i)] = exported ? 1 : 0;
        included += exported ? 1 : 0;
    }
    return writeExport(path, int(tracks.Count()), name.String(), kSongComment, included, mask.data());
}

int Song::ExportTrackAsMIDIFile(const char* path, int32 trackId, int32 from, int32 to, bool programChanges)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    UpdateTree();
    setExportRange(from, to);
    exportTrackId = trackId;
    exportSelectedOnly = false;
    exportProgramChanges = programChanges;
    PString conductor = name;
    if (Track* track = FindTrackById(trackId))
        conductor.SetTo(track->GetChannelName()->String());
    return writeExport(path, 1, conductor.String(), kTrackComment, 0, nullptr);
}

// The host hears of the track made for the export (hookFlag is for a host that fills it; this
// program's hook leaves the track as it is, so it is written without notes).
int Song::ExportChordTrackAsMIDIFile(const char* path, int32 from, int32 to, bool /*hookFlag*/, bool renderAll)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return -1;
    auto* track = new Track(Track::kKindInstrument, 0, nullptr, nullptr, false);
    track->SetName("Chords");
    track->SetChannel(1);
    AppendTrack(track);
    TrackCreatedHook(this, track, 1);
    if (renderAll)
        track->RenderPhrases(0, kWholeSong, false);
    else
        track->Refresh();
    const int32 trackId = track->GetId();
    const int result = ExportTrackAsMIDIFile(path, trackId, from, to, false);
    DeleteTrack(trackId);
    return result;
}

int Song::ExportSelectedPhrasesAsMIDIFile(const char* path, Track* track, bool programChanges)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    if (track == nullptr)
        return -1;
    exportTrackId = track->GetId();
    exportSelectedOnly = true;
    exportProgramChanges = programChanges;
    exportFrom = kNoSelectionStart;
    exportTo = 0;
    const TList<PhraseInstance*> selected = track->ListOfSelectedPhrases();
    for (PhraseInstance* phrase : selected) {
        exportFrom = std::min(exportFrom, phrase->GetPosition());
        exportTo = int32(std::max<int64>(exportTo, int64(phrase->GetPosition()) + phrase->GetLength()));
    }
    PString conductor = name;
    exportTrackName.SetTo("");
    if (selected.Count() > 0) {
        conductor.SetTo(selected.ItemAt(0)->GetPhraseDef()->name.String());
        exportTrackName = conductor;
    }
    return writeExport(path, 1, conductor.String(), kSongComment, 0, nullptr);
}

int Song::ExportPhrasesAsMIDIFiles(Track* track, const char* folder)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked() || track == nullptr)
        return 0;
    if (folder == nullptr)
        return -1;
    exportTrackId = track->GetId();
    exportSelectedOnly = false;
    exportProgramChanges = false;
    for (PhraseInstance* phrase : track->phrases) {
        const char* phraseName = phrase->GetPhraseDef()->name.String();
        PString path(folder);
        path.Append("/");
        path.AppendString(phraseFileName(phraseName));
        path.Append(kMIDIExtension);
        if (path.MakeUniqueFileName() != 0)
            return -1;
        exportFrom = phrase->GetPosition();
        exportTo = int32(std::min<int64>(INT32_MAX, int64(exportFrom) + phrase->GetLength()));
        exportTrackName.SetTo(phraseName);
        const int result = writeExport(path.String(), 1, phraseName, kPhraseComment, 0, nullptr);
        if (result != 0)
            return result;
    }
    return 0;
}
