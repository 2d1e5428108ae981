// The audio ring buffer's edge cases, its saturating 16-bit reads, a producer and a consumer
// thread passing numbered frames, and the history ring.
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/devices/AudioHistoryBuffer.h"
#include "audio/devices/AudioRingBuffer.h"

namespace {

// Frame i holds i and -i, so 2 and 3 give 2, -2, 3, -3: a lost, repeated or shifted frame and
// swapped channels all show in a plain comparison.
std::vector<float> stereoFrames(int32 first, int32 count)
{
    std::vector<float> frames;
    for (int32 i = first; i < first + count; ++i)
        frames.insert(frames.end(), {float(i), float(-i)});
    return frames;
}

// Drains the buffer. The count starts at -1 so that a read which leaves it unset fails the check;
// frameFloats has to match the frame size the buffer was made with, 2 for 8 bytes and 1 for 4.
std::vector<float> readAll(AudioRingBuffer& buffer, int32 frameFloats)
{
    std::vector<float> out(size_t(buffer.FramesAvailable()) * frameFloats);
    int32 read = -1;
    EXPECT_EQ(buffer.Read(out.data(), buffer.FramesAvailable(), &read), 0);
    EXPECT_EQ(size_t(read) * frameFloats, out.size());
    return out;
}

TEST(AudioRingBuffer, EdgeCases)
{
    // As the cases show, the constructor takes the frames to start with, the most it may grow to
    // (0 in the cases that grow without a limit) and the bytes in a frame.
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"new buffer is empty; exactly the capacity fills it",
            [] {
                AudioRingBuffer buffer(8, 0, 8);
                EXPECT_EQ(buffer.FramesAvailable(), 0);
                EXPECT_EQ(buffer.ContiguousFramesAvailable(), 0);
                ASSERT_EQ(buffer.Write(stereoFrames(0, 8).data(), 8), 0);
                EXPECT_EQ(buffer.FramesAvailable(), 8);
                // All eight slots are usable: no slot is kept free to tell a full buffer from an
                // empty one, although the read and write positions coincide in both states.
                EXPECT_EQ(buffer.FreeFrames(), 0);
                EXPECT_EQ(buffer.ContiguousFreeFrames(), 0);
                EXPECT_EQ(buffer.ContiguousFramesAvailable(), 8);
                EXPECT_EQ(readAll(buffer, 2), stereoFrames(0, 8));
            }},
        {"ten frames into room for four grow the store by six, in order",
            [] {
                AudioRingBuffer buffer(8, 0, 8);
                ASSERT_EQ(buffer.Write(stereoFrames(0, 6).data(), 6), 0);
                int32 read = 0;
                float skipped[4];
                // Moves the read position to 2, so the four free slots lie partly at the end of
                // the store and partly at its start when the next write has to grow it.
                buffer.Read(skipped, 2, &read);
                ASSERT_EQ(buffer.FreeFrames(), 4);
                ASSERT_EQ(buffer.Write(stereoFrames(6, 10).data(), 10), 0);
                // Growth covers just the shortage: 10 frames less 4 free makes 6, and 8 + 6 = 14.
                // The store does not double.
                EXPECT_EQ(buffer.CapacityBytes(), 14 * 8);
                EXPECT_EQ(readAll(buffer, 2), stereoFrames(2, 14));
            }},
        {"the renderer's buffer with 256,000 frames queued refuses 480 more",
            [] {
                AudioRingBuffer buffer(128000, 256000, 8);
                ASSERT_EQ(buffer.Write(stereoFrames(0, 256000).data(), 256000), 0);
                // The store has already grown from 128000 to its maximum, so the write fails as a
                // whole and, as the next two checks show, leaves the queued frames as they were.
                EXPECT_EQ(buffer.Write(stereoFrames(0, 480).data(), 480), -1);
                EXPECT_EQ(buffer.FramesAvailable(), 256000);
                EXPECT_EQ(readAll(buffer, 2), stereoFrames(0, 256000));
            }},
        {"split reads clamp; 16-bit reads truncate",
            [] {
                AudioRingBuffer buffer(4, 0, 8);
                const float frames[] = {1.5f, -2.0f, 0.5f, -0.5f};
                buffer.Write(frames, 1);
                float left = 0, right = 0;
                int32 read = 0;
                buffer.ReadSplit(&left, &right, 1, &read);
                EXPECT_EQ(read, 1);
                EXPECT_EQ(left, 1.0f);
                EXPECT_EQ(right, -1.0f);
                buffer.Write(frames + 2, 1);
                int16 samples[2];
                buffer.ReadInt16(samples, 1, &read);
                // 0.5 * 32767 is 16383.5, cut toward zero for both signs; rounding down would make
                // the negative one -16384.
                EXPECT_EQ(samples[0], 16383);
                EXPECT_EQ(samples[1], -16383);
            }},
        {"a read of 480 with 100 available copies 100",
            [] {
                AudioRingBuffer buffer(512, 0, 8);
                buffer.Write(stereoFrames(0, 100).data(), 100);
                std::vector<float> out(960, 7.0f);
                int32 read = 0;
                EXPECT_EQ(buffer.Read(out.data(), 480, &read), 0);
                EXPECT_EQ(read, 100);
                EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 200), stereoFrames(0, 100));
                // The first float past the 100 frames read keeps its old value, so a caller that
                // wants silence after a short read has to write it itself.
                EXPECT_EQ(out[200], 7.0f);
            }},
        {"consuming everything empties; a negative consume that meets the writer fills",
            [] {
                AudioRingBuffer buffer(8, 0, 4);
                const float samples[5] = {1, 2, 3, 4, 5};
                buffer.Write(samples, 5);
                buffer.ConsumeFrames(5);
                EXPECT_EQ(buffer.FramesAvailable(), 0);
                // The read position goes back from 5 by a whole round and lands on the write
                // position again. After a negative consume, meeting positions mean full; after a
                // positive one they mean empty.
                buffer.ConsumeFrames(-8);
                EXPECT_EQ(buffer.FramesAvailable(), 8);
            }},
        {"pointer work in place wraps and counts contiguous frames",
            [] {
                AudioRingBuffer buffer(8, 0, 4);
                // No samples are written here, only positions move. The writer stands at 6 and the
                // reader at 5, which leaves two slots before the end of the store.
                buffer.CommitFrames(6);
                buffer.ConsumeFrames(5);
                EXPECT_EQ(buffer.ContiguousFreeFrames(), 2);
                EXPECT_EQ(buffer.CommitFrames(4), 32);
                // The writer went from 6 over the end to 2. Unread are slots 5, 6, 7, 0 and 1, of
                // which three lie before the end, and the pointers differ by 2 - 5 = -3.
                EXPECT_EQ(buffer.FramesAvailable(), 5);
                EXPECT_EQ(buffer.ContiguousFramesAvailable(), 3);
                EXPECT_EQ(static_cast<float*>(buffer.WritePointer()) - static_cast<float*>(buffer.ReadPointer()), -3);
            }},
        {"wrapped unread data stays in order through a gap write and a growth",
            [] {
                AudioRingBuffer buffer(8, 0, 4);
                float samples[13];
                for (int i = 0; i < 13; ++i)
                    samples[i] = float(i);
                buffer.Write(samples, 6);
                int32 read = 0;
                float out[13];
                buffer.Read(out, 4, &read);
                // Copying straight to the write pointer is allowed only as far as the contiguous
                // free space. Slots 6 and 7 are all that is left before the end, so the next two
                // samples need a second copy after the commit has wrapped the pointer to slot 0.
                std::memcpy(buffer.WritePointer(), samples + 6, 2 * sizeof(float));
                buffer.CommitFrames(2);
                std::memcpy(buffer.WritePointer(), samples + 8, 2 * sizeof(float));
                buffer.CommitFrames(2);
                ASSERT_EQ(buffer.ContiguousFramesAvailable(), 4);
                ASSERT_EQ(buffer.Write(samples + 10, 2), 0);
                ASSERT_EQ(buffer.FreeFrames(), 0);
                // The full store holds samples 4 to 7 in its last four slots and 8 to 11 in its
                // first four. Growing by one slot must put them back in order, or sample 12 would
                // land between the two parts.
                ASSERT_EQ(buffer.Write(samples + 12, 1), 0);
                EXPECT_EQ(buffer.CapacityBytes(), 9 * 4);
                buffer.Read(out, 13, &read);
                ASSERT_EQ(read, 9);
                for (int i = 0; i < 9; ++i)
                    EXPECT_EQ(out[i], float(4 + i));
            }},
        {"WriteInt16 scales by 2^-15; -32768 stores -1",
            [] {
                AudioRingBuffer buffer(2, 0, 4);
                const int16 stereo[] = {-32768, 16384, 32767, 0};
                // Each call takes one channel from the stereo pairs: left is -32768 and 32767,
                // right is 16384 and 0. The second call finds the two-frame store full and grows
                // it to four frames, 16 bytes.
                buffer.WriteInt16Left(stereo, 2);
                buffer.WriteInt16Right(stereo, 2);
                std::vector<float> out = readAll(buffer, 1);
                EXPECT_EQ(out, (std::vector<float>{-1.0f, 0.999969482421875f, 0.5f, 0.0f}));
                EXPECT_EQ(buffer.CapacityBytes(), 16);
            }},
        {"16-bit reads saturate out-of-range floats and give 0 for NaN",
            [] {
                AudioRingBuffer stereo(4, 0, 8);
                const float frames[] = {2.0f, -3.0f, std::numeric_limits<float>::infinity(), std::nanf("")};
                stereo.Write(frames, 2);
                int16 samples[4];
                int32 read = 0;
                stereo.ReadInt16(samples, 2, &read);
                // The limits apply after scaling, since -1.0 * 32767 would stop at -32767. They
                // have to come before the conversion: in C++ turning a float that is out of range
                // or NaN into an integer is undefined.
                EXPECT_EQ(std::vector<int16>(samples, samples + 4), (std::vector<int16>{32767, -32768, 32767, 0}));
                AudioRingBuffer mono(4, 0, 4);
                const float values[] = {1e9f, -1e9f, 1.0f};
                mono.Write(values, 3);
                mono.ReadInt16Mono(samples, 3, &read);
                EXPECT_EQ(std::vector<int16>(samples, samples + 3), (std::vector<int16>{32767, -32768, 32767}));
            }},
        {"the maximum refuses a block whole; WriteSum adds the channels",
            [] {
                AudioRingBuffer buffer(2, 4, 4);
                const float left[] = {0.25f, 0.5f, 1, 1, 1};
                const float right[] = {0.25f, -0.5f, 1, 1, 1};
                // Five frames exceed the maximum of four, and not even the four that would fit are
                // stored.
                EXPECT_EQ(buffer.WriteSum(left, right, 5), -1);
                EXPECT_EQ(buffer.FramesAvailable(), 0);
                EXPECT_EQ(buffer.WriteSum(left, right, 2), 0);
                EXPECT_EQ(readAll(buffer, 1), (std::vector<float>{0.5f, 0.0f}));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a case returns from its lambda only, so the remaining cases still
        // run.
        c.check();
    }
}

// A producer and a consumer thread pass numbered frames through a small buffer with a
// maximum: every frame arrives once and in order while blocks grow, wrap and get refused.
TEST(AudioRingBuffer, ThreadsPassEveryFrameOnceInOrder)
{
    // A frame is two 32-bit numbers here. Blocks of up to 700 frames outgrow the first 256 slots,
    // and the limit of 2048 brings refusals when the consumer falls behind.
    AudioRingBuffer buffer(256, 2048, 8);
    std::atomic<bool> writing{true};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::thread producer([&] {
        std::minstd_rand random(7);
        uint32 next = 0;
        std::vector<uint32> block;
        while (std::chrono::steady_clock::now() < deadline) {
            const uint32 count = 1 + random() % 700;
            block.clear();
            // The second half is the complement of the first, so a frame put together from two
            // different ones is noticed.
            for (uint32 i = 0; i < count; ++i)
                block.insert(block.end(), {next + i, ~(next + i)});
            // The number advances only after a successful write. A refused block's numbers are
            // offered again, perhaps in a block of another size, so refusals leave no gap in the
            // sequence.
            if (buffer.Write(block.data(), int32(count)) == 0)
                next += count;
            else
                std::this_thread::yield();
        }
        writing = false;
    });
    std::minstd_rand random(11);
    uint32 expected = 0;
    uint64 wrongFrames = 0;
    std::vector<uint32> block(2 * 1024);
    for (;;) {
        // The flag must be read before the buffer. Once it is seen cleared, all writes are done,
        // and an empty read really means the end. Read the other way round, the producer could
        // write its last block between the two steps and those frames would be left behind.
        const bool lastRound = !writing.load();
        int32 read = 0;
        buffer.Read(block.data(), int32(1 + random() % 1024), &read);
        for (int32 i = 0; i < read; ++i) {
            // The expected number goes up even after a mismatch, so one lost or doubled frame
            // makes the frames after it count as wrong too.
            wrongFrames += block[2 * i] != expected || block[2 * i + 1] != ~expected;
            ++expected;
        }
        if (read == 0 && lastRound)
            break;
    }
    producer.join();
    EXPECT_EQ(wrongFrames, 0u);
    // Guards against passing with hardly any data moved.
    EXPECT_GT(expected, 10000u);
    EXPECT_EQ(buffer.FramesAvailable(), 0);
}

TEST(AudioHistoryBuffer, ReadsByAbsolutePosition)
{
    AudioHistoryBuffer history;
    history.Allocate(4);
    const float samples[] = {1, 2, 3, 4, 5, 6};
    // The last argument is the position just past the appended samples: these three lie at 100 to
    // 102, the next three at 103 to 105. With room for four, 102 to 105 remain.
    history.Append(samples, 3, 103);
    history.Append(samples + 3, 3, 106);
    EXPECT_EQ(history.Available(), 4);
    float out[4] = {};
    EXPECT_TRUE(history.ReadAt(102, out, 4));
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{3, 4, 5, 6}));
    EXPECT_FALSE(history.ReadAt(101, out, 2)) << "no longer held";
    EXPECT_FALSE(history.ReadAt(105, out, 2)) << "beyond the end";
    EXPECT_TRUE(history.ReadLatest(out, 2));
    EXPECT_EQ(std::vector<float>(out, out + 2), (std::vector<float>{5, 6}));
    EXPECT_FALSE(history.ReadLatest(out, 5));
    // The distance back from the end: 106 - 103 = 3. Position 101 would be 5 back, more than the
    // four held, and gives 0.
    EXPECT_EQ(history.Age(103), 3);
    EXPECT_EQ(history.Age(101), 0);
    history.Append(samples, 6, 200);
    EXPECT_EQ(history.Available(), 6) << "a larger append grows the store";

    AudioHistoryBuffer sums;
    const float right[] = {10, 20, 30};
    // Without a call to Allocate first; the append itself makes the room, and each stored sample
    // is left plus right, as in 1 + 10 = 11.
    sums.AppendSum(samples, right, 3, 3);
    EXPECT_EQ(sums.Available(), 3) << "a store without room grows";
    EXPECT_TRUE(sums.ReadLatest(out, 3));
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{11, 22, 33}));
    sums.Clear();
    EXPECT_EQ(sums.Available(), 0);
}

} // namespace
