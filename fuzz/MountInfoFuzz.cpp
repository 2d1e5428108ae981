// Fuzzes the mountinfo line parser: any bytes parse or fail cleanly, and a parsed line
// names an absolute mount point and a file-system type.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    platform::MountEntry entry;
    if (!platform::ParseMountInfoLine(line, entry))
        return 0;
    if (entry.mountPoint.empty() || entry.mountPoint[0] != '/' || entry.fsType.empty())
        __builtin_trap();
    std::vector<platform::MountEntry> table{entry};
    if (platform::FindMountFor(table, entry.mountPoint) != &table[0])
        __builtin_trap();
    return 0;
}
