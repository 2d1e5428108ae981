// PLibrary: a shared library loaded at run time by its absolute path.
#pragma once

#include "core/Types.h"

class PLibrary {
public:
    PLibrary() = default;
    // Loads the library; IsLoaded tells whether that worked.
    explicit PLibrary(const char* path);
    PLibrary(const PLibrary&) = delete;
    PLibrary& operator=(const PLibrary&) = delete;
    // Unloads unless keep loaded is set.
    ~PLibrary();

    // 0, or -1 when the path is not absolute (the loader's search rules never choose
    // the file) or loading failed. A library loaded before is unloaded first.
    status_t Load(const char* path);
    void Unload();
    bool IsLoaded() const { return fHandle != nullptr; }
    // Null when nothing is loaded or the symbol is missing.
    void* FindSymbol(const char* name) const;

    void SetKeepLoaded(bool keep) { fKeepLoaded = keep; }
    bool KeepLoaded() const { return fKeepLoaded; }

private:
    void* fHandle = nullptr; // owned unless fKeepLoaded
    bool fKeepLoaded = false;
};
