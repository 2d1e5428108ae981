// The "WASAPI" outputs on the manual back-end: device lists with their loopback entries,
// stream lengths in shared and exclusive mode, formats, durations and the test signals.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/devices/WASAPIDevice.h"
#include "audio/devices/WASAPIOutput.h"
#include "platform/ManualAudioOutput.h"

namespace {

using platform::AudioDeviceInfo;
using platform::AudioStreamStatus;

// Runs the output classes against a scripted back-end, so no sound hardware is involved. The
// fixture installs the back-end before a test body creates its WASAPIOutput and clears the global
// pointer in TearDown, while the back-end member still exists. Tests then compare two sides: what
// WASAPIOutput and its device report, and which stream requests the back-end recorded. The
// WASAPIFormatTest cases use no back-end and check the frame arithmetic and the signal generators
// alone.
class WASAPIOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.SetOutputs({{"Speakers", 48000, 2, 16}, {"", 44100, 2, 24}});
        backend.SetInputs({{"Microphone", 48000, 1, 16}});
        platform::SetAudioOutput(&backend);
    }
    void TearDown() override { platform::SetAudioOutput(nullptr); }

    static void fill(int16* buffer, int32 frames)
    {
        // The buffer is interleaved stereo, so it holds two samples a frame; the constant 7 marks
        // data that came from this callback.
        for (int32 i = 0; i < 2 * frames; ++i)
            buffer[i] = 7;
    }

    platform::ManualAudioOutput backend;
};

// Ids run through both lists: an output takes one for its render entry and the next for its
// loopback copy, giving 1, 2 and 3, 4, and the input follows with 5. List positions are separate
// from ids and start at 0.
TEST_F(WASAPIOutputTest, RenderEntriesAreListedTwiceWithLoopbackCopies)
{
    WASAPIOutput output;
    ASSERT_EQ(output.GetStatus(), 0);
    ASSERT_EQ(output.RenderDeviceCount(), 2);
    ASSERT_EQ(output.CaptureDeviceCount(), 3);
    struct Entry {
        int32 id;
        std::string name;
        bool loopback;
    };
    std::vector<Entry> render, capture;
    char name[64];
    for (int32 i = 0; i < output.RenderDeviceCount(); ++i) {
        const int32 id = output.GetRenderDeviceInfo(i, name, sizeof(name), nullptr);
        render.push_back({id, name, false});
    }
    for (int32 i = 0; i < output.CaptureDeviceCount(); ++i) {
        bool loopback = false;
        const int32 id = output.GetCaptureDeviceInfo(i, name, sizeof(name), nullptr, &loopback);
        capture.push_back({id, name, loopback});
    }
    EXPECT_EQ(render[0].id, 1);
    EXPECT_EQ(render[0].name, "Speakers");
    EXPECT_EQ(render[1].id, 3);
    EXPECT_EQ(render[1].name, "baddev3") << "an entry without a name";
    EXPECT_EQ(capture[0].id, 2);
    EXPECT_EQ(capture[0].name, "Speakers (loopback)");
    EXPECT_TRUE(capture[0].loopback);
    EXPECT_EQ(capture[1].id, 4);
    // The substitute name keeps the render entry's id, 3, although this copy has id 4.
    EXPECT_EQ(capture[1].name, "baddev3 (loopback)");
    EXPECT_EQ(capture[2].id, 5);
    EXPECT_EQ(capture[2].name, "Microphone");
    EXPECT_FALSE(capture[2].loopback);

    EXPECT_STREQ(output.DeviceName(0), "Speakers");
    EXPECT_EQ(output.DeviceName(2), nullptr);
    EXPECT_EQ(output.GetRenderDeviceInfo(2, name, sizeof(name), nullptr), -1);
    char shortName[5];
    output.GetRenderDeviceInfo(0, shortName, sizeof(shortName), nullptr);
    EXPECT_STREQ(shortName, "Spea");

    char endpoint[64];
    WASAPIFormat format;
    bool isCapture = false, loopback = false;
    ASSERT_EQ(output.GetDeviceInfoById(4, name, sizeof(name), endpoint, sizeof(endpoint), &format, &isCapture, &loopback), 0);
    EXPECT_TRUE(isCapture);
    EXPECT_TRUE(loopback);
    EXPECT_EQ(format, (WASAPIFormat{44100, 2, 24}));
    // The endpoint text was read from id 4, yet the lookup gives 3, because a loopback copy shares
    // its endpoint with the render entry.
    EXPECT_EQ(output.FindDeviceIdByEndpointId(endpoint), 3) << "the render entry is found first";
    EXPECT_EQ(output.FindDeviceIdByEndpointId("nothing"), -1);
    EXPECT_EQ(output.GetDeviceInfoById(9, name, sizeof(name), endpoint, sizeof(endpoint), &format, &isCapture, &loopback), -1);

    backend.SetOutputs({});
    EXPECT_EQ(output.Refresh(), 0);
    EXPECT_EQ(output.RenderDeviceCount(), 0);
    // Without outputs there are no loopback copies either, so the microphone is all that is left.
    EXPECT_EQ(output.CaptureDeviceCount(), 1);
}

TEST_F(WASAPIOutputTest, StreamLengthsOfSharedAndExclusiveMode)
{
    struct Case {
        bool shared;
        int32 rate;
        int32 milliseconds;
        // Statuses for successive open attempts; when they run out, an attempt succeeds. The
        // requested frames list the attempts in the same order.
        std::vector<AudioStreamStatus> script;
        std::vector<int32> requestedFrames;
        int32 status;
    };
    const AudioStreamStatus unaligned = AudioStreamStatus::BufferNotAligned;
    // At 48000 Hz, 5 ms are 240 frames, which drop to 224 (7 times 32); 1 ms is 48 frames, below
    // the minimum of 144. In the 50000 Hz rows 992 is 31 times 32, 896 is 7 times 128, and 150 is
    // 3 ms. Only an alignment refusal leads to another attempt, and a third one ends in -12 with
    // no fourth request.
    const std::vector<Case> cases = {
        // Shared mode always uses the default period of 10 ms.
        {true, 48000, 5, {}, {480}, 0},
        {true, 48000, 0, {}, {480}, 0},
        // Exclusive: the frames with their low five bits cleared, at least the 3 ms minimum.
        {false, 48000, 5, {}, {224}, 0},
        {false, 48000, 1, {}, {144}, 0},
        {false, 48000, 0, {}, {480}, 0},
        // 1000 frames: 992, then 896, then the minimum period.
        {false, 50000, 20, {unaligned, unaligned}, {992, 896, 150}, 0},
        {false, 50000, 20, {unaligned, unaligned, unaligned}, {992, 896, 150}, -12},
        {false, 48000, 5, {AudioStreamStatus::ExclusiveRefused}, {224}, -10},
        {false, 48000, 5, {AudioStreamStatus::DeviceInUse}, {224}, -11},
        {true, 48000, 5, {AudioStreamStatus::Failed}, {480}, -1},
        // The stream runs although its first buffer failed.
        {true, 48000, 5, {AudioStreamStatus::BufferError}, {480}, -13},
        {true, 48000, 5, {AudioStreamStatus::BufferTooLarge}, {480}, -14},
        {true, 48000, 5, {AudioStreamStatus::BufferSizeError}, {480}, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.shared ? "shared " : "exclusive ") + std::to_string(c.milliseconds) + " ms, status " + std::to_string(c.status));
        // A fresh back-end for each row keeps the recorded requests apart. It is declared before
        // the output and so outlives it, and the fixture's back-end is put back before the round
        // ends.
        platform::ManualAudioOutput local;
        local.SetOutputs({{"Speakers", 48000, 2, 16}});
        local.ScriptOpenStatuses(c.script);
        platform::SetAudioOutput(&local);
        WASAPIOutput output;
        EXPECT_EQ(output.Open("Speakers", c.rate, c.milliseconds, &fill, c.shared), c.status);
        std::vector<int32> frames;
        for (const auto& request : local.Requests()) {
            frames.push_back(request.bufferFrames);
            EXPECT_EQ(request.exclusive, !c.shared);
        }
        EXPECT_EQ(frames, c.requestedFrames);
        WASAPIDevice* device = output.Device();
        ASSERT_NE(device, nullptr);
        // Codes from -13 down still leave a running stream, so -14 counts as opened while -1 and
        // -10 to -12 do not.
        const bool opened = c.status == 0 || c.status <= -13;
        EXPECT_EQ(device->IsRunning(), opened);
        EXPECT_EQ(device->BufferFrames(), opened ? uint32(frames.back()) : 0u);
        EXPECT_EQ(local.IsPlaying(), opened);
        output.Stop();
        EXPECT_EQ(local.OpenStreamCount(), 0);
        platform::SetAudioOutput(&backend);
    }
}

TEST_F(WASAPIOutputTest, StreamCarriesSixteenBitStereoAtTheRequestedRate)
{
    // The second output plays 24-bit at 44100 Hz and takes nothing else exactly.
    backend.SetFormatFilter([](int32 output, int32 rate, int32 channels, int32 bits) {
        // Output 0 accepts any format; output 1 accepts just its own.
        return output != 1 || (rate == 44100 && channels == 2 && bits == 24);
    });
    WASAPIOutput output;
    EXPECT_EQ(output.Open("baddev3", 32000, 10, &fill, true), 0);
    WASAPIDevice* device = output.Device();
    EXPECT_EQ(device->GetFormat(), (WASAPIFormat{44100, 2, 24})) << "the endpoint keeps its own format";
    EXPECT_FALSE(device->IsFormatSupported(WASAPIFormat{32000, 2, 16}));
    WASAPIFormat first;
    ASSERT_EQ(device->GetSupportedFormat(0, &first), 0);
    EXPECT_EQ(first, (WASAPIFormat{44100, 2, 24}));
    EXPECT_EQ(device->GetSupportedFormat(1, &first), -1);
    ASSERT_EQ(backend.Requests().size(), 1u);
    EXPECT_EQ(backend.Requests()[0].sampleRate, 32000) << "the back-end converts";
    // The back-end counts its outputs from 0, so the entry with id 3 is its device 1.
    EXPECT_EQ(backend.Requests()[0].device, 1);
    EXPECT_EQ(backend.Requests()[0].bufferFrames, 320);
    EXPECT_EQ(output.RequestedFormat(), (WASAPIFormat{32000, 2, 16}));

    const std::vector<int16> samples = backend.Pump(1);
    // 10 ms at 32000 Hz are 320 frames, or 640 samples in stereo.
    ASSERT_EQ(samples.size(), 640u);
    EXPECT_EQ(samples.front(), 7);
    EXPECT_EQ(samples.back(), 7);

    // Rate 0: the entry's own, or 48000 when it has none.
    EXPECT_EQ(output.Open("Speakers", 0, 10, &fill, true), 0);
    EXPECT_EQ(output.RequestedFormat().sampleRate, 48000);
    EXPECT_EQ(output.Open("baddev3", 0, 10, &fill, true), 0);
    EXPECT_EQ(output.RequestedFormat().sampleRate, 44100);
    EXPECT_EQ(backend.OpenStreamCount(), 1) << "each Open closes the device before";

    // Entries that cannot be played to: a name nobody has, a capture entry.
    EXPECT_EQ(output.Open("Headphones", 48000, 10, &fill, true), -1);
    EXPECT_EQ(output.Device(), nullptr);
    EXPECT_EQ(output.Open("Microphone", 48000, 10, &fill, true), -1);
    // The two refusals leave different states: an unknown name leaves no device at all, a capture
    // entry leaves one that has a client but does not run.
    EXPECT_TRUE(output.Device()->HasClient());
    EXPECT_FALSE(output.Device()->IsRunning());
}

TEST(WASAPIFormatTest, DurationsFramesAndPlayableFormats)
{
    struct Case {
        int64 duration;
        int32 rate;
        int64 frames;
    };
    const std::vector<Case> cases = {
        {100000, 48000, 480}, {30000, 48000, 144}, {33333, 48000, 160}, {100000, 44100, 441},
        {113379, 44100, 500}, {0, 48000, 0},
    };
    // Durations count 100 ns units and convert to the nearest frame: 33333 at 48000 Hz is 159.998
    // frames and gives 160, where cutting off would give 159. The second check demands that frames
    // survive the trip to a duration and back exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(FramesFromDuration(c.duration, c.rate), c.frames) << c.duration;
        EXPECT_LE(std::abs(FramesFromDuration(DurationFromFrames(c.frames, c.rate), c.rate) - c.frames), 0) << c.frames;
    }
    EXPECT_EQ(DurationFromFrames(441, 44100), 100000);
    EXPECT_EQ(DurationFromFrames(1, 48000), 208);
    EXPECT_EQ(DurationFromFrames(5, 0), 0);

    EXPECT_EQ((WASAPIFormat{48000, 2, 16}).BytesPerFrame(), 4);
    EXPECT_EQ((WASAPIFormat{48000, 2, 24}).BytesPerFrame(), 6);
    struct Playable {
        WASAPIFormat format;
        bool playable;
    };
    // Each refused row differs from the first playable one in a single field: sample size, channel
    // count or rate.
    for (const Playable& p : {Playable{{48000, 2, 16}, true}, Playable{{44100, 1, 32}, true},
             Playable{{48000, 2, 24}, false}, Playable{{48000, 3, 16}, false}, Playable{{0, 2, 16}, false}}) {
        EXPECT_EQ(p.format.IsPlayable(), p.playable) << p.format.sampleRate << " " << p.format.channels << " " << p.format.bitsPerSample;
    }
}

// Rising zero crossings per second of one channel.
double frequencyOf(const std::vector<int16>& samples, int32 channels, int32 rate)
{
    int32 crossings = 0;
    for (size_t i = size_t(channels); i < samples.size(); i += size_t(channels)) {
        // A zero sample counts as risen, so a passage through exactly 0 is counted once. The first
        // frame has no predecessor, so one second of 1000 Hz may yield 999, which the callers'
        // tolerance of 1.0 admits.
        if (samples[i - size_t(channels)] < 0 && samples[i] >= 0)
            ++crossings;
    }
    return crossings * double(rate) / double(samples.size() / size_t(channels));
}

TEST(WASAPIFormatTest, TestSignalsCarryTheirPhaseAcrossCalls)
{
    for (int32 channels : {1, 2}) {
        for (int32 rate : {48000, 44100}) {
            SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate));
            // One state serves both signals: the triangle starts from whatever the sine left in
            // it.
            TestSignalState state;
            std::vector<int16> sine(size_t(rate * channels));
            // Odd pieces, so that the phase must carry over between calls.
            for (int32 done = 0; done < rate;) {
                // 333 frames are no whole number of periods (48 frames each at 48000 Hz), so a
                // phase restarted at a piece's edge would break the wave.
                const int32 piece = std::min(rate - done, 333);
                FillTestSine(sine.data() + size_t(done * channels), piece, channels, rate, &state);
                done += piece;
            }
            EXPECT_NEAR(frequencyOf(sine, channels, rate), 1000.0, 1.0);
            EXPECT_EQ(*std::max_element(sine.begin(), sine.end()), 32767);
            EXPECT_EQ(*std::min_element(sine.begin(), sine.end()), -32767);
            for (size_t i = size_t(channels); i < sine.size(); i += size_t(channels)) {
                // The bound is the sine's steepest slope per frame, about 4289 at 48000 Hz, plus 1
                // for rounding.
                ASSERT_LE(std::abs(sine[i] - sine[i - size_t(channels)]), 32767 * 2 * M_PI * 1000 / rate + 1) << "a jump at frame " << i;
                if (channels == 2) {
                    ASSERT_EQ(sine[i], sine[i + 1]);
                }
            }

            std::vector<int16> triangle(size_t(rate * channels));
            for (int32 done = 0; done < rate;) {
                const int32 piece = std::min(rate - done, 77);
                FillTestTriangle(triangle.data() + size_t(done * channels), piece, channels, rate, &state);
                done += piece;
            }
            EXPECT_NEAR(frequencyOf(triangle, channels, rate), 500.0, 1.0);
            // Unlike the sine's, these limits leave room, since a frame need not fall on the
            // triangle's peak.
            EXPECT_GT(*std::max_element(triangle.begin(), triangle.end()), 32000);
            EXPECT_LT(*std::min_element(triangle.begin(), triangle.end()), -32000);
            // At 500 Hz the triangle crosses its full range of 65536 in half a period, 1 ms: 48
            // frames at 48000 Hz, so 1365 a frame, and 1 more for rounding.
            const int32 step = int32(65536.0 / (rate / 1000.0)) + 1;
            for (size_t i = size_t(channels); i < triangle.size(); i += size_t(channels))
                ASSERT_LE(std::abs(triangle[i] - triangle[i - size_t(channels)]), step) << "frame " << i;
        }
    }
}

} // namespace
