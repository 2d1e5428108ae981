// Inline renaming in a real SDL window on a private Xvfb server, driven by xdotool: a click
// selects a file's row, a second single click on its name opens the editor, the new name is
// typed and Return renames the file on disk. A screenshot of the editor over the list is
// written for a person to look at (file-name-rename.png beside the test program).
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UIFileName.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderSettings.h"
#include "files/PackedTime.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// A folder of a few files listed with Name, Size and Modified columns.
struct Listing {
    // Destroyed last, after the destructor has released the folder cache made on its path.
    testing_support::TempFolder temp;
    FolderSettings settings;
    FolderCache* folder = nullptr;
    // A deque, because the rows keep pointers to these entries and appending to a deque does not
    // move the elements already in it.
    std::deque<FileInfo> entries;

    Listing()
    {
        const std::vector<std::pair<std::string, size_t>> files = {
            {"hat.wav", 1200}, {"kick.wav", 48000}, {"snare.wav", 9000}};
        // Each file is written at the size that its entry reports below, so the Size column
        // matches the disk.
        for (const auto& [name, size] : files)
            testing_support::WriteFile(temp / name, std::string(size, 'x'));
        folder = new FolderCache(temp.Path().c_str(), nullptr);
        for (const auto& [name, size] : files) {
            FileInfo& entry = entries.emplace_back();
            entry.name.Set(name.c_str());
            entry.size = entry.size_on_disk = size;
            // These are files and not folders, so they have no counts of content to show.
            entry.file_count = entry.folder_count = kSizeUnknown;
            entry.created_date = entry.last_modified_date = entry.last_accessed_date = PackedTimeNow();
            entry.folder_cache = folder;
            entry.file_cache = folder->AddFileCache(name.c_str());
        }
        for (const auto& [kind, width] : {std::pair<uint8, int16>{FileHeaders::kName, 220}, {FileHeaders::kSize, 100},
                 {FileHeaders::kModified, 160}}) {
            FileHeaders::FileHeader* column = settings.headers.AddHeader(kind, nullptr, 0, false);
            column->width = width;
        }
        // Left-aligned names, because the script measures its click from the left end of the text.
        settings.headers.HeaderAt(0)->justification = 0;
    }
    ~Listing() { folder->Release(); }
};

// Runs the whole script against the window. Input goes through xdotool as separate processes, so
// after each step the script polls for the result before sending the next.
void renameInline(X11Application& app, Listing& listing)
{
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(30, 30, 630, 330), "names", "File names", 0, 0, nullptr,
        PApplication::Current());
    auto* root = new FilledColumn();
    auto* header = new UIFileListHeader(&listing.settings);
    // The columns are added before any row is made, since the rows are built from this header.
    for (FileHeaders::FileHeader* column : listing.settings.headers)
        header->AddHead(column->GetName().String(), column, -1);
    auto* list = new UIList(0);
    root->AddChild(header);
    root->AddChild(list);
    // Held until the tree and all the rows are complete, so the window's thread does not draw a
    // half-built list.
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    std::vector<UIFileListItem*> rows;
    for (FileInfo& entry : listing.entries) {
        auto* row = new UIFileListItem(nullptr, &entry, header, nullptr);
        row->ResetPreferredSize();
        FillFileListRow(row);
        list->AddItem(row);
        // Measured again, now that the row has its cells and its place in the list.
        row->ResetPreferredSize();
        rows.push_back(row);
    }
    window->UnlockWindow();
    window->Show();
    // Both --sync options wait, first for the window to appear and then for it to have the focus.
    // Without focus the typed keys would go elsewhere.
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^File names$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    PPoint onName;
    {
        // The lock lasts only for reading the frame; the window needs it back to handle the coming
        // click.
        UIWindowLocker locker(window, false);
        const PRect cell = rows[2]->CellAt(0).element->Frame();
        // 40 pixels into the text is far enough right to hit the name area, where a click may arm
        // renaming.
        onName = PPoint(cell.left + rows[2]->GetTextLeft(0) + 40, cell.Center().y);
    }
    // The first click selects; the second, well after a double click's time, arms renaming.
    std::vector<std::string> firstClick{"xdotool"};
    for (const std::string& word : MoveTo(window, onName))
        firstClick.push_back(word);
    firstClick.insert(firstClick.end(), {"click", "1"});
    ASSERT_EQ(app.Command(firstClick), 0);
    // The second click only arms a row that is already selected, so the script waits for the
    // selection itself.
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return rows[2]->IsSelected();
    }));
    Snooze(800000);
    // No movement is needed, as the pointer still rests on the name.
    ASSERT_EQ(app.Command({"xdotool", "click", "1"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return window->FlyingTextControl() != nullptr; }));
    EXPECT_STREQ(window->FlyingText().String(), "snare.wav");
    EXPECT_EQ(app.Command({"xdotool", "type", "--delay", "30", "Snare 02.wav"}), 0);
    // xdotool can finish before the window has handled the last key. Return is sent only once the
    // whole name has arrived, or a part of it could become the file's name.
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingText() == PString("Snare 02.wav"); }))
        << window->FlyingText().String();
    Snooze(200000);
    EXPECT_TRUE(app.Screenshot("File names", "file-name-rename"));
    EXPECT_EQ(app.Command({"xdotool", "key", "Return"}), 0);
    // The rename happens on the window's side after the key is delivered, so the disk is polled
    // instead of checked once.
    EXPECT_TRUE(WaitUntil([&] { return testing_support::PathExists(listing.temp / "Snare 02.wav"); }));
    EXPECT_FALSE(testing_support::PathExists(listing.temp / "snare.wav"));
    {
        UIWindowLocker locker(window, false);
        // The row's entry must carry the new name too, not only the disk.
        EXPECT_STREQ(rows[2]->Entry()->name, "Snare 02.wav");
    }
    Snooze(200000);
    EXPECT_TRUE(app.Screenshot("File names", "file-name-renamed"));

    // The batch rename tool of the name cell, with the preview of the whole selection.
    {
        UIWindowLocker locker(window, false);
        list->SelectAll();
    }
    rows[0]->StartRenamingMultiple();
    UIButton* preview = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        // Without layers the index would be -1, so the count is checked first. The search starts
        // afresh in each round, until the tool has been built.
        UIElement* tool = window->CountLayers() > 0 ? window->LayerAt(window->CountLayers() - 1)->element : nullptr;
        preview = tool == nullptr ? nullptr : static_cast<UIButton*>(tool->FindIf([](UIElement* e) {
            auto* button = dynamic_cast<UIButton*>(e);
            return button != nullptr && std::string(button->Label()) == "Preview Changes...";
        }));
        return preview != nullptr;
    }));
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("File names", "file-name-batch-tool"));
    preview->Invoke();
    Snooze(500000);
    EXPECT_TRUE(app.Screenshot("File names", "file-name-batch-preview"));
    // The window closes while the listing still exists, since its rows point to the listing's
    // entries.
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(FileNameOnX11, AFileIsRenamedInlineByTypingAndReturn)
{
    X11Application app;
    // A machine without the X server skips the test instead of failing it.
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    // Lives outside the script and so longer than the window whose rows refer to it.
    Listing listing;
    app.Run([&] { renameInline(app, listing); });
    // A successful rename must not have shown any message box on the way.
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
