// UIGenericValueController: an integer shown as text through a printf format (with an
// optional plural "s"), changed by dragging up and down over the text, by the wheel, or by
// typing after a double click.
#pragma once

#include <functional>
#include <memory>

#include "core/PString.h"
#include "ui/UIElement.h"
#include "ui/values/FlyingTextEntry.h"

class RichText;

// Threads as UITempoController2.
class UIGenericValueController : public UIElement {
public:
    using Handler = std::function<void(UIGenericValueController*)>;
    enum : int32 {
        // "s" after the number unless it is 1 or -1 (with "%d" or "%+d" in the format).
        GENERIC_PLURAL = 0x1,
    };

    // The limits may come in either order; step is the wheel's.
    UIGenericValueController(int32 minimum, int32 maximum, int32 step, const char* format,
        int32 options);
    ~UIGenericValueController() override;

    // Clamps into the limits, shows the value, asks for a new layout, then calls the change
    // handler.
    void SetValue(int32 value);
    int32 Value() const { return fValue; }
    // The text of a value: the format applied to it, with the plural "s" when asked for.
    PString TextOf(int32 value) const;
    PString ShownText() const;
    // The frame cut to the width of the shown text.
    PRect TextRect() const;
    bool IsHovered() const { return fHovered; }

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;

    // Called after every change of the value; set by the owner.
    Handler changeHandler;

private:
    // Everything SetValue does but calling the handler; the caller holds the window lock.
    void setValueQuietly(int32 value);
    void notifyChange();
    void openEditor();
    void commitTypedText(const FlyingTextEntry::Session& session, const PString& text,
        bool accepted);
    void dragValue(PPoint point, bool fine);

    int32 fValue = 0;
    int32 fMinimum;
    int32 fMaximum;
    int32 fStep;
    int32 fOptions;
    PString fFormat;
    std::unique_ptr<RichText> fText;
    bool fHovered = false;
    FlyingTextEntry fEntry{this};
};
