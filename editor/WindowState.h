// WindowState: what a file-manager window keeps across a restart, as one 'Plim' record of
// the "last_state" file: frame, current tab, tab set and folder tree. Version 4 is written;
// versions 1 to 4 are read. Values are little-endian:
//   tag 'Plim' (uint32), version, x, y, width, height, current tab (int32 each), then
//   v1: tab count and that many zero-terminated folder paths (both absent for no tabs);
//   v2-4: the 'TSet' tab set record;
//   v3-4: tree open (int32), tree width (float32);
//   v3: the tree's archived state, every byte to the end of the buffer;
//   v4: its byte count and bytes, then the maximised state (int32, 1 when the window was
//   maximised; the frame is then its frame before) and a reserved int32 zero. Older
//   writers left both zero.
// A version-3 record is thus the last in its buffer; version-4 records follow each other.
#pragma once

#include "core/PBuffer.h"
#include "core/Types.h"

class TabSet;

struct WindowState {
    static constexpr uint32 kTag = 0x506C696D; // 'Plim' as a four-character constant
    static constexpr int32 kVersion = 4;
    static constexpr int32 kMinimumTop = 50;

    int32 x = 50;
    int32 y = 50;
    int32 width = 800;
    int32 height = 500;
    int32 currentTab = 0;
    int32 treeOpen = 1;
    float treeWidth = 200;
    int32 maximized = 0;
    // The folder tree's archive: its size is the archive's length; read from position 0.
    PBuffer treeState;
    // After Read: false when the record was cut short or its tab set damaged.
    bool readWhole = true;

    // Appends a version-4 record of this state and the tabs; the window is kept on screen
    // (x at 0 or more, y at kMinimumTop or more).
    void Write(const TabSet& tabs, PBuffer& buffer) const;
    // Reads one record at the buffer's position into this state and the tabs. -1 at the
    // end of the buffer, for another tag, a tag with nothing after it or a version outside
    // 1 to 4; a record cut short reads zeros for what is missing. The current tab is
    // clamped to the tabs read.
    status_t Read(PBuffer& buffer, TabSet& tabs);
};
