// The version of the running operating system's kernel.
#pragma once

namespace platform {

// Major, minor and patch number of the kernel's release (uname), 0 for those the release
// text does not give; false when the system does not tell.
bool KernelVersion(int* major, int* minor, int* patch);

} // namespace platform
