// A flat folder of sample files and the resident memory, for the file list benchmarks.
#include "bench/BenchFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

// Builds a throwaway folder of small files and reads the process's resident memory. The
// SampleFolder constructor makes a unique root, has FillSampleFolder fill a folder inside it and
// then syncs; the destructor removes the root with everything below it.
void FillSampleFolder(const std::string& path, int32 count)
{
    mkdir(path.c_str(), 0755);
    const std::string block(3000, 'x');
    const int folderFd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    for (int32 i = 0; i < count; ++i) {
        const std::string name = "Sample " + std::to_string(i) + (i % 3 ? ".wav" : ".mid");
        const int fd = openat(folderFd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        // Sizes cycle through 0 to 2,999 bytes, so block is always long enough: files 0 and 3000
        // are empty, file 3001 holds one byte.
        if (fd >= 0) {
            (void)!write(fd, block.data(), size_t(i % 3000));
            close(fd);
        }
    }
    close(folderFd);
}

SampleFolder::SampleFolder(int32 count)
{
    char pattern[] = "/tmp/plimo-bench-XXXXXX";
    root = mkdtemp(pattern);
    path = root + "/entries";
    FillSampleFolder(path, count);
    sync();
}

SampleFolder::~SampleFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

int64 ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    // statm counts in pages, and its second field is the resident set.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return int64(resident) * sysconf(_SC_PAGESIZE);
}
