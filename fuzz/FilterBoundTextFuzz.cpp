// Fuzzes the bounds a column filter reads from typed text: integer, floating-point and
// size bounds in every unit of both unit systems, and the size shown again.
#include <cmath>
#include <cstdio>
#include <string>

#include "browser/ColumnFilterBounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint64 base = (data[0] & 0x80) != 0 ? 1000 : 1024;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    (void)ReadIntegerBound(text.c_str());
    const double real = ReadRealBound(text.c_str());
    if (std::isnan(real) || real < 0)
        __builtin_trap();
    for (int32 unit = 0; unit < kSizeUnitCount; unit++) {
        const uint64 multiplier = SizeUnitMultiplier(unit, base);
        const uint64 bound = ReadSizeBound(text.c_str(), multiplier);
        // A bound typed in bytes is shown as itself and reads back unchanged.
        if (unit == 0) {
            char shown[32];
            std::snprintf(shown, sizeof shown, "%llu", static_cast<unsigned long long>(bound));
            if (ReadSizeBound(shown, 1) != bound || ReadIntegerBound(shown) != bound)
                __builtin_trap();
        }
        const uint64 shownUnit = SizeBoundUnit(bound, base);
        if (shownUnit > bound && shownUnit != 1)
            __builtin_trap();
        if (SizeBoundText(bound, base).IsEmpty())
            __builtin_trap();
    }
    return 0;
}
