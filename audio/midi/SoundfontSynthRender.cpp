// The synthesiser's rendering: 64-frame steps aligned with the library's own blocks, each
// after the events then due, and the sum of the 64 channel outputs with their gains.
#include <fluidsynth.h>

#include <algorithm>

#include "audio/midi/SoundfontSynth.h"

namespace {

constexpr int32 kStep = 64;

} // namespace

int64 SoundfontSynth::synthTimeOf(int64 mixTime)
{
    std::lock_guard<std::mutex> locker(fClockLock);
    return mixTime - fOriginMixTime + fOriginSynthClock;
}

bool SoundfontSynth::ScheduleEvent(int64 mixTime, uint8 status, uint8 channel, uint8 data1, uint8 data2)
{
    return fEvents.Insert(SynthEvent{synthTimeOf(mixTime), status, channel, data1, data2});
}

void SoundfontSynth::ClearEventsAfter(int64 mixTime)
{
    fEvents.DropAfter(synthTimeOf(mixTime));
}

void SoundfontSynth::ClearEvents()
{
    fEvents.Clear();
}

void SoundfontSynth::SetClock(int64 mixTime)
{
    std::lock_guard<std::mutex> locker(fClockLock);
    fOriginMixTime = mixTime;
    fOriginSynthClock = fSynthClock.load();
}

void SoundfontSynth::applyEvent(const SynthEvent& event)
{
    const int channel = event.channel;
    if (!validChannel(channel))
        return;
    switch (event.status & 0xF0) {
    case 0x90:
        fluid_synth_noteon(fSynth, channel, event.data1, event.data2);
        break;
    case 0x80:
        fluid_synth_noteoff(fSynth, channel, event.data1);
        break;
    case 0xA0:
        fluid_synth_key_pressure(fSynth, channel, event.data1, event.data2);
        break;
    case 0xB0:
        fluid_synth_cc(fSynth, channel, event.data1, event.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(fSynth, channel, event.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(fSynth, channel, event.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(fSynth, channel, event.data1 | (event.data2 << 7));
        break;
    default:
        break;
    }
}

void SoundfontSynth::raise(std::atomic<float>& peak, float value)
{
    if (value > peak.load(std::memory_order_relaxed))
        peak.store(value, std::memory_order_relaxed);
}

void SoundfontSynth::Render(float* mix, int32 frames)
{
    if (mix == nullptr || frames <= 0)
        return;
    if (fSynth == nullptr) {
        std::fill(mix, mix + int64(frames) * 2, 0.0f);
        return;
    }
    // Blocks larger than the buffers go in pieces of their size.
    for (int32 done = 0; done < frames; done += kBufferFrames)
        renderPiece(mix + int64(done) * 2, std::min(kBufferFrames, frames - done));
}

void SoundfontSynth::renderPiece(float* mix, int32 frames)
{
    float* buffers = fBuffers.data();
    auto buffer = [&](int32 index) { return buffers + int64(index) * kBufferFrames; };
    // The library adds into its buffers.
    for (int32 index = 0; index < 2 * kChannels + 4; ++index)
        std::fill(buffer(index), buffer(index) + frames, 0.0f);
    float* reverbLeft = buffer(2 * kChannels);
    float* chorusLeft = buffer(2 * kChannels + 1);
    float* reverbRight = buffer(2 * kChannels + 2);
    float* chorusRight = buffer(2 * kChannels + 3);
    SynthEvent due[SynthEventQueue::kCapacity];
    for (int32 at = 0; at < frames;) {
        const int64 clock = fSynthClock.load(std::memory_order_relaxed);
        if (clock % kStep == 0) {
            const int32 count = fEvents.TakeDue(clock, due, SynthEventQueue::kCapacity);
            for (int32 i = 0; i < count; ++i) {
                if (!FilterEvent(due[i]))
                    applyEvent(due[i]);
            }
        }
        // Steps end where the library's own 64-frame blocks end, so events start on a block.
        const int32 step = int32(std::min<int64>(frames - at, kStep - clock % kStep));
        float* out[2 * kChannels];
        for (int32 c = 0; c < kChannels; ++c) {
            out[2 * c] = buffer(c) + at;
            out[2 * c + 1] = buffer(kChannels + c) + at;
        }
        float* effects[4] = {reverbLeft + at, reverbRight + at, chorusLeft + at, chorusRight + at};
        fluid_synth_process(fSynth, step, 4, effects, 2 * kChannels, out);
        at += step;
        fSynthClock.store(clock + step, std::memory_order_relaxed);
    }
    for (int32 i = 0; i < frames; ++i) {
        mix[2 * i] = reverbLeft[i] + chorusLeft[i];
        mix[2 * i + 1] = reverbRight[i] + chorusRight[i];
    }
    // The library has no gain per channel: it applies when the channel pairs are summed.
    for (int32 c = 0; c < kChannels; ++c) {
        const float gain = fChannelGains[c].load(std::memory_order_relaxed);
        const float* left = buffer(c);
        const float* right = buffer(kChannels + c);
        float peakLeft = fChannelPeaksLeft[c].load(std::memory_order_relaxed);
        float peakRight = fChannelPeaksRight[c].load(std::memory_order_relaxed);
        for (int32 i = 0; i < frames; ++i) {
            const float l = left[i] * gain;
            const float r = right[i] * gain;
            mix[2 * i] += l;
            mix[2 * i + 1] += r;
            peakLeft = std::max(peakLeft, l);
            peakRight = std::max(peakRight, r);
        }
        fChannelPeaksLeft[c].store(peakLeft, std::memory_order_relaxed);
        fChannelPeaksRight[c].store(peakRight, std::memory_order_relaxed);
    }
    for (int32 i = 0; i < frames; ++i) {
        raise(fPeakLeft, mix[2 * i]);
        raise(fPeakRight, mix[2 * i + 1]);
    }
}

void SoundfontSynth::DecayChannelPeaks()
{
    for (int32 c = 0; c < kChannels; ++c) {
        fChannelPeaksLeft[c].store(fChannelPeaksLeft[c].load(std::memory_order_relaxed) * 0.8f, std::memory_order_relaxed);
        fChannelPeaksRight[c].store(fChannelPeaksRight[c].load(std::memory_order_relaxed) * 0.8f, std::memory_order_relaxed);
    }
}

float SoundfontSynth::ChannelPeakLeft(int32 channel) const
{
    return channel >= 0 && channel < kChannels ? fChannelPeaksLeft[channel].load(std::memory_order_relaxed) : 0.0f;
}

float SoundfontSynth::ChannelPeakRight(int32 channel) const
{
    return channel >= 0 && channel < kChannels ? fChannelPeaksRight[channel].load(std::memory_order_relaxed) : 0.0f;
}
