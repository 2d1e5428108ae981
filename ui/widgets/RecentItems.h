// Recent entries: a short list of texts the user entered before, kept under a name in the
// state of a Context (so it is saved and restored with it), offered in a pop-up menu.
#pragma once
#include <memory>
#include <vector>
#include "core/Context.h"
#include "core/PString.h"
#include "core/PPoint.h"

class PMessage;
class UIElement;
class UIPopUp;
class UIWindowBase;

// The thread that owns the parent Context's state (the window's thread that edits with
// it); Go blocks that thread while the menu is open. The entries are read again from the
// shared state at the start of every operation.
class RecentItemsHandler : public Context {
public:
    static constexpr int32 kMaxEntries = 15;
    // The item value of "Clear recent entries".
    static constexpr int32 kClearCode = 'Clr!';

    // A child of the parent, released with it.
    RecentItemsHandler(const char* name, Context* parent);
    ~RecentItemsHandler() override;

    // Appends the text unless an entry equal to it ignoring case is there already; the
    // oldest entries go beyond the fifteenth.
    void Add(const char* text);
    // Shows the entries, newest first, and a clear item; the chosen text (valid until the
    // handler's next operation) or null.
    const char* Go(PPoint point, UIWindowBase* window, UIElement* element);
    // Empties the menu and fills it with the caption and the entries, newest first.
    void SetupMenu(UIPopUp* menu);

    // The stored entries, oldest first.
    std::vector<PString> Entries();

private:
    void load(PMessage& state);
    void addCaptionAndEntries(UIPopUp* menu);

    std::vector<std::unique_ptr<PString>> fEntries;
    int32 fMaxEntries = kMaxEntries;
};
