// A placed phrase written as a standard MIDI file: a conductor track and one track of the
// phrase's note-ons, note-offs and controllers at 96 ticks a quarter.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/midi/MidiFileWrite.h"

namespace {

constexpr int kTrackNameMeta = 0x03;
constexpr int kChannel = 1;
constexpr int kNotes = 128;
constexpr int32 kNotSounding = -1;

int32 fileTick(int64 tick)
{
    return int32((tick * 3) >> 3);
}

bool isNoteOn(uint8 status)
{
    return status == 0 || status == 0x90;
}

bool isNoteOff(uint8 status)
{
    return status == 1 || status == 0x80;
}

// Program change and channel pressure carry one data byte.
int dataLength(uint8 status)
{
    return status == 0xC0 || status == 0xD0 ? 1 : 2;
}

struct PhraseTrackWriter {
    PhraseInstance* phrase = nullptr;
    MfWriter* writer = nullptr;
    // The file tick of the last written event.
    int32 lastTick = 0;
    // Per note, the list tick of the note-on that started it, or kNotSounding.
    std::array<int32, kNotes> soundingSince{};

    void Write(int32 tick, int status, uint8 data1, uint8 data2)
    {
        const char data[2] = {char(data1), char(data2)};
        mf_write_midi_event(writer, tick - lastTick, status, kChannel, data, dataLength(uint8(status)));
        lastTick = tick;
    }

    void WriteEvent(const TFMIDIEvent& event)
    {
        const int32 tick = fileTick(event.tick);
        const uint8 note = event.data1 & 0x7F;
        if (isNoteOn(event.status)) {
            if (soundingSince[note] == event.tick)
                return;
            if (soundingSince[note] != kNotSounding) {
                Write(tick, 0x80, note, event.data2);
            } else {
                soundingSince[note] = event.tick;
            }
            Write(tick, 0x90, note, event.data2);
            return;
        }
        if (isNoteOff(event.status)) {
            if (soundingSince[note] == kNotSounding)
                return;
            soundingSince[note] = kNotSounding;
            Write(tick, 0x80, note, event.data2);
            return;
        }
        Write(tick, event.status & 0xF0, event.data1, event.data2);
    }

    // Notes still sounding end with the phrase, in ascending order.
    void CloseSounding()
    {
        const int32 endTick = int32((int64(phrase->GetPhraseDef()->length) * 3 - 3) >> 3);
        bool first = true;
        for (int note = 0; note < kNotes; ++note) {
            if (soundingSince[size_t(note)] == kNotSounding)
                continue;
            Write(first ? std::max(endTick, lastTick) : lastTick, 0x80, uint8(note), 0);
            first = false;
            soundingSince[size_t(note)] = kNotSounding;
        }
    }
};

int writePhraseTrack(MfWriter* writer, int, void* userData)
{
    auto* phrase = static_cast<PhraseInstance*>(userData);
    const char* name = phrase->GetPhraseDef()->name.String();
    mf_write_meta_event(writer, 0, kTrackNameMeta, name, int(std::strlen(name)));
    TFMIDIEventList events;
    phrase->RenderMIDIEvents(0, INT32_MAX, &events);
    PhraseTrackWriter track;
    track.phrase = phrase;
    track.writer = writer;
    track.soundingSince.fill(kNotSounding);
    for (int32 i = 0; i < events.CountEvents(); ++i)
        track.WriteEvent(*events.EventAt(i));
    track.CloseSounding();
    return 0;
}

}  // namespace

status_t PhraseInstance::ExportMIDIFile(const char* path, const BasicChord* chord, const Scale* scale, float tempo)
{
    Regenerate(nullptr);
    Render(0, GetLength(), chord, scale, false, false, false);
    SetExpressionFromAccents(false);
    const int bpm = tempo >= 1.0f && tempo < float(INT_MAX) ? int(tempo) : 1;
    return WriteMIDIFile(path, 0, 1, bpm, writePhraseTrack, this, nullptr, def.name.String(), "MIDI saved", 4, 4, 0,
        nullptr);
}
