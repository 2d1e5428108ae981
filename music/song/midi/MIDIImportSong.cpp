// A playable song from a MIDI import: one track and one plain phrase per import record.
#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>
#include <vector>

#include "music/chords/Scale.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/TempoMath.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/midi/MIDIImportTicks.h"
#include "music/song/track/Track.h"

namespace {

constexpr int64 kQuarter = 256;
// The engine's end of a song: nothing starts there or later.
constexpr int64 kSongEnd = PhraseInstance::kWholeTrackEnd;
constexpr float kLowestTempo = 10.0f;
constexpr float kHighestTempo = 600.0f;
constexpr int32 kNoProgram = 255;

bool isNoteValue(int32 value)
{
    return value == 1 || value == 2 || value == 4 || value == 8 || value == 16;
}

// Where the notes that never got their note-off stop sounding, in file ticks, by index (0 for
// the others; empty when every note has its note-off). A synthesiser ends a note when its key
// is struck again: the note-off that the pairing gave an earlier note of the pitch still
// sounding ends this one, else the next note-on of its pitch, else the end of the song. Left at
// no length, such a note would sound for good: its note-on follows its note-off within a tick.
std::vector<int64> openNoteEnds(const MIDIImportTrack& record, int64 songEnd)
{
    const int32 count = record.notes.Count();
    if (std::none_of(record.notes.begin(), record.notes.end(), [](const MIDIImportNote& note) { return note.length == 0; }))
        return {};
    std::vector<int64> ends(size_t(count), 0);
    int64 nextStart[128];
    std::fill(std::begin(nextStart), std::end(nextStart), songEnd);
    for (int32 i = count - 1; i >= 0; --i) {
        const MIDIImportNote& note = record.notes[i];
        const int64 tick = ClampMIDIImportTick(note.tick);
        ends[size_t(i)] = std::max(nextStart[note.note & 0x7F], tick);
        nextStart[note.note & 0x7F] = tick;
    }
    int64 latestEnd[128];
    std::fill(std::begin(latestEnd), std::end(latestEnd), INT64_MIN);
    for (int32 i = 0; i < count; ++i) {
        const MIDIImportNote& note = record.notes[i];
        int64& latest = latestEnd[note.note & 0x7F];
        if (note.length > 0) {
            latest = std::max(latest, MIDIImportNoteEnd(note));
            ends[size_t(i)] = 0;
        } else if (latest > ClampMIDIImportTick(note.tick)) {
            ends[size_t(i)] = latest;
        }
    }
    return ends;
}

} // namespace

namespace midiimport {

float PlayableTempo(float bpm)
{
    return bpm >= kLowestTempo && bpm <= kHighestTempo ? bpm : tempo_math::kDefaultTempo;
}

void SetUpRoot(SongFragment* root, float tempo, int32 numerator, int32 denominator)
{
    root->tempo = PlayableTempo(tempo);
    if ((numerator >= 1 && numerator <= 16 && isNoteValue(denominator)) || (numerator == 0 && denominator == 0)) {
        root->timeSignature.numerator = int8(numerator < 1 ? 4 : numerator);
        root->timeSignature.denominator = int8(denominator);
    }
    root->scale.SetMajor();
    root->scale.GetTonicChord(root->chord);
}

SongFragment* AddPartAndLine(Song* song)
{
    auto* part = new SongFragment;
    song->GetRootFragment()->AddChild(part);
    auto* line = new SongFragment;
    part->AddChild(line);
    return line;
}

SongFragment* AddChordFragment(SongFragment* line, const BasicChord& chord, int32 length)
{
    auto* fragment = new SongFragment;
    fragment->chord = chord;
    fragment->length = length;
    fragment->tempo = -1.0f;
    line->AddChild(fragment);
    return fragment;
}

uint8 ProgramOfRecord(const MIDIFileImport& import, const MIDIImportTrack& record)
{
    if (record.program < 0x80)
        return record.program;
    for (const MIDIImportTrack* other : import.tracks) {
        if (other->channel == record.channel && other->program < 0x80)
            return other->program;
    }
    return kNoProgram;
}

PhraseInstance* MakePhrase(const MIDIImportTrack& record, int32 division, int32 songLength)
{
    auto* phrase = new PhraseInstance(nullptr);
    PhraseDef& definition = *phrase->GetPhraseDef();
    definition.name = "midi";
    definition.group = "";
    definition.length = songLength;
    PhraseNoteList& list = definition.notes;
    // The events are made in their slots, each written while it is at hand: a 96-byte event
    // moved in would be copied field by field twice, and slots all emptied first would be
    // read back from memory for the notes of a large file.
    list.events.Reserve(record.notes.Count());
    const std::vector<int64> openEnds = openNoteEnds(record, int64(songLength) * division / kQuarter);
    for (int32 i = 0; i < record.notes.Count(); ++i) {
        const MIDIImportNote& note = record.notes[i];
        const int64 tick = ClampMIDIImportTick(note.tick);
        const int64 start = tick * kQuarter / division;
        if (tick < 0 || start >= kSongEnd)
            continue;
        const int64 fileLength = note.length > 0 || openEnds.empty() ? note.length : openEnds[size_t(i)] - tick;
        const int64 length = std::clamp<int64>(fileLength * kQuarter / division, 0, kSongEnd - start);
        list.events.AddEmpty().Set(int32(start), int32(length), note.note, note.velocity);
    }
    list.len = songLength;
    list.SortEvents();
    phrase->SetLength(songLength);
    return phrase;
}

int32 SongLengthOf(MIDIFileImport& import)
{
    int64 latestEnd = 0;
    for (const MIDIImportTrack* record : import.tracks) {
        for (const MIDIImportNote& note : record->notes)
            latestEnd = std::max(latestEnd, MIDIImportNoteEnd(note));
    }
    import.length = int32(std::min<int64>(latestEnd, INT32_MAX));
    return int32(std::min((latestEnd + import.division - 1) / import.division * kQuarter, kSongEnd));
}

void PlaceImportPhrase(Track* track, PhraseInstance* phrase, bool trim)
{
    int32 position = 0;
    if (trim) {
        PhraseNoteList& list = phrase->GetPhraseDef()->notes;
        position = list.FitSpanToQuarters();
        phrase->GetPhraseDef()->length = list.len;
        phrase->SetLength(list.len);
    }
    if (!track->InsertPhrase(phrase, position))
        delete phrase;
}

} // namespace midiimport

using namespace midiimport;

Song* MIDIFileImport::CreateSong(bool trimPhrases)
{
    if (division <= 0)
        return nullptr;
    const int32 songLength = SongLengthOf(*this);

    auto* song = new Song;
    song->SetName("Imported");
    song->SetComposer("");
    const StartTiming start = TimingAtStart(*this);
    SetUpRoot(song->GetRootFragment(), start.tempo, start.numerator, start.denominator);
    BasicChord triad;
    triad.SetMajorTriad();
    SongFragment* line = AddPartAndLine(song);
    AddChordFragment(line, triad, songLength);
    song->MarkTreeChanged();
    song->UpdateTree();
    SplitAtTimingChanges(song, line, *this, songLength);

    const ChannelStartValues startValues = StartValuesOf(*this);
    for (MIDIImportTrack* record : tracks) {
        Instrument instrument;
        InstrumentDB::SetGeneralMIDIProgram(ProgramOfRecord(*this, *record), &instrument);
        Track* track = song->AddTrack(&instrument, false);
        track->SetName(record->name.IsEmpty() ? "{preset}" : record->name.String());
        track->SetChannel(record->channel);
        record->songTrack = track;
        PlaceImportPhrase(track, MakePhrase(*record, division, songLength), trimPhrases);
        AddImportCurves(track, *record, *this, startValues);
    }
    return song;
}
