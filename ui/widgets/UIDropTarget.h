// UIDropTarget: a small stippled field that marks where dragged messages of up to four
// kinds may be dropped: green while an accepted kind is dragged over it, red for any
// other. It shows a caption, or in its icon form an icon that a click switches on and off.
#pragma once

#include <functional>
#include <memory>

#include "ui/UIElement.h"

class RichText;

// Belongs to its window's threads like every element: MouseDown on the mouse job thread,
// drawing, MouseMoved and drops on the main thread, all under the window lock.
class UIDropTarget : public UIElement {
public:
    // The text form: the caption is markup (outside text goes through RichText::Escape).
    // Each non-zero kind takes the first empty accepted-kind slot.
    UIDropTarget(const char* text, uint32 kind1, uint32 kind2 = 0, uint32 kind3 = 0,
        uint32 kind4 = 0);
    // The icon form.
    explicit UIDropTarget(uint32 kind1, uint32 kind2 = 0, uint32 kind3 = 0, uint32 kind4 = 0);
    // Tells the released handler (false) when the element goes while switched on.
    ~UIDropTarget() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MessageDropped(PPoint point, PMessage* message) override;
    void ResetPreferredSize() override;

    // The text form's caption; relays the element out.
    void SetText(const char* text);
    void SetState(int32 on);
    int32 State() const { return fState; }
    // 0 nothing dragged over it, 1 an accepted kind, 2 another kind.
    int32 DragState() const { return fDragState; }
    bool IsIconForm() const { return fIconForm; }
    // The dot colour the field shows in its current drag state.
    uint32 StippleColor() const;

    // Assigned by the owner. onActivated hears the state switch on; onReleased hears it
    // switch off (true) or the element go while on (false).
    std::function<void(UIDropTarget*)> onActivated;
    std::function<void(UIDropTarget*, bool switchedOff)> onReleased;

    uint32 backgroundColor = 0xb00000; // "Button background"
    uint32 edgeColor = 0xb40000;       // "Button edge"
    uint32 textColor = 0xb20000;       // "Button text"
    uint32 stippleColors[3] = {0xff999999, 0xff44ff44, 0xffff4444};

private:
    void initTarget(uint32 kind1, uint32 kind2, uint32 kind3, uint32 kind4);
    void switchState(int32 on);

    int32 fState = 0;
    int32 fDragState = 0;
    std::unique_ptr<RichText> fText; // the text form only
    int32 fTextWidth = 0;
    int32 fTextHeight = 0;
    bool fIconForm = false;
    PBitmap* fActiveIcon = nullptr; // the icon cache's
    PBitmap* fNormalIcon = nullptr; // the icon cache's
};
