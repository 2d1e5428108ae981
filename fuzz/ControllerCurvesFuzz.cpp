// Fuzzes the 'MCCs' and 'Mcrv' readers: what reads is resampled at two origins, rendered into an
// event list window by window, then written, read and written again to the same bytes. The
// rendered events stay inside their windows and the value buffers within their bound.
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "core/Saturate.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/TFMIDIEventList.h"

namespace {

constexpr int32 kWindow = 4096;
constexpr int32 kWindows = 8;

void exerciseCurve(MIDICCCurve& curve)
{
    for (int32 origin : {0, 1000003}) {
        curve.Resample(origin);
        FuzzCheck(curve.valueBuffer.Count() <= MIDICCCurve::kMaxResampledValues);
    }
    bool failed = false;
    curve.GetValueAt(SaturateToInt32(int64(curve.FirstPosition()) + 1));
    curve.GetValueInRange(SaturateToInt32(int64(curve.LastPosition()) - 1), failed);
    float smallest = 0;
    float largest = 0;
    curve.GetValueRange(smallest, largest);
}

// Playback windows from the start, then one at the end of the 32-bit range.
void render(MIDICCCurveSet& set)
{
    TFMIDIEventList list;
    for (int32 window = 0; window < kWindows; ++window) {
        const int32 from = window * kWindow;
        set.ResampleAll(-kWindow, from, from + kWindow - 1, list);
    }
    set.ResampleAll(INT32_MAX - kWindow, INT32_MAX - kWindow, INT32_MAX, list);
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const int32 tick = list.EventAt(i)->tick;
        FuzzCheck((tick >= 0 && tick < kWindows * kWindow) || tick >= INT32_MAX - kWindow);
        FuzzCheck(i == 0 || list.EventAt(i - 1)->tick <= tick);
    }
}

template <typename Record, typename Make>
void checkRoundTrip(Record& record, Make makeRecord)
{
    PBuffer first;
    record.Write(first);
    PBuffer firstBytes;
    firstBytes.SetView(first.Data(), first.Position());
    const std::unique_ptr<Record> again = makeRecord();
    FuzzCheck(again->Read(firstBytes) == 0);
    FuzzCheck(firstBytes.Remaining() == 0);
    PBuffer second;
    again->Write(second);
    FuzzCheck(second.Position() == first.Position());
    FuzzCheck(std::memcmp(first.Data(), second.Data(), size_t(first.Position())) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    MIDICCCurveSet set;
    if (set.Read(input) == 0) {
        for (MIDICCCurve* curve : set)
            exerciseCurve(*curve);
        render(set);
        checkRoundTrip(set, [] { return std::make_unique<MIDICCCurveSet>(); });
        return 0;
    }

    input.SetPosition(0);
    MIDICCCurve curve(MIDICCCurve::kNone);
    if (curve.Read(input) != 0)
        return 0;
    exerciseCurve(curve);
    MIDICCCurveSet single;
    single.Add(new MIDICCCurve(curve));
    render(single);
    checkRoundTrip(curve, [] { return std::make_unique<MIDICCCurve>(MIDICCCurve::kNone); });
    return 0;
}
