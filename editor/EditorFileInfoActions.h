// What the information panel does: renaming through its name field, the favourite heart,
// the cache buttons, and reaching the editor window that owns the panel's tab.
#pragma once

#include <functional>
#include <memory>

#include "editor/EditorFileInfo.h"

class UIButton;
class UITextControl;
class UIWindowBase;

// What a name field does with the text its editing ended with; it runs on the panel
// window's looper without the window lock (renaming may wait for the user or the bus).
using NameEdit = void (*)(const std::shared_ptr<InfoPanelState>& state, UIWindowBase* window, const PString& text,
    PRect fieldFrame);
void InstallNameEditHandler(UITextControl* field, const std::shared_ptr<InfoPanelState>& state, NameEdit edit);
// The name field's change handler: renames the one item.
void InstallInfoRenameHandler(UITextControl* field, const std::shared_ptr<InfoPanelState>& state);
// The toggle "Favourite" beside the name of a folder.
UIButton* InfoFavouriteButton(PlimoEditor& editor, const InfoPanelState& state);
// The record size of the cache a folder panel shows: the tab's own folder's when the panel
// shows the folder itself, else the entry's file cache's (0 without one).
uint64 InfoPanelCacheSize(const InfoPanelState& state);
// The panel is in a window of its own and may outlive the editor whose tab it shows: its
// handlers reach the editor through these. WithLiveEditor runs the work at once, under the
// liveness lock, while the editor lives (false when it is gone); PostToEditor runs it on
// the editor's window.
bool WithLiveEditor(const std::weak_ptr<EditorLiveness>& liveness, const std::function<void(PlimoEditor&)>& work);
void PostToEditor(const std::weak_ptr<EditorLiveness>& liveness, std::function<void(PlimoEditor&)> work);
// Runs the work on the looper of the editor window that made the panel, while that editor
// lives and still has the panel's tab.
void PostToPanelEditor(const InfoPanelState& state, std::function<void(PlimoEditor&, TabSet::TabInfo*)> work);
// Makes the tab's rows anew from its listing (they then ask again for what the caches no
// longer hold), keeping which rows are selected. On the editor window's thread.
void RebuildRowsAnew(PlimoEditor& editor, TabSet::TabInfo* tab);
// Shows the bubble of a refused name (what, then the characters found, escaped) above the
// middle of the field's top edge for a second; kind as UIWindowBase::ShowMessage's.
void ShowRefusedNameBubble(UIWindowBase* window, PRect fieldFrame, const char* what, const PString& found,
    int32 kind);
