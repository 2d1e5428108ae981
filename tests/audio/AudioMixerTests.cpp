// The mixer's sources: owners, stops, removal, retirement after 3 seconds, skipped sources,
// and blocks larger than its buffers.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/devices/AudioSource.h"
#include "core/ManualClock.h"
#include "core/PThread.h"

namespace {

// Records its calls into a log that outlives it, and adds its value in AfterRender.
struct SourceLog {
    // The counters rise once per call, so a test can tell a source that was passed over from one
    // that ran but added silence.
    int32 renders = 0;
    int32 afterRenders = 0;
    int32 stops = 0;
    bool destroyed = false;
    // The start position of each Render call in call order, which shows how a large block was
    // divided.
    std::vector<int64> positions;
};

// Render leaves the buffers alone and AfterRender adds a constant, so a sample read back from the
// ring tells which sources were mixed. It starts out playing by default because the mixer's owner
// rules depend on that flag.
class TestSource final : public AudioSource {
public:
    TestSource(SourceLog* log, float value = 0.0f, bool isPlaying = true) : fLog(log), fValue(value)
    {
        playing.store(isPlaying);
    }
    ~TestSource() override { fLog->destroyed = true; }

    void Render(int64 position, int32, float*, float*, float*) override
    {
        ++fLog->renders;
        fLog->positions.push_back(position);
    }
    void AfterRender(int64, int32 frames, float* stereo) override
    {
        ++fLog->afterRenders;
        // The output is interleaved stereo, so 32 frames are 64 floats.
        for (int32 i = 0; i < 2 * frames; ++i)
            stereo[i] += fValue;
    }
    bool Stop(bool atEnd) override
    {
        ++fLog->stops;
        // The base class does the real stopping; this override only counts the request first.
        return AudioSource::Stop(atEnd);
    }

private:
    SourceLog* fLog;
    float fValue;
};

class AudioMixerTest : public ::testing::Test {
protected:
    // The logs outlive the mixer, which destroys the sources it still holds.
    SourceLog& newLog() { return logs.emplace_back(); }

    // A deque keeps references to its elements valid when more are appended, which the sources'
    // log pointers rely on. It is declared before the mixer and so is destroyed after it.
    std::deque<SourceLog> logs;
    ManualClock clock;
    AudioMixer mixer{clock};
    AudioRingBuffer ring{8192, 0, 8};
    // Only the addresses of these two serve, as owner keys; their values are not read.
    int ownerA = 0;
    int ownerB = 0;

    void TearDown() override { mixer.DeleteAllSources(); }
};

// Follows one list through replacement, lookup, stopping and removal. Sources that leave the list
// through replacement or RemoveSource belong to the test again, which deletes them; those still
// listed are destroyed by DeleteAllSources.
TEST_F(AudioMixerTest, OwnersReplaceOnlyTheirPlayingSource)
{
    SourceLog& first = newLog();
    SourceLog& second = newLog();
    SourceLog& third = newLog();
    SourceLog& other = newLog();
    auto* a = mixer.AddSource(new TestSource(&first), &ownerA);
    EXPECT_EQ(a->owner, &ownerA);
    EXPECT_EQ(a->mixer, &mixer);
    mixer.AddSource(new TestSource(&other), &ownerB);

    // A playing source of the same owner leaves the list and stays alive.
    auto* b = mixer.AddSource(new TestSource(&second), &ownerA);
    EXPECT_FALSE(mixer.HasSource(a));
    EXPECT_FALSE(first.destroyed);
    EXPECT_EQ(mixer.CountSources(), 2);
    EXPECT_EQ(mixer.FindSourceByOwner(&ownerA), b);
    // The replaced source is no longer in the mixer, so nobody else would free it.
    delete a;

    // One that is not playing stays beside the new one.
    b->playing.store(false);
    auto* c = mixer.AddSource(new TestSource(&third), &ownerA);
    EXPECT_TRUE(mixer.HasSource(b));
    EXPECT_TRUE(mixer.HasSource(c));
    EXPECT_EQ(mixer.FindSourceByOwner(&ownerA), b) << "the first one of the owner";
    // The list is now other, b, c: a left from the front and each new source was appended. Index 2
    // is thus the last valid one.
    EXPECT_EQ(mixer.SourceAt(2), c);
    EXPECT_EQ(mixer.SourceAt(3), nullptr);
    EXPECT_EQ(mixer.SourceAt(-1), nullptr);
    EXPECT_FALSE(mixer.HasSource(nullptr));
    EXPECT_EQ(mixer.FindSourceByOwner(&first), nullptr);

    // The owner's first source is not playing: nothing is stopped.
    EXPECT_FALSE(mixer.StopSourceOfOwner(&ownerA));
    EXPECT_EQ(second.stops, 0);
    EXPECT_TRUE(mixer.StopSourceOfOwner(&ownerB));
    EXPECT_EQ(other.stops, 1);
    EXPECT_FALSE(mixer.StopSourceOfOwner(&ownerB)) << "stopped, it plays no more";
    // Stopping does not take a source out of the list, so index 2 is still c.
    mixer.StopSourceAt(2);
    EXPECT_EQ(third.stops, 1);
    // An index past the end has to be tolerated; reaching the next line is the check.
    mixer.StopSourceAt(7);

    mixer.RemoveSource(c);
    EXPECT_FALSE(mixer.HasSource(c));
    EXPECT_FALSE(third.destroyed);
    delete c;
    mixer.DeleteAllSources();
    EXPECT_TRUE(second.destroyed);
    EXPECT_TRUE(other.destroyed);
    EXPECT_EQ(mixer.CountSources(), 0);
}

// The clock counts microseconds. Render moves finished sources to the retired list with the
// current time, and a later AddSource destroys those that have waited more than 3 seconds. The
// steps therefore alternate between advancing the clock and adding a source.
TEST_F(AudioMixerTest, FinishedSourcesAreRetiredAndDestroyedAfterThreeSeconds)
{
    SourceLog& early = newLog();
    SourceLog& late = newLog();
    SourceLog& survivor = newLog();
    SourceLog& added = newLog();
    auto* a = mixer.AddSource(new TestSource(&early), &ownerA);
    auto* b = mixer.AddSource(new TestSource(&late), &ownerB);
    mixer.AddSource(new TestSource(&survivor), &survivor);

    a->finished.store(true);
    mixer.Render(&ring, 0, 64);
    EXPECT_FALSE(mixer.HasSource(a));
    EXPECT_EQ(mixer.CountRetired(), 1);
    EXPECT_EQ(early.renders, 0) << "a finished source is not rendered";
    EXPECT_EQ(late.renders, 1) << "the next source moved into its place and was rendered";

    clock.Advance(200000);
    b->finished.store(true);
    mixer.Render(&ring, 64, 64);
    EXPECT_EQ(mixer.CountRetired(), 2);
    EXPECT_FALSE(late.destroyed) << "Render never destroys";

    // 3.1 s after the first retirement, 2.9 s after the second.
    clock.Advance(2900000);
    mixer.AddSource(new TestSource(&added), &added);
    EXPECT_TRUE(early.destroyed);
    EXPECT_FALSE(late.destroyed);
    EXPECT_EQ(mixer.CountRetired(), 1);

    // Brings the second source to 3.000001 s, but it stays until the next AddSource. Meanwhile the
    // free functions are tried on a separate list to pin down the exact limit.
    clock.Advance(100001);
    std::vector<RetiredSource> list;
    SourceLog& loose = newLog();
    RetireSource(&list, new TestSource(&loose), clock);
    clock.Advance(3000000);
    PurgeRetiredSources(&list, clock);
    EXPECT_FALSE(loose.destroyed) << "exactly 3 s is not more than 3 s";
    clock.Advance(1);
    PurgeRetiredSources(&list, clock);
    EXPECT_TRUE(loose.destroyed);
    EXPECT_TRUE(list.empty());

    // This source is added only to trigger the purge, so it may reuse a log whose destroyed flag
    // is already set.
    mixer.AddSource(new TestSource(&loose), &loose);
    EXPECT_TRUE(late.destroyed);
    // One render for each of the two Render calls: retiring its neighbours made it neither miss a
    // block nor run twice.
    EXPECT_EQ(survivor.renders, 2);
}

TEST_F(AudioMixerTest, SkippedSourcesAreLeftOutAndLargeBlocksComeInPieces)
{
    SourceLog& skipped = newLog();
    SourceLog& played = newLog();
    auto* quiet = mixer.AddSource(new TestSource(&skipped, 0.5f), &ownerA);
    mixer.AddSource(new TestSource(&played, 0.25f), &ownerB);
    quiet->skip.store(true);
    mixer.Render(&ring, 100, 32);
    EXPECT_EQ(skipped.renders + skipped.afterRenders, 0);
    EXPECT_EQ(played.afterRenders, 1);
    std::vector<float> block(64);
    int32 read = 0;
    ring.Read(block.data(), 32, &read);
    // Only the played source's value arrives; with the skipped one mixed in, it would be 0.75.
    EXPECT_EQ(block[0], 0.25f);

    // Larger than the mixer's buffers: rendered in pieces at consecutive positions.
    AudioRingBuffer large(2 * AudioMixer::kCapacity + 1000, 0, 8);
    // Forgets position 100 from the first block, so that only the pieces of the large one are
    // compared.
    played.positions.clear();
    mixer.Render(&large, 1000, AudioMixer::kCapacity + 500);
    // The first piece fills the capacity and the second holds the remaining 500 frames.
    EXPECT_EQ(played.positions, (std::vector<int64>{1000, 1000 + AudioMixer::kCapacity}));
    EXPECT_EQ(large.FramesAvailable(), AudioMixer::kCapacity + 500);
}

TEST_F(AudioMixerTest, EngineLockBoundElsewhereTurnsOperationsAway)
{
    SourceLog& log = newLog();
    auto* source = mixer.AddSource(new TestSource(&log), &ownerA);
    // An id other than the current thread's makes every mixer call below come from the wrong
    // thread.
    mixer.EngineLock().SetBoundThread(CurrentThreadId() + 1);
    SourceLog& refusedLog = newLog();
    auto* refused = new TestSource(&refusedLog);
    // A refused source is handed back just like an accepted one, so the return value does not tell
    // them apart. The caller keeps ownership, hence the delete at the end.
    EXPECT_EQ(mixer.AddSource(refused, &ownerB), refused);
    EXPECT_FALSE(mixer.HasSource(source));
    EXPECT_EQ(mixer.FindSourceByOwner(&ownerA), nullptr);
    EXPECT_FALSE(mixer.StopSourceOfOwner(&ownerA));
    mixer.Render(&ring, 0, 64);
    EXPECT_EQ(log.renders, 0);
    // A refused Render puts nothing in the ring, not even silence.
    EXPECT_EQ(ring.FramesAvailable(), 0);
    // Lifts the binding before the count and before TearDown, which needs the mixer to accept
    // calls again. The count of 1 shows that the first source stayed and the refused one was not
    // added.
    mixer.EngineLock().SetBoundThread(0);
    EXPECT_EQ(mixer.CountSources(), 1);
    delete refused;
}

} // namespace
