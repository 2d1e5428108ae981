// UIMenuField: the pop-up button. A button that owns a menu, opens it when its face is
// pressed and shows the chosen entry (or the marked entries) as its label; a flags word
// picks how marks move and how the label is built after a choice.
#pragma once
#include <functional>
#include <memory>
#include "ui/widgets/UIButton.h"

class UIMenuItem;
class UIPopUp;

// The element's threads, as every button: MouseDown arrives on the window's mouse job
// thread and waits inside UIPopUp::Go while the main thread runs the menu; the window lock
// is taken only after the menu closed, for the marks and the label. Handlers run after
// the lock is released.
class UIMenuField : public UIButton {
public:
    enum : uint32 {
        MENUFIELD_RADIO = 0x1,
        MENUFIELD_SHOW_MARKED = 0x2,
        MENUFIELD_OPEN_ANYWHERE = 0x4,
        MENUFIELD_CUT_AT_PARENTHESIS = 0x10,
        MENUFIELD_TOGGLE = 0x800,
        MENUFIELD_LIST_MARKED = 0x1000,
        MENUFIELD_LIST_LEADING = 0x2000,
        MENUFIELD_COUNT_LEADING = 0x4000,
        MENUFIELD_RADIO_IN_ITEM_MENU = 0x8000,
        MENUFIELD_FULL_WIDTH_FACE = 0x20000,
        MENUFIELD_NO_MINIMUM_WIDTH = 0x40000,
    };
    using SelectionHandler = std::function<void(UIMenuField*, UIMenuItem*)>;

    // menu: owned from now on; null makes an empty one. captionWidth of 0 or less keeps
    // the caption at its measured width.
    UIMenuField(const char* caption, const char* label, float captionWidth, UIPopUp* menu,
        uint32 flags, SelectionHandler selectionHandler);
    UIMenuField(UIPopUp* menu, uint32 flags);
    UIMenuField(uint32 flags, SelectionHandler selectionHandler);
    ~UIMenuField() override;

    UIPopUp* Menu() const { return fMenu.get(); }
    // Owned from now on; the old menu is deleted.
    void SetMenu(UIPopUp* menu);
    uint32 MenuFlags() const { return fMenuFlags; }
    // Lays the button out again.
    void SetLabel(const char* text);
    using UIButton::SetLabel;
    void SetSelectionHandler(SelectionHandler handler) { fSelectionHandler = std::move(handler); }
    // Rebuilds the label from the menu's marks or leading items, as the flags say.
    void UpdateLabel();

    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

    // Called with the menu before it opens; menus rebuilt on every opening are filled
    // here (and must mark the current choice again).
    std::function<void(UIPopUp*)> beforeOpenHandler;

private:
    void initField(uint32 flags);
    bool radioLabel() const;
    PString labelOf(const UIMenuItem* item) const;
    void applyMarks(UIMenuItem* item);

    std::unique_ptr<UIPopUp> fMenu;
    uint32 fMenuFlags = 0;
    SelectionHandler fSelectionHandler;
};
