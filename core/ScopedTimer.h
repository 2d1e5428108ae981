// ScopedTimer: measures how long a stretch of code took, for debug text labelled by a
// format such as "ImportAllItemsFromList took %llu usec".
#pragma once

#include "core/PString.h"

class ScopedTimer {
public:
    explicit ScopedTimer(const char* label);
    explicit ScopedTimer(const PString& label);
    // Prints nothing.
    ~ScopedTimer();

    // Microseconds since construction.
    int64 Elapsed() const;
    // The label used as the format of the elapsed microseconds (unsigned 64-bit).
    PString Text() const;

private:
    PString fLabel;
    int64 fStart;
};
