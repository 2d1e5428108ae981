// The kernel's release numbers from uname.
#include "platform/SystemVersion.h"

#include <sys/utsname.h>

#include <cstdio>

namespace platform {

bool KernelVersion(int* major, int* minor, int* patch)
{
    *major = *minor = *patch = 0;
    utsname name{};
    if (uname(&name) != 0)
        return false;
    std::sscanf(name.release, "%d.%d.%d", major, minor, patch);
    return true;
}

} // namespace platform
