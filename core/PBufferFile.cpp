// PBuffer: whole files read into a buffer and written from one.
#include <climits>
#include <cstring>

#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"

// Loads a whole file through a temporary buffer that replaces this one only after a complete read,
// and writes out the bytes that lie before the position.
status_t PBuffer::ReadFromFile(const char* path, bool zeroTerminate)
{
    PFile file(path, PFile::kModeRead);
    if (!file.IsFile())
        return P_ERROR;
    const int64 size = file.Size();
    // The limit leaves room for the terminating zero, which counts in fSize: 5 bytes give a size
    // of 6.
    if (size < 0 || size > INT32_MAX - 1)
        return P_ERROR;
    const int32 total = int32(size) + (zeroTerminate ? 1 : 0);
    PBuffer content;
    if (content.Reserve(total, 0) != P_OK)
        return P_ERROR;
    content.fSize = total;
    if (size > 0 && file.Read(content.fData, size) != size)
        return P_ERROR;
    if (zeroTerminate)
        content.fData[size] = 0;
    content.fPosition = 0;
    MoveAssign(content);
    return P_OK;
}

status_t PBuffer::WriteToFile(const char* path) const
{
    int32 count = fPosition < fSize ? fPosition : fSize;
    if (count < 0 || fData == nullptr)
        count = 0;
    // A partial write is a failure too.
    return WriteWholeFile(path, fData, count) == count ? P_OK : P_ERROR;
}
