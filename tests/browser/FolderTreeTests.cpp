// The folder tree on the test window with a scripted mouse, over two temporary folders that
// stand for drives: the order of folders, expanders, lazy reading, "Refresh tree", the saved
// state, locating a folder on the other drive, link loops, the opening rules, the context
// menu, dragging a folder out, drops, the drive buttons and the reader thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "browser/BrowserPreferences.h"
#include "browser/FolderTreeOwner.h"
#include "browser/UIFileBrowser.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIDragSession.h"
#include "ui/window/UIWindowGuards.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// Tells what the tree asked of its window, one line per call.
class RecordingOwner : public FolderTreeOwner {
public:
    PString CurrentTabFolder() override { return PString(currentFolder); }
    void ChangeTabFolder(const char* path) override { calls.push_back(std::string("change ") + path); }
    void OpenNewTab(const char* path, bool select) override
    {
        calls.push_back(std::string("tab ") + path + (select ? " selected" : ""));
    }
    void OpenFolderWindow(const char* path, PRect frame) override
    {
        // The left and top are cut to whole numbers, so a frame at 24.7,24.2 would be noted as "at
        // 24,24". The frame's size is not recorded, so no test can check it through this line.
        calls.push_back(std::string("window ") + path + " at " + std::to_string(int32(frame.left)) + ","
            + std::to_string(int32(frame.top)));
    }
    void HandleDrop(PMessage* message, const char* folder) override
    {
        // The message must carry a "file" string: GetString's result is appended to a std::string,
        // which cannot take a null pointer.
        calls.push_back(std::string("drop ") + message->GetString("file") + " on " + folder);
    }
    bool IsFavouriteFolder(const char* path) override { return favourite == path; }
    void SetFavouriteFolder(const char* path, bool add) override
    {
        calls.push_back(std::string(add ? "favourite " : "not favourite ") + path);
    }
    TArray<FileInfo> DriveList(bool) override
    {
        TArray<FileInfo> drives;
        for (const std::string& root : roots) {
            FileInfo drive{};
            // The drive's name is the part of the root after its last slash, so a root ending in
            // "/one" gives "one", the label the tests expect on the drive button.
            drive.SetNameAndRoot(root.substr(root.rfind('/') + 1).c_str(), root.c_str());
            drives.Add(drive);
        }
        return drives;
    }

    std::vector<std::string> roots;
    std::string currentFolder;
    std::string favourite;
    std::vector<std::string> calls;
};

void makeFolders(const std::string& base, std::initializer_list<const char*> folders)
{
    // create_directories also makes missing parents and accepts folders that already exist, so
    // "Alpha/sub2/deep" makes three levels and several entries may share a parent.
    for (const char* folder : folders)
        std::filesystem::create_directories(base + "/" + folder);
}

// Two drives: one/ with folders named to test the order, hidden folders and a link loop;
// two/ with Drums among forty more sub-folders, so that its row can be centred.
struct Tree {
    // The order of these members matters: one and two are built from temp, and app takes the
    // address of state. Destruction runs in reverse, so temp goes last, after ~Tree has closed the
    // tree and deleted the window.
    TempFolder temp;
    std::string one = temp / "one";
    std::string two = temp / "two";
    RecordingOwner owner;
    PMessage state;
    Context app{&state, "app", false, 0};
    TestWindow* window = new TestWindow(PRect(0, 0, 300, 240));
    UIElement* root = new UIElement(2, "root", 1, 1);
    UIFileBrowser* tree = nullptr;

    Tree()
    {
        LoadTestFonts();
        // The preferences are shared by the whole program and
        // ClicksOpenFoldersByTheRuleAndTheModifiers leaves its last rule in them, so they are set
        // again for each test.
        GetBrowserPreferences().systemFilesOption = 0;
        GetBrowserPreferences().changeTabFolderForClicks = 1;
        // The tests count on these shapes: "only hidden" has a sub-folder that a normal read
        // leaves out, sub1 gets nothing but the link, sub2 goes one level deeper, and beta has no
        // sub-folders. A folder added here changes the expected rows and the record count in
        // several tests.
        makeFolders(one, {"beta", "Alpha/only hidden/.hidden", "Alpha/sub1", "Alpha/sub2/deep", "gamma/g1",
                             ".secret/inner"});
        // A relative link is resolved from the folder that holds it: from one/Alpha/sub1, "../.."
        // is one itself, so following the link would go round without end.
        std::filesystem::create_directory_symlink("../..", one + "/Alpha/sub1/loop");
        // In name order the twenty "Alpha" folders come before Drums and the twenty "Zulu" folders
        // after it, which leaves enough rows on both sides to scroll Drums to the middle.
        for (int32 i = 0; i < 20; i++)
            makeFolders(two, {("Samples/Alpha " + std::to_string(i)).c_str(), ("Samples/Zulu " + std::to_string(i)).c_str()});
        makeFolders(two, {"Samples/Drums/Kicks"});
        owner.roots = {one, two};
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
    }
    ~Tree()
    {
        // The tree goes before the window because close() still locks the window and removes the
        // tree's element from root. It returns at once if no tree is open.
        close();
        delete window;
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    void open(PBuffer* saved = nullptr)
    {
        // Call this only when no tree is open, since the old pointer is overwritten. A saved
        // buffer must already stand at the start of its data. The relayout and draw pass below
        // give the rows their frames before a test clicks on them.
        tree = new UIFileBrowser(&app, &owner, saved);
        {
            UIWindowLocker locker(window, false);
            root->AddChild(tree->RootElement());
        }
        window->RelayoutRoot();
        window->DrawPass();
    }
    void close()
    {
        if (tree == nullptr)
            return;
        // The element is fetched first because the tree may be gone once its reference is
        // released. The window lock is taken after the release, not around it: releasing a tree
        // can mean waiting for its reader thread.
        UIElement* element = tree->RootElement();
        tree->ReleaseReference();
        tree = nullptr;
        UIWindowLocker locker(window, false);
        root->RemoveChild(element, false);
    }
    UIList* list() const { return tree->List(); }
    // "name" per row, indented by two spaces a level; "+" marks an expander, "-" an
    // expanded one; only shown rows.
    std::string rows() const
    {
        // The reader thread can add rows while a test runs, so the list is walked under the window
        // lock.
        UIWindowLocker locker(window, false);
        std::string text;
        for (int32 i = 0; i < list()->CountItems(); i++) {
            auto* row = static_cast<UITextListItem*>(list()->ItemAt(i));
            // Rows below a collapsed folder stay in the list but are not shown. Indexes into the
            // list therefore count more rows than this text has lines.
            if (!row->IsShown())
                continue;
            text += std::string(size_t(2 * row->Depth()), ' ') + row->Text();
            // A row gets a mark if it is flagged as expandable or already has child rows. For
            // example, an expanded sub2 at depth 1 becomes "  sub2 -", while a row with neither
            // has no mark at all.
            if (row->IsExpandable() || row->ChildCount() > 0)
                text += row->IsExpanded() ? " -" : " +";
            text += "\n";
        }
        return text;
    }
    UIListItem* row(const std::string& path) const
    {
        UIWindowLocker locker(window, false);
        for (int32 i = 0; i < list()->CountItems(); i++) {
            // Rows without a record are passed over, and rows under collapsed folders are found
            // too. The result is null when no row has the path, so a test that is not sure of the
            // row must check before it clicks or expands.
            const auto* record = static_cast<const FolderRecord*>(list()->ItemAt(i)->Data());
            if (record != nullptr && record->path.Equals(path.c_str()))
                return list()->ItemAt(i);
        }
        return nullptr;
    }
    // The names of the rows of the sub-folders of a folder, in list order.
    std::vector<std::string> childNames(const std::string& parent) const
    {
        UIWindowLocker locker(window, false);
        std::vector<std::string> names;
        for (int32 i = 0; i < list()->CountItems(); i++) {
            const auto* record = static_cast<const FolderRecord*>(list()->ItemAt(i)->Data());
            // Joining the parent with the record's own name matches direct children only. For
            // parent one, the record of one/Alpha/sub1 is compared with one/sub1 and left out.
            if (record != nullptr && record->path.Equals((parent + "/" + record->name).c_str()))
                names.push_back(record->name);
        }
        return names;
    }
    UIButton* menuEntry(UIElement* menu, const char* label) const
    {
        // Each child of the menu is taken to be a button, without a check. A label that does not
        // match exactly gives null.
        for (int32 i = 0; i < menu->CountChildren(); i++)
            if (std::string(static_cast<UIButton*>(menu->ChildAt(i))->Label()) == label)
                return static_cast<UIButton*>(menu->ChildAt(i));
        return nullptr;
    }
    // The menu of the layer the context click opened.
    UIElement* openMenu() const
    {
        UIWindowLocker locker(window, false);
        // No layer means no menu, and more than one means something else is open as well; both
        // give null. Choosing an entry closes the layer, so the pointer must be fetched again
        // after that.
        if (window->CountLayers() != 1)
            return nullptr;
        return window->LayerAt(0)->element->FindIf(
            [](UIElement* element) { return std::string(element->Name()) == "folder_menu"; });
    }
    void expand(const std::string& path, bool expanded = true)
    {
        UIWindowLocker locker(window, false);
        // row() locks the window a second time inside this lock, so the lock has to nest on one
        // thread. The tests compare rows() right after this call, so expanding a single folder
        // must have read it by the time this returns.
        list()->SetItemExpanded(row(path), expanded);
    }
    PPoint centreOf(UIElement* item)
    {
        UIWindowLocker locker(window, false);
        // Frames are brought up to date by a draw pass first; after an expansion or a scroll the
        // old frame could point at another row.
        window->DrawPass();
        return item->Frame().Center();
    }
    void click(UIElement* item, uint32 modifiers, int32 clicks = 1, int32 button = 1)
    {
        const PPoint point = centreOf(item);
        window->SetModifiers(modifiers);
        window->SetMouse(point, 0);
        // The modifiers are given both to the window and in the record, and cleared at the end so
        // that the next click starts without them. The second record, with -1 clicks and button 0,
        // lets the button go.
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), clicks, button, int32(modifiers)});
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
        window->SetModifiers(0);
    }
};

// The sub-folders find lists in a folder, in the order the folder gives them.
std::vector<std::string> listingOrder(const std::string& folder)
{
    // find prints entries unsorted, as the folder yields them, which is the order under test.
    // "-mindepth 1" leaves out the folder itself and "-type d" leaves out links to folders.
    // Reading by line keeps names with spaces, such as "only hidden", whole.
    std::istringstream lines(
        RunCommand({"find", folder, "-mindepth", "1", "-maxdepth", "1", "-type", "d", "-printf", "%f\n"}));
    std::vector<std::string> names;
    for (std::string name; std::getline(lines, name);)
        names.push_back(name);
    return names;
}

TEST(FolderTree, FoldersAreReadWhenExpandedAndShownInNameOrder)
{
    Tree t;
    t.open();
    EXPECT_STREQ(t.tree->RootPath().String(), (t.one + "/").c_str());
    // beta's only entry is a link to a folder: no sub-folders, no expander.
    EXPECT_EQ(t.rows(), "Alpha +\n"
                        "beta\n"
                        "gamma +\n");
    // Index 1 is the row after Alpha: a placeholder below the unread folder. It is in the list
    // although rows() above left it out, because Alpha is collapsed.
    EXPECT_STREQ(static_cast<UITextListItem*>(t.list()->ItemAt(1))->Text(), "Reading folders...");

    // Before it is read, "only hidden" has an expander because it does hold a sub-folder, while
    // sub1, which holds just the link, has none.
    t.expand(t.one + "/Alpha");
    EXPECT_EQ(t.rows(), "Alpha -\n"
                        "  only hidden +\n"
                        "  sub1\n"
                        "  sub2 +\n"
                        "beta\n"
                        "gamma +\n");
    // Its only sub-folder is hidden: once read, the folder has no expander.
    t.expand(t.one + "/Alpha/only hidden");
    EXPECT_EQ(t.rows(), "Alpha -\n"
                        "  only hidden\n"
                        "  sub1\n"
                        "  sub2 +\n"
                        "beta\n"
                        "gamma +\n");
    EXPECT_EQ(t.tree->FindRecord((t.one + "/Alpha/sub1/loop").c_str()), nullptr);

    // Expanding recursively reads every level once and ends although sub1/loop leads back.
    UIListItem* alpha = t.row(t.one + "/Alpha");
    // The click selects Alpha, and the menu entry invoked below works on that row: gamma stays
    // collapsed in the expected rows.
    t.click(alpha, 0);
    {
        UIWindowLocker locker(t.window, false);
        UIElement* menu = t.tree->PrepareFileProperties();
        ASSERT_NE(menu, nullptr);
        UIButton* recursive = t.menuEntry(menu, "['warn'] Expand sub-folders recursively (may take long!)");
        ASSERT_NE(recursive, nullptr);
        recursive->Invoke();
        // Here the test owns the menu and deletes it, unlike a menu opened by a context click,
        // which lives in a layer of the window.
        delete menu;
    }
    EXPECT_EQ(t.rows(), "Alpha -\n"
                        "  only hidden\n"
                        "  sub1\n"
                        "  sub2 -\n"
                        "    deep\n"
                        "beta\n"
                        "gamma +\n");
    // The seven are Alpha, beta, gamma, only hidden, sub1, sub2 and deep. The hidden folders have
    // no record, nor has g1, since gamma was not read; following the link would add more.
    EXPECT_EQ(t.tree->CountRecords(), 7);
}

TEST(FolderTree, ARefreshListsHiddenFoldersInListingOrderUntilTheNextRead)
{
    Tree t;
    t.open();
    t.expand(t.one + "/Alpha");
    // This expansion finds nothing to show, yet the folder counts as expanded. That is why the
    // refresh reads it again and its hidden sub-folder appears below.
    t.expand(t.one + "/Alpha/only hidden");
    {
        UIWindowLocker locker(t.window, false);
        t.tree->RefreshTree();
    }
    // Every level read by the refresh shows its hidden folders, in the order of the disk.
    EXPECT_EQ(t.childNames(t.one), listingOrder(t.one));
    EXPECT_EQ(t.childNames(t.one + "/Alpha"), listingOrder(t.one + "/Alpha"));
    EXPECT_EQ(t.childNames(t.one + "/Alpha/only hidden"), std::vector<std::string>{".hidden"});
    EXPECT_TRUE(t.row(t.one + "/Alpha/only hidden")->IsExpanded());

    // The next read sorts every level again; hidden folders read by the refresh stay.
    t.expand(t.one + "/gamma");
    EXPECT_EQ(t.rows(), ".secret +\n"
                        "Alpha -\n"
                        "  only hidden -\n"
                        "    .hidden\n"
                        "  sub1\n"
                        "  sub2 +\n"
                        "beta\n"
                        "gamma -\n"
                        "  g1\n");
}

TEST(FolderTree, CollapsedFoldersStayExpandedInTheSavedState)
{
    Tree t;
    t.open();
    t.expand(t.one + "/Alpha");
    t.expand(t.one + "/Alpha/sub2");
    // Collapsing hides the rows but does not forget which folders were expanded: the state
    // archived next still holds Alpha and Alpha/sub2, the two paths counted after reopening.
    t.click(t.tree->CollapseAllButton(), 0);
    EXPECT_EQ(t.rows(), "Alpha +\nbeta\ngamma +\n");

    PBuffer saved;
    t.tree->Archive(saved);
    t.close();
    // Writing leaves the position at the end of the data, so the buffer is rewound before the new
    // tree reads it.
    saved.SetPosition(0);
    t.open(&saved);
    EXPECT_EQ(t.tree->ExpandedPaths().Count(), 2);
    EXPECT_EQ(t.rows(), "Alpha -\n"
                        "  only hidden +\n"
                        "  sub1\n"
                        "  sub2 -\n"
                        "    deep\n"
                        "beta\n"
                        "gamma +\n");

    // Another tag or version changes nothing.
    for (const uint32 tag : {uint32('FTre' + 1), uint32('FTre')}) {
        PBuffer other;
        // Each round has one thing wrong: first a different tag with version 1, then the right tag
        // with version 2. Both must return -1 and leave the two expanded paths as they were.
        other.AddUInt32(tag).AddInt32(tag == 'FTre' ? 2 : 1).AddFloat(5).AddInt32(0);
        other.SetPosition(0);
        EXPECT_EQ(t.tree->Unarchive(other), -1);
        EXPECT_EQ(t.tree->ExpandedPaths().Count(), 2);
    }
}

TEST(FolderTree, LocatingAFolderOnTheOtherDriveSwitchesRootAndButtons)
{
    Tree t;
    t.open();
    ASSERT_EQ(t.tree->CountDriveButtons(), 2);
    EXPECT_STREQ(t.tree->DriveButtonAt(0)->Label(), "one");
    EXPECT_STREQ(t.tree->DriveButtonAt(1)->Label(), "two");
    EXPECT_EQ(t.tree->DriveButtonAt(0)->Value(), 1);
    // Resting on a drive button shows the drive's icon and help text.
    {
        UIWindowLocker locker(t.window, false);
        UIButton* second = t.tree->DriveButtonAt(1);
        second->HelpTextAt(second->Frame().Center());
        ASSERT_NE(second->HelpElement(), nullptr);
        EXPECT_EQ(second->HelpElement()->CountChildren(), 2);
        // The test deletes the help element itself, then clears the button's pointer to it so that
        // the button does not keep the address of a deleted element.
        delete second->HelpElement();
        second->ClearHelpElement();
    }

    const std::string drums = t.two + "/Samples/Drums";
    // The path is given with a trailing slash but the row is looked up without one, so the tree
    // has to treat both forms as the same folder. Drums itself must stay collapsed; only its
    // parent is opened.
    t.tree->LocateFolder((drums + "/").c_str(), true, false);
    EXPECT_STREQ(t.tree->RootPath().String(), (t.two + "/").c_str());
    EXPECT_EQ(t.tree->DriveButtonAt(0)->Value(), 0);
    EXPECT_EQ(t.tree->DriveButtonAt(1)->Value(), 1);
    UIListItem* row = t.row(drums);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(t.row(t.two + "/Samples")->IsExpanded());
    EXPECT_FALSE(row->IsExpanded());
    EXPECT_TRUE(row->IsSelected());
    const PPoint centre = t.centreOf(row);
    const PRect frame = t.list()->Frame();
    // The row can be off the exact middle by up to its own height. The scroll position checked
    // next must be above 0, as Drums comes after Samples and twenty other rows.
    EXPECT_NEAR(centre.y, frame.top + frame.Height() / 2, row->Frame().Height());
    EXPECT_GT(t.list()->DataPosition().y, 0);
    EXPECT_TRUE(t.owner.calls.empty());

    // A click on the first drive's button reads that drive's top level again.
    t.click(t.tree->DriveButtonAt(0), 0);
    EXPECT_EQ(t.rows(), "Alpha +\nbeta\ngamma +\n");
    EXPECT_STREQ(t.tree->RootPath().String(), (t.one + "/").c_str());
    EXPECT_EQ(t.tree->DriveButtonAt(0)->Value(), 1);
    EXPECT_EQ(t.tree->DriveButtonAt(1)->Value(), 0);
    // Paths no drive holds, and network paths, are not located.
    t.tree->LocateFolder("//server/share", true, true);
    EXPECT_EQ(t.rows(), "Alpha +\nbeta\ngamma +\n");
}

TEST(FolderTree, ClicksOpenFoldersByTheRuleAndTheModifiers)
{
    // rule goes into changeTabFolderForClicks and must equal the click count for a folder to open:
    // rule 1 ignores the second press of a double click, rule 2 ignores a single click, and rule 0
    // opens nothing.
    struct Case {
        int32 rule;
        int32 clicks;
        uint32 modifiers;
        std::string call; // empty: none
    };
    Tree t;
    const std::string beta = t.one + "/beta";
    const std::string opened = beta + " at 24,24";
    const Case cases[] = {
        {1, 1, 0, "change " + beta},
        {1, 1, 2, "tab " + beta + " selected"},
        {1, 1, 3, "window " + opened},
        {1, 2, 0, ""},
        {2, 1, 0, ""},
        {2, 2, 0, "change " + beta},
        {2, 2, 2, "tab " + beta + " selected"},
        {0, 1, 0, ""},
        {0, 2, 2, ""},
    };
    t.open();
    for (const Case& c : cases) {
        GetBrowserPreferences().changeTabFolderForClicks = c.rule;
        // Clicking gamma first moves the selection off beta, so every case starts alike. Under
        // rule 1 this click records a call of its own, which is cleared.
        t.click(t.row(t.one + "/gamma"), 0);
        t.owner.calls.clear();
        // A real double click arrives as a press with count 1 followed by one with count 2, so the
        // first press is sent here and its call dropped. What remains to compare comes from the
        // second press alone.
        if (c.clicks == 2)
            t.click(t.row(beta), 0);
        t.owner.calls.clear();
        t.click(t.row(beta), c.modifiers, c.clicks);
        EXPECT_EQ(t.owner.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << "rule " << c.rule << ", " << c.clicks << " clicks, modifiers " << c.modifiers;
    }
    // Without an opening rule a double click toggles the expander.
    GetBrowserPreferences().changeTabFolderForClicks = 0;
    t.click(t.row(t.one + "/gamma"), 0);
    t.click(t.row(t.one + "/gamma"), 0, 2);
    EXPECT_TRUE(t.row(t.one + "/gamma")->IsExpanded());
    EXPECT_NE(t.row(t.one + "/gamma/g1"), nullptr);
}

TEST(FolderTree, TheContextMenuActsOnTheClickedFolder)
{
    Tree t;
    // This folder is on the second drive while the tree shows the first, so locating it later has
    // to switch drives. The favourite set next makes the menu offer removal for gamma.
    t.owner.currentFolder = t.two + "/Samples/Drums";
    t.owner.favourite = t.one + "/gamma";
    t.open();
    t.click(t.row(t.one + "/gamma"), 0, 1, 2);
    UIElement* menu = t.openMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> labels;
    for (int32 i = 0; i < menu->CountChildren(); i++)
        labels.push_back(static_cast<UIButton*>(menu->ChildAt(i))->Label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Locate current tab folder", "Open in new tab", "Open in new window",
                          "Remove from favourite folders", "Expand sub-folders", "Collapse sub-folders",
                          "['warn'] Expand sub-folders recursively (may take long!)", "Collapse sub-folders recursively",
                          "Refresh tree"}));
    t.owner.calls.clear();
    t.click(t.menuEntry(menu, "Remove from favourite folders"), 0);
    EXPECT_EQ(t.owner.calls, std::vector<std::string>{"not favourite " + t.one + "/gamma"});
    EXPECT_EQ(t.window->CountLayers(), 0);

    // "Locate current tab folder" finds the tab's folder on the other drive.
    t.click(t.row(t.one + "/gamma"), 0, 1, 2);
    menu = t.openMenu();
    ASSERT_NE(menu, nullptr);
    t.click(t.menuEntry(menu, "Locate current tab folder"), 0);
    EXPECT_EQ(t.window->CountLayers(), 0);
    ASSERT_NE(t.row(t.owner.currentFolder), nullptr);
    EXPECT_TRUE(t.row(t.owner.currentFolder)->IsSelected());
}

TEST(FolderTree, FoldersAreDraggedOutAndTakeDrops)
{
    Tree t;
    t.open();
    UIListItem* beta = t.row(t.one + "/beta");
    std::string file;
    uint32 code = 0;
    bool outside = false;
    const void* info = nullptr;
    DragWithin(t.window, t.centreOf(beta), {{PPoint(150, 200), 1}, {PPoint(150, 200), 0}}, [&](size_t step) {
        if (step != 0)
            return;
        // The session is looked at in step 0, while the button is still down; step 1 releases it.
        // The values are copied out here because they are compared after the drag has ended.
        const PMessage& dragged = UIDragSession::Current()->Message();
        code = dragged.what;
        file = dragged.GetString("file") != nullptr ? dragged.GetString("file") : "";
        dragged.FindBool("force_handle_as_outside_drag", &outside);
        info = dragged.GetPointer("info");
    });
    EXPECT_EQ(code, uint32('_DRP'));
    EXPECT_EQ(file, t.one + "/beta");
    EXPECT_TRUE(outside);
    // The message must carry the address of the tree's own record, not of a copy.
    EXPECT_EQ(info, t.tree->FindRecord(file.c_str()));

    PMessage drop('_DRP');
    drop.AddString("file", "/elsewhere/kick.wav");
    t.owner.calls.clear();
    for (const std::string& target : {t.one + "/gamma", t.one + "/Alpha"}) {
        const PPoint point = t.centreOf(t.row(target));
        UIWindowLocker locker(t.window, false);
        t.list()->MessageDropped(point, &drop);
    }
    // A folder gone from the disk cannot be read: it keeps "Reading folders..." in view,
    // where a drop does nothing, as below the rows.
    t.expand(t.one + "/Alpha");
    // Alpha has been read by now, so sub2 keeps its row although the folder is gone; expanding it
    // then makes the read fail.
    std::filesystem::remove_all(t.one + "/Alpha/sub2");
    t.expand(t.one + "/Alpha/sub2");
    EXPECT_EQ(t.rows(), "Alpha -\n"
                        "  only hidden +\n"
                        "  sub1\n"
                        "  sub2 -\n"
                        "    Reading folders...\n"
                        "beta\n"
                        "gamma +\n");
    // The placeholder cannot be found by path, so it is taken as the row right after its parent in
    // the list.
    UIListItem* reading = t.list()->ItemAt(t.list()->IndexOf(t.row(t.one + "/Alpha/sub2")) + 1);
    {
        const PPoint onReading = t.centreOf(reading);
        UIWindowLocker locker(t.window, false);
        t.list()->MessageDropped(onReading, &drop);
        t.list()->MessageDropped(PPoint(150, 235), &drop);
    }
    EXPECT_EQ(t.owner.calls, (std::vector<std::string>{"drop /elsewhere/kick.wav on " + t.one + "/gamma",
                                 "drop /elsewhere/kick.wav on " + t.one + "/Alpha"}));
}

// Expanding every row at once queues the unread folders for the reader thread; a tree
// destroyed while it reads stops and waits for it.
TEST(FolderTree, TheReaderThreadReadsManyRowsAndStopsWithTheTree)
{
    Tree t;
    t.open();
    {
        UIWindowLocker locker(t.window, false);
        t.list()->ExpandAll();
    }
    // ExpandAll returns before the folders are read, so the test waits for records from two
    // different folders. The lock is taken anew for each check, which lets the reader thread in
    // between.
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(t.window, false);
        return t.tree->FindRecord((t.one + "/gamma/g1").c_str()) != nullptr
            && t.tree->FindRecord((t.one + "/Alpha/sub1").c_str()) != nullptr;
    }));
    EXPECT_TRUE(WaitUntil([&] { return t.rows().find("  g1\n") != std::string::npos; }));
    // Each round closes the tree right after the previous ExpandAll, while folders may still be
    // queued. The lock ends with the round, before the next close(), and the last tree is closed
    // by ~Tree.
    for (int32 round = 0; round < 5; round++) {
        t.close();
        t.open();
        UIWindowLocker locker(t.window, false);
        t.list()->ExpandAll();
    }
}

} // namespace
