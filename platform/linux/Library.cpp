// Shared libraries on dlopen.
#include "platform/Library.h"

#include <dlfcn.h>

namespace platform {

// Loads libraries by absolute path only, so dlopen's search path is not used; null arguments and
// failed loads give null, and closing null does nothing.
void* OpenLibrary(const char* absolutePath)
{
    if (!absolutePath || absolutePath[0] != '/')
        return nullptr;
    return dlopen(absolutePath, RTLD_NOW | RTLD_LOCAL);
}

void* FindLibrarySymbol(void* library, const char* name)
{
    if (!library || !name)
        return nullptr;
    return dlsym(library, name);
}

void CloseLibrary(void* library)
{
    if (library)
        dlclose(library);
}

} // namespace platform
