// UIButtonList ("buttonlist"): an editable sequence of entries, each a label with the
// caller's data, shown as a wrapping row of equal toggle buttons, optionally with a "+"
// before every entry and after the last that sets where the next entry goes. A press
// selects an entry and posts the list's selection message; a right click offers
// "Remove Chord".
#pragma once

#include <memory>
#include <vector>

#include "core/PMessage.h"
#include "core/PString.h"
#include "ui/UIElement.h"

class UIButton;

// Belongs to its window's threads: the buttons' messages are handled on the window's
// looper and the right-click menu runs on the mouse job thread, both under the window
// lock.
class UIButtonList : public UIElement {
public:
    static constexpr int32 kGroupKind = 101;
    static constexpr uint32 kEntryPressed = 'Butt';
    static constexpr uint32 kInsertPressed = 'Insr';
    static constexpr uint32 kRemoveEntry = 'Del!';

    // The selection message is copied when given; it gets "dataptr" and "label".
    UIButtonList(bool hasInsertButtons, bool perEntrySelection, int32 buttonWidth,
        int32 buttonHeight, const PMessage* selectionMessage, int32 buttonSpacing);
    ~UIButtonList() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    // The label is copied.
    void AddEntry(const char* label, void* data);
    // Inserts at the insert point (which then moves behind the new entry), else replaces
    // the selected entry; without either nothing is stored.
    void PutEntry(const char* label, void* data);
    void SetEntry(int32 index, const char* label, void* data);
    void RemoveSelected();
    void RemoveAll();
    void ClearSelectionFlags();
    void SetButtonSize(int32 width, int32 height);
    int32 CountEntries() const { return int32(fEntries.size()); }
    // Null outside the entries.
    void* EntryData(int32 index) const;
    const char* EntryLabel(int32 index) const;
    bool IsEntrySelected(int32 index) const;
    // The selected entry, or the insert point in insert mode; -1 for none.
    int32 SelectedIndex() const { return fSelectedIndex; }
    bool IsInsertMode() const { return fInsertMode; }
    UIButton* EntryButton(int32 index) const;
    // The "+" before the entry; the trailing one at the entry count.
    UIButton* InsertButton(int32 index) const;

    // Makes every button anew at its place.
    void BuildButtons();
    // Moves the buttons to their places and gives them their values and index marks.
    void Relayout();
    // The callback of every button's message; the list is the user data.
    static bool HandleButtonMessage(void* list, PMessage* message);
    // The entry buttons' click function: a right press opens the entry's menu.
    static bool EntryClicked(UIButton* button, PPoint point, int32 buttons, int32 clicks,
        int32 modifiers);

private:
    struct Entry {
        UIButton* button = nullptr;       // a child of the list
        UIButton* insertButton = nullptr; // a child of the list; null without "+"
        PString label;
        void* data = nullptr; // the caller's
        bool selected = false;
    };
    // Where each entry's "+" and button go, row by row; answers the last row's top and
    // where the trailing "+" goes.
    using Placer = void (*)(UIButtonList* list, int32 index, PPoint insertAt, PPoint entryAt);
    float flow(Placer place, PPoint* trailingAt);
    UIButton* makeEntryButton(const char* label, PRect frame);
    UIButton* makeInsertButton(PRect frame);
    int32 entryValue(int32 index) const;
    int32 insertValue(int32 index) const;
    void removeEntryAt(int32 index);
    void clearChoice();
    void entryPressed(int32 index);
    void insertPressed(int32 index);
    void choseFromMenu(UIButton* button, bool remove);

    int32 fButtonWidth;
    int32 fButtonHeight;
    int32 fButtonSpacing;
    int32 fSelectedIndex = -1;
    std::unique_ptr<PMessage> fSelectionMessage;
    bool fInsertMode = false;
    bool fHasInsertButtons;
    bool fPerEntrySelection;
    std::vector<std::unique_ptr<Entry>> fEntries;
    UIButton* fTrailingInsertButton = nullptr; // a child of the list
};
