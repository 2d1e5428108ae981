// TempoSegment: one stretch of a song's tempo map: ticks with one time signature and a tempo
// that is constant or changes linearly, with its place in samples (or microseconds).
#pragma once

#include "core/Signature.h"
#include "core/Types.h"

class SongFragment;

struct TempoSegment {
    // -2.0 as a start tempo stands for the default tempo.
    static constexpr float kDefaultTempoMark = -2.0f;

    // Units per second of the sample fields.
    int32 rate = 0;
    int32 start = 0;
    int32 length = 0;
    // BPM at the start.
    float startTempo = 0;
    // BPM at the end of a linear change; 0 or below: the tempo is constant.
    float endTempo = 0;
    // Numerator 0 over 0xFF stands for the default signature.
    Signature signature;
    // The fragment the segment comes from. Not owned.
    SongFragment* source = nullptr;
    // Position of start, and the length, in units of rate.
    int64 startSample = 0;
    int64 sampleLength = 0;
    int16 spare = 0;
};
