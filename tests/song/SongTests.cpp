// Song: a new song's members, its identity, and its lock between the window thread, the
// render thread and the destructor.
#include "music/song/Song.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "core/PThread.h"
#include "music/song/SongFragment.h"

namespace {

// Checks what a new Song holds, that naming it reaches the root fragment, that ids grow with the
// clock, and which thread gets the lock when. The lock tests force their order with atomic flags:
// one thread takes the lock and raises held, the test thread acts, then raises release and joins.
// Waiting on a flag spins with a yield, so no test depends on a sleep being long enough. The
// threads use the test's locals by reference and are joined before those go out of scope.
void waitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

TEST(Song, NewSongMembers)
{
    Song song;
    const SongFragment* root = song.GetRootFragment();
    ASSERT_NE(root, nullptr);
    // Both sides are held as text, so members of different types fit one table and one loop.
    struct Field {
        const char* name;
        std::string value;
        std::string expected;
    };
    // A bool prints as 1 or 0. A float would print as "32.000000", which is why the float members
    // are cast to int in the table.
    const auto text = [](auto value) { return std::to_string(value); };
    const std::vector<Field> fields = {
        {"name", song.GetName(), "Composition"},
        {"composer", song.GetComposer(), "Composer Name"},
        {"root name", root->name.String(), "Composition"},
        {"root children", text(root->CountChildren()), "0"},
        {"root colour", text(root->colour), "0"},
        {"root belongs to the song", text(root->song == &song), "1"},
        {"tracks", text(song.CountTracks()), "0"},
        {"nextTrackId", text(song.nextTrackId), "1"},
        {"nextPhraseId", text(song.nextPhraseId), "1"},
        {"filePath", song.filePath.String(), ""},
        {"pending work", text(song.treeChanged && song.layoutChanged && song.tempoMapChanged), "1"},
        {"lists dirty", text(song.chordListDirty && song.scaleListDirty), "1"},
        {"rateFactor", text(song.rateFactor), "1"},
        {"lastSegment", text(song.lastSegment), "-1"},
        {"tempo map", text(song.tempoMap.Count()), "0"},
        {"lock bound", text(song.lock.BoundThread()), "0"},
        {"E1 E5 E9", text(song.stored.e[0]) + " " + text(song.stored.e[4]) + " " + text(song.stored.e[8]), "2 139 320"},
        {"I4 I5", text(song.stored.i[3]) + " " + text(song.stored.i[4]), "2 5"},
        {"F1 F2", text(int(song.stored.f[0])) + " " + text(int(song.stored.f[1])), "32 0"},
        {"T", song.stored.t, ""},
        {"partBars makeNewPart G3 G5", text(song.generation.partBars) + " " + text(song.generation.makeNewPart) + " "
                + text(song.generation.g3) + " " + text(song.generation.g5),
            "4 1 4 1"},
        {"partTempo G4", text(int(song.generation.partTempo)) + " " + text(int(song.generation.g4)), "120 50"},
        {"G6", text(song.generation.g6), text(0x1998DEC3ABCDEF02ULL)},
        {"G7", text(song.generation.g7), text(0x19690206C001DA7EULL)},
        {"partSignature", text(song.generation.partSignature.numerator) + "/"
                + text(song.generation.partSignature.denominator), "4/4"},
        {"generation scale", std::string(song.generation.generationScale.Name().String()) + " "
                + text(song.generation.generationScale.GetRoot()), "Major 0"},
        {"progressions", text(song.generation.progressions.Count()), "0"},
        {"export track", text(song.exportTrackId), "0"},
        {"count-in", text(song.countInLength), "0"},
    };
    // EXPECT rather than ASSERT, so one run names all the members that differ.
    for (const Field& field : fields)
        EXPECT_EQ(field.value, field.expected) << field.name;
}

TEST(Song, NamingTheSongNamesItsRoot)
{
    Song song;
    song.SetName("Night Drive");
    song.SetComposer("A. Writer");
    EXPECT_STREQ(song.GetName(), "Night Drive");
    EXPECT_STREQ(song.GetRootFragment()->name.String(), "Night Drive");
    EXPECT_STREQ(song.GetComposer(), "A. Writer");
}

TEST(Song, IdsComeFromTheClockAndNeverRepeat)
{
    // Taken before and after the ids are made, so their seconds must fall between the two
    // readings, give or take one.
    const uint64 before = uint64(std::time(nullptr));
    std::vector<uint64> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(MakeTimeBasedId());
    const uint64 after = uint64(std::time(nullptr));
    for (size_t i = 0; i < ids.size(); ++i) {
        // The high 32 bits hold the seconds. Many of the 1000 ids share a second, so the low half
        // has to keep them apart and in order.
        const uint64 seconds = ids[i] >> 32;
        // With both clock readings at 1000, seconds from 999 to 1001 pass. The 1 is added on the
        // left so that nothing unsigned is subtracted.
        EXPECT_GE(seconds + 1, before);
        EXPECT_LE(seconds, after + 1);
        if (i > 0) {
            // Each id being greater than the one before rules out repeats anywhere in the list,
            // not just between neighbours.
            EXPECT_GT(ids[i], ids[i - 1]) << "id " << i << " repeats or goes back";
        }
    }
    Song first;
    Song second;
    EXPECT_NE(first.songId, second.songId);
    EXPECT_LE(first.songId >> 32, uint64(std::time(nullptr)) + 1);
}

TEST(Song, TryLockFailsWhileAnotherThreadHoldsTheLock)
{
    Song song;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread window([&] {
        ASSERT_TRUE(song.Lock());
        held = true;
        waitFor(release);
        song.Unlock();
    });
    waitFor(held);
    // A plain bool is enough: the render thread writes it, and it is read only after the join.
    bool refused = false;
    std::thread render([&] { refused = !song.TryLock(); });
    render.join();
    EXPECT_TRUE(refused) << "the render thread skips its block instead of waiting";
    release = true;
    // Joined before the next thread starts, so the lock is free by then and its TryLock has to
    // succeed.
    window.join();
    std::thread renderAgain([&] {
        ASSERT_TRUE(song.TryLock());
        // Recursive, without waiting, as the render call inside the block does.
        EXPECT_TRUE(song.TryLock());
        // One Unlock for each TryLock that succeeded; with a single one the thread would still
        // hold the lock.
        song.Unlock();
        song.Unlock();
    });
    renderAgain.join();
}

TEST(Song, OnceTheDestructorHasBegunOtherThreadsAreRefusedAtOnce)
{
    // On the heap, because another thread runs the destructor while this one still calls the song.
    auto* song = new Song;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread window([&] {
        ASSERT_TRUE(song->Lock());
        held = true;
        waitFor(release);
        song->Unlock();
    });
    waitFor(held);
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        delete song;
        destroyed = true;
    });
    // The destructor binds the lock first, then waits for the window thread's hold.
    while (song->lock.BoundThread() == 0)
        std::this_thread::yield();
    // Had Lock waited, it would wait for the window thread, which waits for this thread.
    EXPECT_FALSE(song->Lock());
    EXPECT_FALSE(song->TryLock());
    // AppendPart needs the lock too; refused it, it gives back null and adds nothing.
    EXPECT_EQ(song->AppendPart(256, nullptr), nullptr);
    // The destructor is still waiting for the window thread, which is why the song could be called
    // just above.
    EXPECT_FALSE(destroyed.load());
    // From here the destructor can finish, so this thread must not touch the song again.
    release = true;
    window.join();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
}

} // namespace
