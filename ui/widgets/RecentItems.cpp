// Recent entries kept in a Context's shared state, and their menu.
#include "ui/widgets/RecentItems.h"
#include "core/PMessage.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Keeps a list of texts in one field of a Context's shared state and shows it in menus. Each
// public operation starts by loading the entries from that state, so fEntries is only a working
// copy. Adding and clearing replace just this field in the message and store it back, which leaves
// other fields alone. The menu order is the reverse of the stored order, and Go relies on it to
// turn a menu position back into an entry.
constexpr const char* kField = "recent";
// Released by its parent like the other state children.
constexpr int32 kHandlerOrder = 50;

} // namespace

RecentItemsHandler::RecentItemsHandler(const char* name, Context* parent)
    : Context(parent, name, false, kHandlerOrder)
{
}

RecentItemsHandler::~RecentItemsHandler() = default;

void RecentItemsHandler::load(PMessage& state)
{
    fEntries.clear();
    // A missing shared state reads as no entries.
    if (GetSharedState(state) != P_OK)
        state.MakeEmpty();
    PString text;
    for (int32 index = 0; state.FindString(kField, &text, index) == P_OK; index++)
        fEntries.push_back(std::make_unique<PString>(text));
}

std::vector<PString> RecentItemsHandler::Entries()
{
    PMessage state;
    load(state);
    std::vector<PString> entries;
    for (const auto& entry : fEntries)
        entries.push_back(*entry);
    return entries;
}

void RecentItemsHandler::Add(const char* text)
{
    if (text == nullptr)
        return;
    PMessage state;
    load(state);
    for (const auto& entry : fEntries) {
        // An entry that is already there keeps its place; it does not become the newest.
        if (StrCaseCmp(entry->String(), text) == 0)
            return;
    }
    fEntries.push_back(std::make_unique<PString>(text));
    while (int32(fEntries.size()) > fMaxEntries)
        fEntries.erase(fEntries.begin());
    // AddString appends to a field, so the old values must go first or they would be stored twice.
    state.RemoveName(kField);
    for (const auto& entry : fEntries)
        state.AddString(kField, *entry);
    SetSharedState(&state);
}

void RecentItemsHandler::addCaptionAndEntries(UIPopUp* menu)
{
    // The caption takes position 0, which the index arithmetic in Go counts on.
    menu->AddItem(new UIMenuItem("Recent entries:", static_cast<const PMessage*>(nullptr)))
        ->SetEnabled(false);
    for (auto entry = fEntries.rbegin(); entry != fEntries.rend(); ++entry)
        menu->AddItem(new UIMenuItem((*entry)->String(), static_cast<const PMessage*>(nullptr)));
}

void RecentItemsHandler::SetupMenu(UIPopUp* menu)
{
    if (menu == nullptr)
        return;
    PMessage state;
    load(state);
    menu->RemoveAllItems();
    addCaptionAndEntries(menu);
}

const char* RecentItemsHandler::Go(PPoint point, UIWindowBase* window, UIElement* element)
{
    PMessage state;
    load(state);
    UIPopUp menu;
    addCaptionAndEntries(&menu);
    menu.AddSeparator();
    menu.AddItem(new UIMenuItem("Clear recent entries", DataItem(kClearCode)));
    UIMenuItem* chosen = menu.Go(point, window, element);
    if (chosen == nullptr)
        return nullptr;
    if (chosen->Value().Type() == DataItem::kLong && chosen->Value().Int32Value() == kClearCode) {
        PMessage cleared;
        // The state is read again because it may have changed while the menu was open; storing the
        // earlier copy would undo such changes.
        if (GetSharedState(cleared) != P_OK)
            cleared.MakeEmpty();
        cleared.RemoveName(kField);
        SetSharedState(&cleared);
        return nullptr;
    }
    const int32 index = menu.IndexOf(chosen);
    // With three entries the newest is at position 1 and gives 3 - 1 = 2, the last stored one;
    // position 3 gives 0. The caption fails the test for index below 1, and the separator at 4
    // gives -1.
    const int32 entry = int32(fEntries.size()) - index;
    if (index < 1 || entry < 0 || entry >= int32(fEntries.size()))
        return nullptr;
    return fEntries[size_t(entry)]->String();
}
