// A tab over the folder "dir" of a temporary data root, its list in a test window 700 wide
// below a 20-high strip, and a header over the given columns: what the editor's row code
// needs of a tab, without the editor.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/TabSet.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileHeaders.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

// The constructor does the setup: data root, window, list, columns, cache, in that order. A test
// then puts files into dir(), calls listAndSort() to bring them into the tab, and draw() before it
// looks at what the rows show. The public tab is the state they all share.
class TabOnTestWindow {
public:
    TabOnTestWindow(std::initializer_list<uint8> kinds, int16 columnWidth, float listHeight, float zoom = 0)
    {
        LoadTestFonts();
        SetDataRoot(fTemp.Path().c_str());
        std::filesystem::create_directory(dir());
        fCache = std::make_unique<ContentCache>((fTemp / "cache").c_str(), true);
        const float bottom = 20 + listHeight;
        fWindow = new TestWindow(PRect(0, 0, 700, bottom));
        // This class deletes neither the root nor the list below it, only fWindow.
        auto* root = new UIElement(PRect(0, 0, 700, bottom), "root", 0, 0, 64000, 0, 64000, 1, 0);
        fWindow->SetRootElement(root, false, true, false);
        tab.fileList = new UIList(0x2);
        root->AddChildQuietly(tab.fileList);
        tab.fileList->SetFrame(PRect(0, 20, 700, bottom));
        fWindow->PlatformShow();
        tab.folder.SetTo(dir().c_str());
        for (uint8 kind : kinds)
            tab.folderSettings.headers.AddHeader(kind, nullptr, 0, false)->width = columnWidth;
        tab.folderSettings.verticalZoom = zoom;
        // The columns must already be in the settings: the loop below gives the header one head
        // for each column found there.
        fHeader = std::make_unique<UIFileListHeader>(&tab.folderSettings);
        for (FileHeaders::FileHeader* column : tab.folderSettings.headers)
            fHeader->AddHead(column->GetName().String(), column, -1);
        tab.columnHeader = fHeader.get();
        fFolder = fCache->AcquireFolderCache(dir().c_str());
        tab.folderCaches.Add(fFolder);
    }
    ~TabOnTestWindow()
    {
        // The reader is stopped first, while the folder cache and the content cache it may be
        // working with still exist.
        if (tab.folderSizeReader != nullptr)
            tab.folderSizeReader->Stop();
        delete fWindow;
        // The folder goes back to the cache it came from, so this must come before the cache is
        // destroyed.
        fCache->ReleaseFolderCache(fFolder);
        fCache.reset();
        SetDataRoot(nullptr);
    }
    // A copy would delete the same window and release the same folder a second time.
    TabOnTestWindow(const TabOnTestWindow&) = delete;
    TabOnTestWindow& operator=(const TabOnTestWindow&) = delete;

    // dir() is the folder itself; dir("a.wav") is the path of dir/a.wav inside the temporary root.
    std::string dir(const std::string& name = "") const { return name.empty() ? fTemp / "dir" : fTemp / ("dir/" + name); }
    // The folder read again (merged into the listing) and sorted.
    void listAndSort(bool readSizes = false)
    {
        fCache->ListTabEntries(tab.folderSizeReader.get(), fFolder, tab.listing, readSizes, true);
        tab.UpdateSortedFileInfos(fFolder);
    }
    void draw()
    {
        tab.fileList->Invalidate();
        fWindow->DrawPass();
    }
    // Null when the item at that index is not a UIFileListItem.
    UIFileListItem* row(int32 index) const { return dynamic_cast<UIFileListItem*>(tab.fileList->ItemAt(index)); }
    UIFileListHeader& header() { return *fHeader; }
    TestWindow* window() const { return fWindow; }
    FolderCache* folder() { return fFolder; }

    // Declared before fHeader, which is built on its folderSettings, so it is destroyed after the
    // header.
    TabSet::TabInfo tab;

private:
    testing_support::TempFolder fTemp;
    std::unique_ptr<ContentCache> fCache;
    std::unique_ptr<UIFileListHeader> fHeader;
    TestWindow* fWindow = nullptr;
    FolderCache* fFolder = nullptr;
};
