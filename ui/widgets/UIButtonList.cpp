// UIButtonList: the entries and their buttons, the flow that places them in rows, the
// selection and insert point driven by the buttons' messages, and the entry menu.
#include "ui/widgets/UIButtonList.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Every list alive: a button's message may be dispatched after its list was deleted.
std::mutex sListsMutex;
std::unordered_set<const UIButtonList*>& liveLists()
{
    static std::unordered_set<const UIButtonList*> lists;
    return lists;
}

bool isLive(const UIButtonList* list)
{
    std::lock_guard<std::mutex> lock(sListsMutex);
    return liveLists().count(list) != 0;
}

constexpr uint32 kOnFaceGreen = 0xFF328728;
constexpr float kInsertSize = 16;
// Modifier bits of the menu item's shortcut.
constexpr uint32 kRemoveModifiers = 4;

int32 indexMark(const UIButton* button)
{
    return int32(reinterpret_cast<intptr_t>(static_cast<const UIElement*>(button)->UserData()));
}

void setIndexMark(UIButton* button, int32 index)
{
    button->SetUserData(reinterpret_cast<void*>(intptr_t(index)));
    button->SetTag(index);
}

} // namespace

UIButtonList::UIButtonList(bool hasInsertButtons, bool perEntrySelection, int32 buttonWidth,
    int32 buttonHeight, const PMessage* selectionMessage, int32 buttonSpacing)
    : UIElement(PRect(0, 0, 1, 1), "buttonlist", UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW,
          1, 64000, 1, 64000, 0, 0),
      fButtonWidth(buttonWidth), fButtonHeight(buttonHeight), fButtonSpacing(buttonSpacing),
      fSelectionMessage(selectionMessage != nullptr ? new PMessage(*selectionMessage) : nullptr),
      fHasInsertButtons(hasInsertButtons), fPerEntrySelection(perEntrySelection)
{
    SetGroupType(kGroupKind);
    {
        std::lock_guard<std::mutex> lock(sListsMutex);
        liveLists().insert(this);
    }
    if (fHasInsertButtons) {
        fTrailingInsertButton = makeInsertButton(PRect(0, 0, kInsertSize, kInsertSize));
        setIndexMark(fTrailingInsertButton, 0);
    }
}

UIButtonList::~UIButtonList()
{
    std::lock_guard<std::mutex> lock(sListsMutex);
    liveLists().erase(this);
}

void UIButtonList::Draw(PBitmap&, PRect)
{
}

UIButton* UIButtonList::makeEntryButton(const char* label, PRect frame)
{
    PMessage message(kEntryPressed);
    message.SetCallback(&UIButtonList::HandleButtonMessage);
    message.SetUserData(this);
    auto* button = new UIButton(label, &message, &UIButtonList::EntryClicked);
    button->SetName("button");
    button->SetSizeLimits(float(fButtonWidth), 100, float(fButtonHeight), 100, -2, 0.5f);
    button->SetFlags(BUTTON_TOGGLE | BUTTON_REPORT_PRESS_AND_RELEASE);
    button->Message()->AddPointer("button", button);
    button->SetFaceColor2(kOnFaceGreen);
    button->SetUserData(this);
    AddChild(button);
    button->MoveTo(frame.LeftTop(), false);
    button->ResizeTo(float(fButtonWidth), float(fButtonHeight), false);
    return button;
}

UIButton* UIButtonList::makeInsertButton(PRect frame)
{
    PMessage message(kInsertPressed);
    message.SetCallback(&UIButtonList::HandleButtonMessage);
    message.SetUserData(this);
    auto* button = new UIButton("+", &message);
    button->SetName("insert");
    button->SetSizeLimits(kInsertSize, kInsertSize, kInsertSize, kInsertSize, -2, 0.5f);
    button->SetFlags(BUTTON_TOGGLE);
    button->Message()->AddPointer("button", button);
    button->SetFaceColor2(kOnFaceGreen);
    AddChild(button);
    button->MoveTo(frame.LeftTop(), false);
    button->ResizeTo(kInsertSize, kInsertSize, false);
    return button;
}

int32 UIButtonList::entryValue(int32 index) const
{
    if (fPerEntrySelection)
        return fEntries[size_t(index)]->selected ? 1 : 0;
    return !fInsertMode && index == fSelectedIndex ? 1 : 0;
}

int32 UIButtonList::insertValue(int32 index) const
{
    return fInsertMode && index == fSelectedIndex ? 1 : 0;
}

float UIButtonList::flow(Placer place, PPoint* trailingAt)
{
    const float left = fFrame.left;
    const float half = std::floor(float(fButtonHeight) / 2) - 8;
    float x = left;
    float y = fFrame.top;
    for (int32 i = 0; i < CountEntries(); i++) {
        PPoint insertAt(x, y + half);
        if (fHasInsertButtons)
            x += float(fButtonSpacing) + kInsertSize;
        const PPoint entryAt(x, y);
        x += float(fButtonWidth + fButtonSpacing);
        if (place != nullptr)
            place(this, i, insertAt, entryAt);
        // The next entry with its "+" would pass the right edge.
        if (x > fFrame.right - kInsertSize - float(fButtonSpacing + fButtonWidth)) {
            x = left;
            y += float(fButtonHeight + fButtonSpacing);
        }
    }
    if (trailingAt != nullptr)
        *trailingAt = PPoint(x, y + half);
    return y;
}

void UIButtonList::Relayout()
{
    PPoint trailingAt;
    flow(
        [](UIButtonList* list, int32 i, PPoint insertAt, PPoint entryAt) {
            Entry& entry = *list->fEntries[size_t(i)];
            if (entry.insertButton != nullptr) {
                setIndexMark(entry.insertButton, i);
                entry.insertButton->SetValue(list->insertValue(i));
                entry.insertButton->MoveTo(insertAt, true);
            }
            entry.button->SetUserData(list);
            entry.button->SetTag(i);
            entry.button->SetValue(list->entryValue(i));
            entry.button->MoveTo(entryAt, true);
        },
        &trailingAt);
    if (fTrailingInsertButton != nullptr) {
        setIndexMark(fTrailingInsertButton, CountEntries());
        fTrailingInsertButton->SetValue(insertValue(CountEntries()));
        fTrailingInsertButton->MoveTo(trailingAt, true);
    }
}

void UIButtonList::BuildButtons()
{
    UIWindowBase* window = Window();
    if (window != nullptr)
        window->AllowUpdates(false, true);
    RemoveAllChildren(false, true);
    fTrailingInsertButton = nullptr;
    PPoint trailingAt;
    flow(
        [](UIButtonList* list, int32 i, PPoint insertAt, PPoint entryAt) {
            Entry& entry = *list->fEntries[size_t(i)];
            entry.insertButton = nullptr;
            if (list->fHasInsertButtons) {
                entry.insertButton = list->makeInsertButton(
                    PRect(insertAt.x, insertAt.y, insertAt.x + kInsertSize,
                        insertAt.y + kInsertSize));
                setIndexMark(entry.insertButton, i);
                entry.insertButton->SetValue(list->insertValue(i));
            }
            entry.button = list->makeEntryButton(entry.label.String(),
                PRect(entryAt.x, entryAt.y, entryAt.x + float(list->fButtonWidth),
                    entryAt.y + float(list->fButtonHeight)));
            entry.button->SetTag(i);
            entry.button->SetValue(list->entryValue(i));
        },
        &trailingAt);
    if (fHasInsertButtons) {
        fTrailingInsertButton = makeInsertButton(PRect(trailingAt.x, trailingAt.y,
            trailingAt.x + kInsertSize, trailingAt.y + kInsertSize));
        setIndexMark(fTrailingInsertButton, CountEntries());
        fTrailingInsertButton->SetValue(insertValue(CountEntries()));
    }
    if (window != nullptr)
        window->AllowUpdates(true, true);
}

bool UIButtonList::Layout(float, float)
{
    if (GroupType() == kGroupKind)
        Relayout();
    return false;
}

void UIButtonList::CalculateLimits()
{
    const bool layoutRequested = fPreferredWidth < 0;
    const float lastRowTop = flow(nullptr, nullptr);
    // Every row, the one of the trailing "+" included, is a button and a gap high.
    const float height = lastRowTop + float(fButtonHeight + fButtonSpacing) - fFrame.top;
    fMinHeight = fMaxHeight = height;
    if (GroupType() == kGroupKind) {
        fPreferredWidth = layoutRequested ? 600 : fFrame.Width();
        fPreferredHeight = height;
    }
    ApplyLimits();
}

void UIButtonList::AddEntry(const char* label, void* data)
{
    auto entry = std::make_unique<Entry>();
    entry->label.SetTo(label);
    entry->data = data;
    if (fHasInsertButtons)
        entry->insertButton = makeInsertButton(PRect(0, 0, kInsertSize, kInsertSize));
    const float x = fHasInsertButtons ? float(fButtonSpacing) + kInsertSize : 0;
    entry->button = makeEntryButton(label,
        PRect(x, 0, x + float(fButtonWidth), float(fButtonHeight)));
    fEntries.push_back(std::move(entry));
}

void UIButtonList::PutEntry(const char* label, void* data)
{
    if (fHasInsertButtons && fInsertMode) {
        const int32 index = std::min(std::max(fSelectedIndex, 0), CountEntries());
        auto entry = std::make_unique<Entry>();
        entry->label.SetTo(label);
        entry->data = data;
        entry->insertButton = makeInsertButton(PRect(0, 0, kInsertSize, kInsertSize));
        const float x = float(fButtonSpacing) + kInsertSize;
        entry->button = makeEntryButton(label,
            PRect(x, 0, x + float(fButtonWidth), float(fButtonHeight)));
        fEntries.insert(fEntries.begin() + index, std::move(entry));
        fSelectedIndex = index + 1;
    } else if (fSelectedIndex >= 0 && fSelectedIndex < CountEntries()) {
        Entry& entry = *fEntries[size_t(fSelectedIndex)];
        entry.label.SetTo(label);
        entry.data = data;
        entry.selected = false;
        entry.button->SetText(label, true);
        Relayout();
    }
    Invalidate();
}

void UIButtonList::SetEntry(int32 index, const char* label, void* data)
{
    if (index < 0 || index >= CountEntries())
        return;
    Entry& entry = *fEntries[size_t(index)];
    entry.label.SetTo(label);
    entry.data = data;
    entry.selected = false;
    // The button shows at once what EntryLabel and the selection message give.
    entry.button->SetText(label, true);
    Relayout();
}

void UIButtonList::removeEntryAt(int32 index)
{
    std::unique_ptr<Entry> entry = std::move(fEntries[size_t(index)]);
    fEntries.erase(fEntries.begin() + index);
    RemoveChild(entry->button, true);
    if (entry->insertButton != nullptr)
        RemoveChild(entry->insertButton, true);
}

void UIButtonList::RemoveSelected()
{
    if (fInsertMode || fSelectedIndex < 0 || fSelectedIndex >= CountEntries())
        return;
    removeEntryAt(fSelectedIndex);
    fSelectedIndex = -1;
    fInsertMode = false;
    Relayout();
    Invalidate();
}

void UIButtonList::RemoveAll()
{
    fEntries.clear();
    fSelectedIndex = -1;
    fInsertMode = false;
    BuildButtons();
    Invalidate();
}

void UIButtonList::ClearSelectionFlags()
{
    for (auto& entry : fEntries)
        entry->selected = false;
    Invalidate();
}

void UIButtonList::SetButtonSize(int32 width, int32 height)
{
    fButtonWidth = width;
    fButtonHeight = height;
    BuildButtons();
    Invalidate();
}

void* UIButtonList::EntryData(int32 index) const
{
    return index >= 0 && index < CountEntries() ? fEntries[size_t(index)]->data : nullptr;
}

const char* UIButtonList::EntryLabel(int32 index) const
{
    return index >= 0 && index < CountEntries() ? fEntries[size_t(index)]->label.String()
                                                : nullptr;
}

bool UIButtonList::IsEntrySelected(int32 index) const
{
    return index >= 0 && index < CountEntries() && fEntries[size_t(index)]->selected;
}

UIButton* UIButtonList::EntryButton(int32 index) const
{
    return index >= 0 && index < CountEntries() ? fEntries[size_t(index)]->button : nullptr;
}

UIButton* UIButtonList::InsertButton(int32 index) const
{
    if (index == CountEntries())
        return fTrailingInsertButton;
    return index >= 0 && index < CountEntries() ? fEntries[size_t(index)]->insertButton
                                                : nullptr;
}

void UIButtonList::clearChoice()
{
    fSelectedIndex = -1;
    fInsertMode = false;
    for (auto& entry : fEntries) {
        entry->selected = false;
        entry->button->SetValue(0);
        if (entry->insertButton != nullptr)
            entry->insertButton->SetValue(0);
    }
    if (fTrailingInsertButton != nullptr)
        fTrailingInsertButton->SetValue(0);
}

void UIButtonList::entryPressed(int32 index)
{
    const bool names = index >= 0 && index < CountEntries();
    if (names && fEntries[size_t(index)]->selected) {
        clearChoice();
        return;
    }
    for (int32 i = 0; i < CountEntries(); i++) {
        Entry& entry = *fEntries[size_t(i)];
        entry.selected = i == index;
        entry.button->SetValue(i == index ? 1 : 0);
        if (entry.insertButton != nullptr)
            entry.insertButton->SetValue(0);
    }
    if (fTrailingInsertButton != nullptr)
        fTrailingInsertButton->SetValue(0);
    fSelectedIndex = index;
    fInsertMode = false;
    Invalidate();
    if (!names || fSelectionMessage == nullptr || Window() == nullptr)
        return;
    const Entry& entry = *fEntries[size_t(index)];
    fSelectionMessage->ReplacePointer("dataptr", entry.data);
    fSelectionMessage->ReplaceString("label", entry.label.String());
    Window()->PostMessageFrom(*fSelectionMessage, GetContext());
}

void UIButtonList::insertPressed(int32 index)
{
    if (fInsertMode && fSelectedIndex == index) {
        clearChoice();
        return;
    }
    for (int32 i = 0; i < CountEntries(); i++) {
        Entry& entry = *fEntries[size_t(i)];
        entry.selected = false;
        entry.button->SetValue(0);
        if (entry.insertButton != nullptr && i != index)
            entry.insertButton->SetValue(0);
    }
    if (fTrailingInsertButton != nullptr && index != CountEntries())
        fTrailingInsertButton->SetValue(0);
    fSelectedIndex = index;
    fInsertMode = true;
    Invalidate();
}

bool UIButtonList::HandleButtonMessage(void* target, PMessage* message)
{
    auto* list = static_cast<UIButtonList*>(target);
    if (!isLive(list))
        return true;
    void* pointer = nullptr;
    message->FindPointer("button", &pointer);
    auto* button = static_cast<UIButton*>(pointer);
    UIWindowLocker locker(list->Window(), false);
    // A button removed since it posted is gone: its message changes nothing.
    if (button == nullptr || list->IndexOfChild(button) < 0)
        return true;
    if (message->what == kEntryPressed) {
        bool mouseDown = false;
        message->FindBool("mousedown", &mouseDown);
        if (mouseDown)
            list->entryPressed(button->Tag());
    } else if (message->what == kInsertPressed) {
        list->insertPressed(indexMark(button));
    }
    return true;
}

void UIButtonList::choseFromMenu(UIButton* button, bool remove)
{
    const int32 index = button->Tag();
    if (remove) {
        if (index >= 0 && index < CountEntries())
            removeEntryAt(index);
        fSelectedIndex = -1;
    } else {
        fSelectedIndex = index;
    }
    fInsertMode = false;
    Relayout();
    Invalidate();
}

bool UIButtonList::EntryClicked(UIButton* button, PPoint point, int32 buttons, int32, int32)
{
    if (buttons != 2)
        return false;
    auto* list = static_cast<UIButtonList*>(static_cast<UIElement*>(button)->UserData());
    UIWindowBase* window = button->Window();
    UIPopUp menu;
    menu.AddItem(new UIMenuItem("Remove Chord", kRemoveEntry, 0, kRemoveModifiers), -1);
    UIMenuItem* chosen = menu.Go(point, window, button);
    // The window went on while the menu was open: the entry may be gone.
    if (window == nullptr || !window->HasElement(button))
        return true;
    if (chosen == nullptr) {
        list->choseFromMenu(button, false);
        return true;
    }
    if (chosen->Message() != nullptr && chosen->Message()->what == kRemoveEntry)
        list->choseFromMenu(button, true);
    return true;
}
