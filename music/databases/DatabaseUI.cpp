// DatabaseUI: construction, templates, and the items: the database's records grouped,
// sorted and filtered.
#include "music/databases/DatabaseUI.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/Context.h"
#include "core/ExpressionEvaluator.h"
#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "music/databases/Database2.h"
#include "ui/values/FlyingTextEntry.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"

namespace {

// Keeps fItems, the ordered and filtered record pointers that rows are made from. RebuildItems
// gives each record its id in a fresh group tree, Sort reorders the database's own records by
// expanded keys, and ApplyFilter then copies the passing records, in that order, into fItems. The
// list itself changes in a second step, when RegenerateList turns fItems into rows, so the add,
// remove and refresh calls run the two in that order. ForgetRecord and ForgetAllRecords skip the
// rebuild and drop the pointers from items and rows directly.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The sort key of an expanded sort template: the generator groups first, ordinals by
// their number ("7th" before "11th"), levels compared as words.
std::string sortKey(std::string key)
{
    // The separator is part of the test, so a group that merely begins with "Generators" does not
    // match. "Generators/Bass" becomes "0000rators/Bass" and "Generator Presets/Bass" becomes
    // "0001rator Presets/Bass", which puts both ahead of names starting with a letter.
    if (startsWith(key, "Generators\\") || startsWith(key, "Generators/"))
        key.replace(0, 4, "0000");
    else if (startsWith(key, "Generator Presets\\") || startsWith(key, "Generator Presets/"))
        key.replace(0, 4, "0001");
    for (size_t i = 0; i + 2 < key.size(); ++i) {
        const char digit = key[i];
        // "7th" is rewritten in place as "07h": the length stays the same, and the zero sorts
        // before the first 1 of "11th".
        if ((digit == '5' || digit == '6' || digit == '7' || digit == '9') && key[i + 1] == 't' && key[i + 2] == 'h') {
            key[i + 1] = digit;
            key[i] = '0';
        }
    }
    // As a space the separator compares lower than letters and digits, so the contents of "Kit"
    // come before those of "Kit2".
    std::replace(key.begin(), key.end(), '\\', ' ');
    return key;
}

} // namespace

DatabaseUI::DatabaseUI(Database2* database, int32 kind)
    : fDatabase(database), fFlags(kind), fFont(FontManager::Get()->DefaultFont()),
      fBoldFont(FontManager::Get()->BoldFont())
{
    fItems.reserve(4096);
    // Reads fFlags for the list options, so the flags must be set by now. The list starts without
    // rows; RebuildItems and RegenerateList fill it.
    CreateListElement();
}

DatabaseUI::~DatabaseUI()
{
    // The rename entry was made for fList, so it goes before the scroll group that holds the list.
    fRenameEntry.reset();
    delete fAsideList;
    if (fScroller == nullptr)
        return;
    if (UIElement* parent = fScroller->Parent()) {
        OptionalWindowLock lock(fScroller->Window());
        parent->RemoveChild(fScroller, true);
    } else {
        delete fScroller;
    }
}

void DatabaseUI::CreateListElement()
{
    uint32 options = kListOptions;
    if ((fFlags & VIEW_SINGLE_SELECTION) != 0)
        options |= LIST_SINGLE_SELECTION;
    if ((fFlags & VIEW_HOOK_DESELECTIONS) != 0)
        options |= LIST_HOOK_DESELECTIONS;
    fList = new UIList(options, &databaseui_item_hook_function);
    float minWidth, maxWidth, minHeight, maxHeight, weight, ortho;
    // Weight and ortho are read back so that the call below changes the size range alone.
    fList->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, &weight, &ortho);
    fList->SetSizeLimits(80, 2384, 80, 2540, weight, ortho);
    // The row hook finds its view through this pointer and ignores events while it is null.
    fList->SetUserData(this);
    // The record rides along as a pointer, which only this process's drags keep.
    fList->SetDragDataHandler([](UIList*, UIListItem* row, PMessage* message) {
        if (row != nullptr && row->Data() != nullptr)
            message->AddPointer("databaseui", row->Data());
    });
    fScroller = new UIScrollGroup(0, "scroller", 0, 2, fList, nullptr);
    if (UIScrollbar* bar = fScroller->ScrollBar(true)) {
        bar->SetMetrics(23, 0, 0);
        bar->SetOptions(0);
    }
    fRenameEntry = std::make_unique<FlyingTextEntry>(fList);
}

void DatabaseUI::SetMessageTarget(Context* context, uint32 what)
{
    fContext = context;
    fWhat = what;
}

void DatabaseUI::SetItemTemplate(const char* text, bool regenerate)
{
    fItemTemplate.SetTo(text);
    if (regenerate)
        RegenerateList();
}

Record2* DatabaseUI::ItemAt(int32 index) const
{
    return index >= 0 && index < CountItems() ? fItems[size_t(index)] : nullptr;
}

void DatabaseUI::RebuildItems(const char* groupTemplate, bool sort)
{
    // On a thread other than the lock's bound one the work goes on without it.
    PMutexLocker locker(fDatabase->Lock());
    // Remembered for RecordAdded, RecordRemoved and Refresh, which rebuild with the same choice.
    fSortOnRebuild = sort;
    // The groups the user opened survive the rebuild of the tree.
    if (fDatabase->CountGroupTreeEntries() > 0)
        fDatabase->SaveGroupState(nullptr);
    // The ids still held by the records belong to the cleared tree until the loop below assigns
    // new ones.
    fDatabase->ClearGroupTree();
    if (groupTemplate != nullptr && !fGroupTemplate.Equals(groupTemplate))
        fGroupTemplate.SetTo(groupTemplate);
    for (int32 i = 0; i < fDatabase->CountRecords(); ++i) {
        Record2* record = fDatabase->GetRecord(i);
        PString path = fDatabase->ExpandTemplate(record, fGroupTemplate.String(), false);
        // One backslash is taken off each end, so "\Drums\Kits\" is entered as "Drums\Kits". A
        // path with nothing left gets the id -1, and buildRows puts such a record at the top
        // level.
        if (path.String()[0] == '\\')
            path = path.Mid(1);
        if (path.LastChar() == '\\')
            path.RemoveLast(1);
        record->groupTreeId = path.IsEmpty() ? -1 : fDatabase->AddGroupTreeEntry(path.String());
    }
    if (sort)
        Sort(nullptr, false);
    // The items are filtered anew in any case: they must not keep records that are gone.
    ApplyFilter(nullptr, nullptr);
}

void DatabaseUI::Sort(const char* sortTemplate, bool filter)
{
    PMutexLocker locker(fDatabase->Lock());
    if (sortTemplate != nullptr && !fSortTemplate.Equals(sortTemplate))
        fSortTemplate.SetTo(sortTemplate);
    // Each key is expanded once, not at every comparison.
    std::unordered_map<const Record2*, std::string> keys;
    keys.reserve(size_t(fDatabase->CountRecords()));
    for (int32 i = 0; i < fDatabase->CountRecords(); ++i) {
        Record2* record = fDatabase->GetRecord(i);
        keys[record] = sortKey(fDatabase->ExpandTemplate(record, fSortTemplate.String(), false).String());
    }
    // This changes the order in which GetRecord hands records out, which is why filtering has to
    // follow: ApplyFilter walks the records by index and fItems takes over their order.
    fDatabase->SortRecords([&keys](const Record2* a, const Record2* b) {
        return StrCaseCmp(keys[a].c_str(), keys[b].c_str()) < 0;
    });
    if (filter)
        ApplyFilter(nullptr, nullptr);
}

void DatabaseUI::ApplyFilter(const char* textFilter, const char* expression)
{
    PMutexLocker locker(fDatabase->Lock());
    fItems.clear();
    if (textFilter != nullptr && !fTextFilter.Equals(textFilter))
        fTextFilter.SetTo(textFilter);
    if (expression != nullptr && !fFilterExpression.Equals(expression))
        fFilterExpression.SetTo(expression);
    for (int32 i = 0; i < fDatabase->CountRecords(); ++i) {
        Record2* record = fDatabase->GetRecord(i);
        if (record->inhibitShowing)
            continue;
        if (!fTextFilter.IsEmpty() && FindIgnoringCase(record->name.String(), fTextFilter.String()) == nullptr) {
            // A record filtered out gets no row, and row events update marks only through rows, so
            // a mark left here would outlast its selection.
            record->marked = false;
            continue;
        }
        // Only the first character of the evaluated text counts: '0' hides the record, anything
        // else, an empty result included, shows it.
        if (!fFilterExpression.IsEmpty()
            && fDatabase->ExpandTemplate(record, fFilterExpression.String(), true).String()[0] == '0') {
            record->marked = false;
            continue;
        }
        fItems.push_back(record);
    }
}

void DatabaseUI::RecordAdded(Record2*)
{
    // The record passed in is not looked at; the items are rebuilt as a whole, and that must come
    // first because RegenerateList makes its rows from them.
    RebuildItems(nullptr, fSortOnRebuild);
    RegenerateList();
}

void DatabaseUI::RecordRemoved(Record2*)
{
    RebuildItems(nullptr, fSortOnRebuild);
    RegenerateList();
}

void DatabaseUI::Refresh(Record2*)
{
    RebuildItems(nullptr, fSortOnRebuild);
    RegenerateList();
}

void DatabaseUI::ForgetRecord(Record2* record)
{
    fItems.erase(std::remove(fItems.begin(), fItems.end(), record), fItems.end());
    OptionalWindowLock lock(fList->Window());
    fList->RemoveItemWithData(record);
    if (fAsideList != nullptr)
        fAsideList->RemoveItemWithData(record);
}

void DatabaseUI::ForgetAllRecords()
{
    fItems.clear();
    OptionalWindowLock lock(fList->Window());
    fList->DeleteAllItems();
    if (fAsideList != nullptr)
        fAsideList->DeleteAllItems();
}

bool DatabaseUI::HandleMessage(PMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->what) {
    case 'ExpA':
        ExpandAll();
        return true;
    case 'ColA':
        CollapseAll();
        return true;
    default:
        return false;
    }
}

void DatabaseUI::send(PMessage* message)
{
    // Without a context the message is dropped.
    if (fContext != nullptr)
        fContext->DeliverMessage(message, false, 0);
}
