// The two libraries the phrase readers look definitions up in, as interfaces: the variation
// library (by name) and the phrase library (by name within a group). The engine's loader
// installs its libraries behind the process-wide pointers at start-up and takes them out at
// shut-down; tests install their own. With none installed every name is unknown.
// Threads: the pointers are set while nothing reads (start-up, shut-down, a test's set-up) and
// read by every thread that reads phrases; the libraries answer lookups on any thread.
#pragma once

#include "core/Types.h"

class PhraseController;
class PhraseDef;

class VariationLookup {
public:
    virtual ~VariationLookup() = default;
    // 0 and the definition of that name in out, -1 when the library has none. The definition
    // stays the library's; callers copy it.
    virtual status_t FindByName(const char* name, PhraseController** out) = 0;

    // Null takes the library out.
    static void SetEngine(VariationLookup* lookup);
    static VariationLookup* Engine();
};

class PhraseLookup {
public:
    virtual ~PhraseLookup() = default;
    // 0 when the group holds a record of that name, whose definition is then assigned to out
    // (when given); -1 when there is none.
    virtual status_t LoadPhrase(const char* name, const char* group, PhraseDef* out) = 0;

    static void SetEngine(PhraseLookup* lookup);
    static PhraseLookup* Engine();
};

// The installed library's definition of the variation; null when there is no library or no
// such variation.
PhraseController* FindVariationDefinition(const char* name);
// LoadPhrase of the installed library; -1 without one.
status_t LoadLibraryPhrase(const char* name, const char* group, PhraseDef* out);
