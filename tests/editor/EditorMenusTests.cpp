// The top bar's panels of an editor window, opened by their buttons: the tab sets (rows in
// the panel or in a list past ten, saving over a set and under a new name, the help bubble,
// removing after the question, folder names only), the new-tab panel's entries, and the
// favourites (empty, scrolling past fifteen, special tabs, Ctrl for a new window, removing,
// a drag resting on an entry).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/UIModernTabs.h"
#include "core/PMessage.h"
#include "tests/editor/EditorDropTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

// The modifiers a mouse press carries while Ctrl is held; here it is the last field of
// UIMouseButtonRecord.
constexpr int32 kCtrl = 2;
// The answers handed to QueueAnswer() for the removal question: 0 lets the set go, 1 keeps it.
constexpr int32 kYes = 0;
constexpr int32 kNo = 1;
// One wake-up interval of the window's timer service, 256 ms, in the microseconds the manual clock
// is advanced by.
constexpr int64 kTimerRound = 256000;

// Collects the elements of type T below the panel in the order FindIf() visits them; tests that
// use at(0) or at(1) depend on that order. The dynamic_cast also lets classes derived from T
// through.
template <class T>
std::vector<T*> allOf(UIElement* panel)
{
    std::vector<T*> found;
    panel->FindIf([&found](UIElement* element) {
        if (auto* typed = dynamic_cast<T*>(element))
            found.push_back(typed);
        // Answering false keeps the search going past a match; with true, FindIf() would stop at
        // the first one and the vector would hold a single element.
        return false;
    });
    return found;
}

// Answers the first button whose stored label is exactly this text, or nullptr. Labels are
// compared in their escaped form, so a set named "Mix [1]" has to be looked for as "Mix [[]1]". An
// empty text finds the first button without a label, which is how a favourite's remove button is
// reached.
UIButton* buttonLabelled(UIElement* panel, const std::string& label)
{
    for (UIButton* button : allOf<UIButton>(panel)) {
        if (label == button->Label())
            return button;
    }
    return nullptr;
}

// Looks at UILabel texts only; the caption of a button or of a label group is not found this way.
bool hasLabel(UIElement* panel, const std::string& text)
{
    for (UILabel* label : allOf<UILabel>(panel)) {
        if (text == label->Text())
            return true;
    }
    return false;
}

// Used with "Remove" to count the rows of the tab sets panel, as each set's row has one such
// button.
int32 countLabelled(UIElement* panel, const std::string& label)
{
    int32 count = 0;
    for (UIButton* button : allOf<UIButton>(panel))
        count += label == button->Label() ? 1 : 0;
    return count;
}

// Opens the panel of the button and answers its element (the top layer's).
UIElement* openPanel(EditorWindowFixture& f, UIButton* button)
{
    // The count is taken before the click so that exactly one added layer can be checked. The draw
    // pass comes before the element is handed out, so that tests find the panel laid out. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value; after a failure the caller gets whatever layer is on top.
    const int32 layers = f.window->CountLayers();
    button->Invoke(1);
    f.window->DrawPass();
    EXPECT_EQ(f.window->CountLayers(), layers + 1);
    return f.window->LayerAt(f.window->CountLayers() - 1)->element;
}

// Under the window lock: a panel may close on the window's looper meanwhile.
bool panelOpen(EditorWindowFixture& f, UIElement* panel)
{
    UIWindowLocker locker(f.window, false);
    // An id of 0 means that no layer holds the element, so the panel has been closed.
    return f.window->LayerIdContaining(panel) != 0;
}

// As opening the pop-up would: its menu built afresh, then the item chosen.
void choose(UIMenuField* popUp, const char* label)
{
    popUp->beforeOpenHandler(popUp->Menu());
    UIMenuItem* item = popUp->Menu()->FindItem(label);
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // choose() still run and may fail as well.
    ASSERT_NE(item, nullptr) << label;
    item->Callback()(item);
}

// The labels the strip's tab buttons show.
Strings stripLabels(EditorWindowFixture& f)
{
    Strings labels;
    // The strip is read under the window lock because the looper may change its tabs while the
    // test walks through them.
    UIWindowLocker locker(f.window, false);
    for (int32 i = 0; i < f.editor->tabStrip->CountTabs(); i++)
        labels.emplace_back(f.editor->tabStrip->TabAt(i)->button->Label());
    return labels;
}

// Builds a stored set with its tabs in the given order. Bit 0 of the value stands for showing
// folder names only, as the retitling test below shows by going from 6 to 7.
TabSet* setOf(const char* name, int32 value, const Strings& folders)
{
    auto* set = new TabSet(name, value);
    for (const std::string& folder : folders)
        set->tabs.Add(new TabSet::TabInfo(folder.c_str()));
    return set;
}

// Reads the folders in tab order, so a comparison also fails when the tabs were saved in another
// order.
Strings foldersOf(const TabSet& set)
{
    Strings folders;
    for (const TabSet::TabInfo* tab : set.tabs)
        folders.emplace_back(tab->folder.String());
    return folders;
}

TEST(EditorTabSetsMenuTest, PastTenSetsTheRowsScrollInAList)
{
    // Both sides of the limit are tried: ten sets lie directly in the panel, and the eleventh
    // moves all rows into a list. Each round has its own data root and window, so no set is
    // carried over.
    for (const int32 count : {10, 11}) {
        PrivateDataRoot root;
        EditorWindowFixture f;
        // The sets are stored before the panel is opened, because its rows are made from them at
        // that moment.
        for (int32 i = 0; i < count; i++)
            f.services.tabSets.emplace_back(setOf(PString::Format("Set %02d", i).String(), 0, {"/music"}));
        f.open();
        UIElement* panel = openPanel(f, f.editor->menuButton);
        // Holds for both layouts: the search goes down into the list too, so rows scrolled out of
        // view are counted.
        EXPECT_EQ(countLabelled(panel, "Remove"), count);
        const std::vector<UIList*> lists = allOf<UIList>(panel);
        if (count == 10) {
            EXPECT_TRUE(lists.empty());
            continue;
        }
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0]->CountItems(), 11);
        float width = 0, height = 0;
        lists[0]->GetPreferredSize(&width, &height);
        EXPECT_EQ(width, 240);
        EXPECT_EQ(height, 232);
        // The laid out height equals the preferred 232, so the panel neither stretches nor
        // squeezes the list, and further rows are reached through the scroll group around it.
        EXPECT_EQ(lists[0]->Frame().Height(), 232);
        ASSERT_NE(dynamic_cast<UIScrollGroup*>(lists[0]->Parent()), nullptr);
        EXPECT_STREQ(lists[0]->Parent()->Name(), "tabscroller");
    }
}

// Goes through both ways of saving: choosing the name of a stored set, which overwrites it, and
// entering a new name, which adds a set.
TEST(EditorTabSetsMenuTest, SavingReplacesASetOfTheNameAndNewNamesNeedText)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string a = f.makeFolder("a");
    const std::string b = f.makeFolder("b");
    f.services.tabSets.emplace_back(setOf("Drums", 0, {"/old"}));
    f.open();
    f.editor->OpenNewTab(a.c_str(), true);
    // A special tab among the folders shows that its "#" name is saved just like a path, at its
    // place between the two.
    f.editor->OpenNewTab("#drives", false);
    f.editor->OpenNewTab(b.c_str(), false);
    f.editor->tabs.value = 1;

    UIElement* panel = openPanel(f, f.editor->menuButton);
    std::vector<UIMenuField*> popUps = allOf<UIMenuField>(panel);
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_STREQ(popUps[0]->Label(), "Save tabs as...");
    choose(popUps[0], "Drums");
    // The size stays 1 because the set is replaced where it stood: its old "/old" tab is gone and
    // it has the window's three tabs and value instead. The window's own tab set takes over the
    // name too.
    ASSERT_EQ(f.services.tabSets.size(), 1u);
    EXPECT_EQ(foldersOf(*f.services.tabSets[0]), (Strings{a, "#drives", b}));
    EXPECT_EQ(f.services.tabSets[0]->value, 1);
    EXPECT_STREQ(f.editor->tabs.name.String(), "Drums");
    EXPECT_FALSE(panelOpen(f, panel));

    // The panel closed after the first save, so it has to be opened again, and the old element
    // must not be used for the second way.
    panel = openPanel(f, f.editor->menuButton);
    choose(allOf<UIMenuField>(panel).at(0), "New tabs preset...");
    UIElement* namePanel = f.window->LayerAt(f.window->CountLayers() - 1)->element;
    // The name prompt is a further layer above the menu panel. Had it not opened, the top layer
    // would still be the menu panel, and the lines below would search the wrong element.
    ASSERT_NE(namePanel, panel);
    UITextControl* name = allOf<UITextControl>(namePanel).at(0);
    // The save button is found by its place, as the second child of the row that holds the text
    // field.
    UIButton* save = dynamic_cast<UIButton*>(name->Parent()->ChildAt(1));
    ASSERT_NE(save, nullptr);
    // Saving with an empty field adds no set and leaves the prompt open, so the user can still
    // type a name.
    save->Invoke();
    EXPECT_EQ(f.services.tabSets.size(), 1u);
    EXPECT_TRUE(panelOpen(f, namePanel));
    name->SetText("Keys");
    save->Invoke();
    ASSERT_EQ(f.services.tabSets.size(), 2u);
    EXPECT_STREQ(f.services.tabSets[1]->name.String(), "Keys");
    EXPECT_EQ(foldersOf(*f.services.tabSets[1]), (Strings{a, "#drives", b}));
    // A successful save closes both layers, the prompt and the menu panel below it.
    EXPECT_FALSE(panelOpen(f, namePanel));
    EXPECT_FALSE(panelOpen(f, panel));
}

// An opening bracket starts a tag in these texts, so a literal one is written as "[[]"; the
// closing bracket stays as it is. "Mix [1]" therefore appears as "Mix [[]1]", while the stored
// names and folders keep the plain form.
TEST(EditorTabSetsMenuTest, ASetShowsItsTabsInItsHelpAndOpensInTheWindow)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string a = f.makeFolder("[a]");
    f.services.tabSets.emplace_back(setOf("Mix [1]", 1, {"#drives", a}));
    f.open();
    UIElement* panel = openPanel(f, f.editor->menuButton);
    UIButton* open = buttonLabelled(panel, "Mix [[]1]");
    ASSERT_NE(open, nullptr);
    // The help has the name in bold and then one indented line per tab: a special tab by its
    // title, a folder by its full path even though this set shows folder names only.
    EXPECT_STREQ(open->HelpText(), ("[b]Mix [[]1][/b]\n   Mounted Drives\n   " + f.files.Path() + "/[[]a]\n").c_str());
    open->Invoke();
    EXPECT_EQ(f.tabFolders(), (Strings{"#drives", a}));
    // The set's value of 1 is applied when it opens, so the strip shows "[[]a]" and not the whole
    // path.
    EXPECT_EQ(stripLabels(f), (Strings{"Mounted Drives", "[[]a]"}));
    EXPECT_FALSE(panelOpen(f, panel));
}

TEST(EditorTabSetsMenuTest, RemovingAsksAndOnlyYesRemoves)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    f.services.tabSets.emplace_back(setOf("Drums", 0, {"/d"}));
    f.services.tabSets.emplace_back(setOf("Keys", 0, {"/k"}));
    f.open();
    UIElement* panel = openPanel(f, f.editor->menuButton);
    // The answer is queued before the button is pressed, because the question is asked, and needs
    // its answer, while Invoke() runs.
    f.window->QueueAnswer(kNo);
    allOf<UIButton>(panel).at(1)->Invoke();
    EXPECT_EQ(f.services.tabSets.size(), 2u);
    EXPECT_EQ(countLabelled(panel, "Remove"), 2);
    f.window->QueueAnswer(kYes);
    // The first "Remove" belongs to the first row, which is why "Drums" goes and "Keys" stays.
    buttonLabelled(panel, "Remove")->Invoke();
    ASSERT_EQ(f.services.tabSets.size(), 1u);
    EXPECT_STREQ(f.services.tabSets[0]->name.String(), "Keys");
    // The set is gone when Invoke() returns, but its row is taken out later on the looper. The
    // empty onLooper() job makes each try wait for a turn of the looper before the buttons are
    // counted.
    EXPECT_TRUE(WaitUntil([&] { return f.onLooper([] {}) && countLabelled(panel, "Remove") == 1; }));
    EXPECT_EQ(buttonLabelled(panel, "Drums"), nullptr);
    EXPECT_TRUE(panelOpen(f, panel));
}

TEST(EditorTabSetsMenuTest, FolderNamesOnlyRetitlesTheTabsAndScrollsBack)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    std::vector<std::string> folders;
    // The long parent names make twelve tabs too wide for the strip, so that it can scroll; the
    // short last parts, such as "Loops 03", are what remains after the switch.
    for (int32 i = 0; i < 12; i++)
        folders.push_back(f.makeFolder(PString::Format("a rather long folder name %02d/Loops %02d", i, i).String()));
    f.open();
    for (const std::string& folder : folders)
        f.editor->OpenNewTab(folder.c_str(), false);
    // The strip must be laid out before its scroll button is used, and drawn again before the new
    // offset is read.
    f.window->DrawPass();
    f.editor->tabStrip->ScrollRightButton()->Invoke();
    f.window->DrawPass();
    // Without a real offset here, the check for 0 at the end would pass without showing anything.
    ASSERT_NE(f.editor->tabStrip->ScrollOffset(), 0);

    UIElement* panel = openPanel(f, f.editor->menuButton);
    UIButton* box = buttonLabelled(panel, "Display folder name only");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Value(), 0);
    // 6 has bit 0 clear and two other bits set. Ticking the box must set bit 0 alone, giving 7,
    // and keep the others.
    f.editor->tabs.value = 6;
    // The box gets its new value first, so that the handler run by Invoke() finds it ticked.
    box->SetValue(1);
    box->Invoke();
    EXPECT_EQ(f.editor->tabs.value, 7);
    EXPECT_EQ(stripLabels(f).at(3), "Loops 03");
    // The shorter titles need less room, so the strip goes back to its start and does not keep an
    // offset meant for the wide tabs.
    EXPECT_EQ(f.editor->tabStrip->ScrollOffset(), 0);
}

TEST(EditorAddTabMenuTest, EachEntryOpensItsTab)
{
    struct Case {
        const char* label;
        const char* folder;
    };
    const Case cases[] = {
        {"['hdsk'] Mounted Drives", "#drives"},
        {"['dele'] Trash", "#trash"},
        {"['hear'] Favourites", "#favourite"},
        {"['hist'] Last Closed Tabs", "#lastclosed"},
        {"['Wind'] Standard Folders", "#system"},
    };
    PrivateDataRoot root;
    EditorWindowFixture f;
    f.open();
    UIElement* panel = openPanel(f, f.editor->tabStrip->NewTabButton());
    // This entry is only checked to be present; the loop opens just the special tabs of the table.
    EXPECT_NE(buttonLabelled(panel, "['docu'] User Documents"), nullptr);
    Strings opened;
    for (const Case& c : cases) {
        panel = openPanel(f, f.editor->tabStrip->NewTabButton());
        UIButton* entry = buttonLabelled(panel, c.label);
        ASSERT_NE(entry, nullptr) << c.label;
        entry->Invoke();
        // Each entry appends a tab and makes it current, so after the second case the folders are
        // "#drives" and "#trash" and the current index is 1.
        opened.push_back(c.folder);
        EXPECT_EQ(f.tabFolders(), opened) << c.label;
        EXPECT_EQ(f.editor->tabStrip->CurrentTab(), int32(opened.size()) - 1) << c.label;
        EXPECT_FALSE(panelOpen(f, panel)) << c.label;
    }
}

// "Enter path..." hands over to the path prompt and the panel goes.
TEST(EditorAddTabMenuTest, EnterPathShowsThePathPrompt)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    f.open();
    // Counted before the panel opens. As the panel has gone by the time of the later comparison, a
    // higher count can only come from the prompt.
    const int32 layers = f.window->CountLayers();
    UIElement* panel = openPanel(f, f.editor->tabStrip->NewTabButton());
    UIButton* enterPath = buttonLabelled(panel, "Enter path...");
    ASSERT_NE(enterPath, nullptr);
    EXPECT_STREQ(enterPath->HelpText(), "Enter a path name from the keyboard");
    enterPath->Invoke();
    EXPECT_FALSE(panelOpen(f, panel));
    ASSERT_GT(f.window->CountLayers(), layers);
    UIElement* prompt = f.window->LayerAt(f.window->CountLayers() - 1)->element;
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(allOf<UITextControl>(prompt).size(), 1u);
    // Here the search may stop at the first match. The caption belongs to a UILabelGroup, which
    // hasLabel() does not look at.
    EXPECT_NE(prompt->FindIf([](UIElement* element) {
        auto* row = dynamic_cast<UILabelGroup*>(element);
        return row != nullptr && std::string(row->Label()) == "Open path:";
    }), nullptr);
}

TEST(EditorFavouritesMenuTest, WithoutFavouritesThePanelOffersTheCurrentFolder)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string a = f.makeFolder("a");
    f.open();
    f.editor->OpenNewTab(a.c_str(), true);
    UIElement* panel = openPanel(f, f.editor->favouritesButton);
    EXPECT_TRUE(hasLabel(panel, "(No favourite folders found)"));
    UIButton* add = buttonLabelled(panel, "Add current tab folder");
    ASSERT_NE(add, nullptr);
    add->Invoke();
    // The button stores the folder of the current tab and closes the panel, so the panel has to be
    // opened again to show the new entry and the button that removes it.
    EXPECT_EQ(f.services.favourites, Strings{a});
    EXPECT_FALSE(panelOpen(f, panel));

    panel = openPanel(f, f.editor->favouritesButton);
    ASSERT_NE(buttonLabelled(panel, a), nullptr);
    buttonLabelled(panel, "Remove current tab folder")->Invoke();
    EXPECT_TRUE(f.services.favourites.empty());

    // A special tab can be neither added nor removed.
    f.editor->OpenNewTab("#drives", true);
    panel = openPanel(f, f.editor->favouritesButton);
    EXPECT_EQ(buttonLabelled(panel, "Add current tab folder"), nullptr);
    EXPECT_EQ(buttonLabelled(panel, "Remove current tab folder"), nullptr);
}

TEST(EditorFavouritesMenuTest, PastFifteenFavouritesTheListScrolls)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    // The brackets in the names check the escaping as well; twenty entries are five more than the
    // list shows at once.
    for (int32 i = 0; i < 20; i++)
        f.services.favourites.push_back(PString::Format("/music/[%02d] folder", i).String());
    f.open();
    UIElement* panel = openPanel(f, f.editor->favouritesButton);
    const std::vector<UIList*> lists = allOf<UIList>(panel);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->CountItems(), 20);
    float width = 0, height = 0, rowWidth = 0, rowHeight = 0;
    lists[0]->GetPreferredSize(&width, &height);
    lists[0]->ItemAt(0)->Element()->GetPreferredSize(&rowWidth, &rowHeight);
    // The list asks for the height of fifteen rows, each with 2 added to its own preferred height,
    // however many there are. With rows 20 high that makes 330, while all twenty would need 440.
    EXPECT_EQ(height, (rowHeight + 2) * 15);
    EXPECT_STREQ(lists[0]->Parent()->Name(), "tabscroller");
    UIButton* first = buttonLabelled(panel, "/music/[[]00] folder");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->HelpText(), "[b]/music/[[]00] folder[/b]\n\nCtrl-click to open a new window");
}

TEST(EditorFavouritesMenuTest, EntriesOpenTabsOrWithCtrlWindows)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string a = f.makeFolder("a");
    const std::string b = f.makeFolder("b");
    f.services.favourites = {a, b};
    f.open();
    UIElement* panel = openPanel(f, f.editor->favouritesButton);
    buttonLabelled(panel, a)->Invoke();
    EXPECT_EQ(f.tabFolders(), Strings{a});
    EXPECT_FALSE(panelOpen(f, panel));

    panel = openPanel(f, f.editor->favouritesButton);
    UIButton* second = buttonLabelled(panel, b);
    // The click needs a real position, since Invoke() has no way to pass a modifier. The button's
    // frame is read under the lock because layout belongs to the window's looper.
    PPoint at;
    {
        UIWindowLocker locker(f.window, false);
        at = second->Frame().Center();
    }
    // The script is set before the press is delivered, so that it is ready for code that follows
    // the mouse: the pointer stays on the entry, first with the button down, then up.
    f.window->ScriptMouse({{at, 1}, {at, 0}});
    // Only the press carries Ctrl and the release does not, so the entry has to go by the
    // modifiers of the press.
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(at.x), int32(at.y), 1, 1, kCtrl});
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(at.x), int32(at.y), -1, 0, 0});
    ASSERT_TRUE(WaitUntil([&] { return !f.services.Calls().empty(); }));
    // The new window is requested from the services, which record the call; this window's tabs
    // stay as they were.
    EXPECT_EQ(f.services.Calls(), Strings{"window " + b + " at 24,24"});
    EXPECT_EQ(f.tabFolders(), Strings{a});
    EXPECT_TRUE(WaitUntil([&] { return !panelOpen(f, panel); }));
}

TEST(EditorFavouritesMenuTest, RemovingTheLastFavouriteLeavesAnEmptyList)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    f.services.favourites = {"/music/only"};
    f.open();
    UIElement* panel = openPanel(f, f.editor->favouritesButton);
    UIList* list = allOf<UIList>(panel).at(0);
    // A favourite's remove button has no text, so it is found by its empty label. No answer is
    // queued, unlike for tab sets: the favourite goes at once, and the panel stays open with an
    // empty list.
    buttonLabelled(panel, "")->Invoke();
    EXPECT_TRUE(f.services.favourites.empty());
    EXPECT_EQ(list->CountItems(), 0);
    EXPECT_TRUE(panelOpen(f, panel));
}

// A drag resting on an entry for "drag_over_menus_wait" (by the window's manual clock)
// opens its folder; the panel closes a moment later so that the drag can go on.
TEST(EditorMenusDragHoverTest, ADragRestingOnAnEntryOpensItsTab)
{
    struct Case {
        const char* name;
        bool favourites; // else the new-tab panel
        const char* label; // empty: the favourite folder
        const char* folder; // empty: the favourite folder
    };
    const Case cases[] = {
        {"favourite", true, "", ""},
        {"mounted drives", false, "['hdsk'] Mounted Drives", "#drives"},
    };
    // Each case starts with a new window and clock, so time spent resting in one cannot count for
    // the next.
    for (const Case& c : cases) {
        PrivateDataRoot root;
        EditorWindowFixture f;
        const std::string a = f.makeFolder("a");
        f.services.favourites = {a};
        // Switched before anything is opened, so that the wait passes only when the test advances
        // the clock.
        f.window->UseManualClockForTimers();
        f.open();
        UIElement* panel = openPanel(f, c.favourites ? f.editor->favouritesButton : f.editor->tabStrip->NewTabButton());
        UIButton* entry = buttonLabelled(panel, c.label[0] != 0 ? c.label : a);
        ASSERT_NE(entry, nullptr) << c.name;
        const std::string folder = c.folder[0] != 0 ? c.folder : a;
        PMessage dragged('_DRP');
        dragged.AddString("file", "/music/x.wav");
        {
            UIWindowLocker locker(f.window, false);
            // The entry is told directly that a drag has come over it. Nothing moves or leaves
            // afterwards, so the drag rests there.
            entry->MouseMoved(entry->Frame().Center(), UI_ENTERED, &dragged);
        }
        // The window's timer service wakes every 256 ms: the wait is over in the second round.
        ASSERT_TRUE(f.window->Clock().AdvanceAndSettle(kTimerRound));
        // After one round, 256 ms, no tab may have opened yet; after the second, at 512 ms, the
        // folder must be open. The later checks poll because the looper does the opening and
        // closing.
        EXPECT_EQ(f.tabFolders(), Strings{}) << c.name;
        ASSERT_TRUE(f.window->Clock().AdvanceAndSettle(kTimerRound));
        EXPECT_TRUE(WaitUntil([&] { return f.tabFolders() == Strings{folder}; })) << c.name;
        EXPECT_TRUE(WaitUntil([&] { return !panelOpen(f, panel); })) << c.name;
    }
}

} // namespace
