// Fuzzes the folder tree's saved-state reader: any bytes are read or refused without
// reading past them; a refusal leaves the position, and what was read writes back to a
// state that reads the same.
#include <cstdint>
#include <cstring>

#include "browser/FolderTreeState.h"
#include "core/PBuffer.h"
#include "core/TObjectList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    float scrollY = 0;
    TObjectList<PString*> paths;
    if (ReadFolderTreeState(input, scrollY, paths) != 0) {
        if (input.Position() != 0 || paths.Count() != 0)
            __builtin_trap();
        return 0;
    }
    PBuffer written;
    TList<PString*> kept;
    for (PString* path : paths)
        kept.Add(path);
    WriteFolderTreeState(written, scrollY, kept);
    written.SetPosition(0);
    float again = 0;
    TObjectList<PString*> reread;
    if (ReadFolderTreeState(written, again, reread) != 0 || reread.Count() != paths.Count()
        || std::memcmp(&again, &scrollY, sizeof(float)) != 0)
        __builtin_trap();
    for (int32 i = 0; i < paths.Count(); i++)
        if (!reread.ItemAt(i)->Equals(paths.ItemAt(i)->String()))
            __builtin_trap();
    return 0;
}
