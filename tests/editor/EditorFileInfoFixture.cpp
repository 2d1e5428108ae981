// The information panel tests' two windows.
#include "tests/editor/EditorFileInfoFixture.h"

#include <atomic>
#include <memory>

#include "browser/UIFileListItem.h"
#include "files/FileListDefaults.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowGuards.h"

InfoPanelFixture::InfoPanelFixture()
{
    info = new TestWindow(PRect(0, 0, 600, 700), "fileinfo");
    // Timers follow a clock that the tests advance themselves, so ticks do not depend on real
    // time.
    info->UseManualClockForTimers();
    info->SetRootElement(new UIElement(2, "fileinfo background", 1, 0), false, true, false);
    info->SetPlatformFrame(PRect(0, 0, 600, 700));
    info->PlatformShow();
    // Started last, so the looper finds the root element and the frame in place.
    info->Run();
}

// The body runs before the members are destroyed, so f and its editor still exist while the window
// quits.
InfoPanelFixture::~InfoPanelFixture()
{
    // The panel goes with its window, before the editor whose tab it shows.
    info->Quit();
}

TabSet::TabInfo* InfoPanelFixture::openTab(const std::string& folder, size_t rows)
{
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    f.open();
    tab = f.tab(0);
    // The result is not passed on: after 10 seconds the tab is returned whatever rows it has.
    WaitUntil([this, rows] { return f.rowNames(tab).size() == rows; }, 10000);
    return tab;
}

void InfoPanelFixture::select(const std::vector<std::string>& names)
{
    f.onLooper([this, names] {
        UIWindowLocker locker(f.window);
        // The deselection below notifies just when no names are given, as no selection follows it
        // then.
        UIList* list = tab->fileList;
        // Deselecting tells the list's subscribers, as a click on empty space does.
        list->DeselectRange(0, list->CountItems() - 1, names.empty());
        // A name without a matching row is passed over silently.
        for (int32 i = 0; i < list->CountItems(); i++) {
            auto* row = static_cast<UIFileListItem*>(list->ItemAt(i));
            for (const std::string& name : names) {
                if (name == row->Entry()->name.String())
                    list->SelectItemAt(i, true);
            }
        }
    });
}

UIElement* InfoPanelFixture::showFavouritePanel(const std::string& folder)
{
    {
        // The lock ends with this block, so it is not held while openTab waits for the row.
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders() = {PString(folder.c_str())};
    }
    openTab("#favourite", 1);
    // The row carries the leaf name: "/tmp/a/music" is selected as "music".
    select({PString(folder.c_str()).LeafName().String()});
    UIElement* shown = showPanel();
    // The list is shared by the whole process, so it is emptied for the next test.
    PMutexLocker locker(FileListDefaultsLock());
    FavouriteFolders().clear();
    return shown;
}

UIElement* InfoPanelFixture::showPanel()
{
    UIElement* built = nullptr;
    f.onLooper([this, &built] {
        std::unique_ptr<PlimoEditor::InfoSelection> selection = f.editor->GetSelectedItems(tab);
        PString text;
        if (tab->folder.Equals("#drives")) {
            built = f.editor->PrepareDriveInfoElement(tab, std::move(selection), text);
        } else {
            // Must be read before the folder's own item is added, which makes the count 1.
            const bool itself = selection->Count() == 0;
            if (itself) {
                auto* item = new FilenameAndInfo;
                item->path = tab->folder;
                item->info = tab->FindFileInfo(tab->folder.String());
                selection->Add(item);
            }
            built = f.editor->PrepareFileInfoElement(tab, std::move(selection), text, itself);
        }
        title = text.String();
    });
    // With no new panel the previous one stays in the window.
    if (built != nullptr) {
        UIWindowLocker locker(info);
        UIElement* root = info->RootElement();
        while (root->CountChildren() > 0)
            root->RemoveChild(root->ChildAt(0), false);
        root->AddChild(built);
    }
    // Lays out the new panel, so that tests can read frames straight away.
    info->DrawPass();
    return built;
}

UIElement* InfoPanelFixture::panel()
{
    // The lock ends on return; a caller that goes on using the panel takes it around this call, as
    // rowText does.
    UIWindowLocker locker(info, false);
    UIElement* root = info->RootElement();
    return root->CountChildren() > 0 ? root->ChildAt(root->CountChildren() - 1) : nullptr;
}

std::string InfoPanelFixture::rowText(const char* label)
{
    UIWindowLocker locker(info, false);
    UIElement* shown = panel();
    UILabel* value = shown != nullptr ? RowControl<UILabel>(shown, label) : nullptr;
    return value != nullptr ? std::string(value->Text()) : std::string("<none>");
}

bool InfoPanelFixture::panelShows(const std::string& text)
{
    UIWindowLocker locker(info, false);
    UIElement* shown = panel();
    for (UILabel* label : shown != nullptr ? AllOf<UILabel>(shown) : std::vector<UILabel*>()) {
        if (text == label->Text())
            return true;
    }
    return false;
}

bool InfoPanelFixture::waitForRow(const char* label, const std::string& text, int32 milliseconds)
{
    // Each poll locks the window anew, so its looper can update the row in between.
    return WaitUntil([this, label, text] { return rowText(label) == text; }, milliseconds);
}

bool InfoPanelFixture::onInfoLooper(const std::function<void()>& work)
{
    // Shared with the posted job, which may still run after the wait has timed out and returned
    // false. Whatever the work captures by reference must live that long too.
    auto done = std::make_shared<std::atomic<bool>>(false);
    info->PostLambda([work, done] {
        work();
        done->store(true);
    });
    return WaitUntil([done] { return done->load(); });
}
