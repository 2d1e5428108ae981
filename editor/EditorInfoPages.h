// The pages of the information panel after "General": "Metadata" (the values the
// extractors found, read-only), "Tags" (the user's tags of the selection, with editors,
// "Add tag..." and "Remove") and "Icon" (a custom icon for one file or folder). Each
// metadata and tag row has an eye button that shows or hides the value as a column of the
// tab's file list.
#pragma once

#include <functional>
#include <memory>

#include "core/PString.h"
#include "core/TList.h"
#include "editor/EditorFileInfoActions.h"
#include "editor/PlimoEditor.h"

class FileCache;
class FolderCache;
class UIButton;
class UIList;

// Adds "Metadata", "Tags" and "Icon" to the panel's tab view, each where it applies: the
// panel's pages builder, installed with PlimoEditor::InstallHooks.
void AddInfoPages(PlimoEditor* editor, const PlimoEditor::InfoPanelPages& pages);

// The pages one by one (null where the page does not apply); owned by the caller.
UIElement* PrepareMetadataPage(PlimoEditor& editor, const PlimoEditor::InfoPanelPages& source);
UIElement* PrepareTagsPage(PlimoEditor& editor, const PlimoEditor::InfoPanelPages& source);
UIElement* PrepareIconPage(PlimoEditor& editor, const PlimoEditor::InfoPanelPages& source);

// Shared by the pages (the editor is reached through WithLiveEditor and PostToEditor).
// After a page changed a file's tags or icon: the page's window redraws now, the tab's
// rows show the change at their next drawing.
void RedrawPageAndRows(UIElement* pageElement, const std::weak_ptr<EditorLiveness>& liveness, TabSet::TabInfo* tab);
// The one item's file cache: the panel's, else the entry's own (a folder has one too).
FileCache* OneItemFileCache(const PlimoEditor::InfoPanelPages& source);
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
// shown: whether the header has the column now (HeaderShows, asked on the editor's thread).
UIButton* NewHeaderEyeButton(const std::weak_ptr<EditorLiveness>& liveness, TabSet::TabInfo* tab,
    const FileCache::FileTagInfo* tag, const char* help, bool shown);
bool HeaderShows(const TabSet::TabInfo* tab, const char* name);
// The column change of an eye: the tag's column appended (a Content column for "Content")
// or removed, under the header window's lock, then the header's columns-changed handler.
// Nothing when the tab no longer has its header.
void ShowTagColumn(TabSet::TabInfo* tab, const PString& name, uint16 type, bool show);
