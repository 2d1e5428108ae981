// SongFragment: ownership, tree building, names and colours.
#include "music/song/SongFragment.h"

#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/ColorOKLab.h"
#include "music/song/Song.h"

namespace {

// Keeps the tree of root, parts, lines and chords, in which each fragment owns its children and
// deletes them with itself. Children enter through one private step that sets parent, depth and
// song and then hands out colours, which depend on those links. Attaching a whole tree repeats
// depth and song for every level and refreshes the chords' notes. Default names come from a
// child's index or from the first name still free.
constexpr float kPartChroma = 0.22f;
constexpr float kPartLightness = 0.65f;
// Lines and chords at odd indexes are blended this far towards white.
constexpr uint32 kOddChildTint = 0x50FFFFFF;

} // namespace

SongFragment::SongFragment() = default;

SongFragment::~SongFragment()
{
    DeleteChildren();
}

// The children are not copied: this fragment keeps its own. parent, depth and song are taken over
// although the parent's list does not gain this fragment; adding it to a tree sets the three anew.
SongFragment& SongFragment::operator=(const SongFragment& other)
{
    if (&other == this)
        return *this;
    name = other.name;
    parent = other.parent;
    depth = other.depth;
    song = other.song;
    marked = other.marked;
    mergeable = other.mergeable;
    scale = other.scale;
    tempo = other.tempo;
    timeSignature = other.timeSignature;
    length = other.length;
    position = other.position;
    colour = other.colour;
    nextHue = other.nextHue;
    chord = other.chord;
    chordDegreeMode = other.chordDegreeMode;
    voiceLeading = other.voiceLeading;
    lastVoicedChord = other.lastVoicedChord;
    scaleSource = other.scaleSource;
    scaleChanged = other.scaleChanged;
    tempoSource = other.tempoSource;
    tempoChanged = other.tempoChanged;
    signatureSource = other.signatureSource;
    signatureChanged = other.signatureChanged;
    text = other.text;
    extraFlag = other.extraFlag;
    return *this;
}

void SongFragment::DeleteChildren()
{
    if (!children)
        return;
    for (SongFragment* child : *children)
        delete child;
    // The list itself stays, empty. Reading a song tells a root without a list from one whose list
    // is empty.
    children->MakeEmpty();
}

void SongFragment::RemoveChild(SongFragment* child)
{
    const int32 index = IndexOfChild(child);
    if (index < 0)
        return;
    children->RemoveItemAt(index);
    delete child;
}

// Ownership passes to the caller, who must add the fragment elsewhere, retire it or delete it. Its
// parent and song pointers still name the old place.
SongFragment* SongFragment::TakeChildAt(int32 index)
{
    return children ? children->RemoveItemAt(index) : nullptr;
}

int32 SongFragment::IndexOfChild(const SongFragment* child) const
{
    return children ? children->IndexOf(const_cast<SongFragment*>(child)) : -1;
}

void SongFragment::adopt(SongFragment* child, int32 index)
{
    if (!children)
        children = std::make_unique<TList<SongFragment*>>();
    children->AddItem(child, index);
    // Set before the colouring below, which reads the child's depth and parent. Only the child
    // itself is updated; AttachToSong does the same for a whole subtree.
    child->parent = this;
    child->depth = depth + 1;
    child->song = song;
    // A new part is coloured with its lines; a new line colours its part and the part's lines;
    // a new chord waits for the layout.
    if (depth == kRootDepth)
        AssignColours(child, false);
    else if (depth == kPartDepth)
        AssignColours(this, false);
}

void SongFragment::AddChild(SongFragment* child)
{
    adopt(child, -1);
}

void SongFragment::InsertChildBefore(SongFragment* child, SongFragment* before)
{
    // When before is not a child, the index is -1 and the call does the same as AddChild.
    adopt(child, IndexOfChild(before));
}

void SongFragment::InsertChildAfter(SongFragment* child, SongFragment* after)
{
    const int32 index = IndexOfChild(after);
    // When after is not a child, the new one goes to the front.
    adopt(child, index < 0 ? 0 : index + 1);
}

void SongFragment::AttachToSong(Song* owner, int32 nodeDepth)
{
    // The recursion is a method of its own so that the change markers are computed once, after the
    // whole subtree has its song and depth.
    attachSubtree(owner, nodeDepth);
    if (owner != nullptr)
        owner->ComputeChangeMarkers();
}

void SongFragment::attachSubtree(Song* owner, int32 nodeDepth)
{
    song = owner;
    depth = nodeDepth;
    for (int32 i = 0; i < CountChildren(); ++i)
        ChildAt(i)->attachSubtree(owner, nodeDepth + 1);
    if (!chord.name.IsEmpty())
        chord.UpdateAbsoluteNotes(GetScale());
}

const PString& SongFragment::GetLineName()
{
    if (depth == kLineDepth && parent != nullptr)
        name = PString::Format("Line %d", parent->IndexOfChild(this) + 1);
    return name;
}

void SongFragment::SetName(const char* textToSet)
{
    name.SetTo(textToSet);
}

PString SongFragment::NextChildName() const
{
    if (depth >= kChordDepth)
        return PString();
    // Takes the first free number, not the count plus one: with "Part 1" and "Part 3" present it
    // gives "Part 2". The loop ends because the children are finite in number.
    for (int32 number = 1;; ++number) {
        PString candidate;
        if (depth == kRootDepth)
            candidate = PString::Format("Part %d", number);
        else if (depth == kPartDepth)
            candidate = PString::Format("Line %d", number);
        else
            candidate = ChordLetterName(number - 1);
        if (!HasChildNamed(candidate.String()))
            return candidate;
    }
}

// Overwrites names that were set by hand, unlike NextChildName, which works around them.
void SongFragment::RenumberChildren()
{
    for (int32 i = 0; i < CountChildren(); ++i) {
        SongFragment* child = ChildAt(i);
        if (depth == kRootDepth)
            child->name = PString::Format("Part %d", i + 1);
        else if (depth == kPartDepth)
            child->name = PString::Format("Line %d", i + 1);
        else if (depth == kLineDepth)
            child->name = ChordLetterName(i);
    }
}

// Index 0 gives A and 25 gives Z; from 26 on it is A with a number, so 26 gives A1 and 27 gives
// A2.
PString SongFragment::ChordLetterName(int32 index)
{
    if (index < 26)
        return PString::Format("%c", 'A' + index);
    return PString::Format("A%d", index - 25);
}

// A colour of 0 means none yet, and without force only such fragments are coloured. Lines do not
// pass the call on to their chords.
void SongFragment::AssignColours(SongFragment* start, bool force)
{
    if (start->depth == kRootDepth) {
        // Starting again from the first hue gives the parts their colours by order alone, not by
        // how many were added before.
        if (force)
            start->nextHue = kFirstPartHue;
        for (int32 i = 0; i < start->CountChildren(); ++i)
            AssignColours(start->ChildAt(i), force);
        return;
    }
    SongFragment* parentNode = start->parent;
    if (parentNode == nullptr)
        return;
    if (start->depth == kPartDepth) {
        if (force || start->colour == 0) {
            const float hue = std::fmod(parentNode->nextHue, 360.0f);
            // nextHue keeps growing and is wrapped only on use: 370 is taken as 10. The alpha bits
            // make the colour opaque, and also keep it from being 0, which would read as no
            // colour.
            start->colour = HCLToColor(hue, kPartChroma, kPartLightness, 1.0f) | 0xFF000000;
            parentNode->nextHue += kPartHueStep;
        }
        for (int32 i = 0; i < start->CountChildren(); ++i)
            AssignColours(start->ChildAt(i), force);
        return;
    }
    // A parent without a colour has none to hand down yet; its own colouring comes back here.
    if (parentNode->colour == 0 || !(force || start->colour == 0))
        return;
    const bool oddIndex = parentNode->IndexOfChild(start) % 2 == 1;
    start->colour = oddIndex ? BlendColors(parentNode->colour, kOddChildTint) : parentNode->colour;
}

const Scale& DefaultSongScale()
{
    // Built on the first call and shared by all callers, so the reference stays valid after the
    // return.
    static const Scale major = [] {
        Scale scale;
        scale.SetMajor();
        return scale;
    }();
    return major;
}

const BasicChord& DefaultSongChord()
{
    static const BasicChord triad("tmp");
    return triad;
}
