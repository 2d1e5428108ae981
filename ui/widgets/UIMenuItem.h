// One entry of a pop-up menu: its label and shortcut text, enable and mark state, and what
// choosing it does (a callback, a message, or a value the owner maps back to data).
#pragma once
#include <functional>
#include <memory>
#include "core/DataItem.h"
#include "core/PString.h"
#include "core/Types.h"
#include "core/PRect.h"

class PMessage;
class UIPopUp;
class UIMenuItem;

using UIMenuItemFunction = std::function<void(UIMenuItem*)>;

// Built and changed by the thread that owns the window (under the window lock); the menu
// code on the main thread reads it only while the caller of UIPopUp::Go waits.
class UIMenuItem {
public:
    // Bits of `state`: both disabled bits are set together.
    static constexpr uint32 kDisabled = 0x3;
    static constexpr uint32 kChecked = 0x8;
    // Modifier bits of the shortcut text.
    static constexpr uint32 kShift = 1;
    static constexpr uint32 kCtrl = 2;
    static constexpr uint32 kAlt = 4;
    static constexpr uint32 kOption = 8;

    UIMenuItem(const char* label, const PMessage* message, char shortcut = 0,
        uint32 modifiers = 0);
    UIMenuItem(const char* label, uint32 what, char shortcut = 0, uint32 modifiers = 0);
    // The sub-menu is owned from now on; its supermenu is set by UIPopUp::AddSubmenu only.
    UIMenuItem(const char* label, UIPopUp* submenu);
    UIMenuItem(const char* label, UIMenuItemFunction callback, bool commandOnly = false);
    UIMenuItem(const char* label, const DataItem& value);
    ~UIMenuItem();
    UIMenuItem(const UIMenuItem&) = delete;
    UIMenuItem& operator=(const UIMenuItem&) = delete;

    int32 Id() const { return fId; }
    const char* Label() const { return fLabel.String(); }
    const char* DisplayLabel() const { return fDisplayLabel.String(); }
    void SetLabel(const char* label);
    bool IsSeparator() const { return fLabel.Equals("-"); }

    bool IsEnabled() const;
    bool IsMarked() const;
    void SetEnabled(bool enabled);
    // A null item does nothing; marking a shown item with a sub-menu marks the sub-menu's.
    static void SetMarked(UIMenuItem* item, bool marked);
    void SetMarked(bool marked) { SetMarked(this, marked); }
    uint32 State() const { return fState; }

    char Shortcut() const { return fShortcut; }
    uint32 Modifiers() const { return fModifiers; }
    PMessage* Message() const { return fMessage.get(); }
    void SetMessage(const PMessage* message);
    DataItem& Value() { return *fValue; }
    void SetValue(const DataItem& value);
    UIPopUp* Submenu() const { return fSubmenu.get(); }
    UIPopUp* Menu() const { return fMenu; }
    const UIMenuItemFunction& Callback() const { return fCallback; }
    bool IsCommandOnly() const { return fCommandOnly; }

    // The item's rectangle relative to the first item of its menu, from the menu layout;
    // known before the menu opens. Empty for an item in no menu.
    PRect ScreenFrame() const;

    // The label followed by a tab and the shortcut text ("\tCtrl-Shift-s").
    static PString BuildDisplayLabel(const char* label, char shortcut, uint32 modifiers);

private:
    friend class UIPopUp;
    UIMenuItem(const char* label);
    // Shown: in a menu that is itself shown at top level.
    bool isShown() const;
    void setDisplayLabelDoubled();

    PString fLabel;
    PString fDisplayLabel;
    uint32 fState = 0;
    int32 fId;
    char fShortcut = 0;
    uint32 fModifiers = 0;
    std::unique_ptr<UIPopUp> fSubmenu;
    UIPopUp* fMenu = nullptr; // not owned: the menu holding this item
    UIMenuItemFunction fCallback;
    bool fCommandOnly = false;
    std::unique_ptr<PMessage> fMessage;
    std::unique_ptr<DataItem> fValue;
};
