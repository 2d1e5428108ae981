// A tag's value from what a user typed: numbers with thousands commas and unit suffixes,
// resolutions as "1920x1080", texts as they stand.
#include "files/FileCache.h"

#include <cstdlib>

#include "core/Saturate.h"
#include "files/DisplayPreferences.h"

namespace {

// One unit's worth in the tag's base unit: bytes, metres, hertz or bits per second.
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

// An overflow needs two nonzero factors, so comparing their signs is enough to tell which limit
// was passed.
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
    // Reading stops at the first character that is no digit, so "1920x1080" gives 1920 and "1.5"
    // gives 1. Values out of range end at the int64 limits.
    return std::strtoll(text, nullptr, 10);
}

bool takesUnitSuffix(uint16 subtype)
{
    return subtype == kTagSubtypeByteSize || subtype == kTagSubtypeFrequency || subtype == kTagSubtypeBitrate
        || subtype == kTagSubtypeDistance;
}

} // namespace

// Works from the type word alone and writes nothing to a tag. P_OK comes with number filled and
// P_ERROR with a message for the user; kNotANumberTag says that the type is not handled as a
// number here.
status_t FileCache::FileTagInfo::ParseNumber(const char* typed, uint16 type, TypedNumber& number, PString& message)
{
    message.SetTo("");
    number = TypedNumber{};
    const uint16 valueType = type & kTagValueTypeMask;
    const uint16 subtype = type & kTagSubtypeMask;
    if (valueType == kTagText)
        return kNotANumberTag;
    if (typed == nullptr)
        typed = "";

    // "1,234.5 MB" splits into the digits "1234.5" and the suffix "MB". Commas are dropped
    // wherever they stand, so "1,5" reads as 15. Leading blanks must go first, or the digits would
    // be empty; a suffix is recognised only after a blank.
    const PString text = PString(typed).WithoutChar(',').TrimLeft();
    const int32 blank = text.IndexOfChar(' ');
    const PString digits = blank >= 0 ? PString(text.String(), blank) : text;
    const PString suffix = blank >= 0 ? text.Mid(blank).WithoutChar(' ') : PString();
    const bool isDouble = valueType == kTagDouble;
    const auto integer = [&number](int64 value) {
        number.integer = value;
        return P_OK;
    };
    const auto real = [&number](double value) {
        number.isDouble = true;
        number.real = value;
        return P_OK;
    };

    // Has to precede the number check below, which would turn away the separator in "1920x1080".
    if (subtype == kTagSubtypeResolution) {
        int32 separator = digits.IndexOfChar('x');
        if (separator < 0)
            separator = digits.IndexOfChar('X');
        if (separator < 0)
            separator = digits.IndexOfChar('*');
        if (separator < 0) {
            message = "Invalid resolution format! Value not set.";
            return P_ERROR;
        }
        const int32 width = SaturateToInt32(decimalValue(digits.String()));
        const int32 height = SaturateToInt32(decimalValue(digits.String() + separator + 1));
        // Packs the width above the height: 1920x1080 becomes 1920 * 2^32 + 1080 = 8246337209400.
        // FormatValue unpacks the same layout. The shift is done unsigned, after the width has
        // been cut to 32 bits.
        const int64 packed = int64(uint64(uint32(width)) << 32) | int64(height);
        return isDouble ? real(double(packed)) : integer(packed);
    }

    const bool mayHavePoint = isDouble || takesUnitSuffix(subtype);
    if (mayHavePoint ? !digits.IsNumber() : !digits.IsInteger()) {
        message = isDouble ? "Not a valid floating point number!" : "Not a valid integer number!";
        return P_ERROR;
    }
    // e carries the fraction for scaled and real values. n is read separately because a double
    // would round integers beyond 2^53.
    const double e = digits.ToDouble();
    int64 n = decimalValue(digits.String());

    switch (subtype) {
    case kTagSubtypeByteSize: {
        // The preference changes only KB, MB, GB and TB; the KiB family stays at powers of 1024.
        const double b = GetDisplayPreferences().useSIForSizes.load() != 0 ? 1000.0 : 1024.0;
        const Factor kSizes[] = {{"KB", b}, {"KiB", 1024.0}, {"MB", b * b}, {"MiB", 1048576.0}, {"GB", b * b * b},
            {"GiB", 1073741824.0}, {"TB", b * b * b * b}, {"TiB", 1099511627776.0}};
        double factor = 1;
        // With no suffix or a plain "B", n stands as read and a fraction is dropped. Otherwise the
        // fraction is scaled before truncation: "1.5 KiB" gives 1536.
        if (!suffix.IsEmpty() && !suffix.Equals("B") && !suffix.Equals("b")) {
            if (!findFactor(suffix, kSizes, 8, factor)) {
                message = "Invalid size suffix! Value not set.";
                return P_ERROR;
            }
            n = TruncateToInt64(e * factor);
        }
        return integer(n);
    }
    case kTagSubtypeDistance: {
        // Converts to metres with the inverses of the factors in formatDistance, so "5 km" is
        // stored as 5000.
        static const Factor kDistances[] = {{"m", 1}, {"mm", 0.001}, {"cm", 0.01}, {"km", 1000},
            {"inch", 1 / 39.37008}, {"feet", 1 / 3.2808}, {"miles", 1 / 0.0006213712}};
        double factor = 1;
        // Metres are accepted directly, so the search starts at the second entry. The count 6 must
        // follow the table when a unit is added.
        if (!suffix.IsEmpty() && !suffix.Equals("m") && !suffix.Equals("M")
            && !findFactor(suffix, kDistances + 1, 6, factor)) {
            message = "Invalid distance suffix! Value not set.";
            return P_ERROR;
        }
        return real(e * factor);
    }
    case kTagSubtypeFrequency:
    case kTagSubtypeBitrate: {
        const bool frequency = subtype == kTagSubtypeFrequency;
        // The suffixes are matched without regard to case, so "khz" works as well as "kHz".
        const Factor kFactors[] = {{frequency ? "Hz" : "bps", 1}, {frequency ? "kHz" : "kbps", 1000},
            {frequency ? "MHz" : "Mbps", 1000000}};
        double factor = 1;
        if (!suffix.IsEmpty() && !findFactor(suffix, kFactors, 3, factor)) {
            // The bitrate's message is the frequency's, as users have always seen it.
            message = "Invalid frequency suffix! Value not set.";
            return P_ERROR;
        }
        return isDouble ? real(e * factor) : integer(saturatingTimes(n, int64(factor)));
    }
    case kTagSubtypeDate:
    case kTagSubtypeDuration:
        return kNotANumberTag;
    default:
        return isDouble ? real(e) : integer(n);
    }
}

// Text is written as typed, and numbers are parsed first and then written through the owner. P_OK
// does not prove a write: a kNotANumberTag result also returns it with the tag unchanged. Without
// an owner the call fails with an empty message.
status_t FileCache::FileTagInfo::SetValueFromText(const char* typed, PString& message)
{
    message.SetTo("");
    if (owner == nullptr)
        return P_ERROR;
    uint16 typeWord;
    {
        // Only the type word is read under the lock; parsing and writing work from this copy after
        // its release.
        PMutexLocker locker(TagMutex());
        typeWord = type;
    }
    if ((typeWord & kTagValueTypeMask) == kTagText)
        return owner->WriteStringTag(this, typed != nullptr ? typed : "", nullptr);
    TypedNumber number;
    const status_t status = ParseNumber(typed, typeWord, number, message);
    // Dates and durations have editors of their own.
    if (status == kNotANumberTag)
        return P_OK;
    if (status != P_OK)
        return status;
    return number.isDouble ? owner->WriteFloatTag(this, number.real, nullptr)
                           : owner->WriteIntegerTag(this, number.integer, nullptr);
}
