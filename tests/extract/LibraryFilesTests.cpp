// The user's library files of chord types, scales, progressions and phrases when they cannot
// be written: a store into a folder the user may not write answers a failed save (the record
// staying in the library, dirty, for a later save), one into a writable folder the count
// written, and a save with nothing to write 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/ChordDB.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// One kind of user library: how it is opened on a folder and how a record is stored in it.
struct LibraryKind {
    const char* name;
    // The file a store without a group writes.
    const char* fileName;
    std::function<std::unique_ptr<Database2>(const std::string& folder)> open;
    // Stores a new record of the name; the save's answer.
    std::function<int32(Database2& library, const char* name)> store;
};

const std::vector<LibraryKind>& libraryKinds()
{
    static const int16 kTriad[] = {0, 3, 8};
    static const int16 kSteps[] = {0, 1, 4, 5, 7, 8, 10};
    static const std::vector<LibraryKind> kinds = {
        {"chord types", "UserChords.tfCHRD",
            [](const std::string& folder) { return std::make_unique<ChordDB>(folder.c_str()); },
            [](Database2& library, const char* name) {
                auto* chord = new BasicChord(name, 3, kTriad, 0, -1, false);
                chord->shortNames = "odd";
                status_t saved = P_OK;
                return static_cast<ChordDB&>(library).AddChordRecord(chord, nullptr, false, &saved) != nullptr
                    ? saved
                    : Database2::kRefusedName;
            }},
        {"scales", "UserScales.tfSCAL",
            [](const std::string& folder) { return std::make_unique<ScaleDB>(folder.c_str()); },
            [](Database2& library, const char* name) {
                status_t saved = P_OK;
                return static_cast<ScaleDB&>(library).AddScaleRecord(new Scale(name, 7, kSteps), nullptr, false, &saved)
                        != nullptr
                    ? saved
                    : Database2::kRefusedName;
            }},
        {"progressions", "UserProgressions.tfCHPR",
            [](const std::string& folder) { return std::make_unique<ChordProgressionDB>(folder.c_str()); },
            [](Database2& library, const char* name) {
                auto* progression = new ChordProgression;
                progression->SetName(name);
                const BasicChord chord("Odd", 3, kTriad, 0, -1, false);
                progression->AddChord(&chord, 0, 1024);
                const int32 status = static_cast<ChordProgressionDB&>(library).StoreProgression(progression, nullptr);
                if (status == Database2::kRefusedName)
                    delete progression;
                return status;
            }},
        {"phrases", "Riff.tfPHRS",
            [](const std::string& folder) {
                auto library = std::make_unique<PhraseDB>(folder.c_str(), PhraseDB::kFilePattern);
                library->SetFolderAndLoad(folder.c_str());
                return library;
            },
            [](Database2& library, const char* name) {
                auto* riff = new PhraseDef;
                riff->name = name;
                riff->length = 512;
                riff->notes = PhraseNoteList(riff->length);
                status_t saved = P_OK;
                if (static_cast<PhraseDB&>(library).StorePhrase(false, riff, "", true, &saved) == nullptr) {
                    delete riff;
                    return Database2::kRefusedName;
                }
                return saved;
            }},
    };
    return kinds;
}

struct StoreCheck {
    const LibraryKind* kind;
    std::string folder;
};

// In a folder its user may not write; 0 when all is as it must be, else the failing step.
int storeIntoReadOnlyFolder(void* argument)
{
    const StoreCheck& check = *static_cast<const StoreCheck*>(argument);
    std::unique_ptr<Database2> library = check.kind->open(check.folder);
    const int32 before = library->CountRecords();
    const int32 status = check.kind->store(*library, "Riff");
    if (status >= 0)
        return 1;
    if (status == Database2::kRefusedName)
        return 2;
    // Held in memory, dirty: a later save that can write it does.
    Record2* record = library->FindRecord("Riff");
    if (record == nullptr || !record->dirty || library->CountRecords() != before + 1)
        return 3;
    if (library->SaveDirty() >= 0)
        return 4;
    if (testing_support::PathExists(check.folder + "/" + check.kind->fileName))
        return 5;
    return 0;
}

TEST(LibraryStores, AFailedWriteIsAnsweredAsOneAndTheRecordStaysDirty)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    for (const LibraryKind& kind : libraryKinds()) {
        SCOPED_TRACE(kind.name);
        TempFolder temp;
        // Root's folder, which the user nobody may enter but not write.
        const std::string folder = temp / "DB";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
        StoreCheck check{&kind, folder};
        const int result = testing_support::RunAsNobody(storeIntoReadOnlyFolder, &check);
        if (result == -1)
            GTEST_SKIP() << "cannot switch to the user nobody";
        EXPECT_EQ(result, 0);
    }
}

TEST(LibraryStores, AWrittenStoreAnswersTheCountAndNothingToWriteZero)
{
    for (const LibraryKind& kind : libraryKinds()) {
        SCOPED_TRACE(kind.name);
        TempFolder temp;
        std::unique_ptr<Database2> library = kind.open(temp.Path());
        EXPECT_EQ(library->SaveDirty(), 0) << "nothing to write";
        EXPECT_GT(kind.store(*library, "Riff"), 0);
        EXPECT_TRUE(testing_support::PathExists(temp / kind.fileName));
        EXPECT_FALSE(library->FindRecord("Riff")->dirty);
        EXPECT_EQ(library->SaveDirty(), 0) << "nothing to write after the store";
        EXPECT_EQ(kind.store(*library, ".."), Database2::kRefusedName);
    }
}

} // namespace
