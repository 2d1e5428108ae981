// The application's editor windows and the editors' application, forwarded both ways.
#include "editor/AppEditorWindows.h"

#include <algorithm>

#include "app/PlimoApp.h"
#include "browser/UIModernTabs.h"
#include "editor/PlimoEditor.h"
#include "files/FileActionsAndIcon.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Passes calls in both directions between the running PlimoApp and the PlimoEditor objects. Calls
// about one editor get it as a pointer and act on it directly. Calls from an editor go through
// app(), which dereferences PlimoApp::Current() unchecked, so an application has to exist when
// they are made. Changes to file type actions take a longer path: onFileTypesList posts them to
// the window that holds the File Types list, where they run under that window's lock.
PlimoApp& app()
{
    return *PlimoApp::Current();
}

// The File Types list belongs to the window that shows the settings: its rows change under
// that window's lock, which a thread of another window does not get.
void onFileTypesList(std::function<void(PlimoApp&)> work)
{
    // Without a list, or with a list that is in no window, there are no rows to update and the
    // work is dropped.
    UIList* list = app().FileTypesList();
    UIWindowBase* window = list != nullptr ? list->Window() : nullptr;
    if (window == nullptr)
        return;
    // The posted work captures neither the list nor the window: both are looked up again when it
    // runs, because the application, the list or its window may have gone in the meantime.
    window->PostLambda([work = std::move(work)] {
        PlimoApp* application = PlimoApp::Current();
        UIList* shown = application != nullptr ? application->FileTypesList() : nullptr;
        if (shown == nullptr || shown->Window() == nullptr)
            return;
        UIWindowLocker locker(shown->Window());
        work(*application);
    });
}

} // namespace

AppEditorWindows::AppEditorWindows()
{
    PlimoApp::SetEditorWindows(this);
}

AppEditorWindows::~AppEditorWindows()
{
    PlimoApp::SetEditorWindows(nullptr);
}

// The new editor is given this object as its way to the application, so this object has to outlive
// it. The caller hands the editor back through DeleteEditor.
PlimoEditor* AppEditorWindows::NewEditor()
{
    return new PlimoEditor(*this);
}

void AppEditorWindows::DeleteEditor(PlimoEditor* editor)
{
    delete editor;
}

void AppEditorWindows::LeaveWindow(PlimoEditor* editor)
{
    editor->LeaveWindow();
}

void AppEditorWindows::SetFrame(PlimoEditor* editor, int32 left, int32 top, int32 width, int32 height)
{
    editor->frame[0] = left;
    editor->frame[1] = top;
    editor->frame[2] = width;
    editor->frame[3] = height;
}

PRect AppEditorWindows::SavedFrame(PlimoEditor* editor)
{
    const int32* frame = editor->frame;
    // The right and bottom edges are position plus size: a frame stored as 100, 50, 800, 600 comes
    // back as the rectangle 100, 50, 900, 650.
    return PRect(frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3]);
}

bool AppEditorWindows::SavedMaximized(PlimoEditor* editor)
{
    return editor->maximized;
}

void AppEditorWindows::SaveState(PlimoEditor* editor, PBuffer& buffer)
{
    editor->SaveState(buffer);
}

status_t AppEditorWindows::RestoreState(PlimoEditor* editor, PBuffer& buffer)
{
    return editor->RestoreState(buffer);
}

// Before the window exists the tab goes into the tab list as a restored one would, and
// PrepareUI builds it with the window. "#settings" goes through the editor's own opening,
// which brings the window that shows the settings already forward and adds no tab then.
void AppEditorWindows::OpenNewTab(PlimoEditor* editor, const char* path)
{
    if (PString(path).Equals("#settings"))
        editor->OpenNewTab(path, true);
    else
        editor->tabs.tabs.Add(new TabSet::TabInfo(path));
    // Selects the last tab: with three tabs the index is 2. An empty list would give -1, so the
    // index is held at 0 or above.
    editor->currentTab = std::max(editor->tabs.tabs.Count() - 1, int32(0));
}

TabSet& AppEditorWindows::Tabs(PlimoEditor* editor)
{
    return editor->tabs;
}

UIWindowBase* AppEditorWindows::CreateWindow(PlimoEditor* editor, PApplication* application)
{
    return editor->CreateWindow(application);
}

PRect AppEditorWindows::NewTabButtonFrame(PlimoEditor* editor)
{
    // An editor without a tab strip yields a default-made rectangle, not a failure.
    return editor->tabStrip != nullptr ? editor->tabStrip->NewTabButtonFrame() : PRect();
}

bool AppEditorWindows::HasSettingsTab(PlimoEditor* editor)
{
    return editor->HasSettingsTab();
}

bool AppEditorWindows::HasTab(PlimoEditor* editor, TabSet::TabInfo* tab)
{
    return editor->HasTab(tab);
}

void AppEditorWindows::RefreshTabList(PlimoEditor* editor, TabSet::TabInfo* tab, bool reread, bool force)
{
    editor->RefreshTabList(tab, reread, force);
}

void AppEditorWindows::OpenFolderWindow(const char* path, PRect frame)
{
    app().OpenFolderWindow(path, frame);
}

void AppEditorWindows::OpenTabInNewWindow(TabSet::TabInfo* tab, PRect frame)
{
    app().OpenTabInNewWindow(tab, frame);
}

UIWindowBase* AppEditorWindows::GetSettingsWindow(PlimoEditor** editor)
{
    return app().GetSettingsWindow(editor);
}

void AppEditorWindows::RefreshLastClosedTabs()
{
    app().RefreshLastClosedTabs();
}

bool AppEditorWindows::IsElementAlive(UIElement* element)
{
    return app().IsElementAlive(element);
}

Context* AppEditorWindows::ApplicationContext()
{
    // Returns the pointer as it is, so unlike the calls through app() this one hands on null when
    // there is no application.
    return PlimoApp::Current();
}

ContentCache* AppEditorWindows::GetContentCache()
{
    return app().GetContentCache();
}

FileOperationsHandler* AppEditorWindows::GetFileOperationsHandler()
{
    return app().GetFileOperationsHandler();
}

bool AppEditorWindows::IsFavouriteFolder(const char* path)
{
    return app().IsFavouriteFolder(path);
}

void AppEditorWindows::SetFavouriteFolder(const char* path, bool favourite)
{
    if (favourite)
        app().AddToFavouriteFolders(path);
    else
        app().RemoveFromFavouriteFolders(path);
    // Comes after either change, so that the favourite tabs are refreshed from the folders as they
    // now stand.
    app().RefreshFavouriteTabs();
}

void AppEditorWindows::StoreFolderSettings(const char* name, const FolderSettings& settings)
{
    app().StoreFolderSettings(name, settings);
}

UIElement* AppEditorWindows::PrepareSettingsElement()
{
    return app().PrepareSettingsElement();
}

PlimoPreferences& AppEditorWindows::Preferences()
{
    return app().Preferences();
}

int32 AppEditorWindows::CountWindows()
{
    return app().CountWindows();
}

void AppEditorWindows::QuitAllWindows()
{
    app().QuitAllWindows();
}

void AppEditorWindows::MarkCutFiles(const TList<FileInfo*>* entries)
{
    app().MarkCutFiles(entries);
}

// The editor goes with its window: only the lists let go of both.
bool AppEditorWindows::WindowClosing(PlimoEditor*, UIWindowBase* window)
{
    return app().RemoveWindow(window);
}

UIElement* AppEditorWindows::PrepareEditActionElement(FileAction* action)
{
    return app().PrepareEditActionElement(action);
}

void AppEditorWindows::FileTypeActionAdded(FileActionsAndIcon* type, FileAction* action)
{
    onFileTypesList([type, action](PlimoApp& application) {
        // With no row for the type yet, the type's row is added. With a type row but no row for
        // the action, the action goes under it. An action already listed gets no second row. The
        // type's row is updated in all three cases.
        UIListItem* typeRow = application.FindFileTypesListRow(type, nullptr);
        if (typeRow == nullptr)
            application.AddFileTypesListRow(type);
        else if (application.FindFileTypesListRow(type, action) == nullptr)
            application.AddFileTypesActionRow(action, type, typeRow, -1);
        application.UpdateFileTypesListRow(type);
    });
}

void AppEditorWindows::FileTypeActionChanged(FileActionsAndIcon* type, FileAction* action)
{
    // The text is copied before the work is posted, so the posted part does not read it from the
    // action, which may have changed again by then.
    const PString text = action->GetListText();
    onFileTypesList([type, action, text](PlimoApp& application) {
        // The cast yields null when no row is found or the row is no text item, and then nothing
        // changes.
        if (auto* row = dynamic_cast<UITextListItem*>(application.FindFileTypesListRow(type, action)))
            row->SetText(text.String());
    });
}

void AppEditorWindows::FileTypeActionRemoved(FileActionsAndIcon* type, FileAction* action)
{
    onFileTypesList([type, action](PlimoApp& application) { application.RemoveFileTypesListRow(action, type); });
}
