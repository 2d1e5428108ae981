// The File Types page over a running application's file types, used with the scripted
// mouse: new types and verbs, duplicating, removing, the buttons' labels, export and import
// through scripted dialogs, "Show all", dragging verbs, and the list's registration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FileTypeRows.h"
#include "app/FileTypesPage.h"
#include "app/PlimoApp.h"
#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/ScriptedFileDialogs.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Texts = std::vector<std::string>;

// Adds an enabled type with one verb per label and returns a borrowed pointer. The cache owns the
// type, so the pointer ends with the type's removal.
FileActionsAndIcon* addType(ContentCache* cache, const char* masks, std::vector<const char*> verbs)
{
    auto type = std::make_unique<FileActionsAndIcon>();
    type->SetMasks(PString(masks));
    type->description = "Test";
    type->enabled = true;
    for (const char* label : verbs) {
        auto action = std::make_unique<FileAction>();
        action->label = label;
        action->command = "/usr/bin/true";
        action->arguments = "{file}";
        type->actions.push_back(std::move(action));
    }
    // Must come before the move, which leaves the unique_ptr empty.
    FileActionsAndIcon* added = type.get();
    cache->AddFileType(std::move(type));
    return added;
}

// A row that is not a text item, or a null row, gives an empty text, so a caller's search fails as
// a normal check instead of crashing.
std::string rowText(UIListItem* row)
{
    auto* text = dynamic_cast<UITextListItem*>(row);
    return text != nullptr ? text->Text() : "";
}

Texts rowTexts(UIList* list)
{
    Texts texts;
    for (int32 i = 0; i < list->CountItems(); i++)
        texts.push_back(rowText(list->ItemAt(i)));
    return texts;
}

// Reads the verbs from the file type itself, so a test can compare the stored order and not only
// the rows.
Texts labels(const FileActionsAndIcon* type)
{
    Texts texts;
    for (const auto& action : type->actions)
        texts.push_back(action->label.String());
    return texts;
}

class FileTypesPageTests : public AppRuns {
protected:
    // A window that holds the page. Both pointers are borrowed: the window has the page and the
    // page has the list.
    struct Page : SettingsPageWindow {
        FileTypesPage* page = nullptr;
        UIList* list = nullptr;
        explicit Page(PlimoApp& app)
        {
            // The application returns a plain element; the cast relies on it being the page class.
            page = place(static_cast<FileTypesPage*>(app.PrepareFileTypesSettings()));
            list = page->List();
        }
        UIListItem* row(int32 index) const { return list->ItemAt(index); }
        // Clicks the element that stands for the row in the window, as the list item itself is not
        // what the mouse meets.
        void clickRow(int32 index, uint32 modifiers = 0) { click(row(index)->PlacedElement(), modifiers); }
        void press(const char* label)
        {
            UIButton* button = FindButton(page, label);
            // The assertion leaves only this method; the test goes on after a missing button, with
            // the failure recorded.
            ASSERT_NE(button, nullptr) << label;
            click(button);
        }
    };
};

TEST_F(FileTypesPageTests, ANewTypeOpensItsEditorAndTakesItsSortedPlaceWhenItCloses)
{
    run([](PlimoApp& app, PApplication&) {
        ContentCache* cache = app.GetContentCache();
        addType(cache, "*.zzz", {});
        addType(cache, "*.aaa", {});
        Page p(app);
        EXPECT_EQ(app.FileTypesList(), p.list);
        // Only the two added types have rows, whatever else the cache holds; "Show all" is off.
        ASSERT_EQ(p.list->CountItems(), 2);
        EXPECT_NE(rowText(p.row(0)).find("*.aaa"), std::string::npos);

        // Counted before the press, so that exactly one more layer means the editor has opened.
        const int32 layers = p.window->CountLayers();
        p.press("Add file type");
        ASSERT_EQ(p.list->CountItems(), 3);
        // "*" sorts before "*.aaa"; it is selected and its editor is open.
        EXPECT_NE(rowText(p.row(0)).find("New file type"), std::string::npos);
        // Position 0 means that the row's text begins with the masks, set in bold.
        EXPECT_EQ(rowText(p.row(0)).find("[B]*[/B]"), 0u);
        EXPECT_TRUE(p.row(0)->IsSelected());
        ASSERT_EQ(p.window->CountLayers(), layers + 1);
        auto* masks = RowControl<UITextControl>(p.top(), "File name:");
        ASSERT_NE(masks, nullptr);
        EXPECT_STREQ(masks->Text().String(), "*");

        // The row moves to its place between *.aaa and *.zzz; the order is read after the editor
        // has closed.
        SettingsPageWindow::type(masks, "*.mmm");
        p.closeTop();
        EXPECT_EQ(p.window->CountLayers(), layers);
        const Texts rows = rowTexts(p.list);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_NE(rows[0].find("*.aaa"), std::string::npos);
        EXPECT_NE(rows[1].find("*.mmm"), std::string::npos);
        EXPECT_NE(rows[2].find("*.zzz"), std::string::npos);
    });
}

TEST_F(FileTypesPageTests, DuplicatingTheSecondVerbPutsItsCopyThird)
{
    run([](PlimoApp& app, PApplication&) {
        FileActionsAndIcon* type = addType(app.GetContentCache(), "*.wav", {"Play", "Edit", "Print"});
        Page p(app);
        // Row 0 is the type, and rows 1 to 3 are Play, Edit and Print, so the row clicked next is
        // Edit.
        ASSERT_EQ(p.list->CountItems(), 4);
        p.clickRow(2);
        // A click on a verb row opens its editor; closing it leaves the selection.
        EXPECT_NE(RowControl<UITextControl>(p.top(), "Command label:"), nullptr);
        p.closeTop();
        ASSERT_TRUE(p.row(2)->IsSelected());
        p.press("Duplicate verb");
        // The copy goes directly behind its original, not to the end, and " copy" is added to its
        // label.
        EXPECT_EQ(labels(type), (Texts{"Play", "Edit", "Edit copy", "Print"}));
        ASSERT_EQ(p.list->CountItems(), 5);
        EXPECT_NE(rowText(p.row(3)).find("Edit copy"), std::string::npos);
        // The new row must hang under the type like the others, and the type's own row must count
        // it.
        EXPECT_EQ(p.row(3)->ParentItem(), p.row(0));
        EXPECT_NE(rowText(p.row(0)).find("4 verbs"), std::string::npos);
    });
}

TEST_F(FileTypesPageTests, ButtonsFollowTheSelection)
{
    run([](PlimoApp& app, PApplication&) {
        addType(app.GetContentCache(), "*.wav", {"Play"});
        Page p(app);
        struct Case {
            // The labels are looked up as they read after the click, so finding a button already
            // proves its label.
            int32 row; // -1: an empty click
            Texts shown;
            bool enabled;
        };
        // The same buttons change their wording: "Add verb" becomes "Duplicate verb" on a verb,
        // and "Remove" names what would go. With nothing selected, adding a verb and removing are
        // disabled.
        const Case cases[] = {
            {1, {"Duplicate verb", "Remove verb", "Export selected file type as text"}, true},
            {0, {"Add verb", "Remove file type", "Export selected file type as text"}, true},
            {-1, {"Add verb", "Remove", "Export all as text"}, false},
        };
        for (const Case& c : cases) {
            if (c.row >= 0) {
                p.clickRow(c.row);
                // A click on a row also opens an editor above the page. It has to go before the
                // page's buttons are used.
                p.closeTop();
            } else {
                // A point just above the list's lower edge. With two rows in the list it lies
                // below them, so the click clears the selection.
                const PRect frame = p.list->Frame();
                p.click(PPoint(frame.left + 50, frame.bottom - 5));
            }
            for (const std::string& label : c.shown) {
                UIButton* button = FindButton(p.page, label.c_str());
                ASSERT_NE(button, nullptr) << label;
                // True for labels that do not begin with "Export". The export button's enabled
                // state is not part of the table.
                if (label.rfind("Export", 0) != 0) {
                    EXPECT_EQ(button->IsEnabled(), c.enabled) << label;
                }
            }
        }
    });
}

TEST_F(FileTypesPageTests, RemovingATypeWithOneOfItsVerbsSelectedRemovesBoth)
{
    run([](PlimoApp& app, PApplication&) {
        ContentCache* cache = app.GetContentCache();
        // The cache may already hold types, so the later count is compared with this one and not
        // with a fixed number.
        const int32 before = cache->CountFileTypes();
        FileActionsAndIcon* kept = addType(cache, "*.aif", {"Play", "Edit"});
        addType(cache, "*.wav", {"Play", "Edit"});
        Page p(app);
        // Rows 0 to 2 are *.aif with Play and Edit, rows 3 to 5 are *.wav with the same verbs.
        ASSERT_EQ(p.list->CountItems(), 6);
        p.clickRow(3);
        p.closeTop();
        // The modifier adds row 5, the Edit verb of *.wav, to the selected type in row 3. Without
        // it the click would replace the selection.
        p.clickRow(5, 2);
        p.closeTop();
        ASSERT_EQ(p.list->CountSelectedItems(), 2);
        p.press("Remove file type");
        // Two types were added and one is gone. The selected verb belonged to that type and went
        // with it, so it must not be removed a second time or counted against the other type.
        EXPECT_EQ(cache->CountFileTypes(), before + 1);
        EXPECT_EQ(p.list->CountItems(), 3);
        // A verb row alone goes from its type.
        p.clickRow(2);
        p.closeTop();
        p.press("Remove verb");
        EXPECT_EQ(labels(kept), Texts{"Play"});
        EXPECT_EQ(p.list->CountItems(), 2);
        EXPECT_NE(rowText(p.row(0)).find("1 verb"), std::string::npos);
        // After the removal nothing is selected: the button has its short label again and is
        // disabled.
        EXPECT_FALSE(FindButton(p.page, "Remove")->IsEnabled());
    });
}

TEST_F(FileTypesPageTests, ExportProposesANameFromTheMasksAndAddsTxt)
{
    run([](PlimoApp& app, PApplication&) {
        addType(app.GetContentCache(), "*.mid;*.midi", {"Play"});
        ScriptedFileDialogs dialogs;
        Page p(app);
        p.clickRow(0);
        p.closeTop();
        // Given without an ending, so the file that appears shows that ".txt" was added.
        const std::string chosen = ContentCache::FileTypesFolder().String() + std::string("/defs");
        dialogs.QueueAnswer(0, chosen);
        p.press("Export selected file type as text");
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(chosen + ".txt"); }));
        // The dialog's thread writes the file under the window's lock: the window goes after it let go.
        { UIWindowLocker settled(p.window, false); }
        const auto requests = dialogs.Requests();
        ASSERT_EQ(requests.size(), 1u);
        // The proposal uses the first mask only: "*.mid;*.midi" gives MID, and the ending stays in
        // lower case.
        EXPECT_EQ(requests[0].fileName, "MID.txt");
        EXPECT_EQ(requests[0].title, "Export file type definitions");
        EXPECT_NE(testing_support::ReadFile(chosen + ".txt").find("*.mid;*.midi"), std::string::npos);
    });
}

TEST(FileTypesPageNames, ExportNamesAreSafeAndInUpperCase)
{
    // Parts that are only "*" go when others remain: "*.tar.*.gz" gives TAR.GZ. A star within a
    // part, ':' and '|' each become '_', and so does a lone "*", which would otherwise leave no
    // name. An ending that is already there stays, with ".txt" after it.
    const std::pair<const char*, const char*> cases[] = {
        {"*.wav;*.aif", "WAV.txt"},
        {"*.mid;*.midi", "MID.txt"},
        {"*", "_.txt"},
        {"ReadMe.1st", "README.1ST.txt"},
        {"*.tar.*.gz", "TAR.GZ.txt"},
        {"a*.b:c|d", "A_.B_C_D.txt"},
    };
    for (const auto& [masks, name] : cases)
        EXPECT_STREQ(FileTypesPage::ExportFileName(masks).String(), name) << masks;
}

TEST_F(FileTypesPageTests, ImportAndShowAllListEveryTypeSortedByMasks)
{
    run([](PlimoApp& app, PApplication&) {
        ContentCache* cache = app.GetContentCache();
        // The capital letter matters for the order: sorted by byte, "*.Zed" would come before
        // every lower-case mask.
        addType(cache, "*.Zed", {"Open"});
        Page p(app);
        ASSERT_EQ(p.list->CountItems(), 2);
        // The import fills the rows on the file panel's thread under the window lock: read them under
        // it too, so the test never sees (and never ends on) a half-filled list.
        auto typeRows = [&p] {
            UIWindowLocker locker(p.window, false);
            Texts masks;
            for (int32 i = 0; i < p.list->CountItems(); i++) {
                // Verb rows have a parent and are passed over, so only types are compared.
                if (p.list->ItemAt(i)->ParentItem() == nullptr)
                    masks.push_back(std::string(RowFileType(p.list->ItemAt(i))->masks.String()));
            }
            return masks;
        };
        // Gives the masks in the cache's own order and sorts nothing itself; whether that order is
        // sorted is checked at the end.
        auto sortedMasks = [cache] {
            Texts masks;
            for (int32 i = 0; i < cache->CountFileTypes(); i++)
                masks.push_back(cache->FileTypeAt(i)->masks.String());
            return masks;
        };
        UIButton* showAll = FindButton(p.page, "Show all");
        ASSERT_NE(showAll, nullptr);
        p.click(showAll);
        EXPECT_EQ(app.ShowAllFileTypes(), 1);
        EXPECT_EQ(typeRows(), sortedMasks());
        // Keeps the comparison above from passing on a nearly empty cache: the application brings
        // more than ten types of its own.
        EXPECT_GT(typeRows().size(), 10u);
        p.click(showAll);
        // Switching it off leaves only the type added here.
        EXPECT_EQ(typeRows().size(), 1u);

        const std::string file = ContentCache::FileTypesFolder().String() + std::string("/imported.txt");
        // The first line holds the masks and the description, the second a verb's label, program
        // and arguments.
        testing_support::WriteFile(file, "Type: *.abc \"Imported\"\nAction: \"Play\" \"/usr/bin/aplay\" \"{file}\"\n");
        ScriptedFileDialogs dialogs;
        dialogs.QueueAnswer(0, file);
        // Read before the press, because the import runs on another thread and may finish at any
        // time after it.
        const int32 before = cache->CountFileTypes();
        p.press("Import text");
        ASSERT_TRUE(WaitUntil([&] { return cache->CountFileTypes() == before + 1; }));
        // The cache is filled before the rows, so the rows need a wait of their own. "Show all"
        // was switched off above, yet after the import the list has a row for every type.
        ASSERT_TRUE(WaitUntil([&] { return typeRows().size() == size_t(before + 1); }));
        EXPECT_EQ(typeRows(), sortedMasks());
        Texts lower = sortedMasks();
        // Lowered before the check, because the order ignores case and std::is_sorted compares
        // bytes.
        for (std::string& masks : lower)
            std::transform(masks.begin(), masks.end(), masks.begin(), ::tolower);
        EXPECT_TRUE(std::is_sorted(lower.begin(), lower.end()));
        EXPECT_EQ(dialogs.Requests().at(0).title, "Import file type definitions");
    });
}

TEST_F(FileTypesPageTests, DraggingTheLastVerbFirstMakesItTheTypesFirstVerb)
{
    run([](PlimoApp& app, PApplication&) {
        FileActionsAndIcon* type = addType(app.GetContentCache(), "*.wav", {"Play", "Edit", "Print"});
        Page p(app);
        // Both frames are read before the drag, while the rows still have their first places: row
        // 3 is Print and row 1 is Play.
        const PRect last = p.row(3)->PlacedElement()->Frame();
        const PRect first = p.row(1)->PlacedElement()->Frame();
        // Starts in the middle of Print and goes to 2 below the top of Play, in its upper half, so
        // the drop lands before Play. The second value of each step is the button: 1 held, 0
        // released.
        DragWithin(p.window, PPoint(last.left + 40, (last.top + last.bottom) / 2),
            {{PPoint(first.left + 40, first.top + 2), 1}, {PPoint(first.left + 40, first.top + 2), 0}},
            [](size_t) {});
        p.window->DrawPass();
        // The drag must reorder the type's verbs and not only the rows, so both are checked.
        EXPECT_EQ(labels(type), (Texts{"Print", "Play", "Edit"}));
        EXPECT_NE(rowText(p.row(1)).find("Print"), std::string::npos);
    });
}

TEST_F(FileTypesPageTests, TheListLeavesTheApplicationWithItsWindow)
{
    run([](PlimoApp& app, PApplication&) {
        FileActionsAndIcon* type = addType(app.GetContentCache(), "*.wav", {"Play"});
        {
            Page p(app);
            EXPECT_NE(app.FindFileTypesListRow(type, nullptr), nullptr);
            // Detached but not deleted: the page is still alive and is put back further down.
            p.root->DetachChild(p.page, false);
            // Without an open list the application finds no row and adds none; it returns null
            // instead of using a list that is out of the window.
            EXPECT_EQ(app.FileTypesList(), nullptr);
            EXPECT_EQ(app.FindFileTypesListRow(type, nullptr), nullptr);
            EXPECT_EQ(app.AddFileTypesListRow(type), nullptr);
            // Back in a window, the page is the open list again.
            p.root->AddChild(p.page);
            // Registration follows the page into the window again, and the rows it kept are found
            // once more.
            EXPECT_EQ(app.FileTypesList(), p.list);
            EXPECT_NE(app.FindFileTypesListRow(type, nullptr), nullptr);
        }
        // A page deleted with its window leaves nothing registered either.
        {
            Page p(app);
            EXPECT_EQ(app.FileTypesList(), p.list);
        }
        // Checked after the block, when the window and its page are gone; a pointer left here
        // would lead to a deleted list.
        EXPECT_EQ(app.FileTypesList(), nullptr);
    });
}

} // namespace
