// The information panel's page "General": titles, size texts, the tab's own folder and "/",
// entries of "#favourite", the favourite heart, renaming through the name field, the
// cache buttons, and the panel following the selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/UIFileListItem.h"
#include "editor/EditorFileInfo.h"
#include "editor/EditorFolderMeasure.h"
#include "files/DisplayFormats.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/TagTypes.h"
#include "tests/editor/EditorFileInfoFixture.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UITabView.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

UITextControl* nameField(UIElement* panel)
{
    for (UITextControl* field : AllOf<UITextControl>(panel))
        return field;
    return nullptr;
}

// A folder "music" holding the folders "drums" and "keys" and the files "a.txt" and
// "b.txt".
std::string makeMusic(InfoPanelFixture& p)
{
    const std::string music = p.f.makeFolder("music", {"a.txt", "b.txt"});
    p.f.makeFolder("music/drums", {"kick.wav"});
    p.f.makeFolder("music/keys");
    return music;
}

// Opens "music" in the tab, selects the rows and shows their panel; the folder's path.
std::string showMusicPanel(InfoPanelFixture& p, const Strings& selected)
{
    const std::string music = makeMusic(p);
    p.openTab(music, 4);
    p.select(selected);
    EXPECT_NE(p.showPanel(), nullptr);
    return music;
}

struct TitleCase {
    bool autoUpdate;
    Strings selected;
    std::string title;
};

TEST(InfoPanelGeneralTest, TitleFollowsTheSelectionAndAutoUpdate)
{
    const std::vector<TitleCase> cases = {
        {true, {"drums", "a.txt", "b.txt"}, "Selection properties"},
        {true, {"a.txt"}, "Selection properties"},
        {false, {"drums", "a.txt", "b.txt"}, "Properties of 1 folder and 2 files"},
        {false, {"drums", "keys", "a.txt"}, "Properties of 2 folders and 1 file"},
        {false, {"drums", "keys"}, "Properties of 2 selected folders"},
        {false, {"a.txt"}, "'a.txt' properties"},
        {false, {"a.txt", "b.txt"}, "Properties of 2 selected files"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        InfoPanelFixture p;
        p.f.services.preferences.autoUpdateGetInfo = c.autoUpdate ? 1 : 0;
        p.openTab(makeMusic(p), 4);
        p.select(c.selected);
        ASSERT_NE(p.showPanel(), nullptr);
        EXPECT_EQ(p.title, c.title);
    }
}

// Several items: the counts line, the tab's folder, the batch rename tool and the totals.
TEST(InfoPanelGeneralTest, SeveralItemsShowCountsAndTotals)
{
    InfoPanelFixture p;
    const std::string music = makeMusic(p);
    p.openTab(music, 4);
    p.select({"a.txt", "b.txt"});
    UIElement* panel = p.showPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(p.panelShows("0 folders and 2 files selected in\n"));
    EXPECT_TRUE(p.panelShows(music));
    UIWindowLocker locker(p.info, false);
    // Each file holds its own name: 5 bytes each.
    EXPECT_EQ(p.rowText("Size:"), std::string(FormatSize(10, 0, -1, -1).String()) + " (10 bytes)\n");
    EXPECT_NE(FindButton(panel, "Rename!"), nullptr) << "the batch rename tool is on the page";
}

TEST(InfoPanelGeneralTest, SizeTextsFollowTheSizeRule)
{
    struct SizeCase {
        uint64 size;
        std::string text;
    };
    const PString big = FormatSize(5000000, 0, -1, -1);
    const std::vector<SizeCase> cases = {
        {kSizeUnknown, "(Calculating)"},
        {0, "0 bytes"},
        {512, "512 bytes"},
        {5000000, std::string(big.String()) + " (5,000,000 bytes)"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(std::string(InfoSizeText(c.size).String()), c.text);
    }
    EXPECT_EQ(std::string(InfoSizeText(kSizeUnknown, false).String()), "");
    EXPECT_EQ(std::string(InfoCountText(kSizeUnknown).String()), "(Calculating)");
    EXPECT_EQ(std::string(InfoCountText(42).String()), "42");
    EXPECT_EQ(InfoKnownValue(kSizeNotShown), kSizeUnknown);
    EXPECT_EQ(InfoKnownValue(kSizeCachedBit | 77), 77u);
}

// "/" shown as the tab's own folder with no entry for it: a drive root of unknown sizes.
TEST(InfoPanelGeneralTest, TheRootWithNothingSelectedIsABareLocalDisk)
{
    InfoPanelFixture p;
    p.openTab(makeMusic(p), 4);
    UIElement* built = nullptr;
    PString title;
    p.f.onLooper([&] {
        auto selection = std::make_unique<PlimoEditor::InfoSelection>(true);
        auto* item = new FilenameAndInfo;
        item->path = "/";
        selection->Add(item);
        built = p.f.editor->PrepareFileInfoElement(p.tab, std::move(selection), title, true);
    });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(p.tab->infoPanel, built);
    UITextControl* field = nameField(built);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->Text().String()), "/");
    EXPECT_NE(field->Options() & TEXTFIELD_READ_ONLY, 0u);
    EXPECT_EQ(std::string(RowControl<UILabel>(built, "Type:")->Text()), "Local Disk");
    for (const char* row : {"Size:", "Size on disk:", "Files:", "Folders:"})
        EXPECT_EQ(std::string(RowControl<UILabel>(built, row)->Text()), "(Calculating)") << row;
    delete built;
}

// The tab's own folder, nothing selected: its name editable, its counts measured.
TEST(InfoPanelGeneralTest, TheTabsOwnFolderIsMeasured)
{
    InfoPanelFixture p;
    const std::string music = makeMusic(p);
    p.openTab(music, 4);
    ASSERT_NE(p.showPanel(), nullptr);
    EXPECT_EQ(p.title, "Selection properties");
    UITextControl* field = nameField(p.panel());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->Text().String()), "music");
    EXPECT_EQ(field->Options() & TEXTFIELD_READ_ONLY, 0u);
    InfoPanelState* state = InfoStateOf(p.panel());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(WaitUntil([state] { return state->measurement->ended.load() > 0; }, 10000));
    p.info->Clock().AdvanceAndSettle(1000000);
    // a.txt, b.txt, drums/kick.wav; drums and keys.
    EXPECT_TRUE(p.waitForRow("Files:", "3"));
    EXPECT_TRUE(p.waitForRow("Folders:", "2"));
}

TEST(InfoPanelGeneralTest, FavouriteEntriesShowTheirNameReadOnly)
{
    InfoPanelFixture p;
    UIElement* panel = p.showFavouritePanel(makeMusic(p));
    ASSERT_NE(panel, nullptr);
    UITextControl* field = nameField(panel);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->Options() & TEXTFIELD_READ_ONLY, 0u);
    EXPECT_STREQ(field->HelpText(), "File name (not editable)");
}

// The heart adds a folder that is no favourite and removes one that is; the services
// list the "#favourite" tabs again themselves.
TEST(InfoPanelGeneralTest, TheHeartAddsAndRemovesTheFolder)
{
    InfoPanelFixture p;
    const std::string music = showMusicPanel(p, {"drums"});
    ASSERT_NE(p.panel(), nullptr);
    UIButton* heart = FindButton(p.panel(), "Favourite");
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->Value(), 0);
    const std::string drums = music + "/drums";
    p.onInfoLooper([heart] { heart->Invoke(); });
    auto called = [&p](const std::string& line) {
        return WaitUntil([&p, line] {
            const Strings calls = p.f.services.Calls();
            return std::find(calls.begin(), calls.end(), line) != calls.end();
        });
    };
    EXPECT_TRUE(called("favourite " + drums));

    p.f.services.favourite = drums;
    ASSERT_NE(p.showPanel(), nullptr);
    heart = FindButton(p.panel(), "Favourite");
    EXPECT_EQ(heart->Value(), 1);
    p.onInfoLooper([heart] { heart->Invoke(); });
    EXPECT_TRUE(called("not favourite " + drums));
    // Files have no heart.
    p.select({"a.txt"});
    ASSERT_NE(p.showPanel(), nullptr);
    EXPECT_EQ(FindButton(p.panel(), "Favourite"), nullptr);
}

// Ends an edit of the name field with the text, as Return in its editor would.
void typeName(InfoPanelFixture& p, const char* text)
{
    p.onInfoLooper([&p, text] {
        UITextControl* field = nameField(p.panel());
        field->SetText(text);
        field->NotifyChanged();
    });
    // The rename itself is posted to the panel window's looper.
    p.onInfoLooper([] {});
}

TEST(InfoPanelGeneralTest, RenamingThroughTheNameField)
{
    InfoPanelFixture p;
    const std::string music = showMusicPanel(p, {"a.txt"});
    ASSERT_NE(p.panel(), nullptr);

    // A colon: the bubble, and nothing renamed.
    typeName(p, "a:b.txt");
    EXPECT_TRUE(WaitUntil([&p] { return p.info->CountLayers() > 0; }));
    EXPECT_TRUE(std::filesystem::exists(music + "/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(music + "/a:b.txt"));

    // A taken name, "..", or a name too long for the file system: the handler refuses and
    // nothing is overwritten.
    const std::string tooLong(256, 'n');
    for (const char* refused : {"b.txt", "..", ".", tooLong.c_str()}) {
        typeName(p, refused);
        EXPECT_EQ(readFile(music + "/a.txt"), "a.txt") << refused;
    }
    EXPECT_EQ(readFile(music + "/b.txt"), "b.txt");
    EXPECT_EQ(std::string(InfoStateOf(p.panel())->selection->ItemAt(0)->path.String()), music + "/a.txt");

    // A free name renames; undo brings the old name back.
    typeName(p, "c.txt");
    EXPECT_FALSE(std::filesystem::exists(music + "/a.txt"));
    EXPECT_EQ(readFile(music + "/c.txt"), "a.txt");
    EXPECT_EQ(std::string(InfoStateOf(p.panel())->selection->ItemAt(0)->path.String()), music + "/c.txt");
    PString message;
    EXPECT_EQ(p.f.operations.Undo(message, nullptr), P_OK);
    EXPECT_EQ(readFile(music + "/a.txt"), "a.txt");
    EXPECT_FALSE(std::filesystem::exists(music + "/c.txt"));
}

// Tags of a.txt: an extracted "Words" and a user tag "Mood".
void tagFile(InfoPanelFixture& p, const char* name)
{
    FolderCache* cache = p.tab->folderCaches.ItemAt(0);
    FileCache* file = cache->FindFileCache(name);
    if (file == nullptr)
        file = cache->AddFileCache(name);
    file->SetStringTag("Words", kTagExtracted, "one");
    file->SetStringTag("Mood", 0, "calm");
}

Strings tagsOf(InfoPanelFixture& p, const char* name)
{
    Strings names;
    FileCache* file = p.tab->folderCaches.ItemAt(0)->FindFileCache(name);
    PMutexLocker locker(FileCache::TagMutex());
    for (int32 i = 0; file != nullptr && i < file->CountTags(); i++) {
        const char* tag = file->TagAt(i)->name;
        if (tag[0] != '_')
            names.emplace_back(tag);
    }
    std::sort(names.begin(), names.end());
    return names;
}

UIListItem* firstRow(InfoPanelFixture& p)
{
    UIWindowLocker locker(p.f.window, false);
    return p.tab->fileList->ItemAt(0);
}

struct CacheCase {
    const char* what;
    Strings selected; // empty: the folder itself
    const char* button;
    int32 answer;     // the place of the button pressed: 0 OK, 1 Cancel
    Strings tagsAfter;
};

TEST(InfoPanelGeneralTest, UpdateAndClearResetTheCachesAfterAsking)
{
    const std::vector<CacheCase> cases = {
        {"folder, cancel", {}, "Clear", 1, {"Mood", "Words"}},
        {"folder, update", {}, "Update", 0, {"Mood"}},
        {"folder, clear", {}, "Clear", 0, {}},
        {"file, update", {"a.txt"}, "Update", 0, {"Mood"}},
        {"file, clear", {"a.txt"}, "Clear", 0, {}},
        {"selection, cancel", {"a.txt", "b.txt"}, "Update", 1, {"Mood", "Words"}},
        {"selection, update", {"a.txt", "b.txt"}, "Update", 0, {"Mood"}},
        {"selection, clear", {"a.txt", "b.txt"}, "Clear", 0, {}},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.what);
        InfoPanelFixture p;
        p.openTab(p.f.makeFolder("songs", {"a.txt", "b.txt"}), 2);
        tagFile(p, "a.txt");
        tagFile(p, "b.txt");
        p.select(c.selected);
        ASSERT_NE(p.showPanel(), nullptr);
        UIButton* button = FindButton(p.panel(), c.button);
        ASSERT_NE(button, nullptr);
        UIListItem* rowBefore = firstRow(p);
        p.info->QueueAnswer(c.answer);
        p.onInfoLooper([button] { button->Invoke(); });
        EXPECT_EQ(tagsOf(p, "a.txt"), c.tagsAfter);
        if (c.answer == 0) {
            // The rows are made anew, asking again for what the caches lost.
            EXPECT_TRUE(WaitUntil([&p, rowBefore] { return firstRow(p) != rowBefore; }));
            // The selection stays, and so does the panel that shows it.
            EXPECT_EQ(editor_tests::RowNames(p.f.window, p.tab, true), c.selected);
            if (c.selected.empty()) {
                EXPECT_EQ(std::string(RowControl<UILabel>(p.panel(), "Cache:")->Text()),
                    InfoSizeText(uint64(InfoStateOf(p.panel())->tabCache->FlattenedSize()), false).String());
            }
        } else {
            p.f.onLooper([] {});
            EXPECT_EQ(firstRow(p), rowBefore);
        }
    }
}

// A test page after "General", as the Metadata, Tags and Icon pages come.
void addTestPage(PlimoEditor*, const PlimoEditor::InfoPanelPages& pages)
{
    pages.tabView->AddTab("Tags", new UIElement(2, "Tags", 1, 0));
}

TEST(InfoPanelGeneralTest, WithAutoUpdateThePanelFollowsTheSelection)
{
    InfoPanelFixture p;
    // After the fixture: its window installs the editor's own pages builder.
    PlimoEditor::SetInfoPagesBuilder(addTestPage);
    const std::string music = showMusicPanel(p, {"a.txt"});
    UIElement* first = p.panel();
    ASSERT_NE(first, nullptr);
    p.info->SetTitle("'a.txt' properties");
    {
        UIWindowLocker locker(p.info);
        auto* view = static_cast<UITabView*>(first->ChildAt(0));
        ASSERT_EQ(view->CountTabs(), 2);
        view->SelectTab(1, true);
        view->SetPageSize("Tags", 420, 380);
    }

    // Selecting another row rebuilds the panel in place, on the page shown, at its size.
    p.select({"b.txt"});
    EXPECT_TRUE(WaitUntil([&p, first] { return p.panel() != first && p.panel() == p.tab->infoPanel; }));
    EXPECT_EQ(std::string(nameField(p.panel())->Text().String()), "b.txt");
    {
        UIWindowLocker locker(p.info, false);
        auto* view = static_cast<UITabView*>(p.panel()->ChildAt(0));
        EXPECT_EQ(view->CurrentTab(), 1);
        float width = 0, height = 0;
        PString title;
        ASSERT_TRUE(view->GetPageSize(1, &width, &height, &title));
        EXPECT_EQ(width, 420);
        EXPECT_EQ(height, 380);
    }

    // Nothing selected: "No files selected", and the window keeps its title.
    UIElement* second = p.panel();
    p.select({});
    EXPECT_TRUE(WaitUntil([&p, second] { return p.panel() != second; }));
    EXPECT_TRUE(p.panelShows("No files selected"));
    EXPECT_STREQ(p.info->Title(), "'a.txt' properties");

    // With auto update off the panel stays as it is.
    p.f.services.preferences.autoUpdateGetInfo = 0;
    UIElement* third = p.panel();
    p.select({"a.txt"});
    p.f.onLooper([] {});
    EXPECT_EQ(p.panel(), third);
    PlimoEditor::SetInfoPagesBuilder(nullptr);
}

// Changing the tab's folder rebuilds the panel for the new folder with nothing selected.
TEST(InfoPanelGeneralTest, ChangingTheFolderRebuildsThePanel)
{
    InfoPanelFixture p;
    const std::string music = showMusicPanel(p, {"a.txt"});
    UIElement* first = p.panel();
    ASSERT_NE(first, nullptr);
    p.f.onLooper([&p, music] { p.f.editor->ChangeTabFolder(p.tab, (music + "/drums").c_str(), true); });
    EXPECT_TRUE(WaitUntil([&p, first] { return p.panel() != first; }));
    EXPECT_TRUE(p.panelShows("No files selected"));
    EXPECT_EQ(p.tab->infoPanel, p.panel());
}

} // namespace
