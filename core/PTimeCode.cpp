// Time codes: conversions between microseconds, frame counts and the text and packed forms.
// Frame and hundredth counts add 0.05 before they truncate, so values that are a hair short
// of a frame boundary after the float arithmetic still land on it.
#include "core/PTimeCode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Saturate.h"

namespace {

constexpr int64 kSecond = 1000000;
constexpr int64 kMinute = 60 * kSecond;
constexpr int64 kHour = 60 * kMinute;

// Reads a decimal field as the C library's atoi does (saturated to 32 bits), passes over its
// digits and answers the byte after them, which is passed over too.
int32 takeField(const char*& text, char* separator = nullptr)
{
    const long long value = std::strtoll(text, nullptr, 10);
    text += std::strspn(text, "0123456789");
    if (separator != nullptr)
        *separator = *text;
    if (*text != 0)
        ++text;
    return SaturateToInt32(value);
}

int64 saturatingAdd(int64 a, int64 b)
{
    int64 sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

struct Fields {
    int64 hours;
    int32 minutes;
    int32 seconds;
    int64 last; // hundredths or frames
};

Fields splitTime(int64 microseconds, uint32 kind, float rate)
{
    Fields fields;
    fields.hours = microseconds / kHour;
    int64 rest = microseconds % kHour;
    fields.minutes = int32(rest / kMinute);
    rest %= kMinute;
    fields.seconds = int32(rest / kSecond);
    rest %= kSecond;
    if (kind == PTimeCode::kHundredths)
        fields.last = int64(double(rest) * 0.0001 + 0.05);
    else
        fields.last = TruncateToInt64(double(rest) * PTimeCode::FrameRate(kind, rate) * 0.000001 + 0.05);
    return fields;
}

const char* plural(int64 count)
{
    return count > 1 ? "s" : "";
}

} // namespace

double PTimeCode::FrameRate(uint32 kind, float rate)
{
    switch (kind) {
    case kHundredths:
    case kFrames100:
        return 100;
    case kCustomRate:
        return rate > 0 && std::isfinite(rate) ? rate : 25;
    case kFrames75:
        return 75;
    case kFrames30:
        return 30;
    case kFrames2997:
    case kFrames2997Drop:
        return 29.97;
    case kFrames24:
        return 24;
    case kFrames18:
        return 18;
    default:
        return 25;
    }
}

void PTimeCode::SetTo(const char* text, float rate)
{
    const char* p = text != nullptr ? text : "";
    const int64 hours = takeField(p);
    const int64 minutes = takeField(p);
    char separator = 0;
    const int64 seconds = takeField(p, &separator);
    const int32 last = takeField(p);
    fMicroseconds = hours * kHour + minutes * kMinute + seconds * kSecond;
    if (separator == '.') {
        fMicroseconds += int64(last) * 10000;
    } else {
        const float frames = float(last) * 1000000.0f / float(FrameRate(kCustomRate, rate));
        fMicroseconds = saturatingAdd(fMicroseconds, TruncateToInt64(frames));
    }
}

void PTimeCode::SetTo(int64 frames, uint32 kind, float rate)
{
    fMicroseconds = TruncateToInt64(double(frames) * 1000000.0 / FrameRate(kind, rate) + 0.05);
}

uint32 PTimeCode::Packed(uint32 kind, float rate) const
{
    if (fMicroseconds < 0)
        return 0;
    const Fields fields = splitTime(fMicroseconds, kind, rate);
    const uint32 hours = fields.hours > 255 ? 255 : uint32(fields.hours);
    return hours << 24 | uint32(fields.minutes) << 16 | uint32(fields.seconds) << 8 | (uint32(fields.last) & 0xFF);
}

PString PTimeCode::Format(uint32 kind, float rate) const
{
    const bool hundredths = kind == kHundredths;
    if (fMicroseconds < 0 || fMicroseconds >= 100 * kHour)
        return PString(hundredths ? "--:--:--.--" : "--:--:--:--");
    Fields fields = splitTime(fMicroseconds, kind, rate);
    // A fraction just short of a whole second would round up to a field that does not exist
    // ("00:00:00.100", frame 25 at 25 frames per second); it stays on the last one.
    const int64 lastField = TruncateToInt64(std::ceil(FrameRate(kind, rate))) - 1;
    if (fields.last > lastField)
        fields.last = lastField;
    return PString::Format(hundredths ? "%02d:%02d:%02d.%02lld" : "%02d:%02d:%02d:%02lld", int(fields.hours),
                           fields.minutes, fields.seconds, (long long)fields.last);
}

PString PTimeCode::FormatWords() const
{
    if (fMicroseconds < 0)
        return PString("--:--:--");
    const int64 hours = fMicroseconds / kHour;
    const int64 minutes = fMicroseconds % kHour / kMinute;
    const int64 seconds = fMicroseconds % kMinute / kSecond;
    if (hours > 0)
        return PString::Format("%lld hour%s %lld min%s %lld sec%s", (long long)hours, plural(hours),
                               (long long)minutes, plural(minutes), (long long)seconds, plural(seconds));
    if (minutes > 0)
        return PString::Format("%lld min%s %lld sec%s", (long long)minutes, plural(minutes), (long long)seconds,
                               plural(seconds));
    return PString::Format("%lld sec%s", (long long)seconds, plural(seconds));
}

int64 PTimeCode::Frames(uint32 kind, float rate) const
{
    return TruncateToInt64(double(fMicroseconds) * FrameRate(kind, rate) * 0.000001 + 0.05);
}

int64 PTimeCode::FramesRounded(uint32 kind, float rate) const
{
    return TruncateToInt64(double(fMicroseconds) * FrameRate(kind, rate) * 0.000001 + 0.5);
}
