// The pages of the information panel after "General": "Metadata" (the values the
// extractors found, read-only), "Tags" (the user's tags of the selection, with editors,
// "Add tag..." and "Remove") and "Icon" (a custom icon for one file or folder). Each
// metadata and tag row has an eye button that shows or hides the value as a column of the
// tab's file list.
#pragma once

#include "core/PString.h"
#include "core/TList.h"
#include "editor/PlimoEditor.h"

class FileCache;
class FolderCache;
class UIButton;
class UIList;
class UITabView;

// What the pages are built from. The pointers stay valid while the panel lives: the panel
// holds the folder caches whose file caches and tags the rows point into.
struct InfoPagesSource {
    TabSet::TabInfo* tab = nullptr;                        // not owned
    const TList<FilenameAndInfo*>* selection = nullptr;    // not owned
    FileInfo* entry = nullptr;      // the one item's entry (the panel's copy); null for several
    FileCache* fileCache = nullptr; // the one item's, or null
    FolderCache* folderCache = nullptr; // the tab's own folder's
    bool networkShare = false;
    bool specialEntry = false;
};

// Adds "Metadata", "Tags" and "Icon" to the panel's tab view, each where it applies.
void AddInfoPages(PlimoEditor& editor, UITabView* tabView, const InfoPagesSource& source);

// The pages one by one (null where the page does not apply); owned by the caller.
UIElement* PrepareMetadataPage(PlimoEditor& editor, const InfoPagesSource& source);
UIElement* PrepareTagsPage(PlimoEditor& editor, const InfoPagesSource& source);
UIElement* PrepareIconPage(PlimoEditor& editor, const InfoPagesSource& source);

// Shared by the pages.
// The page frame of "Metadata" and "Tags": a column with margins 16 around a scroll group
// of that name holding a new list, which list receives.
UIElement* NewInfoListPage(const char* scrollerName, UIList** list);
// The label column of a list of tags: the widest name plus " : ".
float TagLabelWidth(float widestName);
float TagNameWidth(const char* name);
// A tag name as its row shows it: escaped, with ":" after it.
PString TagRowLabel(const char* name);
// The eye of a row: on while the tab's header has a column of the tag's name; pressing it
// adds or removes that column on the editor's window.
UIButton* NewHeaderEyeButton(PlimoEditor& editor, TabSet::TabInfo* tab, const FileCache::FileTagInfo* tag,
    const char* help);
// The column change of an eye: the tag's column appended (a Content column for "Content")
// or removed, under the header window's lock, then the header's columns-changed handler.
// Nothing when the tab no longer has its header.
void ShowTagColumn(TabSet::TabInfo* tab, const PString& name, uint16 type, bool show);
