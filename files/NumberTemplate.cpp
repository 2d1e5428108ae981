// Number templates of tag columns.
#include "files/NumberTemplate.h"

#include <cstring>

namespace {

// Checks a printf template and rebuilds it piece by piece, so that it takes exactly one int64 or
// one double. Anything the scan does not know ends up as the conversion character and is refused
// there, which covers '*', 'n' and a '%' at the very end.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Passes over at most three digits; false for a fourth.
bool skipDigits(const char*& p)
{
    int32 count = 0;
    while (isDigit(*p)) {
        if (++count > 3)
            return false;
        ++p;
    }
    return true;
}

} // namespace

bool PrepareNumberTemplate(const char* format, bool forDouble, PString& prepared)
{
    // Emptied first, so a refusal leaves no old template behind. For the same reason format must
    // not point into prepared.
    prepared.SetTo("");
    if (format == nullptr)
        return false;
    int32 conversions = 0;
    PString result;
    for (const char* p = format; *p != 0;) {
        if (*p != '%') {
            result.AppendChar(*p++);
            continue;
        }
        if (p[1] == '%') {
            result.Append("%%");
            p += 2;
            continue;
        }
        const char* start = p++;
        while (*p != 0 && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        if (!skipDigits(p))
            return false;
        if (*p == '.') {
            ++p;
            if (!skipDigits(p))
                return false;
        }
        const char* lengthStart = p;
        while (*p != 0 && std::strchr("hlLqjzt", *p) != nullptr)
            ++p;
        const char conversion = *p;
        const bool isInteger = conversion != 0 && std::strchr("diouxX", conversion) != nullptr;
        const bool isReal = conversion != 0 && std::strchr("fFeEgGaA", conversion) != nullptr;
        if ((forDouble && !isReal) || (!forDouble && !isInteger) || ++conversions > 1)
            return false;
        // The copy stops before the length letters, which are replaced: "%05d" becomes "%05lld",
        // and "%.1Lf" becomes "%.1f".
        result.AppendChars(start, int32(lengthStart - start));
        if (!forDouble)
            result.Append("ll");
        result.AppendChar(conversion);
        ++p;
    }
    if (conversions != 1)
        return false;
    prepared = result;
    return true;
}
