// MIDICCCurve: the automation curve of one controller: points in ticks, each with a normalised
// value and the shape of the segment it starts, read with interpolation, edited by the phrase
// and track editors, resampled into a cached value buffer and rendered into MIDI events.
// Stored as the 'Mcrv' record (bytes "vrcM"). Positions are relative to the curve's origin;
// the operations that take absolute positions subtract timeOffset.
//
// Threads: a curve has no lock and is used by one thread at a time (a curve set's mutex
// serialises the set's own operations); only the reference count is atomic, so a curve may be
// released from any thread.
#pragma once

#include <atomic>
#include <memory>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/MIDICCCurvePoint.h"

class CurveEventBatch;
class PBuffer;
class TFMIDIEventList;

// A sample of the value buffer.
struct MIDICCCurveValue {
    int32 position = 0;
    float value = 0;
};

// The old and new position of one entry of a time map.
struct MIDICCTimeMapEntry {
    int32 oldPosition = 0;
    int32 newPosition = 0;
};

// Time-map entries that do not lie this far after the last one kept, in both positions, are
// dropped before a map is applied.
constexpr int32 kCurveTimeMapSpacing = 128;
// Thins a time map to positions that increase, as RemapPositions expects: the first entry stays,
// then each entry whose two positions both lie more than kCurveTimeMapSpacing ticks after those
// of the last entry kept.
void ThinCurveTimeMap(TArray<MIDICCTimeMapEntry>& map);

class MIDICCCurve {
public:
    static constexpr uint32 kRecordTag = 'Mcrv';
    static constexpr int32 kRecordVersion = 1;

    // Controller codes beyond the control changes 0..127 (signed; ControllerNames.h lists
    // their unsigned forms). -8..-3 are general curves, -2 automation.
    static constexpr int8 kPitchBend = -128;
    static constexpr int8 kNoteOnVelocity = -127;
    static constexpr int8 kNoteOffVelocity = -126;
    static constexpr int8 kChannelAftertouch = -125;
    static constexpr int8 kKeyPressure = -124;
    static constexpr int8 kParameterAutomation = -3;
    static constexpr int8 kNone = -1;

    // Density byte: 16 to 18 automatic (low, medium, high density), bit 7 one event a point
    // (bit 6 too: at fixed positions), otherwise a grid of 2^(density mod 32) ticks.
    static constexpr uint8 kDensityAutomatic = 16;
    static constexpr uint8 kDensityAutomaticHigh = 18;
    static constexpr uint8 kDensityIndividual = 0x80;
    static constexpr uint8 kDensityFixedPositions = 0xC0;

    // Curve flags; bits 1 and 7 belong to the owners.
    static constexpr uint8 kFlagFixedValue = 0x01;
    static constexpr uint8 kFlagSendCurrent = 0x04;
    static constexpr uint8 kFlagMuteRequested = 0x20;
    static constexpr uint8 kFlagMuted = 0x40;

    // Segment shapes.
    static constexpr uint8 kShapePower = 0;
    static constexpr uint8 kShapeSCurve = 1;
    static constexpr uint8 kShapeBellRise = 2;
    static constexpr uint8 kShapeJump = 3;
    static constexpr uint8 kShapeBellFall = 4;
    static constexpr uint8 kShapeHold = 5;
    static constexpr uint8 kShapeMirroredPower = 6;

    // End coupling of the value edits: the first point takes the last one's value, or the
    // last point the first one's.
    static constexpr uint8 kEndFirstFollowsLast = 1;
    static constexpr uint8 kEndLastFollowsFirst = 2;

    // Randomize: what it varies.
    static constexpr uint32 kRandomValues = 0x1;
    static constexpr uint32 kRandomPositions = 0x2;
    static constexpr uint32 kRandomTensions = 0x4;

    // The value buffer never holds more samples: longer spans are sampled with a wider step.
    // Half of them give 2-tick steps over 128 bars of 4/4; the bound keeps the resampling of
    // one stored curve within milliseconds.
    static constexpr int32 kMaxResampledValues = 1 << 17;
    // The probes of flat stretches one automatic resampling makes; past them a flat stretch
    // takes the least step, as the bound on the samples allows.
    static constexpr int32 kMaxFlatProbes = kMaxResampledValues;

    // The value a point of the controller holds to render as the MIDI data: a 7-bit value (of
    // a 14-bit controller its high byte, the low part 0), or a pitch bend's 14 bits
    // (MIDICCCurveData.cpp).
    static float ValueOfMIDIData(int8 controllerCode, int32 data);

    explicit MIDICCCurve(int8 controllerCode);
    // Points with their ties; the value buffer starts stale, stored parameter 100, count 1.
    MIDICCCurve(const MIDICCCurve& other);
    // The same fields; the stored parameter and the backup stay.
    MIDICCCurve& operator=(const MIDICCCurve& other);
    ~MIDICCCurve();

    void Retain();
    // Deletes the curve when the count was 1 and answers 0; else the new count.
    int32 Release();
    int32 ReferenceCount() const { return fReferenceCount.load(); }

    // Queries. Points are kept in ascending position (a few position edits may leave them out
    // of order until RemoveOutOfOrderPoints or RemoveDuplicatePositions); lookups bisect.
    float GetValueAt(int32 position) const;
    // Failed (0) outside the points; at a position shared by several points the first one wins
    // at the first position and the last one anywhere else.
    float GetValueInRange(int32 position, bool& failed) const;
    // reachesNext: the value already equals the next point's.
    float GetValueAndNext(int32 position, bool& reachesNext, int32& nextPosition, int32& nextIndex) const;
    // The index of the point whose segment holds the position; -1 for an empty curve.
    int32 FindSegment(int32 position, bool& inside) const;
    int32 FindSegmentStrict(int32 position, bool& strictlyInside) const;
    // The curve must hold a point.
    const MIDICCCurvePoint& SegmentStartPoint(int32 position, bool& inside) const;
    float InterpolateSegment(int32 segmentIndex, int32 position) const;
    int32 IndexOfPosition(int32 position) const;
    int32 FirstPosition() const;
    int32 LastPosition() const;
    // Leaves +-3.4028235e38 for an empty curve.
    void GetValueRange(float& smallest, float& largest) const;
    int32 CountPoints() const { return points.Count(); }

    // Changes. A new point goes after every point at its position or before it.
    int32 InsertPoint(int32 position, float value, float tension, uint8 shape, bool marked);
    // Always adds a point (tension 1, shape 0) with the given tie.
    int32 SetValueAt(int32 position, float value, bool marked, PhraseNoteList* list, PhraseNoteEvent* event,
        int32 eventOffset);
    // The whole record, snapshot and tie included.
    int32 InsertPointCopy(const MIDICCCurvePoint& point);
    // The whole record after the last point, unsorted: for lists of records kept in an order
    // of their own.
    void AppendPointCopy(const MIDICCCurvePoint& point);
    // False, with nothing removed, for the first or last point unless allowed; an index outside
    // the points removes nothing and answers true.
    bool RemovePoint(int32 index, bool mayRemoveFirst, bool mayRemoveLast);
    int32 SetSinglePoint(int32 position, float value, float tension, uint8 shape);
    void Clear();
    void SetOption(int32 timeOffset);
    void InvalidateValues() { bufferValid = false; }

    // Marks and selection (flags only, apart from RemoveMarked). The range of the time-range
    // operations: every point when to < from, the points at from when to = from, else from
    // <= position < to.
    void MarkAll();
    void UnmarkAll();
    void MarkTimeRange(int32 from, int32 to, bool exclusive);
    void MarkIndexRange(int32 index1, int32 index2);
    void MarkByValue(float value, float tolerance);
    void MarkAboveValues(int32 from, float value1, int32 to, float value2, bool exclusive);
    void MarkValueBand(int32 from, float value1, int32 to, float value2, bool exclusive);
    void FindMarkedNeighbours(int32 index, int32& before, int32& after) const;
    bool HasSeveralMarked() const;
    void RemoveMarked();

    // Time edits, following edits of the phrase or track.
    void ShiftAfter(int32 at, int32 delta);
    void RemoveTime(int32 at, int32 length);
    // RemoveTime, and the last removed point comes back at `at` when no point is there.
    void RemoveTimeKeepingValue(int32 at, int32 length);
    void TruncateAfter(int32 at);
    void RemoveRange(int32 from, int32 to);
    void RemoveBetween(int32& index1, int32& index2);
    void DuplicateRange(int32 at, int32 length);
    void CopyRange(int32 from, int32 length, int32 to);
    // After moving the anchor point: removes the points it passed; answers its new index.
    int32 RemoveOutOfOrderPoints(int32 anchor);

    // The process-wide curve clipboard (its own lock; windows copy and paste on their threads).
    void CopyMarkedToClipboard() const;
    void PasteClipboard(int32 position);
    void PasteCurve(int32 position, const MIDICCCurve& other);
    static bool ClipboardIsEmpty();

    // Value, tension and shape edits. A drag takes a snapshot, then edits relative to it. On a
    // note-on velocity curve the value edits that set values write them into the tied events.
    void SnapshotPoints(bool onlyMarked);
    void SnapshotTensions(bool onlyMarked);
    void RestorePoints();
    void RestoreValues();
    // Maps a..b onto c..d; nothing for a = b.
    void RescaleValues(float a, float b, float c, float d);
    void RescaleSavedValues(float a, float b, float c, float d);
    void SetValues(float value, bool onlyMarked, uint8 endMode);
    void SetMarkedValues(float value);
    // Saved value + delta, snapped to 0, 0.5, 1, -0.5 or -1 within the tolerance when snap is
    // set, kept between the bounds.
    void OffsetValues(float delta, bool onlyMarked, float bound1, float bound2, uint8 endMode, bool snap,
        float tolerance);
    void InvertValues();
    // Bends rising and falling segments the same way on screen; tensions stay in e^+-3.5.
    void AdjustTensions(float delta, bool onlyMarked);
    // Draws from the process-wide random generator.
    void Randomize(float amount, uint32 what, bool limitValues);
    void ResetShapes();

    // Position edits.
    void MovePoints(int32 delta, bool onlyMarked, int32 rangeStart, int32 rangeEnd, int32 firstPosition,
        int32 lastPosition, bool keepOrder);
    void ScalePositions(float factor);
    // Position p becomes first + last - p; the points are then sorted stably.
    void MirrorHorizontally();
    // Always maps from the positions as they were before the first map (kept as a backup).
    void RemapPositions(const TArray<MIDICCTimeMapEntry>& map);
    void RestoreOriginalPositions();
    bool RemoveDuplicatePositions();

    // Line drawing with absolute positions.
    void SetValuesAlongLine(int32 position1, float value1, int32 position2, float value2);
    void DrawLineOnGrid(int32 position1, float value1, int32 position2, float value2, int32 grid);
    void DrawLine(int32 position1, float value1, int32 position2, float value2);

    // Resampling and rendering, the origin being the absolute position of the curve's 0.
    void Resample(int32 origin);
    // The events of the absolute window [from, to], replacing the controller's events there.
    void RenderEvents(int32 origin, int32 from, int32 to, TFMIDIEventList& list);
    void GetResampledValues(int32 origin, TArray<MIDICCCurveValue>& out);
    // P_ERROR, with the points unchanged, when the samples would stop short of the last point
    // (more points than the value buffer holds).
    status_t ReplaceWithResampled();

    PString DensityName() const;

    void Write(PBuffer& buffer) const;
    // -1, with the curve unchanged, for another tag or version or a point count larger than
    // the bytes left can hold.
    status_t Read(PBuffer& buffer);
    // The older 'mctr' chunk (bytes "rtcm", version 1) of track data: controller, status kind,
    // flags, the stored parameter and the points (values scaled from 0..127, or 0..16383 for
    // pitch bend, to 0..1), and an optional fixed value. A controller outside 0..127 becomes
    // the status kind's (pitch bend 128, channel pressure 131, key pressure 132, else 1).
    // -1 for another tag or version; points the bytes left cannot hold are not read.
    status_t ReadControllerChunk(PBuffer& buffer);

    int8 controller;
    uint8 density;
    // Set by the curve's creator; copied and stored, not read by the curve.
    uint8 userByte;
    // The absolute song position of position 0 while the curve is shown on a timeline.
    int32 timeOffset;
    uint8 flags;
    float fixedValue;
    // Every change of the points must be followed by InvalidateValues.
    TArray<MIDICCCurvePoint> points;
    // The points before the time map was applied; null without a map.
    std::unique_ptr<TArray<MIDICCCurvePoint>> backupPoints;
    TArray<MIDICCCurveValue> valueBuffer;
    // The low 8 bits of the origin the buffer was built for.
    int32 bufferPhase;
    bool bufferValid;
    // Stored with the curve, not used by it.
    int32 storedParameter;

private:
    void copyFieldsFrom(const MIDICCCurve& other);
    // The index of the first point after the position (the insertion index).
    int32 upperBound(int64 position) const;
    // upperBound - 1; with a cursor (points in order) walked from the previous answer.
    int32 lastPointAtOrBefore(int64 position, int32* cursor) const;
    int32 findSegment(int32 position, bool& inside, int32* cursor) const;
    float valueInRange(int32 position, bool& failed, int32* cursor) const;
    float valueAndNext(int32 position, bool& reachesNext, int32& nextPosition, int32& nextIndex,
        int32* cursor) const;
    int32 insertAtUpperBound(const MIDICCCurvePoint& point);
    bool isNoteOnVelocity() const { return controller == kNoteOnVelocity; }
    void setValue(MIDICCCurvePoint& point, float value);
    void coupleEnds(uint8 endMode);
    // Removes, in order, the points the predicate picks; true when it removed any.
    template <typename Predicate>
    bool removePointsIf(Predicate predicate)
    {
        int32 kept = 0;
        const int32 count = points.Count();
        for (int32 i = 0; i < count; ++i) {
            if (!predicate(points[i]))
                points[kept++] = points[i];
        }
        points.SetCount(kept);
        if (kept == count)
            return false;
        bufferValid = false;
        return true;
    }
    template <typename Predicate>
    void markWhere(Predicate inside, bool exclusive);
    void pasteRecords(int32 position, const TArray<MIDICCCurvePoint>& records);
    // The cursor is null when the points are out of order. False when the buffer filled up
    // before the last point.
    bool resampleAutomatic(int32* cursor);
    static bool isMonotoneSegment(const MIDICCCurvePoint& start);
    // probes: what is left of kMaxFlatProbes, spent by the probes made.
    int32 flatStretch(int64 position, float value, int32* cursor, int32& probes) const;
    void resampleOnGrid(int64 origin, int32* cursor);
    void addValueEvents(int32 position, float value, CurveEventBatch& batch) const;
    void addResetEvents(int32 position, CurveEventBatch& batch) const;
    void removeOwnEvents(int32 from, int32 to, TFMIDIEventList& list) const;

    std::atomic<int32> fReferenceCount{1};
    // The last resampling stopped short of the last point.
    bool fBufferCut = false;
};
