// The process-wide ffmpeg folder.
#include "extract/FfmpegFolder.h"

#include <mutex>

namespace {

std::mutex sFolderLock;
PString sFolder; // guarded by sFolderLock

} // namespace

PString FfmpegFolder()
{
    std::lock_guard<std::mutex> lock(sFolderLock);
    return PString(sFolder.String());
}

void SetFfmpegFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(sFolderLock);
    sFolder.SetTo(folder);
}
