// Song: the track list: new tracks of each kind, insertion, replacement and removal, folder
// tracks and their members, the reference track, the metronome and the dump; and every edit
// refused while the lock is bound to another thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "draw/FontManager.h"
#include "music/instruments/InstrumentDB.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// PLIMO_SOURCE_DIR decides where the instrument folder is looked for. Without it the path is
// "./DB/Instruments", so the test must then be started from the directory that holds DB.
std::string shippedInstruments()
{
    const char* source = std::getenv("PLIMO_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/DB/Instruments";
}

// Tracks of the kinds, ids and folders given, appended in order.
struct TrackSpec {
    int32 kind;
    const char* name;
    int32 id;
    int32 folderId;
};

// An id of 0 in a spec leaves the numbering to the song when the track is appended; any other id
// is kept. An appended track is left to the song, and the tests delete one themselves only after
// it has been detached or replaced.
void addTracks(Song& song, const std::vector<TrackSpec>& specs)
{
    for (const TrackSpec& spec : specs) {
        auto* track = new Track(spec.kind, spec.id, nullptr, &song, false);
        track->SetName(spec.name);
        // The folder is written straight into the track, not through MoveTrackIntoFolder, so the
        // list keeps exactly the order of the specs and a spec may name a folder that does not
        // exist.
        track->folderId = spec.folderId;
        song.AppendTrack(track);
    }
}

// The ids come in list order, so one comparison checks which tracks are there and where they
// stand.
std::vector<int32> idsOf(const TList<Track*>& tracks)
{
    std::vector<int32> ids;
    for (Track* track : tracks)
        ids.push_back(track->GetId());
    return ids;
}

std::vector<int32> idsOf(const Song& song)
{
    return idsOf(song.tracks);
}

constexpr int32 kOrdinary = Track::kKindInstrument;
constexpr int32 kAudio = Track::kKindAudio;
constexpr int32 kFolder = Track::kKindFolder;
constexpr int32 kRhythm = Track::kKindRhythm;

TEST(SongTracks, NewTracksOfEachKind)
{
    InstrumentDB library(shippedInstruments().c_str());
    // The engine pointer refers to a local object, so it is set back to null once the tracks are
    // made. The library is declared before the song and therefore outlives it.
    InstrumentDB::SetEngine(&library);
    Song song;
    Track* plain = song.AddTrack(nullptr, false);
    Track* audio = song.AddAudioTrack();
    Track* rhythm = song.AddRhythmTrack();
    Track* folder = song.AddFolderTrack();
    // Programs are counted from 0 here: 40 is the violin, which General MIDI tables counting from
    // 1 list as 41.
    const Instrument* violin = library.FindGeneralMIDIProgram(40);
    Track* withViolin = song.AddTrack(violin, false);
    InstrumentDB::SetEngine(nullptr);

    struct Case {
        Track* track;
        int32 id, kind;
        const char* name;
        const char* shown;
        int32 instrumentKind;
        const char* instrument;
    };
    // The stored and the shown name differ only in the first row, where the "{preset}" placeholder
    // is shown as "Channel 1". The ids follow the order of the calls above.
    const Case cases[] = {
        {plain, 1, kOrdinary, "{preset}", "Channel 1", Instrument::kKindMIDI, "Acoustic Piano"},
        {audio, 2, kAudio, "Audio", "Audio", Song::kAudioInstrumentKind, ""},
        {rhythm, 3, kRhythm, "Rhythm", "Rhythm", Song::kRhythmInstrumentKind, ""},
        {folder, 4, kFolder, "Folder 1", "Folder 1", Instrument::kKindMIDI, ""},
        {withViolin, 5, kOrdinary, "Violin", "Violin", Instrument::kKindMIDI, "Violin"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.track, nullptr) << c.name;
        EXPECT_EQ(c.track->GetId(), c.id) << c.name;
        EXPECT_EQ(c.track->GetKind(), c.kind) << c.name;
        EXPECT_EQ(c.track->GetSong(), &song) << c.name;
        EXPECT_STREQ(c.track->GetName()->String(), c.name);
        EXPECT_STREQ(c.track->GetChannelName()->String(), c.shown);
        EXPECT_EQ(c.track->GetInstrument()->kind, c.instrumentKind) << c.name;
        EXPECT_STREQ(c.track->GetInstrument()->name.String(), c.instrument) << c.name;
        // A folderId of -1 means the track lies in no folder, and the new folder track itself
        // starts that way too.
        EXPECT_EQ(c.track->folderId, -1) << c.name;
    }
    // The expected height is worked out through UIScale as well, so the check holds at whatever
    // scale the test runs.
    EXPECT_EQ(rhythm->height, int32(std::floor(UIScale(1.3f))));
    EXPECT_EQ(idsOf(song), (std::vector<int32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(song.nextTrackId, 6);
}

// The new folder takes the lowest number no folder uses, not the folder count plus one: "Folder 2"
// alone leaves 1 free, and "Folder 1" with "Folder 3" leaves 2.
TEST(SongTracks, FolderNamesSkipThoseOfOtherFolders)
{
    struct Case {
        std::vector<TrackSpec> tracks;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "Folder 1"},
        {{{kFolder, "Folder 1", 0, -1}, {kFolder, "Folder 2", 0, -1}}, "Folder 3"},
        // A track that is no folder does not take the name.
        {{{kFolder, "Folder 1", 0, -1}, {kOrdinary, "Folder 2", 0, -1}}, "Folder 2"},
        {{{kOrdinary, "Folder 1", 0, -1}}, "Folder 1"},
        {{{kFolder, "Folder 2", 0, -1}}, "Folder 1"},
        {{{kFolder, "Folder 1", 0, -1}, {kFolder, "Folder 3", 0, -1}}, "Folder 2"},
    };
    for (const Case& c : cases) {
        Song song;
        addTracks(song, c.tracks);
        Track* folder = song.AddFolderTrack();
        ASSERT_NE(folder, nullptr);
        EXPECT_STREQ(folder->GetName()->String(), c.expected) << c.tracks.size() << " tracks before";
        EXPECT_EQ(folder->GetKind(), kFolder);
    }
}

TEST(SongTracks, InsertingReplacingAndRemoving)
{
    Song song;
    // Track b keeps its 7 without moving the song's counter, so c gets 2 and the next new track
    // gets 3.
    addTracks(song, {{kOrdinary, "a", 0, -1}, {kOrdinary, "b", 7, -1}, {kOrdinary, "c", 0, -1}});
    EXPECT_EQ(idsOf(song), (std::vector<int32>{1, 7, 2})) << "only a track without an id gets one";

    Track* afterFirst = song.InsertTrackAfter(nullptr, false, song.GetTrack(0));
    EXPECT_EQ(idsOf(song), (std::vector<int32>{1, 3, 7, 2}));
    Track stranger(kOrdinary, 99, nullptr, nullptr, false);
    song.InsertTrackAfter(nullptr, false, &stranger);
    EXPECT_EQ(idsOf(song), (std::vector<int32>{4, 1, 3, 7, 2})) << "after a track not in the list: the front";
    // A null anchor appends at the end, unlike a track that is merely not in the list.
    song.InsertTrackAfter(nullptr, false, nullptr);
    EXPECT_EQ(idsOf(song), (std::vector<int32>{4, 1, 3, 7, 2, 5}));

    // The replacement starts with id 0 and no song. ReplaceTrack gives it the next id, 6, and the
    // song pointer, and puts it at index 2, where the old track stood.
    auto* replacement = new Track(kOrdinary, 0, nullptr, nullptr, false);
    song.ReplaceTrack(afterFirst, replacement);
    EXPECT_EQ(idsOf(song), (std::vector<int32>{4, 1, 6, 7, 2, 5}));
    EXPECT_EQ(replacement->GetSong(), &song);
    // ReplaceTrack only takes the old track out of the list. It belongs to the caller afterwards
    // and has to be deleted here.
    delete afterFirst;
    auto* appended = new Track(kOrdinary, 8, nullptr, nullptr, false);
    song.ReplaceTrack(&stranger, appended);
    EXPECT_EQ(idsOf(song), (std::vector<int32>{4, 1, 6, 7, 2, 5, 8})) << "replacing a stranger appends";

    EXPECT_EQ(song.GetTrack(-1), nullptr);
    // Seven tracks make 0 to 6 the valid indexes, so 7 is the first one past the end. As an id, 7
    // is found at index 3.
    EXPECT_EQ(song.GetTrack(7), nullptr);
    EXPECT_EQ(song.FindTrackById(7), song.GetTrack(3));
    EXPECT_EQ(song.FindTrackById(42), nullptr);

    // DetachTrack looks up by id and hands the track over to the caller, who must delete it. A
    // second call with the same id finds nothing and gives null.
    Track* detached = song.DetachTrack(7);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetId(), 7);
    delete detached;
    EXPECT_EQ(song.DetachTrack(7), nullptr);
    song.DeleteTrack(1);
    EXPECT_EQ(idsOf(song), (std::vector<int32>{4, 6, 2, 5, 8}));
    song.DeleteAllTracks();
    EXPECT_EQ(song.CountTracks(), 0);
}

TEST(SongTracks, RepeatedIdsTakeTheFirstTrackAndRenumberLaterOnes)
{
    Song song;
    addTracks(song, {{kOrdinary, "a", 3, -1}, {kOrdinary, "b", 3, -1}, {kOrdinary, "c", 5, -1},
        {kOrdinary, "d", 3, -1}});
    // The counter is set above every id in use, so a renumbered track can be told by an id of 10
    // or more.
    song.nextTrackId = 10;
    Track* first = song.GetTrack(0);
    EXPECT_EQ(song.FindTrackById(3), first);
    Track* detached = song.DetachTrack(3);
    EXPECT_EQ(detached, first);
    // Inserting before null puts the track at the end. It comes back with its 3 although others
    // carry it too, so inserting alone does not settle duplicates.
    song.InsertTrack(detached, nullptr);
    EXPECT_EQ(song.GetTrack(3), first);
    // The list now reads 3, 5, 3, 3. The first 3 stays, and the later two take 10 and 11 from the
    // counter. The track that once came first is last now, so it is the one that becomes 11.
    song.RenumberDuplicateTrackIds();
    EXPECT_EQ(idsOf(song), (std::vector<int32>{3, 5, 10, 11}));
}

TEST(SongTracks, FolderMembersAndMovingInAndOut)
{
    // Folder 1 holds 2 and 3; 4 stands outside; folder 5 holds 6 and the folder 7.
    const std::vector<TrackSpec> layout = {{kFolder, "Folder 1", 1, -1}, {kOrdinary, "two", 2, 1},
        {kOrdinary, "three", 3, 1}, {kOrdinary, "four", 4, -1}, {kFolder, "Folder 2", 5, -1},
        {kOrdinary, "six", 6, 5}, {kFolder, "Folder 3", 7, 5}};
    {
        Song song;
        addTracks(song, layout);
        // The folder nested in folder 5 counts as a folder like the others.
        EXPECT_EQ(song.CountFolderTracks(), 3);
        EXPECT_EQ(idsOf(song.FolderTracks()), (std::vector<int32>{1, 5, 7}));
        EXPECT_EQ(song.CountTracksInFolder(1), 2);
        // The count takes in the nested folder 7, while GetTracksInFolder leaves it out: 2 against
        // 1 for the same folder.
        EXPECT_EQ(song.CountTracksInFolder(5), 2);
        EXPECT_EQ(idsOf(song.GetTracksInFolder(song.FindTrackById(5))), (std::vector<int32>{6}))
            << "a folder inside is no member";
        EXPECT_TRUE(song.GetTracksInFolder(song.FindTrackById(2)).IsEmpty()) << "not a folder";
        EXPECT_TRUE(song.GetTracksInFolder(nullptr).IsEmpty());
    }
    struct Move {
        const char* what;
        int32 track;
        int32 folder; // 0: out of its folder
        std::vector<int32> order;
        int32 folderId;
    };
    // A move into folder 5 lands behind the nested folder 7, since that is the last entry of the
    // folder. A move out of folder 1 lands behind track 3, the last member left there.
    const Move moves[] = {
        {"into a folder: after its members", 4, 1, {1, 2, 3, 4, 5, 6, 7}, 1},
        {"a member to another folder", 2, 5, {1, 3, 4, 5, 6, 7, 2}, 5},
        {"out: after the folder's members", 2, 0, {1, 3, 2, 4, 5, 6, 7}, -1},
        {"out of the last folder: to the end", 6, 0, {1, 2, 3, 4, 5, 7, 6}, -1},
        {"out of a track outside any folder: nothing", 4, 0, {1, 2, 3, 4, 5, 6, 7}, -1},
        {"a folder into itself: nothing", 5, 5, {1, 2, 3, 4, 5, 6, 7}, -1},
    };
    for (const Move& move : moves) {
        // Each move starts from a fresh song, so no row depends on the one before it.
        Song song;
        addTracks(song, layout);
        Track* track = song.FindTrackById(move.track);
        if (move.folder == 0)
            song.MoveTrackOutOfFolder(track);
        else
            song.MoveTrackIntoFolder(track, song.FindTrackById(move.folder));
        // List position and folderId are separate facts, and a move has to change both together.
        EXPECT_EQ(idsOf(song), move.order) << move.what;
        EXPECT_EQ(track->folderId, move.folderId) << move.what;
    }
    // Out of a folder that is gone: to the front.
    Song song;
    // Track b names folder 9, which no track in the list has as its id.
    addTracks(song, {{kOrdinary, "a", 1, -1}, {kOrdinary, "b", 2, 9}});
    song.MoveTrackOutOfFolder(song.FindTrackById(2));
    EXPECT_EQ(idsOf(song), (std::vector<int32>{2, 1}));
    // Into a folder that is not in the list: nothing.
    Track outsider(kFolder, 30, nullptr, nullptr, false);
    song.MoveTrackIntoFolder(song.FindTrackById(1), &outsider);
    EXPECT_EQ(idsOf(song), (std::vector<int32>{2, 1}));
    EXPECT_EQ(song.FindTrackById(1)->folderId, -1);
}

TEST(SongTracks, ReferenceTrackAndMetronome)
{
    struct Case {
        const char* what;
        std::vector<TrackSpec> tracks;
        // This is an id. With 0 the lookup finds no track, so null is passed and nothing is
        // excepted.
        int32 except;
        int32 expected; // 0: none
    };
    const Case cases[] = {
        {"a later rhythm track wins", {{kOrdinary, "a", 1, -1}, {kAudio, "b", 2, -1}, {kRhythm, "c", 3, -1}}, 0, 3},
        {"else the first that is neither audio nor folder",
            {{kAudio, "a", 1, -1}, {kFolder, "b", 2, -1}, {kOrdinary, "c", 3, -1}, {kOrdinary, "d", 4, -1}}, 0, 3},
        {"the excepted track does not count", {{kRhythm, "a", 1, -1}, {kOrdinary, "b", 2, -1}}, 1, 2},
        {"audio and folders only", {{kAudio, "a", 1, -1}, {kFolder, "b", 2, -1}}, 0, 0},
    };
    for (const Case& c : cases) {
        Song song;
        addTracks(song, c.tracks);
        const Track* found = song.FindReferenceTrack(song.FindTrackById(c.except));
        EXPECT_EQ(found != nullptr ? found->GetId() : 0, c.expected) << c.what;
    }
    Song song;
    addTracks(song, {{kOrdinary, "a", 1, -1}, {kOrdinary, "b", 2, -1}});
    EXPECT_EQ(song.CountTracksWithoutMetronome(), song.CountTracks());
    // The metronome is an ordinary track in kind and stands in the list like the rest, yet the
    // count leaves it out: 3 tracks, 2 without it.
    addTracks(song, {{kOrdinary, "Metronome", Track::kMetronomeId, -1}});
    EXPECT_EQ(song.CountTracksWithoutMetronome(), song.CountTracks() - 1);
}

TEST(SongTracks, DumpLines)
{
    Song song;
    addTracks(song, {{kFolder, "Folder 1", 1, -1}, {kOrdinary, "Bass", 2, 1}, {kOrdinary, "Lead", 3, -1}});
    // Each line ends with the kind and a space. An ordinary track has no kind text, which leaves
    // two spaces before the line break. A null title gives the heading "TList".
    EXPECT_STREQ(song.DumpTracks("Tracks").String(),
        "Tracks (3 items):\n"
        " [0]: ID=1 in folder -1 \"Folder 1\" Folder \n"
        " [1]: ID=2 in folder 1 \"Bass\"  \n"
        " [2]: ID=3 in folder -1 \"Lead\"  \n");
    Song empty;
    EXPECT_STREQ(empty.DumpTracks(nullptr).String(), "TList (0 items):\n");
}

TEST(SongTracks, EditsDoNothingWhileTheLockIsBoundToAnotherThread)
{
    Song song;
    addTracks(song, {{kFolder, "Folder 1", 1, -1}, {kOrdinary, "a", 2, 1}});
    // The id only has to differ from that of the calling thread; no second thread is started.
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    // This track lives on the stack, so the song must not take it over. Its id still being 0 at
    // the end shows that it was turned away before being numbered.
    Track loose(kOrdinary, 0, nullptr, nullptr, false);
    EXPECT_EQ(song.AddTrack(nullptr, false), nullptr);
    EXPECT_EQ(song.InsertTrackAfter(nullptr, false, nullptr), nullptr);
    EXPECT_EQ(song.AddAudioTrack(), nullptr);
    EXPECT_EQ(song.AddRhythmTrack(), nullptr);
    EXPECT_EQ(song.AddFolderTrack(), nullptr);
    song.AppendTrack(&loose);
    song.InsertTrack(&loose, nullptr);
    song.ReplaceTrack(song.GetTrack(1), &loose);
    EXPECT_EQ(song.DetachTrack(2), nullptr);
    song.DeleteTrack(2);
    song.MoveTrackOutOfFolder(song.GetTrack(1));
    EXPECT_EQ(idsOf(song), (std::vector<int32>{1, 2}));
    EXPECT_EQ(song.GetTrack(1)->folderId, 1);
    EXPECT_EQ(loose.GetId(), 0);
    // The binding is lifted before the song leaves scope, so it is not destroyed with its lock
    // bound to another thread.
    song.lock.SetBoundThread(0);
}

} // namespace
