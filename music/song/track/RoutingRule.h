// RoutingRule: one of a track's routing rules, which fold its rendered notes into a range or
// forward them to another track; stored as the 'ROUT' record (bytes "TUOR") in the track record.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Types.h"

class PBuffer;
class Track;

struct RoutingRule {
    static constexpr uint32 kRecordTag = 'ROUT';
    // Written as version 2; version 1 records lack the bypass byte.
    static constexpr uint8 kRecordVersion = 2;

    // Appends the record: 41 bytes.
    void Write(PBuffer& buffer) const;
    // One record at the buffer's position. -1 for another tag, no version byte, or a version
    // other than 1 or 2; a record cut short reads its missing values as 0.
    status_t Read(PBuffer& buffer);

    // 1 folds notes below value1 up by octaves, 2 folds notes above it down; 3 and above forward
    // the notes that pass the kind's test to the target track.
    uint8 kind = 0;
    // A bypassed rule does nothing.
    bool bypassed = false;
    // A note, length, velocity or bit mask, by kind.
    int32 value1 = 0;
    // The upper bound of a range kind.
    int32 value2 = 0;
    // Stored and read; no kind uses it.
    float factor = 1.0f;
    // -1: none.
    int32 targetTrackId = -1;
    // The target track found for targetTrackId; not owned, not stored.
    Track* targetTrack = nullptr;
    // Carried with the rule and stored.
    rnd_context random;
};
