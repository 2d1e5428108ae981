// Showing files in the desktop's file manager with those files selected, through the
// freedesktop FileManager1 interface on the session bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Called once it is known how the items were shown, on a thread of its own: true when the
// file manager took them, false when the first item's folder was handed to the desktop's
// opener instead (or even that could not be started).
using RevealFinished = std::function<void(bool shownByFileManager)>;

// Asks the file manager to show the absolute paths with them selected: "gdbus call"
// with the method org.freedesktop.FileManager1.ShowItems, the items as percent-encoded
// "file://" URIs and "" as the start-up id, from an argument vector and never through a
// shell. When gdbus is missing or fails, the first path's parent folder is opened with
// OpenWithDesktop. Returns at once: 0, or -EINVAL when no path is absolute (others are
// left out). Callable from any thread.
int RevealInExplorer(const std::vector<std::string>& paths, RevealFinished finished = nullptr);

// The items argument of ShowItems: "['file:///a%20b', ...]". Percent-encoding keeps every
// quote, bracket and comma of a name out of the list's text.
std::string FileManagerItemList(const std::vector<std::string>& paths);

} // namespace platform
