// MIDICCCurvePoint: one point of a controller curve, with the snapshot a drag works from and
// an optional tie to note events (a note-on velocity curve edits their velocities).
#pragma once

#include "core/Types.h"

class PhraseNoteEvent;
class PhraseNoteList;

struct MIDICCCurvePoint {
    static constexpr uint8 kMarked = 0x04;
    // Set with kMarked by Mark(true) and MarkAll; the owners give it its meaning.
    static constexpr uint8 kSecondMark = 0x08;

    // Ticks relative to the curve's origin.
    int32 position = 0;
    // Normalised to 0..1 (pitch bend centred at 0.5).
    float value = 0;
    // Exponent of the segment that starts here; 1.0 is linear.
    float tension = 0;
    // Shape of the segment that starts here (MIDICCCurve::InterpolateSegment).
    uint8 shape = 0;
    uint8 flags = 0;
    // Taken before a drag; savedValue holds the value or ln(tension).
    int32 savedPosition = 0;
    float savedValue = 0;
    // Not owned. With noteEvent null, every event of the list whose start plus eventOffset
    // equals the position belongs to the point.
    PhraseNoteList* noteList = nullptr;
    // Not owned: a direct tie to one event.
    PhraseNoteEvent* noteEvent = nullptr;
    int32 eventOffset = 0;
    // Not owned: an object the curve's owner ties to the point (a Phrase Morpher's generator
    // keeps its source and target phrases on its first two points).
    const void* reference = nullptr;

    // Also marks the tied events (their curve mark).
    void Mark(bool second);
    void Unmark(bool second);
    bool IsMarked() const { return (flags & kMarked) != 0; }
    // Writes the value into the tied events' velocity: round(127 * value), 0 when that does
    // not fit 7 bits; a marked point also marks the events.
    void ApplyVelocity();
};
