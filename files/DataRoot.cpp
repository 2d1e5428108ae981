// The process-wide data root path.
#include "files/DataRoot.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Keeps the chosen path and a flag under one mutex; while the flag is false, each call works out
// the Documents folder from HOME.
std::mutex gDataRootMutex;
std::string gDataRoot;
bool gDataRootSet = false;

std::string documentsFolder()
{
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] != 0 ? home : "/tmp") + "/Documents";
}

} // namespace

PString DataRoot()
{
    std::lock_guard<std::mutex> lock(gDataRootMutex);
    return PString(gDataRootSet ? gDataRoot : documentsFolder());
}

void SetDataRoot(const char* path)
{
    std::lock_guard<std::mutex> lock(gDataRootMutex);
    gDataRoot = path != nullptr ? path : "";
    // Null returns to the default, whereas an empty string counts as chosen.
    gDataRootSet = path != nullptr;
}
