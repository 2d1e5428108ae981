// EditorWindows: the editor windows as the application object sees them. The application
// library lies below the editor, so it holds its editors as opaque pointers and reaches
// them through this interface, which the program installs (PlimoApp::SetEditorWindows)
// and tests replace.
#pragma once

#include "app/TabSet.h"
#include "core/PRect.h"
#include "core/Types.h"

class PApplication;
class PBuffer;
class PlimoEditor;
class UIWindowBase;

class EditorWindows {
public:
    virtual ~EditorWindows() = default;

    // A new editor without a window; deleted with DeleteEditor.
    virtual PlimoEditor* NewEditor() = 0;
    virtual void DeleteEditor(PlimoEditor* editor) = 0;
    // On the thread of the editor's window, which no longer finds it (its root's user data
    // cleared): the editor gives back what it holds now and goes with the window's root
    // element once the window has ended.
    virtual void LeaveWindow(PlimoEditor* editor) = 0;
    // The frame the window opens at: left, top, width and height.
    virtual void SetFrame(PlimoEditor* editor, int32 left, int32 top, int32 width, int32 height) = 0;
    virtual PRect SavedFrame(PlimoEditor* editor) = 0;
    // Whether the window opens maximised (its saved frame is then the one it restores to).
    virtual bool SavedMaximized(PlimoEditor*) { return false; }
    // A record read only up to a damage (cut short, a damaged tab set): what it held is
    // restored.
    static constexpr status_t kStateDamaged = status_t(0x80000020);

    // Appends one window-state record; reads one (0; kStateDamaged; or -1 when it is none
    // this reads).
    virtual void SaveState(PlimoEditor* editor, PBuffer& buffer) = 0;
    virtual status_t RestoreState(PlimoEditor* editor, PBuffer& buffer) = 0;
    // Before the window exists: a tab on a folder or special folder, made current; none for
    // "#settings" while another window shows the settings (that window comes forward).
    virtual void OpenNewTab(PlimoEditor* editor, const char* path) = 0;
    // The editor's tabs; used on its window's thread.
    virtual TabSet& Tabs(PlimoEditor* editor) = 0;
    // The window of the editor at its frame, with the editor's handlers and root element
    // (whose user data is the editor), not shown; null without a GUI.
    virtual UIWindowBase* CreateWindow(PlimoEditor* editor, PApplication* application) = 0;
    // The tab strip's new-tab button in window coordinates; empty before the strip exists.
    virtual PRect NewTabButtonFrame(PlimoEditor* editor) = 0;
    virtual bool HasSettingsTab(PlimoEditor* editor) = 0;
    virtual bool HasTab(PlimoEditor* editor, TabSet::TabInfo* tab) = 0;
    // Lists a tab again, on its window's thread.
    virtual void RefreshTabList(PlimoEditor* editor, TabSet::TabInfo* tab, bool reread, bool force) = 0;
};
