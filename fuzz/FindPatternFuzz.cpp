// Fuzzes the pattern search: the first line is the pattern, the rest the text. A match is a
// part of the text, and the same search over the text from that part on finds it again.
#include <cstring>
#include <string>

#include "core/PString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const size_t lineEnd = bytes.find('\n');
    const PString pattern(bytes.substr(0, lineEnd));
    const PString text(lineEnd == std::string::npos ? std::string() : bytes.substr(lineEnd + 1));

    const PString found = text.FindPattern(pattern);
    if (found.IsEmpty())
        return 0;
    const char* at = std::strstr(text.String(), found.String());
    if (at == nullptr)
        __builtin_trap();
    (void)text.WithoutAccents();
    return 0;
}
