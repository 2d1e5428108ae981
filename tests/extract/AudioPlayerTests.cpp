// The preview player: exact samples and the end of a file mixed at the device's rate, loops,
// start positions, channels and sums, resampling, the decoder picking, and threads playing,
// looping, stopping and releasing while another mixes.
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioBufferFloat.h"
#include "audio/files/WAVFile.h"
#include "extract/AudioPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

// Plays generated files through the preview player and compares the mixed floats with the source
// samples. No device is involved: the Mixer helper calls the player's Mix block by block, and its
// first, empty call tells the player the rate before a Play. It pauses between blocks because
// longer files are decoded in halves of a ring while mixing goes on. Tests that compare exact
// values use 48000 Hz files, which need no resampling, while the resampling tests allow a
// tolerance. The last test mixes on one thread while two others use the player, then compares open
// descriptors to find files left open.
constexpr int32 kRate = 48000;
// Frames per block: 480 at 48000 Hz is 10 ms of sound.
constexpr int32 kBlock = 480;

// Interleaved 16-bit samples that tell their frames apart.
std::vector<int16> numberedSamples(int32 frames, int32 channels)
{
    std::vector<int16> samples(size_t(frames) * channels);
    // Values stay within -30000 to 29999, so they fit 16 bits. Frame 1 of channel 1 gives 37 +
    // 9001 - 30000 = -20962. As 37 and 60000 share no factor, a channel repeats a value only after
    // 60000 frames, so a shifted or dropped frame shows up.
    for (int32 frame = 0; frame < frames; ++frame) {
        for (int32 c = 0; c < channels; ++c)
            samples[size_t(frame) * channels + c] = int16((frame * 37 + c * 9001) % 60000 - 30000);
    }
    return samples;
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, and the
// calling test goes on.
void writeWAV(const std::string& path, int32 channels, int32 rate, const std::vector<int16>& samples)
{
    WAVFile file(path.c_str(), 1);
    AudioFormat format;
    format.code = kAudioFormatPCM;
    format.channels = int16(channels);
    format.bits = 16;
    format.sampleRate = rate;
    ASSERT_EQ(file.SetFormat(format), 0);
    ASSERT_EQ(file.WriteFrames(samples.data(), int32(samples.size()) / channels), 0);
}

// Counts this process's threads through Linux's /proc. The kernel keeps at most 15 characters of a
// thread name there, so a longer name passed in would match nothing; "processorthread" has exactly
// 15.
int threadsNamed(const char* name)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string text;
        std::getline(comm, text);
        count += text == name;
    }
    return count;
}

// The count includes the descriptor that the listing itself opens. Both sides of a comparison
// contain it, so only differences between two calls mean anything.
int openDescriptors()
{
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Mixes blocks until the end flag is set or the frames are done; a short pause per block
// leaves the decode thread time to refill a half, as the device's pace does.
struct Mixer {
    explicit Mixer(AudioPlayer& player, int32 rate = kRate, int32 pauseMicroseconds = 1500)
        : player(player), rate(rate), pause(pauseMicroseconds)
    {
        // Null buffer and zero frames: nothing is mixed, but the player learns the rate before the
        // first Play.
        player.Mix(nullptr, 0, rate);
    }

    // Rounds up to whole blocks: 40000 frames give 84 blocks, or 40320 frames. The block in which
    // the end flag appears is kept in the result, and endBlock is left untouched if the flag never
    // appears. A second call carries on where the first stopped.
    std::vector<float> Run(int32 frames, const std::atomic<bool>* ended = nullptr, int32* endBlock = nullptr)
    {
        std::vector<float> out;
        std::vector<float> block(size_t(kBlock) * 2);
        for (int32 index = 0; int64(index) * kBlock < frames; ++index) {
            // The block is not cleared between calls, so the exact comparisons also require Mix to
            // overwrite it, not add to it.
            player.Mix(block.data(), kBlock, rate);
            out.insert(out.end(), block.begin(), block.end());
            if (ended != nullptr && ended->load()) {
                if (endBlock != nullptr)
                    *endBlock = index;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(pause));
        }
        return out;
    }

    AudioPlayer& player;
    int32 rate;
    int32 pause;
};

// Dividing a 16-bit value by a power of two is exact in a float, which is why the tests can
// compare with == and need no tolerance.
float sample(const std::vector<int16>& samples, int64 index)
{
    return float(samples[size_t(index)]) / 32768.0f;
}

TEST(AudioPlayer, MixesAFileAtTheDeviceRateExactlyAndEnds)
{
    testing_support::TempFolder folder;
    const std::vector<int16> samples = numberedSamples(20000, 2);
    writeWAV(folder / "take.wav", 2, kRate, samples);
    const int descriptors = openDescriptors();
    {
        AudioPlayer player;
        Mixer mixer(player);
        std::atomic<bool> ended{false};
        AudioPlayer::Sound* sound = player.Play((folder / "take.wav").c_str(), 0, false, [&] { ended = true; });
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(player.IsPlaying(sound));
        int32 endBlock = -1;
        const std::vector<float> out = mixer.Run(30000, &ended, &endBlock);
        // 20000 / 480 is 41, the block that covers frames 19680 to 20159. The callback must
        // therefore have run by the time that Mix call returns.
        EXPECT_EQ(endBlock, 20000 / kBlock) << "the block that passes frame 20,000";
        ASSERT_GE(out.size(), 40000u);
        int64 wrong = 0;
        for (int64 i = 0; i < 40000; ++i)
            wrong += out[size_t(i)] != sample(samples, i);
        EXPECT_EQ(wrong, 0);
        // Block 41 runs 160 frames past the end of the file, and those must be silent.
        for (size_t i = 40000; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0.0f) << i;
        EXPECT_FALSE(player.IsPlaying(sound));
        EXPECT_EQ(threadsNamed("processorthread"), 0) << "a file within one half queues no decode job";
        player.ReleaseSound(sound);
        player.ReleaseSound(nullptr);
        // Checked while the player is still alive, so it is the release, not the player's
        // destructor, that has to close the file.
        EXPECT_EQ(openDescriptors(), descriptors) << "an ended sound is closed by its release";
    }
}

TEST(AudioPlayer, LoopsWithoutAGap)
{
    testing_support::TempFolder folder;
    const std::vector<int16> samples = numberedSamples(20000, 1);
    writeWAV(folder / "loop.wav", 1, kRate, samples);
    AudioPlayer player;
    Mixer mixer(player);
    std::atomic<bool> ended{false};
    AudioPlayer::Sound* sound = player.Play((folder / "loop.wav").c_str(), 0, true, [&] { ended = true; });
    ASSERT_NE(sound, nullptr);
    // Runs through the file seven times and into an eighth. 20000 is no multiple of the 480-frame
    // block, so most joins fall inside a block, where a gap or a repeated frame would shift all
    // later samples.
    const std::vector<float> out = mixer.Run(150000);
    int64 wrong = 0;
    for (int64 frame = 0; frame < int64(out.size()) / 2; ++frame) {
        const float expected = sample(samples, frame % 20000);
        wrong += out[size_t(2 * frame)] != expected || out[size_t(2 * frame + 1)] != expected;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(ended.load());
    EXPECT_TRUE(player.IsPlaying(sound));
    // Looping off: the file plays to its end and stops.
    player.SetLooping(sound, false);
    // The ring may still hold further passes decoded while looping was on, so the end can come
    // well after the call. Three ring lengths is the limit for it to arrive.
    mixer.Run(3 * AudioPlayer::kRingFrames, &ended);
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(player.IsPlaying(sound));
    player.ReleaseSound(sound);
}

// A new position applies where the next half is decoded: the mix plays out what the ring
// holds, then continues from the position.
TEST(AudioPlayer, SeeksWhereTheNextHalfIsDecoded)
{
    testing_support::TempFolder folder;
    const std::vector<int16> samples = numberedSamples(200000, 1);
    writeWAV(folder / "long.wav", 1, kRate, samples);
    AudioPlayer player;
    Mixer mixer(player);
    AudioPlayer::Sound* sound = player.Play((folder / "long.wav").c_str(), 0, false, nullptr);
    ASSERT_NE(sound, nullptr);
    std::vector<float> out = mixer.Run(40000);
    // By now 40320 frames are mixed, past the first half of 32768, and the half for frames 65536
    // to 98303 has had time to be decoded. The new position therefore shows from frame 98304 on,
    // at file frame 0.25 * 200000 = 50000.
    player.SetPosition(sound, 0.25f);
    const std::vector<float> rest = mixer.Run(80000);
    out.insert(out.end(), rest.begin(), rest.end());
    ASSERT_GE(out.size(), size_t(2 * 98304 + 200));
    for (int64 i = 0; i < 100; ++i) {
        ASSERT_EQ(out[size_t(2 * (65536 + i))], sample(samples, 65536 + i)) << "the ring's next half plays on";
        ASSERT_EQ(out[size_t(2 * (98304 + i))], sample(samples, 50000 + i)) << "then the new position";
    }
    player.ReleaseSound(sound);
}

TEST(AudioPlayer, StartsAtAFractionOfTheFile)
{
    testing_support::TempFolder folder;
    const std::vector<int16> samples = numberedSamples(10 * kRate, 1);
    writeWAV(folder / "ten.wav", 1, kRate, samples);
    AudioPlayer player;
    Mixer mixer(player);
    struct Case {
        float start;
        int64 firstFrame; // -1: the file ends at once
    };
    // Half of 480000 frames is frame 240000. A negative start and NaN both fall back to the
    // beginning, while a start past the end still returns a sound, which ends in its first block
    // with silence.
    for (const Case& c : {Case{0.5f, 5 * kRate}, Case{-2.0f, 0}, Case{NAN, 0}, Case{1.5f, -1}}) {
        SCOPED_TRACE(c.start);
        std::atomic<bool> ended{false};
        AudioPlayer::Sound* sound = player.Play((folder / "ten.wav").c_str(), c.start, false, [&] { ended = true; });
        ASSERT_NE(sound, nullptr);
        const std::vector<float> out = mixer.Run(kBlock);
        if (c.firstFrame < 0) {
            EXPECT_TRUE(ended.load());
            EXPECT_EQ(out, std::vector<float>(size_t(2 * kBlock), 0.0f));
        } else {
            for (int64 i = 0; i < kBlock; ++i)
                ASSERT_EQ(out[size_t(2 * i)], sample(samples, c.firstFrame + i)) << i;
        }
        // Stops the sound before the flag its callback refers to goes out of scope, and keeps it
        // from being summed into the next case.
        player.StopAll();
    }
}

TEST(AudioPlayer, MonoOnBothChannelsAndSoundsSummed)
{
    testing_support::TempFolder folder;
    const std::vector<int16> mono = numberedSamples(3000, 1);
    std::vector<int16> stereo = numberedSamples(3000, 2);
    for (int16& value : stereo)
        value = int16(value / 4);
    writeWAV(folder / "mono.wav", 1, kRate, mono);
    writeWAV(folder / "stereo.wav", 2, kRate, stereo);
    AudioPlayer player;
    Mixer mixer(player);
    // Both sounds are started before any block is mixed, so their first frames fall together and
    // can be summed by index.
    AudioPlayer::Sound* a = player.Play((folder / "mono.wav").c_str(), 0, false, nullptr);
    AudioPlayer::Sound* b = player.Play((folder / "stereo.wav").c_str(), 0, false, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::vector<float> out = mixer.Run(2 * kBlock);
    for (int64 frame = 0; frame < 2 * kBlock; ++frame) {
        // The sum must come through unlimited: frame 0 on the left is (-30000 - 7500) / 32768,
        // about -1.144, which clipping at 1 would change.
        ASSERT_EQ(out[size_t(2 * frame)], sample(mono, frame) + sample(stereo, 2 * frame)) << frame;
        ASSERT_EQ(out[size_t(2 * frame + 1)], sample(mono, frame) + sample(stereo, 2 * frame + 1)) << frame;
    }
    player.ReleaseSound(a);
    player.ReleaseSound(b);
    // A sound already released must be reported as not playing.
    EXPECT_FALSE(player.IsPlaying(a));
}

TEST(AudioPlayer, ResamplesToTheDeviceRateKeepingTheTone)
{
    testing_support::TempFolder folder;
    const std::string tone = folder / "tone.wav";
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "2", "-b", "16", tone, "synth", "2", "sine", "1000", "vol", "0.5"});
    AudioPlayer player;
    // At the device's own pace: resampling a half takes a while under the sanitizers.
    Mixer mixer(player, kRate, 10000);
    std::atomic<bool> ended{false};
    AudioPlayer::Sound* sound = player.Play(tone.c_str(), 0, false, [&] { ended = true; });
    ASSERT_NE(sound, nullptr);
    const std::vector<float> out = mixer.Run(4 * kRate, &ended);
    ASSERT_TRUE(ended.load());
    // The tone lasts its 2 s at 48 kHz; within it no half is short (no silent stretch
    // longer than a zero crossing).
    int64 lastSound = -1;
    int64 longestGap = 0;
    for (int64 frame = 0; frame < int64(out.size()) / 2; ++frame) {
        if (std::fabs(out[size_t(2 * frame)]) > 1e-4f || std::fabs(out[size_t(2 * frame + 1)]) > 1e-4f) {
            if (lastSound >= 0)
                longestGap = std::max(longestGap, frame - lastSound - 1);
            lastSound = frame;
        }
    }
    EXPECT_NEAR(double(lastSound), 2.0 * kRate, 128.0);
    // At 48 frames per cycle the tone moves about 0.065 per frame near zero, so a crossing hides
    // one frame at most under the 1e-4 threshold. A longer gap means missing samples.
    EXPECT_LT(longestGap, 4);
    AudioBufferFloat played(int32(lastSound), 2, kRate, out.data());
    ASSERT_EQ(played.WriteFloatWAV((folder / "played.wav").c_str()), 0);
    EXPECT_NEAR(audio_fixtures::SoxRoughFrequency(folder / "played.wav"), 1000.0, 10.0);
    player.ReleaseSound(sound);
}

// The stream the player resamples half by half is the signal that resampling the whole
// file at once gives (both through the same filter; the ring keeps 16 bits, truncated, which
// leaves about -77 dB on this signal).
TEST(AudioPlayer, ResampledHalvesJoinIntoTheWholeSignal)
{
    testing_support::TempFolder folder;
    const std::string music = folder / "music.wav";
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "2", "-b", "16", music, "synth", "3", "sine", "220", "sine", "3331",
        "synth", "pinknoise", "mix", "vol", "0.4"});
    const AudioBufferFloat whole(music.c_str(), kRate);
    ASSERT_EQ(whole.status, 0);
    AudioPlayer player;
    Mixer mixer(player, kRate, 10000);
    std::atomic<bool> ended{false};
    AudioPlayer::Sound* sound = player.Play(music.c_str(), 0, false, [&] { ended = true; });
    ASSERT_NE(sound, nullptr);
    const std::vector<float> out = mixer.Run(4 * kRate, &ended);
    ASSERT_TRUE(ended.load());
    ASSERT_GE(int64(out.size()) / 2, int64(whole.frames) - kBlock);
    double signal = 0;
    double error = 0;
    for (int64 i = 0; i < 2 * int64(whole.frames); ++i) {
        const double expected = whole.data[i];
        signal += expected * expected;
        error += (out[size_t(i)] - expected) * (out[size_t(i)] - expected);
    }
    // Both sums are energies, hence the factor 10. The limit of -70 dB allows an error of one
    // ten-millionth of the signal's energy, a margin of about 7 dB over the truncation.
    EXPECT_LT(10 * std::log10(error / signal), -70.0);
    player.ReleaseSound(sound);
}

TEST(AudioPlayer, PicksTheDecoderByNameThenByContent)
{
    testing_support::TempFolder folder;
    const std::string wav = folder / "x.wav";
    audio_fixtures::SoxTones(wav, kRate, 2, 0.1, {"-b", "16"});
    audio_fixtures::Sox({wav, (folder / "track.aiff")});
    // WAV bytes under an MP3 name: the name suggests the wrong decoder, so this file plays only if
    // the content is looked at next.
    std::filesystem::copy_file(wav, folder / "song.mp3");
    std::filesystem::copy_file(wav, folder / "song.txt");
    AudioPlayer player;
    Mixer mixer(player);
    std::vector<std::vector<float>> outputs;
    for (const char* name : {"x.wav", "track.aiff", "song.mp3"}) {
        AudioPlayer::Sound* sound = player.Play((folder / name).c_str(), 0, false, nullptr);
        ASSERT_NE(sound, nullptr) << name;
        // Exactly ten blocks, the whole 0.1 s file. With no end flag passed, the three outputs
        // have equal length and can be compared whole.
        outputs.push_back(mixer.Run(kRate / 10));
        player.ReleaseSound(sound);
    }
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(outputs[2], outputs[0]);
    // The callback holds a copy of this pointer, so the use count is 2 while the callback exists
    // and returns to 1 once it is destroyed.
    auto destroyed = std::make_shared<int>(0);
    bool called = false;
    // The same bytes as song.mp3, yet Play returns null for the .txt name.
    EXPECT_EQ(player.Play((folder / "song.txt").c_str(), 0, false, [&called, destroyed] { called = true; }), nullptr);
    EXPECT_EQ(destroyed.use_count(), 1) << "the callback of a file that does not open is destroyed";
    EXPECT_FALSE(called);
}

TEST(AudioPlayer, ThreadsPlayLoopStopAndReleaseWhileAnotherMixes)
{
    testing_support::TempFolder folder;
    // The short file fits in one half of the ring. The long one spans several and, at 44100 Hz, is
    // resampled too, so both ways of decoding run under the threads.
    writeWAV(folder / "short.wav", 1, kRate, numberedSamples(5000, 1));
    writeWAV(folder / "long.wav", 2, 44100, numberedSamples(100000, 2));
    const int descriptors = openDescriptors();
    {
        AudioPlayer player;
        std::atomic<bool> running{true};
        std::atomic<int> callbacks{0};
        std::thread mixing([&] {
            std::vector<float> block(size_t(kBlock) * 2);
            while (running.load()) {
                player.Mix(block.data(), kBlock, kRate);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        // The owner plays, releases and stops; the controller loops, seeks and asks about
        // the sounds the owner still holds.
        std::mutex mineLock;
        // Sounds the owner has not yet given up. The lock covers the player calls as well as the
        // list, so the controller cannot use a sound while it is being released.
        std::vector<AudioPlayer::Sound*> mine;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::vector<std::thread> users;
        users.emplace_back([&] {
            std::minstd_rand random(1);
            while (std::chrono::steady_clock::now() < deadline) {
                const std::string file = folder / (random() % 2 ? "short.wav" : "long.wav");
                // Of eight values, 0 to 2 play, 3 to 6 release the newest sound if there is one,
                // and 7 stops everything.
                const unsigned choice = random() % 8;
                std::lock_guard<std::mutex> locker(mineLock);
                if (choice < 3) {
                    if (AudioPlayer::Sound* sound =
                            player.Play(file.c_str(), float(random() % 100) / 100, random() % 2, [&] { ++callbacks; }))
                        mine.push_back(sound);
                } else if (choice < 7 && !mine.empty()) {
                    player.ReleaseSound(mine.back());
                    mine.pop_back();
                } else if (choice == 7) {
                    // StopAll gives up all sounds at once, so the list is emptied under the same
                    // lock and none of them is released again or handed to the controller.
                    player.StopAll();
                    mine.clear();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 10));
            }
            // The controller may still be in its last pass, so the final releases need the lock
            // too.
            std::lock_guard<std::mutex> locker(mineLock);
            for (AudioPlayer::Sound* sound : mine)
                player.ReleaseSound(sound);
            mine.clear();
        });
        users.emplace_back([&] {
            std::minstd_rand random(2);
            while (std::chrono::steady_clock::now() < deadline) {
                {
                    std::lock_guard<std::mutex> locker(mineLock);
                    if (!mine.empty()) {
                        AudioPlayer::Sound* sound = mine[random() % mine.size()];
                        player.SetLooping(sound, random() % 2);
                        // The answer is not checked, as the mixing thread may end the sound at any
                        // moment and either result is right.
                        player.IsPlaying(sound);
                        if (random() % 4 == 0)
                            player.SetPosition(sound, 0.25f);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 5));
            }
        });
        for (std::thread& user : users)
            user.join();
        // Mixing goes on until both users are done, so their last releases still run against it.
        // Only then is it stopped and joined, and the final StopAll has no other thread beside it.
        running = false;
        mixing.join();
        player.StopAll();
        EXPECT_GT(callbacks.load(), 0);
    }
    // Compared after the player is destroyed, so files closed by its destructor count as closed.
    EXPECT_EQ(openDescriptors(), descriptors);
}

} // namespace
