// The saved state record of a file-manager window.
#include "editor/WindowState.h"

#include <algorithm>

#include "app/TabSet.h"

namespace {

void keepOnScreen(int32& x, int32& y)
{
    x = std::max(x, int32(0));
    y = std::max(y, WindowState::kMinimumTop);
}

// The first record version: a count and that many folder paths. A count larger than the
// bytes left (each path takes one at least) stops at the end of the buffer.
void readFolderList(PBuffer& buffer, TabSet& tabs)
{
    tabs.tabs.MakeEmpty();
    if (buffer.Remaining() == 0)
        return;
    uint32 count = 0;
    buffer.ReadUInt32(count);
    for (uint32 i = 0; i < count && buffer.Remaining() > 0; i++) {
        PString folder;
        buffer.ReadString(folder);
        tabs.tabs.Add(new TabSet::TabInfo(folder.String()));
    }
}

int32 clampedTab(int32 index, int32 count)
{
    if (count == 0)
        return std::clamp(index, int32(-1), int32(0));
    return std::clamp(index, int32(0), count - 1);
}

} // namespace

void WindowState::Write(const TabSet& tabs, PBuffer& buffer) const
{
    int32 left = x;
    int32 top = y;
    keepOnScreen(left, top);
    buffer.AddUInt32(kTag).AddInt32(kVersion);
    buffer.AddInt32(left).AddInt32(top).AddInt32(width).AddInt32(height).AddInt32(currentTab);
    tabs.Write(buffer);
    buffer.AddInt32(treeOpen).AddFloat(treeWidth);
    buffer.AddInt32(treeState.Size()).AddData(treeState.Data(), treeState.Size());
    buffer.AddInt32(maximized != 0 ? 1 : 0).AddInt32(0);
}

status_t WindowState::Read(PBuffer& buffer, TabSet& tabs)
{
    if (buffer.Remaining() == 0)
        return -1;
    uint32 tag = 0;
    buffer.ReadUInt32(tag);
    if (tag != kTag || buffer.Remaining() == 0)
        return -1;
    int32 version = 0;
    buffer.ReadInt32(version);
    if (version < 1 || version > kVersion)
        return -1;

    // What is missing reads as zeros; the record then did not read whole.
    readWhole = true;
    const auto expect = [&](int32 bytes) { readWhole = readWhole && buffer.Remaining() >= bytes; };
    expect(20);
    buffer.ReadInt32(x).ReadInt32(y).ReadInt32(width).ReadInt32(height);
    keepOnScreen(x, y);
    buffer.ReadInt32(currentTab);
    if (version == 1)
        readFolderList(buffer, tabs);
    else if (tabs.Read(buffer) != P_OK)
        readWhole = false; // a damaged tab set leaves what it read; the window opens with it
    currentTab = clampedTab(currentTab, tabs.tabs.Count());
    if (version < 3)
        return 0;

    expect(8);
    buffer.ReadInt32(treeOpen).ReadFloat(treeWidth);
    int32 treeBytes = buffer.Remaining();
    if (version == 4) {
        expect(4);
        int32 size = 0;
        buffer.ReadInt32(size);
        expect(size);
        treeBytes = std::clamp(size, int32(0), buffer.Remaining());
    }
    // Sized to the bytes exactly, so the tree reads its archive and nothing after it.
    treeState = PBuffer();
    if (treeBytes > 0 && treeState.Reserve(treeBytes, 0) == P_OK)
        buffer.CopyTo(treeState, treeBytes);
    else
        buffer.SetPosition(buffer.Position() + treeBytes);
    treeState.SetPosition(0);
    if (version == 4) {
        expect(8);
        int32 reserved = 0;
        buffer.ReadInt32(maximized).ReadInt32(reserved);
        maximized = maximized == 1 ? 1 : 0;
    }
    return 0;
}
