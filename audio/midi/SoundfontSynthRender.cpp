// The synthesiser's rendering: steps aligned with the library's own 64-frame blocks, each
// after the events then due and lasting until the next falls due, and the sum of the channel
// outputs with their gains. Only the channels that may sound are rendered and summed: with a
// few instruments playing, copying and summing all 64 channel pairs took a seventh of the
// render time.
#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/midi/FluidSynthLibrary.h"
#include "audio/midi/SoundfontSynth.h"

namespace {

constexpr int32 kStep = 64;
// Pieces rendered from the known channels before the voice list is walked again.
constexpr uint32 kPiecesPerVoiceList = 8;
constexpr uint64 kAllChannels = ~uint64(0);
static_assert(SoundfontSynth::kChannels == 64, "a channel is a bit of a 64-bit word");

// Adds the channel's samples times the gain into the sum; the largest product, or the peak
// given when it is larger. Lanes of eight let the compiler vectorise the maximum too.
float addScaled(float* __restrict sum, const float* __restrict channel, float gain, int32 frames, float peak)
{
    constexpr int32 kLanes = 8;
    float lanes[kLanes];
    std::fill(lanes, lanes + kLanes, peak);
    int32 i = 0;
    for (; i + kLanes <= frames; i += kLanes) {
        for (int32 lane = 0; lane < kLanes; ++lane) {
            const float value = channel[i + lane] * gain;
            sum[i + lane] += value;
            lanes[lane] = std::max(lanes[lane], value);
        }
    }
    for (; i < frames; ++i) {
        const float value = channel[i] * gain;
        sum[i] += value;
        lanes[0] = std::max(lanes[0], value);
    }
    for (float lane : lanes)
        peak = std::max(peak, lane);
    return peak;
}

// Interleaves the two channels into the stereo samples and raises each peak to the largest
// value of its channel. Not-a-number never becomes a peak.
void interleave(const float* __restrict left, const float* __restrict right, float* __restrict stereo, int32 frames,
    float* peakLeft, float* peakRight)
{
    int32 i = 0;
#if defined(__SSE2__)
    // Four frames at a time, with the results of the loop below.
    __m128 highLeft = _mm_set1_ps(*peakLeft);
    __m128 highRight = _mm_set1_ps(*peakRight);
    for (; i + 4 <= frames; i += 4) {
        const __m128 l = _mm_loadu_ps(left + i);
        const __m128 r = _mm_loadu_ps(right + i);
        // The second operand when either is not a number, as std::max(peak, value).
        highLeft = _mm_max_ps(l, highLeft);
        highRight = _mm_max_ps(r, highRight);
        _mm_storeu_ps(stereo + 2 * i, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(stereo + 2 * i + 4, _mm_unpackhi_ps(l, r));
    }
    float lanes[2][4];
    _mm_storeu_ps(lanes[0], highLeft);
    _mm_storeu_ps(lanes[1], highRight);
    for (int32 lane = 0; lane < 4; ++lane) {
        *peakLeft = std::max(*peakLeft, lanes[0][lane]);
        *peakRight = std::max(*peakRight, lanes[1][lane]);
    }
#endif
    for (; i < frames; ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
        *peakLeft = std::max(*peakLeft, left[i]);
        *peakRight = std::max(*peakRight, right[i]);
    }
}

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
        fFluid->fluid_synth_noteon(fSynth, channel, event.data1, event.data2);
        break;
    case 0x80:
        fFluid->fluid_synth_noteoff(fSynth, channel, event.data1);
        break;
    case 0xA0:
        fFluid->fluid_synth_key_pressure(fSynth, channel, event.data1, event.data2);
        break;
    case 0xB0:
        fFluid->fluid_synth_cc(fSynth, channel, event.data1, event.data2);
        break;
    case 0xC0:
        fFluid->fluid_synth_program_change(fSynth, channel, event.data1);
        break;
    case 0xD0:
        fFluid->fluid_synth_channel_pressure(fSynth, channel, event.data1);
        break;
    case 0xE0:
        fFluid->fluid_synth_pitch_bend(fSynth, channel, event.data1 | (event.data2 << 7));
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

uint64 SoundfontSynth::playingChannels()
{
    // The library's default polyphony; a longer list counts as every channel.
    constexpr int32 kListed = 256;
    fluid_voice_t* voices[kListed];
    fFluid->fluid_synth_get_voicelist(fSynth, voices, kListed, -1);
    uint64 channels = 0;
    for (fluid_voice_t* voice : voices) {
        if (voice == nullptr)
            return channels;
        const int channel = fFluid->fluid_voice_get_channel(voice);
        if (channel < 0 || channel >= kChannels)
            return kAllChannels;
        channels |= uint64(1) << channel;
    }
    return kAllChannels;
}

void SoundfontSynth::renderPiece(float* mix, int32 frames)
{
    std::unique_lock<std::mutex> loading(fLibraryLoadLock, std::try_to_lock);
    if (!loading.owns_lock()) {
        // The events due meanwhile wait in the queue for the first step after the load.
        std::fill(mix, mix + int64(frames) * 2, 0.0f);
        fFramesSkipped += frames;
        fSynthClock.store(fSynthClock.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
        return;
    }
    float* buffers = fBuffers.data();
    auto buffer = [&](int32 index) { return buffers + int64(index) * kBufferFrames; };
    // The library adds into its buffers. A channel's pair is cleared once it takes part.
    for (int32 index = 2 * kChannels; index < 2 * kChannels + 4; ++index)
        std::fill(buffer(index), buffer(index) + frames, 0.0f);
    float* reverbLeft = buffer(2 * kChannels);
    float* chorusLeft = buffer(2 * kChannels + 1);
    float* reverbRight = buffer(2 * kChannels + 2);
    float* chorusRight = buffer(2 * kChannels + 3);
    {
        // Voices started before this are in the list or among the known channels; later ones
        // mark their channel.
        std::unique_lock<std::mutex> locker(fVoiceStartLock, std::try_to_lock);
        if (locker.owns_lock()) {
            fKnownChannels |= fMessagedChannels;
            fMessagedChannels = 0;
        }
    }
    // Walking the library's voice list costs more than a block's own work, so it is asked
    // every few pieces. In between, the channels known to sound stand for it: the last list
    // and every channel rendered since (a voice starts only from an event or a message, both
    // of which mark their channel). A channel whose voices ended meanwhile renders silence
    // until the next walk. A piece that starts inside one of the library's blocks first
    // copies the rest of the block the last step rendered, with the voices that sounded in it.
    if (fPiecesSinceVoiceList++ % kPiecesPerVoiceList == 0) {
        const bool insideBlock = (fSynthClock.load(std::memory_order_relaxed) - fFramesSkipped) % kStep != 0;
        fKnownChannels = playingChannels() | (insideBlock ? fLastStepChannels : 0);
    }
    uint64 sounding = fKnownChannels;
    uint64 rendered = 0;
    SynthEvent due[SynthEventQueue::kCapacity];
    for (int32 at = 0; at < frames;) {
        const int64 clock = fSynthClock.load(std::memory_order_relaxed);
        // Where the library's current block began on the clock.
        const int64 blockStart = clock - (clock - fFramesSkipped) % kStep;
        if (clock == blockStart) {
            const int32 count = fEvents.TakeDue(clock, due, SynthEventQueue::kCapacity);
            for (int32 i = 0; i < count; ++i) {
                if (FilterEvent(due[i]))
                    continue;
                applyEvent(due[i]);
                if (due[i].channel < kChannels)
                    sounding |= uint64(1) << due[i].channel;
            }
        }
        // Steps end where the library's own 64-frame blocks end, so that events start on a
        // block: at the block end from which the next queued event is due, or with the piece.
        // (An event queued meanwhile for a time inside the step waits for its end.)
        const int64 pieceEnd = clock + (frames - at);
        const int64 blockEnd = blockStart + kStep;
        const int64 next = fEvents.FirstTime();
        int64 end = pieceEnd;
        if (next <= blockEnd)
            end = std::min(end, blockEnd);
        else if (next < pieceEnd)
            end = std::min(end, blockStart + (next - blockStart + kStep - 1) / kStep * kStep);
        const int32 step = int32(end - clock);
        {
            std::unique_lock<std::mutex> locker(fVoiceStartLock, std::try_to_lock);
            const uint64 channels = locker.owns_lock() ? sounding | fMessagedChannels : kAllChannels;
            float* out[2 * kChannels];
            for (int32 c = 0; c < kChannels; ++c) {
                const uint64 bit = uint64(1) << c;
                if ((channels & bit) != 0 && (rendered & bit) == 0) {
                    std::fill(buffer(c), buffer(c) + frames, 0.0f);
                    std::fill(buffer(kChannels + c), buffer(kChannels + c) + frames, 0.0f);
                }
                // The library skips the channels given no buffers.
                out[2 * c] = (channels & bit) != 0 ? buffer(c) + at : nullptr;
                out[2 * c + 1] = (channels & bit) != 0 ? buffer(kChannels + c) + at : nullptr;
            }
            rendered |= channels;
            fLastStepChannels = channels;
            float* effects[4] = {reverbLeft + at, reverbRight + at, chorusLeft + at, chorusRight + at};
            fFluid->fluid_synth_process(fSynth, step, 4, effects, 2 * kChannels, out);
        }
        at += step;
        fSynthClock.store(clock + step, std::memory_order_relaxed);
    }
    fKnownChannels |= rendered;
    mixChannels(rendered, frames);
    // The sum lies in the reverb returns (see mixChannels).
    float peakLeft = -std::numeric_limits<float>::infinity();
    float peakRight = peakLeft;
    interleave(reverbLeft, reverbRight, mix, frames, &peakLeft, &peakRight);
    raise(fPeakLeft, peakLeft);
    raise(fPeakRight, peakRight);
}

void SoundfontSynth::mixChannels(uint64 channels, int32 frames)
{
    float* buffers = fBuffers.data();
    auto buffer = [&](int32 index) { return buffers + int64(index) * kBufferFrames; };
    float* left = buffer(2 * kChannels);
    float* right = buffer(2 * kChannels + 2);
    const float* chorusLeft = buffer(2 * kChannels + 1);
    const float* chorusRight = buffer(2 * kChannels + 3);
    for (int32 i = 0; i < frames; ++i) {
        left[i] += chorusLeft[i];
        right[i] += chorusRight[i];
    }
    // The library has no gain per channel: it applies when the channel pairs are summed. A
    // channel that did not take part adds nothing and leaves its peaks.
    for (int32 c = 0; c < kChannels; ++c) {
        if ((channels & (uint64(1) << c)) == 0)
            continue;
        const float gain = fChannelGains[c].load(std::memory_order_relaxed);
        const float peakLeft = fChannelPeaksLeft[c].load(std::memory_order_relaxed);
        const float peakRight = fChannelPeaksRight[c].load(std::memory_order_relaxed);
        fChannelPeaksLeft[c].store(addScaled(left, buffer(c), gain, frames, peakLeft), std::memory_order_relaxed);
        fChannelPeaksRight[c].store(addScaled(right, buffer(kChannels + c), gain, frames, peakRight), std::memory_order_relaxed);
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
