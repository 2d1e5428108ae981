// Track: an edit of a track curve carried to the curves of the same controller in its phrases'
// definitions and in their notes, those curves collected, the note velocities as a curve, and
// the track's curves moved through a time map.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "core/Saturate.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/song/track/Track.h"

namespace {

// The curve flags the track edits: its marks, and bit 7, which belongs to the track curve.
constexpr uint8 kCurveMarked = 0x20;
// SetControllerCurveFlag clears this bit together with kCurveMarked but sets only kCurveMarked.
constexpr uint8 kCurveSecondMark = 0x40;
constexpr uint8 kCurveOwnerBit = 0x80;
// The narrowest range a rescale leaves, so that the values stay apart.
constexpr float kNarrowestRange = 0.01f;

// Gives nullptr both for a missing set and for a set where no curve is found, so the visitors
// below only see curves that exist.
MIDICCCurve* curveOf(MIDICCCurveSet* set, int8 controller)
{
    return set != nullptr ? set->GetCurve(controller, -1, false) : nullptr;
}

// Visits the phrase curve of the controller of each phrase, in list order, then the event
// curves of its definition notes, with the song position of each curve's 0 and whether it is
// a phrase curve.
template <typename Visit>
void forEachPhraseAndEventCurve(const TObjectList<PhraseInstance*>& phrases, int8 controller, Visit visit)
{
    for (PhraseInstance* phrase : phrases) {
        PhraseDef& definition = phrase->def;
        if (MIDICCCurve* curve = curveOf(definition.curves.get(), controller))
            visit(*curve, phrase->position, true);
        for (PhraseNoteEvent& event : definition.notes.events) {
            // A note's curve counts from the note's start: a phrase at 960 with a note at 240
            // gives origin 1200. The sum is made in 64 bits and clamped, so it cannot wrap round.
            if (MIDICCCurve* curve = curveOf(event.curves.get(), controller))
                visit(*curve, SaturateToInt32(int64(phrase->position) + event.start), false);
        }
    }
}

template <typename Visit>
void forEachRemappedCurve(MIDICCCurveSet& curves, Visit visit)
{
    // Held during all the visits. The mutex is not recursive, so a visitor must not lock the same
    // set again.
    std::lock_guard<std::mutex> locker(curves.lock);
    for (MIDICCCurve* curve : curves) {
        if (curve->controller != MIDICCCurve::kNoteOnVelocity)
            visit(*curve);
    }
}

// True when no generator is attached and the definition is not one itself; BuildVelocityCurve
// reads definition notes from such phrases only.
bool isPlainPhrase(const PhraseDef& definition)
{
    return definition.generator == nullptr && definition.rhythmGenerator == nullptr && !definition.IsGenerator();
}

// Without merging, each note passes its list and event along with its point. With merging, notes
// at one position share a point that is tied to no note and keeps the highest value: velocities 64
// and 100 at tick 480 leave one point of 100/127, about 0.79.
void addVelocityPoint(MIDICCCurve& target, bool merge, int32 position, float value, bool marked,
    PhraseNoteList& list, PhraseNoteEvent& event, int32 phrasePosition)
{
    if (!merge) {
        target.SetValueAt(position, value, marked, &list, &event, phrasePosition);
        return;
    }
    const int32 index = target.IndexOfPosition(position);
    if (index < 0) {
        target.SetValueAt(position, value, marked, nullptr, nullptr, 0);
        return;
    }
    MIDICCCurvePoint& point = target.points[index];
    if (value > point.value) {
        point.value = value;
        // The point is written directly here, not through SetValueAt, so the curve has to be told
        // that its values changed.
        target.InvalidateValues();
    }
    // A mark is only ever added: one marked note marks the shared point, and unmarked ones do not
    // clear it.
    if (marked)
        point.Mark(false);
}

} // namespace

// Without a target the track's own curve is used. It is created on first need and then kept, so
// the next such call clears and refills the curve returned here.
MIDICCCurve* Track::BuildVelocityCurve(bool merge, bool generatedNotes, uint8 valueByte, MIDICCCurve* target)
{
    if (target == nullptr) {
        if (curve == nullptr) {
            curve = new MIDICCCurve(MIDICCCurve::kNoteOnVelocity);
            curve->density = MIDICCCurve::kDensityFixedPositions;
        }
        target = curve;
    } else {
        target->density = MIDICCCurve::kDensityFixedPositions;
    }
    target->Clear();
    for (PhraseInstance* phrase : phrases) {
        // Phrases that depend on a generator are passed over when definition notes are asked for;
        // generated notes are taken from every phrase.
        if (!generatedNotes && !isPlainPhrase(phrase->def))
            continue;
        PhraseNoteList& notes = generatedNotes ? phrase->baseNotes : phrase->def.notes;
        for (PhraseNoteEvent& event : notes.events) {
            const int32 position = SaturateToInt32(int64(phrase->position) + event.start);
            const float value = float(phrase->ResolveAccentVelocity(event.level)) / 127.0f;
            const bool marked = (event.flags & NOTE_CURVE_MARK) != 0;
            addVelocityPoint(*target, merge, position, value, marked, notes, event, phrase->position);
        }
    }
    target->userByte = valueByte;
    return target;
}

// The list is emptied first and then holds pointers to curves that still belong to their phrases
// and notes. Each curve's option is overwritten with the song position of its 0, so a caller
// holding just the curve can place its points in the song.
void Track::CollectControllerCurves(int32 controller, TList<MIDICCCurve*>& out)
{
    out.MakeEmpty();
    forEachPhraseAndEventCurve(phrases, int8(controller), [&out](MIDICCCurve& found, int32 origin, bool) {
        found.SetOption(origin);
        out.Add(&found);
    });
}

// Only phrase curves are changed; the curves of single notes keep their flags. Switching off
// clears the second mark too.
void Track::SetControllerCurveFlag(int32 controller, bool on)
{
    forEachPhraseAndEventCurve(phrases, int8(controller), [on](MIDICCCurve& found, int32, bool ofPhrase) {
        if (!ofPhrase)
            return;
        if (on)
            found.flags |= kCurveMarked;
        else
            found.flags &= uint8(~(kCurveMarked | kCurveSecondMark));
    });
}

void Track::PropagateCurveFlags(int32 index)
{
    MIDICCCurve* trackCurve = GetCurve(index);
    if (trackCurve == nullptr)
        return;
    // Cleared before the flags are copied, so that the bit does not reach the phrase and note
    // curves. Their flags are replaced, not merged: 0xA0 on the track curve becomes 0x20
    // everywhere.
    trackCurve->flags &= uint8(~kCurveOwnerBit);
    const uint8 flags = trackCurve->flags;
    forEachPhraseAndEventCurve(
        phrases, trackCurve->controller, [flags](MIDICCCurve& found, int32, bool) { found.flags = flags; });
}

// Pairs with RestoreControllerCurves, which walks the same curves. A curve added between the two
// calls has no snapshot from here. The track curve's flags are spread as in PropagateCurveFlags.
void Track::SnapshotControllerCurves(int32 index)
{
    MIDICCCurve* trackCurve = GetCurve(index);
    if (trackCurve == nullptr)
        return;
    trackCurve->SnapshotPoints(false);
    trackCurve->flags &= uint8(~kCurveOwnerBit);
    const uint8 flags = trackCurve->flags;
    forEachPhraseAndEventCurve(phrases, trackCurve->controller, [flags](MIDICCCurve& found, int32, bool) {
        found.SnapshotPoints(false);
        found.flags = flags;
    });
}

void Track::RestoreControllerCurves(int32 index)
{
    MIDICCCurve* trackCurve = GetCurve(index);
    if (trackCurve == nullptr)
        return;
    trackCurve->RestoreValues();
    forEachPhraseAndEventCurve(
        phrases, trackCurve->controller, [](MIDICCCurve& found, int32, bool) { found.RestoreValues(); });
}

// Gives one range over the track curve and all matching phrase and note curves. Without a track
// curve the outputs are left as they were, so callers should set them beforehand; either pointer
// may be null.
void Track::GetControllerValueRange(int32 index, float* lowest, float* highest) const
{
    MIDICCCurve* trackCurve = GetCurve(index);
    if (trackCurve == nullptr)
        return;
    float smallest = FLT_MAX;
    float largest = -FLT_MAX;
    trackCurve->GetValueRange(smallest, largest);
    forEachPhraseAndEventCurve(
        phrases, trackCurve->controller, [&smallest, &largest](MIDICCCurve& found, int32, bool) {
            // The bounds start inverted, so a curve that leaves them untouched changes neither
            // total.
            float low = FLT_MAX;
            float high = -FLT_MAX;
            found.GetValueRange(low, high);
            smallest = std::min(smallest, low);
            largest = std::max(largest, high);
        });
    if (lowest != nullptr)
        *lowest = smallest;
    if (highest != nullptr)
        *highest = largest;
}

// All the curves are rescaled from one common range, not each from its own. If the track curve
// spans 0.2 to 0.6 and a note curve 0.4 to 0.8, both are given 0.2 to 0.8 as the old range.
void Track::RescaleController(int32 index, float lowest, float highest)
{
    MIDICCCurve* trackCurve = GetCurve(index);
    if (trackCurve == nullptr)
        return;
    float from = 0;
    float to = 0;
    // Read before any curve is rescaled, since the track curve's new values would otherwise count
    // in the old range.
    GetControllerValueRange(index, &from, &to);
    // Bounds of 0.5 and 0.5 become 0.5 and 0.51. At the top the range is widened downwards
    // instead: 1.0 and 1.0 become 0.99 and 1.0.
    if (std::fabs(highest - lowest) < kNarrowestRange) {
        highest = lowest + kNarrowestRange;
        if (highest > 1.0f) {
            lowest = 1.0f - kNarrowestRange;
            highest = 1.0f;
        }
    }
    trackCurve->RescaleValues(from, to, lowest, highest);
    forEachPhraseAndEventCurve(phrases, trackCurve->controller, [&](MIDICCCurve& found, int32, bool) {
        found.RescaleValues(from, to, lowest, highest);
    });
}

void Track::RemapCurveTimes(TArray<MIDICCTimeMapEntry>& map)
{
    if (curves == nullptr || curves->IsEmpty())
        return;
    // The caller's own map is passed on by reference for thinning, before any curve uses it.
    ThinCurveTimeMap(map);
    forEachRemappedCurve(*curves, [&map](MIDICCCurve& found) { found.RemapPositions(map); });
}

// Goes through the same choice of curves as RemapCurveTimes, so note velocity curves are left out
// of both.
void Track::RestoreCurveTimes()
{
    if (curves == nullptr || curves->IsEmpty())
        return;
    forEachRemappedCurve(*curves, [](MIDICCCurve& found) { found.RestoreOriginalPositions(); });
}
