// Size, count, date and attribute texts.
#include "files/DisplayFormats.h"

#include <cstring>

#include "files/DisplayPreferences.h"
#include "files/FileInfo.h"

namespace {

// Commas between groups of three digits counted from the right; a leading sign stays.
PString groupThousands(const PString& digits)
{
    // The sign, if there is one, is copied first and kept out of the grouping, so "-123456"
    // becomes "-123,456" and not "-,123,456".
    const char* text = digits.String();
    const int32 length = digits.Length();
    const int32 start = (length > 0 && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    PString grouped(text, start);
    for (int32 i = start; i < length; ++i) {
        // A comma goes in front of a digit when the digits from it to the end are a multiple of
        // three: in "1234567" before the 2 (six left) and the 5 (three left), giving "1,234,567".
        // The test against start keeps a comma from leading a text such as "123456".
        if (i > start && (length - i) % 3 == 0)
            grouped.AppendChar(',');
        grouped.AppendChar(text[i]);
    }
    return grouped;
}

// Settles an on/off option for FormatSize: a negative value or 255, which is -1 held in an
// unsigned byte, asks for the preference; 0 is off and any other value is on.
bool preferenceOrValue(int32 option, const PublishedPreference<int8>& preference)
{
    if (option < 0 || option == 255)
        return preference.load() != 0;
    return option != 0;
}

// The fixed unit an automatic format chooses for the size; 0 when it is too large.
int32 automaticUnit(uint64 size, bool decimal)
{
    // Both families switch at the same powers of 1024: 1023 bytes stays in bytes, 1024 becomes KB
    // or KiB. The three tables are parallel, so a new unit needs an entry in each and a higher
    // loop bound.
    static const uint64 kLimits[] = {uint64(1) << 10, uint64(1) << 20, uint64(1) << 30, uint64(1) << 40,
        uint64(1) << 50};
    static const int32 kDecimal[] = {kSizeFormatBytes, kSizeFormatKB, kSizeFormatMB, kSizeFormatGB, kSizeFormatTB};
    static const int32 kBinary[] = {kSizeFormatBytes, kSizeFormatKiB, kSizeFormatMiB, kSizeFormatGiB, kSizeFormatTiB};
    for (int32 i = 0; i < 5; ++i) {
        if (size < kLimits[i])
            return decimal ? kDecimal[i] : kBinary[i];
    }
    // FormatSize has resolved the preference by now and doesn't look at 0 again: it ends in its
    // last branch with the empty text.
    return 0;
}

// Shortens the fixed decimals of FormatSize: "1.500" becomes "1.5", and "2.000" loses its point
// too and becomes "2". A number without a point is left alone, or "100" would turn into "1".
void dropTrailingZeros(PString& number)
{
    if (!number.HasChar('.'))
        return;
    int32 cut = 0;
    const char* text = number.String();
    int32 length = number.Length();
    while (cut < length && text[length - 1 - cut] == '0')
        ++cut;
    if (cut < length && text[length - 1 - cut] == '.')
        ++cut;
    number.RemoveLast(cut);
}

} // namespace

PString FormatSize(uint64 size, int32 format, int32 commas, int32 bytesSuffix, bool* shownInBytes)
{
    // Cleared before the early returns, so the caller gets a defined answer for sizes that give no
    // text too.
    if (shownInBytes != nullptr)
        *shownInBytes = false;
    // These two marks must be tested before the cached bit is masked off; afterwards an unknown
    // size, all ones, would pass for a huge real one.
    if (size == kSizeUnknown || size == kSizeNotShown)
        return PString();
    size &= ~kSizeCachedBit;

    DisplayPreferences& preferences = GetDisplayPreferences();
    // The format is settled in steps whose order matters: the preference may give an automatic
    // format, "by SI" becomes decimal or binary, and that becomes a fixed unit by size. A
    // preference that itself holds 0 is handled as "by SI".
    if (format == kSizeFormatPreference)
        format = preferences.sizeFormat.load();
    if (format == kSizeFormatAutoBySI || format == kSizeFormatPreference)
        format = preferences.useSIForSizes.load() != 0 ? kSizeFormatAutoDecimal : kSizeFormatAutoBinary;
    if (format == kSizeFormatAutoDecimal || format == kSizeFormatAutoBinary)
        format = automaticUnit(size, format == kSizeFormatAutoDecimal);

    const bool binaryNamesSI = preferences.useSIForSizes.load() != 0;
    PString number;
    const char* unit = nullptr;
    if (format == kSizeFormatBytes) {
        number = PString::Format("%llu", (unsigned long long)size);
        if (preferenceOrValue(bytesSuffix, preferences.sizeUseBForBytes))
            unit = "B";
        if (shownInBytes != nullptr)
            *shownInBytes = true;
    } else if (format == kSizeFormatKB || format == kSizeFormatMB || format == kSizeFormatGB
        || format == kSizeFormatTB) {
        // Each divisor is a thousandth of its unit, so x counts thousandths: 1,234,567 bytes in MB
        // gives x = 1234 and the text "1.234".
        static const uint64 kDivisors[] = {1, 1000, 1000000, 1000000000};
        static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
        // Decimal and binary formats alternate in the enum, so a family's units lie two apart: MB
        // is (7 - 5) / 2 = 1. Renumbering SizeFormat breaks this index and the binary one below.
        const int32 step = (format - kSizeFormatKB) / 2;
        const uint64 x = size / kDivisors[step];
        // Decimals shrink as the number grows: three below 10 units, two below 100, one below
        // 1000, then whole units with the rest cut off.
        if (x < 10000)
            number = PString::Format("%.3f", double(x) * 0.001);
        else if (x < 100000)
            number = PString::Format("%.2f", double(x) * 0.001);
        else if (x < 1000000)
            number = PString::Format("%.1f", double(x) * 0.001);
        else
            number = PString::Format("%llu", (unsigned long long)(x / 1000));
        unit = kUnits[step];
    } else if (format == kSizeFormatKiB || format == kSizeFormatMiB || format == kSizeFormatGiB
        || format == kSizeFormatTiB) {
        static const char* const kSIUnits[] = {"KiB", "MiB", "GiB", "TiB"};
        static const char* const kPlainUnits[] = {"KB", "MB", "GB", "TB"};
        const int32 step = (format - kSizeFormatKiB) / 2;
        // Here x counts 1024ths of the unit: 1536 bytes in KiB stays 1536 and gives "1.500"; 5 MiB
        // gives 5120 and "5.000". The limits that follow are again 10, 100 and 1000 units, times
        // 1024.
        const uint64 x = size >> (10 * step);
        if (x < 10240)
            number = PString::Format("%.3f", double(x) / 1024.0);
        else if (x < 102400)
            number = PString::Format("%.2f", double(x) / 1024.0);
        else if (x < 1024000)
            number = PString::Format("%.1f", double(x) / 1024.0);
        else
            number = PString::Format("%llu", (unsigned long long)(x >> 10));
        // The SI preference changes only the name here, not the number: 1536 bytes reads "1.5 KiB"
        // with it and "1.5 KB" without.
        unit = binaryNamesSI ? kSIUnits[step] : kPlainUnits[step];
    } else {
        return PString();
    }

    // groupThousands counts from the end of the whole text and would take decimals for digits of
    // the number, so a text with a point is kept from it.
    if (preferenceOrValue(commas, preferences.sizeUseCommas) && !number.HasChar('.'))
        number = groupThousands(number);
    dropTrailingZeros(number);
    if (unit == nullptr)
        return number;
    number.AppendChar(' ');
    number.Append(unit);
    return number;
}

PString FormatCount(uint64 count, bool commas)
{
    if (count == kSizeUnknown)
        return PString();
    PString number = PString::Format("%llu", (unsigned long long)count);
    return commas ? groupThousands(number) : number;
}

PString FormatDate(PackedTime stamp, int16 days, int16 minutes, int32 format)
{
    if (stamp == kNoPackedTime)
        return PString();
    if (format == kDateFormatPreference)
        format = GetDisplayPreferences().dateFormat.load();

    const int year = PackedTimeYear(stamp);
    const int month = PackedTimeMonth(stamp);
    const int day = PackedTimeDay(stamp);
    // The leading blank separates the time from the date it is appended to at the end.
    const PString time = PString::Format(" %02d:%02d:%02d", PackedTimeHour(stamp), PackedTimeMinute(stamp),
        PackedTimeSecond(stamp));
    PString date;
    switch (format) {
    case kDateFormatYMDDashes:
        date = PString::Format("%04d-%02d-%02d", year, month, day);
        break;
    case kDateFormatYMDSlashes:
        date = PString::Format("%04d/%02d/%02d", year, month, day);
        break;
    case kDateFormatMDYDashes:
        date = PString::Format("%02d-%02d-%04d", month, day, year);
        break;
    case kDateFormatMDYSlashes:
        date = PString::Format("%02d/%02d/%04d", month, day, year);
        break;
    case kDateFormatDMYDashes:
        date = PString::Format("%02d-%02d-%04d", day, month, year);
        break;
    case kDateFormatDMYSlashes:
        date = PString::Format("%02d/%02d/%04d", day, month, year);
        break;
    case kDateFormatDaysAgo:
        if (days == 0)
            return PString("Today");
        if (days == 1)
            return PString("Yesterday");
        return PString::Format("-%d days", int(days));
    case kDateFormatAgo:
        // Unknown minutes arrive as -1 and fall through to the day count. Otherwise 119 reads "119
        // minutes ago", 120 "2 hours ago" and 1439 "23 hours ago"; from 1440 on the days decide.
        if (minutes >= 0 && minutes < 120)
            return PString::Format("%d minutes ago", int(minutes));
        if (minutes >= 0 && minutes < 1440)
            return PString::Format("%d hours ago", int(minutes) / 60);
        if (days == 0)
            return PString("Today");
        if (days == 1)
            return PString("Yesterday");
        return PString::Format("%d days ago", int(days));
    default:
        return time;
    }
    date.AppendString(time);
    return date;
}

PString FormatAttributeLetters(FileFlags flags)
{
    // The table's order is the order of the letters: a hidden folder always gives "HD".
    static const struct {
        FileFlags flag;
        char letter;
    } kLetters[] = {{kFileReadOnly, 'R'}, {kFileHidden, 'H'}, {kFileSystem, 'S'}, {kFileFolder, 'D'},
        {kFileArchive, 'A'}, {kFileCompressed, 'C'}, {kFileEncrypted, 'E'}};
    PString text;
    for (const auto& entry : kLetters) {
        if ((flags & entry.flag) != 0)
            text.AppendChar(entry.letter);
    }
    return text;
}

PString FormatAttributeConditions(uint32 mask, uint32 values, bool showNotFolder)
{
    static const struct {
        uint32 flag;
        const char* name;
    } kNames[] = {{kFileArchive, "Archive"}, {kFileReadOnly, "Read-Only"}, {kFileHidden, "Hidden"},
        {kFileSystem, "System"}, {kFileFolder, "Folder"}, {kFileDrive, "Drive"}, {kFileLink, "Symbolic Link"},
        {kFileCompressed, "Compressed"}, {kFileEncrypted, "Encrypted"}};
    PString text;
    for (const auto& entry : kNames) {
        if ((mask & entry.flag) == 0)
            continue;
        // Each name brings its separator in front, so the loop needn't know which is first; the
        // three characters of the leading " & " are cut off at the end.
        if ((values & entry.flag) != 0) {
            text.Append(" & ");
        } else {
            if (entry.flag == kFileFolder && !showNotFolder)
                continue;
            text.Append(" & not ");
        }
        text.Append(entry.name);
    }
    return text.Mid(3);
}

PString FormatDateFromNow(PackedTime stamp, int32 format)
{
    // Read once, so that days and minutes are counted from the same moment.
    const PackedTime now = PackedTimeNow();
    const int32 days = PackedTimeDaysBetween(now, stamp);
    const int32 minutes = PackedTimeMinutesBetween(now, stamp);
    // Clamped because a plain cast would wrap: 40000 days would turn into -25536.
    const int16 shortDays = int16(days > 32767 ? 32767 : (days < -32768 ? -32768 : days));
    // Minutes that are negative or don't fit become -1, "unknown", so stamps older than 32767
    // minutes (about 22 days) are told in days.
    const int16 shortMinutes = int16(minutes >= 0 && minutes <= 32767 ? minutes : -1);
    return FormatDate(stamp, shortDays, shortMinutes, format);
}
