// PLibrary over the platform loader.
#include "core/PLibrary.h"

#include "platform/Library.h"

PLibrary::PLibrary(const char* path)
{
    Load(path);
}

PLibrary::~PLibrary()
{
    if (!fKeepLoaded)
        Unload();
}

status_t PLibrary::Load(const char* path)
{
    Unload();
    fHandle = platform::OpenLibrary(path);
    return fHandle ? P_OK : P_ERROR;
}

void PLibrary::Unload()
{
    platform::CloseLibrary(fHandle);
    fHandle = nullptr;
}

void* PLibrary::FindSymbol(const char* name) const
{
    return platform::FindLibrarySymbol(fHandle, name);
}
