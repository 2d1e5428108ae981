// A tab's sorted list over 100,000 entries (the names of the file-name sort benchmark)
// beside the sort tools on the same names or sizes, LC_ALL=C.UTF-8, each tool timed with its
// process start: by name ignoring case beside `sort -f`, by name with case beside `sort`,
// by size beside `sort -n`, by type beside `sort -f` of the types, and a name filter
// "*kick*" with the sort beside `grep -i kick | sort -f`. Prints the median ratio (ours /
// the tool's) of each.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/TabSet.h"
#include "bench/PeerCompare.h"
#include "bench/SampleFileNames.h"
#include "files/FolderCache.h"

namespace {

constexpr int kRepetitions = 15;

bool writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    for (const std::string& line : lines)
        std::fprintf(file, "%s\n", line.c_str());
    return std::fclose(file) == 0;
}

} // namespace

int main()
{
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::vector<std::string>& names = SampleFileNames();
    std::vector<std::string> sizes;
    std::vector<std::string> typed;
    TabSet::TabInfo tab("/bench");
    uint32 state = 777;
    // One pool for the names, as a folder's listing has, and the type texts of their
    // extensions, as file types give them.
    NamePool* pool = NamePool::Create();
    for (const std::string& name : names) {
        FileInfo entry{};
        entry.name.Set(name.c_str(), pool);
        state = state * 1664525u + 1013904223u;
        entry.size = state >> 4;
        sizes.push_back(std::to_string(entry.size));
        const std::string extension = name.substr(name.rfind('.') + 1);
        const char* type = extension == "mid" ? "Standard MIDI file"
            : extension == "flac"             ? "FLAC audio"
            : extension == "aif"              ? "AIFF sound"
                                              : "WAVe PCM Sound";
        entry.SetType(type);
        typed.push_back(std::string(type) + "\t" + name);
        tab.listing.Add(entry);
    }
    pool->Release();
    char folder[] = "/tmp/plimo-tabsort-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string namesPath = std::string(folder) + "/names";
    const std::string sizesPath = std::string(folder) + "/sizes";
    const std::string typesPath = std::string(folder) + "/types";
    if (!writeLines(namesPath, names) || !writeLines(sizesPath, sizes) || !writeLines(typesPath, typed))
        return 1;
    sync();

    FolderCache cache("/bench", nullptr);
    FileHeaders::FileHeader* name = tab.folderSettings.headers.AddHeader(FileHeaders::kName, nullptr, 0, false);
    FileHeaders::FileHeader* size = tab.folderSettings.headers.AddHeader(FileHeaders::kSize, nullptr, 0, false);
    FileHeaders::FileHeader* type = tab.folderSettings.headers.AddHeader(FileHeaders::kType, nullptr, 0, false);
    *name = FileHeaders::FileHeader(FileHeaders::kName, 1, 120);
    *size = FileHeaders::FileHeader(FileHeaders::kSize, 0, 80);
    *type = FileHeaders::FileHeader(FileHeaders::kType, 0, 120);
    name->insertFolders = 2;
    const auto ours = [&tab, &cache] {
        tab.UpdateSortedFileInfos(&cache);
        return tab.sortedList.Count() > 0;
    };

    name->caseSensitiveSort = 0;
    ComparePeer("name ignoring case / sort -f", kRepetitions, ours,
        [&] { return RunPeerTool({"sort", "-f"}, namesPath, "/dev/null"); });
    name->caseSensitiveSort = 1;
    ComparePeer("name with case / sort", kRepetitions, ours,
        [&] { return RunPeerTool({"sort"}, namesPath, "/dev/null"); });
    name->sortOrder = 0;
    size->sortOrder = 1;
    size->insertFolders = 2;
    ComparePeer("size / sort -n", kRepetitions, ours,
        [&] { return RunPeerTool({"sort", "-n"}, sizesPath, "/dev/null"); });
    size->sortOrder = 0;
    type->sortOrder = 1;
    type->insertFolders = 2;
    type->caseSensitiveSort = 0;
    ComparePeer("type ignoring case / sort -f", kRepetitions, ours,
        [&] { return RunPeerTool({"sort", "-f"}, typesPath, "/dev/null"); });
    type->sortOrder = 0;
    name->sortOrder = 1;
    name->caseSensitiveSort = 0;
    name->filterFlags = FileHeaders::kFilterOn | FileHeaders::kFilterBetween;
    name->filterText = "*kick*";
    ComparePeer("filter *kick* and sort / grep -i kick | sort -f", kRepetitions, ours,
        [&] { return SecondsOfPipe({"grep", "-i", "kick"}, {"sort", "-f"}, namesPath, "/dev/null") >= 0; });

    unlink(namesPath.c_str());
    unlink(sizesPath.c_str());
    unlink(typesPath.c_str());
    rmdir(folder);
    return 0;
}
