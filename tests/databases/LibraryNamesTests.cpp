// Group paths renamed plain and in file notation, the nested menus of group paths, and the
// folders of library files.
#include "music/databases/LibraryNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "tests/support/TempFolder.h"
#include "ui/widgets/UIPopUp.h"

namespace {

TEST(LibraryNames, ReplaceGroupPathPrefix)
{
    struct Case {
        bool plain;
        const char* path;
        const char* oldGroup;
        const char* newName;
        const char* expected; // null: the path is not in the group
    };
    const Case cases[] = {
        {true, "Drums\\Rock\\Fills", "Drums\\Rock", "Metal", "Drums\\Metal\\Fills"},
        {true, "Drums\\Rock", "Drums\\Rock", "Metal", "Drums\\Metal"},
        {true, "Drums\\Rockabilly", "Drums\\Rock", "Metal", nullptr},
        {true, "Drums", "Drums\\Rock", "Metal", nullptr},
        {true, "Rock\\Slow", "Rock", "Pop", "Pop\\Slow"},
        // A "/" is part of a group name, not a level.
        {true, "Waltz (3/4)\\Slow", "Waltz (3/4)", "Waltz (6/8)", "Waltz (6/8)\\Slow"},
        // In file notation the groups and the rest are written with "^" for "/".
        {false, "Waltz (3^4)\\Slow^Fast", "Waltz (3/4)", "Waltz (6/8)", "Waltz (6^8)\\Slow^Fast"},
        {false, "Odd\\Waltz (3^4)\\x", "Odd\\Waltz (3/4)", "A/B", "Odd\\A^B\\x"},
        {false, "Waltz (3/4)\\Slow", "Waltz (3/4)", "Waltz", nullptr},
        // New names that would lead out of the library are refused.
        {true, "Drums\\Rock\\Fills", "Drums\\Rock", "..", nullptr},
        {false, "Drums\\Rock\\Fills", "Drums\\Rock", ".", nullptr},
        {true, "Drums\\Rock\\Fills", "Drums\\Rock", "", nullptr},
        {true, "Drums\\Rock\\Fills", "Drums\\Rock", "x\\..\\..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.newName);
        char out[64] = "untouched";
        EXPECT_EQ(ReplaceGroupPathPrefix(c.plain, c.path, c.oldGroup, c.newName, out, sizeof out), c.expected != nullptr);
        EXPECT_STREQ(out, c.expected != nullptr ? c.expected : "");
    }
    // A result that does not fit is refused, never cut.
    char small[8];
    EXPECT_FALSE(ReplaceGroupPathPrefix(true, "Drums\\Rock\\Fills", "Drums\\Rock", "Metal", small, sizeof small));
    EXPECT_STREQ(small, "");
    char exact[18];
    EXPECT_TRUE(ReplaceGroupPathPrefix(true, "Drums\\Rock\\Fills", "Drums\\Rock", "Metal", exact, sizeof exact));
}

TEST(LibraryNames, SubmenusOfGroupPaths)
{
    UIPopUp menu;
    menu.AddItem(new UIMenuItem("Plain", uint32(0)));
    UIPopUp* b = GetSubmenuForPath("A\\B", &menu);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, &menu);
    EXPECT_EQ(menu.CountItems(), 2);
    UIMenuItem* a = menu.FindItem("A");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Submenu(), nullptr);
    EXPECT_EQ(a->Submenu()->CountItems(), 1);
    EXPECT_EQ(a->Submenu()->FindItem("B")->Submenu(), b);
    EXPECT_EQ(b->Supermenu(), a->Submenu());

    // Found again, also through runs of backslashes and a trailing one.
    EXPECT_EQ(GetSubmenuForPath("A\\B", &menu), b);
    EXPECT_EQ(GetSubmenuForPath("\\A\\\\B\\", &menu), b);
    EXPECT_EQ(menu.CountItems(), 2);
    EXPECT_EQ(GetSubmenuForPath("A", &menu), a->Submenu());
    EXPECT_EQ(GetSubmenuForPath("", &menu), &menu);
    EXPECT_EQ(GetSubmenuForPath(nullptr, &menu), &menu);

    // An item without a sub-menu is no group: a sub-menu of that label is added.
    UIPopUp* plain = GetSubmenuForPath("Plain", &menu);
    EXPECT_NE(plain, &menu);
    EXPECT_EQ(menu.CountItems(), 3);
    EXPECT_EQ(GetSubmenuForPath("Plain", &menu), plain);
}

TEST(LibraryNames, FoldersNamesAndSorting)
{
    testing_support::TempFolder folder;
    const std::string file = folder / "DB/Chords/Jazz/User.tfCHRD";
    EXPECT_EQ(CreateParentFolder(file.c_str()), P_OK);
    struct stat info;
    EXPECT_EQ(stat((folder / "DB/Chords/Jazz").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(CreateParentFolder("no-folder.tfCHRD"), P_OK);

    char name[] = "Waltz (3/4)\\Slow/Fast";
    EncodeGroupName(name);
    EXPECT_STREQ(name, "Waltz (3^4)\\Slow^Fast");

    const char* keys[] = {"tempo", "Name", "_id", "group", "Author"};
    std::sort(std::begin(keys), std::end(keys),
        [](const char* a, const char* b) { return CompareNamesIgnoringCase(&a, &b) < 0; });
    // Letters compare as upper case, so "_" (after "Z") sorts last.
    EXPECT_STREQ(keys[0], "Author");
    EXPECT_STREQ(keys[2], "Name");
    EXPECT_STREQ(keys[4], "_id");
}

} // namespace
