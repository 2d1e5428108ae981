// Fuzzes the 'frag' reader: a tree that reads, written, read and written again gives the same
// bytes twice, and the lookups over it stay inside the tree.
#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/song/SongFragment.h"

namespace {

// A path code holds each level's index in one byte.
bool pathCodeFits(const SongFragment* node)
{
    for (; node->parent != nullptr; node = node->parent) {
        if (node->parent->IndexOfChild(node) >= 255)
            return false;
    }
    return true;
}

void exerciseLookups(SongFragment& root)
{
    root.ForEach([&](SongFragment* node) {
        FuzzCheck(node->depth >= 0 && node->depth <= SongFragment::kChordDepth);
        if (pathCodeFits(node))
            FuzzCheck(root.FromPathCode(node->GetPathCode()) == node);
        // Names may hold '/' or repeat: a path finds a node of that path, or none. A path that
        // ends in an empty name reads as its parent's.
        const PString path = node->GetPath();
        SongFragment* found = root.FindByPath(path.String());
        if (found != nullptr && !path.EndsWith("/"))
            FuzzCheck(found->GetPath().EqualsString(path));
        node->GetDisplayPath();
        node->GetScale();
        node->GetChord();
        node->GetTempo();
        Signature signature;
        node->GetTimeSignature(signature);
        PString text;
        node->GetText(text);
        node->NextChildName();
        node->FindAt(node->position);
    });
    PString dump;
    root.Dump(dump);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    SongFragment root;
    if (root.Read(input) != 0)
        return 0;
    exerciseLookups(root);

    PBuffer first;
    root.Write(first);
    PBuffer firstRecord;
    firstRecord.SetView(first.Data(), first.Position());
    SongFragment again;
    FuzzCheck(again.Read(firstRecord) == 0);
    FuzzCheck(firstRecord.Remaining() == 0);
    PBuffer second;
    again.Write(second);
    FuzzCheck(second.Position() == first.Position());
    FuzzCheck(std::memcmp(first.Data(), second.Data(), size_t(first.Position())) == 0);

    SongFragment::AssignColours(&again, true);
    again.RenumberChildren();
    return 0;
}
