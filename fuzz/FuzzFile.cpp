// Scratch files for the file-reading fuzz targets.
#include "FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {

std::map<std::string, std::string>& scratchFiles()
{
    static std::map<std::string, std::string> files;
    return files;
}

void removeScratchFiles()
{
    for (const auto& entry : scratchFiles())
        std::remove(entry.second.c_str());
}

} // namespace

const std::string& FuzzInputFile(const uint8_t* data, size_t size, const char* suffix)
{
    std::string& path = scratchFiles()[suffix];
    if (path.empty()) {
        // The lookup above already inserted this entry, so a size of 1 means the first suffix, and
        // the handler is registered once; the map, built before that, outlives the handler's run
        // at exit.
        if (scratchFiles().size() == 1)
            std::atexit(removeScratchFiles);
        path = "/tmp/plimo-fuzz-" + std::to_string(getpid()) + suffix;
    }
    // Opening with wb truncates, so no tail of a longer earlier input stays behind.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}
