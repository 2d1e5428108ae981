// The soundfont folders a synthesiser knows, by index: the index a folder got is kept, since
// library files store soundfonts by folder index and name.
// Threads: any thread may add and look up (instrument libraries load on the application's
// thread while windows ask for folders); the list guards itself, and a folder once listed
// stays where it is, so the pointer At answers stays valid as long as the list.
#pragma once

#include <deque>
#include <mutex>

#include "core/PString.h"
#include "core/Types.h"

class SoundfontFolderList {
public:
    // The folder's index; a folder already listed gives its index, or -1 with reportExisting.
    // -1 for a null path.
    int32 Add(const char* path, bool reportExisting)
    {
        if (path == nullptr)
            return -1;
        std::lock_guard<std::mutex> locker(fLock);
        for (size_t i = 0; i < fFolders.size(); ++i) {
            if (fFolders[i].Equals(path))
                return reportExisting ? -1 : int32(i);
        }
        fFolders.emplace_back(path);
        return int32(fFolders.size()) - 1;
    }
    // Null outside the list.
    const PString* At(int32 index) const
    {
        std::lock_guard<std::mutex> locker(fLock);
        return index >= 0 && index < int32(fFolders.size()) ? &fFolders[size_t(index)] : nullptr;
    }

private:
    mutable std::mutex fLock;
    std::deque<PString> fFolders; // never shrinks: its elements do not move
};
