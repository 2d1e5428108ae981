// OptionDescriptor: the static definition of one option of the phrase generators and of the
// settings shown beside them: what kind of value it holds, its texts and its range.
#pragma once

#include "core/Types.h"

struct OptionDescriptor {
    enum Kind : uint8 {
        kAction = 11,
        kIntegerValue = 30,
    };

    uint8 kind = kIntegerValue;
    const char* label = nullptr;
    const char* helpText = nullptr;
    const char* format = nullptr;
    int64 minimum = 0;
    int64 maximum = 0;
    // Two further numbers, whose use each kind defines.
    int64 further[2] = {0, 0};
    // Null-terminated; null when the option offers no list of choices.
    const char* const* choices = nullptr;
};
