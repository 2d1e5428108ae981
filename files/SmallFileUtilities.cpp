// The data-root file writer and the type name lookup.
#include "files/SmallFileUtilities.h"

#include <cstring>

#include "files/DataRoot.h"
#include "files/FileTypeNames.h"
#include "files/NewNameCheck.h"

status_t WriteFileUnderDataRoot(const char* relativePath, const void* bytes, int64 count)
{
    if (!IsValidNewName(relativePath) || count < 0 || (bytes == nullptr && count > 0))
        return P_ERROR;
    PString path = DataRoot();
    path.Append("/");
    path.Append(relativePath);
    return WriteWholeFile(path.String(), bytes, count) == count ? P_OK : P_ERROR;
}

PString GetShellTypeName(const char* nameOrPath)
{
    if (nameOrPath == nullptr)
        return FileTypeName(nullptr);
    // Only '/' separates: a '\' is an ordinary character of a name here.
    const char* slash = std::strrchr(nameOrPath, '/');
    return FileTypeName(slash != nullptr ? slash + 1 : nameOrPath);
}
