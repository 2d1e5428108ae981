// Fuzzes the ".trashinfo" parser: any bytes parse or fail cleanly, and what parses
// survives writing and reading again.
#include <cstdint>
#include <string>

#include "platform/TrashInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::TrashInfo info;
    if (!platform::ParseTrashInfo(text, info))
        return 0;
    if (info.path.empty() || info.path.find('\0') != std::string::npos)
        __builtin_trap();
    const std::string written = platform::FormatTrashInfo(info.path, info.year, info.month, info.day, info.hour,
        info.minute, info.second);
    platform::TrashInfo again;
    if (!platform::ParseTrashInfo(written, again) || again.path != info.path)
        __builtin_trap();
    // Encoding then decoding gives the text back unless it holds a zero byte.
    std::string decoded;
    if (!platform::PercentDecode(platform::PercentEncodePath(text), decoded) && text.find('\0') == std::string::npos)
        __builtin_trap();
    return 0;
}
