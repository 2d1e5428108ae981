// Duration and timecode texts.
#include "files/DurationFormat.h"

namespace {

// The magnitude of a time; the most negative value saturates.
uint64 magnitude(int64 value)
{
    return value < 0 ? uint64(0) - uint64(value) : uint64(value);
}

PString withSign(int64 milliseconds, const PString& text)
{
    return milliseconds < 0 ? PString("-").Concat(text) : text;
}

// Real frames of a time at rate/divisor frames per second, without overflowing.
uint64 framesAt(uint64 milliseconds, uint64 rate, uint64 divisor)
{
    return uint64((unsigned __int128)milliseconds * rate / divisor);
}

} // namespace

PString FormatDuration(int64 milliseconds, bool withMilliseconds)
{
    const uint64 ms = magnitude(milliseconds);
    const uint64 rest = ms % 1000;
    const uint64 seconds = ms / 1000;
    const unsigned long long hours = seconds / 3600;
    const int minutes = int(seconds % 3600 / 60);
    const int secs = int(seconds % 60);
    PString text = withMilliseconds
        ? PString::Format("%02llu:%02d:%02d.%03d", hours, minutes, secs, int(rest))
        : PString::Format("%02llu:%02d:%02d.%02d", hours, minutes, secs, int(rest / 10));
    return withSign(milliseconds, text);
}

PString FormatTimecode(int64 milliseconds, int32 rate)
{
    if (rate < 1)
        return PString();
    const uint64 ms = magnitude(milliseconds);
    uint64 fps = uint64(rate);
    uint64 frames;
    if (rate == 29) {
        // 29.97 frames per second are numbered at 30: frame numbers 0 and 1 are skipped at
        // the start of every minute except every tenth (17982 real frames per ten minutes,
        // 1798 per dropped minute).
        fps = 30;
        frames = framesAt(ms, 30, 1001);
        const uint64 tens = frames / 17982;
        const uint64 rest = frames % 17982;
        frames += 18 * tens;
        if (rest >= 2)
            frames += 2 * ((rest - 2) / 1798);
    } else {
        frames = framesAt(ms, fps, 1000);
    }
    const uint64 seconds = frames / fps;
    PString text = PString::Format("%02llu:%02d:%02d:%02d", (unsigned long long)(seconds / 3600),
        int(seconds % 3600 / 60), int(seconds % 60), int(frames % fps));
    return withSign(milliseconds, text);
}
