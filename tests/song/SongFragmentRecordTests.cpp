// SongFragment: the 'frag' record written and read back, and the records it refuses.
#include "music/song/SongFragment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "tests/song/FragmentTrees.h"

namespace {

const int16 kDorianIntervals[] = {0, 2, 3, 5, 7, 9, 10};

// Every stored field of the two trees, node by node.
void expectSameTree(SongFragment& original, SongFragment& read, const std::string& where)
{
    SCOPED_TRACE(where);
    // For a line, GetLineName works out the name from its place and also stores it, so this
    // comparison can change the original tree. Other nodes give the name they have.
    EXPECT_STREQ(read.name.String(), original.GetLineName().String());
    EXPECT_EQ(read.depth, original.depth);
    EXPECT_EQ(read.tempo, original.tempo);
    EXPECT_EQ(read.timeSignature, original.timeSignature);
    EXPECT_EQ(read.length, original.length);
    EXPECT_EQ(read.chordDegreeMode, original.chordDegreeMode);
    EXPECT_EQ(read.voiceLeading, original.voiceLeading);
    EXPECT_EQ(read.colour, original.colour);
    EXPECT_EQ(read.mergeable, original.mergeable);
    EXPECT_EQ(read.extraFlag, original.extraFlag);
    EXPECT_EQ(read.marked, original.marked);
    EXPECT_STREQ(read.text.String(), original.text.String());
    EXPECT_STREQ(read.scale.Name().String(), original.scale.Name().String());
    // Names are compared for every scale, the notes only where the original has a usable scale.
    // The chord below is handled the same way.
    if (original.scale.IsValid()) {
        EXPECT_TRUE(read.scale.Equals(&original.scale));
    }
    EXPECT_STREQ(read.chord.name.String(), original.chord.name.String());
    if (original.chord.IsSet()) {
        EXPECT_EQ(read.chord.GetRoot(), original.chord.GetRoot());
        EXPECT_EQ(read.chord.noteCount, original.chord.noteCount);
        EXPECT_EQ(read.chord.bass, original.chord.bass);
    }
    // A failed ASSERT leaves only this call, not its callers, and keeps the loop from pairing
    // children that do not exist on both sides.
    ASSERT_EQ(read.CountChildren(), original.CountChildren());
    for (int32 i = 0; i < read.CountChildren(); ++i) {
        EXPECT_EQ(read.ChildAt(i)->parent, &read);
        expectSameTree(*original.ChildAt(i), *read.ChildAt(i), where + "/" + original.ChildAt(i)->name.String());
    }
}

// 3 parts of 2 lines of 3 chords, each node with its own settings.
std::unique_ptr<SongFragment> makeSettledTree()
{
    auto root = MakeFragmentTree(3, 2, 3);
    root->chordDegreeMode = 1;
    root->voiceLeading = 2;
    root->scale.SetMajorOrMinor(7, false);
    root->tempo = 96.0f;
    root->timeSignature = {4, 4};
    int32 index = 0;
    root->ForEach([&](SongFragment* node) {
        // The running number picks the settings through different divisors, so the nodes get
        // different mixes. Node 12, for example, gets length 6144, mergeable and extraFlag set,
        // marked clear, tempo 72 and the Dorian scale on root 0.
        ++index;
        // The root is counted but keeps the settings made above.
        if (node->depth == 0)
            return;
        node->length = 512 * index;
        node->mergeable = index % 2 == 0;
        node->extraFlag = index % 3 == 0;
        node->marked = index % 5 == 0;
        if (index % 4 == 0)
            node->tempo = 60.0f + index;
        if (index % 4 == 1)
            node->tempo = -1.0f;
        // The numerator stays within 1 to 16: node 4 gets 5/8 and node 16 gets 1/8.
        if (index % 3 == 1)
            node->timeSignature = {int8(index % 16 + 1), 8};
        if (index % 6 == 2)
            node->text = PString::Format("text %d", index);
        // Every chord gets a triad, and so do the upper nodes whose number divides by 7, because a
        // chord may be stored at any level.
        if (node->depth == 3 || index % 7 == 0)
            node->chord.SetTriad(index % 12, index % 2 == 1);
        if (index % 5 == 2) {
            node->scale = Scale("Dorian", 7, kDorianIntervals);
            node->scale.SetRoot(index % 12);
        }
    });
    root->ChildAt(1)->colour = 0xFF336699;
    return root;
}

// The record's bytes, exactly.
std::vector<uint8> recordOf(SongFragment& fragment)
{
    PBuffer buffer;
    fragment.Write(buffer);
    // After writing, the position is the record's length, so whatever the buffer holds beyond it
    // is left out.
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// A buffer reading the first `size` bytes (all when negative).
PBuffer viewOf(const std::vector<uint8>& bytes, int32 size = -1)
{
    PBuffer view;
    // A size of 0 gives an empty view; only a negative one means the whole record. Each caller
    // keeps the bytes in a named vector that lives as long as the view is read.
    view.SetView(bytes.data(), size < 0 ? int32(bytes.size()) : size);
    return view;
}

} // namespace

TEST(SongFragmentRecord, TreeWrittenAndReadBackIsTheSame)
{
    auto original = makeSettledTree();
    const std::vector<uint8> record = recordOf(*original);
    // The tag's four letters are stored in reverse, followed by version 1 and the name with its
    // zero: 4 + 1 + 12 = 17 bytes. The literal is split because the C of the name would otherwise
    // be read as part of the hex escape.
    EXPECT_EQ(std::memcmp(record.data(), "garf\x01" "Composition", 17), 0);

    SongFragment read;
    read.AddChild(new SongFragment); // replaced by what is read
    PBuffer buffer = viewOf(record);
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(buffer.Remaining(), 0);
    expectSameTree(*original, read, "");

    // Written again, the record is the same.
    EXPECT_EQ(recordOf(read), record);
}

TEST(SongFragmentRecord, StoredValuesReadAsTheEngineTakesThem)
{
    struct Case {
        const char* name;
        float tempo;
        Signature signature;
        float readTempo;
        Signature readSignature;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // The default marks, tempo -2 and signature 0/-1, come back as the plain values 120 and 4/4,
    // while the inherit marks stay marks. A tempo that is not finite becomes 0, and a negative
    // denominator becomes -1, or 0 when the numerator is 0 and it is not the default mark.
    const Case cases[] = {
        {"plain", 90.0f, {3, 4}, 90.0f, {3, 4}},
        {"default marks", -2.0f, {0, int8(0xFF)}, 120.0f, {4, 4}},
        {"inherit marks", -1.0f, {0, 0}, -1.0f, {0, 0}},
        {"a negative denominator still inherits", 90.0f, {0, -10}, 90.0f, {0, 0}},
        {"any negative denominator", 90.0f, {3, -5}, 90.0f, {3, -1}},
        {"infinite tempo", infinity, {7, 3}, 0.0f, {7, 3}},
        {"negative infinity", -infinity, {6, 8}, 0.0f, {6, 8}},
        {"not a number", std::nanf(""), {6, 8}, 0.0f, {6, 8}},
    };
    for (const Case& c : cases) {
        SongFragment fragment;
        fragment.tempo = c.tempo;
        fragment.timeSignature = c.signature;
        const std::vector<uint8> record = recordOf(fragment);
        PBuffer buffer = viewOf(record);
        SongFragment read;
        ASSERT_EQ(read.Read(buffer), 0) << c.name;
        EXPECT_EQ(read.tempo, c.readTempo) << c.name;
        EXPECT_EQ(read.timeSignature, c.readSignature) << c.name;
    }

    // A signature word without its marker leaves the signature unset.
    SongFragment fragment;
    fragment.timeSignature = {3, 4};
    std::vector<uint8> record = recordOf(fragment);
    // Each empty name takes one zero byte, so the signature word starts at byte 11 and its marker
    // is the last of its four bytes, byte 14. The 3 and the 4 are still in the record, yet they
    // must be ignored.
    const int32 signatureAt = 5 + 1 + 1 + 4; // tag, version, two empty names, tempo
    record[signatureAt + 3] = 0x02;
    PBuffer buffer = viewOf(record);
    SongFragment read;
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(read.timeSignature, (Signature{0, 0}));
}

TEST(SongFragmentRecord, RecordsCutShortReadWithZeros)
{
    auto original = makeSettledTree();
    SongFragment* chord = original->ChildAt(0)->ChildAt(0)->ChildAt(0);
    chord->text = "kept";
    const std::vector<uint8> full = recordOf(*chord);
    // Cut after the name: everything later is 0, empty or unset.
    const int32 nameEnd = 5 + 2; // "A" and its zero
    PBuffer cut = viewOf(full, nameEnd);
    SongFragment read;
    // Old values are put in first to show that a short record overwrites them instead of leaving
    // them in place.
    read.tempo = 33;
    read.colour = 7;
    read.text = "old";
    ASSERT_EQ(read.Read(cut), 0);
    EXPECT_STREQ(read.name.String(), "A");
    EXPECT_EQ(read.tempo, 0.0f);
    EXPECT_EQ(read.timeSignature, (Signature{0, 0}));
    // The combined value is 0 only if each field is 0. The two modes therefore read as 0 here, not
    // as the -1 of a new fragment.
    EXPECT_EQ(read.length | read.chordDegreeMode | read.voiceLeading | int32(read.colour), 0);
    EXPECT_TRUE(read.text.IsEmpty());
    EXPECT_FALSE(read.chord.IsSet());
    EXPECT_TRUE(read.scale.Name().IsEmpty());

    // Every cut of a whole tree reads or fails cleanly (a child count the rest cannot hold fails).
    const std::vector<uint8> whole = recordOf(*original);
    for (int32 size = 0; size < int32(whole.size()); ++size) {
        PBuffer part = viewOf(whole, size);
        SongFragment tree;
        const status_t status = tree.Read(part);
        EXPECT_TRUE(status == 0 || status == -1) << size;
        // Tag and version take five bytes, and without them there is no record at all.
        if (size < 5) {
            EXPECT_EQ(status, -1) << size;
        }
    }
}

TEST(SongFragmentRecord, Refusals)
{
    auto tree = MakeFragmentTree(1, 1, 2);
    const std::vector<uint8> good = recordOf(*tree);
    struct Case {
        const char* name;
        int32 offset;
        uint8 value;
    };
    const Case cases[] = {
        {"version 2", 4, 2},
        {"version 0", 4, 0},
        {"another tag", 0, 'x'},
    };
    for (const Case& c : cases) {
        std::vector<uint8> patched = good;
        patched[c.offset] = c.value;
        PBuffer buffer = viewOf(patched);
        SongFragment read;
        EXPECT_EQ(read.Read(buffer), -1) << c.name;
    }
    // Four bytes hold the whole tag but no version, so that is refused too.
    for (int32 size : {0, 3, 4}) {
        PBuffer buffer = viewOf(good, size);
        SongFragment read;
        EXPECT_EQ(read.Read(buffer), -1) << size;
    }

    // Five nested levels: a record below a chord.
    auto deep = MakeFragmentTree(1, 1, 1);
    SongFragment* chord = deep->ChildAt(0)->ChildAt(0)->ChildAt(0);
    // Root, part, line and chord are four levels, and this node makes the fifth.
    chord->AddChild(new SongFragment);
    const std::vector<uint8> nestedRecord = recordOf(*deep);
    PBuffer nested = viewOf(nestedRecord);
    SongFragment read;
    EXPECT_EQ(read.Read(nested), -1);
    EXPECT_EQ(read.CountChildren(), 0) << "the part whose subtree failed is not kept";
    // Four levels from a chord record down are as deep as one may go.
    const std::vector<uint8> lineRecord = recordOf(*deep->ChildAt(0)->ChildAt(0));
    PBuffer fromLine = viewOf(lineRecord);
    SongFragment line;
    EXPECT_EQ(line.Read(fromLine), 0);

    // A child count the bytes left cannot hold.
    SongFragment leaf;
    leaf.name = "leaf";
    const std::vector<uint8> leafRecord = recordOf(leaf);
    // The child count is a four-byte number with two more bytes after it. Even a count of 1 must
    // fail, since two bytes cannot hold a child's tag and version.
    const size_t countAt = leafRecord.size() - 6;
    for (int32 count : {0x7FFFFFFF, 1000, 1}) {
        std::vector<uint8> patched = leafRecord;
        std::memcpy(patched.data() + countAt, &count, 4);
        PBuffer buffer = viewOf(patched);
        SongFragment huge;
        EXPECT_EQ(huge.Read(buffer), -1) << count;
    }
}

TEST(SongFragmentRecord, AFailingChildKeepsTheChildrenBeforeIt)
{
    auto tree = MakeFragmentTree(3, 1, 1);
    std::vector<uint8> record = recordOf(*tree);
    // The third part's tag sits after the second part's record; spoil its version byte.
    int32 thirdPart = -1;
    for (int32 i = 0, seen = 0; i + 10 <= int32(record.size()); ++i) {
        // Ten bytes are compared: tag, version and the five characters of "Part ". Lines and
        // chords have other names, so the third match is the third part.
        if (std::memcmp(record.data() + i, "garf\x01Part ", 10) == 0 && ++seen == 3)
            thirdPart = i;
    }
    ASSERT_GT(thirdPart, 0);
    record[thirdPart + 4] = 9;
    PBuffer buffer = viewOf(record);
    SongFragment read;
    EXPECT_EQ(read.Read(buffer), -1);
    // The two parts read before the failure stay, complete with their lines and chords, although
    // the read as a whole reports an error.
    ASSERT_EQ(read.CountChildren(), 2);
    EXPECT_STREQ(read.ChildAt(1)->name.String(), "Part 2");
    EXPECT_EQ(read.ChildAt(1)->ChildAt(0)->CountChildren(), 1);
}
