// The debugger output on Linux: standard error, unbuffered, so lines interleave with logs.
#include "platform/DebugOutput.h"

#include <cstdio>

namespace platform {

void WriteDebugOutput(const char* text)
{
    if (text != nullptr)
        std::fputs(text, stderr);
}

} // namespace platform
