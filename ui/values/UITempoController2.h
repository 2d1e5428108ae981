// UITempoController2: a tempo in beats per minute shown as text, changed by dragging up and
// down over it, by the wheel, by typing after a double click, or by tapping with any other
// button (five taps give the tempo of their span).
#pragma once

#include <functional>
#include <memory>

#include "core/PString.h"
#include "ui/UIElement.h"
#include "ui/values/FlyingTextEntry.h"

class RichText;

// Belongs to its window's threads: presses and their drags run on the window's mouse job
// thread and change the tempo under the window lock; hover and the wheel arrive on the main
// thread, as does the end of typing. The change handler runs without the window lock.
class UITempoController2 : public UIElement {
public:
    using Handler = std::function<void(UITempoController2*)>;

    // format: printf format of the text; null for "%.2f BPM".
    explicit UITempoController2(const char* format = nullptr);
    ~UITempoController2() override;

    // Clamps into the limits and shows the tempo. Calls no handler.
    void SetTempo(float tempo);
    float Tempo() const { return fTempo; }
    float Minimum() const { return fMinimum; }
    float Maximum() const { return fMaximum; }
    // The format applied to the tempo.
    PString Text() const;
    // The text shown (the format applied to 0 until the first SetTempo).
    PString ShownText() const;
    void SetUsingHostTempo(bool usingHostTempo) { fUsingHostTempo = usingHostTempo; }
    // One tap, as a press of a button other than the left one.
    void TapTempo();
    bool IsHovered() const { return fHovered; }

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

    // Called after the user changed the tempo; set by the owner.
    Handler changeHandler;

private:
    static constexpr int32 kTaps = 5;

    void notifyChange();
    void openEditor();
    void commitTypedText(const FlyingTextEntry::Session& session, const PString& text,
        bool accepted);
    void dragTempo(PPoint point, bool fine);

    float fMinimum = 10;
    float fMaximum = 360;
    float fTempo = 120;
    // Microseconds of the last taps, newest first.
    int64 fTapTimes[kTaps] = {};
    int32 fTapCount = 0;
    std::unique_ptr<RichText> fText;
    bool fHovered = false;
    bool fUsingHostTempo = false;
    PString fFormat;
    FlyingTextEntry fEntry{this};
};
