// Hashing and comparing texts ignoring ASCII case, for the libraries' lookups by key and by
// record name. Both take string views, so a lookup builds no string (transparent lookup).
#pragma once

#include <cstddef>
#include <string_view>

#include "core/Types.h"

inline char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const
    {
        size_t hash = 1469598103934665603ull;
        for (char c : text)
            hash = (hash ^ uint8(LowerASCII(c))) * 1099511628211ull;
        return hash;
    }
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (LowerASCII(a[i]) != LowerASCII(b[i]))
                return false;
        }
        return true;
    }
};
