// Song: the song-wide alternate view of the tracks kept for the composition program's editor:
// heights and view values swapped, and the lane flags of controller slots and curves moved.
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kResetViewValue = 139;
constexpr uint32 kSlotLane = PhraseControllerParam::kDisplayAutomationLane;
constexpr uint32 kSlotAlternateLane = 4;
constexpr uint8 kCurveLane = Track::kCurveAutomationMarked;
constexpr uint8 kCurveAlternateLane = 0x10;

template <typename Word, typename Bit>
void setBit(Word& word, Bit bit, bool on)
{
    word = on ? Word(word | bit) : Word(word & ~bit);
}

// Switching on: the alternate flag follows the lane flag (which goes with clearLane);
// switching off: the lane flag follows the alternate one.
template <typename Word, typename Bit>
void moveLaneFlag(Word& word, Bit lane, Bit alternate, bool on, bool clearLane)
{
    if (on) {
        const bool set = (word & lane) != 0;
        setBit(word, alternate, set);
        if (set && clearLane)
            setBit(word, lane, false);
    } else {
        setBit(word, lane, (word & alternate) != 0);
    }
}

void moveTrackLaneFlags(Track& track, bool on, bool clearLane)
{
    for (PhraseController* controller : track.controllers) {
        for (int32 i = 0; i < controller->CountParams(); ++i)
            moveLaneFlag(controller->params[i].displayFlags, kSlotLane, kSlotAlternateLane, on, clearLane);
    }
    if (track.curves == nullptr)
        return;
    for (MIDICCCurve* curve : *track.curves) {
        if (curve != nullptr)
            moveLaneFlag(curve->flags, kCurveLane, kCurveAlternateLane, on, clearLane);
    }
}

} // namespace

void Song::SetAlternateView(bool on, bool resetViewOption, bool clearLaneFlags)
{
    if (on == alternateView)
        return;
    alternateView = on;
    for (Track* track : tracks) {
        if (on) {
            track->savedHeight = track->height;
            track->height = track->altHeight;
            track->savedViewOption = track->viewValue;
            if (resetViewOption)
                track->viewValue = kResetViewValue;
        } else {
            track->altHeight = track->height;
            track->height = track->savedHeight;
            track->viewValue = track->savedViewOption;
        }
        moveTrackLaneFlags(*track, on, clearLaneFlags);
    }
}

void Song::SetAlternateHeights(float height)
{
    alternateHeights = height != 0.0f;
    for (Track* track : tracks)
        track->altHeight = height > 0.0f ? int32(height) : track->height;
}
