// Reads the globs2 files and the type descriptions of the shared MIME database once,
// on first use, from $XDG_DATA_HOME and $XDG_DATA_DIRS.
#include "platform/MimeTypes.h"

#include <cstdlib>
#include <fnmatch.h>
#include <sys/stat.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Maps file names to MIME types, and types to descriptions and icon names. The first call to
// database runs loadDatabase, which collects the data folders, sorts the glob rules into hash maps
// for whole names and plain suffixes, and keeps the other globs as a list. MimeTypeForFileName
// asks these in that order, so the slower pattern matching runs only when the maps have no answer.
// Descriptions are not loaded up front: MimeTypeDescription reads them from the type's XML file
// when asked and caches them.
struct GlobRule {
    int weight;
    std::string type;
};

struct PatternRule {
    int weight;
    std::string type;
    std::string pattern;
    // Kept because patterns are compared at lookup time; for suffixes the choice of map already
    // tells.
    bool caseSensitive;
};

// Filled once under gLoadOnce, then only read; descriptions are guarded by gDescriptionMutex.
struct MimeDatabase {
    std::vector<std::string> dataDirs;
    std::unordered_map<std::string, GlobRule> literals;         // whole names (folded unless cs)
    std::unordered_map<std::string, GlobRule> suffixes;         // "*.ext" (folded to lower case)
    std::unordered_map<std::string, GlobRule> caseSuffixes;     // "*.ext" with the cs flag
    std::vector<PatternRule> patterns;                          // anything else
    std::unordered_map<std::string, std::string> iconNames;     // "icons"
    std::unordered_map<std::string, std::string> genericIcons;  // "generic-icons"
};

std::once_flag gLoadOnce;
// Not deleted anywhere, so the reference that database returns stays valid until the process ends.
MimeDatabase* gDatabase = nullptr;
std::mutex gDescriptionMutex;
std::unordered_map<std::string, std::string> gDescriptions;

// Changes only the bytes A to Z, whatever the locale, and leaves UTF-8 sequences alone. The length
// stays the same, and MimeTypeForFileName relies on that when it uses one offset in both
// spellings.
std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// True for "*.png" and "*.tar.gz", false for "*.c[0-9]" and "*.". The search starts at 1 to pass
// over the leading star.
bool isPlainSuffix(std::string_view glob)
{
    return glob.size() > 2 && glob[0] == '*' && glob[1] == '.'
        && glob.find_first_of("*?[", 1) == std::string_view::npos;
}

void keepHeavier(std::unordered_map<std::string, GlobRule>& map, const std::string& key, const GlobRule& rule)
{
    auto found = map.find(key);
    if (found == map.end() || found->second.weight < rule.weight)
        map[key] = rule;
}

void loadGlobs(MimeDatabase& db, const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // weight:type:glob[:flags[:...]]
        size_t first = line.find(':');
        // A missing first colon is passed on as npos, so the one test below covers both.
        size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        size_t third = line.find(':', second + 1);
        // atoi stops at the first colon. In "50:image/png:*.png" the colons are at 2 and 12, which
        // gives weight 50, the 9 characters "image/png" and the glob "*.png".
        GlobRule rule{std::atoi(line.c_str()), line.substr(first + 1, second - first - 1)};
        std::string glob = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
        // The search starts at the third colon, so a "cs" within the type or the glob does not
        // count.
        bool caseSensitive = third != std::string::npos && line.find("cs", third) != std::string::npos;
        if (glob.empty() || rule.type.empty())
            continue;
        // The star is cut off suffix globs, so "*.PNG" is stored as ".png", and with the cs flag
        // "*.C" as ".C". These keys are what the lookup cuts from a name at each dot.
        if (glob.find_first_of("*?[") == std::string::npos)
            keepHeavier(db.literals, caseSensitive ? glob : lowerAscii(glob), rule);
        else if (isPlainSuffix(glob) && caseSensitive)
            keepHeavier(db.caseSuffixes, glob.substr(1), rule);
        else if (isPlainSuffix(glob))
            keepHeavier(db.suffixes, lowerAscii(glob.substr(1)), rule);
        else
            db.patterns.push_back({rule.weight, rule.type, glob, caseSensitive});
    }
}

// Lines "type:icon-name"; an earlier folder's entry wins.
void loadIconNames(std::unordered_map<std::string, std::string>& names, const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        // Lines with an empty type or an empty icon name are skipped. emplace leaves an existing
        // entry alone, which is how the first file loaded wins.
        if (colon != std::string::npos && colon > 0 && colon + 1 < line.size())
            names.emplace(line.substr(0, colon), line.substr(colon + 1));
    }
}

void loadDatabase()
{
    auto* db = new MimeDatabase();
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative $XDG_DATA_HOME is ignored like an unset one. If $HOME is not absolute either,
    // there is no folder of the user's own.
    if (dataHome != nullptr && dataHome[0] == '/')
        db->dataDirs.push_back(dataHome);
    else if (home != nullptr && home[0] == '/')
        db->dataDirs.push_back(std::string(home) + "/.local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream dirs(dataDirs != nullptr && dataDirs[0] != 0 ? dataDirs : "/usr/local/share:/usr/share");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && dir[0] == '/')
            db->dataDirs.push_back(dir);
    // Earlier folders take precedence: load them last so their heavier-or-equal rules win.
    for (auto it = db->dataDirs.rbegin(); it != db->dataDirs.rend(); ++it)
        loadGlobs(*db, *it + "/mime/globs2");
    // Front to back, because loadIconNames keeps the first entry it sees for a type. Files that
    // don't exist simply add nothing.
    for (const std::string& dir : db->dataDirs) {
        loadIconNames(db->iconNames, dir + "/mime/icons");
        loadIconNames(db->genericIcons, dir + "/mime/generic-icons");
    }
    // Set only once the database is complete.
    gDatabase = db;
}

const MimeDatabase& database()
{
    // Threads that arrive during the first load wait for it to end. The environment is read just
    // this once, so later changes to it have no effect here.
    std::call_once(gLoadOnce, loadDatabase);
    return *gDatabase;
}

std::string readComment(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Only the tag without attributes matches, so translations marked with xml:lang are passed
        // over. Both tags must be on one line.
        size_t open = line.find("<comment>");
        if (open == std::string::npos)
            continue;
        // 9 is the length of "<comment>".
        size_t start = open + 9;
        size_t end = line.find("</comment>", start);
        if (end == std::string::npos)
            return {};
        std::string text = line.substr(start, end - start);
        // The database escapes only the XML specials.
        static const std::pair<const char*, const char*> kEntities[] = {
            {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
        for (const auto& [entity, plain] : kEntities) {
            for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, std::char_traits<char>::length(entity), plain);
        }
        return text;
    }
    return {};
}

} // namespace

// Weights are compared only among rules of the same kind: a whole name beats any suffix, and a
// suffix beats any pattern, whatever their weights. The result is empty when nothing matches.
std::string MimeTypeForFileName(std::string_view name)
{
    const MimeDatabase& db = database();
    std::string key(name);
    std::string lower = lowerAscii(name);
    for (const std::string* whole : {&key, &lower})
        if (auto found = db.literals.find(*whole); found != db.literals.end())
            return found->second.type;
    // Longest suffix first: "x.tar.gz" tries ".tar.gz" before ".gz".
    for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
        // At each dot the exact spelling is asked first, so with a cs rule for "*.C" the name
        // "main.C" gets that type and not the one for "*.c".
        if (auto found = db.caseSuffixes.find(key.substr(dot)); found != db.caseSuffixes.end())
            return found->second.type;
        if (auto found = db.suffixes.find(lower.substr(dot)); found != db.suffixes.end())
            return found->second.type;
    }
    const PatternRule* best = nullptr;
    for (const PatternRule& rule : db.patterns) {
        int flags = rule.caseSensitive ? 0 : FNM_CASEFOLD;
        // The weight is tested first, which saves the fnmatch call for rules that could not win.
        if ((best == nullptr || rule.weight > best->weight) && fnmatch(rule.pattern.c_str(), key.c_str(), flags) == 0)
            best = &rule;
    }
    return best != nullptr ? best->type : std::string();
}

// Regular files, folders and symbolic links give an empty string, leaving the caller to find their
// type by other means.
std::string MimeTypeForSpecialEntry(uint32_t mode)
{
    if (S_ISFIFO(mode))
        return "inode/fifo";
    if (S_ISSOCK(mode))
        return "inode/socket";
    if (S_ISCHR(mode))
        return "inode/chardevice";
    if (S_ISBLK(mode))
        return "inode/blockdevice";
    return {};
}

std::string MimeTypeDescription(std::string_view mimeType)
{
    // The type becomes part of a path below, and ".." in it could lead out of the mime folder.
    if (mimeType.empty() || mimeType.find("..") != std::string_view::npos)
        return {};
    std::string key(mimeType);
    {
        // The lock is released before any file is read, so a slow disk does not hold up other
        // callers. Two threads may then read the same description; the later one just stores it
        // again.
        std::lock_guard<std::mutex> lock(gDescriptionMutex);
        if (auto found = gDescriptions.find(key); found != gDescriptions.end())
            return found->second;
    }
    std::string description;
    // The folders are in order of precedence, and the first non-empty description is taken.
    for (const std::string& dir : database().dataDirs) {
        description = readComment(dir + "/mime/" + key + ".xml");
        if (!description.empty())
            break;
    }
    std::lock_guard<std::mutex> lock(gDescriptionMutex);
    // An empty description is stored too, so a type without one does not cause another search.
    gDescriptions[key] = description;
    return description;
}

std::string MimeTypeIconName(std::string_view mimeType)
{
    const MimeDatabase& db = database();
    if (auto found = db.iconNames.find(std::string(mimeType)); found != db.iconNames.end())
        return found->second;
    // Without an entry of its own, "text/plain" becomes "text-plain".
    std::string name(mimeType);
    for (char& c : name) {
        if (c == '/')
            c = '-';
    }
    return name;
}

std::string MimeTypeGenericIconName(std::string_view mimeType)
{
    const MimeDatabase& db = database();
    if (auto found = db.genericIcons.find(std::string(mimeType)); found != db.genericIcons.end())
        return found->second;
    const size_t slash = mimeType.find('/');
    // "text/plain" gives "text-x-generic". Without a slash, substr takes the whole string.
    return std::string(mimeType.substr(0, slash)) + "-x-generic";
}

} // namespace platform
