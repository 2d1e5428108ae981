// The icons a file falls back on: the built-in folder and drive icons chosen by its
// flags, the built-in file icon, and the desktop's icon for its name.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileFlags.h"

class PBitmap;

// 'fold' for a folder; a drive by its kind ('ssdd', 'usbd', 'hds2', 'netf', 'disc',
// 'memo', else 'hds2'); for anything else 'file' when asked for files, else 0.
uint32 DefaultIconCode(FileFlags flags, bool filesToo);
// The built-in 'file' icon, owned by the icon provider.
PBitmap* DefaultFileIcon(uint32 colour, int32 size);

// The desktop theme's icon file for the path's name (a folder's with kFileFolder); an
// entry of the trash list ("#trash/name") is looked up by its name. Empty when the
// themes have none.
PString ShellIconFile(const char* path, FileFlags flags, int32 size);
// The icon file drawn into a new size x size bitmap: an SVG at that size, a picture
// scaled by nearest neighbour. Null when it cannot be read.
std::unique_ptr<PBitmap> ShellIconBitmapFromFile(const char* iconFile, int32 size);
// Both in one: null when the themes have no icon for the name.
std::unique_ptr<PBitmap> ShellIconBitmap(const char* path, FileFlags flags, int32 size);
