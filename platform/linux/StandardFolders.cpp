// Standard folders from the environment and $XDG_CONFIG_HOME/user-dirs.dirs.
#include "platform/StandardFolders.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

// Works out the user's folders from environment variables, with defaults under HOME for most of
// them. Values pass through environment(), which treats a relative path like an unset variable, so
// callers get an absolute folder or an empty string. UserDirectory also reads user-dirs.dirs from
// ConfigFolder before it falls back to a leaf under HOME. SearchPathFolders applies the same
// absolute-only rule to each entry of a colon-separated list.
std::string environment(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string withoutTrailingSlash(std::string path)
{
    // The size test keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The variable's absolute folder, else the leaf under $HOME.
std::string environmentOrHome(const char* name, const char* homeLeaf)
{
    std::string folder = withoutTrailingSlash(environment(name));
    if (!folder.empty())
        return folder;
    std::string home = environment("HOME");
    return home.empty() ? std::string() : withoutTrailingSlash(home) + "/" + homeLeaf;
}

} // namespace

// A line of user-dirs.dirs reads NAME="$HOME/Folder" or NAME="/absolute/folder".
std::string UserDirectory(const char* key, const char* fallbackLeaf)
{
    std::string home = environment("HOME");
    std::string config = ConfigFolder();
    if (!config.empty()) {
        FILE* file = fopen((config + "/user-dirs.dirs").c_str(), "re");
        if (file != nullptr) {
            char line[4096];
            std::string found;
            size_t keyLength = strlen(key);
            while (fgets(line, sizeof(line), file) != nullptr) {
                // The '=' test rejects longer names that merely begin with key. It reads inside
                // the line, as strncmp has already matched keyLength characters.
                if (strncmp(line, key, keyLength) != 0 || line[keyLength] != '=')
                    continue;
                const char* value = line + keyLength + 1;
                if (*value != '"')
                    continue;
                ++value;
                const char* end = strchr(value, '"');
                if (end == nullptr)
                    continue;
                std::string text(value, end);
                // With HOME at /home/a, "$HOME/Music" loses its first five characters and becomes
                // /home/a/Music. The loop goes on after a match, so the last valid line for a key
                // wins.
                if (text.rfind("$HOME", 0) == 0 && !home.empty())
                    found = home + text.substr(5);
                else if (!text.empty() && text[0] == '/')
                    found = text;
            }
            fclose(file);
            if (!found.empty())
                return withoutTrailingSlash(found);
        }
    }
    return home.empty() ? std::string() : withoutTrailingSlash(home) + "/" + fallbackLeaf;
}

std::string DocumentsFolder()
{
    return UserDirectory("XDG_DOCUMENTS_DIR", "Documents");
}

std::string PublicFolder()
{
    return UserDirectory("XDG_PUBLICSHARE_DIR", "Public");
}

std::string PublicDocumentsFolder()
{
    // No default here: the result is empty unless the variable holds an absolute path.
    return withoutTrailingSlash(environment("PLIMO_PUBLIC_DOCUMENTS"));
}

std::string HomeFolder()
{
    return withoutTrailingSlash(environment("HOME"));
}

std::string DataHomeFolder()
{
    return environmentOrHome("XDG_DATA_HOME", ".local/share");
}

std::string CacheFolder()
{
    return environmentOrHome("XDG_CACHE_HOME", ".cache");
}

std::string ProgramPath()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink adds no terminating zero and cuts a long path silently, so a completely filled
    // buffer counts as a failure.
    if (length <= 0 || size_t(length) >= sizeof(path))
        return std::string();
    return std::string(path, size_t(length));
}

std::string TempFolder()
{
    std::string folder = withoutTrailingSlash(environment("TMPDIR"));
    return folder.empty() ? std::string("/tmp") : folder;
}

std::string ConfigFolder()
{
    std::string folder = environment("XDG_CONFIG_HOME");
    if (!folder.empty())
        return withoutTrailingSlash(folder);
    std::string home = environment("HOME");
    return home.empty() ? std::string() : withoutTrailingSlash(home) + "/.config";
}

std::string RuntimeFolder()
{
    // Left empty when unset, which InstanceFolder takes as its cue to use /tmp.
    return withoutTrailingSlash(environment("XDG_RUNTIME_DIR"));
}

std::vector<std::string> SearchPathFolders(const char* variable)
{
    std::vector<std::string> folders;
    const char* text = getenv(variable);
    const std::string value = text != nullptr ? text : "";
    size_t start = 0;
    // With <=, an empty value or a trailing colon yields one last empty entry, which is dropped
    // below. "/usr/share/:data::/opt" gives /usr/share and /opt, in that order; duplicates are
    // kept.
    while (start <= value.size()) {
        size_t end = value.find(':', start);
        if (end == std::string::npos)
            end = value.size();
        std::string folder = value.substr(start, end - start);
        if (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

} // namespace platform
