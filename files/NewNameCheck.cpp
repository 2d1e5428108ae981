// New file names.
#include "files/NewNameCheck.h"

#include <cstring>

// Refuses null like an empty name and counts the length in bytes, not characters.
bool IsValidNewName(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strchr(name, '/') == nullptr && std::strlen(name) <= 255;
}
