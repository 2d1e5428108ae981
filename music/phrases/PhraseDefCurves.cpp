// PhraseDef: its controller curves, the velocity curve built from the notes, the curves of
// single notes, moving curve points through a time map, and pinning notes of a pitch range.
#include "music/phrases/PhraseDef.h"

#include "music/notes/MIDICCCurvePoint.h"

namespace {

// 1 / 127, as the velocity curve has always stored it.
constexpr float kVelocityScale = 0.007874016f;

// Levels below 128 are velocities, higher ones codes: 255 counts as 127, 253 as 76 and the rest as
// 100. So 253 gives 76 * 0.007874016, about 0.6.
float velocityValue(uint8 level)
{
    uint8 velocity = level;
    if (level >= 128)
        velocity = level == 255 ? 127 : (level == 253 ? 76 : 100);
    return float(velocity) * kVelocityScale;
}

} // namespace

MIDICCCurveSet* PhraseDef::CopyCurvesFrom(const PhraseDef* other)
{
    // Without this return the reset below would destroy the set that is about to be copied.
    if (other == this)
        return curves.get();
    curves.reset();
    if (other != nullptr && other->curves != nullptr && !other->curves->IsEmpty())
        curves = std::make_unique<MIDICCCurveSet>(*other->curves);
    return curves.get();
}

void PhraseDef::DeleteCurves()
{
    curves.reset();
}

MIDICCCurve* PhraseDef::BuildVelocityCurve(bool merge, PhraseNoteList* list, uint8 option)
{
    // The curve object is reused, so this call does not invalidate a pointer returned by an
    // earlier one.
    if (velocityCurve != nullptr)
        velocityCurve->Clear();
    else
        velocityCurve.reset(new MIDICCCurve(MIDICCCurve::kNoteOnVelocity));
    PhraseNoteList& source = list != nullptr ? *list : notes;
    // A held generator or the flag alone is enough to leave the curve empty; it is still returned,
    // with the option set.
    if (generator == nullptr && !IsGenerator()) {
        for (PhraseNoteEvent& event : source.events) {
            const float value = velocityValue(event.level);
            const bool selected = (event.flags & NOTE_SELECTED) != 0;
            if (!merge) {
                velocityCurve->SetValueAt(event.start, value, selected, &source, &event, 0);
                continue;
            }
            // Notes at one start with levels 60 and 90 share a point that begins at about 0.47 and
            // is raised to about 0.71; in the other order it stays at 0.71.
            const int32 index = velocityCurve->IndexOfPosition(event.start);
            if (index < 0) {
                velocityCurve->SetValueAt(event.start, value, selected, &source, nullptr, 0);
                continue;
            }
            MIDICCCurvePoint& point = velocityCurve->points[index];
            if (value > point.value) {
                point.value = value;
                velocityCurve->InvalidateValues();
            }
            // A selected note marks the shared point even when a louder, unselected one set its
            // value.
            if (selected)
                point.Mark(false);
        }
    }
    velocityCurve->userByte = option;
    return velocityCurve.get();
}

void PhraseDef::CollectEventCurves(PhraseNoteList* list, int8 controller, TList<MIDICCCurve*>& out,
    const PhraseNoteEvent* skip)
{
    out.MakeEmpty();
    PhraseNoteList& source = list != nullptr ? *list : notes;
    for (PhraseNoteEvent& event : source.events) {
        // skip is matched by address, so it has to point into this very list; a copy of the event
        // would not be left out.
        if (&event == skip || event.curves == nullptr)
            continue;
        MIDICCCurve* curve = event.curves->GetCurve(controller, -1, false);
        if (curve == nullptr)
            curve = event.curves->AddCurve(controller, 1, false, -1);
        curve->SetOption(event.start);
        out.Add(curve);
    }
}

void PhraseDef::RemapCurveTimes(TArray<MIDICCTimeMapEntry>& map)
{
    if (curves == nullptr || curves->IsEmpty())
        return;
    ThinCurveTimeMap(map);
    std::lock_guard<std::mutex> locker(curves->lock);
    for (MIDICCCurve* curve : *curves) {
        if (curve->controller != MIDICCCurve::kNoteOnVelocity)
            curve->RemapPositions(map);
    }
}

void PhraseDef::RestoreCurveTimes()
{
    if (curves == nullptr || curves->IsEmpty())
        return;
    std::lock_guard<std::mutex> locker(curves->lock);
    for (MIDICCCurve* curve : *curves) {
        // Leaves out the same curve as RemapCurveTimes, so that both work on one set of curves.
        if (curve->controller != MIDICCCurve::kNoteOnVelocity)
            curve->RestoreOriginalPositions();
    }
}

void PhraseDef::MarkNotesInRange(int16 low, int16 high)
{
    for (PhraseNoteEvent& event : notes.events) {
        if (event.flags == NOTE_DELETED)
            continue;
        if ((event.flags & NOTE_ABSOLUTE) != 0 && event.note_index >= low && event.note_index <= high) {
            event.flags |= NOTE_FIXED_PITCH;
            continue;
        }
        // An absolute note outside the range also gets here and is still converted when its source
        // pitch lies inside.
        if ((event.flags & NOTE_HAS_SOURCE) == 0 || event.note_source < low || event.note_source > high)
            continue;
        event.offset = 0;
        event.expr = 1.0f;
        event.articulation_bytes = -1;
        event.articulation2_bytes = -1;
        event.articulation_id = 0;
        event.articulation2_id = 0;
        event.articulation_group = 0;
        event.note_class = 0;
        event.lanes[0] = 0;
        event.lanes[1] = 0;
        event.curves.reset();
        event.overlap_group = nullptr;
        event.owner = nullptr;
        event.note_index = int8(event.note_source);
        event.note_rendered = event.note_source;
        event.steps = 0;
        event.semi = 0;
        event.oct = 0;
        // Replaces the whole word, so a selection is lost too. With the range 60 to 72 a source
        // pitch of 64 ends as absolute note 64, and a second call takes the first branch and
        // changes nothing.
        event.flags = NOTE_ABSOLUTE | NOTE_HAS_SOURCE | NOTE_FIXED_PITCH;
    }
}
