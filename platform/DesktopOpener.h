// Opening documents, folders and addresses with the desktop's preferred program, through
// freedesktop's "xdg-open".
#pragma once

#include <functional>

namespace platform {

// Called once the opener has ended, on a thread of its own: its exit status, or -1 when a
// signal ended it.
using OpenerFinished = std::function<void(int exitStatus)>;

// Starts "xdg-open" (looked up on PATH) with the target as its one argument, never
// through a shell, and returns at once. A target with a URI scheme ("https:",
// "mailto:") is passed as it is; any other is a path and is made absolute first, so that
// no file name is taken for an option. The child is reaped by a waiting thread that
// passes its exit status to finished (when given). 0 once the opener started, or -errno
// when it could not be started (-EINVAL for an empty target).
int OpenWithDesktop(const char* target, OpenerFinished finished = nullptr);

} // namespace platform
