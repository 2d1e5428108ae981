// Song: lookups on one thread and a render loop on another while the window thread appends
// parts, resets lines and marks the tree changed. Run under the thread and address
// sanitizers: the tree changes only under the song's lock, and nodes that leave the tree stay
// allocated while other threads may still hold them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

TEST(SongThreads, LookupsAndRenderingWhileTheWindowThreadEditsTheTree)
{
    Song song;
    song.AppendPart(1024, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int64> lookups{0};

    std::thread reader([&] {
        std::vector<SongFragment*> held;
        while (!done.load()) {
            for (int32 tick = 0; tick < 60000; tick += 700) {
                if (SongFragment* fragment = song.FragmentAt(tick, -1))
                    held.push_back(fragment);
                const BasicChord* chord = song.GetChordAt(tick);
                // Contents are read under the lock, as every caller on another thread does;
                // fragments found earlier may have left the tree since.
                if (song.Lock()) {
                    int64 sum = chord != nullptr ? chord->root : 0;
                    for (SongFragment* fragment : held)
                        sum += fragment->length;
                    song.Unlock();
                    if (sum >= 0)
                        ++lookups;
                }
                if (held.size() > 64)
                    held.erase(held.begin(), held.begin() + 32);
            }
        }
    });
    std::thread render([&] {
        while (!done.load()) {
            if (!song.TryLock())
                continue;
            const int64 sample = song.TickToSample(4096);
            song.SampleToTick(sample);
            song.GetTempoAt(4096);
            song.Unlock();
        }
    });

    for (int32 i = 0; i < 300; ++i) {
        SongFragment* line = song.AppendPart(256 + i, nullptr);
        if (i % 7 == 0)
            song.ResetLine(line, 512);
        if (i % 11 == 0 && song.Lock()) {
            song.GetRootFragment()->ChildAt(0)->ChildAt(0)->ChildAt(0)->length = 0;
            song.Unlock();
        }
        song.MarkTreeChanged();
    }
    done = true;
    reader.join();
    render.join();
    EXPECT_GT(lookups.load(), 0);
    song.UpdateTree();
    // 301 parts, 28 of them emptied (every eleventh round) and pruned.
    EXPECT_EQ(song.GetRootFragment()->CountChildren(), 301 - 28);
}

} // namespace
