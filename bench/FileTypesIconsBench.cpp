// Type texts and icons for a folder of 100,000 files over 500 extensions (400 of the
// built-in table, 100 that no type knows) beside `ls -U --color=always` on that folder,
// which reads it and classifies every name for its colours. Ours is what a tab does once
// the folder is read: the type texts of the listing (ContentCache::ResolveFileTypes) and
// the icon of every row (ContentCache::GetFileIcon with the row's file cache), as on the
// first drawing after the file types changed, so that every file looks up its type again.
// The folder is made and synced before timing; each repetition times both back to back
// and the median ratio (ours / ls) is reported: below 1 is faster.
// Run: build/release/bench/file_types_icons_bench [repetitions]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PeerCompare.h"
#include "core/TArray.h"
#include "files/BuiltInFileTypes.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFileCount = 100000;
constexpr int kKnownExtensions = 400;
constexpr int kUnknownExtensions = 100;

std::vector<std::string> extensions()
{
    std::vector<std::string> list;
    const char* line = BuiltInFileTypeTable();
    while (*line != 0 && int(list.size()) < kKnownExtensions) {
        const char* space = std::strchr(line, ' ');
        const std::string extension(line, size_t(space - line));
        if (list.empty() || list.back() != extension)
            list.push_back(extension);
        line = std::strchr(line, '\n') + 1;
    }
    for (int i = 0; i < kUnknownExtensions; ++i)
        list.push_back("q" + std::to_string(i) + "z");
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    testing_support::TempFolder root;
    SetDataRoot(root.Path().c_str());
    const std::string folder = root / "folder";
    mkdir(folder.c_str(), 0755);
    const std::vector<std::string> kinds = extensions();
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < kFileCount; ++i) {
        const std::string name = "take " + std::to_string(i) + "." + kinds[size_t(i) % kinds.size()];
        const int fd = openat(folderFd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
    }
    close(folderFd);
    sync();

    ContentCache cache((root / "cache").c_str(), true);
    FolderCache* folderCache = cache.AcquireFolderCache(folder.c_str());
    TArray<FileInfo> listing;
    cache.ListTabEntries(nullptr, folderCache, listing, false, true);
    if (listing.Count() != kFileCount) {
        std::fprintf(stderr, "listed %d files\n", int(listing.Count()));
        return 1;
    }
    auto ours = [&] {
        cache.ResolveFileTypes(listing);
        for (const FileInfo& entry : listing) {
            if (cache.GetFileIcon(entry.name, entry.flags, 16, entry.file_cache) == nullptr)
                return false;
        }
        return true;
    };
    auto ls = [&] { return RunPeerTool({"ls", "-U", "--color=always", folder}, "/dev/null", "/dev/null"); };
    ComparePeer("type texts and icons of 100,000 files (Plimo | ls -U --color=always)", repetitions, ours, ls,
        [&] { cache.FileTypesChanged(); });
    cache.ReleaseFolderCache(folderCache);
    return 0;
}
