// Icon themes read from their "index.theme" and the files in their folders, once per set
// of data folders; lookups follow the freedesktop rules for matching and nearest sizes.
#include "platform/IconTheme.h"

#include <dirent.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/MimeTypes.h"

namespace platform {

namespace {

// Finds the icon file that best fits a list of names and a size. Under gThemeMutex, currentThemes
// loads each theme named here through loadTheme, which reads its index and has addFiles list the
// icon files, and keeps the result until $XDG_DATA_DIRS changes. findLocked then asks lookUp theme
// by theme, so an earlier theme is preferred. FindThemeIcon searches for the caller's names, while
// FindFileIcon derives names from the MIME type and remembers its answers in the ThemeSet.
constexpr const char* kThemes[] = {"Adwaita", "hicolor"};

struct ThemeFolder {
    enum Type { Fixed, Scalable, Threshold };
    std::string path; // below the theme's folder
    int size = 0;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    int scale = 1;
    Type type = Threshold;

    // With the default threshold of 2, a Threshold folder of size 16 matches 14 to 18, both ends
    // included.
    bool Matches(int wanted) const
    {
        switch (type) {
            case Fixed:
                return wanted == size;
            case Scalable:
                return minSize <= wanted && wanted <= maxSize;
            default:
                return size - threshold <= wanted && wanted <= size + threshold;
        }
    }
    // How far the wanted size lies outside the range that Matches accepts, 0 inside it. For size
    // 24 and threshold 2 the range is 22 to 26, so a wanted 32 is 6 away.
    int Distance(int wanted) const
    {
        const int low = type == Fixed ? size : type == Scalable ? minSize : size - threshold;
        const int high = type == Fixed ? size : type == Scalable ? maxSize : size + threshold;
        return wanted < low ? low - wanted : wanted > high ? wanted - high : 0;
    }
};

struct IconFile {
    // An index stays valid while the folders vector grows during loading; a pointer to an element
    // would not.
    size_t folder; // index into Theme::folders
    std::string path;
};

struct Theme {
    std::vector<ThemeFolder> folders;
    // Every icon by name, its files in folder order (PNG before SVG within a folder).
    std::unordered_map<std::string, std::vector<IconFile>> icons;
};

std::vector<std::string> dataFolders(const std::string& variable)
{
    std::vector<std::string> folders;
    std::stringstream list(variable.empty() ? "/usr/local/share:/usr/share" : variable);
    std::string folder;
    while (std::getline(list, folder, ':')) {
        // Relative and empty entries are dropped, so "share::/opt/share" yields just "/opt/share".
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
    }
    return folders;
}

int number(const std::map<std::string, std::string>& keys, const char* key, int fallback)
{
    auto found = keys.find(key);
    // The fallback stands in for an absent key only. A value that is not a number reads as 0,
    // which for Size makes loadTheme skip the folder.
    return found != keys.end() ? std::atoi(found->second.c_str()) : fallback;
}

// The sections of an index.theme: section name to its keys.
std::map<std::string, std::map<std::string, std::string>> readIndex(const std::string& path)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::ifstream in(path);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        // A file with CRLF line ends would otherwise keep the '\r' in its values, and its section
        // lines would not end in ']'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // The split is at the first '=', so a value may contain further ones.
        const size_t equals = line.find('=');
        if (equals != std::string::npos && !line.empty() && line[0] != '#')
            sections[section][line.substr(0, equals)] = line.substr(equals + 1);
    }
    return sections;
}

void addFiles(Theme& theme, size_t folderIndex, const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    // A theme's folder need not exist below every data folder; a missing one adds nothing.
    if (dir == nullptr)
        return;
    // readdir returns entries in no fixed order, so the SVG files wait here until the folder's PNG
    // files are all in.
    std::vector<std::pair<std::string, std::string>> svgs;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Five characters are the least that leave a name before the four of the extension, as in
        // "a.png".
        if (name.size() < 5 || name[0] == '.')
            continue;
        const std::string extension = name.substr(name.size() - 4);
        if (extension == ".png")
            theme.icons[name.substr(0, name.size() - 4)].push_back({folderIndex, folder + "/" + name});
        else if (extension == ".svg")
            svgs.emplace_back(name.substr(0, name.size() - 4), folder + "/" + name);
    }
    closedir(dir);
    for (auto& [icon, path] : svgs)
        theme.icons[icon].push_back({folderIndex, std::move(path)});
}

std::unique_ptr<Theme> loadTheme(const char* name, const std::vector<std::string>& dataDirs)
{
    std::vector<std::string> bases;
    for (const std::string& dir : dataDirs)
        bases.push_back(dir + "/icons/" + name);
    std::map<std::string, std::map<std::string, std::string>> index;
    // The first data folder with a non-empty index describes the theme, but the icon files are
    // gathered from all of them, also from those that have no index of their own.
    for (const std::string& base : bases) {
        index = readIndex(base + "/index.theme");
        if (!index.empty())
            break;
    }
    if (index.empty())
        return nullptr;
    auto theme = std::make_unique<Theme>();
    std::stringstream list(index["Icon Theme"]["Directories"]);
    std::string path;
    while (std::getline(list, path, ',')) {
        // A folder that is listed but has no section of its own has no known size and is left out.
        if (path.empty() || index.count(path) == 0)
            continue;
        const std::map<std::string, std::string>& keys = index[path];
        ThemeFolder folder;
        folder.path = path;
        // The size has to be read before MinSize and MaxSize, which default to it.
        folder.size = number(keys, "Size", 0);
        folder.scale = number(keys, "Scale", 1);
        folder.minSize = number(keys, "MinSize", folder.size);
        folder.maxSize = number(keys, "MaxSize", folder.size);
        folder.threshold = number(keys, "Threshold", 2);
        auto type = keys.find("Type");
        const std::string typeName = type != keys.end() ? type->second : "Threshold";
        folder.type = typeName == "Fixed" ? ThemeFolder::Fixed
            : typeName == "Scalable"      ? ThemeFolder::Scalable
                                          : ThemeFolder::Threshold;
        // Folders for screens of higher density draw the same icons larger.
        if (folder.scale != 1 || folder.size <= 0)
            continue;
        theme->folders.push_back(folder);
        // The folder is already in the vector, so its index is the last one. Going through the
        // bases in order puts the files of an earlier data folder first, and lookUp then prefers
        // them.
        for (const std::string& base : bases)
            addFiles(*theme, theme->folders.size() - 1, base + "/" + path);
    }
    return theme;
}

// Returns the first file whose folder matches the size, or else the one at the least distance.
// With Fixed folders of 24 and 48, a wanted 32 is 8 and 16 away and gets the file of 24. The
// result is empty only when the theme lacks the name.
std::string lookUp(const Theme& theme, const std::string& name, int size)
{
    auto found = theme.icons.find(name);
    if (found == theme.icons.end())
        return {};
    const IconFile* closest = nullptr;
    int closestDistance = INT_MAX;
    for (const IconFile& file : found->second) {
        const ThemeFolder& folder = theme.folders[file.folder];
        if (folder.Matches(size))
            return file.path;
        const int distance = folder.Distance(size);
        // The strict comparison leaves the earlier file in place on a tie.
        if (distance < closestDistance) {
            closest = &file;
            closestDistance = distance;
        }
    }
    return closest != nullptr ? closest->path : std::string();
}

// The themes of one value of $XDG_DATA_DIRS, and the answers given from them.
struct ThemeSet {
    std::string dataDirs;
    std::vector<std::unique_ptr<Theme>> themes;
    // Includes empty answers, so a failed search is not repeated. The answers go away together
    // with the themes they came from.
    std::unordered_map<std::string, std::string> answers;
};

std::mutex gThemeMutex;
ThemeSet* gThemes = nullptr;

// Under gThemeMutex: the themes for the current environment.
ThemeSet& currentThemes()
{
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string dataDirs = variable != nullptr ? variable : "";
    if (gThemes == nullptr || gThemes->dataDirs != dataDirs) {
        // This frees the themes and answers of the old set, so a reference returned by an earlier
        // call is valid only as long as the caller has held the mutex since.
        delete gThemes;
        gThemes = new ThemeSet{dataDirs, {}, {}};
        const std::vector<std::string> folders = dataFolders(dataDirs);
        for (const char* name : kThemes) {
            if (std::unique_ptr<Theme> theme = loadTheme(name, folders))
                gThemes->themes.push_back(std::move(theme));
        }
    }
    return *gThemes;
}

std::string findLocked(ThemeSet& set, const std::vector<std::string>& names, int size)
{
    // Themes are the outer loop: a later, more general name in the first theme wins over the first
    // name in the next theme. As lookUp accepts the nearest size, a name found in any size ends
    // the search.
    for (const std::unique_ptr<Theme>& theme : set.themes) {
        for (const std::string& name : names) {
            std::string path = lookUp(*theme, name, size);
            if (!path.empty())
                return path;
        }
    }
    return {};
}

} // namespace

std::string FindThemeIcon(const std::vector<std::string>& names, int size)
{
    std::lock_guard<std::mutex> lock(gThemeMutex);
    return findLocked(currentThemes(), names, size);
}

std::string FindFileIcon(std::string_view name, bool folder, int size)
{
    // Done before taking the lock, so other icon lookups don't wait while the MIME database loads
    // on first use.
    const std::string type = folder ? std::string("inode/directory") : MimeTypeForFileName(name);
    const std::string key = type + '\n' + std::to_string(size);
    std::lock_guard<std::mutex> lock(gThemeMutex);
    ThemeSet& set = currentThemes();
    if (auto known = set.answers.find(key); known != set.answers.end())
        return known->second;
    std::vector<std::string> names;
    // An unknown type is skipped because the generic name made from it would be just "-x-generic".
    if (!type.empty()) {
        names.push_back(MimeTypeIconName(type));
        names.push_back(MimeTypeGenericIconName(type));
    }
    if (folder) {
        names.push_back("folder");
    } else {
        names.push_back("application-x-generic");
        names.push_back("text-x-generic");
    }
    std::string path = findLocked(set, names, size);
    set.answers.emplace(key, path);
    return path;
}

} // namespace platform
