// DatabaseUI: selecting records (their marks follow their rows), expanding and collapsing
// groups, and the tags that selected records share.
#include <cstring>

#include "music/databases/Database2.h"
#include "music/databases/DatabaseUI.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIList.h"

namespace {

// Compares whole levels: the path "Jazz" takes in "Jazz" and "Jazz\Swing" but not "Jazzy", because
// the byte after the prefix must be the end or a backslash. That byte is read only once the prefix
// has matched, so it lies within the text. An empty path matches an empty group, not every group.
bool inGroupPath(const char* recordGroup, const char* path)
{
    const size_t length = std::strlen(path);
    return std::strncmp(recordGroup, path, length) == 0 && (recordGroup[length] == 0 || recordGroup[length] == '\\');
}

} // namespace

// Changes the mark and the row's selection together. A record without a row is left as it was, its
// mark included. The callers here hold the list's window lock.
void DatabaseUI::setRecordSelected(Record2* record, bool selected, bool reveal)
{
    const int32 index = fList->IndexOfData(record);
    if (index < 0)
        return;
    record->marked = selected;
    if (!selected) {
        fList->DeselectItemAt(index);
        return;
    }
    fList->SelectItemAt(index, true);
    if (!reveal)
        return;
    UIListItem* row = fList->ItemAt(index);
    // Walks from the direct parent up to the top level, so that no collapsed group still hides the
    // row when the list scrolls to it.
    for (UIListItem* ancestor = row->ParentItem(); ancestor != nullptr; ancestor = ancestor->ParentItem())
        fList->SetItemExpanded(ancestor, true);
    fList->ScrollToItem(row, 0);
}

// Makes the record the only selected one; reveal also opens its groups and scrolls to it.
void DatabaseUI::SelectRecord(Record2* record, bool reveal)
{
    OptionalWindowLock lock(fList->Window());
    // Comes before the check, so it also runs for a null record or one that has no row.
    fDatabase->SetAllMarked(false);
    if (record == nullptr || fList->IndexOfData(record) < 0)
        return;
    // setRecordSelected touches just the one row, so the rows selected before are cleared here.
    fList->DeselectAll();
    setRecordSelected(record, true, reveal);
}

// Covers the group and its subgroups. Records outside the path keep their state, and no group is
// expanded or scrolled to. The caller holds the window lock.
void DatabaseUI::selectGroupRecords(const char* path, bool select)
{
    for (Record2* record : fItems) {
        if (inGroupPath(fDatabase->GetRecordGroup(record), path))
            setRecordSelected(record, select, false);
    }
}

// With a name, one record replaces the selection; without one, the group's records are added to
// what is already selected.
void DatabaseUI::SelectByName(const char* name, const char* group)
{
    if (name != nullptr) {
        SelectRecord(fDatabase->FindRecord(name, group), false);
        return;
    }
    OptionalWindowLock lock(fList->Window());
    // A null group becomes the empty path, which picks the records outside any group rather than
    // the whole list.
    selectGroupRecords(group != nullptr ? group : "", true);
}

void DatabaseUI::SelectAndRevealByName(const char* name, const char* group)
{
    SelectRecord(fDatabase->FindRecord(name, group), true);
}

void DatabaseUI::DeselectRecord(Record2* record)
{
    if (record == nullptr)
        return;
    OptionalWindowLock lock(fList->Window());
    // Cleared here as well because setRecordSelected returns before it reaches the mark when the
    // record has no row.
    record->marked = false;
    setRecordSelected(record, false, false);
}

// Without a name this takes the group's records, subgroups included, out of the selection and
// leaves the others selected.
void DatabaseUI::DeselectByName(const char* name, const char* group)
{
    if (name != nullptr) {
        DeselectRecord(fDatabase->FindRecord(name, group));
        return;
    }
    OptionalWindowLock lock(fList->Window());
    selectGroupRecords(group != nullptr ? group : "", false);
}

// Counts from 0 over the marked records in the order of fItems. With items 0, 3 and 5 marked, n =
// 1 passes item 0 and answers item 3. A negative n, or one past the last marked record, gives
// null.
Record2* DatabaseUI::GetMarkedItem(int32 n) const
{
    for (Record2* record : fItems) {
        if (record->marked && n-- == 0)
            return record;
    }
    return nullptr;
}

// Gathers in one pass what repeated GetMarkedItem calls would rescan the items for. The pointers
// are the list's own, so out does not own the records.
void DatabaseUI::CollectMarkedItems(std::vector<Record2*>& out) const
{
    out.clear();
    for (Record2* record : fItems) {
        if (record->marked)
            out.push_back(record);
    }
}

// Touches marks only: rows selected in the list stay selected.
void DatabaseUI::UnmarkAllItems()
{
    for (Record2* record : fItems)
        record->marked = false;
}

void DatabaseUI::ScrollToGroup(const char* path)
{
    OptionalWindowLock lock(fList->Window());
    for (int32 i = 0; i < fList->CountItems(); ++i) {
        UIListItem* row = fList->ItemAt(i);
        // Rows without a group path are passed over before strcmp, which must not get a null; a
        // null path matches no row.
        if (row->GroupPath() != nullptr && path != nullptr && std::strcmp(row->GroupPath(), path) == 0) {
            fList->ScrollToItem(row, 0);
            return;
        }
    }
}

void DatabaseUI::ExpandGroup(const char* path)
{
    bool shown = true;
    const int32 id = fDatabase->FindGroupTreeEntry(path, &shown);
    if (id < 0 || shown)
        return;
    // Set before the row is looked up, so the group counts as shown even when no row can be
    // expanded below.
    fDatabase->GetGroupTreeEntry(id)->shown = true;
    OptionalWindowLock lock(fList->Window());
    int32 exact = 0;
    UIListItem* row = FindGroupRow(path, &exact);
    // A row is expanded only when the lookup reports an exact match, not for some other row it may
    // answer.
    if (row == nullptr || exact != 1)
        return;
    fList->SetItemExpanded(row, true);
    fList->ScrollToItem(row, 0);
}

// The inner block ends the window lock before the group tree is walked. The entries' flags and the
// list given to SetShownGroups must describe the same groups, so both are filled in one loop.
void DatabaseUI::ExpandAll()
{
    {
        OptionalWindowLock lock(fList->Window());
        fList->ExpandAll();
    }
    std::vector<PString> shown;
    for (int32 i = 0; Database2::GroupTreeEntry* entry = fDatabase->GroupTreeEntryAt(i); ++i) {
        entry->shown = true;
        shown.push_back(entry->path);
    }
    fDatabase->SetShownGroups(shown);
}

// The counterpart of ExpandAll: each flag is cleared and the empty list says that no group is
// shown.
void DatabaseUI::CollapseAll()
{
    {
        OptionalWindowLock lock(fList->Window());
        fList->CollapseAll();
    }
    for (int32 i = 0; Database2::GroupTreeEntry* entry = fDatabase->GroupTreeEntryAt(i); ++i)
        entry->shown = false;
    fDatabase->SetShownGroups({});
}

std::vector<PString> DatabaseUI::ExpandedTopLevelGroups() const
{
    std::vector<PString> paths;
    for (int32 i = 0; i < fList->CountItems(); ++i) {
        UIListItem* row = fList->ItemAt(i);
        // Depth 0 keeps nested groups out, even expanded ones.
        if (row->Depth() == 0 && row->GroupPath() != nullptr && row->IsExpanded())
            paths.emplace_back(row->GroupPath());
    }
    return paths;
}

// Walks the first record's tags, since a tag shared by all must be among them, and keeps their
// order. For two records, "120" and "120" give "120", while "120" and "90" give "<multiple
// values>".
void CollectCommonTags(const std::vector<Record2*>& records, TagList* out)
{
    if (out == nullptr)
        return;
    out->Parse("");
    // out is already empty here, so no records, or a first record without tags, means nothing in
    // common.
    if (records.empty() || records.front()->properties == nullptr)
        return;
    const TagList& first = *records.front()->properties;
    if (records.size() == 1) {
        out->Parse(first.ToText().String());
        return;
    }
    PString key;
    PString value;
    for (int32 i = 0; first.GetTag(i, &key, &value); ++i) {
        bool everyoneHasIt = true;
        bool allEmpty = value.IsEmpty();
        bool differ = false;
        for (size_t r = 1; r < records.size() && everyoneHasIt; ++r) {
            const TagList* other = records[r]->properties.get();
            if (other == nullptr || !other->Contains(key.String())) {
                everyoneHasIt = false;
                break;
            }
            const PString otherValue = other->GetValue(key.String());
            // Both flags build up over the records: "" and "90" end with allEmpty false and differ
            // true, which gives the placeholder text.
            allEmpty = allEmpty && otherValue.IsEmpty();
            differ = differ || !otherValue.EqualsString(value);
        }
        if (!everyoneHasIt)
            continue;
        if (allEmpty) {
            // A tag with an empty value ("key="), not one without value.
            out->SetValue(key.String(), "-");
            out->Rename(key.String(), key.String(), "");
        } else {
            out->SetValue(key.String(), differ ? "<multiple values>" : value.String());
        }
    }
}
