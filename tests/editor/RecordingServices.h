// The application as an editor window's tests see it: every call an editor makes of it is
// recorded as a line, the preferences are the test's own, and the content cache and the
// settings view are what the test gives.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/PlimoApp.h"
#include "core/Context.h"
#include "core/PMessage.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "files/FolderSettings.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/UIElement.h"

class RecordingServices : public EditorAppServices {
public:
    void OpenFolderWindow(const char* path, PRect frame) override
    {
        record("window " + std::string(path) + " at " + std::to_string(int32(frame.left)) + ","
            + std::to_string(int32(frame.top)));
    }
    void OpenTabInNewWindow(TabSet::TabInfo* tab, PRect frame) override
    {
        record("tab window " + std::string(tab->folder.String()) + " at " + std::to_string(int32(frame.left))
            + "," + std::to_string(int32(frame.top)));
        if (tabWindow) {
            tabWindow(tab);
            return;
        }
        // The references the tab still holds on its folder caches go with it, as they would
        // when the window it moved to closed it.
        for (FolderCache* folderCache : tab->folderCaches) {
            if (contentCache != nullptr && folderCache != nullptr)
                contentCache->ReleaseFolderCache(folderCache);
        }
        delete tab;
    }
    UIWindowBase* GetSettingsWindow(PlimoEditor** editor) override
    {
        if (editor != nullptr)
            *editor = settingsEditor;
        return settingsWindow;
    }
    void RefreshLastClosedTabs() override { record("refresh last closed"); }
    bool IsElementAlive(UIElement*) override { return elementsAlive; }
    Context* ApplicationContext() override { return &context; }
    ContentCache* GetContentCache() override { return contentCache; }
    FileOperationsHandler* GetFileOperationsHandler() override { return fileOperations; }
    void StoreFolderSettings(const char* name, const FolderSettings& settings) override
    {
        std::lock_guard<std::mutex> locker(fLock);
        stored.emplace_back(name, settings);
        fCalls.push_back("store " + std::string(name));
    }
    bool IsFavouriteFolder(const char* path) override
    {
        std::lock_guard<std::mutex> locker(fLock);
        return favourite == path || std::find(favourites.begin(), favourites.end(), path) != favourites.end();
    }
    void SetFavouriteFolder(const char* path, bool add) override
    {
        record(std::string(add ? "favourite " : "not favourite ") + path);
        std::lock_guard<std::mutex> locker(fLock);
        favourites.erase(std::remove(favourites.begin(), favourites.end(), path), favourites.end());
        if (add)
            favourites.emplace_back(path);
    }
    std::vector<PString> FavouriteFolderList() override
    {
        std::lock_guard<std::mutex> locker(fLock);
        std::vector<PString> list;
        for (const std::string& path : favourites)
            list.emplace_back(path.c_str());
        return list;
    }
    // The application's list: sorted by name, a set of a listed name replacing its tabs
    // and value.
    std::vector<std::unique_ptr<TabSet>> CopyTabSets() override
    {
        std::lock_guard<std::mutex> locker(fLock);
        std::vector<std::unique_ptr<TabSet>> copies;
        for (const std::unique_ptr<TabSet>& set : tabSets)
            copies.emplace_back(set->Clone());
        return copies;
    }
    void AddTabSet(TabSet* set) override
    {
        record("save tab set " + std::string(set->name.String()));
        std::lock_guard<std::mutex> locker(fLock);
        std::unique_ptr<TabSet> added(set);
        tabSets.erase(std::remove_if(tabSets.begin(), tabSets.end(),
                          [&](const std::unique_ptr<TabSet>& listed) { return listed->name == set->name; }),
            tabSets.end());
        tabSets.push_back(std::move(added));
        std::sort(tabSets.begin(), tabSets.end(),
            [](const std::unique_ptr<TabSet>& a, const std::unique_ptr<TabSet>& b) { return a->name.LessThan(b->name); });
    }
    void DeleteTabSet(const char* name) override
    {
        record("delete tab set " + std::string(name));
        std::lock_guard<std::mutex> locker(fLock);
        tabSets.erase(std::remove_if(tabSets.begin(), tabSets.end(),
                          [&](const std::unique_ptr<TabSet>& listed) { return listed->name.Equals(name); }),
            tabSets.end());
    }
    // A plain group standing for the settings view.
    UIElement* PrepareSettingsElement() override { return new UIElement(2, "settings view", 1, 0); }
    PlimoPreferences& Preferences() override { return preferences; }
    int32 CountWindows() override { return windowCount; }
    void QuitAllWindows() override { record("quit all"); }
    // Marks the entries as the application does (this window only), and records how many.
    void MarkCutFiles(const TList<FileInfo*>* entries) override
    {
        record("mark cut " + std::to_string(entries != nullptr ? entries->Count() : 0));
        std::lock_guard<std::mutex> locker(fLock);
        cutEntries.clear();
        for (int32 i = 0; entries != nullptr && i < entries->Count(); i++)
            cutEntries.push_back(entries->ItemAt(i));
    }
    bool WindowClosing(PlimoEditor*, UIWindowBase*) override
    {
        record("window closing");
        return true;
    }
    // A plain group standing for the action editor.
    UIElement* PrepareEditActionElement(FileAction* action) override
    {
        record("edit action " + std::string(action->label.String()));
        return new UIElement(2, "action editor", 1, 0);
    }
    void FileTypeActionAdded(FileActionsAndIcon* type, FileAction* action) override
    {
        record("action added " + std::string(type->masks.String()) + " " + action->label.String());
    }
    void FileTypeActionRemoved(FileActionsAndIcon* type, FileAction*) override
    {
        record("action removed " + std::string(type->masks.String()));
    }

    // Information windows: test windows that note what SetAlwaysOnTop was told last (-1
    // never), recorded with their title, place and options.
    struct InfoWindow : TestWindow {
        InfoWindow(PRect frame, int32 options, std::atomic<int32>& ended)
            : TestWindow(frame, "fileinfo"), options(options), fEnded(ended)
        {
        }
        ~InfoWindow() override { fEnded.fetch_add(1); }
        void SetAlwaysOnTop(bool onTop) override { alwaysOnTop.store(onTop ? 1 : 0); }
        int32 options;
        std::atomic<int32> alwaysOnTop{-1};

    private:
        std::atomic<int32>& fEnded;
    };
    UIWindowBase* CreateInfoWindow(PRect frame, const char* title, int32 options) override
    {
        record("info window " + std::string(title) + " at " + std::to_string(int32(frame.left)) + ","
            + std::to_string(int32(frame.top)) + " options " + std::to_string(options));
        auto* window = new InfoWindow(frame, options, infoWindowsEnded);
        std::lock_guard<std::mutex> locker(fLock);
        infoWindows.push_back(window);
        return window;
    }

    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> locker(fLock);
        return fCalls;
    }

    PMessage contextState;
    Context context{&contextState, "app", false, 0};
    ContentCache* contentCache = nullptr; // not owned
    FileOperationsHandler* fileOperations = nullptr; // not owned
    PlimoPreferences preferences;
    int32 windowCount = 1;
    std::string favourite;
    std::vector<std::string> favourites;              // under the lock once the window runs
    std::vector<std::unique_ptr<TabSet>> tabSets;     // under the lock once the window runs
    bool elementsAlive = true;
    // When set, a tab moved into a new window is given to it (with what it holds) instead
    // of being released.
    std::function<void(TabSet::TabInfo*)> tabWindow;
    UIWindowBase* settingsWindow = nullptr;
    PlimoEditor* settingsEditor = nullptr;
    std::vector<std::pair<std::string, FolderSettings>> stored;
    std::vector<const FileInfo*> cutEntries; // under fLock
    std::vector<InfoWindow*> infoWindows;    // under fLock; not owned (they end on their own)
    std::atomic<int32> infoWindowsEnded{0};

private:
    void record(const std::string& line)
    {
        std::lock_guard<std::mutex> locker(fLock);
        fCalls.push_back(line);
    }

    std::mutex fLock;
    std::vector<std::string> fCalls;
};
