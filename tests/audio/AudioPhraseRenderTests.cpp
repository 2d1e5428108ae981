// An audio phrase mixed into blocks of a track's stereo output: where the phrase starts or
// ends inside a block, gain ramps, constant and unity gains, mono and stereo buffers, the
// peaks, and the same through the phrase layer's renderer hook.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/files/AudioBufferFloat.h"
#include "audio/files/AudioPhraseRender.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/phrases/PhraseDef.h"

namespace {

// Every output block is filled with this before rendering. As it is not zero, a renderer that
// overwrites instead of adding shows up, and so does one that writes outside the phrase's part: a
// sample of 0.1 at unity gain must give 0.35.
constexpr float kUntouched = 0.25f;

// Sample value of frame f, channel c: distinct, positive, below 1.
float sampleValue(int32 frame, int32 channel)
{
    // The left channel runs from 0 to 0.499 and the right from 0.5 to 0.999, repeating every 500
    // frames. Frame 990 of the left channel is 0.49.
    return 0.001f * float(frame % 500) + (channel == 1 ? 0.5f : 0.0f);
}

// Builds an interleaved buffer of the values above. A sign of -1 turns them all to zero or below,
// for the peak test.
AudioBufferFloat bufferOf(int32 frames, int32 channels, float sign = 1.0f)
{
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int32 f = 0; f < frames; ++f) {
        for (int32 c = 0; c < channels; ++c)
            samples[size_t(f * channels + c)] = sign * sampleValue(f, c);
    }
    return AudioBufferFloat(frames, channels, 44100, samples.data());
}

struct Mix {
    std::vector<float> output;
    // The peaks start at a value no rendering here produces, so -7 afterwards means that the
    // renderer returned without writing them.
    float leftPeak = -7.0f;
    float rightPeak = -7.0f;
};

// The offset is the buffer frame that falls on output frame 0. It is negative when the phrase
// starts later in the block: -100 puts buffer frame 0 at output frame 100.
Mix render(const PhraseDef* definition, int64 offset, int32 frames, float startGain, float endGain)
{
    Mix mix;
    mix.output.assign(size_t(frames) * 2, kUntouched);
    RenderAudioPhrase(definition, offset, mix.output.data(), frames, startGain, endGain, &mix.leftPeak, &mix.rightPeak);
    return mix;
}

} // namespace

// Recomputes every output sample from the table and compares both sides and the peaks. The last
// three numbers of a row follow from the offset: with 1000 buffer frames and offset 990, 10 frames
// are left, while offset -100 leaves 480 - 100 = 380 frames of the block.
TEST(AudioPhraseRender, MixesThePartOfTheBufferInTheBlock)
{
    const struct {
        const char* name;
        int32 bufferFrames;
        int32 channels;
        int64 offset;
        float startGain;
        float endGain;
        // Output frames [first, first + mixed) take buffer frames from firstSample on.
        int32 first;
        int32 mixed;
        int32 firstSample;
    } cases[] = {
        {"starts 100 frames into the block, ramp", 1000, 2, -100, 0.5f, 1.0f, 100, 380, 0},
        {"ends 10 frames into the block", 1000, 2, 990, 1.0f, 1.0f, 0, 10, 990},
        {"inside, constant gain", 2000, 2, 300, 0.5f, 0.5f, 0, 480, 300},
        {"inside, unity gain", 2000, 2, 300, 1.0f, 1.0f, 0, 480, 300},
        {"mono, falling ramp", 1000, 1, 20, 1.0f, 0.0f, 0, 480, 20},
        {"mono, starts and ends inside", 200, 1, -50, 2.0f, 2.0f, 50, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioBufferFloat buffer = bufferOf(c.bufferFrames, c.channels);
        PhraseDef definition;
        definition.audioBuffer = &buffer;
        const Mix mix = render(&definition, c.offset, 480, c.startGain, c.endGain);
        // The expected peaks start at 0, as the renderer's do, so they cannot fall below it.
        float leftPeak = 0.0f;
        float rightPeak = 0.0f;
        for (int32 frame = 0; frame < 480; ++frame) {
            // Counts from the first mixed frame because the ramp spans the mixed part, not the
            // whole block. In the first row, output frame 290 is k = 190 of 380, so the gain is
            // 0.75. The end gain itself is not reached: the last frame, k = 379, gets about
            // 0.9987.
            const int32 k = frame - c.first;
            const bool mixed = k >= 0 && k < c.mixed;
            const float gain = c.startGain + (c.endGain - c.startGain) * float(k) / float(c.mixed);
            for (int32 side = 0; side < 2; ++side) {
                // A mono buffer feeds its single channel to both sides.
                const int32 channel = c.channels == 1 ? 0 : side;
                const float added = mixed ? gain * sampleValue(c.firstSample + k, channel) : 0.0f;
                ASSERT_NEAR(mix.output[size_t(2 * frame + side)], kUntouched + added, 1e-4f)
                    << "frame " << frame << " side " << side;
                (side == 0 ? leftPeak : rightPeak) = std::max(side == 0 ? leftPeak : rightPeak, added);
            }
        }
        EXPECT_NEAR(mix.leftPeak, leftPeak, 1e-4f);
        EXPECT_NEAR(mix.rightPeak, rightPeak, 1e-4f);
        if (c.channels == 1) {
            EXPECT_EQ(mix.leftPeak, mix.rightPeak);
        }
    }
}

// The output starts at zero, so each sum must equal its sample exactly and no tolerance is needed.
// The call also shows that null peak pointers are accepted.
TEST(AudioPhraseRender, UnityGainAddsTheSamplesUnchanged)
{
    AudioBufferFloat buffer = bufferOf(64, 2);
    PhraseDef definition;
    definition.audioBuffer = &buffer;
    std::vector<float> output(128, 0.0f);
    RenderAudioPhrase(&definition, 0, output.data(), 64, 1.0f, 1.0f, nullptr, nullptr);
    for (int32 i = 0; i < 128; ++i)
        ASSERT_EQ(output[size_t(i)], buffer.data[i]) << i;
}

TEST(AudioPhraseRender, BlocksThatMissTheBufferWriteNothing)
{
    AudioBufferFloat buffer = bufferOf(100, 2);
    AudioBufferFloat threeChannels = bufferOf(100, 3);
    PhraseDef withBuffer;
    withBuffer.audioBuffer = &buffer;
    PhraseDef without;
    PhraseDef withThree;
    withThree.audioBuffer = &threeChannels;
    // The offsets sit right at the edges: buffer frames end at 99, so offset 100 is just past
    // them, and a 480-frame block at -480 ends just before frame 0. Three channels differ from the
    // other rows: nothing is mixed, but the peaks are still set to 0.
    const struct {
        const char* name;
        const PhraseDef* definition;
        int64 offset;
        bool peaksWritten;
    } cases[] = {
        {"no buffer", &without, 0, false},
        {"block after the buffer", &withBuffer, 100, false},
        {"block before the phrase", &withBuffer, -480, false},
        {"null definition", nullptr, 0, false},
        {"three channels", &withThree, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mix mix = render(c.definition, c.offset, 480, 0.5f, 1.0f);
        for (float value : mix.output)
            ASSERT_EQ(value, kUntouched);
        EXPECT_EQ(mix.leftPeak, c.peaksWritten ? 0.0f : -7.0f);
        EXPECT_EQ(mix.rightPeak, c.peaksWritten ? 0.0f : -7.0f);
    }
}

TEST(AudioPhraseRender, PeaksAreTheLargestValuesAddedNotMagnitudes)
{
    AudioBufferFloat negative = bufferOf(480, 2, -1.0f);
    PhraseDef definition;
    definition.audioBuffer = &negative;
    const Mix mix = render(&definition, 0, 480, 1.0f, 1.0f);
    EXPECT_EQ(mix.leftPeak, 0.0f);
    EXPECT_EQ(mix.rightPeak, 0.0f);
    // Index 2 is the left sample of frame 1, -0.001. Frame 0 would not do, since its left sample
    // is zero and leaves the output unchanged.
    EXPECT_LT(mix.output[2], kUntouched);
}

TEST(AudioPhraseRender, TheHookMixesOnceInstalled)
{
    AudioBufferFloat buffer = bufferOf(480, 2);
    PhraseDef definition;
    definition.audioBuffer = &buffer;
    SetAudioPhraseRenderer(RenderAudioPhrase);
    const AudioPhraseRenderer renderer = GetAudioPhraseRenderer();
    // An assertion rather than an expectation, because the pointer is called next.
    ASSERT_EQ(renderer, &RenderAudioPhrase);
    Mix viaHook;
    viaHook.output.assign(960, kUntouched);
    renderer(&definition, -100, viaHook.output.data(), 480, 0.5f, 1.0f, &viaHook.leftPeak, &viaHook.rightPeak);
    const Mix direct = render(&definition, -100, 480, 0.5f, 1.0f);
    // Both paths run the same function on the same input, so the results must match exactly.
    EXPECT_EQ(viaHook.output, direct.output);
    EXPECT_EQ(viaHook.leftPeak, direct.leftPeak);
    EXPECT_EQ(viaHook.rightPeak, direct.rightPeak);
    // The hook is global to the process; clearing it keeps this test from affecting later ones.
    SetAudioPhraseRenderer(nullptr);
    EXPECT_EQ(GetAudioPhraseRenderer(), nullptr);
}
