// Safe, length-limited file names for the data folder's named files.
#include "app/DataFileName.h"

#include <cstring>

namespace {

constexpr int32 kMaxFileNameBytes = 255;

} // namespace

PString DataFileName(const PString& name, const char* extension)
{
    const PString safe = name.SafeFileName();
    const int32 room = kMaxFileNameBytes - int32(std::strlen(extension));
    int32 length = safe.Length();
    if (length > room) {
        length = room;
        // Back up over continuation bytes to the start of the cut character.
        while (length > 0 && (uint8(safe.String()[length]) & 0xC0) == 0x80)
            --length;
    }
    PString fileName(safe.String(), length);
    return fileName.Append(extension);
}
