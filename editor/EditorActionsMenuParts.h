// What the sections of the file actions menu share: the menu being built with its tab and
// selection, its flat entries and separators, and how an entry finds its item's entry and
// closes the menu.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/PString.h"
#include "editor/PlimoEditor.h"

class UIButton;

// One build of the menu. The selection is the caller's (the menu's layer deletes it when
// it closes); handlers copy what they need from here.
struct ActionsMenuBuild {
    PlimoEditor* editor = nullptr;
    TabSet::TabInfo* tab = nullptr;
    TObjectList<FilenameAndInfo*>* selection = nullptr;
    bool folderItself = false;
    UIElement* menu = nullptr;
    // "#trash", "#drives", "#favourite", "#lastclosed" by the path of the tab's first
    // folder cache; empty for any other tab.
    PString special;
    // The first item's flags (for the tab's own folder: folder, or drive for a top-level
    // path), and whether some selected item is a folder or a drive.
    FileFlags firstFlags = 0;
    bool anyFolder = false;
    bool anyDrive = false;
    bool openHandled = false;
    std::vector<PString> verbs;

    int32 Count() const { return selection->Count(); }
    bool IsSpecial(const char* name) const { return special.Equals(name); }
};

namespace actions_menu {

using EntryAction = std::function<void(UIButton* button)>;

// A flat button with its help text and, when given, its shortcut shown beside the label;
// the label is markup (outside text arrives escaped). The action runs when it is pressed.
UIButton* MakeEntry(const char* label, const char* help, const char* shortcut, EntryAction action);
UIButton* AddEntry(UIElement* menu, const char* label, const char* help, const char* shortcut,
    EntryAction action);
void AddSeparator(UIElement* menu);
// The id of the layer that holds the element, else the window's topmost; and closing it.
int32 MenuLayerOf(UIElement* element);
void CloseMenuOf(UIElement* element);

// An item's listing entry: the one it came with while that is still the tab's, else the
// tab's entry of its lookup name (the listing may have been read again meanwhile); null
// when the tab has none.
FileInfo* EntryOf(TabSet::TabInfo* tab, const FilenameAndInfo& item);
// The name an item is looked up by: its leaf name, or the whole path of a network path.
PString LookupName(const PString& path);
// The paths of the items, in order.
std::vector<PString> PathsOf(const TObjectList<FilenameAndInfo*>& items);
// From another thread: the work runs on the editor's window while the editor lives.
void PostToLiveEditor(const std::weak_ptr<EditorLiveness>& liveness, std::function<void(PlimoEditor&)> work);

// The sections, each appended to build.menu.
void AddRecycleBinSection(ActionsMenuBuild& build);
void AddDrivesSection(ActionsMenuBuild& build);
void AddGeneralEntries(ActionsMenuBuild& build);
void AddFileOperationEntries(ActionsMenuBuild& build);
void AddClipboardTextEntries(ActionsMenuBuild& build);
void AddConsoleEntries(ActionsMenuBuild& build);
void AddShellMenuEntry(ActionsMenuBuild& build);
// Verbs: the labels of the first item's file types (run by the selection count), and
// their entries with "Add verb..." once the menu knows whether "Open" is handled.
void CollectVerbs(ActionsMenuBuild& build);
void AddVerbSection(ActionsMenuBuild& build);

} // namespace actions_menu
