// The soundfont folders a synthesiser knows, by index: the index a folder got is kept, since
// library files store soundfonts by folder index and name.
#pragma once

#include <vector>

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
        return index >= 0 && index < int32(fFolders.size()) ? &fFolders[size_t(index)] : nullptr;
    }

private:
    std::vector<PString> fFolders;
};
