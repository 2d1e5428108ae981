// Fuzzes the text module: the beginning of any bytes fits its limit; the counts stay within
// what the bytes allow and do not change when the bytes arrive in pieces.
#include <cstdint>
#include <string>

#include "extract/TextExtractors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const size_t limit : {size, size / 2, size_t(3)}) {
        const std::string text = TextBeginning(data, size, limit);
        if (text.size() > limit)
            __builtin_trap();
    }

    TextCounter whole;
    whole.Add(data, size);
    TextCounter pieces;
    pieces.Add(data, size / 3);
    pieces.Add(data + size / 3, size - size / 3);
    if (whole.Lines() != pieces.Lines() || whole.Words() != pieces.Words())
        __builtin_trap();
    if (whole.Lines() < 1 || whole.Lines() > int64(size) + 1 || whole.Words() > int64(size + 1) / 2)
        __builtin_trap();
    return 0;
}
