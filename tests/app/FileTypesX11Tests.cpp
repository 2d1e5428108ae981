// The File Types page of the real program on an Xvfb server, started as a user starts it
// ("plimo '#settings'" with a fresh home): a new type edited in its editor's layer, an SVG
// icon picked in the icon editor's selector, a verb added in the verb editor whose program
// is chosen deep inside the programs menu built from the machine's own $PATH; at quit the
// file "filetypes" holds them. Screenshots are saved beside the test program
// (file_types_*.png) for a person to look at.
//
// The points clicked are window points of the page as this program lays it out in a
// 1100 x 900 window on a 1280 x 1024 screen with the default theme and font size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ExecutableScanner.h"
#include "app/ExecutablesMenu.h"
#include "core/PBuffer.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileTypesFile.h"
#include "tests/app/ProgramX11Test.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::WriteFile;

constexpr int kWidth = 1100;
constexpr int kHeight = 900;
constexpr int kScreenHeight = 1024;
// The first start opens a window on the drives beside the one the argument asks for.
constexpr size_t kFirstStartWindows = 2;

using Point = WindowPoint;

// "No" for popup help on the Preferences page, the first one shown: no help bubble comes
// over the rows clicked next.
constexpr Point kHelpNoButton{242, 767};
constexpr Point kFileTypesTab{195, 30};
constexpr Point kAddFileTypeButton{56, 881};
constexpr Point kAddVerbButton{140, 881};
// An empty part of the list: a click there closes the editor's layer.
constexpr Point kEmptyListPart{800, 600};
// In the file type editor's layer under the new type's row.
constexpr Point kMasksField{284, 123};
constexpr Point kDescriptionField{284, 150};
constexpr Point kSelectSVGButton{118, 252};
// The SVG selector's cell after its import button.
constexpr Point kFirstSVGCell{164, 296};
// In the verb editor's layer under the new verb's row.
constexpr Point kLabelField{314, 146};
constexpr Point kProgramsMenuButton{172, 173};
constexpr Point kApplyToPopUp{233, 353};
// Up from the last program of the biggest group: the item chosen.
constexpr int kStepsUpFromLast = 2;

constexpr const char* kCircle = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
                                "<circle cx='16' cy='16' r='14' fill='#e04040'/></svg>";

// The programs menu the verb editor offers for the session's home and this $PATH: the
// top-level index of its biggest group, and that group's paths in menu order.
struct ProgramsGroup {
    int32 index = -1;
    std::vector<std::string> paths;
};

ProgramsGroup biggestProgramsGroup(const std::string& home)
{
    ScopedEnv homeForScan("HOME", home);
    ExecutableScanner scanner(ExecutableScanner::ProgramFolders());
    ProgramsGroup biggest;
    if (!scanner.WaitUntilFinished(120000))
        return biggest;
    UIPopUp menu;
    FillExecutablesMenu(menu, scanner.Paths());
    for (int32 i = 0; i < menu.CountItems(); i++) {
        UIPopUp* group = menu.ItemAt(i)->Submenu();
        if (group == nullptr || group->CountItems() <= int32(biggest.paths.size()))
            continue;
        biggest.index = i;
        biggest.paths.clear();
        for (int32 j = 0; j < group->CountItems(); j++)
            biggest.paths.emplace_back(group->ItemAt(j)->Value().StringValue().String());
    }
    return biggest;
}

std::vector<std::unique_ptr<FileActionsAndIcon>> readFileTypes(const std::string& path)
{
    std::vector<std::unique_ptr<FileActionsAndIcon>> types;
    PBuffer file;
    EXPECT_EQ(file.ReadFromFile(path.c_str()), P_OK) << path;
    EXPECT_EQ(ReadFileTypes(file, types), kFileTypesWhole);
    return types;
}

class FileTypesOnX11 : public ProgramX11Test {
protected:
    void SetUp() override
    {
        ProgramX11Test::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directories(fProgram.DataFolder() + "/SVG");
        WriteFile(fProgram.DataFolder() + "/SVG/circle.svg", kCircle);
        ASSERT_TRUE(fProgram.Start({"#settings"}, kFirstStartWindows, kWidth, kHeight)) << "no settings window";
        click(kHelpNoButton, "\"No\" for popup help");
    }
};

TEST_F(FileTypesOnX11, ATypeWithAnIconAndAVerbIsEditedInItsLayersAndSaved)
{
    click(kFileTypesTab, "the File Types tab");
    EXPECT_TRUE(fProgram.Screenshot("file_types_page"));

    // A new type opens its editor in a layer under its row.
    click(kAddFileTypeButton, "Add file type");
    EXPECT_TRUE(fProgram.Screenshot("file_types_type_editor"));
    typeInto(kMasksField, "*.plimotest");
    typeInto(kDescriptionField, "Test sounds");

    // The icon editor's selector shows the SVG files as a grid in a layer of its own; a
    // cell becomes the type's icon.
    click(kSelectSVGButton, "the SVG icon button");
    EXPECT_TRUE(fProgram.Screenshot("file_types_svg_selector"));
    click(kFirstSVGCell, "the SVG cell");
    EXPECT_TRUE(fProgram.Screenshot("file_types_type_editor_with_icon"));
    click(kEmptyListPart, "a click beside the type editor");
    EXPECT_TRUE(fProgram.Screenshot("file_types_new_type"));

    // A verb for the type, still selected; its program is chosen with the keys deep in the
    // biggest group of the programs menu, which holds the programs of this $PATH.
    const ProgramsGroup group = biggestProgramsGroup(fProgram.Home().Path());
    ASSERT_GE(group.index, 0) << "no group of programs on this $PATH";
    ASSERT_GT(group.paths.size(), size_t(kStepsUpFromLast));
    click(kAddVerbButton, "Add verb");
    EXPECT_TRUE(fProgram.Screenshot("file_types_verb_editor"));
    typeInto(kLabelField, "Play test");
    openMenu(kProgramsMenuButton);
    std::vector<std::string> keys = {"Home"};
    keys.insert(keys.end(), size_t(group.index), "Down");
    keys.emplace_back("Right");
    keys.emplace_back("End");
    keys.insert(keys.end(), kStepsUpFromLast, "Up");
    for (const std::string& key : keys)
        ASSERT_TRUE(fProgram.Key(key));
    fProgram.WaitForStill(fProgram.Screen());
    EXPECT_TRUE(fProgram.ScreenshotOfScreen("file_types_programs_menu"));
    chooseWithKeys({"Return"});
    openMenu(kApplyToPopUp);
    chooseWithKeys({"End", "Up", "Return"});
    EXPECT_TRUE(fProgram.Screenshot("file_types_verb_editor_filled"));
    click(kEmptyListPart, "a click beside the verb editor");
    EXPECT_TRUE(fProgram.Screenshot("file_types_type_with_verb"));
    ASSERT_EQ(fProgram.Quit(), 0);

    // The file types file holds the type as edited.
    const auto types = readFileTypes(fProgram.DataFolder() + "/Settings/filetypes");
    const auto edited = std::find_if(types.begin(), types.end(),
        [](const std::unique_ptr<FileActionsAndIcon>& type) { return std::string(type->masks.String()) == "*.plimotest"; });
    ASSERT_NE(edited, types.end()) << "no type *.plimotest among " << types.size();
    const FileActionsAndIcon& type = **edited;
    EXPECT_STREQ(type.description.String(), "Test sounds");
    EXPECT_EQ(type.icon.kind, IconRepresentation::kSVGFileIcon);
    EXPECT_STREQ(type.icon.name.String(), "circle.svg");
    ASSERT_EQ(type.actions.size(), 1u);
    EXPECT_STREQ(type.actions[0]->label.String(), "Play test");
    EXPECT_STREQ(type.actions[0]->command.String(), group.paths[group.paths.size() - 1 - kStepsUpFromLast].c_str());
    EXPECT_STREQ(type.actions[0]->arguments.String(), "{file}");
    EXPECT_EQ(type.actions[0]->selectionCondition, 130) << "\"At least 2 selected files\"";
}

// The biggest group of programs (well over a thousand on a usual system) is a menu level
// far taller than the screen, and than any window SDL makes: it opens in a window of the
// screen's height less a margin that shows a band of its items between two scroll arrows.
// The wheel scrolls it, resting on an arrow scrolls it back to the top, Page Down moves a
// page down it, and an item deep in it, reached by typing its name, becomes the verb's
// program.
TEST_F(FileTypesOnX11, TheBiggestProgramsGroupOpensInAScrollingMenuWindowOfItsOwn)
{
    const ProgramsGroup group = biggestProgramsGroup(fProgram.Home().Path());
    ASSERT_GE(group.index, 0) << "no group of programs on this $PATH";
    if (group.paths.size() < kScreenHeight / 20)
        GTEST_SKIP() << "no group of programs on this $PATH is taller than the screen";
    const int32 deep = int32(group.paths.size() / 2);
    click(kFileTypesTab, "the File Types tab");
    click(kAddFileTypeButton, "Add file type");
    click(kEmptyListPart, "a click beside the type editor");
    click(kAddVerbButton, "Add verb");
    typeInto(kLabelField, "Deep program");
    openMenu(kProgramsMenuButton);
    ASSERT_TRUE(fProgram.Key("Home"));
    ASSERT_TRUE(fProgram.Key("Down", group.index));
    ASSERT_TRUE(fProgram.Key("Right"));
    ASSERT_TRUE(fProgram.WaitForShown("menu", 2)) << "the group's menu has no window";
    const Window groupWindow = fProgram.ShownWindows("menu")[1];
    const WindowPicture opened = fProgram.WaitForStill(groupWindow);
    EXPECT_TRUE(fProgram.ScreenshotOfScreen("file_types_programs_group"));
    ASSERT_FALSE(opened.pixels.empty());
    EXPECT_LE(opened.height, kScreenHeight);
    EXPECT_GE(opened.height, kScreenHeight - 32);
    // The centre pixels of the scroll arrows: alike while both can scroll, the top one
    // greyed at the top.
    const auto arrowsAlike = [&](const WindowPicture& picture) {
        return picture.At(picture.width / 2, 9) == picture.At(picture.width / 2, picture.height - 9);
    };
    EXPECT_FALSE(arrowsAlike(opened)) << "no greyed up arrow at the top";

    // Three wheel notches down over the band scroll it.
    ASSERT_TRUE(fProgram.MoveTo(groupWindow, opened.width / 2, opened.height / 2));
    const WindowPicture pointed = fProgram.WaitForStill(groupWindow);
    for (int notch = 0; notch < 3; notch++)
        ASSERT_TRUE(fProgram.ClickHere(5));
    const WindowPicture wheeled = fProgram.WaitForChange(groupWindow, pointed);
    ASSERT_FALSE(wheeled.pixels.empty()) << "the wheel scrolled nothing";
    EXPECT_GT(wheeled.CountDifferent(pointed, 0, 20, wheeled.width, wheeled.height - 20), 1000);
    EXPECT_TRUE(arrowsAlike(wheeled));
    EXPECT_TRUE(fProgram.ScreenshotOfScreen("file_types_programs_group_wheeled"));

    // Resting on the up arrow scrolls back to the top.
    ASSERT_TRUE(fProgram.MoveTo(groupWindow, wheeled.width / 2, 8));
    ASSERT_TRUE(fProgram.WaitForPicture(groupWindow, [&](const WindowPicture& picture) { return !arrowsAlike(picture); }))
        << "resting on the up arrow did not scroll to the top";

    // Off the menus, Right gives the keys to the group at its first item.
    ASSERT_TRUE(fProgram.MoveTo(kWidth - 20, kHeight - 20));
    ASSERT_TRUE(fProgram.Key("Right"));
    // Page Down moves the highlight a page down the group, and the band with it; Home
    // brings it back to the first item.
    const WindowPicture first = fProgram.WaitForStill(groupWindow);
    ASSERT_TRUE(fProgram.Key("Next"));
    const WindowPicture paged = fProgram.WaitForChange(groupWindow, first);
    ASSERT_FALSE(paged.pixels.empty()) << "Page Down moved nothing";
    EXPECT_TRUE(arrowsAlike(paged)) << "Page Down left the band at the top";
    EXPECT_TRUE(fProgram.ScreenshotOfScreen("file_types_programs_group_paged"));
    // The item half way down is reached by typing its name.
    ASSERT_TRUE(fProgram.Key("Home"));
    const WindowPicture home = fProgram.WaitForStill(groupWindow);
    ASSERT_TRUE(fProgram.Type(std::filesystem::path(group.paths[size_t(deep)]).filename().string()));
    EXPECT_FALSE(fProgram.WaitForChange(groupWindow, home).pixels.empty()) << "typing moved nothing";
    fProgram.WaitForStill(fProgram.Screen());
    EXPECT_TRUE(fProgram.ScreenshotOfScreen("file_types_programs_group_deep"));
    chooseWithKeys({"Return"});
    EXPECT_TRUE(fProgram.Screenshot("file_types_verb_with_deep_program"));
    ASSERT_EQ(fProgram.Quit(), 0);
    const auto types = readFileTypes(fProgram.DataFolder() + "/Settings/filetypes");
    const FileAction* verb = nullptr;
    for (const auto& type : types) {
        for (const auto& action : type->actions)
            verb = std::string(action->label.String()) == "Deep program" ? action.get() : verb;
    }
    ASSERT_NE(verb, nullptr) << "no verb \"Deep program\" among " << types.size() << " types";
    EXPECT_STREQ(verb->command.String(), group.paths[size_t(deep)].c_str());
}

} // namespace
