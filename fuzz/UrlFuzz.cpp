// Fuzzes PURL: every part of any text; parts lie inside the URL and prefixes begin it.
#include <cstring>
#include <string>

#include "core/PURL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PURL url(bytes.c_str());
    const std::string whole = url.String();

    // Each answer is good until the next query: check it at once.
    const auto inside = [&](const char* part) {
        if (part != nullptr && whole.find(part) == std::string::npos)
            __builtin_trap();
    };
    inside(url.Scheme());
    inside(url.User());
    inside(url.Password());
    inside(url.Host());
    inside(url.Port());
    (void)url.Path();
    (void)url.PortNumber();
    (void)url.IsHttp();
    for (int32 n = -1; n < 8; ++n) {
        const char* after = url.AfterSlash(n);
        if (after != nullptr && (after < url.String() || after > url.String() + whole.size()))
            __builtin_trap();
        const char* prefix = url.Prefix(n);
        if (prefix != nullptr && whole.compare(0, std::strlen(prefix), prefix) != 0)
            __builtin_trap();
        inside(url.PathPart(n));
    }
    url.AppendPath(bytes.c_str());
    PURL copy(url);
    copy.SetTo(copy.AfterSlash(0));
    return 0;
}
