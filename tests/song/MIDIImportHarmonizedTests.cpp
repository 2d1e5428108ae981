// Songs with recognised chords from MIDI files that csvmidi writes, and folder trees of such
// files imported as phrase definitions and rhythms: one definition per track with notes, named
// after the file, cut at the bar limit, each file once whatever links the tree holds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TArray.h"
#include "core/TObjectList.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIFolderImport.h"
#include "music/song/track/Track.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/song/MidiImportFixtures.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

// A format 1 file at 96 ticks a quarter: a conductor track, then one track per list of events
// ("tick, Event, ..." lines).
Lines midiFile(const std::vector<Lines>& tracks)
{
    // The header counts the conductor track too, so two event lists give 3 tracks. The tempo of
    // 500000 microseconds a quarter is 120 beats a minute, and the 2 after the 4 is a power of
    // two, which makes the bar 4/4: 4 * 96 = 384 file ticks.
    Lines lines = {"0, 0, Header, 1, " + std::to_string(tracks.size() + 1) + ", 96", "1, 0, Start_track",
        "1, 0, Tempo, 500000", "1, 0, Time_signature, 4, 2, 24, 8", "1, 0, End_track"};
    // Track 1 is the conductor track, so the first list of events becomes track 2.
    int track = 2;
    for (const Lines& events : tracks) {
        const std::string number = std::to_string(track++);
        lines.push_back(number + ", 0, Start_track");
        for (const std::string& event : events)
            lines.push_back(number + ", " + event);
        // The end must come after the last event of the track. The latest note here ends at 1536,
        // so 4000 leaves room; a fixture with longer notes has to raise it.
        lines.push_back(number + ", 4000, End_track");
    }
    lines.push_back("0, 0, End_of_file");
    return lines;
}

// Each note as an on and an off event on the channel, in file ticks.
Lines notes(int channel, const std::vector<std::vector<int>>& startLengthNote)
{
    // Each entry is {start, length, note}: {672, 192, 74} gives an on at 672 and an off at 864.
    Lines events;
    for (const std::vector<int>& n : startLengthNote) {
        events.push_back(std::to_string(n[0]) + ", Note_on_c, " + std::to_string(channel) + ", "
            + std::to_string(n[2]) + ", 90");
        events.push_back(std::to_string(n[0] + n[1]) + ", Note_off_c, " + std::to_string(channel) + ", "
            + std::to_string(n[2]) + ", 0");
    }
    // Overlapping notes leave the pairs out of time order, so they are sorted by the tick that
    // stoi reads up to the first comma. The sort has to be stable: when C major gives way to F
    // major at tick 384, the off of note 60 was pushed before the next on of note 60 and must stay
    // before it, or it would end the new note.
    std::stable_sort(events.begin(), events.end(),
        [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    return events;
}

// Whole-bar block chords C, F, G, C on channel 0, and a drum on channel 9.
std::string blockChordFile()
{
    std::vector<std::vector<int>> chords;
    const std::vector<std::vector<int>> bars = {{60, 64, 67}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}};
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        // Bar 2 starts at 2 * 384 = 768 file ticks. The song has 256 ticks a quarter where the
        // file has 96, so that becomes 768 * 8 / 3 = 2048.
        for (int note : bars[bar])
            chords.push_back({int(bar) * 384, 384, note});
    }
    Lines drums = notes(9, {{0, 48, 36}, {384, 48, 36}, {768, 48, 36}});
    // The title goes in after the sort, at the front of the events of tick 0.
    drums.insert(drums.begin(), "0, Title_t, \"Drums\"");
    Lines piano = notes(0, chords);
    piano.insert(piano.begin(), "0, Title_t, \"Piano\"");
    return MidiFromCsv(midiFile({piano, drums}));
}

TEST(MIDIImportHarmonized, BlockChordsBecomeTheSongsChordsAndScale)
{
    TestChordTypes types;
    TestScales scales;
    const std::string bytes = blockChordFile();
    ASSERT_FALSE(bytes.empty());
    // The mode changes only how the notes are stored; spans, roots, scale and tempo must come out
    // the same for all three.
    for (const int32 noteMode : {0, 1, 2}) {
        SCOPED_TRACE(noteMode);
        std::unique_ptr<MIDIFileImport> import = ImportBytes(bytes);
        std::unique_ptr<Song> song(import->CreateHarmonizedSong(noteMode, false));
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(LeafSpans(*song), (std::vector<std::string>{"0+1024", "1024+1024", "2048+1024", "3072+1024"}));
        std::vector<int32> roots;
        for (SongFragment* leaf : LeavesOf(*song))
            roots.push_back(leaf->chord.GetRoot());
        EXPECT_EQ(roots, (std::vector<int32>{0, 5, 7, 0}));
        const Scale& scale = song->GetRootFragment()->scale;
        EXPECT_STREQ(scale.Name().String(), "Major");
        EXPECT_EQ(scale.GetRoot(), 0);
        EXPECT_EQ(song->GetRootFragment()->tempo, 120.0f);

        // The file holds three tracks, but the conductor track has no notes and gives no song
        // track.
        ASSERT_EQ(song->CountTracks(), 2);
        Track* piano = song->GetTrack(0);
        Track* drums = song->GetTrack(1);
        EXPECT_EQ(drums->GetChannel(), 9);
        ASSERT_EQ(piano->CountPhrases(), 1);
        const PhraseNoteList& played = piano->GetPhrase(0)->def.notes;
        // Four bars of three notes, with the repeated 60 of bars 0 and 1 kept as two notes.
        ASSERT_EQ(played.CountEvents(), 12);
        const uint32 wantedKind = noteMode == 1 ? NOTE_CHORD : (noteMode == 0 ? NOTE_ABSOLUTE : NOTE_SCALE);
        for (int32 i = 0; i < played.CountEvents(); ++i)
            EXPECT_NE(played.events[i].flags & wantedKind, 0u) << i;
        const PhraseNoteList& drummed = drums->GetPhrase(0)->def.notes;
        for (int32 i = 0; i < drummed.CountEvents(); ++i)
            EXPECT_NE(drummed.events[i].flags & NOTE_ABSOLUTE, 0u) << "channel 9 is never converted";
    }
    // Nothing was loaded into this import, so no song can be made and the result is null.
    MIDIFileImport none;
    EXPECT_EQ(none.CreateHarmonizedSong(1, false), nullptr) << "a division of 0";
}

TEST(MIDIImportHarmonized, TrimmedStartAndDrumsOnly)
{
    TestChordTypes types;
    TestScales scales;
    // C and F a bar each from the second bar on.
    std::vector<std::vector<int>> chords;
    for (int note : {60, 64, 67})
        chords.push_back({384, 384, note});
    for (int note : {53, 57, 60})
        chords.push_back({768, 384, note});
    std::unique_ptr<MIDIFileImport> late = ImportBytes(MidiFromCsv(midiFile({notes(0, chords)})));
    // With the start trimmed, the chord spans count from the first note: file tick 384 becomes 0
    // and 768 becomes 1024. The phrase of the track is still expected at 1024, which is 384 * 8 /
    // 3.
    std::unique_ptr<Song> trimmed(late->CreateHarmonizedSong(0, true));
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(LeafSpans(*trimmed), (std::vector<std::string>{"0+1024", "1024+1024"})) << "chords from the first note on";
    EXPECT_EQ(LeavesOf(*trimmed)[1]->chord.GetRoot(), 5);
    EXPECT_EQ(PositionsOf(*trimmed->GetTrack(0)), (std::vector<int32>{1024}));

    // Mode 1 asks for chord notes, yet the only track is on channel 9, so its notes stay absolute.
    // The song still needs at least one chord fragment.
    std::unique_ptr<MIDIFileImport> drums = ImportBytes(MidiFromCsv(midiFile({notes(9, {{0, 48, 36}, {480, 48, 38}})})));
    std::unique_ptr<Song> song(drums->CreateHarmonizedSong(1, false));
    ASSERT_NE(song, nullptr);
    EXPECT_FALSE(LeafSpans(*song).empty());
    EXPECT_STREQ(song->GetRootFragment()->scale.Name().String(), "Major") << "no scale guessed from drums: C major";
    EXPECT_EQ(song->GetRootFragment()->scale.GetRoot(), 0);
    EXPECT_NE(song->GetTrack(0)->GetPhrase(0)->def.notes.events[0].flags & NOTE_ABSOLUTE, 0u);
}

// A folder tree of MIDI files, a sub-folder with a link back to the tree's top, a text file
// and a FIFO.
class MIDIFolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two tracks: a melody of three bars whose second note crosses bar 2, and a bass.
        Lines melody = notes(0, {{0, 96, 72}, {672, 192, 74}, {960, 96, 76}});
        Lines bass = notes(1, {{0, 384, 36}});
        songBytes = MidiFromCsv(midiFile({melody, bass}));
        // One track whose notes start at file ticks 0, 0, 5 and 8 and 96.
        rhythmBytes = MidiFromCsv(midiFile({notes(0, {{0, 48, 60}, {0, 48, 64}, {5, 40, 67}, {8, 20, 71}, {96, 48, 60}})}));
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // file.
        ASSERT_FALSE(songBytes.empty());
        ASSERT_FALSE(rhythmBytes.empty());
        testing_support::WriteFile(folder / "song.mid", songBytes);
        std::filesystem::create_directory(folder / "sub");
        testing_support::WriteFile(folder / "sub/groove.mid", rhythmBytes);
        testing_support::WriteFile(folder / "notes.txt", "not a MIDI file");
        // The target is relative to the folder of the link, so ".." is the top of the tree. An
        // import that followed it would meet song.mid again under sub/up, and then the link itself
        // once more.
        std::filesystem::create_directory_symlink("..", folder / "sub/up");
        // The name ends in .mid, so the extension alone does not rule it out. Opening a FIFO for
        // reading blocks while nobody writes to it, so an import that tried would hang the test.
        ASSERT_EQ(mkfifo((folder / "pipe.mid").c_str(), 0600), 0);
    }

    std::vector<std::string> namesOf(const TObjectList<PhraseDef*>& definitions)
    {
        std::vector<std::string> names;
        for (const PhraseDef* definition : definitions)
            names.push_back(definition->name.String());
        return names;
    }

    // Googletest builds a new fixture for each test, so each one has its own tree and nothing a
    // test writes reaches the next.
    TestChordTypes types;
    TestScales scales;
    testing_support::TempFolder folder;
    std::string songBytes;
    std::string rhythmBytes;
};

TEST_F(MIDIFolderTree, EveryFileOnceNamedAfterIt)
{
    TObjectList<PhraseDef*> definitions(true);
    // A bar limit of 0 means no limit: the melody below keeps its third note, which starts in bar
    // 3.
    EXPECT_EQ(ImportMIDIFolderAsPhrases(folder.Path().c_str(), definitions, 0, false, 0), 0);
    EXPECT_EQ(namesOf(definitions), (std::vector<std::string>{"groove", "song", "song_2"}))
        << "the sub-folder first, the link to the top not followed, the FIFO and the text file left";
    ASSERT_EQ(definitions.Count(), 3);
    const PhraseDef* melody = definitions.ItemAt(1);
    EXPECT_EQ(melody->notes.CountEvents(), 3);
    // The last melody note ends at 960 + 96 = 1056 file ticks, which is 2816 song ticks or 11
    // quarters of 256. The track end at 4000 does not count.
    EXPECT_EQ(melody->length, 2816) << "the song's length in whole quarters";
    EXPECT_EQ(definitions.ItemAt(2)->notes.CountEvents(), 1);
}

TEST_F(MIDIFolderTree, BarLimitCutsNotesAndLengths)
{
    TObjectList<PhraseDef*> definitions(true);
    // Two bars are 2048 ticks. The second note runs from 1792 to 2304 and keeps 2048 - 1792 = 256;
    // the third starts at 2560 and is dropped.
    ImportMIDIFileAsPhrases((folder / "song.mid").c_str(), definitions, 0, false, 2, nullptr);
    ASSERT_EQ(definitions.Count(), 2);
    const PhraseDef* melody = definitions.ItemAt(0);
    EXPECT_EQ(melody->length, 2048);
    EXPECT_EQ(melody->notes.len, 2048);
    ASSERT_EQ(melody->notes.CountEvents(), 2) << "the note from bar 3 on is gone";
    EXPECT_EQ(melody->notes.events[1].start, 1792);
    EXPECT_EQ(melody->notes.events[1].length, 256) << "the note across the limit ends there";

    TObjectList<PhraseDef*> huge(true);
    // This many bars times 1024 ticks does not fit in 32 bits: the product would wrap to -1024 and
    // cut everything, so the limit must be worked out without wrapping.
    ImportMIDIFileAsPhrases((folder / "song.mid").c_str(), huge, 0, false, 0x7FFFFFFF, nullptr);
    ASSERT_EQ(huge.Count(), 2);
    EXPECT_EQ(huge.ItemAt(0)->length, 2816) << "a limit past every tick cuts nothing";
    EXPECT_EQ(huge.ItemAt(0)->notes.CountEvents(), 3);
}

TEST_F(MIDIFolderTree, TrackFilterAndNoteMode)
{
    // The ids are read from a separate import of the same bytes, so the filter works only if a
    // second import of the file numbers its tracks alike.
    std::unique_ptr<MIDIFileImport> import = ImportBytes(songBytes);
    std::unique_ptr<Song> song(import->CreateHarmonizedSong(0, false));
    ASSERT_EQ(song->CountTracks(), 2);
    TArray<int32> ids;
    ids.Add(song->GetTrack(1)->GetId());
    TObjectList<PhraseDef*> definitions(true);
    ImportMIDIFileAsPhrases((folder / "song.mid").c_str(), definitions, 1, false, 0, &ids);
    // The suffix counts the definitions made, not the tracks of the file: the bass is song_2
    // without the filter and song with it.
    EXPECT_EQ(namesOf(definitions), (std::vector<std::string>{"song"})) << "only the bass, named first";
    ASSERT_EQ(definitions.Count(), 1);
    EXPECT_NE(definitions.ItemAt(0)->notes.events[0].flags & NOTE_CHORD, 0u);
}

TEST_F(MIDIFolderTree, RhythmsMergeOnsetsWithinSixteenTicks)
{
    TObjectList<PhraseDef*> definitions(true);
    ImportMIDIFolderAsRhythms(folder.Path().c_str(), definitions, false, 0);
    EXPECT_EQ(namesOf(definitions), (std::vector<std::string>{"groove", "song", "song_2"}));
    ASSERT_GE(definitions.Count(), 1);
    const PhraseNoteList& rhythm = definitions.ItemAt(0)->notes;
    std::vector<int32> starts;
    for (int32 i = 0; i < rhythm.CountEvents(); ++i) {
        starts.push_back(rhythm.events[i].start);
        // The rhythm keeps the onsets and not the pitches: the note at file tick 8 is 71, but its
        // event has 60 like the others.
        EXPECT_EQ(rhythm.events[i].note_index, 60);
    }
    // File tick 5 becomes 13, within 16 of the onset at 0, and merges. Tick 8 becomes 21, only 8
    // after the merged note but 21 after the onset, and stays: the distance is measured from the
    // onset kept, not from the last note merged into it.
    EXPECT_EQ(starts, (std::vector<int32>{0, 21, 256})) << "file ticks 0, 0 and 5 make one onset, 8 another";

    TObjectList<PhraseDef*> cut(true);
    ImportMIDIFileAsRhythms((folder / "song.mid").c_str(), cut, false, 1);
    ASSERT_EQ(cut.Count(), 2);
    EXPECT_EQ(cut.ItemAt(0)->length, 1024);
    // The melody's later onsets, at 1792 and 2560, lie past the 1024 ticks of one bar.
    EXPECT_EQ(cut.ItemAt(0)->notes.CountEvents(), 1) << "the rhythm cut at one bar";
}

} // namespace
