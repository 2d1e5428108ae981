// The renderer's device callbacks and render thread on the manual back-end: under-runs, the
// render positions, latency trimming, a changed block size, silence, gain and peaks.
#include <gtest/gtest.h>

#include <sched.h>

#include <cmath>
#include <deque>
#include <limits>

#include "audio/devices/AudioRingBuffer.h"
#include "tests/audio/FakeASIODriver.h"
#include "tests/audio/RendererTestBed.h"

namespace {

class AudioRendererTest : public ::testing::Test {
protected:
    void TearDown() override { ResetASIODrivers(); }

    // Opens the first output as "Windows MME" with 512-frame blocks.
    void openMME()
    {
        ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "", 48000, 10, 0, false, nullptr), 0);
        ASSERT_EQ(bed.renderer->BlockFrames(), 512);
    }

    // Opens the tests' ASIO driver with 256-frame buffers and starts it.
    void openASIO()
    {
        InstallFakeASIODriver("Fake ASIO", {});
        ASSERT_EQ(bed.renderer->AttachWindow(nullptr), 1);
        ASSERT_EQ(bed.renderer->SetDevice("ASIO", "", 0, 0, 0, false, nullptr), 0);
        ASSERT_EQ(bed.renderer->Start(), 0);
        ASSERT_EQ(bed.renderer->BlockFrames(), 256);
    }

    RendererTestBed bed;
};

TEST_F(AudioRendererTest, FirstCallbackFindsNothingAndTheThreadRendersItsEnd)
{
    openMME();
    // Held in its first block, the render thread cannot fill the ring meanwhile.
    bed.recorder.HoldNextBlock();
    const std::vector<int16> samples = bed.backend.Pump(1);
    ASSERT_TRUE(bed.recorder.WaitUntilHeld());
    bed.recorder.Release();
    ASSERT_EQ(samples.size(), 1024u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16 s) { return s == 0; })) << "silence, every sample written";
    EXPECT_EQ(bed.renderer->Underruns(), 1);
    EXPECT_EQ(bed.renderer->UnderrunFrames(), 512);
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 512);
    ASSERT_TRUE(bed.recorder.WaitForBlocks(1));
    EXPECT_EQ(bed.recorder.Blocks()[0].position, 512);
    EXPECT_EQ(bed.recorder.Blocks()[0].frames, 512);
    ASSERT_TRUE(bed.WaitForRing(512));

    // The next callback plays that block: 0.25 as 16-bit, truncated.
    const std::vector<int16> next = bed.backend.Pump(1);
    EXPECT_EQ(next.front(), 8191);
    EXPECT_EQ(next.back(), 8191);
    EXPECT_EQ(bed.renderer->Underruns(), 1);
    EXPECT_GE(bed.renderer->RingHighWaterMark(), 512);
}

// Keeps the calling thread, and the threads it starts meanwhile, on the processor it runs on.
class OneProcessor {
public:
    OneProcessor()
    {
        sched_getaffinity(0, sizeof fBefore, &fBefore);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof fBefore, &fBefore); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t fBefore;
};

// On one processor the render thread, real-time where the system grants it, runs the moment
// a callback signals it. Signalled before the read, it rendered the callback's own block
// first: the ring held no block in hand, and the first render late by a hair under load left
// a block of silence in the middle of a song. Each callback must play the block rendered for
// the callback before it, however quick the render thread is.
TEST_F(AudioRendererTest, EachCallbackPlaysTheBlockRenderedForTheCallbackBefore)
{
    const OneProcessor pinned;
    RendererTestBed local;
    ASSERT_EQ(local.renderer->SetDevice("Windows MME", "", 48000, 10, 0, false, nullptr), 0);
    ASSERT_EQ(local.renderer->BlockFrames(), 512);
    std::vector<int32> played;
    for (int32 callback = 1; callback <= 8; ++callback) {
        // The block rendered for this callback carries its number.
        local.recorder.SetValue(float(callback) / 100.0f);
        const std::vector<int16> samples = local.backend.Pump(1);
        played.push_back(int32(std::lround(samples[0] / 327.67)));
        ASSERT_TRUE(local.recorder.WaitForBlocks(size_t(callback)));
        ASSERT_TRUE(local.WaitForRing(512)) << "callback " << callback << " played the block rendered for itself";
    }
    EXPECT_EQ(played, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(local.renderer->Underruns(), 1);
}

TEST_F(AudioRendererTest, PositionsFollowTheDeviceClockWithinFourBlocks)
{
    struct Case {
        int32 blocksAhead;
        std::vector<int64> positions; // in blocks
    };
    const std::vector<Case> cases = {
        {1, {1, 2}},
        {3, {1, 2, 3, 4}},
        {4, {1, 2, 3, 4, 5}},
        {5, {1, 6, 6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blocksAhead) + " blocks ahead");
        RendererTestBed local;
        ASSERT_EQ(local.renderer->SetDevice("Windows MME", "", 48000, 10, 0, false, nullptr), 0);
        local.recorder.HoldNextBlock();
        local.backend.Pump(1);
        ASSERT_TRUE(local.recorder.WaitUntilHeld());
        // The device runs on while the render thread is held in its first block.
        local.backend.Pump(c.blocksAhead);
        local.recorder.Release();
        ASSERT_TRUE(local.recorder.WaitForBlocks(c.positions.size()));
        std::vector<int64> positions;
        for (const auto& block : local.recorder.Blocks())
            positions.push_back(block.position / 512);
        EXPECT_EQ(positions, c.positions);
    }
}

enum class Callback { Device, ASIO };

struct TrimCase {
    Callback callback;
    // Blocks waiting in the ring before each callback.
    std::vector<int32> levels;
    // The callbacks (from 1) that throw one block away before reading.
    std::vector<int32> drops;
};

std::vector<int32> repeated(int32 level, int32 times)
{
    return std::vector<int32>(size_t(times), level);
}

TEST_F(AudioRendererTest, LatencyIsTrimmedOneBlockAtATime)
{
    const std::vector<TrimCase> cases = {
        {Callback::Device, repeated(10, 3), {3}},
        {Callback::Device, repeated(10, 6), {3, 6}},
        {Callback::Device, repeated(3, 21), {21}},
        {Callback::Device, repeated(2, 25), {}},
        {Callback::Device, {10, 10, 2, 2, 10}, {5}},
        {Callback::ASIO, repeated(10, 3), {3}},
        {Callback::ASIO, repeated(5, 21), {21}},
        {Callback::ASIO, repeated(4, 25), {}},
        // Below the middle band the counter keeps its value.
        {Callback::ASIO, {10, 10, 4, 4, 10}, {5}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(std::string(c.callback == Callback::ASIO ? "ASIO" : "16-bit") + ", " + std::to_string(c.levels.size()) + " callbacks at " + std::to_string(c.levels[0]));
        ResetASIODrivers();
        RendererTestBed local;
        InstallFakeASIODriver("Fake ASIO", {});
        local.renderer->AttachWindow(nullptr);
        const bool asio = c.callback == Callback::ASIO;
        ASSERT_EQ(local.renderer->SetDevice(asio ? "ASIO" : "Windows MME", "", 48000, 10, 0, false, nullptr), 0);
        local.renderer->Start();
        const int32 n = asio ? 256 : 512;
        std::vector<float> left(static_cast<size_t>(n));
        std::vector<float> right(static_cast<size_t>(n));
        // Serves one callback and answers the number of the block it played.
        const auto serve = [&]() -> int32 {
            if (asio) {
                float* outputs[2] = {left.data(), right.data()};
                AudioRenderer::ASIOOutputCallback(nullptr, outputs, 0, 2, n, 0);
                return int32(std::lround(left[0] * 1000));
            }
            const std::vector<int16> samples = local.backend.Pump(1);
            return int32(std::lround(samples[0] / 32.767));
        };
        // The render thread is held in the block of the first callback, so the ring holds
        // only what the test writes.
        local.recorder.HoldNextBlock();
        serve();
        ASSERT_TRUE(local.recorder.WaitUntilHeld());

        AudioRingBuffer* ring = local.renderer->RingBuffer();
        std::deque<int32> waiting;
        int32 nextBlock = 1;
        std::vector<int32> drops;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            std::vector<float> surplus(2 * size_t(n));
            for (int32 read = 0; int32(waiting.size()) > c.levels[i]; waiting.pop_front())
                ASSERT_EQ(ring->Read(surplus.data(), n, &read), 0);
            while (int32(waiting.size()) < c.levels[i]) {
                const std::vector<float> block(2 * size_t(n), float(nextBlock) / 1000.0f);
                ASSERT_EQ(ring->Write(block.data(), n), 0);
                waiting.push_back(nextBlock++);
            }
            ASSERT_EQ(ring->FramesAvailable(), c.levels[i] * n);
            const int32 played = serve();
            if (played == waiting[1])
                drops.push_back(int32(i) + 1);
            else
                ASSERT_EQ(played, waiting[0]) << "callback " << i + 1;
            while (!waiting.empty() && waiting.front() <= played)
                waiting.pop_front();
        }
        EXPECT_EQ(drops, c.drops);
        local.recorder.Release();
    }
}

TEST_F(AudioRendererTest, DeviceBlockSizeChangeReachesTheNextBlock)
{
    ASSERT_EQ(bed.renderer->SetDevice("WASAPI Shared Mode", "Test Speakers", 48000, 10, 0, false, nullptr), 0);
    ASSERT_EQ(bed.renderer->BlockFrames(), 480);
    bed.backend.Pump(1);
    ASSERT_TRUE(bed.recorder.WaitForBlocks(1));
    bed.backend.Pump(1, 512);
    EXPECT_EQ(bed.renderer->BlockFrames(), 512);
    ASSERT_TRUE(bed.recorder.WaitForBlocks(2));
    const auto blocks = bed.recorder.Blocks();
    EXPECT_EQ(blocks[0].frames, 480);
    EXPECT_EQ(blocks[1].frames, 512);
    EXPECT_EQ(blocks[1].position, 992);
}

TEST_F(AudioRendererTest, SilenceStopsTheClockAndTheRenderThread)
{
    openMME();
    bed.renderer->SetSilenced(true);
    ASSERT_TRUE(bed.renderer->IsSilenced());
    const std::vector<int16> samples = bed.backend.Pump(3);
    ASSERT_EQ(samples.size(), 3072u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16 s) { return s == 0; }));
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 0);
    EXPECT_EQ(bed.renderer->Underruns(), 0);

    bed.renderer->SetSilenced(false);
    bed.backend.Pump(1);
    ASSERT_TRUE(bed.recorder.WaitForBlocks(1));
    // Had the silent callbacks signalled, their blocks would come first.
    EXPECT_EQ(bed.recorder.Blocks()[0].position, 512);
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 512);
}

TEST_F(AudioRendererTest, SilencedASIOCallbackWritesZeros)
{
    openASIO();
    bed.renderer->SetSilenced(true);
    std::vector<float> left(256, 9.0f), right(256, 9.0f);
    float* outputs[2] = {left.data(), right.data()};
    AudioRenderer::ASIOOutputCallback(nullptr, outputs, 0, 2, 256, 0);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 0);

    // Stopped, the ASIO callback leaves the buffers alone.
    bed.renderer->SetSilenced(false);
    bed.renderer->Stop();
    std::fill(left.begin(), left.end(), 9.0f);
    AudioRenderer::ASIOOutputCallback(nullptr, outputs, 0, 2, 256, 0);
    EXPECT_EQ(left[0], 9.0f);
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 0);
}

TEST_F(AudioRendererTest, GainIsKeptInItsRange)
{
    struct Case {
        float gain;
        float stored;
    };
    const std::vector<Case> cases = {
        {5.0f, 2.0f}, {2.0f, 2.0f}, {0.0f, 0.0001f}, {-1.0f, 0.0001f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0001f}, {0.5f, 0.5f},
        {std::numeric_limits<float>::infinity(), 2.0f},
    };
    for (const Case& c : cases) {
        bed.renderer->SetGain(c.gain);
        EXPECT_EQ(bed.renderer->Gain(), c.stored) << c.gain;
    }
}

TEST_F(AudioRendererTest, PeaksAreTheLargestValuesBeforeClipping)
{
    struct Case {
        float gain;
        float left;
        float right;
        float peakLeft;
        float peakRight;
        float storedLeft;
        float storedRight;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {1.0f, -0.5f, -0.25f, 0.0f, 0.0f, -0.5f, -0.25f},
        {1.0f, 1.5f, 0.25f, 1.5f, 0.25f, 1.0f, 0.25f},
        {2.0f, 0.75f, -0.75f, 1.5f, 0.0f, 1.0f, -1.0f},
        {0.5f, 0.5f, 3.0f, 0.25f, 1.5f, 0.25f, 1.0f},
        {1.0f, nan, -3.0f, 0.0f, 0.0f, 0.0f, -1.0f},
    };
    AudioRingBuffer ring(4096, 4096, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE("gain " + std::to_string(c.gain) + ", " + std::to_string(c.left) + " / " + std::to_string(c.right));
        bed.renderer->SetGain(c.gain);
        bed.renderer->SetMixHook(
            [](int64, int32 frames, float* stereo, void* data) {
                const auto* sample = static_cast<const Case*>(data);
                for (int32 i = 0; i < frames; ++i) {
                    stereo[2 * i] = sample->left;
                    stereo[2 * i + 1] = sample->right;
                }
            },
            const_cast<Case*>(&c));
        bed.mixer.Render(&ring, 0, 64);
        float left = -1, right = -1;
        bed.renderer->TakePeaks(&left, &right);
        EXPECT_EQ(left, c.peakLeft);
        EXPECT_EQ(right, c.peakRight);
        bed.renderer->TakePeaks(&left, &right);
        EXPECT_EQ(left, 0.0f) << "reading resets";
        std::vector<float> stored(128);
        int32 read = 0;
        ASSERT_EQ(ring.Read(stored.data(), 64, &read), 0);
        ASSERT_EQ(read, 64);
        EXPECT_EQ(stored[126], c.storedLeft);
        EXPECT_EQ(stored[127], c.storedRight);
    }
    bed.renderer->ClearMixHook();
}

} // namespace
