// The user's library files of chord types, scales, progressions and phrases when they cannot
// be written: a store into a folder the user may not write answers a failed save (the record
// staying in the library, dirty, for a later save), one into a writable folder the count
// written, and a save with nothing to write 0. And when they did not read whole: for each
// damage (cut by one byte, half, emptied, garbage, the first byte, a block header with huge
// sizes, 16 bytes in the middle) and each kind of file (the packed chord-type, scale and
// progression libraries, a plain-text one), what the start-up load reads, what it tells
// the user, the copy kept and what later stores write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/FileFunctions.h"
#include "core/ManualClock.h"
#include "extract/EngineDatabases.h"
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

constexpr int32 kRecordsWritten = 40;

std::string recordName(int32 index)
{
    char name[16];
    std::snprintf(name, sizeof name, "Record %02d", int(index));
    return name;
}

// The user's library of a kind, as the start-up load finds it in the data folder's "DB".
struct DamagedKind {
    const char* name;
    const char* fileName;
    // The bytes of a library of kRecordsWritten records, made in the folder.
    std::function<std::string(const std::string& folder)> make;
    // The library the start-up load made of the file, and how to store one more record in it.
    std::function<Database2*()> loaded;
    const LibraryKind* store;
    // What distinguishes the records, so that a record read is the one written: of a record
    // read, and of the index-th written.
    std::function<std::string(const Record2*)> content;
    std::function<std::string(int32 index)> written;
    bool packed;
};

std::string chordContent(const Record2* record)
{
    const auto* chord = static_cast<const BasicChord*>(record->object);
    std::string text;
    for (int32 i = 0; chord != nullptr && i < chord->noteCount; ++i)
        text += std::to_string(chord->notes[i]) + " ";
    return text;
}

// The creation stamps of the records are the same every run, and so the bytes.
ManualClock& fixedClock()
{
    static ManualClock clock;
    return clock;
}

std::string makeChordLibrary(const std::string& folder)
{
    ChordDB writer(folder.c_str());
    writer.SetClock(&fixedClock());
    for (int32 i = 1; i <= kRecordsWritten; ++i) {
        const int16 notes[] = {0, 4, 7, int16(12 + i)};
        auto* chord = new BasicChord(recordName(i).c_str(), 4, notes, 0, -1, false);
        chord->shortNames = "r" + std::to_string(i);
        writer.AddChordRecord(chord, nullptr, false);
    }
    return testing_support::ReadFile(folder + "/UserChords.tfCHRD");
}

std::string makePlainChordLibrary(const std::string&)
{
    std::string text = std::string("#") + Database2::kHeaderComment + "\r\n";
    for (int32 i = 1; i <= kRecordsWritten; ++i)
        text += "name=\"" + recordName(i) + "\"; shortname=\"r" + std::to_string(i) + "\"; notes=0,4,7,"
            + std::to_string(12 + i) + "; \r\n";
    return text;
}

std::string makeScaleLibrary(const std::string& folder)
{
    ScaleDB writer(folder.c_str());
    writer.SetClock(&fixedClock());
    for (int32 i = 1; i <= kRecordsWritten; ++i) {
        const int16 notes[] = {0, 1, int16(1 + i % 10)};
        writer.AddScaleRecord(new Scale(recordName(i).c_str(), 3, notes), nullptr, false);
    }
    return testing_support::ReadFile(folder + "/UserScales.tfSCAL");
}

std::string scaleContent(const Record2* record)
{
    const auto* scale = static_cast<const Scale*>(record->object);
    return scale != nullptr && scale->CountNotes() == 3 ? std::to_string(scale->NoteAt(2)) : "?";
}

std::string makeProgressionLibrary(const std::string& folder)
{
    ChordProgressionDB writer(folder.c_str());
    writer.SetClock(&fixedClock());
    static const int16 kTriad[] = {0, 4, 7};
    for (int32 i = 1; i <= kRecordsWritten; ++i) {
        auto* progression = new ChordProgression;
        progression->SetName(recordName(i).c_str());
        const BasicChord chord("Major", 3, kTriad, 0, -1, false);
        progression->AddChord(&chord, 0, 256 * i);
        writer.StoreProgression(progression, nullptr);
    }
    return testing_support::ReadFile(folder + "/UserProgressions.tfCHPR");
}

std::string progressionContent(const Record2* record)
{
    const auto* progression = static_cast<const ChordProgression*>(record->object);
    return progression != nullptr && progression->CountChords() == 1
        ? std::to_string(progression->GetChord(0)->length)
        : "?";
}

std::string writtenChord(int32 index)
{
    return "0 4 7 " + std::to_string(12 + index) + " ";
}

std::string writtenScale(int32 index)
{
    return std::to_string(1 + index % 10);
}

std::string writtenProgression(int32 index)
{
    return std::to_string(256 * index);
}

Database2* loadedChordTypes()
{
    return EngineChordDB();
}

const std::vector<DamagedKind>& damagedKinds()
{
    static const std::vector<DamagedKind> kinds = {
        {"packed chord types", "UserChords.tfCHRD", makeChordLibrary, loadedChordTypes, &libraryKinds()[0],
            chordContent, writtenChord, true},
        {"packed scales", "UserScales.tfSCAL", makeScaleLibrary, [] { return static_cast<Database2*>(GetScaleDB()); },
            &libraryKinds()[1], scaleContent, writtenScale, true},
        {"packed progressions", "UserProgressions.tfCHPR", makeProgressionLibrary,
            [] { return static_cast<Database2*>(GetChordProgressionDB()); }, &libraryKinds()[2], progressionContent,
            writtenProgression, true},
        {"plain-text chord types", "UserChords.tfCHRD", makePlainChordLibrary, loadedChordTypes, &libraryKinds()[0],
            chordContent, writtenChord, false},
    };
    return kinds;
}

// Bytes no library holds, the same every run.
std::string garbage(size_t count)
{
    std::string bytes(count, 0);
    uint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return bytes;
}

struct Damage {
    const char* name;
    std::function<void(std::string& bytes)> apply;
    bool packedOnly;
    // Whether the records read are those written: a stream damaged in its middle inflates to
    // wrong bytes until zlib meets a code it cannot read.
    bool exact;
    // How many of the records the load reads: -1 some but not all, -2 none to some.
    int32 packedRead;
    int32 plainRead;
    // Whether the plain-text file still reads whole.
    bool plainWhole;
};

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> list = {
        {"cut by one byte", [](std::string& bytes) { bytes.pop_back(); }, false, true, kRecordsWritten, kRecordsWritten,
            true},
        // Half a stream gives what its first half holds: for a text as repetitive as the scales'
        // that may end within the header.
        {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, false, true, -2, -1, false},
        {"emptied", [](std::string& bytes) { bytes.clear(); }, false, true, 0, 0, false},
        {"garbage", [](std::string& bytes) { bytes = garbage(bytes.size()); }, false, true, 0, 0, false},
        {"first byte", [](std::string& bytes) { bytes[0] = char(bytes[0] ^ 0xFF); }, false, true, 0, 0, false},
        {"block header with huge sizes",
            [](std::string& bytes) { std::fill(bytes.begin() + 4, bytes.begin() + 12, char(0xFF)); }, true, true, 0, 0,
            false},
        {"16 bytes in the middle",
            [](std::string& bytes) { bytes.replace(bytes.size() / 2, 16, garbage(16)); }, true, false, -2, 0, false},
    };
    return list;
}

// The records of the file, in the library's order.
std::vector<Record2*> recordsOf(const Database2& library, const std::string& path)
{
    std::vector<Record2*> records;
    library.CollectRecordsOfFile(records, path.c_str());
    return records;
}

TEST(DamagedLibraries, ReadWhatReadsKeepACopyBeforeTheFirstWriteAndTellTheUserOnce)
{
    for (const DamagedKind& kind : damagedKinds()) {
        for (const Damage& damage : damages()) {
            if (damage.packedOnly && !kind.packed)
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
            TempFolder program;
            TempFolder data;
            const std::string folder = data / "DB";
            fs::create_directories(folder);
            TempFolder scratch;
            std::string bytes = kind.make(scratch.Path());
            ASSERT_GT(bytes.size(), 100u);
            damage.apply(bytes);
            const std::string path = folder + "/" + kind.fileName;
            testing_support::WriteFile(path, bytes);
            const std::string copy = DamagedCopyPath(path.c_str()).String();
            const int32 expected = kind.packed ? damage.packedRead : damage.plainRead;
            const bool whole = !kind.packed && damage.plainWhole;

            LoadEngineDatabases(program.Path().c_str(), data.Path().c_str(), nullptr);
            Database2* library = kind.loaded();
            ASSERT_NE(library, nullptr);
            // What is read: the records before the damage, each as it was written.
            const std::vector<Record2*> read = recordsOf(*library, path);
            const int32 count = int32(read.size());
            std::vector<std::string> readNames;
            for (const Record2* record : read)
                readNames.emplace_back(record->name.String());
            if (expected == -1) {
                EXPECT_GT(count, 0);
                EXPECT_LT(count, kRecordsWritten);
            } else if (expected == -2) {
                EXPECT_LT(count, kRecordsWritten);
            } else {
                EXPECT_EQ(count, expected);
            }
            for (int32 i = 0; i < count && damage.exact; ++i) {
                EXPECT_EQ(read[size_t(i)]->name.String(), recordName(i + 1));
                EXPECT_EQ(kind.content(read[size_t(i)]), kind.written(i + 1)) << read[size_t(i)]->name.String();
            }
            // The message, once.
            const std::vector<PString> notices = TakeEngineLibraryNotices();
            int32 naming = 0;
            for (const PString& notice : notices) {
                if (std::string(notice.String()).find(path) == std::string::npos)
                    continue;
                ++naming;
                EXPECT_NE(std::string(notice.String()).find("could not be read whole (" + std::to_string(count) + " record"),
                    std::string::npos)
                    << notice.String();
                EXPECT_NE(std::string(notice.String()).find(copy), std::string::npos) << notice.String();
            }
            EXPECT_EQ(naming, whole ? 0 : 1);
            EXPECT_TRUE(TakeEngineLibraryNotices().empty());
            // Nothing is copied before a write.
            EXPECT_FALSE(testing_support::PathExists(copy));

            // The first store keeps the copy, then writes what was read and the new record.
            EXPECT_GT(kind.store->store(*kind.loaded(), "New One"), 0);
            if (whole) {
                EXPECT_FALSE(testing_support::PathExists(copy));
            } else {
                EXPECT_EQ(testing_support::ReadFile(copy), bytes);
            }
            // A later store writes over a file that reads whole: the copy stays as it was.
            EXPECT_GT(kind.store->store(*kind.loaded(), "New Two"), 0);
            FreeEngineDatabases();
            if (!whole) {
                EXPECT_EQ(testing_support::ReadFile(copy), bytes);
            }
            std::unique_ptr<Database2> reread = kind.store->open(folder);
            const std::vector<Record2*> written = recordsOf(*reread, path);
            ASSERT_EQ(int32(written.size()), count + 2);
            for (int32 i = 0; i < count; ++i)
                EXPECT_EQ(written[size_t(i)]->name.String(), readNames[size_t(i)]);
            EXPECT_EQ(written[size_t(count)]->name.String(), std::string("New One"));
            EXPECT_EQ(written[size_t(count + 1)]->name.String(), std::string("New Two"));
            EXPECT_TRUE(reread->DamagedFiles().empty());
        }
    }
}

// A copy that cannot be kept refuses the write: the damaged file stays as it was.
TEST(DamagedLibraries, AWriteThatCannotKeepTheCopyIsRefused)
{
    TempFolder scratch;
    TempFolder folder;
    std::string bytes = makeChordLibrary(scratch.Path());
    bytes.resize(bytes.size() / 2);
    const std::string path = folder / "UserChords.tfCHRD";
    testing_support::WriteFile(path, bytes);
    // A folder stands where the copy would go.
    fs::create_directory(DamagedCopyPath(path.c_str()).String());
    ChordDB library(folder.Path().c_str());
    ASSERT_EQ(library.DamagedFiles().size(), 1u);
    EXPECT_EQ(libraryKinds()[0].store(library, "New One"), P_ERROR);
    EXPECT_EQ(testing_support::ReadFile(path), bytes);
    EXPECT_TRUE(library.FindRecord("New One")->dirty);
}

} // namespace
