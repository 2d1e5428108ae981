// The user's standard folders from the XDG base and user directories. Each is a path
// without a trailing '/', or an empty text when it cannot be found.
#pragma once
#include <string>
#include <vector>

namespace platform {

// XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME/Documents.
std::string DocumentsFolder();
// XDG_PUBLICSHARE_DIR of user-dirs.dirs, else $HOME/Public.
std::string PublicFolder();
// The all-users documents folder: $PLIMO_PUBLIC_DOCUMENTS when it names an absolute folder,
// else empty (Linux has no such folder of its own).
std::string PublicDocumentsFolder();
// The other folders of user-dirs.dirs (XDG_DESKTOP_DIR, XDG_DOWNLOAD_DIR, XDG_MUSIC_DIR,
// XDG_PICTURES_DIR, XDG_VIDEOS_DIR, XDG_TEMPLATES_DIR), else $HOME/<fallbackLeaf>.
std::string UserDirectory(const char* key, const char* fallbackLeaf);
// $HOME.
std::string HomeFolder();
// $XDG_DATA_HOME, else $HOME/.local/share.
std::string DataHomeFolder();
// $XDG_CACHE_HOME, else $HOME/.cache.
std::string CacheFolder();
// The running program's file (/proc/self/exe); empty when it cannot be read.
std::string ProgramPath();
// $TMPDIR when it is an absolute path, else /tmp.
std::string TempFolder();
// $XDG_CONFIG_HOME, else $HOME/.config.
std::string ConfigFolder();
// $XDG_RUNTIME_DIR, else empty.
std::string RuntimeFolder();
// The folders of a colon-separated search path variable such as $VST3_PATH, in order,
// each without one trailing '/'; empty and relative entries are skipped.
std::vector<std::string> SearchPathFolders(const char* variable);

} // namespace platform
