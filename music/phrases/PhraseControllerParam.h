// PhraseControllerParam (PhraseController::Param): one option slot of a generator or variation:
// its key (the name it is saved and found under), its descriptions, a fixed value or an
// automation curve over song time, a range, a random state, and what a button runs. A value
// type: copies copy everything, moves move the function object. Stored as the 'p_ct' chunk
// (bytes "tc_p").
// Not locked: it belongs to its controller.
#pragma once

#include <functional>

#include "core/PString.h"
#include "core/RandomNumbers.h"
#include "core/Types.h"
#include "music/notes/MIDICCCurve.h"

class PBuffer;

// A slot's automation curve (controller 253). Its values are the option's own, not 0..1. A copy
// keeps the stored parameter of the record too.
class ParamCurve : public MIDICCCurve {
public:
    ParamCurve() : MIDICCCurve(kParameterAutomation) {}
    ParamCurve(const ParamCurve& other) : MIDICCCurve(other) { storedParameter = other.storedParameter; }
    ParamCurve& operator=(const ParamCurve& other)
    {
        MIDICCCurve::operator=(other);
        storedParameter = other.storedParameter;
        return *this;
    }
};

struct PhraseControllerParam {
    static constexpr uint32 kChunkTag = 'p_ct';
    static constexpr int32 kChunkVersion = 3;
    // Bits of flags: a fixed value (else the curve gives it); the automation mark, stored with
    // it; options that are not automation (the pattern generators' own).
    static constexpr uint32 kFixed = 0x1;
    static constexpr uint32 kAutomationMark = 0x2;
    static constexpr uint32 kNotAutomation = 0x40;
    static constexpr uint32 kStoredFlags = kFixed | kAutomationMark;
    // The bits of displayFlags under which a stored automation mark is taken, and the one
    // under which a track marks the slot's automation for recording.
    static constexpr uint32 kMarkableDisplay = 0x3;
    static constexpr uint32 kDisplayAutomationLane = 0x2;
    // Control kinds whose strings are stored: the first text, the format.
    static constexpr int32 kKindRhythmDrop = 19;
    static constexpr int32 kKindNoteSelection = 32;
    static constexpr int32 kKindTextPattern = 36;
    static constexpr int32 kTextCount = 7;

    bool IsFixed() const { return (flags & kFixed) != 0; }
    // To automation: a first point (0, value) when the curve has none. To fixed: the curve is
    // kept. Asking for the state the slot has does nothing.
    void SetAutomated(bool on);
    // The point at the index clamped into the points, or the point array for a negative index;
    // null without points.
    MIDICCCurvePoint* GetCurvePoint(int32 index);
    int32 CountCurvePoints() const { return curve.CountPoints(); }
    void ClearCurve() { curve.Clear(); }

    void Write(PBuffer& buffer) const;
    // The saved state into a slot its definition described: -1 for another tag, a version
    // outside 1..3, an old point list longer than the bytes left or a curve that fails.
    status_t Read(PBuffer& buffer);

    PString key;
    // A choice list writes its choices after the label, each behind a vertical bar.
    PString label;
    PString helpText;
    // The display format, or a list of choice captions; the string value of kinds 32 and 36.
    PString format;
    uint32 flags = 0;
    uint32 displayFlags = 0;
    int32 controlKind = 0;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values of display-only controls.
    float displayValues[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Unseeded while both words are 0.
    rnd_context random;
    // 48 or 100 by the definition; a track-referencing controller's first slot keeps the track's
    // id here.
    int32 layoutHint = 100;
    // Left, middle and right slider captions (the first also the value of kind 19), then four
    // captions of split controls.
    PString texts[kTextCount];
    // At the apply function's disposal; not stored.
    uint64 userData[2] = {0, 0};
    // What a button or drop slot runs; not stored.
    std::function<void()> action;
    ParamCurve curve;
    // The fixed value; the low end of a range.
    float value = 0.0f;
    float value2 = 0.0f;
    float value3 = 0.0f;

private:
    status_t readOldPoints(PBuffer& buffer);
};
