// UITextControl: the editable text field: an optional label left of or above a text box;
// a press on the box opens the window's flying text editor over it, and the end of editing
// and every key go to the field's handlers or, without one, to its window as a message.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "ui/UIElement.h"

class Context;
class PMessage;
class RecentItemsHandler;
class RichText;
class UIFlyingTextControl;

enum : uint32 {
    TEXTFIELD_SINGLE_LINE = 0x1,
    TEXTFIELD_FRAME = 0x40,
    TEXTFIELD_LABEL_ABOVE = 0x100,
    TEXTFIELD_EDIT_WHEN_DRAWN = 0x400,
    TEXTFIELD_READ_ONLY = 0x800,
};

// The field belongs to its window's threads. The editor's two functions run on the main
// thread without the window lock; they take it, then fLink's mutex, and reach the field
// only through fLink, which the destructor cuts under that mutex, so a late callback finds
// no field. The end of an edit and every key so change the field and run its handlers
// under the window lock: a handler must not take a lock that is held elsewhere while the
// window lock is taken.
class UITextControl : public UIElement {
public:
    using Handler = std::function<void(UITextControl*)>;
    using RecentHandler = std::function<void(RecentItemsHandler*)>;

    UITextControl(float width, const char* label, float labelWidth, uint32 options,
        const PMessage* message);
    UITextControl(const char* label, float labelWidth, uint32 options);
    UITextControl(float width, const char* label, float labelWidth, uint32 options);
    UITextControl(float width, uint32 options);
    ~UITextControl() override;

    UITextControl* SetText(const char* text);
    UITextControl* SetTextString(const PString& text);
    // The editor's current text while this field's editor is open, else the field's.
    PString Text();
    PString& GetText(PString& text);
    void SetLabel(const char* label);
    const char* Label() const;
    void SetLabelWidth(float width);
    float LabelWidth() const { return fLabelWidth; }
    PMessage* SetMessage(const PMessage* message);
    PMessage* Message() const { return fMessage; }
    uint32 Options() const { return fOptions; }
    void SetChangeHandler(Handler handler) { fOnChange = std::move(handler); }
    void SetTypingHandler(Handler handler) { fOnTyping = std::move(handler); }
    void SetTabHandler(Handler handler) { fOnTab = std::move(handler); }
    // Attaches the recent entries of that name below the Context (made there when none
    // exists yet): an arrow at the right end of the box opens them, and every text that
    // editing ends with joins them. chosen runs after an entry was taken from the menu.
    void SetRecentItems(const char* name, Context* context, RecentHandler chosen);
    RecentItemsHandler* RecentItems() const { return fRecentItems; }
    void NotifyChanged();
    void NotifyTyping();
    void UpdateTextBox();
    void PostEditClick();
    PRect TextBox() const { return fTextBox; }
    bool IsEditing() const { return fEditing; }

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;
    void Notify(uint32 code) override;
    void MoveTo(PPoint point, bool invalidate);
    void ResizeTo(float width, float height, bool invalidate);

private:
    struct Link;

    void init(float width, const char* label, float labelWidth, uint32 options);
    float labelExtent();
    void editingEnded(int32 generation, const PString& text, bool accepted);
    void keyTyped(char key);
    void postMessage(bool enterPressed);
    bool inRecentArrow(PPoint point) const;
    void openRecentMenu();
    void drawRecentArrow(PBitmap& bitmap);
    bool ownsOpenEditor();
    // Closes the window's editor when it is this field's, without an end.
    void closeOwnEditor();

    std::shared_ptr<Link> fLink;
    RecentItemsHandler* fRecentItems = nullptr; // not owned: belongs to its Context
    std::atomic<bool> fRecentMenuOpen{false};
    RecentHandler fOnRecentChosen;
    float fLabelWidth = -1;
    RichText* fLabel = nullptr; // owned
    PRect fTextBox;
    float fTextInsetX = 4;
    float fTextInsetY = 0;
    RichText* fText = nullptr; // owned; shows fValue escaped
    PString fValue;
    float fLabelHeight = 0;
    bool fEditing = false;
    // Each opening of the editor counts one edit; an edit's end is handled once.
    int32 fGeneration = 0;
    int32 fEndedGeneration = 0;
    bool fEditorOpen = false;
    std::weak_ptr<UIFlyingTextControl> fEditor;
    PMessage* fMessage = nullptr; // owned
    uint32 fOptions = 0;
    float fWidth = 10;
    float fTextHeight = 0;
    int32 fLabelAbove = 0;
    Handler fOnChange;
    Handler fOnTab;
    Handler fOnTyping;
};
