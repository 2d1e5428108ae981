// SongFragment: ownership and tree building, inherited chord, scale, tempo, signature and text,
// names, paths and path codes, lookups, colours and the dump.
#include "music/song/SongFragment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "draw/ColorBlend.h"
#include "draw/ColorOKLab.h"
#include "music/song/Song.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/song/FragmentTrees.h"

namespace {

const int16 kMajorIntervals[] = {0, 2, 4, 5, 7, 9, 11};

// GetScale recognises this scale by its name and answers with one derived from the chord in force.
// The major intervals given here do not decide the result: over a minor chord the answer is a
// minor scale.
Scale autoScale()
{
    return Scale("Auto", 7, kMajorIntervals);
}

// Roots count semitones from C, so 2 is D, 7 is G and 9 is A.
BasicChord triad(int root, bool minor)
{
    BasicChord chord;
    chord.SetTriad(root, minor);
    return chord;
}

// The first chord of the first line of the first part, and the nodes above it.
struct Chain {
    // The root owns the other three nodes, and the plain pointers are valid only while the Chain
    // lives. Members are initialised in the order they are declared, so root has to stay first and
    // each node has to follow its parent.
    std::unique_ptr<SongFragment> root = MakeFragmentTree(1, 1, 1);
    SongFragment* part = root->ChildAt(0);
    SongFragment* line = part->ChildAt(0);
    SongFragment* chord = line->ChildAt(0);

    // The depth must be 0 to 3, from root to chord; it is not checked.
    SongFragment* at(int depth) const
    {
        SongFragment* nodes[] = {root.get(), part, line, chord};
        return nodes[depth];
    }
};

uint32 partColour(float hue)
{
    // Parts differ only in the hue. The top byte is set to full whatever the conversion returns,
    // so that the value can be compared with a part's stored colour.
    return HCLToColor(hue, 0.22f, 0.65f, 1.0f) | 0xFF000000;
}

std::vector<std::string> childNames(SongFragment* node)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < node->CountChildren(); ++i)
        names.emplace_back(node->ChildAt(i)->name.String());
    return names;
}

} // namespace

TEST(SongFragment, Defaults)
{
    const SongFragment fragment;
    EXPECT_TRUE(fragment.name.IsEmpty());
    EXPECT_EQ(fragment.parent, nullptr);
    EXPECT_EQ(fragment.depth, 0);
    EXPECT_EQ(fragment.song, nullptr);
    EXPECT_FALSE(fragment.marked || fragment.mergeable || fragment.extraFlag);
    EXPECT_TRUE(fragment.scale.Name().IsEmpty());
    EXPECT_EQ(fragment.tempo, 0.0f);
    EXPECT_EQ(fragment.timeSignature.numerator, 0);
    EXPECT_EQ(fragment.timeSignature.denominator, 0);
    // The combined value is 0 only if all three fields are 0.
    EXPECT_EQ(fragment.length | fragment.position | int32(fragment.colour), 0);
    EXPECT_EQ(fragment.nextHue, 160.0f);
    EXPECT_FALSE(fragment.chord.IsSet());
    // -1 is the unset value for both modes, because 0 is a real setting that overrides an
    // ancestor.
    EXPECT_EQ(fragment.chordDegreeMode, -1);
    EXPECT_EQ(fragment.voiceLeading, -1);
    EXPECT_EQ(fragment.scaleSource, nullptr);
    // The child list does not exist until a child is added, so code that reads it directly has to
    // expect null. CountChildren copes with that and gives 0.
    EXPECT_EQ(fragment.children, nullptr);
    EXPECT_EQ(fragment.CountChildren(), 0);
}

TEST(SongFragment, BuildingKeepsParentDepthAndSong)
{
    SongFragment root;
    auto* song = reinterpret_cast<Song*>(&root); // only compared, never used
    root.song = song;
    auto* a = new SongFragment;
    auto* b = new SongFragment;
    auto* c = new SongFragment;
    auto* d = new SongFragment;
    auto* e = new SongFragment;
    a->name = "a";
    b->name = "b";
    c->name = "c";
    d->name = "d";
    e->name = "e";
    root.AddChild(a);
    root.InsertChildAfter(b, a);      // a b
    root.InsertChildBefore(c, b);     // a c b
    root.InsertChildAfter(d, e);      // not a child: to the front
    root.InsertChildBefore(e, &root); // not a child: appended
    EXPECT_EQ(childNames(&root), (std::vector<std::string>{"d", "a", "c", "b", "e"}));
    // The two nodes placed by the fallback rules must be linked as completely as the others.
    for (SongFragment* child : {a, b, c, d, e}) {
        EXPECT_EQ(child->parent, &root);
        EXPECT_EQ(child->depth, 1);
        EXPECT_EQ(child->song, song);
    }
    auto* grandchild = new SongFragment;
    c->AddChild(grandchild);
    // A child's depth is its parent's plus one, taken when it is added: c is at 1, so its child is
    // at 2.
    EXPECT_EQ(grandchild->depth, 2);
    EXPECT_EQ(grandchild->song, song);

    SongFragment stranger;
    // RemoveChild deletes what it removes, so it has to ignore a node that is not its child. This
    // one lives on the stack and must never be deleted.
    root.RemoveChild(&stranger);
    EXPECT_EQ(root.CountChildren(), 5);
    root.RemoveChild(c); // deletes c and its child
    EXPECT_EQ(childNames(&root), (std::vector<std::string>{"d", "a", "b", "e"}));
    // After this call the pointers a, b, d and e are dead, as c and its child have been since the
    // removal above.
    root.DeleteChildren();
    EXPECT_EQ(root.CountChildren(), 0);
    EXPECT_NE(root.children, nullptr) << "the emptied list stays";
}

TEST(SongFragment, AttachToSongSetsSongAndDepthAndRendersChords)
{
    auto part = std::make_unique<SongFragment>();
    auto* line = new SongFragment;
    auto* chord = new SongFragment;
    part->AddChild(line);
    line->AddChild(chord);
    chord->chord = triad(2, false);
    part->scale.SetMajorOrMinor(2, false);
    Song owner;
    Song* song = &owner;
    // Until now the part was a root at depth 0, with its line at 1 and its chord at 2. Attaching
    // it at depth 1 has to move the whole subtree down by one.
    part->AttachToSong(song, 1);
    EXPECT_EQ(part->depth, 1);
    EXPECT_EQ(line->depth, 2);
    EXPECT_EQ(chord->depth, 3);
    for (SongFragment* node : {part.get(), line, chord})
        EXPECT_EQ(node->song, song);
    // Nothing rendered the notes when the triad was set on the bare chord; the count is checked
    // first because the next lines index the array.
    ASSERT_EQ(chord->chord.absoluteCount, 3);
    // The remainder by 12 drops the octave. D major has its root on 2 and its third four semitones
    // higher, on 6.
    EXPECT_EQ(chord->chord.absoluteNotes[0] % 12, 2);
    EXPECT_EQ(chord->chord.absoluteNotes[1] % 12, 6);
}

TEST(SongFragment, AssignmentCopiesEverythingButTheChildren)
{
    auto source = MakeFragmentTree(2, 1, 1);
    source->tempo = 97.5f;
    source->text = "intro";
    source->chord = triad(4, true);
    source->extraFlag = true;
    source->colour = 0xFF102030;
    SongFragment copy;
    // One child here against two in the source, so a list that was copied, shared or emptied would
    // show in the count below.
    copy.AddChild(new SongFragment);
    copy = *source;
    EXPECT_STREQ(copy.name.String(), "Composition");
    EXPECT_EQ(copy.tempo, 97.5f);
    EXPECT_STREQ(copy.text.String(), "intro");
    EXPECT_TRUE(copy.chord.IsSet());
    EXPECT_TRUE(copy.extraFlag);
    EXPECT_EQ(copy.colour, 0xFF102030u);
    EXPECT_EQ(copy.CountChildren(), 1) << "the target keeps its own children";
    EXPECT_EQ(source->CountChildren(), 2);
}

TEST(SongFragment, TempoInForce)
{
    struct Case {
        const char* name;
        // The search climbs from the chord and takes the first tempo that is set. 0, -1 and NaN
        // pass the question on to the parent, while -2 ends the search with the default of 120,
        // even under a part that is set to 90.
        float tempi[4]; // root, part, line, chord
        float expected;
        int sourceDepth; // -1: the default, source untouched
    };
    const Case cases[] = {
        {"none anywhere", {0, 0, -1.0f, 0}, 120.0f, -1},
        {"default mark under a set part", {0, 90, -2.0f, 0}, 120.0f, -1},
        {"from the part", {0, 90, 0, -1.0f}, 90.0f, 1},
        {"the nearest wins", {60, 90, 100, 0}, 100.0f, 2},
        {"own tempo", {60, 0, 0, 140}, 140.0f, 3},
        {"from the root", {80, 0, 0, 0}, 80.0f, 0},
        {"not a number inherits", {80, 0, NAN, 0}, 80.0f, 0},
    };
    for (const Case& c : cases) {
        Chain chain;
        for (int depth = 0; depth < 4; ++depth)
            chain.at(depth)->tempo = c.tempi[depth];
        SongFragment* source = nullptr;
        EXPECT_EQ(chain.chord->GetTempo(&source), c.expected) << c.name;
        EXPECT_EQ(source, c.sourceDepth < 0 ? nullptr : chain.at(c.sourceDepth)) << c.name;
        // The source argument may be left out, and the answer must not depend on it.
        EXPECT_EQ(chain.chord->GetTempo(), c.expected) << c.name;
    }
}

TEST(SongFragment, TimeSignatureInForce)
{
    struct Case {
        const char* name;
        // A signature counts only if it is usable: the denominator 3 and the numerator 17 are
        // passed over as if unset. The mark 0/-1 ends the search with 4/4, as -2 does for the
        // tempo.
        Signature signatures[4]; // root, part, line, chord
        Signature expected;
        int sourceDepth;
    };
    const Signature none{0, 0};
    const Signature defaultMark{0, int8(0xFF)};
    const Case cases[] = {
        {"none anywhere", {none, none, none, none}, {4, 4}, -1},
        {"default mark under 3/4", {none, {3, 4}, defaultMark, none}, {4, 4}, -1},
        {"7/3 inherits", {none, {3, 4}, {7, 3}, none}, {3, 4}, 1},
        {"own 6/8", {{5, 4}, {3, 4}, none, {6, 8}}, {6, 8}, 3},
        {"from the root", {{5, 4}, none, {17, 4}, none}, {5, 4}, 0},
    };
    for (const Case& c : cases) {
        Chain chain;
        for (int depth = 0; depth < 4; ++depth)
            chain.at(depth)->timeSignature = c.signatures[depth];
        SongFragment* source = nullptr;
        // No case expects 1/1, so a result that was never written would be noticed.
        Signature out{1, 1};
        const Signature returned = chain.chord->GetTimeSignature(out, &source);
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(returned, c.expected) << c.name;
        EXPECT_EQ(source, c.sourceDepth < 0 ? nullptr : chain.at(c.sourceDepth)) << c.name;
    }
    Chain chain;
    EXPECT_FALSE(chain.root->HasTimeSignature());
    // HasTimeSignature looks down the tree, not up: a chord's 7/8 makes the root answer true,
    // while its unusable 7/3 does not.
    chain.chord->timeSignature = {7, 3};
    EXPECT_FALSE(chain.root->HasTimeSignature());
    chain.chord->timeSignature = {7, 8};
    EXPECT_TRUE(chain.root->HasTimeSignature());
    EXPECT_FALSE(chain.part->HasChildNamed("Line 2"));
    EXPECT_TRUE(chain.part->HasChildNamed("Line 1"));
}

TEST(SongFragment, ScaleAndChordInForce)
{
    TestScales scales;
    {
        Chain chain;
        SongFragment* source = nullptr;
        const Scale* scale = chain.chord->GetScale(&source);
        EXPECT_STREQ(scale->Name().String(), "Major");
        EXPECT_EQ(scale->GetRoot(), 0);
        EXPECT_EQ(source, nullptr);
        EXPECT_STREQ(chain.chord->GetChord()->name.String(), "Major");
        EXPECT_EQ(chain.chord->GetChord()->GetRoot(), 0);
    }
    {
        Chain chain;
        chain.part->scale.SetMajorOrMinor(2, true);
        // A scale without a name counts as unset, so the line is skipped and the part's scale
        // applies.
        chain.line->scale.SetName(""); // no scale
        chain.line->chord = triad(7, false);
        SongFragment* source = nullptr;
        const Scale* scale = chain.chord->GetScale(&source);
        // Comparing addresses shows that the ancestor's own scale is returned, not a copy. The
        // chord below is returned in the same way.
        EXPECT_EQ(scale, &chain.part->scale);
        EXPECT_EQ(source, chain.part);
        EXPECT_EQ(chain.chord->GetChord(), &chain.line->chord);
    }
    {
        // "Auto" follows the chord in force: "Minor" on A gives that minor scale.
        Chain chain;
        chain.root->scale = autoScale();
        chain.root->chord = triad(9, true);
        SongFragment* source = nullptr;
        const Scale* scale = chain.chord->GetScale(&source);
        // The source is the fragment that holds "Auto", although the scale returned is not the one
        // stored there.
        EXPECT_EQ(source, chain.root.get());
        EXPECT_STREQ(scale->Name().String(), "Minor");
        EXPECT_EQ(scale->GetRoot(), 9);
        EXPECT_TRUE(scale->IsValid());
        // Twelve is C, the minor third above A; thirteen would be the major third and must be
        // missing.
        EXPECT_TRUE(scale->Contains(9 + 3) && !scale->Contains(9 + 4));
        EXPECT_STREQ(chain.root->scale.Name().String(), "Auto") << "the stored scale stays";
        // A chord nearer the asking node wins.
        chain.line->chord = triad(2, false);
        EXPECT_EQ(chain.chord->GetScale()->GetRoot(), 2);
        EXPECT_STREQ(chain.chord->GetScale()->Name().String(), "Major");
    }
    {
        Chain chain;
        chain.root->scale = autoScale();
        const Scale* scale = chain.chord->GetScale();
        EXPECT_STREQ(scale->Name().String(), "Major") << "derived from the default major triad";
        EXPECT_EQ(scale->GetRoot(), 0);
    }
}

TEST(SongFragment, DegreeModeAndTextInForce)
{
    Chain chain;
    EXPECT_EQ(chain.chord->GetChordDegreeMode(), -1);
    chain.root->chordDegreeMode = 1;
    EXPECT_EQ(chain.chord->GetChordDegreeMode(), 1);
    // 0 is a setting of its own and hides the root's 1; only -1 inherits.
    chain.line->chordDegreeMode = 0;
    EXPECT_EQ(chain.chord->GetChordDegreeMode(), 0);

    // The old content shows that GetText empties the string when no node has a text.
    PString text("stale");
    SongFragment* source = nullptr;
    chain.chord->GetText(text, &source);
    EXPECT_STREQ(text.String(), "");
    // With no text anywhere the source is the root, whereas tempo, signature and scale leave it
    // null when the default applies.
    EXPECT_EQ(source, chain.root.get());
    chain.part->text = "Verse";
    chain.chord->GetText(text, &source);
    EXPECT_STREQ(text.String(), "Verse");
    EXPECT_EQ(source, chain.part);
}

TEST(SongFragment, NextChildName)
{
    struct Case {
        int depth;
        // The first free name is used, not the number of children plus one: with "Part 1" and
        // "Part 3" present, the next is "Part 2". Other names, such as "Intro", take up no number.
        // Chords use the 26 letters and then go on with A1 and A2.
        std::vector<const char*> children;
        const char* expected;
    };
    std::vector<const char*> allLetters;
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
        "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    allLetters.assign(std::begin(kLetters), std::end(kLetters));
    std::vector<const char*> lettersAndA1 = allLetters;
    lettersAndA1.push_back("A1");
    const Case cases[] = {
        {0, {}, "Part 1"},
        {0, {"Part 1", "Part 3"}, "Part 2"},
        {0, {"Part 2", "Intro"}, "Part 1"},
        {1, {"Line 1"}, "Line 2"},
        {2, {}, "A"},
        {2, {"A", "C"}, "B"},
        {2, allLetters, "A1"},
        {2, lettersAndA1, "A2"},
        {3, {}, ""},
    };
    for (const Case& c : cases) {
        SongFragment node;
        // The kind of name depends on the parent's depth. This node stands alone, so its depth is
        // set by hand: 0 names parts, 1 lines and 2 chords, and a chord at depth 3 has no names to
        // give.
        node.depth = c.depth;
        for (const char* name : c.children) {
            auto* child = new SongFragment;
            child->name = name;
            node.AddChild(child);
        }
        EXPECT_STREQ(node.NextChildName().String(), c.expected) << c.depth << " with " << c.children.size();
    }
}

TEST(SongFragment, RenumberChildrenAndLineNames)
{
    // 28 chords are two more than the alphabet has letters, so the names run on to A1 and A2.
    auto root = MakeFragmentTree(2, 2, 28);
    SongFragment* line = root->ChildAt(0)->ChildAt(1);
    for (int32 i = 0; i < line->CountChildren(); ++i)
        line->ChildAt(i)->name = "x";
    line->RenumberChildren();
    const std::vector<std::string> names = childNames(line);
    EXPECT_EQ(names.front(), "A");
    EXPECT_EQ(names[25], "Z");
    EXPECT_EQ(names[26], "A1");
    EXPECT_EQ(names[27], "A2");

    root->ChildAt(1)->name = "Chorus";
    // Renumbering overwrites names given by hand, so "Chorus" is lost.
    root->RenumberChildren();
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"Part 1", "Part 2"}));

    // A line is named by its place, whatever it was called.
    line->name = "Bridge";
    // Asking for the name also stores it: "Bridge" is gone from the line afterwards, as the next
    // check shows.
    EXPECT_STREQ(line->GetLineName().String(), "Line 2");
    EXPECT_STREQ(line->name.String(), "Line 2");
    SongFragment* part = root->ChildAt(0);
    part->name = "Verse";
    EXPECT_STREQ(part->GetLineName().String(), "Verse") << "only lines are renamed";
}

TEST(SongFragment, PathsAndLookups)
{
    auto root = MakeFragmentTree(2, 2, 3);
    SongFragment* chordB = root->ChildAt(0)->ChildAt(1)->ChildAt(1);
    // The path leaves out the root's name, so the root itself is just a slash. The display path
    // does include it, in quotes.
    EXPECT_STREQ(chordB->GetPath().String(), "/Part 1/Line 2/B");
    EXPECT_STREQ(root->GetPath().String(), "/");
    // The three escaped bytes are the UTF-8 form of a small right-pointing triangle. The last B
    // stands in its own literal because it would otherwise be read as another hex digit.
    EXPECT_STREQ(chordB->GetDisplayPath().String(), "\"Composition\"\xE2\x96\xB8Part 1\xE2\x96\xB8Line 2\xE2\x96\xB8" "B");
    EXPECT_STREQ(root->GetDisplayPath().String(), "\"Composition\"");

    struct Case {
        const char* path;
        SongFragment* expected;
    };
    // Names far longer than any in the tree must simply not be found, both at the first level and
    // below a part that matches. The strings have to outlive the table, which points into them.
    const std::string longPath = "/" + std::string(600, 'x');
    const std::string longUnderPart = "/Part 1/" + std::string(700, 'L');
    // A slash at either end is optional, and an empty or null path means the node that is asked. A
    // doubled slash in the middle is not skipped: it stands for an empty name, which no child has.
    const Case cases[] = {
        {"/Part 1/Line 2/B", chordB},
        {"Part 1/Line 2/B", chordB},
        {"/Part 1/Line 2/B/", chordB},
        {"", root.get()},
        {"/", root.get()},
        {nullptr, root.get()},
        {"/Part 2", root->ChildAt(1)},
        {"/Part 3", nullptr},
        {"/Part 1//Line 2", nullptr},
        {"/Part 1/Line 2/D", nullptr},
        {"/Part 1/Line 2/B/A", nullptr},
        {longPath.c_str(), nullptr},
        {longUnderPart.c_str(), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->FindByPath(c.path), c.expected) << (c.path ? c.path : "null");
    // A path is followed from the node that is asked, so here it begins with the line.
    EXPECT_EQ(root->ChildAt(0)->FindByPath("Line 2/B"), chordB);

    EXPECT_EQ(root->FindByName("Composition"), root.get());
    // Several nodes share a name, and the first in reading order is returned: this is the line in
    // Part 1, not the one in Part 2. The search includes the node it starts from.
    EXPECT_EQ(root->FindByName("Line 2"), root->ChildAt(0)->ChildAt(1));
    EXPECT_EQ(root->FindByName("C"), root->ChildAt(0)->ChildAt(0)->ChildAt(2));
    EXPECT_EQ(root->ChildAt(1)->FindByName("A"), root->ChildAt(1)->ChildAt(0)->ChildAt(0));
    EXPECT_EQ(root->FindByName("Part 9"), nullptr);

    EXPECT_TRUE(root->Contains(chordB));
    // A node contains itself but is not its own descendant, as the checks below show.
    EXPECT_TRUE(chordB->Contains(chordB));
    EXPECT_FALSE(root->ChildAt(1)->Contains(chordB));
    EXPECT_FALSE(chordB->Contains(root.get()));
    EXPECT_TRUE(chordB->IsDescendantOf(root.get()));
    EXPECT_TRUE(chordB->IsDescendantOf(root->ChildAt(0)));
    EXPECT_FALSE(chordB->IsDescendantOf(chordB));
    EXPECT_FALSE(chordB->IsDescendantOf(root->ChildAt(1)));
    EXPECT_EQ(chordB->GetRoot(), root.get());
    EXPECT_EQ(root->GetRoot(), root.get());
}

TEST(SongFragment, PathCodesBothWays)
{
    auto root = MakeFragmentTree(3, 2, 3);
    SongFragment* chordB = root->ChildAt(0)->ChildAt(1)->ChildAt(1);
    EXPECT_EQ(chordB->GetPathCode(), 1 | 2 << 8 | 2 << 16);
    EXPECT_EQ(root->ChildAt(2)->GetPathCode(), 3);
    EXPECT_EQ(root->GetPathCode(), 0);
    // A code is followed from the root whichever node is asked, and 0 is the root itself.
    EXPECT_EQ(chordB->FromPathCode(0), root.get());
    std::vector<SongFragment*> nodes;
    root->ForEach([&](SongFragment* node) { nodes.push_back(node); });
    EXPECT_EQ(nodes.size(), 1u + 3 + 6 + 18);
    for (SongFragment* node : nodes)
        EXPECT_EQ(chordB->FromPathCode(node->GetPathCode()), node) << node->GetPath().String();
    // Each of these goes one past the last child: a fourth of three parts, a third of two lines, a
    // fourth of three chords.
    EXPECT_EQ(root->FromPathCode(4), nullptr);
    EXPECT_EQ(root->FromPathCode(1 | 3 << 8), nullptr);
    EXPECT_EQ(root->FromPathCode(1 | 1 << 8 | 4 << 16), nullptr);
    // The line's byte is 0, so the walk ends at the second part and the 3 for the chord is never
    // used.
    EXPECT_EQ(root->FromPathCode(2 | 0 << 8 | 3 << 16), root->ChildAt(1)) << "a zero byte stops";
}

TEST(SongFragment, FindAtAndCollectByDepth)
{
    auto root = MakeFragmentTree(2, 1, 2);
    // Positions as the layout gives them: each chord a bar, lines and parts their sums.
    int32 tick = 0;
    // No song lays out this tree, so the chords are placed one after another by hand. Each is 1024
    // ticks long, which puts the second part at 2048.
    root->ForEach([&](SongFragment* node) {
        if (node->depth == 3) {
            node->position = tick;
            tick += node->length;
        }
    });
    for (int32 p = 0; p < 2; ++p) {
        SongFragment* part = root->ChildAt(p);
        SongFragment* line = part->ChildAt(0);
        line->position = part->position = line->ChildAt(0)->position;
        line->length = part->length = 2048;
    }
    root->length = 4096;
    struct Case {
        int32 tick;
        const char* path;
    };
    const Case cases[] = {
        {0, "/Part 1/Line 1/A"}, {1023, "/Part 1/Line 1/A"}, {1024, "/Part 1/Line 1/B"},
        {2048, "/Part 2/Line 1/A"}, {4095, "/Part 2/Line 1/B"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(root->FindAt(c.tick)->GetPath().String(), c.path) << c.tick;
    // A range includes its first tick but not its end: 1024 belongs to the second chord, and 4096
    // is already outside the tree.
    EXPECT_EQ(root->FindAt(4096), nullptr);
    EXPECT_EQ(root->FindAt(-1), nullptr);
    // A line longer than its chords answers where they end.
    root->ChildAt(1)->ChildAt(0)->length = 3000;
    root->length = 5000;
    EXPECT_EQ(root->FindAt(4500), root->ChildAt(1)->ChildAt(0));

    TList<SongFragment*> chords;
    // Both depth limits are included, so 3 to 3 gives the chords alone.
    root->CollectByDepth(chords, 3, 3);
    ASSERT_EQ(chords.Count(), 4);
    EXPECT_STREQ(chords.ItemAt(2)->GetPath().String(), "/Part 2/Line 1/A");
    TList<SongFragment*> upper;
    root->CollectByDepth(upper, 0, 2);
    ASSERT_EQ(upper.Count(), 5);
    EXPECT_EQ(upper.ItemAt(0), root.get());
    // Parents come before their children: root, first part, its line, then the second part and its
    // line.
    EXPECT_EQ(upper.ItemAt(2), root->ChildAt(0)->ChildAt(0));
    TList<SongFragment*> parts;
    root->CollectByDepth(parts, 1, 1);
    EXPECT_EQ(parts.Count(), 2);
}

TEST(SongFragment, Colours)
{
    auto root = MakeFragmentTree(7, 3, 2);
    // The hue starts at 160 and moves on by 45 for each part, wrapping at 360: 340 + 45 = 385
    // gives 25.
    const float hues[] = {160, 205, 250, 295, 340, 25, 70};
    for (int32 p = 0; p < 7; ++p) {
        SongFragment* part = root->ChildAt(p);
        const uint32 colour = partColour(hues[p]);
        EXPECT_EQ(part->colour, colour) << p;
        EXPECT_EQ(part->ChildAt(0)->colour, colour);
        // Lines alternate within a part. The first and third take its colour, the second the same
        // colour blended with a translucent white.
        EXPECT_EQ(part->ChildAt(1)->colour, BlendColors(colour, 0x50FFFFFF));
        EXPECT_NE(part->ChildAt(1)->colour, colour);
        EXPECT_EQ(part->ChildAt(2)->colour, colour);
        EXPECT_EQ(part->ChildAt(1)->ChildAt(0)->colour, 0u) << "adding a chord colours nothing";
    }
    // The stored hue is not wrapped: after seven parts it stands at 475.
    EXPECT_EQ(root->nextHue, 160.0f + 7 * 45.0f);

    // Forced, the hues start again and every node is coloured, chords included.
    root->ChildAt(0)->colour = 0xFF000001;
    SongFragment* line = root->ChildAt(2)->ChildAt(1);
    SongFragment::AssignColours(root.get(), true);
    EXPECT_EQ(root->ChildAt(0)->colour, partColour(160));
    EXPECT_EQ(root->ChildAt(2)->colour, partColour(250));
    for (int32 c = 0; c < line->CountChildren(); ++c)
        SongFragment::AssignColours(line->ChildAt(c), false);
    // Chords alternate in the same way, starting from their line's colour. This line is itself a
    // blended one, so its second chord is blended twice.
    EXPECT_EQ(line->ChildAt(0)->colour, line->colour);
    EXPECT_EQ(line->ChildAt(1)->colour, BlendColors(line->colour, 0x50FFFFFF));

    // A part added later takes the next hue; without force a coloured part keeps its colour.
    SongFragment* extra = AddNamedChild(*root);
    // Forcing started again at 160 and used seven hues, so the next is 475, which wraps to 115.
    EXPECT_EQ(extra->colour, partColour(160 + 7 * 45 - 360));
    root->ChildAt(1)->colour = 0xFF123456;
    SongFragment::AssignColours(root.get(), false);
    EXPECT_EQ(root->ChildAt(1)->colour, 0xFF123456u);

    // A detached part has no hue to take; its lines wait for it.
    SongFragment loose;
    loose.depth = 1;
    SongFragment* looseLine = AddNamedChild(loose);
    EXPECT_EQ(loose.colour, 0u);
    EXPECT_EQ(looseLine->colour, 0u);
}

TEST(SongFragment, Dump)
{
    auto root = MakeFragmentTree(1, 1, 2);
    SongFragment* part = root->ChildAt(0);
    // The dump divides ticks by 256, so 512 is printed as 2 and 2048 as 8.
    part->position = 512;
    part->length = 2048;
    PString text;
    root->Dump(text);
    const std::string dump = text.String();
    // One line for each node: root, part, line and two chords.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 5);
    // Searching backwards from index 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(dump.rfind("Composition (pos=0, len=0, chord=", 0), 0u) << dump;
    // Each level is indented by two more spaces, and the newline in front ties the match to the
    // beginning of a line.
    EXPECT_NE(dump.find("\n  Part 1 (pos=2, len=8, chord="), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n    Line 1 (pos="), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n      B (pos=0, len=4, chord=Chord("), std::string::npos) << dump;
    EXPECT_NE(dump.find(", scale=, parent="), std::string::npos) << dump;
}

// Readers on two threads ask "Auto" fragments of different chords at once: each gets the scale
// of its own chord every time.
TEST(SongFragment, AutoScalesOfTwoThreadsStayApart)
{
    TestScales scales;
    // The two trees share no nodes, so any mix-up between the readers can come only from where
    // GetScale keeps the scale it derives.
    Chain minorA;
    minorA.root->scale = autoScale();
    minorA.line->chord = triad(9, true);
    Chain majorD;
    majorD.root->scale = autoScale();
    majorD.line->chord = triad(2, false);

    std::atomic<int> ready{0};
    std::atomic<int> mismatches{0};
    auto reader = [&](SongFragment* chord, int root, const char* name) {
        ++ready;
        // Each reader waits until the other has started, so that the loops really overlap instead
        // of running one after the other.
        while (ready < 2) {
        }
        for (int i = 0; i < 2000; ++i) {
            // A derived scale is returned by pointer, so it must not sit in one place shared by
            // both threads: the reader of A minor could then find root 2 or the name "Major".
            const Scale* scale = chord->GetScale();
            if (scale->GetRoot() != root || !scale->Name().Equals(name))
                ++mismatches;
        }
    };
    std::thread first(reader, minorA.chord, 9, "Minor");
    std::thread second(reader, majorD.chord, 2, "Major");
    first.join();
    second.join();
    // Read only after both joins, when no thread can still add to the count.
    EXPECT_EQ(mismatches, 0);
}
