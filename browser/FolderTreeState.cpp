// Writing and reading the folder tree's saved state.
#include "browser/FolderTreeState.h"

#include "core/PBuffer.h"

// Writes the tree's scroll position and expanded paths behind a tag and a version, and reads them
// back in the same order.
void WriteFolderTreeState(PBuffer& buffer, float scrollY, const TList<PString*>& expandedPaths)
{
    buffer.AddUInt32(kFolderTreeStateTag);
    buffer.AddInt32(kFolderTreeStateVersion);
    buffer.AddFloat(scrollY);
    buffer.AddInt32(expandedPaths.Count());
    for (const PString* path : expandedPaths)
        buffer.AddString(*path);
}

status_t ReadFolderTreeState(PBuffer& buffer, float& scrollY, TList<PString*>& expandedPaths)
{
    const int32 start = buffer.Position();
    uint32 tag = 0;
    int32 version = 0;
    if (buffer.Remaining() >= 8)
        buffer.ReadUInt32(tag).ReadInt32(version);
    if (tag != kFolderTreeStateTag || version != kFolderTreeStateVersion) {
        // Puts the buffer back where it was, leaving the outputs untouched.
        buffer.SetPosition(start);
        return -1;
    }
    int32 count = 0;
    buffer.ReadFloat(scrollY).ReadInt32(count);
    // A count beyond the data stops at the buffer's end, and a negative one adds nothing. New
    // strings are appended to what the list holds.
    for (int32 i = 0; i < count && buffer.Remaining() > 0; i++)
        expandedPaths.Add(new PString(buffer.ReadNewString()));
    return 0;
}
