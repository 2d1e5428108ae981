// The controller changes and pitch bends of a MIDI import record as its song track's curves:
// one curve a controller, one point an event held until the next, so that the track renders
// exactly the file's events, at its ticks scaled as the notes are.
#include <algorithm>
#include <iterator>
#include <vector>

#include "music/notes/ControllerNames.h"
#include "music/notes/MIDICCCurve.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/midi/MIDIImportTicks.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kSongEnd = PhraseInstance::kWholeTrackEnd;
// The curves in the order a track lists them: the control changes by number, then the wheel.
constexpr uint8 kCurveOrder[] = {1, 7, 10, 11, 64, 66, 67, 91, 93, kMIDIImportPitchBend};

int8 curveCodeOf(uint8 controller)
{
    return controller == kMIDIImportPitchBend ? MIDICCCurve::kPitchBend : int8(controller);
}

// A synthesiser's value of the controller before any change: volume 100, expression 127,
// pan and the wheel centred, the rest 0.
int32 restingValue(uint8 controller)
{
    int32 value14 = 0;
    uint8 lsb = 0;
    const uint8 code = controller == kMIDIImportPitchBend ? 128 : controller;
    GetControllerDefault(code, value14, lsb);
    return controller == kMIDIImportPitchBend ? value14 : value14 >> 7;
}

} // namespace

namespace midiimport {

// The last change at tick 0 of each channel's controllers in the records of the channel, in
// their order, else the controller's resting value. Each record's track sends it, so that
// tracks sharing a channel agree before their own changes come.
ChannelStartValues StartValuesOf(const MIDIFileImport& import)
{
    ChannelStartValues values;
    for (auto& channel : values) {
        for (uint8 controller : kCurveOrder)
            channel[controller] = restingValue(controller);
    }
    if (import.division <= 0)
        return values;
    for (const MIDIImportTrack* record : import.tracks) {
        for (const MIDIImportController& change : record->controllers) {
            if (FileTicksToQuarterTicks(change.tick, import.division) <= 0)
                values[record->channel & 0x0F][change.controller] = change.value;
        }
    }
    return values;
}

void AddImportCurves(Track* track, const MIDIImportTrack& record, const MIDIFileImport& import,
    const ChannelStartValues& startValues)
{
    if (record.controllers.IsEmpty() || import.division <= 0)
        return;
    // A record may join chunks: its changes are put in time order, those of one tick as they
    // came.
    std::vector<const MIDIImportController*> changes;
    changes.reserve(size_t(record.controllers.Count()));
    for (const MIDIImportController& change : record.controllers)
        changes.push_back(&change);
    std::stable_sort(changes.begin(), changes.end(),
        [](const MIDIImportController* a, const MIDIImportController* b) { return a->tick < b->tick; });

    for (const uint8 controller : kCurveOrder) {
        MIDICCCurve* curve = nullptr;
        for (const MIDIImportController* change : changes) {
            if (change->controller != controller || change->tick < 0)
                continue;
            const int64 at = FileTicksToQuarterTicks(change->tick, import.division);
            if (at >= kSongEnd)
                break;
            const int8 code = curveCodeOf(controller);
            if (curve == nullptr) {
                curve = track->AddCurve(code, 0);
                curve->density = MIDICCCurve::kDensityIndividual;
                // Before its first change the channel plays the value it starts with, not the
                // one the change brings.
                if (at > 0)
                    curve->InsertPoint(0, MIDICCCurve::ValueOfMIDIData(code, startValues[record.channel & 0x0F][controller]),
                        1.0f, MIDICCCurve::kShapeHold, false);
            }
            curve->InsertPoint(int32(at), MIDICCCurve::ValueOfMIDIData(code, change->value), 1.0f, MIDICCCurve::kShapeHold,
                false);
        }
        if (curve != nullptr)
            curve->InvalidateValues();
    }
}

} // namespace midiimport
