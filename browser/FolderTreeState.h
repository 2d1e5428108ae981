// The folder tree's saved state inside a window's state: the tag 'FTre', version 1, the
// list's scroll position and the paths of the expanded folders, little-endian.
#pragma once

#include "core/PString.h"
#include "core/TList.h"

class PBuffer;

constexpr uint32 kFolderTreeStateTag = 'FTre';
constexpr int32 kFolderTreeStateVersion = 1;

// Appends the state at the buffer's position.
void WriteFolderTreeState(PBuffer& buffer, float scrollY, const TList<PString*>& expandedPaths);
// Reads a state at the buffer's position: its scroll position and a new PString per path
// appended to the list. -1, with nothing read, for a buffer shorter than the tag and version
// or another tag or version. A count larger than the bytes left (each path takes at least
// its terminating zero) reads only what is there.
status_t ReadFolderTreeState(PBuffer& buffer, float& scrollY, TList<PString*>& expandedPaths);
