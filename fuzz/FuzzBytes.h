// The bytes of a fuzz input read front to back as values; past the end every value is 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzBytes {
public:
    FuzzBytes(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    template <typename T>
    T Next()
    {
        T value{};
        const size_t n = std::min(sizeof(T), fSize - fAt);
        if (n > 0)
            std::memcpy(&value, fData + fAt, n);
        fAt += n;
        return value;
    }
    bool AtEnd() const { return fAt >= fSize; }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fAt = 0;
};
