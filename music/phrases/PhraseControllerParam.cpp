// PhraseControllerParam: switching between a fixed value and automation, and the 'p_ct'
// chunk. Version 3 stores the curve as an 'Mcrv' record; versions 1 and 2 stored an old point
// list in its place, and version 1 the strings without their flag bytes.
#include "music/phrases/PhraseControllerParam.h"

#include "core/PBuffer.h"
#include "music/phrases/PhraseChunkGuards.h"

namespace {

// Position, value and an unused word.
constexpr int32 kOldPointBytes = 12;

} // namespace

// The fixed state is held twice, as kFixed in the slot's flags and kFlagFixedValue in the curve's,
// and both must change together.
void PhraseControllerParam::SetAutomated(bool on)
{
    if (on == !IsFixed())
        return;
    if (on) {
        curve.flags &= uint8(~MIDICCCurve::kFlagFixedValue);
        // The first point takes the fixed value, so switching over starts from the same setting.
        // Points kept from earlier automation are used again as they are.
        if (curve.CountPoints() == 0)
            curve.InsertPoint(0, value, 1.0f, MIDICCCurve::kShapePower, false);
        flags &= ~kFixed;
    } else {
        curve.flags |= MIDICCCurve::kFlagFixedValue;
        flags |= kFixed;
    }
}

// With three points, index 7 gives point 2 and index -1 gives point 0. The pointer leads into the
// curve's own array, so don't hold it across a change to the points.
MIDICCCurvePoint* PhraseControllerParam::GetCurvePoint(int32 index)
{
    const int32 count = curve.points.Count();
    if (count == 0)
        return nullptr;
    if (index < 0)
        return curve.points.Items();
    return &curve.points[index < count ? index : count - 1];
}

void PhraseControllerParam::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kChunkTag));
    buffer.AddInt32(kChunkVersion);
    buffer.AddInt32(int32(flags & kStoredFlags));
    random.Archive(buffer);
    for (float shown : displayValues)
        buffer.AddFloat(shown);
    buffer.AddInt32(layoutHint);
    buffer.AddFloat(value);
    buffer.AddFloat(value2);
    buffer.AddFloat(value3);
    buffer.AddInt32(controlKind);
    // The strings follow flag bytes, so Read can take or skip them without consulting the control
    // kind.
    const bool hasText = controlKind == kKindRhythmDrop;
    buffer.AddUInt8(hasText ? 1 : 0);
    if (hasText)
        buffer.AddString(texts[0]);
    const bool hasStringValue = controlKind == kKindNoteSelection || controlKind == kKindTextPattern;
    buffer.AddUInt8(hasStringValue ? 1 : 0);
    if (hasStringValue)
        buffer.AddString(format);
    curve.Write(buffer);
    buffer.AddInt16(0);
}

status_t PhraseControllerParam::Read(PBuffer& buffer)
{
    int32 tag = 0;
    int32 version = 0;
    buffer.ReadInt32(tag).ReadInt32(version);
    if (uint32(tag) != kChunkTag || version < 1 || version > kChunkVersion)
        return P_ERROR;
    int32 savedFlags = 0;
    buffer.ReadInt32(savedFlags);
    // Both stored bits are cleared first, then only kFixed is taken here. Flags of 0x43 with a
    // saved 0x2 become 0x40; the test below makes that 0x42 if displayFlags has 0x1 or 0x2 set.
    flags = (flags & ~kStoredFlags) | (uint32(savedFlags) & kFixed);
    // The mark is taken only where the slot's display can show it.
    if ((savedFlags & kAutomationMark) != 0 && (displayFlags & kMarkableDisplay) != 0)
        flags |= kAutomationMark;
    random.Unarchive(buffer);
    for (float& shown : displayValues)
        buffer.ReadFloat(shown);
    buffer.ReadInt32(layoutHint);
    buffer.ReadFloat(value).ReadFloat(value2).ReadFloat(value3);
    // Older "lastnote" slots counted their value from a different origin.
    if (key.Equals("lastnote") && value3 == 0.0f) {
        // The 2 also marks the slot as converted: once written back, it fails the test above and
        // isn't shifted again. A stored value of 4 with a third value of 0 becomes 7 and 2.
        value3 = 2.0f;
        value += 3.0f;
    }
    // Emptied first, because readOldPoints adds to whatever the curve holds and the definition's
    // points would mix with the stored ones.
    curve.Clear();
    if (version == 1) {
        // Without flag bytes, only the slot's own control kind, set by its definition, tells
        // whether a string is there.
        if (controlKind == kKindRhythmDrop)
            buffer.ReadString(texts[0]);
        if (controlKind == kKindNoteSelection)
            buffer.ReadString(format);
        if (readOldPoints(buffer) != P_OK)
            return P_ERROR;
    } else {
        // Read to get past it; controlKind stays as the definition set it.
        int32 storedKind = 0;
        uint8 hasText = 0;
        uint8 hasStringValue = 0;
        buffer.ReadInt32(storedKind).ReadUInt8(hasText);
        if (hasText != 0)
            buffer.ReadString(texts[0]);
        buffer.ReadUInt8(hasStringValue);
        if (hasStringValue != 0)
            buffer.ReadString(format);
        // Version 2 has the flag bytes of version 3 but still the point list of version 1.
        if (version == 2) {
            if (readOldPoints(buffer) != P_OK)
                return P_ERROR;
        } else if (buffer.Remaining() > 0 && curve.Read(buffer) != P_OK) {
            return P_ERROR;
        }
    }
    int16 endMark = 0;
    buffer.ReadInt16(endMark);
    return P_OK;
}

status_t PhraseControllerParam::readOldPoints(PBuffer& buffer)
{
    int32 count = 0;
    buffer.ReadInt32(count);
    // Checked once for the whole list, as the loop doesn't watch the buffer's end: 5 points need
    // 60 bytes.
    if (!CountFitsBuffer(count, buffer, kOldPointBytes))
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        int32 position = 0;
        float pointValue = 0.0f;
        int32 unused = 0;
        buffer.ReadInt32(position).ReadFloat(pointValue).ReadInt32(unused);
        // Old points held just a position and a value; the rest is what SetAutomated gives its
        // first point.
        curve.InsertPoint(position, pointValue, 1.0f, MIDICCCurve::kShapePower, false);
    }
    return P_OK;
}
