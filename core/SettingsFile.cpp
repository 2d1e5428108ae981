// The settings file: a 'Sett' block of the flattened settings message.
#include "core/SettingsFile.h"

#include "core/PBuffer.h"
#include "core/PFile.h"
#include "core/PMessage.h"

status_t ReadSettingsFile(const char* path, PMessage& settings, bool* damaged)
{
    if (damaged != nullptr)
        *damaged = false;
    PBuffer file;
    if (file.ReadFromFile(path) != P_OK)
        return P_ERROR;
    uint32 firstWord = 0;
    file.ReadUInt32(firstWord);
    file.SetPosition(0);
    PBuffer form;
    const PBuffer* flattened = &file;
    bool whole = true;
    if (firstWord == kSettingsBlockTag) {
        if (form.Uncompress(file) != P_OK) {
            whole = false;
            file.SetPosition(0);
            form.UncompressReadable(file);
        }
        flattened = &form;
    }
    // Settings come from disk: pointers in them mean nothing in this process. The form is
    // read into a scratch message first, so a file that gives nothing leaves the live
    // settings whole.
    PMessage read;
    if (whole && read.Unflatten(flattened->Data(), flattened->Size(), false) == P_OK)
        return settings.Unflatten(flattened->Data(), flattened->Size(), false);
    if (damaged != nullptr)
        *damaged = true;
    if (read.UnflattenReadable(flattened->Data(), flattened->Size(), false) != P_OK || read.IsEmpty())
        return P_ERROR;
    return settings.UnflattenReadable(flattened->Data(), flattened->Size(), false);
}

status_t WriteSettingsFile(const char* path, const PMessage& settings)
{
    if (path == nullptr)
        return P_ERROR;
    const int32 size = settings.FlattenedSize();
    if (size < 0)
        return P_ERROR;
    PBuffer flattened;
    if (flattened.Reserve(size, 0) != P_OK || settings.Flatten(flattened.Data(), size) != P_OK)
        return P_ERROR;
    flattened.SetPosition(size);
    PBuffer block;
    if (flattened.Compress(block, kSettingsBlockTag) != P_OK)
        return P_ERROR;
    const PString folder = PString(path).ParentPath();
    if (!folder.IsEmpty())
        CreateDirectoryPath(folder.String());
    return block.WriteToFile(path);
}
