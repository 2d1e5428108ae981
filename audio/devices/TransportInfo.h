// TransportInfo: where the playing song stands, in the layout and flag bits of a plug-in
// host's time-information record.
#pragma once

#include "core/Types.h"

struct TransportInfo {
    enum : int32 {
        kTransportChanged = 1,
        kTransportPlaying = 2,
        kTransportCycleActive = 4,
        kMusicalPositionValid = 0x200,
        kTempoValid = 0x400,
        kBarStartValid = 0x800,
        kCycleValid = 0x1000,
        kTimeSignatureValid = 0x2000,
    };

    double samplePosition = 0;
    double sampleRate = 0;
    // SystemTime microseconds.
    double systemTime = 0;
    // Quarter notes.
    double musicalPosition = 0;
    double tempo = 0;
    double barStart = 0;
    double cycleStart = 0;
    double cycleEnd = 0;
    int32 timeSignatureNumerator = 0;
    int32 timeSignatureDenominator = 0;
    int32 smpteOffset = 0;
    int32 smpteFrameRate = 0;
    int32 samplesToNextClock = 0;
    int32 flags = 0;
};
