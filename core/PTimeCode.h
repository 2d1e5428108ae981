// PTimeCode: a time in microseconds with a text form of hours, minutes, seconds and frames
// (or hundredths), a packed 32-bit form and a form in words.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class PTimeCode {
public:
    // Frame-rate kinds: the last field of the text is hundredths for kHundredths and frames
    // for every other kind; kCustomRate takes the rate the caller gives.
    enum : uint32 {
        kHundredths = 0,
        kCustomRate = 1,
        kFrames100 = 2,
        kFrames75 = 3,
        kFrames30 = 4,
        kFrames2997 = 5,
        kFrames2997Drop = 6,
        kFrames25 = 7,
        kFrames24 = 8,
        kFrames18 = 9,
    };

    PTimeCode(int64 microseconds = 0) : fMicroseconds(microseconds) {}
    // "hh:mm:ss:ff" (frames at the rate) or "hh:mm:ss.cc" (hundredths).
    PTimeCode(const char* text, float rate) { SetTo(text, rate); }
    PTimeCode(int64 frames, uint32 kind, float rate) { SetTo(frames, kind, rate); }

    void SetTo(int64 microseconds) { fMicroseconds = microseconds; }
    void SetTo(const char* text, float rate);
    void SetTo(int64 frames, uint32 kind, float rate);

    int64 Microseconds() const { return fMicroseconds; }

    // Frames per second of a kind; rate is used by kCustomRate only. Every other kind, and a
    // custom rate that is not a positive number, gives 25.
    static double FrameRate(uint32 kind, float rate);

    // Hours (255 at most) in bits 24-31, minutes, seconds, and the last field's low 8 bits.
    uint32 Packed(uint32 kind, float rate) const;
    // "01:02:03:01", "01:02:03.04" for kHundredths; dashes for negative times and 100 hours on.
    PString Format(uint32 kind, float rate) const;
    // "1 hour 2 mins 5 secs"; "--:--:--" for negative times.
    PString FormatWords() const;
    int64 Frames(uint32 kind, float rate) const;
    int64 FramesRounded(uint32 kind, float rate) const;

    bool operator==(const PTimeCode& other) const { return fMicroseconds == other.fMicroseconds; }
    bool operator!=(const PTimeCode& other) const { return fMicroseconds != other.fMicroseconds; }
    bool operator<(const PTimeCode& other) const { return fMicroseconds < other.fMicroseconds; }
    bool operator<=(const PTimeCode& other) const { return fMicroseconds <= other.fMicroseconds; }
    bool operator>(const PTimeCode& other) const { return fMicroseconds > other.fMicroseconds; }
    bool operator>=(const PTimeCode& other) const { return fMicroseconds >= other.fMicroseconds; }
    PTimeCode operator+(const PTimeCode& other) const { return PTimeCode(fMicroseconds + other.fMicroseconds); }
    PTimeCode operator-(const PTimeCode& other) const { return PTimeCode(fMicroseconds - other.fMicroseconds); }

private:
    int64 fMicroseconds;
};
