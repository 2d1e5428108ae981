// SongFragment: copies of subtrees, marks for the clipboard, splitting a chord or a line,
// joining neighbours, and rescaling lines to another time signature.
#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// A node the tree no longer holds: kept with its song, which lookups of other threads and
// change markers may still name; freed at once when it belongs to no song.
void retire(SongFragment* node)
{
    if (node->song != nullptr)
        node->song->RetireFragment(node);
    else
        delete node;
}

// Multiplies in 64 bits before dividing, which keeps the precision and avoids overflow: tick 1440
// going from a bar of 1920 to one of 1440 gives 1080, then rounded to the beat. oldBar must not be
// 0.
int32 scaleTick(int32 tick, int32 newBar, int32 oldBar, int32 beat)
{
    return RoundTickToGrid(SaturateToInt32(int64(tick) * newBar / oldBar), beat);
}

} // namespace

// The assignment leaves the child list out, so the children are cloned one by one, and AddChild
// points each clone at its new parent. Each level of the recursion clears its own mark.
SongFragment* SongFragment::Clone(const SongFragment* source) const
{
    const SongFragment* from = source != nullptr ? source : this;
    auto* copy = new SongFragment;
    *copy = *from;
    copy->marked = false;
    for (int32 i = 0; i < from->CountChildren(); ++i)
        copy->AddChild(from->ChildAt(i)->Clone(nullptr));
    return copy;
}

SongFragment* SongFragment::CloneRenamed(const SongFragment* source) const
{
    SongFragment* copy = Clone(source);
    copy->ForEach([](SongFragment* node) { node->name = "Cloned"; });
    return copy;
}

void SongFragment::SetMarks(SongFragment* start)
{
    (start != nullptr ? start : this)->ForEach([](SongFragment* node) { node->marked = true; });
}

void SongFragment::ClearMarks(SongFragment* start)
{
    (start != nullptr ? start : this)->ForEach([](SongFragment* node) { node->marked = false; });
}

void SongFragment::MarkRange(int32 fromTick, int32 toTick)
{
    ForEach([fromTick, toTick](SongFragment* node) {
        // Parts and lines overlapping the range are marked along with their chords; CollectMarked
        // picks the wanted depths later. A node that merely touches either end is not marked.
        if (int64(fromTick) < int64(node->position) + node->length && node->position < toTick)
            node->marked = true;
    });
}

void SongFragment::CollectMarked(TList<SongFragment*>& list, int32 lowestDepth, int32 highestDepth)
{
    ForEach([&](SongFragment* node) {
        if (node->marked && node->depth >= lowestDepth && node->depth <= highestDepth)
            list.Add(node);
    });
}

bool SongFragment::SplitAt(int32 offset, SongFragment** newFragment)
{
    // An offset at either end would leave a piece without length.
    if (offset <= 0 || offset >= length || parent == nullptr)
        return false;
    auto* piece = new SongFragment;
    piece->name = parent->NextChildName();
    piece->depth = depth;
    piece->parent = parent;
    piece->song = song;
    piece->chord = chord;
    piece->scale = scale;
    piece->tempo = tempo;
    piece->timeSignature = timeSignature;
    // With a chord at 960 of length 1920 and an offset of 480, the new piece starts at 1440 with
    // length 1440 and this node keeps 480. The piece's length must be taken before this node is
    // shortened.
    piece->position = SaturateToInt32(int64(position) + offset);
    piece->length = length - offset;
    length = offset;
    parent->InsertChildAfter(piece, this);
    if (newFragment != nullptr)
        *newFragment = piece;
    if (song != nullptr) {
        song->MarkTreeChanged();
        song->UpdateTree();
    }
    return true;
}

SongFragment* SongFragment::SplitChildAt(int32 tick)
{
    SongFragment* child = nullptr;
    for (int32 i = 0; i < CountChildren() && child == nullptr; ++i) {
        SongFragment* candidate = ChildAt(i);
        // A child without length holds its own start tick; the half-open test would never match
        // it.
        const bool holds = candidate->length == 0
            ? candidate->position == tick
            : tick >= candidate->position && int64(tick) < int64(candidate->position) + candidate->length;
        if (holds)
            child = candidate;
    }
    // A child already starting at the tick needs no cut and comes back as it is.
    if (child == nullptr || child->position == tick)
        return child;
    auto* piece = new SongFragment;
    *piece = *child;
    piece->position = tick;
    // Must come before the child is shortened, since it uses the child's old length.
    piece->length = SaturateToInt32(int64(child->position) + child->length - tick);
    child->length = tick - child->position;
    InsertChildAfter(piece, child);
    // Set after the copy, so that this mark is not passed on to the right piece.
    child->mergeable = true;
    return piece;
}

bool SongFragment::SplitLine(int32 tick)
{
    if (depth != kLineDepth || parent == nullptr)
        return false;
    const int64 lineEnd = int64(position) + length;
    if (tick > lineEnd)
        return false;
    if (tick == lineEnd)
        return true;
    // Cloning brings over the line's own chord, scale, tempo and other settings; the cloned chords
    // are dropped because the originals move across below.
    SongFragment* newLine = Clone(nullptr);
    newLine->DeleteChildren();
    newLine->name = parent->NextChildName();
    parent->InsertChildAfter(newLine, this);
    // The change is announced but no update runs yet: the new line is still empty, and an update
    // would prune it.
    if (song != nullptr)
        song->MarkTreeChanged();
    SongFragment* first = SplitChildAt(tick);
    if (first == nullptr)
        return false;
    const int32 firstIndex = IndexOfChild(first);
    // Taking a child shifts the later ones down, so the index stays the same. With chords A, B, C
    // and the cut at B, index 1 yields B, then C, and A stays.
    while (CountChildren() > firstIndex)
        newLine->AddChild(TakeChildAt(firstIndex));
    return true;
}

bool SongFragment::JoinWith(SongFragment* other)
{
    if (other == nullptr || other == this || !children || !other->children || other->parent == nullptr)
        return false;
    const bool nextSibling = other->parent == parent && parent != nullptr &&
        parent->IndexOfChild(other) == parent->IndexOfChild(this) + 1;
    const bool firstOfOtherParent = other->parent != parent && other->parent->IndexOfChild(other) == 0;
    if (!nextSibling && !firstOfOtherParent)
        return false;
    // Taking from the front and appending keeps the order: A, B joined with C, D gives A, B, C, D.
    // The other node is empty by the time it is retired, so no moved child goes with it.
    while (other->CountChildren() > 0)
        AddChild(other->TakeChildAt(0));
    SongFragment* otherParent = other->parent;
    otherParent->TakeChildAt(otherParent->IndexOfChild(other));
    retire(other);
    if (song != nullptr)
        song->MarkTreeChanged();
    return true;
}

void SongFragment::RescaleToSignature(Signature oldSignature, Signature newSignature, bool keepLength)
{
    if (depth >= kChordDepth || CountChildren() == 0)
        return;
    if (depth < kLineDepth) {
        for (int32 i = 0; i < CountChildren(); ++i)
            ChildAt(i)->RescaleToSignature(oldSignature, newSignature, keepLength);
        return;
    }
    const int32 oldBar = oldSignature.GetTicksPerBar();
    const int32 newBar = newSignature.GetTicksPerBar();
    const int32 beat = newSignature.GetDenominatorTicks();
    const int32 oldLength = length;
    const int32 newLength = scaleTick(length, newBar, oldBar, beat);
    // Read before the loop below rewrites the positions; afterwards it would be scaled twice.
    const int32 firstPosition = scaleTick(ChildAt(0)->position, newBar, oldBar, beat);
    // Starts are rounded and lengths then derived from the gaps between them, so the chords stay
    // adjoining and rounding errors do not add up along the line.
    for (int32 i = 0; i < CountChildren(); ++i)
        ChildAt(i)->position = scaleTick(ChildAt(i)->position, newBar, oldBar, beat);
    const int64 lineEnd = int64(firstPosition) + newLength;
    for (int32 i = 0; i < CountChildren(); ++i) {
        SongFragment* chordNode = ChildAt(i);
        const int64 end = i + 1 < CountChildren() ? int64(ChildAt(i + 1)->position) : lineEnd;
        chordNode->length = SaturateToInt32(end - chordNode->position);
    }
    // A chord squeezed to nothing leaves the line; so does one the rounding of the line's end
    // overtook, which would otherwise have a negative length.
    for (int32 i = 0; i < CountChildren(); ++i) {
        // The next chord moves into the freed index, so the counter steps back to visit it.
        if (ChildAt(i)->length <= 0)
            retire(TakeChildAt(i--));
    }
    length = newLength;
    if (!keepLength || CountChildren() == 0)
        return;
    length = oldLength;
    // Shorter bars pulled the chords together, so the last one is stretched to the old end. For a
    // line of 3840 whose chords now start at 0 and 1440, the last gets 2400.
    if (newBar < oldBar) {
        SongFragment* last = ChildAt(CountChildren() - 1);
        last->length = SaturateToInt32(int64(oldLength) + ChildAt(0)->position - last->position);
        return;
    }
    int64 sum = 0;
    for (int32 i = 0; i < CountChildren(); ++i) {
        SongFragment* chordNode = ChildAt(i);
        // With longer bars the chords now overrun the kept length: those starting at or past it
        // leave, and the one crossing it is cut. Two chords of 2880 in a line of 3840 become 2880
        // and 960.
        if (sum >= oldLength) {
            retire(TakeChildAt(i--));
            continue;
        }
        if (sum + chordNode->length > oldLength)
            chordNode->length = SaturateToInt32(oldLength - sum);
        sum += chordNode->length;
    }
}
