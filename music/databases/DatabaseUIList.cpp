// DatabaseUI: building the rows: record rows under group rows, in one pass with a stack of
// the current group rows when the records are sorted by group, by searching the rows
// otherwise; the "Generators" row's length controls; showing a list built aside.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/ScopedTimer.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "music/databases/Database2.h"
#include "music/databases/DatabaseUI.h"
#include "ui/values/UIGenericValueController.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Turns the filtered items into list rows and creates group rows as records need them.
// RegenerateList drives it: buildRows makes a row for each item, groupRowFor finds or creates its
// chain of group rows, and makeGroupRow restores the expansion kept in the group tree. With
// SetBuildAside the rows go into a separate list without holding the window lock, and
// ImportAllItemsFromList later moves them into the visible one. FindGroupRowIn serves both the
// unsorted build and the lookups by path.
std::atomic<int32> gGeneratorBars{0};
// Both lengths are shared by the controls of all views, so a change in one view sets the default
// for the whole process. They start at 0 bars and 4 beats.
std::atomic<int32> gGeneratorBeats{4};

constexpr uint8 kIntermediateGroupKind = 255;
constexpr uint8 kDeepestGroupKind = 254;

// The levels of a group path (empty levels passed over).
std::vector<PString> levelsOf(const char* path)
{
    std::vector<PString> levels;
    const char* level = path;
    while (*level != 0) {
        const char* end = std::strchr(level, '\\');
        const size_t length = end != nullptr ? size_t(end - level) : std::strlen(level);
        if (length > 0)
            levels.emplace_back(level, int32(length));
        level += length;
        // Runs of backslashes count as one separator, so "\Drums\\Kits" gives the two levels
        // "Drums" and "Kits".
        while (*level == '\\')
            ++level;
    }
    return levels;
}

PString joinedLevels(const std::vector<PString>& levels, size_t count)
{
    PString path;
    // The count must not exceed the number of levels. Two of "Drums", "Kits", "Rock" give
    // "Drums\Kits".
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            path.Append("\\");
        path.AppendString(levels[i]);
    }
    return path;
}

UIGenericValueController* lengthControl(int32 maximum, const char* format, const char* help,
    std::atomic<int32>& shared)
{
    auto* control = new UIGenericValueController(0, maximum, 1, format, UIGenericValueController::GENERIC_PLURAL);
    control->SetHelpText(help);
    control->SetValue(shared.load());
    // Attached after the initial value is set, so that building the control does not write to the
    // shared length. The handler keeps a reference, so the shared value must outlive the control.
    control->changeHandler = [&shared](UIGenericValueController* changed) { shared.store(changed->Value()); };
    return control;
}

// The default length of inserted phrase generators, beside the "Generators" row.
UIElement* generatorLengthControls()
{
    auto* group = new UIElement(1, "generator length", 0, 0);
    group->AddChildQuietly(lengthControl(32, "%d Bar", "Default length of the inserted phrase generator.", gGeneratorBars));
    group->AddChildQuietly(lengthControl(64, "%d Beat",
        "Default length of the inserted phrase generator.\n'Beat' is the time signature denominator.",
        gGeneratorBeats));
    return group;
}

} // namespace

int32 DatabaseUI::GeneratorDefaultBars()
{
    return gGeneratorBars.load();
}

int32 DatabaseUI::GeneratorDefaultBeats()
{
    return gGeneratorBeats.load();
}

UITextListItem* DatabaseUI::makeRecordRow(Record2* record)
{
    const PString text = fDatabase->ExpandTemplate(record, fItemTemplate.String(), false);
    // The first '|' divides label and detail: "Kick|120 bpm" shows "Kick" with the detail "120
    // bpm". With nothing after the bar the row keeps its usual colour and has no detail.
    const int32 bar = text.IndexOfChar('|');
    const PString main = bar >= 0 ? PString(text.String(), bar) : text;
    // Names and values come from library files: they are text, never markup.
    auto* row = new UITextListItem(RichText::Escape(main.String()).String(), fFont);
    if (bar >= 0 && text.String()[bar + 1] != 0) {
        row->SetDetailText(0, RichText::Escape(text.String() + bar + 1).String(), fFont);
        row->SetColors(kDetailRowColor, 0);
    }
    row->SetData(record);
    // The rows are made anew on each build, so the selection is carried over by the records'
    // marks.
    if (record->marked)
        row->Select();
    return row;
}

UITextListItem* DatabaseUI::makeGroupRow(UIList* list, const PString& path, const PString& level, bool deepest,
    bool sortedTree, UIListItem* parent)
{
    auto* row = new UITextListItem(RichText::Escape(level.String()).String(), fBoldFont);
    row->SetGroupPath(strdup(path.String()), true);
    row->SetSelectable(false);
    row->SetDragMode(1);
    row->SetSelectionKind(sortedTree && deepest ? kDeepestGroupKind : kIntermediateGroupKind);
    // Groups start out expanded unless the tree lookup says otherwise.
    bool shown = true;
    row->SetGroupId(fDatabase->FindGroupTreeEntry(path.String(), &shown));
    row->SetExpanded(shown);
    if (sortedTree && deepest && (level.Equals("Generators") || level.Equals("/Generators"))) {
        float width = 0;
        // Measures a text slightly longer than the label, which leaves a gap between the label and
        // the controls.
        FontManager::Get()->TextWidth("Generatorsss", &width, nullptr, fBoldFont);
        row->SetAccessory(generatorLengthControls(), PPoint(width, 2));
    }
    list->AddItem(row, -1, parent);
    return row;
}

// The group row a record of the tree entry goes under, made with its missing ancestors.
UIListItem* DatabaseUI::groupRowFor(UIList* list, int32 treeId, bool sortedTree,
    std::vector<std::pair<UIListItem*, int32>>& stack)
{
    const char* path = fDatabase->GetGroupTreePath(treeId);
    if (path == nullptr)
        return nullptr;
    const std::vector<PString> levels = levelsOf(path);
    if (levels.empty())
        return nullptr;
    // The number of leading levels that already have a row; the loop at the end creates the rest.
    size_t kept = 0;
    UIListItem* parent = nullptr;
    if (sortedTree) {
        // Consecutive records of one group reuse the row without comparing paths.
        if (!stack.empty() && stack.back().second == treeId)
            return stack.back().first;
        // Keeps the rows shared with the previous path. After "Drums\Kits", the path "Drums\Loops"
        // keeps "Drums", drops "Kits" and gets a new row under "Drums". This relies on the records
        // of a group being adjacent: a group that came back after leaving the stack would get a
        // second row.
        while (kept < stack.size() && kept < levels.size()
            && joinedLevels(levels, kept + 1).Equals(stack[kept].first->GroupPath()))
            ++kept;
        stack.resize(kept);
        if (kept == levels.size())
            return stack.back().first;
        parent = kept > 0 ? stack.back().first : nullptr;
    } else {
        int32 exact = 0;
        // Without sorted groups the row may be anywhere, so all rows are searched. If only "Drums"
        // exists for "Drums\Kits\Rock", it becomes the parent, kept is 1 and two rows are added.
        parent = FindGroupRowIn(list, path, &exact);
        if (exact == 1)
            return parent;
        if (parent != nullptr)
            kept = levelsOf(parent->GroupPath()).size();
    }
    for (size_t i = kept; i < levels.size(); ++i) {
        const PString levelPath = joinedLevels(levels, i + 1);
        parent = makeGroupRow(list, levelPath, levels[i], i + 1 == levels.size(), sortedTree, parent);
        // The id stored with each level is what the shortcut for the next record compares.
        if (sortedTree)
            stack.emplace_back(parent, fDatabase->FindGroupTreeEntry(levelPath.String(), nullptr));
    }
    return parent;
}

void DatabaseUI::buildRows(UIList* list)
{
    // One pass when the records are sorted by their group.
    const bool sortedTree = fSortTemplate.StartsWith(fGroupTemplate.String());
    std::vector<std::pair<UIListItem*, int32>> stack;
    for (Record2* record : fItems) {
        UITextListItem* row = makeRecordRow(record);
        UIListItem* parent = nullptr;
        if (record->groupTreeId >= 0)
            parent = groupRowFor(list, record->groupTreeId, sortedTree, stack);
        else
            stack.clear();
        list->AddItem(row, -1, parent);
        if (fRowCallback)
            fRowCallback(row, record);
    }
}

void DatabaseUI::RegenerateList()
{
    const bool aside = fBuildAside;
    // A list built aside is in no window yet, so no window is locked for it. Otherwise the window
    // lock is taken before the database lock; code that needs both must keep this order, or two
    // threads could wait for each other.
    UIWindowLocker windowLock(aside ? nullptr : fList->Window());
    PMutexLocker databaseLock(fDatabase->Lock());
    // The first row in view comes back to the top.
    Record2* firstRecord = nullptr;
    PString firstGroup;
    const int32 firstIndex = fList->CountItems() > 0 ? fList->FirstVisibleIndex() : -1;
    // The record or group path is remembered instead of the row, because DeleteAllItems destroys
    // the rows.
    if (UIListItem* first = fList->ItemAt(firstIndex)) {
        firstRecord = static_cast<Record2*>(first->Data());
        if (firstRecord == nullptr && first->GroupPath() != nullptr)
            firstGroup.SetTo(first->GroupPath());
    }
    UIList* target = fList;
    if (aside) {
        // A list built aside but never imported is discarded here.
        delete fAsideList;
        fAsideList = new UIList(2);
        target = fAsideList;
    }
    target->EnableLayout(false);
    target->DeleteAllItems();
    buildRows(target);
    target->EnableLayout(true);
    if (aside) {
        // Building aside applies to one call; the next goes to the visible list unless it is asked
        // for again.
        fBuildAside = false;
        return;
    }
    UIListItem* again = nullptr;
    if (firstRecord != nullptr) {
        again = fList->ItemAt(fList->IndexOfData(firstRecord));
    } else if (!firstGroup.IsEmpty()) {
        int32 exact = 0;
        again = FindGroupRow(firstGroup.String(), &exact);
        // An ancestor is not accepted as the old top row; the index is the better guess then.
        if (exact != 1)
            again = nullptr;
    }
    // If the former top row is gone, for example filtered out, the row now at its index takes its
    // place.
    if (again == nullptr)
        again = fList->ItemAt(firstIndex);
    if (again != nullptr)
        fList->ScrollItemToTop(again);
    fScroller->Invalidate();
}

void DatabaseUI::ImportAllItemsFromList()
{
    if (fList == nullptr || fAsideList == nullptr)
        return;
    UIWindowLocker windowLock(fList->Window());
    const int32 firstIndex = fList->CountItems() > 0 ? fList->FirstVisibleIndex() : -1;
    fList->EnableLayout(false);
    fList->DeleteAllItems();
    {
        ScopedTimer timer("ImportAllItemsFromList took %llu usec");
        // The rows move over instead of being built again, which keeps the time under the window
        // lock short. The emptied list is then deleted.
        fList->TakeItemsFrom(fAsideList);
    }
    delete fAsideList;
    fAsideList = nullptr;
    fList->EnableLayout(true);
    // Restores the position by index alone, unlike RegenerateList, which first looks for the same
    // record or group.
    if (UIListItem* row = fList->ItemAt(firstIndex))
        fList->ScrollItemToTop(row);
    fScroller->Invalidate();
}

UIListItem* DatabaseUI::FindGroupRow(const char* path, int32* exact) const
{
    return FindGroupRowIn(fList, path, exact);
}

UIListItem* DatabaseUI::FindGroupRowIn(UIList* list, const char* path, int32* exact)
{
    // Cleared before the null checks, so callers can read it after every return.
    if (exact != nullptr)
        *exact = 0;
    if (list == nullptr || path == nullptr)
        return nullptr;
    UIListItem* best = nullptr;
    size_t bestLength = 0;
    for (int32 i = list->CountItems() - 1; i >= 0; --i) {
        UIListItem* row = list->ItemAt(i);
        const char* groupPath = row->GroupPath();
        if (groupPath == nullptr)
            continue;
        if (std::strcmp(groupPath, path) == 0) {
            if (exact != nullptr)
                *exact = 1;
            return row;
        }
        const size_t length = std::strlen(groupPath);
        // The character after the prefix must be a separator: "Drums" is an ancestor of
        // "Drums\Kits" but not of "Drumsticks". The prefix comparison comes first and ensures that
        // path[length] lies within the string. The longest match wins, which is the deepest
        // ancestor.
        if (length > bestLength && std::strncmp(path, groupPath, length) == 0 && path[length] == '\\') {
            best = row;
            bestLength = length;
        }
    }
    return best;
}
