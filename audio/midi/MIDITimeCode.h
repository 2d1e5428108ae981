// Time codes: positions in tenths of milliseconds (10,000 a second) to and from hours,
// minutes, seconds, frames and subframes. Converted codes are at 24 frames per second with
// the process's time-code offset (zero) added; the hours byte carries the frame-rate code in
// bits 5-6 (0 = 24, 1 = 25, 2 = 30 drop-frame, 3 = 30).
#pragma once

#include "core/Types.h"

struct MIDITimeCode {
    uint8 hours, minutes, seconds, frames, subframes;
};

// Without the offset: what goes out in time-code messages.
MIDITimeCode TimeCodeOfPosition(int64 tenthsOfMilliseconds);

// 0 for an all-zero code; rounded to the nearest tenth of a millisecond.
int64 SMPTEToTime(uint8 hours, uint8 minutes, uint8 seconds, uint8 frames, uint8 subframes, int32 subframesPerFrame);
void TimeToSMPTE(int64 time, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes);
void SecondsToSMPTE(double seconds, uint8* hours, uint8* minutes, uint8* secs, uint8* frames, uint8* subframes);
// 256 ticks a quarter note.
void TicksToSMPTE(int64 ticks, float tempo, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes);
// The same with the time-code frame rate's code in the hours byte.
void TimeToSMPTERate(int64 time, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes);
void SecondsToSMPTERate(double seconds, uint8* hours, uint8* minutes, uint8* secs, uint8* frames, uint8* subframes);
void TicksToSMPTERate(int64 ticks, float tempo, uint8* hours, uint8* minutes, uint8* seconds, uint8* frames, uint8* subframes);
