// DatabaseUI: the list view of one library: its records as rows of a UIList in a scroll
// group, grouped under group rows by a group template, labelled by an item template,
// sorted by a sort template, filtered by a text and by a template expression; selection
// mirrors the records' marks, group rows expand, collapse and rename in place, and the
// owner's context gets a message when a record is chosen or its properties are asked for.
//
// Threads: the rows are elements of the list's window and change under its lock (and the
// database's lock while items are rebuilt); the row hook runs with the window lock held.
// A group rename typed into the window's flying text field reaches the view only while the
// window still holds its list.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class Context;
class Database2;
class FlyingTextEntry;
class PFont;
class PMessage;
class Record2;
class TagList;
class UIList;
class UIListItem;
class UIScrollGroup;
class UITextListItem;

class DatabaseUI {
public:
    // Bits of the kind given to Database2::CreateListView.
    enum : int32 {
        // One row selected at a time.
        VIEW_SINGLE_SELECTION = 0x100,
        // Messages carry "selected".
        VIEW_SELECTED_FIELD = 0x200,
        // The row hook also hears deselections.
        VIEW_HOOK_DESELECTIONS = 0x800,
    };
    // The list's options before the kind's bits: deselect on a click into the empty
    // area, draggable rows, context clicks select, a right double click is a context click.
    static constexpr uint32 kListOptions = 0x606;
    // The properties request.
    static constexpr uint32 kPropertiesWhat = 'Prop';
    // The text colour of rows that show a detail text.
    static constexpr uint32 kDetailRowColor = 0xFFAAAAAA;

    using RowCallback = std::function<void(UITextListItem* row, Record2* record)>;

    DatabaseUI(Database2* database, int32 kind);
    // Takes the scroll group out of its parent (which deletes it), or deletes it.
    ~DatabaseUI();
    DatabaseUI(const DatabaseUI&) = delete;
    DatabaseUI& operator=(const DatabaseUI&) = delete;

    // Makes the list and scroll group anew (the old ones are the caller's to remove).
    void CreateListElement();
    UIList* List() const { return fList; }
    UIScrollGroup* Scroller() const { return fScroller; }
    Database2* GetDatabase() const { return fDatabase; }
    int32 Flags() const { return fFlags; }

    // The receiver of the messages and their code (0: no messages).
    void SetMessageTarget(Context* context, uint32 what);
    uint32 What() const { return fWhat; }
    Context* GetContext() const { return fContext; }
    // The owner's value and data given to Database2::CreateListView.
    int32 value = 0;
    void* data = nullptr; // not owned

    void SetItemTemplate(const char* text, bool regenerate);
    const char* ItemTemplate() const { return fItemTemplate.String(); }
    const char* GroupTemplate() const { return fGroupTemplate.String(); }
    const char* SortTemplate() const { return fSortTemplate.String(); }
    const char* TextFilter() const { return fTextFilter.String(); }
    const char* FilterExpression() const { return fFilterExpression.String(); }
    void SetRowCallback(RowCallback callback) { fRowCallback = std::move(callback); }
    // The next RegenerateList builds into a list of its own, shown by
    // ImportAllItemsFromList.
    void SetBuildAside(bool aside) { fBuildAside = aside; }
    UIList* AsideList() const { return fAsideList; }
    int32 CountItems() const { return int32(fItems.size()); }
    Record2* ItemAt(int32 index) const;

    // Rebuilding. RebuildItems enters each record's expanded group template into the group
    // tree, sorts the records when asked, and filters them into the items.
    void RebuildItems(const char* groupTemplate, bool sort);
    void Sort(const char* sortTemplate, bool filter);
    // Null keeps a filter as it is.
    void ApplyFilter(const char* textFilter, const char* expression);
    void RegenerateList();
    void ImportAllItemsFromList();
    void RecordAdded(Record2* record);
    void RecordRemoved(Record2* record);
    void Refresh(Record2* record);
    // The database lets go of records: they leave the items and their rows.
    void ForgetRecord(Record2* record);
    void ForgetAllRecords();

    // Selection (a record's mark mirrors its row's selection).
    void SelectRecord(Record2* record, bool reveal);
    void SelectAndReveal(Record2* record) { SelectRecord(record, true); }
    void SelectByName(const char* name, const char* group);
    void SelectAndRevealByName(const char* name, const char* group);
    void DeselectRecord(Record2* record);
    void DeselectByName(const char* name, const char* group);
    Record2* GetMarkedItem(int32 n) const;
    void CollectMarkedItems(std::vector<Record2*>& out) const;
    void UnmarkAllItems();

    // Groups.
    void ScrollToGroup(const char* path);
    void ExpandGroup(const char* path);
    void ExpandAll();
    void CollapseAll();
    // 'ExpA' and 'ColA'; false for anything else.
    bool HandleMessage(PMessage* message);
    // The row of the group path (exact 1), or of its deepest shown ancestor (exact 0).
    UIListItem* FindGroupRow(const char* path, int32* exact) const;
    // The paths of the expanded group rows at the top level.
    std::vector<PString> ExpandedTopLevelGroups() const;

    // The default length of phrase generators inserted from a list, set on the
    // "Generators" row (process-wide).
    static int32 GeneratorDefaultBars();
    static int32 GeneratorDefaultBeats();

    // The row hook's answer to each list event (see databaseui_item_hook_function).
    void HandleRowEvent(int32 event, int32 index);

private:
    UITextListItem* makeRecordRow(Record2* record);
    UITextListItem* makeGroupRow(UIList* list, const PString& path, const PString& level, bool deepest,
        bool sortedTree, UIListItem* parent);
    void buildRows(UIList* list);
    static UIListItem* FindGroupRowIn(UIList* list, const char* path, int32* exact);
    UIListItem* groupRowFor(UIList* list, int32 treeId, bool sortedTree,
        std::vector<std::pair<UIListItem*, int32>>& stack);
    void selectGroupRecords(const char* path, bool select);
    void setRecordSelected(Record2* record, bool selected, bool reveal);
    void send(PMessage* message);
    void renameGroupRow(UIListItem* row);
    void finishGroupRename(const PString& oldPath, const PString& newName);
    void requestProperties(UIListItem* row);

    Database2* fDatabase; // not owned; it owns this view
    std::vector<Record2*> fItems;
    UIList* fList = nullptr;          // in the scroll group
    UIList* fAsideList = nullptr;     // owned until imported
    bool fBuildAside = false;
    UIScrollGroup* fScroller = nullptr; // owned until placed in an element tree
    int32 fFlags;
    uint32 fWhat = 0;
    Context* fContext = nullptr; // not owned
    RowCallback fRowCallback;
    PString fItemTemplate{"{name}"};
    PString fGroupTemplate{"{group}"};
    PString fSortTemplate{"{group}/{name}"};
    PString fFilterExpression;
    PString fTextFilter;
    bool fSortOnRebuild = true;
    PFont* fFont;     // the font manager's
    PFont* fBoldFont; // the font manager's
    std::unique_ptr<FlyingTextEntry> fRenameEntry;
};

// The list's item hook: the list's user data is its DatabaseUI.
void databaseui_item_hook_function(UIList* list, int32 event, int32 index);

// The tags the records share: every tag of the first record that all the others hold, with
// the common value, the empty value when all are empty, or "<multiple values>".
void CollectCommonTags(const std::vector<Record2*>& records, TagList* out);
