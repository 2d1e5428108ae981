// Beat texts: whole beats, then the eighths as a fraction, then the unit.
#include "ui/values/BeatsText.h"

#include <cstdio>

namespace {

constexpr int32 kBufferSize = 64;

const char* const kFractions[8] = {"", " 1/8", " 1/4", " 3/8", " 1/2", " 5/8", " 3/4", " 7/8"};

// Written into buffer (kBufferSize bytes).
const char* formatBeats(char* buffer, int32 eighths, bool withUnit)
{
    if (eighths == 0) {
        std::snprintf(buffer, kBufferSize, "%s", withUnit ? "0 beats" : "0");
        return buffer;
    }
    // Negative lengths are spelled by their size: the shifted beats and the low bits of a
    // negative count would read as "-1 7/8" for one eighth below zero.
    const bool negative = eighths < 0;
    const int64 size = negative ? -int64(eighths) : int64(eighths);
    const int64 beats = size >> 3;
    const char* fraction = kFractions[size & 7];
    if (beats == 0 && negative)
        fraction++; // "-1/8", not "- 1/8"
    const char* unit = !withUnit ? "" : (size > 8 ? " beats" : " beat");
    if (beats != 0)
        std::snprintf(buffer, kBufferSize, "%s%lld%s%s", negative ? "-" : "", (long long)beats,
            fraction, unit);
    else
        std::snprintf(buffer, kBufferSize, "%s%s%s", negative ? "-" : "", fraction, unit);
    return buffer;
}

} // namespace

const char* BeatsText(int32 eighths, bool withUnit)
{
    thread_local char buffer[kBufferSize];
    return formatBeats(buffer, eighths, withUnit);
}

const char* BeatsText2(int32 eighths, bool withUnit)
{
    thread_local char buffer[kBufferSize];
    return formatBeats(buffer, eighths, withUnit);
}
