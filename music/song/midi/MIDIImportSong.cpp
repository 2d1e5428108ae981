// A playable song from a MIDI import: one track and one plain phrase per import record.
#include <algorithm>
#include <utility>

#include "music/chords/Scale.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/track/Track.h"

namespace {

constexpr int64 kQuarter = 256;
// The engine's end of a song: nothing starts there or later.
constexpr int64 kSongEnd = PhraseInstance::kWholeTrackEnd;
constexpr float kLowestTempo = 10.0f;
constexpr float kHighestTempo = 600.0f;
constexpr float kDefaultTempo = 120.0f;
constexpr int32 kNoProgram = 255;

bool isNoteValue(int32 value)
{
    return value == 1 || value == 2 || value == 4 || value == 8 || value == 16;
}

} // namespace

namespace midiimport {

float PlayableTempo(float bpm)
{
    return bpm >= kLowestTempo && bpm <= kHighestTempo ? bpm : kDefaultTempo;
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

PhraseInstance* MakePhrase(const MIDIImportTrack& record, int32 division, int32 songLength)
{
    auto* phrase = new PhraseInstance(nullptr);
    PhraseDef& definition = *phrase->GetPhraseDef();
    definition.name = "midi";
    definition.group = "";
    definition.length = songLength;
    PhraseNoteList& list = definition.notes;
    // The events are made in their slots: a 96-byte event moved in would be copied field by
    // field twice. Slots of notes the song leaves out stay empty past the count.
    list.events.Reserve(record.notes.Count());
    list.events.SetCount(record.notes.Count());
    PhraseNoteEvent* event = list.events.Items();
    for (const MIDIImportNote& note : record.notes) {
        const int64 start = note.tick * kQuarter / division;
        if (note.tick < 0 || start >= kSongEnd)
            continue;
        const int64 length = std::min(int64(note.length) * kQuarter / division, kSongEnd - start);
        (event++)->Set(int32(start), int32(length), note.note, note.velocity);
    }
    list.events.SetCount(int32(event - list.events.Items()));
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
            latestEnd = std::max(latestEnd, note.tick + note.length);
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

    for (MIDIImportTrack* record : tracks) {
        Instrument instrument;
        InstrumentDB::SetGeneralMIDIProgram(record->program < 0x80 ? record->program : kNoProgram, &instrument);
        Track* track = song->AddTrack(&instrument, false);
        track->SetName(record->name.IsEmpty() ? "{preset}" : record->name.String());
        track->SetChannel(record->channel);
        record->songTrack = track;
        PlaceImportPhrase(track, MakePhrase(*record, division, songLength), trimPhrases);
        AddImportCurves(track, *record, *this);
    }
    return song;
}
