// PhraseController: adding slots, their values and their curves.
#include "music/phrases/PhraseController.h"

// Clamps the index into the list: with 4 slots, 9 gives slot 3 and -2 gives slot 0. There must be
// at least one slot, as an empty list has nothing to clamp to.
PhraseController::Param& PhraseController::paramAt(int32 index)
{
    const int32 last = params.Count() - 1;
    return params[index < 0 ? 0 : (index > last ? last : index)];
}

const PhraseController::Param& PhraseController::paramAt(int32 index) const
{
    const int32 last = params.Count() - 1;
    return params[index < 0 ? 0 : (index > last ? last : index)];
}

// Null when no slot has the key, which readSlots and the setters by name rely on.
PhraseController::Param* PhraseController::findParam(const char* key)
{
    const int32 index = IndexOfParam(key);
    return index >= 0 ? &params[index] : nullptr;
}

// An index outside 0 to Count() appends. Slots are stored by value, so use the pointer only until
// slots are next added or removed.
PhraseController::Param* PhraseController::AddParam(int32 index)
{
    if (index < 0 || index > params.Count())
        index = params.Count();
    params.Insert(Param(), index);
    return &params[index];
}

PhraseController::Param* PhraseController::GetParam(int32 index)
{
    // Tested here because paramAt needs a slot to clamp to; otherwise an index out of range gives
    // the nearest slot, not null.
    return params.IsEmpty() ? nullptr : &paramAt(index);
}

// The first match wins, so a later slot with the same key can't be reached by name.
int32 PhraseController::IndexOfParam(const char* key) const
{
    for (int32 i = 0; i < params.Count(); ++i) {
        if (params[i].key.Equals(key))
            return i;
    }
    return -1;
}

// Unlike its neighbours this doesn't clamp: an index out of range gives 0 and leaves *automated
// unwritten, so callers should set it beforehand. The position matters only for an automated slot.
float PhraseController::GetParamValue(int32 index, int32 position, bool* automated) const
{
    if (index < 0 || index >= params.Count())
        return 0.0f;
    const Param& slot = params[index];
    if (automated != nullptr)
        *automated = !slot.IsFixed();
    return slot.IsFixed() ? slot.value : slot.curve.GetValueAt(position);
}

// The fixed value even while the slot is automated, when GetParamValue would answer from the
// curve.
float PhraseController::GetParamFixedValue(int32 index) const
{
    return paramAt(index).value;
}

// Changes neither the curve nor the fixed flag, so on an automated slot GetParamValue doesn't show
// the new value until the slot is fixed again.
void PhraseController::SetParamValue(int32 index, float value)
{
    paramAt(index).value = value;
}

float PhraseController::GetParamSecondValue(int32 index) const
{
    return paramAt(index).value2;
}

void PhraseController::SetParamSecondValue(int32 index, float value)
{
    paramAt(index).value2 = value;
}

float PhraseController::GetParamThirdValue(int32 index) const
{
    return paramAt(index).value3;
}

void PhraseController::SetParamThirdValue(int32 index, float value)
{
    paramAt(index).value3 = value;
}

// Points into the slot itself, so writing through it changes the slot.
float* PhraseController::GetParamValues(int32 index)
{
    // value, value2 and value3 are declared one after another.
    return &paramAt(index).value;
}

// A key without a slot is ignored, and the caller isn't told.
void PhraseController::SetParamValueByName(const char* key, float value)
{
    if (Param* slot = findParam(key))
        slot->value = value;
}

void PhraseController::SetParamSecondValueByName(const char* key, float value)
{
    if (Param* slot = findParam(key))
        slot->value2 = value;
}

// Edits the curve alone. A fixed slot stays fixed, and GetParamValue goes on returning its fixed
// value.
int32 PhraseController::SetParamCurveValue(int32 index, int32 position, float value)
{
    return paramAt(index).curve.SetValueAt(position, value, false, nullptr, nullptr, 0);
}

// Returns the index of the new last point: 0 for the first point of an empty curve.
int32 PhraseController::AppendParamCurvePoint(int32 index, int32 position, float value, uint8 pointFlags)
{
    MIDICCCurvePoint point;
    point.position = position;
    point.value = value;
    point.tension = 1.0f;
    point.flags = pointFlags;
    ParamCurve& curve = paramAt(index).curve;
    curve.AppendPointCopy(point);
    return curve.CountPoints() - 1;
}

int32 PhraseController::CountParamCurvePoints(int32 index) const
{
    return paramAt(index).curve.CountPoints();
}

// Both indexes are clamped. For a curve with 3 points, point 3 gives the last one here, while
// GetParamCurvePointData reports an error.
MIDICCCurvePoint* PhraseController::GetParamCurvePoint(int32 index, int32 point)
{
    return paramAt(index).GetCurvePoint(point);
}

// The slot index is clamped but the point index must exist. On failure both outputs are set to 0,
// so they hold defined values either way, and either pointer may be null.
status_t PhraseController::GetParamCurvePointData(int32 index, int32 point, int32* position, float* value) const
{
    const ParamCurve& curve = paramAt(index).curve;
    if (point < 0 || point >= curve.CountPoints()) {
        if (position != nullptr)
            *position = 0;
        if (value != nullptr)
            *value = 0.0f;
        return P_ERROR;
    }
    if (position != nullptr)
        *position = curve.points[point].position;
    if (value != nullptr)
        *value = curve.points[point].value;
    return P_OK;
}

void PhraseController::RemoveParamAutomation(int32 index)
{
    // Tested first because paramAt would clamp an index past the end and clear the last slot's
    // curve. Only the points go; SetAutomated is what changes the fixed state.
    if (index < params.Count())
        paramAt(index).ClearCurve();
}

// Like the three methods below, this works on the curve of the clamped slot, fixed or not, and
// leaves the slot's fixed values alone.
void PhraseController::ShiftParamCurve(int32 index, int32 position, int32 offset)
{
    paramAt(index).curve.ShiftAfter(position, offset);
}

void PhraseController::RemoveParamCurveTime(int32 index, int32 position, int32 length)
{
    paramAt(index).curve.RemoveTime(position, length);
}

void PhraseController::DuplicateParamCurveRange(int32 index, int32 position, int32 length)
{
    paramAt(index).curve.DuplicateRange(position, length);
}

void PhraseController::CopyParamCurveRange(int32 index, int32 from, int32 length, int32 to)
{
    paramAt(index).curve.CopyRange(from, length, to);
}
