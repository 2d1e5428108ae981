// "last_state" files written and read by the tests of the real program.
#include "tests/editor/LastStateFiles.h"

#include "app/TabSet.h"
#include "core/PBuffer.h"
#include "editor/WindowState.h"

namespace editor_tests {

std::string StateRecord(const SavedWindow& window)
{
    WindowState state;
    state.x = window.x;
    state.y = window.y;
    state.width = window.width;
    state.height = window.height;
    state.treeOpen = window.treeOpen ? 1 : 0;
    state.maximized = window.maximized ? 1 : 0;
    TabSet tabs;
    for (const std::string& folder : window.tabs)
        tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    PBuffer buffer;
    state.Write(tabs, buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

std::string LastStateFile(const std::vector<std::string>& records)
{
    PBuffer header;
    header.AddUInt32('PLIM').AddInt32(1).AddInt32(int32(records.size()));
    std::string bytes(reinterpret_cast<const char*>(header.Data()), size_t(header.Position()));
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

LastState ReadLastState(const std::string& path)
{
    LastState read;
    PBuffer file;
    if (file.ReadFromFile(path.c_str()) != P_OK || file.Size() < 12)
        return read;
    file.ReadUInt32(read.magic).ReadInt32(read.version).ReadInt32(read.count);
    for (int32 i = 0; i < read.count; ++i) {
        WindowState state;
        TabSet tabs;
        if (state.Read(file, tabs) != P_OK)
            break;
        SavedWindow window{state.x, state.y, state.width, state.height, state.treeOpen != 0, {}, state.maximized != 0};
        for (int32 t = 0; t < tabs.tabs.Count(); ++t)
            window.tabs.emplace_back(tabs.tabs.ItemAt(t)->folder.String());
        read.windows.push_back(window);
    }
    return read;
}

} // namespace editor_tests
