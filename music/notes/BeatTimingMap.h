// BeatTimingMap: where the beats of one bar begin when they are played off the straight grid
// (a groove), and the mapping of ticks between the straight and the shifted grid. Every bar of
// a note list shares the map. Stored as the 'Tmng' record (bytes "gnmT").
// Not locked: a map belongs to its owner's thread.
#pragma once

#include "core/Signature.h"
#include "core/Types.h"

class PBuffer;

class BeatTimingMap {
public:
    static constexpr uint32 kRecordTag = 'Tmng';
    static constexpr int16 kRecordVersion = 1;
    // Beats 0 to 16: room for the end of a bar of up to 16 beats.
    static constexpr int32 kMaxPositions = 17;

    // 4/4 with straight beats.
    BeatTimingMap();

    // A different signature resets the beats to straight ones; an equal one changes nothing.
    void SetSignature(Signature newSignature);
    // Straight beats 0 to the numerator (at most 16; none for a negative numerator).
    void Reset();
    // Puts beat i (clamped to 0..15) back on the straight grid; answers the clamped index.
    int32 ResetBeat(int32 i);
    // How far beat i lies after its straight position; 0 outside 0..16.
    int32 GetBeatShift(int32 i) const;

    // Straight tick to played tick and back, bar by bar (negative ticks too). Inside a beat
    // the tick is scaled linearly; an unshifted beat keeps it exactly. An invalid signature
    // keeps every tick. A played tick that falls in no beat of its bar maps to 0.
    int32 StraightToShifted(int32 tick) const;
    int32 ShiftedToStraight(int32 tick) const;

    // Tag, 16-bit version, the signature's word, then the beats 0 to the numerator; a
    // numerator above 16 writes straight beats for those past the map.
    void Write(PBuffer& buffer) const;
    // -1, with the map unchanged, at the end of the buffer, for another tag or version, a
    // refused signature word or a numerator above 16. Beats past the end of the buffer read
    // as 0.
    status_t Read(PBuffer& buffer);

    Signature signature;
    // Ticks from the bar start at which beat i begins; beat numerator is the bar's end.
    int32 positions[kMaxPositions] = {};

private:
    struct Segment {
        int64 straightStart;
        int64 straightEnd;
        int64 shiftedStart;
        int64 shiftedEnd;
    };
    Segment segmentOfBeat(int64 barStart, int32 beat) const;
};
