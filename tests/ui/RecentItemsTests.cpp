// Recent entries: at most fifteen kept, newest shown first, case duplicates dropped, the
// list kept in the parent Context's state through a settings file, the clear item, and
// the menu a window shows.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "core/Context.h"
#include "core/PMessage.h"
#include "core/SettingsFile.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/MenuTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/RecentItems.h"
#include "ui/widgets/RecentItemsMenu.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIPopUp.h"

namespace {

std::vector<std::string> texts(const std::vector<PString>& entries)
{
    std::vector<std::string> result;
    for (const PString& entry : entries)
        result.push_back(entry.String());
    return result;
}

std::vector<std::string> labels(UIPopUp& menu)
{
    std::vector<std::string> result;
    for (int32 i = 0; i < menu.CountItems(); i++)
        result.push_back(menu.ItemAt(i)->Label());
    return result;
}

// A root over its own state and one recent list below it.
struct Tree {
    Tree() : root(&state, "root", false, 0), recent(new RecentItemsHandler("enterpath", &root)) {}
    ~Tree() { root.ReleaseChildren(); }
    PMessage state;
    Context root;
    RecentItemsHandler* recent; // released by the root
};

} // namespace

TEST(RecentItems, KeepsTheLastFifteenAndShowsTheNewestFirst)
{
    Tree tree;
    for (int32 i = 1; i <= 16; i++)
        tree.recent->Add(PString::Format("take %d", i).String());
    std::vector<std::string> entries = texts(tree.recent->Entries());
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries.front(), "take 2");
    EXPECT_EQ(entries.back(), "take 16");

    UIPopUp menu;
    menu.AddItems("stale");
    tree.recent->SetupMenu(&menu);
    std::vector<std::string> shown = labels(menu);
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[0], "Recent entries:");
    EXPECT_FALSE(menu.ItemAt(0)->IsEnabled());
    EXPECT_EQ(shown[1], "take 16");
    EXPECT_EQ(shown[15], "take 2");
}

TEST(RecentItems, ATextDifferingOnlyInCaseIsNotStoredAgain)
{
    Tree tree;
    tree.recent->Add("Kick.wav");
    tree.recent->Add("Snare.wav");
    tree.recent->Add("KICK.WAV");
    EXPECT_EQ(texts(tree.recent->Entries()), (std::vector<std::string>{"Kick.wav", "Snare.wav"}));
    // Nothing from nothing.
    tree.recent->Add(nullptr);
    EXPECT_EQ(tree.recent->Entries().size(), 2u);
}

TEST(RecentItems, SurviveASettingsRoundTripInTheParentsState)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "Settings";
    {
        Tree tree;
        tree.recent->Add("/home/me/Samples");
        tree.recent->Add("/home/me/Loops [old]");
        ASSERT_EQ(WriteSettingsFile(path.c_str(), tree.state), P_OK);
    }
    PMessage settings;
    ASSERT_EQ(ReadSettingsFile(path.c_str(), settings), P_OK);
    Context root(&settings, "root", false, 0);
    auto* recent = new RecentItemsHandler("enterpath", &root);
    EXPECT_EQ(texts(recent->Entries()),
        (std::vector<std::string>{"/home/me/Samples", "/home/me/Loops [old]"}));
    // Another name has a list of its own.
    auto* other = new RecentItemsHandler("renamepattern", &root);
    EXPECT_TRUE(other->Entries().empty());
    root.ReleaseChildren();
}

TEST(RecentItems, GoAnswersTheChosenEntryOrClearsTheList)
{
    Tree tree;
    tree.recent->Add("first");
    tree.recent->Add("second");
    tree.recent->Add("third");
    auto* window = new ChoosingWindow();
    // The menu: caption, newest first, a separator and the clear item.
    window->chooser = [](UIPopUp* menu) { return menu->ItemAt(2); };
    const char* chosen = tree.recent->Go(PPoint(5, 5), window, nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen, "second");
    EXPECT_EQ(window->shown, (std::vector<std::string>{"Recent entries:", "third", "second",
                                 "first", "-", "Clear recent entries"}));

    window->chooser = [](UIPopUp*) { return nullptr; };
    EXPECT_EQ(tree.recent->Go(PPoint(5, 5), window, nullptr), nullptr);
    EXPECT_EQ(tree.recent->Entries().size(), 3u);

    window->chooser = [](UIPopUp* menu) { return menu->ItemAt(menu->CountItems() - 1); };
    EXPECT_EQ(tree.recent->Go(PPoint(5, 5), window, nullptr), nullptr);
    EXPECT_TRUE(tree.recent->Entries().empty());
    window->chooser = nullptr;
    tree.recent->Go(PPoint(5, 5), window, nullptr);
    EXPECT_EQ(window->shown,
        (std::vector<std::string>{"Recent entries:", "-", "Clear recent entries"}));
    delete window;
}

TEST(RecentItems, TheMenuButtonListsTheEntriesEachTimeItOpens)
{
    MenuWindowFixture f;
    PMessage state;
    Context settings(&state, "settings", false, 0);
    auto* button = f.place(new RecentItemsMenu("enterpath", &settings), 40, 24);
    EXPECT_EQ(button->LayoutRuleCode(0), UI_SET_PREFW | UI_TO_PREFH);
    EXPECT_EQ(button->LayoutRuleCode(1), UI_SET_MAXW | UI_TO_PREFH);
    button->Handler()->Add("/loops");
    const PRect face = MenuFaceRect(*button);
    button->MouseDown(PPoint(face.left + 2, face.top + 2), 1, 1, 0);
    EXPECT_EQ(f.window->shown, (std::vector<std::string>{"Recent entries:", "/loops"}));
    button->Handler()->Add("/one shots");
    button->MouseDown(PPoint(face.left + 2, face.top + 2), 1, 1, 0);
    EXPECT_EQ(f.window->shown,
        (std::vector<std::string>{"Recent entries:", "/one shots", "/loops"}));
    settings.ReleaseChildren();
}
