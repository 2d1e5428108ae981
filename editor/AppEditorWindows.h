// AppEditorWindows: the program's link between the application object and its editor
// windows, both ways. PlimoApp reaches its editors through it (EditorWindows: the
// application library lies below the editor and holds them as opaque pointers), and every
// editor reaches the application through it (EditorAppServices), each call forwarded to
// the PlimoApp of the moment.
#pragma once

#include "app/EditorWindows.h"
#include "editor/EditorAppServices.h"

class AppEditorWindows final : public EditorWindows, public EditorAppServices {
public:
    // Installs this object as the application's editor windows; the destructor takes it
    // out again.
    AppEditorWindows();
    ~AppEditorWindows() override;
    AppEditorWindows(const AppEditorWindows&) = delete;
    AppEditorWindows& operator=(const AppEditorWindows&) = delete;

    // EditorWindows
    PlimoEditor* NewEditor() override;
    void DeleteEditor(PlimoEditor* editor) override;
    void LeaveWindow(PlimoEditor* editor) override;
    void SetFrame(PlimoEditor* editor, int32 left, int32 top, int32 width, int32 height) override;
    PRect SavedFrame(PlimoEditor* editor) override;
    bool SavedMaximized(PlimoEditor* editor) override;
    void SaveState(PlimoEditor* editor, PBuffer& buffer) override;
    status_t RestoreState(PlimoEditor* editor, PBuffer& buffer) override;
    void OpenNewTab(PlimoEditor* editor, const char* path) override;
    TabSet& Tabs(PlimoEditor* editor) override;
    UIWindowBase* CreateWindow(PlimoEditor* editor, PApplication* application) override;
    PRect NewTabButtonFrame(PlimoEditor* editor) override;
    bool HasSettingsTab(PlimoEditor* editor) override;
    bool HasTab(PlimoEditor* editor, TabSet::TabInfo* tab) override;
    void RefreshTabList(PlimoEditor* editor, TabSet::TabInfo* tab, bool reread, bool force) override;

    // EditorAppServices
    void OpenFolderWindow(const char* path, PRect frame) override;
    void OpenTabInNewWindow(TabSet::TabInfo* tab, PRect frame) override;
    UIWindowBase* GetSettingsWindow(PlimoEditor** editor) override;
    void RefreshLastClosedTabs() override;
    bool IsElementAlive(UIElement* element) override;
    Context* ApplicationContext() override;
    ContentCache* GetContentCache() override;
    FileOperationsHandler* GetFileOperationsHandler() override;
    void StoreFolderSettings(const char* name, const FolderSettings& settings) override;
    bool IsFavouriteFolder(const char* path) override;
    void SetFavouriteFolder(const char* path, bool favourite) override;
    std::vector<PString> FavouriteFolderList() override;
    std::vector<std::unique_ptr<TabSet>> CopyTabSets() override;
    void AddTabSet(TabSet* set) override;
    void DeleteTabSet(const char* name) override;
    UIElement* PrepareSettingsElement() override;
    PlimoPreferences& Preferences() override;
    int32 CountWindows() override;
    void QuitAllWindows() override;
    void MarkCutFiles(const TList<FileInfo*>* entries) override;
    UIWindowBase* CreateInfoWindow(PRect frame, const char* title, int32 options) override;
    bool WindowClosing(PlimoEditor* editor, UIWindowBase* window) override;
    UIElement* PrepareEditActionElement(FileAction* action) override;
    void FileTypeActionAdded(FileActionsAndIcon* type, FileAction* action) override;
    void FileTypeActionChanged(FileActionsAndIcon* type, FileAction* action) override;
    void FileTypeActionRemoved(FileActionsAndIcon* type, FileAction* action) override;
};
