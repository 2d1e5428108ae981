// UIListFilterer: the search field of a list: a search icon, a text field and a reset
// button in a row. Every change of the field's text becomes the list's filter text, so the
// list filters as the user types.
#pragma once

#include <memory>

#include "ui/UIElement.h"

class UIButton;
class UIList;
class UITextControl;

// Lives on its window's threads. The field's handlers run on the main thread without the
// window lock (typing) or on the mouse job thread (the reset button); they touch the list
// only with its window's lock. The main thread never waits for that lock: while another
// thread holds it, the newest text waits in fPending (its mutex guards the text and the
// filterer pointer, which the destructor clears) for the window's looper to apply it.
class UIListFilterer : public UIElement {
public:
    // The list must outlive the filterer; it is not owned.
    explicit UIListFilterer(UIList* list);
    ~UIListFilterer() override;

    UIList* List() const { return fList; }
    UITextControl* Field() const { return fField; }
    UIButton* ResetButton() const { return fResetButton; }

private:
    struct Pending;

    void textChanged(UITextControl* field);
    // Runs on the window's looper: the text that waited, if it is still the newest.
    static void applyPending(const std::shared_ptr<Pending>& pending, UIWindowBase* window);
    void reset();

    UIList* fList;                    // not owned
    UITextControl* fField = nullptr;  // a child
    UIButton* fResetButton = nullptr; // a child
    std::shared_ptr<Pending> fPending;
};
