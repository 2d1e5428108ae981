// Duration texts of the duration editor: plain units, clock times and timecodes.
#include "browser/DurationValueText.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Saturate.h"
#include "files/DurationFormat.h"

namespace {

// Milliseconds of the clamped duration fit a 64-bit integer.
constexpr double kLargestSeconds = 9.2e15;

// Converts between seconds and the text of a unit in both directions, with the unit code choosing
// the branch. Formatting first replaces NaN and clamps the duration, then prints plain units
// itself and hands clock times and timecodes to the duration formatter as whole milliseconds.
// Parsing reads plain units as one scaled number; for the other units it takes off the sign, cuts
// the text into fields from the left and adds them up. The functions keep no state between calls.
double finiteSeconds(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    return std::fmax(-kLargestSeconds, std::fmin(kLargestSeconds, seconds));
}

double numberOf(const std::string& text)
{
    return text.empty() ? 0 : std::atof(text.c_str());
}

// The text before the first separator; the rest (after it) is left in text, or nothing
// when the separator is not there.
std::string cutAt(std::string& text, char separator)
{
    // Shortens the caller's text, so the fields have to be cut one after the other, in the order
    // they are written. Without the separator the whole text is the field, and later cuts give
    // empty fields that count as 0.
    const size_t at = text.find(separator);
    std::string before = text.substr(0, at);
    text = at == std::string::npos ? std::string() : text.substr(at + 1);
    return before;
}

// "01:02:03.250" gives 3600 + 120 + 3 + 0.25 = 3723.25. Missing fields are missing on the right:
// "1:30" is one hour and thirty minutes, and a bare "90" is 90 hours.
double clockSeconds(std::string text)
{
    const double hours = numberOf(cutAt(text, ':'));
    const double minutes = numberOf(cutAt(text, ':'));
    const double seconds = numberOf(cutAt(text, '.'));
    // The digits are read as decimals, not as a count of milliseconds: "5" is half a second and
    // "05" a twentieth.
    const double fraction = text.empty() ? 0 : std::atof(("0." + text).c_str());
    return hours * 3600 + minutes * 60 + seconds + fraction;
}

double timecodeSeconds(std::string text, int32 unit)
{
    const double hours = numberOf(cutAt(text, ':'));
    const double minutes = numberOf(cutAt(text, ':'));
    const double seconds = numberOf(cutAt(text, ':'));
    const double frames = numberOf(text);
    if (unit == kDurationTimecode30DropFrame) {
        // The inverse of the drop-frame numbering: labels 0 and 1 are skipped at the start
        // of every minute but every tenth, and real frames last 1001/30000 s.
        const double label = (hours * 3600 + minutes * 60 + seconds) * 30 + frames;
        // 00:01:00:02 has label 1802; one whole minute dropped 2 labels, so it is real frame 1800,
        // at 60.06 s. At ten minutes 18 labels are dropped, not 20.
        const double wholeMinutes = std::floor(hours * 60 + minutes);
        const double dropped = 2 * (wholeMinutes - std::floor(wholeMinutes / 10));
        return (label - dropped) * 1001 / 30000;
    }
    const double rate = unit == kDurationTimecode24 ? 24 : (unit == kDurationTimecode25 ? 25 : 30);
    return hours * 3600 + minutes * 60 + seconds + frames / rate;
}

// The unit indexes the array unchecked, so it must be 0 to 4. FormatDurationValue returns before
// this call for every other unit.
const char* unitName(int32 unit)
{
    static const char* const kNames[] = {" sec", " sec", " msec", " usec", " nsec"};
    return kNames[unit];
}

} // namespace

PString FormatDurationValue(double seconds, int32 unit, bool withUnitName)
{
    const double s = finiteSeconds(seconds);
    const int64 milliseconds = TruncateToInt64(s * 1000);
    PString text;
    switch (unit) {
    case 0:
    case kDurationSeconds:
        text = PString::Format("%.6f", s);
        break;
    case kDurationMilliseconds:
        text = PString::Format("%lld", (long long)milliseconds);
        break;
    case kDurationMicroseconds:
        // The clamp only makes milliseconds fit: 9.2e15 s are 9.2e21 microseconds, beyond 64 bits,
        // where a plain cast would be undefined.
        text = PString::Format("%lld", (long long)TruncateToInt64(s * 1e6));
        break;
    case kDurationNanoseconds:
        text = PString::Format("%lld", (long long)TruncateToInt64(s * 1e9));
        break;
    case kDurationClockMilliseconds:
        return FormatDuration(milliseconds, true);
    case kDurationClockHundredths:
        return FormatDuration(milliseconds, false);
    case kDurationTimecode24:
        return FormatTimecode(milliseconds, 24);
    case kDurationTimecode25:
        return FormatTimecode(milliseconds, 25);
    case kDurationTimecode30DropFrame:
        return FormatTimecode(milliseconds, 29);
    case kDurationTimecode30:
        return FormatTimecode(milliseconds, 30);
    default:
        return PString();
    }
    if (withUnitName)
        text.Append(unitName(unit));
    return text;
}

double ParseDurationValue(const char* text, int32 unit)
{
    std::string typed = text != nullptr ? text : "";
    switch (unit) {
    case 0:
    case kDurationSeconds:
        return numberOf(typed);
    case kDurationMilliseconds:
        return numberOf(typed) * 0.001;
    case kDurationMicroseconds:
        return numberOf(typed) * 1e-6;
    case kDurationNanoseconds:
        return numberOf(typed) * 1e-9;
    default:
        break;
    }
    // The sign has to come off before the fields are cut, or it would apply to the hours alone:
    // "-01:30:00" would give -3600 + 1800 instead of -5400.
    const bool negative = !typed.empty() && typed[0] == '-';
    if (negative)
        typed.erase(0, 1);
    double seconds;
    if (unit == kDurationClockMilliseconds || unit == kDurationClockHundredths)
        seconds = clockSeconds(typed);
    else if (unit >= kDurationTimecode24 && unit <= kDurationTimecode30)
        seconds = timecodeSeconds(typed, unit);
    else
        return 0;
    return negative ? -seconds : seconds;
}
