// HarmonyContext: the chord and scale in force at a tick, the defaults, the lists read instead
// of its own, tags, and copies.
#include "music/phrases/HarmonyContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Allocated here and not deleted in these tests: each use hands the chord straight to a context or
// an object list. The length is 1024 even where the next chord starts 512 later.
BasicChord* chordAt(int32 position, int32 root)
{
    auto* chord = new BasicChord;
    chord->SetTriad(root, false);
    chord->position = position;
    chord->length = 1024;
    return chord;
}

Scale* scaleAt(int32 position, int32 root)
{
    auto* scale = new Scale;
    scale->SetMajorOrMinor(root, false);
    scale->position = position;
    return scale;
}

} // namespace

// With nothing added, ticks before, at and long after the start get the same answer. The addresses
// are compared as well: the result is the context's own member, not a new object for the caller to
// delete.
TEST(HarmonyContext, WithoutChordsAMajorTriadOnCAndTheChromaticScale)
{
    HarmonyContext context;
    EXPECT_EQ(context.TimeSignature, (Signature{4, 4}));
    EXPECT_FLOAT_EQ(context.Tempo, 120.0f);
    EXPECT_EQ(context.PhraseLength, 256);
    for (int32 tick : {-500, 0, 100000}) {
        BasicChord* chord = context.GetChordAt(tick);
        ASSERT_EQ(chord, &context.DefaultChord);
        EXPECT_EQ(chord->name, PString("Major"));
        EXPECT_EQ(chord->root, 0);
        ASSERT_EQ(chord->absoluteCount, 3);
        EXPECT_EQ(chord->absoluteNotes[0], 60);
        EXPECT_EQ(chord->absoluteNotes[1], 64);
        EXPECT_EQ(chord->absoluteNotes[2], 67);
        Scale* scale = context.GetScaleAt(tick);
        ASSERT_EQ(scale, &context.DefaultScale);
        EXPECT_EQ(scale->CountNotes(), 12);
    }
    // The default is made again on every call, whatever was done to it.
    context.DefaultChord.root = 5;
    EXPECT_EQ(context.GetChordAt(0)->root, 0);

    // SetDefaults puts a real chord into the list and replaces the twelve-note fallback by a
    // seven-note scale. Tick 5000 lies far beyond the chord's 1024 ticks and still finds it, so
    // the last chord stays in force.
    context.SetDefaults();
    EXPECT_EQ(context.CountChords(), 1);
    EXPECT_EQ(context.GetChordAt(5000)->length, 1024);
    EXPECT_EQ(context.GetChordAt(0)->absoluteNotes[1], 64);
    EXPECT_EQ(context.GetScaleAt(0)->Name(), PString("Major"));
    EXPECT_EQ(context.GetScaleAt(0)->CountNotes(), 7);
}

TEST(HarmonyContext, TheChordAndScaleInForce)
{
    // The index of each start doubles as the root of the chord and scale placed there, so the root
    // read back tells which entry was found. An entry takes over at its own start: 1023 still
    // gives the first, 1024 the second. A tick before the first start gives the first entry.
    struct Case {
        std::vector<int32> starts;
        int32 tick;
        int32 expectedIndex;
    };
    const std::vector<Case> cases = {
        {{0, 1024, 2048}, 1023, 0},
        {{0, 1024, 2048}, 1024, 1},
        {{0, 1024, 2048}, 5000, 2},
        {{512, 1024}, 100, 0},
        {{512, 1024}, -100000, 0},
    };
    for (const Case& c : cases) {
        HarmonyContext context;
        for (int32 i = 0; i < int32(c.starts.size()); ++i) {
            context.AddChord(chordAt(c.starts[i], i));
            context.AddScale(scaleAt(c.starts[i], i));
        }
        EXPECT_EQ(context.GetChordAt(c.tick)->root, c.expectedIndex) << c.tick;
        EXPECT_EQ(context.GetScaleAt(c.tick)->GetRoot(), c.expectedIndex) << c.tick;
    }
}

TEST(HarmonyContext, ListsReadInsteadOfItsOwn)
{
    HarmonyContext context;
    context.AddChord(chordAt(0, 0));
    context.AddScale(scaleAt(0, 0));
    // Four chords at 0, 512, 1024 and 1536 with roots 1 to 4, so tick 600 has to find root 2. The
    // context's own chord has root 0 and its own scale root 0, which would reveal a read from the
    // wrong list.
    TObjectList<BasicChord*> chords;
    for (int32 start : {0, 512, 1024, 1536})
        chords.Add(chordAt(start, start / 512 + 1));
    TObjectList<Scale*> scales;
    scales.Add(scaleAt(0, 7));
    // The context keeps the address of the list, so the list has to stay alive for as long as the
    // context reads it.
    context.SetChordList(&chords);
    context.SetScaleList(&scales);
    EXPECT_EQ(context.CountChords(), 4);
    EXPECT_EQ(context.GetChordAt(600)->root, 2);
    EXPECT_EQ(context.GetScaleAt(0)->GetRoot(), 7);
    TList<BasicChord*> between;
    // Chords are chosen by their start, with 512 included and 1536 excluded. The chord at 0 lasts
    // until 1024 and so overlaps the range, yet it is not collected. The results are the list's
    // own objects, not copies.
    context.CollectChordsBetween(512, 1536, between);
    ASSERT_EQ(between.Count(), 2);
    EXPECT_EQ(between.ItemAt(0), chords.ItemAt(1));
    EXPECT_EQ(between.ItemAt(1), chords.ItemAt(2));

    // Clear keeps the outside lists: a context reused for another phrase must set them again.
    context.Clear();
    EXPECT_EQ(context.CountChords(), 4);
    EXPECT_TRUE(context.Chords.IsEmpty());
    // Null returns the context to its own list, which Clear has emptied, hence 0 and not 1.
    context.SetChordList(nullptr);
    EXPECT_EQ(context.CountChords(), 0);

    // A copy refers to the same outside lists and owns copies of the own chords.
    HarmonyContext own;
    own.AddChord(chordAt(0, 3));
    own.SetScaleList(&scales);
    own.AddTag('Guit', 1);
    own.Tempo = 90;
    own.TimeSignature = Signature{3, 4};
    const HarmonyContext copy(own);
    EXPECT_EQ(copy.ScaleOverride, &scales);
    ASSERT_EQ(copy.Chords.Count(), 1);
    // Different addresses with the same root: the copy has a chord object of its own.
    EXPECT_NE(copy.Chords.First(), own.Chords.First());
    EXPECT_EQ(copy.Chords.First()->root, 3);
    EXPECT_EQ(copy.GetTagInt('Guit'), 1);
    EXPECT_FLOAT_EQ(copy.Tempo, 90);
    // Starts with two chords of other roots, to show that assignment replaces the old contents and
    // does not append to them.
    HarmonyContext assigned;
    assigned.AddChord(chordAt(0, 9));
    assigned.AddChord(chordAt(512, 10));
    assigned = own;
    ASSERT_EQ(assigned.Chords.Count(), 1);
    EXPECT_EQ(assigned.Chords.First()->root, 3);
    EXPECT_EQ(assigned.TimeSignature, (Signature{3, 4}));
}

// An absent tag reads as zero in each of the types, so only HasTag tells it from a stored zero.
TEST(HarmonyContext, TagsReadTheFirstEntry)
{
    HarmonyContext context;
    EXPECT_FALSE(context.HasTag('Guit'));
    EXPECT_EQ(context.GetTagInt('Guit'), 0);
    EXPECT_EQ(context.GetTagInt64('Guit'), 0);
    EXPECT_FLOAT_EQ(context.GetTagFloat('Guit'), 0.0f);
    // Adding a tag twice keeps the first value in front: the later 0 does not override the 1.
    context.AddTag('Guit', 1);
    context.AddTag('Guit', 0);
    // A value that needs more than 32 bits, so passing through an int32 anywhere would lose it.
    context.AddTagInt64('Xnot', int64(1) << 40);
    context.AddTagFloat('Tmpo', 1.5f);
    context.AddTag('Bits', 0x3FC00000);
    EXPECT_TRUE(context.HasTag('Guit'));
    EXPECT_EQ(context.GetTagInt('Guit'), 1);
    EXPECT_EQ(context.GetTagInt64('Xnot'), int64(1) << 40);
    EXPECT_FLOAT_EQ(context.GetTagFloat('Tmpo'), 1.5f);
    // A float reader of an int32 entry reads its bits.
    EXPECT_FLOAT_EQ(context.GetTagFloat('Bits'), 1.5f);
    EXPECT_EQ(context.GetTagInt64('Guit'), 1);
    context.Clear();
    EXPECT_FALSE(context.HasTag('Guit'));
}
