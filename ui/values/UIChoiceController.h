// UIChoiceController: the part shared by the two universal controllers: an optional label
// and one presentation of the choices, chosen anew at every layout from the room there
// is: a row of buttons, a pop-up button, or a check box for one or two choices. The value
// and its choices live in the derived controllers.
#pragma once

#include "core/PString.h"
#include "ui/UIElement.h"

class UIButton;
class UIButtonGroup;
class UILabel;
class UIMenuField;
class UIMenuItem;

// Belongs to its window's threads like every element; the click functions and the pop-up's
// selection handler run where the buttons and the pop-up handle their presses.
class UIChoiceController : public UIElement {
public:
    // Which choices act how (the mode) and which presentations are offered (the flags).
    enum : int32 { MODE_ONE_VALUE = 1, MODE_FLAGS = 2, MODE_MASK = 3 };
    enum : uint32 {
        CHOICE_CHECK_BOX = 0x01,
        CHOICE_POP_UP = 0x02,
        CHOICE_BUTTONS = 0x04,
        CHOICE_BUTTONS_WRAP = 0x08,
        CHOICE_BUTTONS_WRAP_WIDEST = 0x10,
        CHOICE_CHECK_BOX_WITH_LABEL = 0x20,
        CHOICE_NARROW_BUTTONS = 0x100,
        CHOICE_FIXED_POP_UP = 0x200,
        CHOICE_TEXT_BUTTONS = 0x400,
        CHOICE_HALF_PADDING = 0x800,
        CHOICE_SMALL_BUTTONS = 0x1000,
    };
    // The presentation on show.
    enum : int32 { KIND_NONE = -1, KIND_BUTTONS = 0, KIND_POP_UP = 1, KIND_CHECK_BOX = 2 };

    ~UIChoiceController() override;

    // Both take effect at the next setup; a null label is empty.
    void SetLabel(const char* text);
    void SetLayoutWidth(float width) { fLayoutWidth = width; }
    // Deletes and makes again the label and the presentations from the current settings.
    void SetupElementsForWidth(float width);
    // Brings the presentation on show in line with the value and the choices.
    void UpdateChoiceButtons();
    virtual void SetEnabled(bool enabled);

    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    int32 Mode() const { return fMode; }
    uint32 ControllerFlags() const { return fFlags; }
    const char* LabelText() const { return fLabel.String(); }
    int32 ShownKind() const { return fKind; }
    UIButtonGroup* ButtonGroup() const { return fButtonGroup; }
    UIMenuField* PopUp() const { return fPopUp; }
    UIButton* CheckBox() const { return fCheckBox; }
    UILabel* LabelView() const { return fLabelView; }
    virtual int32 CountChoices() const = 0;

protected:
    // templateForm: the template's behaviour where the two controllers differ (the label
    // moves above instead of hiding, the menu knows "#", "--" and "-", buttons carry
    // messages, the window lock is taken while rebuilding).
    UIChoiceController(int32 mode, uint32 flags, bool templateForm);

    virtual const PString& choiceText(int32 index) const = 0;
    // The choice's record, which messages of buttons and menu items point to.
    virtual const void* choiceRecord(int32 index) const = 0;
    virtual int32 indexOfRecord(const void* record) const = 0;
    virtual bool isChoiceOn(int32 index) const = 0;
    virtual bool isCheckBoxOn() const = 0;
    // The user's picks; each changes the value and tells the owner.
    virtual void pickButton(int32 index, bool on) = 0;
    virtual void pickCheckBox(bool on) = 0;
    virtual void pickMenuItem(int32 index, bool marked) = 0;
    virtual void afterSetup() {}

    void setPendingPopUpLabel(const char* text);
    // Marks the choices changed; the elements follow at the next setup.
    void choicesChanged() { fChoicesChanged = true; }

    int32 fMode;
    uint32 fFlags;
    float fLayoutWidth = -1;

private:
    static bool buttonClicked(UIButton* button, PPoint, int32, int32, int32);
    static bool checkBoxClicked(UIButton* button, PPoint, int32, int32, int32);
    static UIChoiceController* controllerOf(UIButton* button);
    void popUpChose(UIMenuItem* item);
    // The choice a button stands for; -1 when its choice is gone.
    int32 buttonChoice(UIButton* button) const;
    void makeLabel();
    void makeButtons();
    void makePopUp();
    void makeCheckBox();
    void passEnabledState(UIElement* element, bool isGroup);
    void fillChoiceMenu();
    void hideKind(int32 kind);
    void showKind(int32 kind);
    void setLabelLimits(bool above);

    bool fTemplateForm;
    bool fChoicesChanged = false;
    PString fLabel;
    int32 fEnabledState = -1;
    PString fPendingPopUpLabel;
    int32 fKind = KIND_NONE;
    UIButtonGroup* fButtonGroup = nullptr; // child
    UIMenuField* fPopUp = nullptr;         // child
    UIButton* fCheckBox = nullptr;         // child
    UILabel* fLabelView = nullptr;         // child
};
