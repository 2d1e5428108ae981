// UIMenuWithTextEntry: a pop-up button of choices plus an "Other..." entry that reveals a
// text field for a free value.
#pragma once
#include <functional>
#include "core/PString.h"
#include "core/TArray.h"
#include "ui/UIElement.h"

class UIMenuField;
class UIMenuItem;
class UIPopUp;
class UITextControl;

// The element's window threads: choices arrive on the mouse job thread (the field is shown
// or hidden under the window lock), the end of typing on the main thread. The change
// handler runs on either, without the lock.
class UIMenuWithTextEntry : public UIElement {
public:
    using ChangeHandler = std::function<void(UIMenuWithTextEntry*)>;
    using MenuSetup = std::function<void(UIPopUp*)>;

    // Choices follow the menu's text rules ("-" separators, a leading "-" disabling).
    UIMenuWithTextEntry(TArray<PString> choices, PString text, PString customText,
        PString otherLabel);
    UIMenuWithTextEntry(TArray<const char*> choices, PString text, PString customText,
        PString otherLabel);
    // setup fills the menu each time it opens (and once now).
    UIMenuWithTextEntry(MenuSetup setup, PString text, PString customText, PString otherLabel);

    const PString& Text() const { return fText; }
    const PString& CustomText() const { return fCustomText; }
    void SetChangeHandler(ChangeHandler handler) { fChangeHandler = std::move(handler); }
    UIMenuField* PopUp() const { return fPopUp; }
    UITextControl* TextField() const { return fField; }

    // Builds the children; the text field shows only with showText.
    void SetupUI(bool showText);

private:
    // menu: the choices, owned by the pop-up button from now on.
    UIMenuWithTextEntry(UIPopUp* menu, PString text, PString customText, PString otherLabel);
    bool rebuildMenu(UIPopUp* menu);
    bool markMatching(UIPopUp* menu);
    void addOtherItem(UIPopUp* menu, bool matched);
    void choose(UIMenuItem* item);

    PString fText;
    PString fOtherLabel;
    PString fCustomText;
    ChangeHandler fChangeHandler;
    MenuSetup fSetup;
    UIMenuField* fPopUp = nullptr;  // a child
    UITextControl* fField = nullptr; // a child
};
