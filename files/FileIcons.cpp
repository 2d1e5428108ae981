// Default icon codes and the desktop's icons for file names.
#include "files/FileIcons.h"

#include "draw/IconProvider.h"
#include "draw/ImageFileBitmap.h"
#include "draw/PBitmap.h"
#include "platform/IconTheme.h"

namespace {

// Chooses an icon for an entry in two independent ways: a built-in code derived from its flags, or
// a picture file the desktop theme offers for its name. The theme route runs in two steps, first
// finding the file and then drawing it at the wanted size, and ShellIconBitmap chains them. An
// empty file name from the first step becomes a null bitmap in the second.
constexpr const char* kTrashPrefix = "#trash/";

} // namespace

uint32 DefaultIconCode(FileFlags flags, bool filesToo)
{
    if ((flags & kFileFolder) != 0)
        return 'fold';
    // filesToo matters only for entries that are neither folder nor drive.
    if ((flags & kFileDrive) == 0)
        return filesToo ? 'file' : 0;
    // The order of the tests settles drives with several kind bits: one flagged both fixed and SSD
    // gets 'ssdd', because the SSD test comes first.
    if ((flags & kFileSSD) != 0)
        return 'ssdd';
    if ((flags & kFileRemovableDrive) != 0)
        return 'usbd';
    if ((flags & kFileFixedDrive) != 0)
        return 'hds2';
    if ((flags & kFileNetwork) != 0)
        return 'netf';
    if ((flags & kFileCDROM) != 0)
        return 'disc';
    if ((flags & kFileRAMDisk) != 0)
        return 'memo';
    return 'hds2';
}

PBitmap* DefaultFileIcon(uint32 colour, int32 size)
{
    return GetIcon('file', colour, size, size);
}

PString ShellIconFile(const char* path, FileFlags flags, int32 size)
{
    PString name(path);
    // "#trash/notes.txt" loses the 7 characters of the prefix and is looked up as "notes.txt".
    if (name.StartsWith(kTrashPrefix))
        name = name.Mid(int32(std::char_traits<char>::length(kTrashPrefix)));
    const PString leaf = name.LeafName();
    return PString(platform::FindFileIcon(leaf.String(), (flags & kFileFolder) != 0, size));
}

std::unique_ptr<PBitmap> ShellIconBitmapFromFile(const char* iconFile, int32 size)
{
    const PString file(iconFile);
    if (file.IsEmpty() || size <= 0)
        return nullptr;
    // An SVG is rendered directly at the target size; other pictures are decoded at their own size
    // and then scaled.
    if (file.EndsWith(".svg"))
        return RenderSVGFileToBitmap(file.String(), 0, size, size);
    std::unique_ptr<PBitmap> picture = ReadImageFileToBitmap(file.String());
    if (!picture)
        return nullptr;
    return ScaledNearest(*picture, size, size);
}

std::unique_ptr<PBitmap> ShellIconBitmap(const char* path, FileFlags flags, int32 size)
{
    return ShellIconBitmapFromFile(ShellIconFile(path, flags, size).String(), size);
}
