// The audio engine under churn: devices are set, started and stopped the way the application
// does it while a device thread pumps, sources come and go and a preview plays. Meant for the
// thread sanitizer as much as for the assertions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/devices/AudioSource.h"
#include "core/PMutex.h"
#include "platform/ManualAudioOutput.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/extract/PreviewMix.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/RecordingMessageBoxes.h"

namespace {

// Puts one renderer, mixer and preview player under load from three threads. One pumps the manual
// output, one adds sources, takes back playing ones and stops others by owner, and the test's own
// thread cycles the device through set, hook, start, stop, reset and unhook. The sources add to
// one atomic counter that the test owns, so the count outlives them. After both threads are
// joined, the counters must show that blocks were pumped, sources rendered and the preview mixed.
class CountingSource final : public AudioSource {
public:
    explicit CountingSource(std::atomic<int64>* blocks) : fBlocks(blocks) { playing.store(true); }
    void Render(int64, int32, float*, float*, float*) override { fBlocks->fetch_add(1); }
    void AfterRender(int64, int32 frames, float* stereo) override
    {
        for (int32 i = 0; i < 2 * frames; ++i)
            stereo[i] += 0.01f;
    }

private:
    std::atomic<int64>* fBlocks;
};

TEST(AudioEngineChurnTest, DevicesChangeWhileSourcesComeAndGoAndAPreviewPlays)
{
    testing_support::TempFolder folder;
    const std::string wav = folder / "loop.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 0.5, {"-b", "16"});
    RecordingMessageBoxes boxes;
    platform::ManualAudioOutput backend;
    backend.SetOutputs({{"Speakers", 48000, 2, 16}, {"Headphones", 44100, 2, 16}});
    platform::SetAudioOutput(&backend);
    {
        AudioMixer mixer;
        PreviewMix preview;
        AudioRenderer renderer;
        preview.renderer = &renderer;
        renderer.SetMixer(&mixer);
        mixer.SetRenderer(&renderer);
        // Loops, because the file lasts 0.5 s and the churn 1.5 s; the check at the end that the
        // sound still plays depends on it.
        AudioPlayer::Sound* sound = preview.player.Play(wav.c_str(), 0, true, nullptr);
        ASSERT_NE(sound, nullptr);

        std::atomic<bool> done{false};
        std::atomic<int64> pumped{0};
        std::atomic<int64> sourceBlocks{0};
        std::thread device([&] {
            while (!done) {
                pumped.fetch_add(int64(backend.Pump(1).size()));
                std::this_thread::yield();
            }
        });
        std::thread sources([&] {
            // Only the addresses matter: they are four distinct owner keys, used in turn.
            int owners[4] = {};
            for (int32 i = 0; !done; ++i) {
                const void* owner = &owners[i % 4];
                AudioSource* replaced = nullptr;
                {
                    // A playing source of the owner leaves the list and stays the caller's.
                    PMutexLocker lock(mixer.EngineLock());
                    // Search and add share one hold of the engine lock, so no other thread that
                    // takes it can change the list between them. SourceAt ends the loop with null
                    // past the last source.
                    for (int32 index = 0; AudioSource* listed = mixer.SourceAt(index); ++index) {
                        if (listed->owner == owner && listed->playing.load()) {
                            replaced = listed;
                            break;
                        }
                    }
                    mixer.AddSource(new CountingSource(&sourceBlocks), owner);
                }
                // Deleted after the lock is let go. It is null, and the delete does nothing, when
                // the owner had no playing source, as in the first four passes.
                delete replaced;
                // Stopped sources are retired by the render thread and destroyed later.
                if (i % 3 == 1)
                    mixer.StopSourceOfOwner(&owners[(i + 1) % 4]);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        const char* hostApis[] = {"Windows MME", "WASAPI Shared Mode", "WASAPI Exclusive Mode"};
        const char* devices[] = {"Speakers", "Headphones"};
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        for (int32 round = 0; std::chrono::steady_clock::now() < end; ++round) {
            // Six rounds cover all pairs of host API and device, since 3 and 2 share no factor.
            // Round 7 gives shared mode, Headphones and a fourth argument of 12; that argument
            // runs from 5 to 24.
            ASSERT_EQ(renderer.SetDevice(hostApis[round % 3], devices[round % 2], 0, 5 + round % 20, 0, false, nullptr), 0);
            renderer.SetMixHook(&PreviewMix::Hook, &preview);
            ASSERT_EQ(renderer.Start(), 0);
            renderer.SetGain(float(round % 3) * 0.5f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            float left = 0, right = 0;
            renderer.TakePeaks(&left, &right);
            renderer.Stop();
            renderer.RingBuffer()->Reset();
            renderer.ClearMixHook();
        }
        // Both threads poll this flag. They are joined before the counters are read and before the
        // mixer's remaining sources are deleted.
        done = true;
        device.join();
        sources.join();
        EXPECT_GT(pumped.load(), 0);
        EXPECT_GT(sourceBlocks.load(), 0);
        EXPECT_GT(preview.mixed.load(), 0);
        EXPECT_TRUE(preview.player.IsPlaying(sound));
        EXPECT_TRUE(boxes.Boxes().empty());
        preview.player.ReleaseSound(sound);
        preview.player.StopAll();
        mixer.DeleteAllSources();
    }
    // Runs after the inner scope has destroyed the renderer, player and mixer, while the local
    // backend still exists.
    platform::SetAudioOutput(nullptr);
}

} // namespace
