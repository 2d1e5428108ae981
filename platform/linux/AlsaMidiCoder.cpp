// MIDI bytes through ALSA's event coder.
#include "platform/linux/AlsaMidiCoder.h"

#include <alsa/asoundlib.h>

namespace platform {

namespace {

// Room for a system-exclusive message of an input buffer's length and more.
constexpr size_t kCoderBytes = 4096;

} // namespace

AlsaMidiCoder::AlsaMidiCoder()
{
    // A failed allocation leaves fCoder null, the state that IsValid, Encode, Decode and the
    // destructor test for.
    if (snd_midi_event_new(kCoderBytes, &fCoder) < 0) {
        fCoder = nullptr;
        return;
    }
    snd_midi_event_no_status(fCoder, 1);
}

AlsaMidiCoder::~AlsaMidiCoder()
{
    if (fCoder != nullptr)
        snd_midi_event_free(fCoder);
}

bool AlsaMidiCoder::Encode(const uint8_t* bytes, int32_t count, const std::function<void(const snd_seq_event_t&)>& sink)
{
    if (fCoder == nullptr)
        return false;
    // Drops a half-built message left by an earlier call, so that its bytes can't join these.
    snd_midi_event_reset_encode(fCoder);
    bool made = false;
    for (int32_t done = 0; done < count;) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // Each call takes bytes up to the end of one event and returns how many it used: 90 3C 40
        // 80 3C 00 takes two rounds of three bytes and reaches sink twice.
        const long used = snd_midi_event_encode(fCoder, bytes + done, count - done, &event);
        if (used <= 0)
            break;
        done += int32_t(used);
        // Bytes that end before their message does leave the type at NONE, and sink is not called
        // for them.
        if (event.type != SND_SEQ_EVENT_NONE) {
            sink(event);
            made = true;
        }
    }
    return made;
}

bool AlsaMidiCoder::Decode(const snd_seq_event_t& event, std::vector<uint8_t>* bytes)
{
    if (fCoder == nullptr)
        return false;
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        // The coder's own buffer may be shorter than a long message: copy it as it stands.
        const auto* data = static_cast<const uint8_t*>(event.data.ext.ptr);
        bytes->insert(bytes->end(), data, data + event.data.ext.len);
        return true;
    }
    // System-exclusive events have returned above, so only short messages need to fit here.
    unsigned char decoded[16];
    snd_midi_event_reset_decode(fCoder);
    const long length = snd_midi_event_decode(fCoder, decoded, sizeof decoded, &event);
    if (length <= 0)
        return false;
    bytes->insert(bytes->end(), decoded, decoded + length);
    return true;
}

std::vector<uint8_t> AlsaMidiCoder::RoundTrip(const std::vector<uint8_t>& bytes)
{
    AlsaMidiCoder encoder;
    AlsaMidiCoder decoder;
    std::vector<uint8_t> decoded;
    // Decodes inside the sink, while a system-exclusive event's pointer into encoder's buffer
    // still holds.
    encoder.Encode(bytes.data(), int32_t(bytes.size()),
        [&](const snd_seq_event_t& event) { decoder.Decode(event, &decoded); });
    return decoded;
}

} // namespace platform
