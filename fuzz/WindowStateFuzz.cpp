// Fuzzes the saved state record of a window: any bytes read as a record or fail; what
// reads keeps its window on screen and its current tab among its tabs, and is written
// back to bytes that read the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/TabSet.h"
#include "core/PBuffer.h"
#include "editor/WindowState.h"

namespace {

std::string written(const WindowState& state, const TabSet& tabs)
{
    PBuffer buffer;
    state.Write(tabs, buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    WindowState state;
    TabSet tabs;
    if (state.Read(buffer, tabs) != P_OK)
        return 0;
    const int32 count = tabs.tabs.Count();
    if (state.x < 0 || state.y < WindowState::kMinimumTop || state.currentTab < -1
        || state.currentTab > (count > 0 ? count - 1 : 0) || buffer.Position() > int32(size))
        abort();
    const std::string first = written(state, tabs);
    PBuffer again;
    again.SetView(first.data(), int32(first.size()));
    WindowState reread;
    TabSet rereadTabs;
    if (reread.Read(again, rereadTabs) != P_OK || written(reread, rereadTabs) != first)
        abort();
    return 0;
}
