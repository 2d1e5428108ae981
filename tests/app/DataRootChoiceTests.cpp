// The data-root rule over temporary program, Documents and Public Documents folders: a
// portable "Plimo" beside the program, "RESOURCES.TXT" and its first line, and the
// Public copy used alone or merged into Documents.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "app/DataRootChoice.h"
#include "tests/support/TempFolder.h"
#include "files/FolderMerge.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Which of a case's temporary folders has to come out as the root; the test turns it into a path
// once those folders exist.
enum class Expected { Program, Documents, Public, ResourcesTarget };

// One start-up situation: what lies in the folders beforehand, the root to expect, and whether the
// merge has to be asked for.
struct DataRootCase {
    const char* name;
    bool plimoBesideProgram;
    const char* resources; // null: no file; "<dir>": a folder of that name; %s: the target
    bool plimoInPublic;
    bool plimoInDocuments;
    Expected root;
    bool migrated;
};

const DataRootCase kCases[] = {
    {"portable folder wins over RESOURCES.TXT", true, "%s\n", true, false, Expected::Program, false},
    {"RESOURCES.TXT path with CR LF", false, "%s\r\nsecond line\r\n", false, false,
        Expected::ResourcesTarget, false},
    {"RESOURCES.TXT path with LF only", false, "%s\n", false, false, Expected::ResourcesTarget,
        false},
    {"trailing spaces name no folder; Public is not looked at", false, "%s   ", true, false,
        Expected::Documents, false},
    {"unreadable RESOURCES.TXT", false, "<dir>", true, true, Expected::Documents, false},
    {"Plimo only in Public", false, nullptr, true, false, Expected::Public, false},
    {"Plimo in both: merged into Documents", false, nullptr, true, true, Expected::Documents, true},
    {"Plimo nowhere", false, nullptr, false, false, Expected::Documents, false},
};

// Sets fixed times because files written one right after the other could carry the same one, and
// the merge below depends on which is newer.
void setModified(const std::string& path, time_t when)
{
    utimbuf times{when, when};
    utime(path.c_str(), &times);
}

TEST(DataRootChoice, FollowsTheStartUpRule)
{
    for (const DataRootCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so no folder from an earlier row can sway the choice.
        TempFolder temp;
        std::string program = temp / "program", documents = temp / "Documents",
                    publicDocuments = temp / "Public", target = temp / "elsewhere";
        for (const std::string& folder : {program, documents, publicDocuments, target})
            std::filesystem::create_directories(folder);
        if (c.plimoBesideProgram)
            std::filesystem::create_directories(program + "/Plimo");
        // Null has to be ruled out before a std::string is made from it. A folder under the file's
        // name exists but cannot be read as a text.
        if (c.resources != nullptr && std::string(c.resources) == "<dir>") {
            std::filesystem::create_directories(program + "/RESOURCES.TXT");
        } else if (c.resources != nullptr) {
            char text[512];
            // The row's text is itself the format, so it may hold one %s for the target and no
            // other conversion.
            snprintf(text, sizeof(text), c.resources, target.c_str());
            WriteFile(program + "/RESOURCES.TXT", text);
        }
        // The times are crossed on purpose. For "settings" Public is newer, 2000000000 against
        // 1500000000; for "favourites" Documents is, 1500000000 against 1000000000. A merge that
        // simply preferred one side would get one of the two files wrong.
        if (c.plimoInPublic) {
            std::filesystem::create_directories(publicDocuments + "/Plimo/Settings");
            WriteFile(publicDocuments + "/Plimo/Settings/settings", "public, newer");
            WriteFile(publicDocuments + "/Plimo/Settings/favourites", "public, older");
            setModified(publicDocuments + "/Plimo/Settings/settings", 2000000000);
            setModified(publicDocuments + "/Plimo/Settings/favourites", 1000000000);
        }
        if (c.plimoInDocuments) {
            std::filesystem::create_directories(documents + "/Plimo/Settings");
            WriteFile(documents + "/Plimo/Settings/settings", "documents, older");
            WriteFile(documents + "/Plimo/Settings/favourites", "documents, newer");
            setModified(documents + "/Plimo/Settings/settings", 1500000000);
            setModified(documents + "/Plimo/Settings/favourites", 1500000000);
        }
        int migrations = 0;
        // The folders go in as program, Documents, Public. The merge is passed in as a callback,
        // so the test can count the calls and the choice itself moves no files.
        DataRootChoice choice = ChooseDataRoot(
            {PString(program.c_str()), PString(documents.c_str()), PString(publicDocuments.c_str())},
            [&] {
                ++migrations;
                // MoveOrMergeFolder reports success as 0, which is turned into the status the
                // callback has to return.
                return MoveOrMergeFolder((publicDocuments + "/Plimo").c_str(),
                           (documents + "/Plimo").c_str()) == 0 ? P_OK : P_ERROR;
            });
        std::string expected = c.root == Expected::Program ? program
            : c.root == Expected::Public                   ? publicDocuments
            : c.root == Expected::ResourcesTarget          ? target
                                                           : documents;
        EXPECT_STREQ(choice.root.String(), expected.c_str());
        EXPECT_EQ(choice.migrated, c.migrated);
        EXPECT_FALSE(choice.migrationFailed);
        // The callback runs once when a merge is due and not at all otherwise.
        EXPECT_EQ(migrations, c.migrated ? 1 : 0);
        if (c.migrated) {
            // Each file keeps its newer version, one from either side, and the Public folder is
            // gone, so the next start would find Documents alone.
            EXPECT_EQ(ReadFile(documents + "/Plimo/Settings/settings"), "public, newer");
            EXPECT_EQ(ReadFile(documents + "/Plimo/Settings/favourites"), "documents, newer");
            EXPECT_FALSE(std::filesystem::exists(publicDocuments + "/Plimo"));
        } else {
            // Nothing is created or copied while choosing.
            EXPECT_EQ(std::filesystem::exists(documents + "/Plimo"), c.plimoInDocuments);
            EXPECT_EQ(std::filesystem::exists(publicDocuments + "/Plimo"), c.plimoInPublic);
        }
    }
}

TEST(DataRootChoice, WithoutPublicDocumentsStepCIsSkipped)
{
    TempFolder temp;
    std::filesystem::create_directories(temp / "program");
    int migrations = 0;
    // An empty third path means there is no Public folder. Documents was not created either and is
    // still the answer, so the root that comes back need not exist yet. The callback would count a
    // call and report success, but it must not run.
    DataRootChoice choice = ChooseDataRoot(
        {PString((temp / "program").c_str()), PString((temp / "Documents").c_str()), PString()},
        [&] { return ++migrations, P_OK; });
    EXPECT_STREQ(choice.root.String(), (temp / "Documents").c_str());
    EXPECT_EQ(migrations, 0);
}

TEST(DataRootChoice, FailedMergeIsReportedAndKeepsDocuments)
{
    TempFolder temp;
    // Both Documents and Public need a "Plimo" folder, since only then is the merge asked for.
    for (const char* folder : {"program", "Documents/Plimo", "Public/Plimo"})
        std::filesystem::create_directories(temp / folder);
    DataRootChoice choice = ChooseDataRoot({PString((temp / "program").c_str()),
                                               PString((temp / "Documents").c_str()),
                                               PString((temp / "Public").c_str())},
        [] { return P_ERROR; });
    EXPECT_STREQ(choice.root.String(), (temp / "Documents").c_str());
    // The flag stays true although the callback failed: it tells that a merge was called for, and
    // migrationFailed tells how it ended. A caller has to look at both.
    EXPECT_TRUE(choice.migrated);
    EXPECT_TRUE(choice.migrationFailed);
}

} // namespace
