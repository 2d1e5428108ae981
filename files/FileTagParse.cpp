// A tag's value from what a user typed: numbers with thousands commas and unit suffixes,
// resolutions as "1920x1080", texts as they stand.
#include "files/FileCache.h"

#include <cstdlib>

#include "core/Saturate.h"
#include "files/DisplayPreferences.h"

namespace {

struct Factor {
    const char* suffix;
    double factor;
};

// The factor of the suffix among the table (ignoring case); false when it is not there.
bool findFactor(const PString& suffix, const Factor* table, int32 count, double& factor)
{
    for (int32 i = 0; i < count; ++i) {
        if (StrCaseCmp(suffix.String(), table[i].suffix) == 0) {
            factor = table[i].factor;
            return true;
        }
    }
    return false;
}

int64 saturatingTimes(int64 value, int64 factor)
{
    int64 product;
    if (__builtin_mul_overflow(value, factor, &product))
        return (value < 0) != (factor < 0) ? INT64_MIN : INT64_MAX;
    return product;
}

// Decimal, saturating: typed numbers never read as octal.
int64 decimalValue(const char* text)
{
    return std::strtoll(text, nullptr, 10);
}

bool takesUnitSuffix(uint16 subtype)
{
    return subtype == kTagSubtypeByteSize || subtype == kTagSubtypeFrequency || subtype == kTagSubtypeBitrate
        || subtype == kTagSubtypeDistance;
}

} // namespace

status_t FileCache::FileTagInfo::SetValueFromText(const char* typed, PString& message)
{
    message.SetTo("");
    if (owner == nullptr)
        return P_ERROR;
    if (typed == nullptr)
        typed = "";
    uint16 valueType;
    uint16 subtype;
    {
        PMutexLocker locker(TagMutex());
        valueType = ValueType();
        subtype = Subtype();
    }
    if (valueType == kTagText)
        return owner->WriteStringTag(this, typed, nullptr);

    const PString text = PString(typed).WithoutChar(',').TrimLeft();
    const int32 blank = text.IndexOfChar(' ');
    const PString number = blank >= 0 ? PString(text.String(), blank) : text;
    const PString suffix = blank >= 0 ? text.Mid(blank).WithoutChar(' ') : PString();
    const bool isDouble = valueType == kTagDouble;

    if (subtype == kTagSubtypeResolution) {
        int32 separator = number.IndexOfChar('x');
        if (separator < 0)
            separator = number.IndexOfChar('X');
        if (separator < 0)
            separator = number.IndexOfChar('*');
        if (separator < 0) {
            message = "Invalid resolution format! Value not set.";
            return P_ERROR;
        }
        const int32 width = SaturateToInt32(decimalValue(number.String()));
        const int32 height = SaturateToInt32(decimalValue(number.String() + separator + 1));
        const int64 packed = int64(uint64(uint32(width)) << 32) | int64(height);
        return isDouble ? owner->WriteFloatTag(this, double(packed), nullptr)
                        : owner->WriteIntegerTag(this, packed, nullptr);
    }

    const bool mayHavePoint = isDouble || takesUnitSuffix(subtype);
    if (mayHavePoint ? !number.IsNumber() : !number.IsInteger()) {
        message = isDouble ? "Not a valid floating point number!" : "Not a valid integer number!";
        return P_ERROR;
    }
    const double e = number.ToDouble();
    int64 n = decimalValue(number.String());

    switch (subtype) {
    case kTagSubtypeByteSize: {
        const double b = GetDisplayPreferences().useSIForSizes.load() != 0 ? 1000.0 : 1024.0;
        const Factor kSizes[] = {{"KB", b}, {"KiB", 1024.0}, {"MB", b * b}, {"MiB", 1048576.0}, {"GB", b * b * b},
            {"GiB", 1073741824.0}, {"TB", b * b * b * b}, {"TiB", 1099511627776.0}};
        double factor = 1;
        if (!suffix.IsEmpty() && !suffix.Equals("B") && !suffix.Equals("b")) {
            if (!findFactor(suffix, kSizes, 8, factor)) {
                message = "Invalid size suffix! Value not set.";
                return P_ERROR;
            }
            n = TruncateToInt64(e * factor);
        }
        return owner->WriteIntegerTag(this, n, nullptr);
    }
    case kTagSubtypeDistance: {
        static const Factor kDistances[] = {{"m", 1}, {"mm", 0.001}, {"cm", 0.01}, {"km", 1000},
            {"inch", 1 / 39.37008}, {"feet", 1 / 3.2808}, {"miles", 1 / 0.0006213712}};
        double factor = 1;
        if (!suffix.IsEmpty() && !suffix.Equals("m") && !suffix.Equals("M")
            && !findFactor(suffix, kDistances + 1, 6, factor)) {
            message = "Invalid distance suffix! Value not set.";
            return P_ERROR;
        }
        return owner->WriteFloatTag(this, e * factor, nullptr);
    }
    case kTagSubtypeFrequency:
    case kTagSubtypeBitrate: {
        const bool frequency = subtype == kTagSubtypeFrequency;
        const Factor kFactors[] = {{frequency ? "Hz" : "bps", 1}, {frequency ? "kHz" : "kbps", 1000},
            {frequency ? "MHz" : "Mbps", 1000000}};
        double factor = 1;
        if (!suffix.IsEmpty() && !findFactor(suffix, kFactors, 3, factor)) {
            // The bitrate's message is the frequency's, as users have always seen it.
            message = "Invalid frequency suffix! Value not set.";
            return P_ERROR;
        }
        if (isDouble)
            return owner->WriteFloatTag(this, e * factor, nullptr);
        return owner->WriteIntegerTag(this, saturatingTimes(n, int64(factor)), nullptr);
    }
    case kTagSubtypeDate:
    case kTagSubtypeDuration:
        // These have editors of their own.
        return P_OK;
    default:
        return isDouble ? owner->WriteFloatTag(this, e, nullptr) : owner->WriteIntegerTag(this, n, nullptr);
    }
}
