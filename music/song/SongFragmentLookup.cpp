// SongFragment: lookup by tick, name, path and path code, and walks over the tree.
#include "music/song/SongFragment.h"

#include <cstring>
#include <vector>

namespace {

// The nodes from the root's child down to the node (empty for the root).
std::vector<SongFragment*> chainBelowRoot(SongFragment* node)
{
    std::vector<SongFragment*> chain;
    // Inserting at the front turns the upward walk into root-first order, which the path builders
    // rely on.
    for (; node->parent != nullptr; node = node->parent)
        chain.insert(chain.begin(), node);
    return chain;
}

} // namespace

SongFragment* SongFragment::FindAt(int32 tick)
{
    // Children are asked before the node itself, so the deepest fragment covering the tick wins.
    for (int32 i = 0; i < CountChildren(); ++i) {
        if (SongFragment* found = ChildAt(i)->FindAt(tick))
            return found;
    }
    // The end is exclusive: position 960 with length 480 covers 960 to 1439, and a length of 0
    // covers nothing. The 64-bit sum cannot overflow near the top of the range.
    if (tick >= position && int64(tick) < int64(position) + length)
        return this;
    return nullptr;
}

SongFragment* SongFragment::FindByName(const char* nameToFind)
{
    // The node itself comes first, then its children in order, so among equal names the first in
    // depth-first order is returned.
    if (GetLineName().Equals(nameToFind))
        return this;
    for (int32 i = 0; i < CountChildren(); ++i) {
        if (SongFragment* found = ChildAt(i)->FindByName(nameToFind))
            return found;
    }
    return nullptr;
}

SongFragment* SongFragment::FindByPath(const char* path)
{
    if (path == nullptr)
        return this;
    SongFragment* node = this;
    for (;;) {
        // A leading slash is skipped but does not lead to the root: the path is always taken from
        // this node. An empty path, "/" and a trailing slash end at the node reached so far.
        if (*path == '/')
            ++path;
        if (*path == 0)
            return node;
        const char* slash = std::strchr(path, '/');
        const size_t componentLength = slash ? size_t(slash - path) : std::strlen(path);
        SongFragment* next = nullptr;
        for (int32 i = 0; i < node->CountChildren() && next == nullptr; ++i) {
            // Lengths are compared first, so "Part 1" does not match the component "Part 12".
            // Among siblings of the same name the first is taken, and the search does not come
            // back to try another.
            const PString& childName = node->ChildAt(i)->GetLineName();
            if (size_t(childName.Length()) == componentLength
                && std::memcmp(childName.String(), path, componentLength) == 0)
                next = node->ChildAt(i);
        }
        if (next == nullptr)
            return nullptr;
        node = next;
        path += componentLength;
    }
}

PString SongFragment::GetPath()
{
    const std::vector<SongFragment*> chain = chainBelowRoot(this);
    if (chain.empty())
        return PString("/");
    PString path;
    for (SongFragment* node : chain) {
        path.AppendChar('/');
        path.AppendString(node->GetLineName());
    }
    return path;
}

PString SongFragment::GetDisplayPath()
{
    PString path("\"");
    // The chain leaves the root out, so its name is added separately.
    path.AppendString(GetRoot()->name);
    path.AppendChar('"');
    for (SongFragment* node : chainBelowRoot(this)) {
        path.Append("\xE2\x96\xB8"); // U+25B8 in UTF-8
        path.AppendString(node->GetLineName());
    }
    return path;
}

bool SongFragment::Contains(const SongFragment* fragment) const
{
    // Starts at the fragment itself, so a node contains itself; null gives false.
    for (; fragment != nullptr; fragment = fragment->parent) {
        if (fragment == this)
            return true;
    }
    return false;
}

bool SongFragment::IsDescendantOf(const SongFragment* fragment) const
{
    // Starts at the parent, so unlike with Contains a node is not its own descendant.
    for (const SongFragment* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == fragment)
            return true;
    }
    return false;
}

SongFragment* SongFragment::GetRoot()
{
    SongFragment* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return node;
}

int32 SongFragment::GetPathCode() const
{
    uint32 code = 0;
    for (const SongFragment* node = this; node->parent != nullptr; node = node->parent)
        code = (code << 8) | (uint32(node->parent->IndexOfChild(node) + 1) & 0xFF);
    return int32(code);
}

SongFragment* SongFragment::FromPathCode(int32 code)
{
    SongFragment* node = GetRoot();
    for (int32 level = 0; level < 3; ++level) {
        // Reads the lowest byte first, which is the way down from the root: 0x030102 takes child
        // 1, then 0, then 2. Code 0 gives the root, and an index with no child gives null.
        const int32 index = (code >> (8 * level)) & 0xFF;
        if (index == 0)
            break;
        node = node->ChildAt(index - 1);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

void SongFragment::CollectByDepth(TList<SongFragment*>& list, int32 lowest, int32 highest)
{
    if (depth >= lowest && depth <= highest)
        list.Add(this);
    // Depth grows downwards, so nothing below this level can still be in the range.
    if (depth >= highest)
        return;
    for (int32 i = 0; i < CountChildren(); ++i)
        ChildAt(i)->CollectByDepth(list, lowest, highest);
}

bool SongFragment::Equals(SongFragment* other)
{
    // Compares the node's own values only; name, length, text and children do not count.
    return other != nullptr && depth == other->depth && tempo == other->tempo
        && timeSignature == other->timeSignature && chord.IsSame(&other->chord)
        && scale.Equals(&other->scale);
}

bool SongFragment::HasTimeSignature() const
{
    // Looks down the tree rather than up, so a signature inherited from an ancestor does not
    // count.
    if (timeSignature.IsValid())
        return true;
    for (int32 i = 0; i < CountChildren(); ++i) {
        if (ChildAt(i)->HasTimeSignature())
            return true;
    }
    return false;
}

bool SongFragment::HasChildNamed(const char* childName) const
{
    for (int32 i = 0; i < CountChildren(); ++i) {
        // Checks direct children only, by their stored name rather than GetLineName.
        if (ChildAt(i)->name.Equals(childName))
            return true;
    }
    return false;
}
