// Song: random sequences of the editing operations on a song of three parts with two tracks of
// phrases; after every step the chords tile every line, positions follow the layout, and the
// lookup by tick agrees with a plain scan of the leaves.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/song/SongEditFixtures.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Every random choice comes from this one seeded generator, so a failing seed and step can be
// replayed. The standard does not fix the distribution's algorithm, so a different standard
// library may turn the same seed into other edits.
struct Walk {
    std::mt19937 random;
    explicit Walk(uint32 seed) : random(seed) {}
    int32 Between(int32 low, int32 high) { return std::uniform_int_distribution<int32>(low, high)(random); }
    // Gives multiples of 32 from 0 up to high: Ticks(100) yields 0, 32, 64 or 96.
    int32 Ticks(int32 high) { return Between(0, high / 32) * 32; }
};

// Every node's parent, depth and song; positions from the parent's start and the preceding
// siblings; lengths the sums of the children; every chord longer than 0.
void checkLayout(Song& song, const std::string& step)
{
    SongFragment* root = song.GetRootFragment();
    // A failed ASSERT leaves just this helper, not the test; the test's own loop looks for
    // failures afterwards.
    ASSERT_GT(root->CountChildren(), 0) << step;
    EXPECT_EQ(root->position, 0) << step;
    root->ForEach([&](SongFragment* node) {
        EXPECT_EQ(node->song, &song) << step;
        if (node != root) {
            EXPECT_EQ(node->depth, node->parent->depth + 1) << step;
            EXPECT_GE(node->parent->IndexOfChild(node), 0) << step;
        }
        if (node->depth == SongFragment::kChordDepth) {
            EXPECT_GT(node->length, 0) << step;
            EXPECT_EQ(node->CountChildren(), 0) << step;
        }
        if (node->depth < SongFragment::kChordDepth) {
            EXPECT_GT(node->CountChildren(), 0) << step << ": an empty node stayed in the tree";
            // Wider than the stored lengths, so the sum cannot wrap and hide a wrong total. For a
            // parent at 2048 with children of 1024 and 512, the children must sit at 2048 and 3072
            // and the parent must last 1536.
            int64 sum = 0;
            for (int32 i = 0; i < node->CountChildren(); ++i) {
                EXPECT_EQ(node->ChildAt(i)->position, node->position + sum) << step;
                sum += node->ChildAt(i)->length;
            }
            EXPECT_EQ(node->length, sum) << step;
        }
    });
}

void checkLookups(Song& song, Walk& walk, const std::string& step)
{
    const std::vector<SongFragment*> leaves = LeavesOf(song);
    const int32 end = song.GetRootFragment()->length;
    // The edges of the song: end - 1 falls in the last chord, while end and -1 lie in no chord and
    // must give nullptr. The chord starts added below test the boundary between neighbours.
    std::vector<int32> ticks = {0, end - 1, end, -1};
    for (const SongFragment* leaf : leaves)
        ticks.push_back(leaf->position);
    // These probes draw from the same generator as the edits, so changing their number changes the
    // edits that follow for every seed.
    for (int i = 0; i < 8; ++i)
        ticks.push_back(walk.Between(0, end));
    for (int32 tick : ticks) {
        SongFragment* scanned = nullptr;
        for (SongFragment* leaf : leaves) {
            // A chord includes its start and excludes its end, so at a boundary the later chord is
            // the one found.
            if (tick >= leaf->position && tick < leaf->position + leaf->length)
                scanned = leaf;
        }
        EXPECT_EQ(song.FragmentAt(tick, -1), scanned) << step << " at " << tick;
    }
}

// Gives nullptr if the tree has no node at that depth, which also keeps Between from getting an
// upper bound of -1.
SongFragment* randomNode(Song& song, Walk& walk, int32 depth)
{
    TList<SongFragment*> nodes;
    song.GetRootFragment()->CollectByDepth(nodes, depth, depth);
    return nodes.IsEmpty() ? nullptr : nodes.ItemAt(walk.Between(0, nodes.Count() - 1));
}

// The chords come unsorted, may overlap and may have length 0, so the operations that take them
// must cope with all of that.
std::vector<std::unique_ptr<BasicChord>> randomChords(Walk& walk, int32 songEnd)
{
    std::vector<std::unique_ptr<BasicChord>> chords;
    for (int i = walk.Between(1, 3); i > 0; --i) {
        chords.push_back(std::make_unique<BasicChord>());
        chords.back()->SetTriad(walk.Between(0, 11), walk.Between(0, 1) == 1);
        chords.back()->length = walk.Ticks(1536);
        chords.back()->position = walk.Ticks(songEnd);
    }
    return chords;
}

// The list holds plain pointers into the vector's objects. Callers keep the vector in a local
// variable so that the chords last through the edit.
TList<BasicChord*> listOf(const std::vector<std::unique_ptr<BasicChord>>& chords)
{
    TList<BasicChord*> list;
    for (const auto& chord : chords)
        list.Add(chord.get());
    return list;
}

// One random edit; its name for the failure messages.
std::string randomEdit(Song& song, Walk& walk)
{
    // Brings the lengths up to date first, since the ranges drawn below are based on the song's
    // end.
    song.UpdateTree();
    const int32 end = song.GetRootFragment()->length;
    // 18 outcomes: 0 to 16 have their own case and 17 falls to the default. A new case needs a
    // higher upper bound here, or it is never drawn.
    switch (walk.Between(0, 17)) {
    case 0:
        song.PlaceFragment(walk.Ticks(end + 512), NewChordFragment(walk.Between(1, 3000), walk.Between(0, 11)));
        song.MarkTreeChanged();
        return "PlaceFragment";
    case 1: {
        auto chords = randomChords(walk, end);
        song.InsertChords(walk.Between(-100, end), listOf(chords), -1.0f, nullptr);
        return "InsertChords";
    }
    case 2:
        if (SongFragment* leaf = randomNode(song, walk, SongFragment::kChordDepth))
            leaf->SplitAt(walk.Between(-10, leaf->length + 10), nullptr);
        return "SplitAt";
    case 3:
        if (SongFragment* line = randomNode(song, walk, SongFragment::kLineDepth))
            line->SplitLine(line->position + walk.Between(-10, line->length + 10));
        song.MarkTreeChanged();
        return "SplitLine";
    case 4:
        if (SongFragment* line = randomNode(song, walk, SongFragment::kLineDepth)) {
            // The following line is looked up by tick, so it may belong to the next part. After
            // the last line there is nothing to find, hence the test for null.
            SongFragment* next = song.FragmentAt(line->position + line->length, SongFragment::kLineDepth);
            if (next != nullptr && next->depth == SongFragment::kLineDepth)
                line->JoinWith(next);
        }
        song.MarkTreeChanged();
        return "JoinWith";
    case 5:
        song.DeleteRange(walk.Between(-100, end), walk.Between(-100, end / 2));
        return "DeleteRange";
    case 6:
        song.InsertTime(walk.Between(-100, end + 100), walk.Between(-256, 1024));
        return "InsertTime";
    case 7:
        // The paste uses what CopyRange has just stored in the song. Lengths of 0 and below are
        // drawn too, so the copy may be asked for an empty range.
        song.CopyRange(walk.Ticks(end), walk.Between(-10, 2048), nullptr);
        song.PasteFragments(walk.Between(0, end));
        return "PasteFragments";
    case 8:
        song.CopyRange(walk.Ticks(end), walk.Between(1, 2048), nullptr);
        song.PasteFragmentsOverwrite(walk.Ticks(end), nullptr);
        return "PasteFragmentsOverwrite";
    case 9:
        if (SongFragment* node = randomNode(song, walk, walk.Between(1, 3)))
            node->Remove(walk.Between(0, 1) == 1);
        return "Remove";
    case 10: {
        const Signature signatures[] = {{4, 4}, {3, 4}, {2, 4}, {6, 8}, {5, 8}};
        const Signature from = signatures[walk.Between(0, 4)];
        const Signature to = signatures[walk.Between(0, 4)];
        song.GetRootFragment()->RescaleToSignature(from, to, walk.Between(0, 1) == 1);
        song.MarkTreeChanged();
        return "RescaleToSignature";
    }
    case 11: {
        const int32 lengths[] = {0, 256, 512, 1024, -256};
        song.SetCountIn(lengths[walk.Between(0, 4)], walk.Between(0, 3) != 0);
        return "SetCountIn";
    }
    case 12: {
        auto* line = new SongFragment;
        // The line is not in a tree yet, so its depth is set by hand before the insertion.
        line->depth = SongFragment::kLineDepth;
        line->AddChild(NewChordFragment(walk.Between(1, 40) * 32));
        // The tracks are tied to their lines before the insertion and put back by them afterwards,
        // so the two calls must enclose it in this order.
        song.AnchorTracksToLines();
        // On success the song takes the line over. If it refuses, the line still belongs to this
        // test and has to be deleted here.
        if (!song.InsertFragment(line, walk.Between(0, end + 100), walk.Between(0, 1) == 1))
            delete line;
        song.ReplaceTracksFromLines();
        return "InsertFragment";
    }
    case 13: {
        auto chords = randomChords(walk, end);
        song.AssignChordsToLeaves(walk.Between(0, end), listOf(chords));
        return "AssignChordsToLeaves";
    }
    case 14:
        song.DeleteFragmentAndTime(randomNode(song, walk, SongFragment::kChordDepth));
        return "DeleteFragmentAndTime";
    case 15:
        song.Copy(walk.Ticks(end), walk.Between(1, 2048));
        song.Paste(walk.Between(0, end));
        return "Copy and Paste";
    case 16: {
        auto other = std::make_unique<Song>();
        BuildNamedSong(*other, {{{walk.Between(1, 8) * 128, 512}}, {{256}}});
        for (int32 i = walk.Between(1, 2); i > 0; --i)
            PutPhrase(*AddPlainTrack(*other), walk.Ticks(512), 256);
        // The old content moves to the other song and goes when that song is destroyed at the end
        // of this case. checkLayout then verifies that the nodes received name this song as
        // theirs.
        song.SwapContent(other.get());
        return "SwapContent";
    }
    default: {
        auto chords = randomChords(walk, end);
        song.SetChords(listOf(chords));
        return "SetChords";
    }
    }
}

TEST(SongEditProperties, RandomEditsKeepTheTreeConsistent)
{
    for (uint32 seed = 1; seed <= 40; ++seed) {
        Song song;
        BuildNamedSong(song, {{{1024, 1024}, {512, 512}}, {{2048}}, {{256, 768}, {1024}}});
        for (int t = 0; t < 2; ++t) {
            Track* track = AddPlainTrack(song);
            // The first track's phrases start on multiples of 1024 and the second's 128 ticks
            // later, so edits meet phrases both on and off chord boundaries.
            for (int32 tick = t * 128; tick < 6144; tick += 1024)
                PutPhrase(*track, tick, 512);
        }
        Walk walk(seed);
        for (int step = 0; step < 60; ++step) {
            // The edit is carried out while this text is built; its name ends up behind the seed
            // and step in every failure message.
            const std::string edit = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " +
                randomEdit(song, walk);
            // Some edits only mark the tree as changed, so it is laid out here before positions
            // and lookups are compared.
            song.UpdateTree();
            checkLayout(song, edit);
            checkLookups(song, walk, edit);
            // Stops at the first broken step, because later edits would start from a damaged tree
            // and bury the message that matters.
            if (testing::Test::HasFailure())
                return;
        }
    }
}

} // namespace
