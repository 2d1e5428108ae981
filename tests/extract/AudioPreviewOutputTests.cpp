// A preview of a WAV file played by the audio player through the renderer's mix hook, out of
// SDL's disk driver: the file receives the WAV's own samples.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "platform/AudioOutput.h"
#include "tests/extract/PreviewMix.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/RecordingMessageBoxes.h"

namespace {

constexpr int32 kFrames = 24000;

int16 leftSample(int32 frame)
{
    return int16(1000 + (frame * 7) % 20000);
}

// A 48 kHz 16-bit stereo WAV whose left channel steps through a pattern and whose right
// channel is its negation.
std::string makeWav(int32 frames)
{
    std::string data;
    for (int32 i = 0; i < frames; ++i) {
        const int16 frame[2] = {leftSample(i), int16(-leftSample(i))};
        data.append(reinterpret_cast<const char*>(frame), sizeof(frame));
    }
    const auto le32 = [](uint32 value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    std::string wav = "RIFF" + le32(uint32(36 + data.size())) + "WAVEfmt " + le32(16);
    const uint16 format[2] = {1, 2};
    wav.append(reinterpret_cast<const char*>(format), 4);
    wav += le32(48000) + le32(48000 * 4);
    const uint16 layout[2] = {4, 16};
    wav.append(reinterpret_cast<const char*>(layout), 4);
    return wav + "data" + le32(uint32(data.size())) + data;
}

TEST(AudioPreviewOutputTest, PreviewReachesTheDeviceWithTheFilesSamples)
{
    testing_support::TempFolder folder;
    const std::string wav = folder / "preview.wav";
    testing_support::WriteFile(wav, makeWav(kFrames));
    const std::string raw = folder / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    RecordingMessageBoxes boxes;
    platform::SetAudioOutput(nullptr);

    AudioMixer mixer;
    PreviewMix preview;
    AudioRenderer renderer;
    preview.renderer = &renderer;
    renderer.SetMixer(&mixer);
    mixer.SetRenderer(&renderer);
    ASSERT_EQ(renderer.SetDevice("Windows MME", "", 48000, 10, 0, false, nullptr), 0);
    renderer.SetMixHook(&PreviewMix::Hook, &preview);
    ASSERT_EQ(renderer.Start(), 0);
    // The player learns the device's rate from its first mix; an engine that has run a while
    // has told it long before a preview starts.
    preview.player.Mix(nullptr, 0, renderer.SampleRate());
    std::atomic<bool> ended{false};
    AudioPlayer::Sound* sound = preview.player.Play(wav.c_str(), 0, false, [&] { ended = true; });
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ended.load(); }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    renderer.Stop();
    renderer.ClearMixHook();
    preview.player.ReleaseSound(sound);

    const std::string bytes = testing_support::ReadFile(raw);
    std::vector<int16> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    // The file's samples are never silent: silent frames are the device's before and after
    // the preview, or a block a busy machine could not render in time (an under-run).
    std::vector<int16> played;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        if (out[i] != 0 || out[i + 1] != 0)
            played.insert(played.end(), {out[i], out[i + 1]});
    }
    ASSERT_EQ(played.size(), 2 * size_t(kFrames)) << "the whole preview, and nothing else, reached the file";
    int32 worst = 0;
    for (int32 i = 0; i < kFrames; ++i) {
        worst = std::max(worst, std::abs(played[2 * size_t(i)] - leftSample(i)));
        worst = std::max(worst, std::abs(played[2 * size_t(i) + 1] + leftSample(i)));
    }
    // From 16 bits to floats and back (x 32767, truncated) loses at most one step.
    EXPECT_LE(worst, 1);
}

} // namespace
