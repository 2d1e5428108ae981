// The known-folder table: its bounds, its rows and their folders following the XDG
// variables of the moment, and the look-ups by name and by CSIDL number.
#include <gtest/gtest.h>

#include <string>

#include "app/KnownFolders.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(KnownFolders, IndexOutsideTheTableLeavesTheTextsAlone)
{
    // Three different texts, so that a failed look-up that overwrote or swapped any of them would
    // show.
    PString identifier("keep 1"), path("keep 2"), name("keep 3");
    // One below the first index, the first past the end, and one far outside.
    for (int32 index : {-1, kKnownFolderCount, 1000}) {
        EXPECT_FALSE(GetKnownFolder(index, identifier, path, name));
        EXPECT_STREQ(identifier.String(), "keep 1");
        EXPECT_STREQ(path.String(), "keep 2");
        EXPECT_STREQ(name.String(), "keep 3");
    }
    struct Row {
        int32 index;
        const char* identifier;
        const char* name;
    };
    // Spot checks from the first row to the last ones, which would catch a row inserted or dropped
    // between them. Row 94 shows that the display name is stored separately: SkyDrive's is
    // "OneDrive".
    for (Row row : {Row{0, "FOLDERID_AccountPictures", "Account Pictures"},
             Row{19, "FOLDERID_Documents", "Documents"}, Row{94, "FOLDERID_SkyDrive", "OneDrive"},
             Row{110, "FOLDERID_Windows", "Windows"}}) {
        ASSERT_TRUE(GetKnownFolder(row.index, identifier, path, name));
        EXPECT_STREQ(identifier.String(), row.identifier);
        EXPECT_STREQ(name.String(), row.name);
    }
}

TEST(KnownFolders, FoldersFollowTheEnvironment)
{
    TempFolder temp;
    // Every base folder points into the temporary one, so the machine's own settings cannot
    // influence the results. The variables must be set before the first look-up.
    ScopedEnv home("HOME", temp / "home");
    ScopedEnv config("XDG_CONFIG_HOME", temp / "config");
    ScopedEnv data("XDG_DATA_HOME", temp / "data");
    ScopedEnv cache("XDG_CACHE_HOME", temp / "cache");
    ScopedEnv publicDocuments("PLIMO_PUBLIC_DOCUMENTS", temp / "shared");
    std::filesystem::create_directories(temp / "config");
    // Covers an entry relative to $HOME and an absolute one. Documents is left out on purpose, so
    // its case below has to fall back to "Documents" under the home folder.
    WriteFile(temp / "config/user-dirs.dirs",
        "XDG_MUSIC_DIR=\"$HOME/Klänge\"\nXDG_PICTURES_DIR=\"/srv/pictures\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/In\"\n");
    struct Case {
        const char* identifier;
        std::string path;
    };
    // Some rows derive from others: Screenshots lies below the configured pictures folder, so it
    // becomes /srv/pictures/Screenshots. Known rows without a folder, unknown identifiers and a
    // name lacking the "FOLDERID_" prefix all give an empty path.
    const Case cases[] = {
        {"FOLDERID_Music", temp / "home/Klänge"},
        {"FOLDERID_Pictures", "/srv/pictures"},
        {"FOLDERID_Screenshots", "/srv/pictures/Screenshots"},
        {"FOLDERID_Downloads", temp / "home/In"},
        {"FOLDERID_Documents", temp / "home/Documents"},
        {"FOLDERID_Profile", temp / "home"},
        {"FOLDERID_RoamingAppData", temp / "config"},
        {"FOLDERID_Startup", temp / "config/autostart"},
        {"FOLDERID_LocalAppData", temp / "data"},
        {"FOLDERID_Fonts", temp / "data/fonts"},
        {"FOLDERID_StartMenu", temp / "data/applications"},
        {"FOLDERID_RecycleBinFolder", temp / "data/Trash/files"},
        {"FOLDERID_InternetCache", temp / "cache"},
        {"FOLDERID_PublicDocuments", temp / "shared"},
        {"FOLDERID_CommonPrograms", "/usr/share/applications"},
        {"FOLDERID_UserProgramFiles", temp / "home/.local/bin"},
        {"FOLDERID_System", "/usr/bin"},
        {"FOLDERID_Windows", ""},
        {"FOLDERID_NoSuchFolder", ""},
        {"Music", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_STREQ(GetKnownFolderPath(c.identifier).String(), c.path.c_str());
    }
    // The listing's form answers the same rows.
    PString identifier, path, name;
    // Walks the whole table, so a row whose listed path differs from its look-up by name fails
    // here, including those with an empty path.
    for (int32 index = 0; index < kKnownFolderCount; ++index) {
        ASSERT_TRUE(GetKnownFolderForList(index, identifier, path, name));
        EXPECT_STREQ(path.String(), GetKnownFolderPath(identifier.String()).String());
    }
    EXPECT_STREQ(GetSpecialFolderPath(0x05).String(), (temp / "home/Documents").c_str());
    // The 0x8000 bit is ignored: 0x8005 without it is 0x05, Documents again. A number with no
    // folder, such as 0x3F, gives an empty text.
    EXPECT_STREQ(GetSpecialFolderPath(0x8005).String(), (temp / "home/Documents").c_str());
    EXPECT_STREQ(GetSpecialFolderPath(0x0D).String(), (temp / "home/Klänge").c_str());
    EXPECT_STREQ(GetSpecialFolderPath(0x3F).String(), "");

    // The same look-up succeeded above, so an empty answer now proves that the variable is read on
    // each call and not remembered. It comes last because the earlier checks need the variable.
    unsetenv("PLIMO_PUBLIC_DOCUMENTS");
    EXPECT_STREQ(GetKnownFolderPath("FOLDERID_PublicDocuments").String(), "");
}

} // namespace
