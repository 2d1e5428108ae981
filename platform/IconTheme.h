// The desktop's icons for files and folders: a freedesktop icon-theme lookup over the
// folders of $XDG_DATA_DIRS, in the Adwaita theme and then in hicolor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The icon file (PNG or SVG) nearest the size for the first name that either theme has:
// each theme is searched for every name before the next theme is. Empty when none.
std::string FindThemeIcon(const std::vector<std::string>& names, int size);

// The icon file of a file of this name (its MIME type's icon, its generic icon, then a
// generic file icon) or of a folder ("inode-directory", then "folder"). Empty when the
// themes have none. Thread-safe; answers are kept per type and size until
// $XDG_DATA_DIRS changes.
std::string FindFileIcon(std::string_view name, bool folder, int size);

} // namespace platform
