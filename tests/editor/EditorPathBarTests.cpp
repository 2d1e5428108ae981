// A tab's path bar over a temporary folder on a test window that answers menus from the
// test: the buttons of Linux paths, clicks and the drive and sibling menus, Back, Parent
// and Hide, and the selection summary over rows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/TabSet.h"
#include "browser/UIFileListItem.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "editor/EditorPathBar.h"
#include "editor/EditorPathBarParts.h"
#include "files/DisplayFormats.h"
#include "files/Drives.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"

namespace {

using testing_support::WriteFile;

// Turns the components into pairs of plain strings, which gtest can compare by content and print
// when a case fails.
std::vector<std::pair<std::string, std::string>> componentsOf(const char* folder)
{
    std::vector<std::pair<std::string, std::string>> shown;
    for (const PathBarComponent& c : PathBarComponents(PString(folder)))
        shown.emplace_back(c.label.String(), c.path.String());
    return shown;
}

TEST(EditorPathBarTests, LinuxPathsGiveTheRootButtonAndOneButtonPerFolder)
{
    using List = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* folder;
        List components;
    };
    // Empty parts are dropped, so "/media//usb" gives "/", "media" and "usb", the last with the
    // path "/media/usb", and a trailing slash adds no button. Two leading slashes are kept: the
    // server is then the first button and there is no root button. A backslash is an ordinary
    // character of a Linux name, and an empty folder gives no buttons.
    const std::vector<Case> cases = {
        {"/", {{"/", "/"}}},
        {"/home/me/Music/Loops",
            {{"/", "/"}, {"home", "/home"}, {"me", "/home/me"}, {"Music", "/home/me/Music"},
                {"Loops", "/home/me/Music/Loops"}}},
        {"/home/me/", {{"/", "/"}, {"home", "/home"}, {"me", "/home/me"}}},
        {"/media//usb", {{"/", "/"}, {"media", "/media"}, {"usb", "/media/usb"}}},
        {"//server/share/folder", {{"//server", "//server"}, {"share", "//server/share"}, {"folder", "//server/share/folder"}}},
        {"/a\\b", {{"/", "/"}, {"a\\b", "/a\\b"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(componentsOf(c.folder), c.components);
    }
}

// The notes share one pair of brackets in the fixed order hidden, system, link; a folder with none
// of these flags keeps its bare name.
TEST(EditorPathBarTests, SiblingLabelsNameHiddenSystemAndLinkedFolders)
{
    struct Case {
        const char* name;
        FileFlags flags;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"Loops", kFileFolder, "Loops"},
             {".cache", kFileFolder | kFileHidden, ".cache (hidden)"},
             {"Samples", kFileFolder | kFileLink, "Samples (link)"},
             {".old", kFileFolder | kFileHidden | kFileSystem | kFileLink, ".old (hidden, system, link)"}}) {
        EXPECT_STREQ(SiblingFolderLabel(c.name, c.flags).String(), c.label);
    }
}

// A count of zero leaves out its part together with the plus sign. With both counts zero the text
// is empty, and the size passed in is not shown either.
TEST(EditorPathBarTests, SummaryTextsByWhatIsCounted)
{
    struct Case {
        int32 files;
        int32 folders;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{3, 2, "3 ['file']+ 2 ['fold']= 12 KB"}, {1, 0, "1 ['file']= 12 KB"},
             {0, 4, "4 ['fold']= 12 KB"}, {0, 0, ""}}) {
        EXPECT_STREQ(SelectionSummaryText(c.files, c.folders, PString("12 KB")).String(), c.text);
    }
}

// A folder tab whose path bar lies in a test window; what the bar asks of the tab is
// recorded.
class PathBarTab {
public:
    PathBarTab()
    {
        music = fTemp / "Music";
        std::filesystem::create_directories(music + "/Loops");
        std::filesystem::create_directories(music + "/Drums");
        std::filesystem::create_directories(music + "/.cache");
        // A link to a folder belongs in the sibling menu, whereas the file and the link to a file
        // made next must stay out of it.
        std::filesystem::create_directory_symlink(music + "/Drums", music + "/Beats");
        WriteFile(music + "/notes.txt", "x");
        std::filesystem::create_symlink(music + "/notes.txt", music + "/notes link");
        fixture.root->SetGroupType(2);
        tab.pathBar = new UIElement(1, "pathbar", 1, 0);
        tab.pathBar->SetSpacing(0);
        fixture.root->AddChild(tab.pathBar);
        tab.fileList = new UIList(0);
        fixture.root->AddChild(tab.fileList);
        // The tab lies in Loops, so Music is the button before the last, and the last button's
        // menu lists what is in Music.
        tab.folder.SetTo((music + "/Loops").c_str());
        // The request is only recorded and the tab's folder stays the same. The bar is therefore
        // rebuilt only when a test calls build(), and button pointers stay usable between clicks.
        actions.changeFolder = [this](const PString& folder, bool history) {
            changes.emplace_back(folder.String(), history);
        };
        actions.refresh = [this] { refreshes++; };
    }
    // The rows point into the tab's listing, which goes before the window: they go first.
    ~PathBarTab() { tab.fileList->DeleteAllItems(); }
    void build() { BuildPathBar(tab, actions); }
    // The fixed places are 0 for Back, 1 for Parent and 2 for Copy path; components start at 3.
    // Answers nullptr when the child there is no button.
    UIButton* button(int32 index) const { return dynamic_cast<UIButton*>(tab.pathBar->ChildAt(index)); }
    // The component buttons' labels, in order.
    std::vector<std::string> componentLabels() const
    {
        std::vector<std::string> labels;
        // Components and arrow labels take turns from index 3, so "/a/b" has its buttons at 3, 5
        // and 7. The extra step at the end of the body skips the arrow. The walk ends at a button
        // that no label follows, because the filler comes next; otherwise Refresh and Hide could
        // be taken for folders.
        for (int32 i = 3; i < tab.pathBar->CountChildren(); i++) {
            auto* b = dynamic_cast<UIButton*>(tab.pathBar->ChildAt(i));
            if (b == nullptr)
                break;
            labels.emplace_back(b->Label());
            if (dynamic_cast<UILabel*>(tab.pathBar->ChildAt(i + 1)) == nullptr)
                break;
            i++;
        }
        return labels;
    }

    testing_support::TempFolder fTemp;
    MenuWindowFixture fixture;
    std::string music;
    TabSet::TabInfo tab;
    PathBarActions actions;
    std::vector<std::pair<std::string, bool>> changes;
    int32 refreshes = 0;
};

TEST(EditorPathBarTests, ComponentButtonsOpenTheirFolderOrOfferSiblingsAndDrives)
{
    PathBarTab t;
    t.build();
    const std::vector<PathBarComponent> components = PathBarComponents(t.tab.folder);
    std::vector<std::string> labels;
    // The buttons hold escaped labels, so the expected names are escaped too, in case the
    // temporary path has a bracket in it.
    for (const PathBarComponent& c : components)
        labels.emplace_back(RichText::Escape(c.label.String()).String());
    EXPECT_EQ(t.componentLabels(), labels);
    // Back, Parent, Copy path, the components with arrows between, filler, summary,
    // Refresh, Hide.
    EXPECT_EQ(t.tab.pathBar->CountChildren(), 3 + int32(2 * components.size() - 1) + 4);
    // Counted from the end, Hide is the last child, Refresh the one before it and the summary the
    // third, whatever the length of the path.
    EXPECT_EQ(t.tab.selectionSummary, t.tab.pathBar->ChildAt(t.tab.pathBar->CountChildren() - 3));

    // Component k is at 3 + 2k because of the arrows. For five components the last button is at 11
    // and the one before it at 9.
    UIButton* loops = t.button(3 + 2 * int32(components.size() - 1));
    UIButton* musicButton = t.button(3 + 2 * int32(components.size() - 2));
    ASSERT_NE(loops, nullptr);
    ASSERT_NE(musicButton, nullptr);
    musicButton->Invoke(1);
    ASSERT_EQ(t.changes.size(), 1u);
    // The true asks for the folder being left to be kept in the history, so that Back can return
    // to it.
    EXPECT_EQ(t.changes[0], std::make_pair(t.music, true));

    // Any other click on the last button offers the folders beside it.
    t.fixture.window->chooser = [](UIPopUp* menu) {
        for (int32 i = 0; i < menu->CountItems(); i++) {
            if (std::strcmp(menu->ItemAt(i)->Label(), "Beats (link)") == 0)
                return menu->ItemAt(i);
        }
        // The cast gives both returns the type UIMenuItem*, without which the lambda's return type
        // could not be deduced. Null means that nothing is chosen.
        return static_cast<UIMenuItem*>(nullptr);
    };
    loops->Invoke(2);
    std::vector<std::string> shown = t.fixture.window->shown;
    // A directory is listed in no fixed order, so the labels are sorted before they are compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{".cache (hidden)", "Beats (link)", "Drums", "Loops"}));
    ASSERT_EQ(t.changes.size(), 2u);
    // The link opens under its own path, Music/Beats, and not under that of the Drums folder it
    // points to; the note "(link)" is no part of the path.
    EXPECT_EQ(t.changes[1], std::make_pair(t.music + "/Beats", true));

    // The root button offers the drives by name, their mount points as values.
    UIButton* root = t.button(3);
    ASSERT_STREQ(root->Label(), "/");
    TArray<FileInfo> drives;
    GetDrives(drives);
    ASSERT_GT(drives.Count(), 0);
    // Replaces the chooser set above, which would look for "Beats (link)" among the drives and
    // choose nothing.
    t.fixture.window->ChooseIndex(0);
    root->Invoke(2);
    ASSERT_FALSE(t.fixture.window->shown.empty());
    EXPECT_EQ(t.fixture.window->shown[0], std::string(drives[0].name));
    ASSERT_EQ(t.changes.size(), 3u);
    EXPECT_EQ(t.changes[2], std::make_pair(std::string(drives[0].RootPath()), true));

    // A folder that cannot be listed gives the notice and no menu.
    std::filesystem::remove_all(t.music);
    // The earlier menus are counted first, so that an unchanged number shows that this click
    // opened none.
    const int32 menus = t.fixture.window->menus;
    loops->Invoke(2);
    EXPECT_EQ(t.fixture.window->menus, menus);
    EXPECT_EQ(t.changes.size(), 3u);
}

TEST(EditorPathBarTests, BackParentRefreshAndHide)
{
    PathBarTab t;
    t.build();
    UIButton* back = t.button(0);
    UIButton* parent = t.button(1);
    // Back depends on the tab's history, which is still empty, and Parent on the folder having one
    // above it.
    EXPECT_FALSE(back->IsEnabled());
    EXPECT_TRUE(parent->IsEnabled());
    parent->Invoke(1);
    ASSERT_EQ(t.changes.size(), 1u);
    EXPECT_EQ(t.changes[0], std::make_pair(t.music, true));

    // A folder change rebuilds the bar: Back and Parent stay the same buttons.
    t.tab.history.Add(new PString("/earlier"));
    t.tab.folder.SetTo("/");
    t.build();
    // The pointers are compared, not just the labels: the rebuild must keep these two objects and
    // only update whether they are enabled.
    EXPECT_EQ(t.button(0), back);
    EXPECT_EQ(t.button(1), parent);
    EXPECT_TRUE(back->IsEnabled());
    EXPECT_FALSE(parent->IsEnabled());
    EXPECT_STREQ(t.button(3)->Label(), "/");
    EXPECT_EQ(dynamic_cast<UIButton*>(t.tab.pathBar->ChildAt(4)), nullptr); // the filler follows
    back->Invoke(1);
    ASSERT_EQ(t.changes.size(), 2u);
    // Going back passes false and takes the entry out of the history; with true, the folder being
    // left would be recorded and Back would swap between two folders.
    EXPECT_EQ(t.changes[1], std::make_pair(std::string("/earlier"), false));
    EXPECT_TRUE(t.tab.history.IsEmpty());
    // The history is now empty and the folder is "/", so neither button has a place to go and no
    // change may be asked for.
    back->Invoke(1);
    parent->Invoke(1);
    EXPECT_EQ(t.changes.size(), 2u);

    const int32 count = t.tab.pathBar->CountChildren();
    t.button(count - 2)->Invoke(1);
    EXPECT_EQ(t.refreshes, 1);
    // 3 has bits 0 and 1 set. Hide clears bit 0, which stands for the path bar being shown, and
    // leaves the other, giving 2.
    t.tab.folderSettings.displayFlags = 3;
    t.button(count - 1)->Invoke(1);
    EXPECT_EQ(t.tab.folderSettings.displayFlags, 2);
    EXPECT_TRUE(t.tab.pathBar->IsHidden());
}

TEST(EditorPathBarTests, SummaryCountsSelectedRowsOrEveryEntry)
{
    PathBarTab t;
    // The summary takes its number format from the folder's size column, so the column is set to
    // plain bytes with a unit and no commas; the expected texts pass the same settings to
    // FormatSize().
    FileHeaders::FileHeader* size = t.tab.folderSettings.headers.AddHeader(FileHeaders::kSize, nullptr, 0, false);
    size->sizeFormat = kSizeFormatBytes;
    size->useCommas = 0;
    size->displayBytesUnit = 1;
    t.build();
    struct Made {
        const char* name;
        FileFlags flags;
        uint64 size;
    };
    // The known sizes add up to 100 + 20 + 3 + 1000 = 1123. The unknown size of "Keys" has to
    // count as 0 and must not be added as a number.
    const std::vector<Made> made = {{"a.wav", 0, 100}, {"b.wav", 0, 20}, {"c.txt", 0, 3},
        {"Drums", kFileFolder, 1000}, {"Keys", kFileFolder, kSizeUnknown}};
    t.tab.listing.SetCount(0);
    for (const Made& m : made) {
        FileInfo entry{};
        entry.name.Set(m.name);
        entry.flags = m.flags;
        entry.size = m.size;
        t.tab.listing.Add(entry);
    }
    // The pointers are taken in a second loop, once the listing is complete, because adding
    // entries may move its storage and leave earlier pointers dangling.
    for (FileInfo& entry : t.tab.listing) {
        t.tab.sortedList.Add(&entry);
        auto* row = new UIFileListItem(nullptr, &entry, nullptr, nullptr);
        t.tab.fileList->AddItem(row);
    }
    auto* summary = dynamic_cast<UILabel*>(t.tab.selectionSummary);
    ASSERT_NE(summary, nullptr);
    UIColorManager* colors = UIColorManager::Get();

    // With no row selected the summary covers the whole listing: three files, two folders and 1123
    // bytes.
    FillSelectionSummary(t.tab);
    EXPECT_STREQ(summary->Text(), (std::string("3 ['file']+ 2 ['fold']= ") + FormatSize(1123, kSizeFormatBytes, 0, 1).String()).c_str());
    const uint32 unselected = summary->Color();

    // Row 1 is "b.wav", so only its 20 bytes count, and the colour changes to mark that the
    // figures are for a selection.
    t.tab.fileList->SelectItemAt(1, false);
    FillSelectionSummary(t.tab);
    EXPECT_STREQ(summary->Text(), (std::string("1 ['file']= ") + FormatSize(20, kSizeFormatBytes, 0, 1).String()).c_str());
    EXPECT_NE(summary->Color(), unselected);
    // Either form is accepted: the colour number itself or the colour that the manager gives for
    // it.
    EXPECT_TRUE(summary->Color() == colors->GetColor(0xf10000) || summary->Color() == 0xf10000);

    t.tab.fileList->DeselectAll();
    // Row 4 is "Keys", whose size is unknown: it counts as a folder and the size shown is 0.
    t.tab.fileList->SelectItemAt(4, false);
    FillSelectionSummary(t.tab);
    EXPECT_STREQ(summary->Text(), (std::string("1 ['fold']= ") + FormatSize(0, kSizeFormatBytes, 0, 1).String()).c_str());
    t.tab.fileList->DeselectAll();
    FillSelectionSummary(t.tab);
    // Clearing the selection must also bring the first colour back, not just the text for all
    // entries.
    EXPECT_EQ(summary->Color(), unselected);
}

} // namespace
