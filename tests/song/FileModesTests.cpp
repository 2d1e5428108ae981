// The modes of the files the engine writes for the user: composition files, MIDI exports and
// library files are made with the mode the umask gives, as other programs' files are, and a
// file written over keeps its mode, owner and user attributes. A dragged-out track keeps its
// mode through the drop's copy or move.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "core/TObjectList.h"
#include "files/DataRoot.h"
#include "files/FileOperationsHandler.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordDB.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "platform/FileIO.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Each test lets a table of writers, one per file kind, make files in a fresh temporary folder and
// then reads their mode back with stat. The umask belongs to the whole process, so a guard object
// sets it for a scope and puts the old one back. A writer builds its own song or library in each
// round, so the file on disk is what links round 0 with round 1. The first test uses round 0
// alone, the second changes the file's metadata between the rounds, and the third sends an
// exported track through the file operations handler.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : fOld(::umask(mask)) {}
    // A failed ASSERT returns from the test early; the destructor still runs then, so the next
    // test starts with the old umask.
    ~ScopedUmask() { ::umask(fOld); }

private:
    mode_t fOld;
};

// Keeps the twelve permission bits and drops the file type. A failed stat gives 0xFFFFFFFF, which
// no value masked with 07777 can equal, so a missing file fails the comparison instead of passing
// for mode 0.
uint32 modeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? uint32(info.st_mode & 07777) : 0xFFFFFFFFu;
}

// A song of one part and one track; the track's id in trackId.
Song* smallSong(int32* trackId)
{
    // The song is handed out as a raw pointer that the caller owns; the callers wrap it in a
    // unique_ptr at once.
    auto* song = new Song();
    song->AppendPart(1024, nullptr);
    Track* track = song->AddTrack(nullptr, false);
    *trackId = track->GetId();
    return song;
}

// Writes the kind's file into the folder; round 1 writes it again (over the first).
struct Writer {
    const char* kind;
    const char* fileName;
    std::function<bool(const std::string& folder, int round)> write;
};

std::vector<Writer> writers()
{
    // The step tables are static, so the lambdas can use them without a capture, and they are
    // still there when a writer runs after this function has returned.
    static const int16 kTriad[] = {0, 3, 8};
    static const int16 kSteps[] = {0, 1, 4, 5, 7, 8, 10};
    return {
        {"composition file", "song.tfCOMP",
            [](const std::string& folder, int round) {
                int32 id = 0;
                std::unique_ptr<Song> song(smallSong(&id));
                // The name differs between the rounds, so the second save has other content to
                // write.
                song->SetName(round == 0 ? "First" : "Second");
                // Save and the MIDI exports report success as 0, whereas the libraries below
                // report it as a positive status. Each lambda turns its own convention into a
                // bool.
                return song->Save((folder + "/song.tfCOMP").c_str()) == 0;
            }},
        {"MIDI export of a song", "song.mid",
            [](const std::string& folder, int) {
                int32 id = 0;
                std::unique_ptr<Song> song(smallSong(&id));
                return song->ExportMIDIFile((folder + "/song.mid").c_str(), 0, -1, false) == 0;
            }},
        {"MIDI export of a track", "track.mid",
            [](const std::string& folder, int) {
                int32 id = 0;
                std::unique_ptr<Song> song(smallSong(&id));
                return song->ExportTrackAsMIDIFile((folder + "/track.mid").c_str(), id, 0, -1, false) == 0;
            }},
        {"chord-type library", "UserChords.tfCHRD",
            [](const std::string& folder, int round) {
                ChordDB library(folder.c_str());
                auto* chord = new BasicChord(round == 0 ? "Odd One" : "Odd Two", 3, kTriad, 0, -1, false);
                chord->shortNames = round == 0 ? "odd1" : "odd2";
                // Starting from the error code makes the writer succeed only if the library itself
                // stores a positive status here.
                status_t saved = P_ERROR;
                return library.AddChordRecord(chord, nullptr, false, &saved) != nullptr && saved > 0;
            }},
        {"scale library", "UserScales.tfSCAL",
            [](const std::string& folder, int round) {
                ScaleDB library(folder.c_str());
                status_t saved = P_ERROR;
                return library.AddScaleRecord(new Scale(round == 0 ? "Odd One" : "Odd Two", 7, kSteps), nullptr,
                           false, &saved)
                    != nullptr
                    && saved > 0;
            }},
        {"progression library", "UserProgressions.tfCHPR",
            [](const std::string& folder, int round) {
                // The library is built anew over the same folder in each round, so round 1 meets
                // the file that round 0 left there.
                ChordProgressionDB library(folder.c_str());
                auto* progression = new ChordProgression;
                progression->SetName(round == 0 ? "Loop One" : "Loop Two");
                const BasicChord chord("Odd", 3, kTriad, 0, -1, false);
                progression->AddChord(&chord, 0, 1024);
                return library.StoreProgression(progression, nullptr) > 0;
            }},
        {"phrase library", "Riff.tfPHRS",
            [](const std::string& folder, int round) {
                PhraseDB library(folder.c_str(), PhraseDB::kFilePattern);
                library.SetFolderAndLoad(folder.c_str());
                auto* riff = new PhraseDef;
                riff->name = "Riff";
                // The phrase keeps its name in both rounds, because the test looks for Riff.tfPHRS
                // each time. The length changes instead, from 512 to 1024.
                riff->length = round == 0 ? 512 : 1024;
                riff->notes = PhraseNoteList(riff->length);
                status_t saved = P_ERROR;
                return library.StorePhrase(false, riff, "", true, &saved) != nullptr && saved > 0;
            }},
    };
}

TEST(FileModes, NewFilesGetTheModeTheUmaskGives)
{
    // The three masks lead to different results from 0666: 022 gives 0644, 077 gives 0600 and 002
    // gives 0664.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        const ScopedUmask umask(mask);
        for (const Writer& writer : writers()) {
            // The two lowest octal digits are printed one by one: mask 022 is 18, and 18 >> 3 and
            // 18 & 7 are both 2. This is enough for masks below 0100.
            SCOPED_TRACE(std::string(writer.kind) + " under umask 0" + std::to_string(mask >> 3) + std::to_string(mask & 7));
            TempFolder folder;
            ASSERT_TRUE(writer.write(folder.Path(), 0));
            EXPECT_EQ(modeOf(folder / writer.fileName), 0666u & ~uint32(mask));
        }
    }
}

TEST(FileModes, AFileWrittenOverKeepsItsModeOwnerAndUserAttributes)
{
    const bool root = ::geteuid() == 0;
    if (!root)
        GTEST_LOG_(INFO) << "not root: owners cannot be given away, only the mode and attributes are checked";
    // A new file would get 0644 under this umask. The 0604 set below differs from that, so finding
    // it afterwards shows that the mode was carried over.
    const ScopedUmask umask(022);
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.kind);
        TempFolder folder;
        const std::string path = folder / writer.fileName;
        ASSERT_TRUE(writer.write(folder.Path(), 0));
        ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
        // Not every file system stores user attributes, so a failure here turns the later
        // attribute check into a log line. The length 4 leaves out the terminating zero.
        const bool attributes = ::setxattr(path.c_str(), "user.plimo.note", "kept", 4, 0) == 0;
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        struct stat before;
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        ASSERT_TRUE(writer.write(folder.Path(), 1));
        struct stat after;
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // A new inode starts with a mode and owner of its own, so the checks that follow can pass
        // only if the old file's values were put on the replacement.
        EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced, not written in place";
        EXPECT_EQ(after.st_mode & 07777, 0604u);
        if (root) {
            EXPECT_EQ(after.st_uid, 65534u);
            EXPECT_EQ(after.st_gid, 65534u);
        }
        if (attributes) {
            // The attribute holds four bytes without a terminator; the zeroed buffer supplies it
            // for the string comparison.
            char value[8] = {};
            EXPECT_EQ(::getxattr(path.c_str(), "user.plimo.note", value, sizeof value), 4);
            EXPECT_STREQ(value, "kept");
        } else {
            GTEST_LOG_(INFO) << "the temporary folder's file system keeps no user attributes";
        }
    }
}

// The drag-out writes the track into a private folder; the drop copies or moves it from
// there, so the file the user keeps has the mode it was made with.
TEST(FileModes, ADraggedOutTrackKeepsItsModeThroughTheDropsCopyOrMove)
{
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE("umask 0" + std::to_string(mask >> 3) + std::to_string(mask & 7));
        const ScopedUmask umask(mask);
        TempFolder folder;
        SetDataRoot(folder.Path().c_str());
        const std::string drag = platform::CreatePrivateFolder((folder / "plimo-tracks-").c_str());
        ASSERT_FALSE(drag.empty());
        const std::string copied = folder / "copied";
        const std::string moved = folder / "moved";
        // Under umask 077 the two target folders come out as 0700, which still lets the owner
        // write into them.
        ASSERT_EQ(::mkdir(copied.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(moved.c_str(), 0755), 0);
        int32 id = 0;
        std::unique_ptr<Song> song(smallSong(&id));
        const std::string exported = drag + "/Song-Bass.mid";
        ASSERT_EQ(song->ExportTrackAsMIDIFile(exported.c_str(), id, 0, -1, false), 0);
        const uint32 expected = 0666u & ~uint32(mask);
        // The export is checked before any drop, so a wrong mode made by the export is not blamed
        // on the copy or the move.
        EXPECT_EQ(modeOf(exported), expected);

        FileOperationsHandler handler;
        // The copy has to come first, since the move takes the exported file away. Each operation
        // has its own target folder because both results bear the same name.
        for (const auto& [kind, target] : {std::pair{int32(COPY_FILES), copied}, std::pair{int32(MOVE_FILES), moved}}) {
            TObjectList<PString*> sources;
            sources.Add(new PString(exported.c_str()));
            ASSERT_EQ(handler.ExecuteForPaths(kind, sources, target.c_str(), FileOperationsHandler::RUN_NEW), P_OK);
            EXPECT_EQ(modeOf(target + "/Song-Bass.mid"), expected) << (kind == COPY_FILES ? "copied" : "moved");
        }
        SetDataRoot(nullptr);
    }
}

} // namespace
