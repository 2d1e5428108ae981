// The process's installed ASIO drivers and the lists made from them.
#include "audio/devices/ASIODriver.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Holds named driver factories behind a mutex and copies them into each ASIODriverList. A list
// then answers names and opens drivers by index from its own copy, without the lock, so later
// installs or removals do not shift its indices.
struct InstalledDrivers {
    std::mutex mutex;
    std::vector<std::pair<std::string, ASIODriverFactory>> drivers; // under mutex
};

// Built on first use, so static initialisers in other source files can already install drivers or
// make a list.
InstalledDrivers& installed()
{
    static InstalledDrivers drivers;
    return drivers;
}

} // namespace

void InstallASIODriver(const char* name, ASIODriverFactory factory)
{
    std::lock_guard<std::mutex> lock(installed().mutex);
    installed().drivers.emplace_back(name, std::move(factory));
}

void UninstallASIODrivers()
{
    std::lock_guard<std::mutex> lock(installed().mutex);
    installed().drivers.clear();
}

ASIODriverList::ASIODriverList()
{
    std::lock_guard<std::mutex> lock(installed().mutex);
    for (const auto& [name, factory] : installed().drivers)
        fDrivers.push_back(Entry{name, factory});
}

bool ASIODriverList::Name(int32 index, char* name, int32 capacity) const
{
    if (index < 0 || index >= Count() || capacity <= 0)
        return false;
    const std::string& text = fDrivers[size_t(index)].name;
    // Leaves room for the terminator: capacity 4 turns "Speaker" into "Spe".
    const size_t length = std::min(text.size(), size_t(capacity - 1));
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
    return true;
}

std::unique_ptr<ASIODriver> ASIODriverList::Open(int32 index) const
{
    if (index < 0 || index >= Count() || !fDrivers[size_t(index)].factory)
        return nullptr;
    return fDrivers[size_t(index)].factory();
}
