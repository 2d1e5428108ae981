// Shared libraries loaded at run time. Only absolute paths are accepted, so the
// loader's search rules (and the current folder) never choose the file.
#pragma once

namespace platform {

// The library's handle, or null when the path is not absolute or loading failed.
void* OpenLibrary(const char* absolutePath);
// Null when the symbol is missing.
void* FindLibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);

} // namespace platform
