// What the timeline ruler and the timeline view read and call of the note editor whose time
// axis they share. The phrase editor lies above the value controls and implements this;
// the ruler and the view know the editor only through it.
#pragma once

#include "core/PRect.h"
#include "core/Types.h"
#include "ui/UIElement.h"

// The record an editor's user data may point to: one 32-bit value, then the numerator and
// denominator bytes of a time signature.
struct TimelineSignatureRecord {
    int32 value;
    int8 numerator;
    int8 denominator;
};

// Option bits of the editor that the timeline reads.
enum : uint64 {
    // The notes start 6 pixels further right.
    TIMELINE_EDITOR_NOTES_INSET = 0x1,
    // Narrow-header mode: the timeline view's left column is wider.
    TIMELINE_EDITOR_NARROW_HEADER = 0x100000000ULL,
};

// Called on the editor window's threads with the window lock held, except the playback
// calls (SendPreviewProgram, PlayNotesInRange), which the ruler makes from the thread that
// tracks the mouse, and HasAudioRenderer, which the follow thread asks under the lock.
class TimelineEditor {
public:
    virtual ~TimelineEditor() = default;

    // The editor as an element: its frame, parent, data position, MoveTo and ResizeTo.
    virtual UIElement* EditorElement() = 0;

    // The shown range in ticks (256 per quarter note).
    virtual int32 FirstTick() const = 0;
    virtual int32 LastTick() const = 0;
    // Pixels per 256 ticks.
    virtual float Zoom() const = 0;
    virtual int32 MaxZoom() const = 0;
    // Stores the zoom within the editor's limits.
    virtual void SetZoom(float zoom) = 0;
    // Fits the zoom so that the whole range fills the width.
    virtual void FitZoomToWidth(float width) = 0;
    // The editor's option word; the timeline reads TIMELINE_EDITOR_NOTES_INSET and
    // TIMELINE_EDITOR_NARROW_HEADER.
    virtual uint64 Options() const = 0;
    // The inner margin around the note area.
    virtual float Margin() const = 0;

    // The position cursor: its tick, the editor's cursor-moved handler (which the editor
    // skips when it has none) and the rectangle it covers, the empty rectangle when the
    // cursor is not shown.
    virtual void SetCursorTick(int32 tick) = 0;
    virtual void CursorMoved() = 0;
    virtual PRect GetCursorRect() = 0;

    // Silences the preview notes and sends the edited phrase's instrument program.
    virtual void SendPreviewProgram() = 0;
    // Plays the notes of the shown phrases that overlap the range between the two ticks,
    // given in either order (scrubbing).
    virtual void PlayNotesInRange(int32 a, int32 b) = 0;
    // Whether the application of the editor's window has an audio renderer.
    virtual bool HasAudioRenderer() = 0;

    // The signature record the editor's user data points to; null when it has none.
    const TimelineSignatureRecord* SignatureRecord()
    {
        return static_cast<const TimelineSignatureRecord*>(EditorElement()->UserData());
    }
};

// An element drawn in the timeline view's left column beside the editor, which the view
// hands it.
class TimelineSideElement : public UIElement {
public:
    using UIElement::UIElement;
    virtual void SetEditor(TimelineEditor* editor) = 0;
};
