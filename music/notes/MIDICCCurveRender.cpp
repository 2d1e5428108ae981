// MIDICCCurve: rendering the value buffer of a time window into MIDI events, with the mute
// handshake, fixed values and the value at the start of a window. Values become MIDI data
// clamped to 0..1; the 14-bit controllers send their high byte, then their low part.
#include <algorithm>
#include <cstddef>
#include <new>

#include "core/Saturate.h"
#include "music/notes/ControllerNames.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/TFMIDIEventList.h"

namespace {

constexpr uint8 kControlChange = 0xB0;
constexpr uint8 kPitchWheel = 0xE0;
constexpr uint8 kChannelPressure = 0xD0;
constexpr uint8 kPolyPressure = 0xA0;

// NaN as 0: a value outside 0..1 would wrap around in 7 bits.
float midiValue(float value)
{
    return value >= 0 ? std::min(value, 1.0f) : 0.0f;
}

uint8 sevenBits(float value)
{
    return uint8(int32(127 * value) & 0x7F);
}

} // namespace

// A curve's events in time order, added to the list a few hundred at a time as AddEvent would
// add them (length 0, the default attributes, no track); the rest when it goes.
class CurveEventBatch {
public:
    explicit CurveEventBatch(TFMIDIEventList& list) : fList(list) {}
    ~CurveEventBatch() { flush(); }
    CurveEventBatch(const CurveEventBatch&) = delete;
    CurveEventBatch& operator=(const CurveEventBatch&) = delete;

    void Add(int32 position, uint8 status, uint8 data2, uint8 data1)
    {
        if (fCount == kCapacity)
            flush();
        new (fStorage + fCount++ * sizeof(TFMIDIEvent))
            TFMIDIEvent{.status = status, .data1 = data1, .data2 = data2, .tick = position};
    }

private:
    void flush()
    {
        fList.AddEventsInOrder(std::launder(reinterpret_cast<const TFMIDIEvent*>(fStorage)), fCount);
        fCount = 0;
    }

    static constexpr int32 kCapacity = 256;
    TFMIDIEventList& fList;
    // Left uninitialised: a curve renders a few events a window, most windows.
    alignas(TFMIDIEvent) std::byte fStorage[kCapacity * sizeof(TFMIDIEvent)];
    int32 fCount = 0;
};

void MIDICCCurve::addValueEvents(int32 position, float value, CurveEventBatch& batch) const
{
    const float clamped = midiValue(value);
    const uint8 code = uint8(controller);
    if (code < 128) {
        const uint8 lowPart = GetPairedLSBController(code);
        if (lowPart == kNoPairedController) {
            batch.Add(position, kControlChange, sevenBits(clamped), code);
            return;
        }
        const int32 value14 = int32(16383 * clamped);
        batch.Add(position, kControlChange, uint8(value14 >> 7), code);
        batch.Add(position, kControlChange, uint8(value14 & 0x7F), lowPart);
        return;
    }
    switch (controller) {
    case kPitchBend: {
        const int32 value14 = int32(std::clamp((clamped - 0.5f) * 16384 + 8192, 0.0f, 16383.0f));
        batch.Add(position, kPitchWheel, uint8(value14 >> 7), uint8(value14 & 0x7F));
        break;
    }
    case kChannelAftertouch:
        batch.Add(position, kChannelPressure, sevenBits(clamped), 0);
        break;
    case kKeyPressure:
        batch.Add(position, kPolyPressure, sevenBits(clamped), 0);
        break;
    default:
        break;
    }
}

// The value a controller rests at: volume 100, expression 127, pan and pitch bend centred,
// everything else 0.
void MIDICCCurve::addResetEvents(int32 position, CurveEventBatch& batch) const
{
    const uint8 code = uint8(controller);
    int32 value14 = 0;
    uint8 lsb = 0;
    GetControllerDefault(code, value14, lsb);
    if (code < 128) {
        batch.Add(position, kControlChange, uint8(value14 >> 7), code);
        const uint8 lowPart = GetPairedLSBController(code);
        if (lowPart != kNoPairedController)
            batch.Add(position, kControlChange, 0, lowPart);
        return;
    }
    switch (controller) {
    case kPitchBend:
        batch.Add(position, kPitchWheel, uint8(value14 >> 7), uint8(value14 & 0x7F));
        break;
    case kChannelAftertouch:
        batch.Add(position, kChannelPressure, 0, 0);
        break;
    case kKeyPressure:
        batch.Add(position, kPolyPressure, 0, 0);
        break;
    default:
        break;
    }
}

// A 14-bit controller's low part goes too, or every rendering would add its events again.
void MIDICCCurve::removeOwnEvents(int32 from, int32 to, TFMIDIEventList& list) const
{
    const uint8 code = uint8(controller);
    list.RemoveControllerEvents(code, from, to);
    const uint8 lowPart = GetPairedLSBController(code);
    if (lowPart != kNoPairedController)
        list.RemoveControllerEvents(lowPart, from, to);
}

void MIDICCCurve::RenderEvents(int32 origin, int32 from, int32 to, TFMIDIEventList& list)
{
    if ((flags & kFlagMuteRequested) != 0) {
        flags = uint8((flags & ~kFlagMuteRequested) | kFlagMuted);
        removeOwnEvents(from, from, list);
        CurveEventBatch batch(list);
        addResetEvents(from, batch);
        return;
    }
    if ((flags & kFlagMuted) != 0)
        return;
    if ((flags & kFlagFixedValue) != 0) {
        if ((flags & kFlagSendCurrent) == 0 && from != 0)
            return;
        flags = uint8(flags & ~kFlagSendCurrent);
        removeOwnEvents(from, from, list);
        CurveEventBatch batch(list);
        addValueEvents(from, fixedValue, batch);
        return;
    }
    if (points.IsEmpty())
        return;
    if ((flags & kFlagSendCurrent) != 0 || from == 0) {
        flags = uint8(flags & ~kFlagSendCurrent);
        removeOwnEvents(from, from, list);
        // In the list before the window's own events replace the controller's there.
        CurveEventBatch batch(list);
        addValueEvents(from, GetValueAt(SaturateToInt32(int64(from) - origin)), batch);
    }

    const int64 firstAbsolute = int64(origin) + FirstPosition();
    const int64 lastAbsolute = int64(origin) + LastPosition();
    if (to < firstAbsolute || from > lastAbsolute)
        return;
    const bool renders = firstAbsolute == lastAbsolute
        ? from <= firstAbsolute && firstAbsolute < to
        : (from >= firstAbsolute && from < lastAbsolute) || (to > firstAbsolute && to <= lastAbsolute)
            || (from < firstAbsolute && to > lastAbsolute);
    if (!renders)
        return;
    const int64 low = std::max<int64>(from, firstAbsolute);
    const int64 high = std::min<int64>(to, lastAbsolute);
    if (high < low)
        return;
    removeOwnEvents(int32(low), int32(high), list);
    Resample(origin);

    // Consecutive windows of playback start inside the buffer: bisect to the window's start.
    const int32 count = valueBuffer.Count();
    int32 first = 0;
    int32 beyond = count;
    while (first < beyond) {
        const int32 middle = first + (beyond - first) / 2;
        if (int64(origin) + valueBuffer[middle].position < low)
            first = middle + 1;
        else
            beyond = middle;
    }
    CurveEventBatch batch(list);
    for (int32 i = first; i < count; ++i) {
        const int64 position = int64(origin) + valueBuffer[i].position;
        if (position > high)
            break;
        if (position >= low)
            addValueEvents(int32(position), valueBuffer[i].value, batch);
    }
}
