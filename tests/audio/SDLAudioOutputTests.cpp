// Real output through SDL's disk driver (no sound card needed): the renderer plays a 1 kHz
// tone from a test mix hook into a raw file that sox then measures; SDL's audio runs while the
// back-end is used and stops when it is released.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "platform/AudioOutput.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/RecordingMessageBoxes.h"

namespace {

// Samples of a 1 kHz sine at half scale by the block's position on the device clock.
void toneHook(int64 position, int32 frames, float* stereo, void* data)
{
    const double rate = *static_cast<const int32*>(data);
    for (int32 i = 0; i < frames; ++i) {
        const auto sample = float(0.5 * std::sin(2 * std::numbers::pi * 1000.0 * double(position + i) / rate));
        stereo[2 * i] = sample;
        stereo[2 * i + 1] = -sample;
    }
}

std::vector<int16> readRaw(const std::string& path)
{
    const std::string bytes = testing_support::ReadFile(path);
    std::vector<int16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The runs of more than two left samples within +-64 between the first and the last louder
// one, in frames: the silence before the first block and after Stop do not count.
std::vector<size_t> quietRuns(const std::vector<int16>& samples)
{
    const auto loud = [&](size_t frame) { return std::abs(samples[2 * frame]) > 64; };
    size_t first = 0;
    size_t last = samples.size() / 2;
    while (first < last && !loud(first))
        ++first;
    while (last > first && !loud(last - 1))
        --last;
    std::vector<size_t> runs;
    size_t run = 0;
    for (size_t frame = first; frame < last; ++frame) {
        if (!loud(frame)) {
            ++run;
            continue;
        }
        if (run > 2)
            runs.push_back(run);
        run = 0;
    }
    return runs;
}

// The longest stretch of frames without a quiet run: the tone as one block after another
// reached the device, with no under-run's silence spliced in.
std::vector<int16> longestLoudStretch(const std::vector<int16>& samples)
{
    const auto loud = [&](size_t frame) { return std::abs(samples[2 * frame]) > 64; };
    size_t bestStart = 0, bestEnd = 0;
    size_t start = 0, lastLoud = 0, quiet = 0;
    bool inStretch = false;
    const auto close = [&] {
        if (inStretch && lastLoud + 1 - start > bestEnd - bestStart) {
            bestStart = start;
            bestEnd = lastLoud + 1;
        }
    };
    for (size_t frame = 0; frame < samples.size() / 2; ++frame) {
        if (!loud(frame)) {
            ++quiet;
            continue;
        }
        if (!inStretch || quiet > 2) {
            close();
            start = frame;
            inStretch = true;
        }
        lastLoud = frame;
        quiet = 0;
    }
    close();
    return std::vector<int16>(samples.begin() + 2 * ptrdiff_t(bestStart), samples.begin() + 2 * ptrdiff_t(bestEnd));
}

TEST(SDLAudioOutputTest, RendererPlaysAToneThroughTheDiskDriver)
{
    struct Case {
        const char* hostApi;
        int32 milliseconds;
        int32 blockFrames;
    };
    testing_support::TempFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    RecordingMessageBoxes boxes;
    platform::SetAudioOutput(nullptr);
    for (const Case& c : {Case{"Windows MME", 10, 512}, Case{"WASAPI Exclusive Mode", 5, 224}}) {
        SCOPED_TRACE(c.hostApi);
        const std::string raw = folder / (std::string(c.hostApi) + ".raw");
        // The disk driver reads the file name when a device opens.
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        AudioMixer mixer;
        AudioRenderer renderer;
        renderer.SetMixer(&mixer);
        mixer.SetRenderer(&renderer);
        int32 rate = 48000;
        renderer.SetMixHook(&toneHook, &rate);
        const std::string device = renderer.DeviceName(renderer.HostApiIndex(c.hostApi), 0);
        ASSERT_EQ(renderer.SetDevice(c.hostApi, device.c_str(), 48000, c.milliseconds, 0, false, nullptr), 0)
            << platform::AudioOutput().LastError();
        EXPECT_EQ(renderer.BlockFrames(), c.blockFrames);
        ASSERT_EQ(renderer.Start(), 0);
        // Two seconds of sound, however long a busy machine takes to pull them.
        WaitUntil([&] { return renderer.GetFramesPlayed() >= 2 * 48000; }, 60000);
        renderer.Stop();
        ASSERT_GE(renderer.GetFramesPlayed(), 2 * 48000) << "the device pulled too little in a minute";
        renderer.ClearMixHook();
        EXPECT_TRUE(boxes.Boxes().empty());

        const std::vector<int16> samples = readRaw(raw);
        // Every block the device pulled reached the file (the last one may be cut by Stop).
        EXPECT_GE(samples.size() / 2, size_t(renderer.GetFramesPlayed() - c.blockFrames));
        // A machine too busy to run the render thread within a block's time leaves a silent
        // block, which the renderer counts as an under-run; nothing else may be silent.
        size_t silentBlocks = 0;
        for (size_t gap : quietRuns(samples)) {
            // A silent block may meet a sample of the tone near zero.
            EXPECT_LE(gap % size_t(c.blockFrames), 4u) << "a gap of " << gap << " frames is not whole blocks";
            silentBlocks += gap / size_t(c.blockFrames);
        }
        EXPECT_LE(int32(silentBlocks), renderer.Underruns()) << "a gap that no under-run explains";
        EXPECT_LE(renderer.Underruns(), 10) << "under-runs are rare";
        // The pitch, measured where no under-run cut the tone: at most ten of them leave a
        // stretch of a fifth of a second or more.
        const std::vector<int16> stretch = longestLoudStretch(samples);
        ASSERT_GE(stretch.size() / 2, size_t(48000 / 6));
        const std::string toneRaw = folder / (std::string(c.hostApi) + ".tone.raw");
        testing_support::WriteFile(toneRaw, std::string(reinterpret_cast<const char*>(stretch.data()), stretch.size() * 2));
        const std::string wav = folder / (std::string(c.hostApi) + ".wav");
        audio_fixtures::Sox({"-t", "raw", "-r", "48000", "-e", "signed", "-b", "16", "-c", "2", toneRaw, wav});
        EXPECT_NEAR(audio_fixtures::SoxRoughFrequency(wav), 1000.0, 10.0);
    }
}

TEST(SDLAudioOutputTest, DevicesOfTheDiskDriver)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    testing_support::TempFolder folder;
    setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
    platform::AudioOutputBackend& backend = platform::AudioOutput();
    ASSERT_GE(backend.OutputCount(), 1);
    platform::AudioDeviceInfo info;
    ASSERT_TRUE(backend.OutputInfo(0, &info));
    EXPECT_FALSE(info.name.empty());
    EXPECT_TRUE(backend.OutputInfo(-1, &info));
    EXPECT_FALSE(backend.OutputInfo(backend.OutputCount(), &info));
    EXPECT_TRUE(backend.TakesFormat(0, 48000, 2, 16));
    EXPECT_FALSE(backend.TakesFormat(0, 48000, 2, 24));

    platform::AudioStreamRequest request;
    request.device = backend.OutputCount();
    std::unique_ptr<platform::AudioOutputStream> stream;
    EXPECT_EQ(backend.Open(request, &stream), platform::AudioStreamStatus::Failed);
    EXPECT_EQ(stream, nullptr);
    EXPECT_FALSE(backend.LastError().empty());

    // Asked for more frames than SDL takes, the stream is cut to the most.
    request.device = 0;
    request.bufferFrames = 100000;
    request.fill = [](int16_t* samples, int32_t frames) { std::fill(samples, samples + 2 * frames, int16_t(0)); };
    ASSERT_EQ(backend.Open(request, &stream), platform::AudioStreamStatus::Ok);
    EXPECT_EQ(stream->BufferFrames(), platform::AudioOutputBackend::kMaximumBufferFrames);
    stream.reset();
}

TEST(SDLAudioOutputTest, SDLsAudioStopsWhenReleasedWithoutAStream)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    testing_support::TempFolder folder;
    setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
    platform::SetAudioOutput(nullptr);
    platform::AudioOutputBackend& backend = platform::AudioOutput();
    ASSERT_GE(backend.OutputCount(), 1);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");

    // A stream that plays keeps it.
    platform::AudioStreamRequest request;
    request.device = 0;
    request.fill = [](int16_t* samples, int32_t frames) { std::fill(samples, samples + 2 * frames, int16_t(0)); };
    std::unique_ptr<platform::AudioOutputStream> stream;
    ASSERT_EQ(backend.Open(request, &stream), platform::AudioStreamStatus::Ok);
    backend.Release();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    stream.reset();
    backend.Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no thread of SDL's audio is left";

    // The next use starts it again, with the driver the environment names now.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_GE(backend.OutputCount(), 1);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    // A renderer that goes releases it.
    {
        AudioRenderer renderer;
        EXPECT_GE(renderer.HostApiCount(), 1);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    setenv("SDL_AUDIODRIVER", "disk", 1);
}

} // namespace
