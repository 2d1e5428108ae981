// Time-code conversions.
#include "audio/midi/MIDITimeCode.h"

#include <cmath>

namespace {

// Added to every converted code; this program keeps it at zero.
constexpr MIDITimeCode kTimeCodeOffset = {0, 0, 0, 0, 0};
// 24 frames per second: code 0.
constexpr uint8 kTimeCodeRateCode = 0;

} // namespace

MIDITimeCode TimeCodeOfPosition(int64 p)
{
    // C++ remainders keep the sign of the dividend, so a negative position would give negative
    // parts that wrap in uint8; it counts as zero instead.
    if (p < 0)
        p = 0;
    // A frame is taken as 417 units, 10000 / 24 rounded up, so the last unit of a second, 9999,
    // still gives frame 23; with 416 it would give frame 24.
    const int64 rest = p % 10000;
    // Position 37,230,500 gives 1 h, 2 min, 3 s and a rest of 500, which is frame 1, subframe 19.
    // The mask leaves the rate bits clear, so hours wrap at 32.
    return MIDITimeCode{uint8((p / 36000000) & 0x1F), uint8((p % 36000000) / 600000),
        uint8((p % 600000) / 10000), uint8(rest / 417), uint8((rest % 417) * 100 / 417)};
}

int64 SMPTEToTime(uint8 hours, uint8 minutes, uint8 seconds, uint8 frames, uint8 subframes, int32 subframesPerFrame)
{
    if ((hours & 0x1F) == 0 && minutes == 0 && seconds == 0 && frames == 0 && subframes == 0)
        return 0;
    // Bit 6 is set in both 30-frame codes, so drop-frame is counted as a plain 30.
    const int32 fps = (hours & 0x40) != 0 ? 30 : (hours & 0x60) == 0x20 ? 25 : 24;
    // Keeps the divisor below from being zero.
    if (subframesPerFrame <= 0)
        subframesPerFrame = 1;
    // At 24 frames and 100 subframes a frame, 1 s, 12 frames and 50 subframes make 10000 + 5000 +
    // 208.33, rounded to 15208.
    const double time = double((hours & 0x1F) * 3600 + minutes * 60 + seconds) * 10000.0
        + double(frames) * 10000.0 / fps + double(subframes) * 10000.0 / (double(fps) * subframesPerFrame);
    return int64(std::llround(time));
}

void TimeToSMPTE(int64 time, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes)
{
    const MIDITimeCode code = TimeCodeOfPosition(time);
    *hours = uint8(code.hours + kTimeCodeOffset.hours);
    *minutes = uint8(code.minutes + kTimeCodeOffset.minutes);
    *seconds = uint8(code.seconds + kTimeCodeOffset.seconds);
    *frames = uint8(code.frames + kTimeCodeOffset.frames);
    *subframes = uint8(code.subframes + kTimeCodeOffset.subframes);
}

void SecondsToSMPTE(double seconds, uint8* hours, uint8* minutes, uint8* secs, uint8* frames, uint8* subframes)
{
    // The cast cuts off fractions: 1.23456 s becomes 12345.
    TimeToSMPTE(int64(seconds * 10000.0), hours, minutes, secs, frames, subframes);
}

void TicksToSMPTE(int64 ticks, float tempo, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes)
{
    // A quarter note lasts 600,000 / tempo tenths of a millisecond: 2343.75 / tempo a tick.
    TimeToSMPTE(int64(double(ticks) * 2343.75 / double(tempo > 0 ? tempo : 120.0f)), hours, minutes, seconds, frames, subframes);
}

void TimeToSMPTERate(int64 time, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes)
{
    // The hour is masked to five bits first, so that bits left over in the rate field can't mix
    // with the code.
    TimeToSMPTE(time, hours, minutes, seconds, frames, subframes);
    *hours = uint8((*hours & 0x1F) | kTimeCodeRateCode << 5);
}

void SecondsToSMPTERate(double seconds, uint8* hours, uint8* minutes, uint8* secs, uint8* frames, uint8* subframes)
{
    TimeToSMPTERate(int64(seconds * 10000.0), hours, minutes, secs, frames, subframes);
}

void TicksToSMPTERate(int64 ticks, float tempo, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes)
{
    // At tempo 120, 256 ticks make 5000 units, half a second. A tempo of zero, below zero or NaN
    // fails the comparison and counts as 120.
    TimeToSMPTERate(int64(double(ticks) * 2343.75 / double(tempo > 0 ? tempo : 120.0f)), hours, minutes, seconds, frames, subframes);
}
