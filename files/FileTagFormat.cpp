// The display text of a tag's value, by its type and subtype and a column's options.
#include "files/FileCache.h"

#include <cmath>

#include "core/Saturate.h"
#include "files/DisplayFormats.h"
#include "files/DurationFormat.h"
#include "files/NumberTemplate.h"

namespace {

using FileHeader = FileHeaders::FileHeader;

// Holds one tag number in both forms: v feeds the integer texts and d the scaled ones. For a real
// tag v is d truncated; for an integer tag d is v converted, which is exact only up to 2^53 in
// magnitude.
struct Number {
    int64 v;
    double d;
    bool isDouble;
};

// The value is in seconds. Only a custom tag column of the duration subtype can choose another
// form; a null header or a different column gets plain seconds.
PString formatDuration(const Number& n, const FileHeader* header)
{
    const bool durationColumn = header != nullptr && header->kind == FileHeaders::kCustomTag
        && header->TagSubtype() == kTagSubtypeDuration;
    if (!durationColumn)
        return n.isDouble ? PString::Format("%.3f sec", n.d) : PString::Format("%lld sec", (long long)n.v);

    // Fractions of a millisecond are cut off, not rounded: 1.5 gives 1500 and 0.0019 gives 1.
    const int64 milliseconds = TruncateToInt64(n.d * 1000);
    PString text;
    // The unit sits above the low four bits, so a visualization of 0x20 gives 2, milliseconds.
    const int32 unit = header->visualization >> 4;
    // Cases that break still need a unit appended below, while the clock and timecode forms return
    // complete texts. A number without a case, such as 7, gives an empty text.
    switch (unit) {
    case 0:
        // No unit chosen yet: the text the information cells show.
        if (header->infoTemplate.IsEmpty())
            return n.isDouble ? PString::Format("%.3f sec", n.d) : PString::Format("%lld sec", (long long)n.v);
        text = n.isDouble ? PString::Format("%.6f", n.d) : PString::Format("%lld", (long long)n.v);
        break;
    case 1:
        text = n.isDouble ? PString::Format("%.6f", n.d) : PString::Format("%lld", (long long)n.v);
        break;
    case 2:
        text = PString::Format("%lld", (long long)milliseconds);
        break;
    case 3:
        text = PString::Format("%lld", (long long)TruncateToInt64(n.d * 1000000));
        break;
    case 4:
        text = PString::Format("%lld", (long long)TruncateToInt64(n.d * 1e9));
        break;
    case 5:
        return FormatDuration(milliseconds, true);
    case 6:
        return FormatDuration(milliseconds, false);
    case 8:
        return FormatTimecode(milliseconds, 24);
    case 9:
        return FormatTimecode(milliseconds, 25);
    case 10:
        return FormatTimecode(milliseconds, 29);
    case 11:
        return FormatTimecode(milliseconds, 30);
    default:
        return PString();
    }
    // The column's own unit text, else the unit's name, so that a number never stands alone.
    static const char* const kUnitNames[] = {"sec", "sec", "msec", "usec", "nsec"};
    // Only units 0 to 4 get here, which keeps kUnitNames[unit] within its five entries. A new case
    // that breaks out of the switch needs a name there too.
    text.AppendChar(' ');
    if (!header->infoTemplate.IsEmpty())
        text.AppendString(header->infoTemplate);
    else
        text.Append(kUnitNames[unit]);
    return text;
}

// The value is in metres and is multiplied by the chosen unit's factor, so 1500 in kilometres
// reads "1.500 km".
PString formatDistance(double d, const FileHeader* header)
{
    // Bits 5 to 7 hold the unit and bit 4 says whether its name is shown. The mask limits the unit
    // to 0 to 7, matching the eight entries of kUnits.
    int32 unit = header != nullptr ? (header->visualization >> 5) & 7 : 0;
    const bool withUnit = header == nullptr || (header->visualization & 0x10) != 0;
    // Unit 0 picks by magnitude: 0.05 reads "50.000 mm", 0.5 reads "50.000 cm", 12 stays in metres
    // and 1500 turns into kilometres. The negated comparison also sends NaN to millimetres.
    if (unit == 0)
        unit = !(d >= 0.1) ? 1 : (d < 1 ? 2 : (d < 1000 ? 3 : 4));
    // Indexed by unit. The first entry only holds the place of unit 0, which has been replaced by
    // 1 to 4 before the table is read.
    static const struct {
        double factor;
        const char* name;
    } kUnits[] = {{1, ""}, {1000, " mm"}, {100, " cm"}, {1, " m"}, {0.001, " km"}, {39.37008, " inch"},
        {3.2808, " feet"}, {0.0006213712, " miles"}};
    PString text = PString::Format("%.3f", d * kUnits[unit].factor);
    if (withUnit)
        text.Append(kUnits[unit].name);
    return text;
}

// Bit 0x80 selects kilohertz and bit 0x40 the unit name, so 44100 reads "44.100 kHz" with both
// set. The hertz form prints v, so a real value loses its fraction there.
PString formatFrequency(const Number& n, const FileHeader* header)
{
    if (header == nullptr)
        return PString::Format("%lld Hz", (long long)n.v);
    const bool withUnit = (header->visualization & 0x40) != 0;
    if ((header->visualization & 0x80) != 0)
        return PString::Format(withUnit ? "%.3f kHz" : "%.3f", n.d * 0.001);
    return PString::Format(withUnit ? "%lld Hz" : "%lld", (long long)n.v);
}

// Bit 0x20 shows the unit, and the two bits above it choose the scale in steps of 1000: 128000
// reads "128.000 Kbps" at scale 1. Scale 3 gives an empty text.
PString formatBitrate(const Number& n, const FileHeader* header)
{
    if (header == nullptr)
        return PString::Format("%lld bps", (long long)n.v);
    const bool withUnit = (header->visualization & 0x20) != 0;
    switch ((header->visualization >> 6) & 3) {
    case 0:
        return PString::Format(withUnit ? "%lld bps" : "%lld", (long long)n.v);
    case 1:
        return PString::Format(withUnit ? "%.3f Kbps" : "%.3f", n.d * 0.001);
    case 2:
        return PString::Format(withUnit ? "%.3f Mbps" : "%.3f", n.d * 0.000001);
    default:
        return PString();
    }
}

PString formatPlain(const Number& n, const FileHeader* header)
{
    if (header != nullptr && header->kind != FileHeaders::kContent && header->kind != FileHeaders::kInfo
        && !header->infoTemplate.IsEmpty()) {
        PString format;
        // The prepared format goes to a variadic call with a double or a long long, so it must be
        // prepared with the same isDouble that selects the argument below. On false the number
        // falls through to the plain text.
        if (PrepareNumberTemplate(header->infoTemplate.String(), n.isDouble, format)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            return n.isDouble ? PString::Format(format.String(), n.d) : PString::Format(format.String(), (long long)n.v);
#pragma GCC diagnostic pop
        }
    }
    return n.isDouble ? PString::Format("%.3f", n.d) : PString::Format("%lld", (long long)n.v);
}

} // namespace

// Copies the value out under TagMutex and formats the copy after the lock is released. maxLength
// shortens text tags only, and a value that is neither text nor number leaves the result empty.
void FileCache::FileTagInfo::FormatValue(PString& text, const FileHeaders::FileHeader* header, int32 maxLength) const
{
    text.SetTo("");
    Number n{};
    uint16 subtype = 0;
    {
        // FreeValue releases texts under this same mutex, so value.text has to be copied before
        // the lock goes.
        PMutexLocker locker(TagMutex());
        subtype = Subtype();
        switch (ValueType()) {
        case kTagText:
            text.SetTo(value.text);
            if (maxLength > 0)
                text = text.Ellipsized(maxLength, true, true);
            return;
        case kTagInteger:
            n = {value.integer, double(value.integer), false};
            break;
        case kTagDouble:
            // Real tags get an integer form as well, because sizes, dates and resolutions below
            // read only n.v.
            n = {TruncateToInt64(value.real), value.real, true};
            break;
        default:
            return;
        }
    }

    switch (subtype) {
    case kTagSubtypeByteSize:
        text = header != nullptr
            ? FormatSize(uint64(n.v), header->sizeFormat, header->useCommas, header->displayBytesUnit)
            : FormatSize(uint64(n.v), 0, 255, 255);
        break;
    case kTagSubtypeDate:
        text = FormatDateFromNow(PackedTime(uint64(n.v)), header != nullptr ? header->dateFormat : 0);
        break;
    case kTagSubtypeDuration:
        text = formatDuration(n, header);
        break;
    case kTagSubtypeResolution:
        // The width is in the upper 32 bits and the height is read from the lowest 16, so (1920 <<
        // 32) | 1080 prints "1920x1080".
        text = PString::Format("%ldx%ld", long(n.v >> 32), long(n.v & 0xFFFF));
        break;
    case kTagSubtypeDistance:
        text = formatDistance(n.d, header);
        break;
    case kTagSubtypeFrequency:
        text = formatFrequency(n, header);
        break;
    case kTagSubtypeBitrate:
        text = formatBitrate(n, header);
        break;
    default:
        text = formatPlain(n, header);
        break;
    }
}
