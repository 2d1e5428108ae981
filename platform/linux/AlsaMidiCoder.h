// AlsaMidiCoder: MIDI bytes to ALSA sequencer events and back, through ALSA's MIDI event
// coder, without running status, so every decoded message carries its own status byte.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct snd_midi_event;
typedef struct snd_midi_event snd_midi_event_t;
typedef struct snd_seq_event snd_seq_event_t;

namespace platform {

// Used by one thread at a time. A system-exclusive event it hands out points into its own
// buffer, valid until the next Encode.
class AlsaMidiCoder {
public:
    AlsaMidiCoder();
    ~AlsaMidiCoder();
    AlsaMidiCoder(const AlsaMidiCoder&) = delete;
    AlsaMidiCoder& operator=(const AlsaMidiCoder&) = delete;

    bool IsValid() const { return fCoder != nullptr; }
    // Hands each complete event of the bytes to sink; false when the bytes made none.
    bool Encode(const uint8_t* bytes, int32_t count, const std::function<void(const snd_seq_event_t&)>& sink);
    // Appends the event's bytes; false for an event that is no MIDI message.
    bool Decode(const snd_seq_event_t& event, std::vector<uint8_t>* bytes);

    // What the coder makes of the bytes, decoded again (no sequencer needed).
    static std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& bytes);

private:
    snd_midi_event_t* fCoder = nullptr; // owned
};

} // namespace platform
