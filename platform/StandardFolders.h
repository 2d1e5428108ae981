// The user's standard folders from the XDG base and user directories. Each is a path
// without a trailing '/', or an empty text when it cannot be found.
#pragma once
#include <string>

namespace platform {

// XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME/Documents.
std::string DocumentsFolder();
// XDG_PUBLICSHARE_DIR of user-dirs.dirs, else $HOME/Public.
std::string PublicFolder();
// $TMPDIR when it is an absolute path, else /tmp.
std::string TempFolder();
// $XDG_CONFIG_HOME, else $HOME/.config.
std::string ConfigFolder();
// $XDG_RUNTIME_DIR, else empty.
std::string RuntimeFolder();

} // namespace platform
