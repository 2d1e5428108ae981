// UITimelineView: a note editor under a timeline ruler in one horizontally scrolling
// element. It sizes the editor to its whole tick range at the editor's zoom and scrolls it
// by its own data position, keeps a left column free for a side element, draws the ruler
// and the side element itself and routes the mouse to them. An optional content element
// sits above the ruler. Its element kind code (in ExtraFlags) is 'TimV', by which an editor
// recognises that it lies in a timeline view and takes LeftInset as the left edge of what
// it shows.
#pragma once

#include <functional>
#include <memory>

#include "ui/UIElement.h"
#include "ui/values/UITimeline.h"

class TimelineEditor;
class TimelineSideElement;

constexpr uint32 kTimelineViewKind = 'TimV';

enum : int32 {
    // The editor's zoom always fits the view's width; the ruler gets no zoom zone.
    TIMELINE_VIEW_FIT_WIDTH = 0x1,
    // Ctrl-drags in the ruler select a range.
    TIMELINE_VIEW_RANGE_EDITING = 0x2,
};

// Belongs to its window; everything runs on the window's threads under its lock. The
// editor is a child the owner adds (below the ruler's strip); the ruler and the side
// element are owned but are no children: the view draws them and routes their mouse.
class UITimelineView : public UIElement {
public:
    UITimelineView(int32 options, int32 position);
    ~UITimelineView() override;

    UITimeline* Ruler() const { return fRuler.get(); }
    // The width of the left column: wider in the editor's narrow-header mode.
    float LeftInset();
    void SetInset(float inset);
    // Stores the editor (not owned) here and in the ruler, moves its cursor to the position
    // and hands it to the side element.
    void SetEditor(TimelineEditor* editor);
    // Takes over the element drawn in the left column (may be null).
    void SetSideElement(TimelineSideElement* side);
    // Inserts the element above the ruler as the view's first child.
    void SetContent(UIElement* content);

    void SetFollow(bool on) { fRuler->SetFollow(on); }
    void SetPositionSource(std::function<int32()> source);
    // Moves the ruler's marker; unless rulerOnly the editor's cursor follows.
    void SetPosition(int32 tick, bool rulerOnly);
    int32 Position() const { return fRuler->Position(); }

    PRect RulerRect();
    PRect SideRect();
    bool HitsRuler(PPoint point) { return RulerRect().Contains(point); }
    bool HitsSide(PPoint point) { return SideRect().Contains(point); }

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void AttachedToWindow() override;
    void DetachedFromWindow() override;

private:
    float contentHeight();
    UIElement* editorElement() const;
    void placeRuler();

    std::unique_ptr<UITimeline> fRuler;
    std::unique_ptr<TimelineSideElement> fSide;
    TimelineEditor* fEditor = nullptr; // not owned
    UIElement* fContent = nullptr;     // a child
    float fInset = 32;
    int32 fOptions;
};
