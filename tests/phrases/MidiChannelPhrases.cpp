/*
 * Turns the bytes of a MIDI file into one instrument track with one phrase per channel that has
 * notes, and plays such a channel back as MIDI events. Reading has two stages: callbacks collect
 * notes in file ticks while mfread runs, and only an error-free result is converted to engine
 * ticks and placed in the song. Read has to succeed before PlayChannel has anything to play. The
 * two share the per-channel track and phrase pointers, where a null phrase means a channel without
 * notes.
 */
#include "tests/phrases/MidiChannelPhrases.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>

#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MidiFileRead.h"
#include "music/song/track/Track.h"

namespace {

// Engine ticks in a quarter note, the unit that file ticks are converted to.
constexpr int32 kQuarter = 256;
constexpr int kPitches = 128;

// A note in the file's own ticks; end is -1 while it sounds.
struct FileNote {
    // Kept in 64 bits and in file ticks until the whole file has been read; the division that
    // converts them is checked only then.
    int64 start;
    int64 end;
    uint8 pitch;
    uint8 velocity;
};

} // namespace

// The reader's state: the notes so far per channel and, within the current track, the notes
// still sounding per channel and pitch (indices into the channel's notes, oldest first).
struct MidiChannelReading {
    const std::string* bytes = nullptr;
    size_t position = 0;
    MidiChannelPhrases* owner = nullptr;
    std::array<std::vector<FileNote>, MidiChannelPhrases::kChannels> notes;
    // Indices stay valid when the channel's vector grows and moves its notes, which pointers would
    // not. A queue is needed because a pitch can start again before it has ended: with starts at 0
    // and 100, an end at 150 closes the note from 0 and the next end the one from 100.
    std::array<std::array<std::deque<size_t>, kPitches>, MidiChannelPhrases::kChannels> sounding;

    // The callbacks capture nothing and reach their state through Mf_user, which therefore has to
    // be set before mfread runs.
    static MidiChannelReading* of(MfReader* reader) { return static_cast<MidiChannelReading*>(reader->Mf_user); }

    void End(int channel, int pitch, int64 tick)
    {
        std::deque<size_t>& open = sounding[size_t(channel)][size_t(pitch)];
        // An end without a sounding note is ignored.
        if (open.empty())
            return;
        notes[size_t(channel)][open.front()].end = tick;
        open.pop_front();
    }

    // Notes the track left sounding end with it.
    void EndTrack(int64 tick)
    {
        for (int channel = 0; channel < MidiChannelPhrases::kChannels; ++channel) {
            for (int pitch = 0; pitch < kPitches; ++pitch) {
                // Each call to End removes one entry, so the loop finishes. Afterwards no index is
                // left over for a note end in the next track to close.
                while (!sounding[size_t(channel)][size_t(pitch)].empty())
                    End(channel, pitch, tick);
            }
        }
    }
};

// Returns false, with the reasons in fErrors and no track added, if the reader reported an error
// or the division is not positive. Use one object per file: errors and tracks are added to those
// already there.
bool MidiChannelPhrases::Read(const std::string& bytes)
{
    MidiChannelReading reading;
    reading.bytes = &bytes;
    reading.owner = this;
    MfReader reader;
    reader.Mf_user = &reading;
    reader.Mf_getc = [](MfReader* r) {
        MidiChannelReading* state = MidiChannelReading::of(r);
        // The cast to an unsigned byte keeps 0xFF at 255; as a signed char it could come out as
        // -1, which here means the end of the input.
        return state->position < state->bytes->size() ? int(uint8_t((*state->bytes)[state->position++])) : -1;
    };
    reader.Mf_inputsize = [](MfReader* r) { return int64(MidiChannelReading::of(r)->bytes->size()); };
    reader.Mf_onheader = [](MfReader* r, int, int, int division) {
        MidiChannelReading::of(r)->owner->fDivision = division;
        return 0;
    };
    reader.Mf_onnoteon = [](MfReader* r, int channel, int pitch, int velocity) {
        MidiChannelReading* state = MidiChannelReading::of(r);
        // The pitch indexes the array of sounding notes, so it has to be in range before anything
        // is stored.
        if (pitch < 0 || pitch >= kPitches || velocity < 0)
            return 0;
        // In MIDI a note-on with velocity 0 is a note-off, so it must end a note and not add a
        // silent one.
        if (velocity == 0) {
            state->End(channel, pitch, r->Mf_tick);
            return 0;
        }
        std::vector<FileNote>& notes = state->notes[size_t(channel)];
        // The size before the push is the index the new note is about to get, so this line has to
        // come before the push_back.
        state->sounding[size_t(channel)][size_t(pitch)].push_back(notes.size());
        notes.push_back({r->Mf_tick, -1, uint8(pitch), uint8(velocity)});
        return 0;
    };
    reader.Mf_onnoteoff = [](MfReader* r, int channel, int pitch, int) {
        if (pitch >= 0 && pitch < kPitches)
            MidiChannelReading::of(r)->End(channel, pitch, r->Mf_tick);
        return 0;
    };
    reader.Mf_ontrackend = [](MfReader* r) {
        MidiChannelReading::of(r)->EndTrack(r->Mf_tick);
        return 0;
    };
    reader.Mf_onerror = [](MfReader* r, const char* message) {
        MidiChannelReading::of(r)->owner->fErrors.push_back(message);
        return 0;
    };
    mfread(&reader);
    // The division is the divisor in engineTicks, so zero must not get past this point. In a MIDI
    // header a negative division means time in frames, not in quarter notes.
    if (fDivision <= 0)
        fErrors.push_back("not in ticks per quarter note");
    if (!fErrors.empty())
        return false;

    // Multiplies before dividing, in 64 bits, and drops the fraction: with a division of 480, file
    // tick 240 becomes 128 and tick 100 becomes 53.
    const auto engineTicks = [this](int64 fileTicks) { return int32(fileTicks * kQuarter / fDivision); };
    for (int32 channel = 0; channel < kChannels; ++channel) {
        const std::vector<FileNote>& notes = reading.notes[size_t(channel)];
        if (notes.empty())
            continue;
        auto* track = new Track(Track::kKindInstrument, 0, nullptr, &fSong, false);
        fSong.AppendTrack(track);
        auto* phrase = new PhraseInstance(nullptr);
        PhraseNoteList& list = phrase->def.notes;
        list.events.Reserve(int32(notes.size()));
        int32 lastEnd = 0;
        for (const FileNote& note : notes) {
            const int32 start = engineTicks(note.start);
            const int32 end = engineTicks(note.end);
            // The length is the difference of the two converted ticks, not a converted length, so
            // notes that touch in the file still touch after rounding.
            list.AppendEvent(PhraseNoteEvent(start, end - start, note.pitch, note.velocity));
            lastEnd = std::max(lastEnd, end);
        }
        // Notes arrive track by track, and several tracks can share a channel, so a later note may
        // start earlier.
        list.SortEvents();
        // Rounds up to a whole quarter that lies beyond the last end: 1000 gives 1024, while 1024
        // gives 1280. The phrase is thus longer than its last note by at least one tick.
        list.len = (lastEnd / kQuarter + 1) * kQuarter;
        phrase->def.length = list.len;
        phrase->resizedLength = list.len;
        phrase->track = track;
        track->phrases.Add(phrase);
        fTracks[size_t(channel)] = track;
        fPhrases[size_t(channel)] = phrase;
    }
    return true;
}

// The steps build on each other: the working notes are regenerated and rendered, then the track's
// expression acts on the phrase, and only then are the events written. A channel without notes
// leaves the list as it was.
void MidiChannelPhrases::PlayChannel(int32 channel, TFMIDIEventList& out)
{
    PhraseInstance* phrase = fPhrases[size_t(channel)];
    if (phrase == nullptr)
        return;
    Track* track = fTracks[size_t(channel)];
    phrase->Regenerate(nullptr);
    const Scale cMajor("Major", 0, nullptr);
    phrase->Render(0, phrase->GetLength(), nullptr, &cMajor, true, false, false);
    for (PhraseController* controller : track->controllers) {
        if (!controller->GetName().Equals("Expression"))
            continue;
        PhraseRangeRequest request{&track->phrases, track, 0, PhraseInstance::kWholeTrackEnd};
        // Apply is given a range request here, not a single phrase, and the flag says so; it has
        // to be set before the call. It stays set on the controller afterwards.
        controller->flags |= PhraseControllerFlags::RangeMode;
        controller->Apply(&request, nullptr);
    }
    phrase->RenderMIDIEvents(0, std::numeric_limits<int32>::max(), &out);
}

// Counts the notes in each phrase's definition, not its working notes.
int32 MidiChannelPhrases::CountNotes() const
{
    int32 count = 0;
    for (const PhraseInstance* phrase : fPhrases)
        count += phrase != nullptr ? phrase->def.notes.CountEvents() : 0;
    return count;
}
