// Track: guitar positions for a track's notes (the polyphony cut to the strings, unmatched notes
// left alone, playable positions on the standard tuning, a tuning without strings, conversion
// after a refresh and in the player's blocks, two tracks converted on two threads at once) and
// a track's rhythm (rhythm tracks repeating their phrases, folders, the conversion to a rhythm
// track and back, a phrase whose variation or generator follows another track's rhythm). Small
// enough for the thread sanitizer build.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "music/generators/bodies/FollowTrack.h"
#include "core/PThread.h"
#include "music/guitar/CurrentGuitar.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/variations/RhythmVariations.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Checks how a track turns its rendered notes into guitar positions and how it hands out its
// rhythm to other tracks. Many tests put notes straight into workingNotes on a track without a
// song, call one conversion or range query and read the list back; the fixtures use a real song,
// where definition notes must be invalidated and rendered first. A position packs string and fret
// into one integer, which stringOf and fretOf take apart and unplayable checks against the tuning.
// Guitar conversion also depends on a shared mutex and on the song's lock, so some tests hold one
// of them to see the work postponed.
constexpr char kPolyphonyText[] = "Some notes were shortened because the\npolyphony was bigger than the number of strings";
// Both the string byte and the fret byte are 0xFF here, which stringOf and fretOf read as -1. That
// is how the tests recognise a note without a position.
constexpr uint32 kUnset = 0x00FFFFFF;

// Start is relative to the phrase that will hold the note, not to the track.
struct Note {
    int32 start;
    int32 length;
    int32 pitch;
};

// A phrase whose rendered notes are the given absolute notes, put straight into the list.
PhraseInstance* renderedPhrase(Track& track, int32 position, int32 length, const std::vector<Note>& notes)
{
    // Only workingNotes is filled, not the definition's notes, so a render of this phrase would
    // not bring these notes back.
    PhraseInstance* phrase = PutPhrase(track, position, length);
    phrase->workingNotes.len = length;
    for (const Note& note : notes)
        phrase->workingNotes.AppendEvent(PhraseNoteEvent(note.start, note.length, note.pitch, 100));
    return phrase;
}

// A track of no song: nothing renders, the rendered notes stay as put.
struct LoneTrack {
    // Clearing dirty matters: the track starts out as already rendered, so its hand-made notes are
    // not due for a new render.
    explicit LoneTrack(int32 kind) : track(kind, 1, nullptr, nullptr, false) { track.dirty = false; }
    Track track;
};

// The string index sits in the low byte. The cast to int8 gives the unset value its sign: 0xFF
// becomes -1, while 0x00FF0903 gives string 3.
int8 stringOf(const PhraseNoteEvent& event)
{
    return int8(event.guitar_position & 0xFF);
}

// The fret is the second byte: 0x00FF0903 shifted by 8 ends in 0x09, fret 9. An unset byte comes
// out as -1 here too.
int8 fretOf(const PhraseNoteEvent& event)
{
    return int8((event.guitar_position >> 8) & 0xFF);
}

// Every sounding note has a string and a fret that sound its pitch on the tuning, and notes that
// sound together never share a string. Empty when so, else what is wrong.
std::string unplayable(Track& track)
{
    struct Placed {
        int32 start, end, string;
    };
    std::vector<Placed> placed;
    std::string problems;
    for (PhraseInstance* phrase : track.phrases) {
        for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
            // Notes cut to nothing by the polyphony limit do not sound and so need no string.
            if (event.length <= 0)
                continue;
            const int32 string = stringOf(event);
            const int32 fret = fretOf(event);
            const std::string where = "note " + std::to_string(event.note_rendered) + " at "
                + std::to_string(phrase->GetPosition() + event.start);
            // Comes before the tuning lookup because an unset string of -1 would index openNotes
            // out of range.
            if (string < 0 || string >= track.tuning.stringCount || fret < 0) {
                problems += where + " has no position; ";
                continue;
            }
            if (track.tuning.openNotes[string] + fret != event.note_rendered)
                problems += where + " is not sounded by string " + std::to_string(string) + " fret "
                    + std::to_string(fret) + "; ";
            // Track time, not phrase time, so notes from different phrases can be tested against
            // each other.
            const int32 start = phrase->GetPosition() + event.start;
            for (const Placed& other : placed) {
                // The ends are exclusive: a note ending at 128 and another starting at 128 may use
                // the same string.
                if (other.string == string && start < other.end && other.start < start + event.length)
                    problems += where + " shares string " + std::to_string(string) + "; ";
            }
            placed.push_back({start, start + event.length, string});
        }
    }
    return problems;
}

// Walks phrases and then events in list order, so the results of two runs over the same notes can
// be compared entry by entry.
std::vector<uint32> positionsOf(Track& track)
{
    std::vector<uint32> positions;
    for (PhraseInstance* phrase : track.phrases) {
        for (const PhraseNoteEvent& event : phrase->workingNotes.events)
            positions.push_back(event.guitar_position);
    }
    return positions;
}

std::vector<int32> lengthsOf(const PhraseInstance& phrase)
{
    std::vector<int32> lengths;
    for (const PhraseNoteEvent& event : phrase.workingNotes.events)
        lengths.push_back(event.length);
    return lengths;
}

} // namespace

// All seven notes end at 1024, so the tie decides: the lowest one is cut at the start of the
// seventh, which is also its own start, and is left with length 0. The other six fill the six
// strings.
TEST(TrackGuitar, SevenNotesOnSixStringsShortenTheNoteEndingFirst)
{
    LoneTrack lone(Track::kKindGuitar);
    // The lowest note's note-off comes first after the seventh note-on.
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024,
        {{0, 1024, 40}, {0, 1024, 45}, {0, 1024, 50}, {0, 1024, 55}, {0, 1024, 59}, {0, 1024, 64}, {0, 1024, 69}});
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), kPolyphonyText);
    EXPECT_EQ(lengthsOf(*phrase), (std::vector<int32>{0, 1024, 1024, 1024, 1024, 1024, 1024}));
    EXPECT_EQ(unplayable(lone.track), "");
}

TEST(TrackGuitar, EveryOverflowShortensANoteOfItsOwn)
{
    // Eight notes starting together: two must stop at once, and the later overflow shortens the
    // note that ends next, not the one already shortened.
    LoneTrack lone(Track::kKindGuitar);
    // The seventh note takes its room from 40, which ends at 512, and the eighth from 45, which
    // ends at 768. Choosing 40 twice would leave seven notes sounding on six strings.
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024,
        {{0, 512, 40}, {0, 768, 45}, {0, 1024, 50}, {0, 1024, 55}, {0, 1024, 59}, {0, 1024, 64}, {0, 1024, 69},
            {0, 1024, 71}});
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), kPolyphonyText);
    EXPECT_EQ(lengthsOf(*phrase), (std::vector<int32>{0, 0, 1024, 1024, 1024, 1024, 1024, 1024}));
    EXPECT_EQ(unplayable(lone.track), "");
}

TEST(TrackGuitar, ALaterNoteCutsTheSoundingOneWhereItStarts)
{
    LoneTrack lone(Track::kKindGuitar);
    // The phrase starts at 256, so the held notes end at 2304 and 1536 in track time, and the
    // seventh note runs from 768 to 1024.
    PhraseInstance* phrase = renderedPhrase(lone.track, 256, 2048,
        {{0, 2048, 40}, {256, 1024, 45}, {256, 1024, 50}, {256, 1024, 55}, {256, 1024, 59}, {256, 1024, 64},
            {512, 256, 69}});
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), kPolyphonyText);
    // The note-off that comes first after the seventh note-on (at 768) is that note's own, at
    // 1024: the seventh note does not sound.
    EXPECT_EQ(lengthsOf(*phrase), (std::vector<int32>{2048, 1024, 1024, 1024, 1024, 1024, 0}));
    EXPECT_EQ(unplayable(lone.track), "");
}

// Two notes of pitch 60 overlap from 256 to 512. Only the first is given a place; the second keeps
// what it had, here a recognisable old value, so that a reset to unset would show as well.
TEST(TrackGuitar, ASecondOverlappingNoteOfOnePitchGetsNoPosition)
{
    LoneTrack lone(Track::kKindGuitar);
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024, {{0, 512, 60}, {256, 512, 60}});
    constexpr uint32 kOldPosition = 0x00FF0302;
    phrase->workingNotes.events[1].guitar_position = kOldPosition;
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), "");
    const PhraseNoteEvent& first = phrase->workingNotes.events[0];
    EXPECT_EQ(lone.track.tuning.openNotes[stringOf(first)] + fretOf(first), 60);
    EXPECT_EQ(phrase->workingNotes.events[1].guitar_position, kOldPosition);
}

// The notes follow one another without overlap, so neither polyphony nor a shared string can be
// why one is passed over. The third, an ordinary 64, proves that the conversion ran at all.
TEST(TrackGuitar, NotesOutsideTheGuitarOrExcludedKeepTheirPositions)
{
    LoneTrack lone(Track::kKindGuitar);
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024, {{0, 256, 121}, {256, 256, 60}, {512, 256, 64}});
    phrase->workingNotes.events[1].flags |= NOTE_FIXED_PITCH;
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), "");
    EXPECT_EQ(phrase->workingNotes.events[0].guitar_position, kUnset);
    EXPECT_EQ(phrase->workingNotes.events[1].guitar_position, kUnset);
    EXPECT_NE(phrase->workingNotes.events[2].guitar_position, kUnset);
}

TEST(TrackGuitar, AFixedPositionIsKept)
{
    LoneTrack lone(Track::kKindGuitar);
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024, {{0, 256, 64}, {256, 256, 67}});
    // E4 on the fourth string's ninth fret instead of the open top string.
    phrase->workingNotes.events[0].flags |= NOTE_GUITAR_POSITION;
    // String 3, fret 9: the open string is 55, and 55 + 9 gives the 64 that the note sounds.
    phrase->workingNotes.events[0].guitar_position = 0x00FF0903;
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), "");
    EXPECT_EQ(stringOf(phrase->workingNotes.events[0]), 3);
    EXPECT_EQ(fretOf(phrase->workingNotes.events[0]), 9);
    EXPECT_EQ(unplayable(lone.track), "");
}

TEST(TrackGuitar, ScalesAndHeldChordsGetPlayablePositionsOnTheStandardTuning)
{
    struct Case {
        const char* name;
        std::vector<Note> notes;
    };
    std::vector<Note> scale;
    const int32 steps[] = {0, 2, 4, 5, 7, 9, 11};
    // Every seven notes the pitch rises by an octave: note 0 is 48, note 7 is 60 and note 14 is 48
    // + 24 = 72.
    for (int32 i = 0; i < 15; ++i)
        scale.push_back({i * 128, 128, 48 + 12 * (i / 7) + steps[i % 7]});
    std::vector<Note> descending;
    for (int32 i = 0; i < 15; ++i)
        descending.push_back({i * 128, 128, scale[14 - i].pitch});
    // None of these goes over six notes at once, so an empty text is expected throughout. The F
    // and G chords use all six strings, and each chord begins on the tick where the last one ends,
    // which must not count as sharing a string. The melody adds one note at a time to three held
    // ones.
    const std::vector<Case> cases = {
        {"two octaves of C major up", scale},
        {"and down", descending},
        {"C, F and G held",
            {{0, 1024, 48}, {0, 1024, 52}, {0, 1024, 55}, {0, 1024, 60}, {0, 1024, 64}, {1024, 1024, 41},
                {1024, 1024, 48}, {1024, 1024, 53}, {1024, 1024, 57}, {1024, 1024, 60}, {1024, 1024, 65},
                {2048, 1024, 43}, {2048, 1024, 47}, {2048, 1024, 50}, {2048, 1024, 55}, {2048, 1024, 59},
                {2048, 1024, 67}}},
        {"a melody over a held chord",
            {{0, 2048, 48}, {0, 2048, 55}, {0, 2048, 64}, {0, 256, 67}, {256, 256, 69}, {512, 256, 71},
                {768, 256, 72}, {1024, 512, 74}, {1536, 512, 76}}},
    };
    for (const Case& c : cases) {
        LoneTrack lone(Track::kKindGuitar);
        renderedPhrase(lone.track, 512, 4096, c.notes);
        EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), "") << c.name;
        EXPECT_EQ(unplayable(lone.track), "") << c.name;
    }
}

TEST(TrackGuitar, ATuningWithoutStringsConvertsNothing)
{
    LoneTrack lone(Track::kKindGuitar);
    // Three notes exceed zero strings, yet none may be shortened: the run has to give up before
    // the polyphony cut, leaving the lengths at 512 and the positions unset.
    lone.track.tuning.stringCount = 0;
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024, {{0, 512, 60}, {0, 512, 64}, {256, 512, 67}});
    EXPECT_EQ(std::string(lone.track.ConvertPhrasesToGuitar(false).String()), "No fingering found for these constraints!");
    EXPECT_EQ(lengthsOf(*phrase), (std::vector<int32>{512, 512, 512}));
    EXPECT_EQ(positionsOf(lone.track), (std::vector<uint32>{kUnset, kUnset, kUnset}));
}

namespace {

// A song of one part with a guitar track whose phrase plays absolute notes.
class GuitarSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShapeSong(song, 4096);
        guitar = AddPlainTrack(song, Track::kKindGuitar);
        phrase = PutPhrase(*guitar, 0, 1024);
        setNotes({60, 64, 67});
    }

    // Edits the phrase's definition, not its rendered notes, so the track has to be invalidated
    // for the change to reach workingNotes. Each note takes 256 ticks and the phrase 1024, so up
    // to four pitches fit.
    void setNotes(const std::vector<int32>& pitches)
    {
        phrase->def.notes.Clear();
        phrase->def.length = phrase->def.notes.len = 1024;
        for (size_t i = 0; i < pitches.size(); ++i)
            phrase->def.notes.AppendEvent(PhraseNoteEvent(int32(i) * 256, 256, pitches[i], 100));
        guitar->InvalidateAll(false);
    }

    // Gives the pitch that each position would sound, or -1 for a note without one. Tests can then
    // expect pitches without fixing which string and fret the conversion picks.
    std::vector<int32> soundedPitches()
    {
        std::vector<int32> pitches;
        for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
            const int32 string = stringOf(event);
            pitches.push_back(string < 0 ? -1 : guitar->tuning.openNotes[string] + fretOf(event));
        }
        return pitches;
    }

    Song song;
    Track* guitar = nullptr;
    PhraseInstance* phrase = nullptr;
};

} // namespace

TEST_F(GuitarSong, ADirtyGuitarTrackConvertsAgainWhenRefreshed)
{
    guitar->Refresh();
    EXPECT_EQ(soundedPitches(), (std::vector<int32>{60, 64, 67}));
    setNotes({50, 55, 59, 62});
    guitar->Refresh();
    EXPECT_EQ(soundedPitches(), (std::vector<int32>{50, 55, 59, 62}));

    // A clean track is not converted again: positions written by hand stay.
    phrase->workingNotes.events[0].guitar_position = kUnset;
    guitar->Refresh();
    EXPECT_EQ(phrase->workingNotes.events[0].guitar_position, kUnset);

    // The same refresh on a track that is not a guitar renders the note but assigns no position.
    Track* piano = AddPlainTrack(song);
    PhraseInstance* chord = PutPhrase(*piano, 0, 1024);
    chord->def.length = chord->def.notes.len = 1024;
    chord->def.notes.AppendEvent(PhraseNoteEvent(0, 256, 60, 100));
    piano->InvalidateAll(false);
    piano->Refresh();
    ASSERT_EQ(chord->workingNotes.CountEvents(), 1);
    EXPECT_EQ(chord->workingNotes.events[0].guitar_position, kUnset);
}

// The block must go out even while the guitar is taken, and the missed conversion must be made up
// later. The track is already clean after the first block, so the dirty flag alone cannot be what
// brings the second block to convert.
TEST_F(GuitarSong, ThePlayersBlockConvertsWithoutWaitingForTheGuitar)
{
    TFMIDIEventList events;
    {
        // Another track's conversion holds the guitar: the block goes out unconverted.
        std::promise<void> taken;
        std::promise<void> released;
        // A second thread has to hold the mutex, because a thread may not try to lock a std::mutex
        // it already owns.
        std::thread other([&] {
            std::lock_guard<std::mutex> held(CurrentGuitarMutex());
            taken.set_value();
            released.get_future().wait();
        });
        // Waits until the lock is really held; otherwise the block could be rendered before the
        // other thread gets it.
        taken.get_future().wait();
        guitar->RenderMIDIEvents(0, 4096, &events, false);
        // Reached only once RenderMIDIEvents has returned. Had it waited for the mutex, the test
        // would hang here, as the holder waits for this signal.
        released.set_value();
        other.join();
    }
    EXPECT_FALSE(guitar->dirty);
    EXPECT_EQ(soundedPitches(), (std::vector<int32>{-1, -1, -1}));
    guitar->RenderMIDIEvents(0, 4096, &events, false);
    EXPECT_EQ(soundedPitches(), (std::vector<int32>{60, 64, 67}));
}

TEST(TrackGuitar, TwoTracksConvertedOnTwoThreadsGetThePositionsEachGetsAlone)
{
    // A four-string bass and a six-string guitar playing the same lines: the same notes land on
    // other strings and frets.
    LoneTrack bass(Track::kKindGuitar);
    bass.track.tuning.stringCount = 4;
    const uint8 bassStrings[] = {28, 33, 38, 43};
    std::copy(std::begin(bassStrings), std::end(bassStrings), bass.track.tuning.openNotes);
    LoneTrack guitar(Track::kKindGuitar);
    for (Track* track : {&bass.track, &guitar.track}) {
        std::vector<Note> line;
        // Pitches stay within 43 to 59 and lengths cycle through 128, 256 and 384 ticks. With a
        // new note every 128 ticks at most two sound together, so even four strings are enough and
        // the polyphony cut plays no part.
        for (int32 i = 0; i < 64; ++i)
            line.push_back({i * 128, 128 + (i % 3) * 128, 43 + (i * 5) % 17});
        renderedPhrase(*track, 0, 64 * 128, line);
    }
    // Puts the positions back to unset after reading them, so each round starts alike and a note
    // skipped in a later round cannot pass with its old value.
    const auto convertAndReset = [](Track& track) {
        track.ConvertPhrasesToGuitar(false);
        std::vector<uint32> positions = positionsOf(track);
        for (PhraseInstance* phrase : track.phrases) {
            for (PhraseNoteEvent& event : phrase->workingNotes.events)
                event.guitar_position = kUnset;
        }
        return positions;
    };
    const std::vector<uint32> bassAlone = convertAndReset(bass.track);
    const std::vector<uint32> guitarAlone = convertAndReset(guitar.track);
    // The comparison is only worth something if the two results differ; otherwise a tuning leaking
    // from one thread into the other would go unnoticed.
    ASSERT_NE(bassAlone, guitarAlone);

    std::vector<std::vector<uint32>> bassRounds;
    std::vector<std::vector<uint32>> guitarRounds;
    // Each thread works on its own track and its own result list. The lists are compared after the
    // join, so they need no lock.
    std::thread other([&] {
        for (int32 round = 0; round < 20; ++round)
            bassRounds.push_back(convertAndReset(bass.track));
    });
    for (int32 round = 0; round < 20; ++round)
        guitarRounds.push_back(convertAndReset(guitar.track));
    other.join();
    for (int32 round = 0; round < 20; ++round) {
        EXPECT_EQ(bassRounds[round], bassAlone) << "round " << round;
        EXPECT_EQ(guitarRounds[round], guitarAlone) << "round " << round;
    }
}

namespace {

// The default comparison lets whole vectors of onsets be checked in one expectation.
struct Onset {
    int32 start;
    int32 length;
    bool operator==(const Onset&) const = default;
};

std::vector<Onset> onsetsOf(const PhraseNoteList& list)
{
    std::vector<Onset> onsets;
    for (const PhraseNoteEvent& event : list.events)
        onsets.push_back({event.start, event.length});
    return onsets;
}

} // namespace

TEST(TrackRhythm, ARhythmTracksPhraseRepeatsUntilTheNextOne)
{
    struct Case {
        const char* name;
        int32 from;
        int32 length;
        std::vector<Onset> expected;
    } cases[] = {
        {"one note per bar, the last cut at the range end", 0, 3500,
            {{0, 1024}, {1024, 1024}, {2048, 1024}, {3072, 428}}},
        {"a range starting inside a bar", 512, 2048, {{512, 1024}, {1536, 512}}},
        {"up to the next phrase, which plays from its start", 3000, 3000,
            {{72, 1024}, {1096, 1024}, {2120, 256}, {2632, 256}}},
        {"a range before every phrase starts with the first", -2048, 3072,
            {{2048, 1024}}},
    };
    for (const Case& c : cases) {
        // Bars repeat from 0 until the phrase at 5120, which then repeats every 512 ticks. From
        // 3000, the bar at 3072 lands on 72 and the one at 4096 on 1096; the second phrase gives
        // 5120 - 3000 = 2120, then 2632. From 512, the bar already sounding is left out, because
        // its onset lies before the range.
        LoneTrack lone(Track::kKindRhythm);
        renderedPhrase(lone.track, 0, 1024, {{0, 1024, 64}});
        renderedPhrase(lone.track, 5120, 512, {{0, 256, 40}});
        PhraseNoteList out;
        lone.track.GetRhythmInRange(c.from, c.length, &out);
        EXPECT_EQ(out.len, c.length) << c.name;
        EXPECT_EQ(onsetsOf(out), c.expected) << c.name;
        // The source pitches are 64 and 40, but a rhythm carries one pitch, 60, for every onset.
        for (const PhraseNoteEvent& event : out.events)
            EXPECT_EQ(event.note_rendered, 60) << c.name;
    }
}

TEST(TrackRhythm, APhraseWithoutLengthPlaysItsNotesOnce)
{
    LoneTrack lone(Track::kKindRhythm);
    PhraseInstance* phrase = renderedPhrase(lone.track, 256, 1024, {{0, 128, 60}, {512, 128, 60}});
    // Both lengths are cleared so that GetLength has nothing to fall back on. Repeating by a
    // length of zero would never advance towards the end of the range, so the notes are expected
    // once, at 256 + 0 and 256 + 512.
    phrase->resizedLength = 0;
    phrase->def.length = 0;
    ASSERT_LE(phrase->GetLength(), 0);
    PhraseNoteList out;
    lone.track.GetRhythmInRange(0, 4096, &out);
    EXPECT_EQ(onsetsOf(out), (std::vector<Onset>{{256, 128}, {768, 128}}));
}

TEST(TrackRhythm, AnInstrumentTracksRhythmIsItsOnsetsWithTheirVelocities)
{
    LoneTrack lone(Track::kKindInstrument);
    PhraseInstance* phrase = renderedPhrase(lone.track, 1024, 1024, {{0, 256, 60}, {0, 512, 64}, {512, 256, 67}});
    phrase->workingNotes.events[2].expr = 0.5f;
    PhraseNoteList out;
    lone.track.GetRhythmInRange(1024, 2048, &out);
    // Two onsets together keep the shorter one.
    EXPECT_EQ(onsetsOf(out), (std::vector<Onset>{{0, 256}, {512, 256}}));
    ASSERT_EQ(out.CountEvents(), 2);
    // The reduced expression of the third note is folded into its level, and expr itself goes back
    // to 1.
    EXPECT_EQ(out.events[1].level, 63);
    EXPECT_EQ(out.events[1].expr, 1.0f);
}

TEST(TrackRhythm, AFolderGivesAnEmptyListOfTheAskedLength)
{
    LoneTrack lone(Track::kKindFolder);
    renderedPhrase(lone.track, 0, 1024, {{0, 256, 60}});
    PhraseNoteList out;
    // A leftover note shows that the list is emptied even when the track has no rhythm to give.
    out.AppendEvent(PhraseNoteEvent(0, 10, 60, 100));
    lone.track.GetRhythmInRange(0, 777, &out);
    EXPECT_EQ(out.len, 777);
    EXPECT_EQ(out.CountEvents(), 0);
}

TEST(TrackRhythm, ARhythmTrackKeepsTheSongsRhythmAfterEveryRender)
{
    Song song;
    ShapeSong(song, 4096);
    Track* rhythm = AddPlainTrack(song, Track::kKindRhythm);
    PhraseInstance* bar = PutPhrase(*rhythm, 0, 1024);
    bar->def.notes.len = bar->def.length = 1024;
    bar->def.notes.AppendEvent(PhraseNoteEvent(0, 256, 60, 100));
    rhythm->InvalidateAll(false);
    // The render also refreshes rhythmPhrase, which spans the whole song: the bar of 1024 is
    // repeated four times over 4096 ticks.
    rhythm->RenderDirty();
    EXPECT_EQ(rhythm->rhythmPhrase.GetLength(), 4096);
    EXPECT_EQ(rhythm->rhythmPhrase.track, rhythm);
    EXPECT_EQ(rhythm->rhythmPhrase.def.flags, 0x2000000u);
    EXPECT_EQ(onsetsOf(rhythm->rhythmPhrase.workingNotes),
        (std::vector<Onset>{{0, 256}, {1024, 256}, {2048, 256}, {3072, 256}}));

    bar->def.notes.AppendEvent(PhraseNoteEvent(512, 256, 60, 100));
    rhythm->InvalidateAll(false);
    rhythm->RenderDirty();
    // Two onsets times four bars make 8. Adding to the earlier four instead of replacing them
    // would give 12.
    EXPECT_EQ(rhythm->rhythmPhrase.workingNotes.CountEvents(), 8);
}

TEST(TrackRhythm, ToARhythmTrackAndBack)
{
    LoneTrack lone(Track::kKindInstrument);
    PhraseInstance* phrase = renderedPhrase(lone.track, 0, 1024, {{0, 256, 64}, {0, 256, 67}, {512, 256, 72}});
    phrase->def.flags = PhraseDefFlags::ScaleFromChord;
    auto* transpose = new PhraseController;
    transpose->name = "Transpose";
    lone.track.InsertController(transpose, -1);
    lone.track.AddCurve(7, 0);
    lone.track.height = 160;

    lone.track.ConvertToRhythmTrack();
    EXPECT_EQ(lone.track.GetKind(), Track::kKindRhythm);
    EXPECT_EQ(lone.track.CountControllers(), 0);
    EXPECT_EQ(lone.track.CountCurves(), 0);
    EXPECT_EQ(float(lone.track.height), Track::GetDefaultRhythmTrackHeight());
    EXPECT_EQ(phrase->def.flags, 0u);
    EXPECT_TRUE(lone.track.dirty);
    // The definition gets its notes from the rendered ones, the only list filled above. The two
    // notes at 0 become one onset, since a rhythm has no chords.
    EXPECT_EQ(onsetsOf(phrase->def.notes), (std::vector<Onset>{{0, 256}, {512, 256}}));

    lone.track.ConvertFromRhythmTrack();
    EXPECT_EQ(lone.track.GetKind(), Track::kKindInstrument);
    EXPECT_EQ(lone.track.height, 200);
    ASSERT_NE(lone.track.FindController("Expression"), nullptr);
    EXPECT_EQ(lone.track.CountControllers(), 1);
    // The old pitches are gone for good: the way back leaves absolute notes of pitch 60.
    for (const PhraseNoteEvent& event : phrase->def.notes.events) {
        EXPECT_EQ(event.note_index, 60);
        EXPECT_NE(event.flags & NOTE_ABSOLUTE, 0u);
    }

    // Only a rhythm track turns back.
    lone.track.height = 90;
    lone.track.ConvertFromRhythmTrack();
    EXPECT_EQ(lone.track.height, 90);
}

namespace {

// A melody track whose phrase follows the rhythm a drum track plays.
class FollowedRhythm : public ::testing::Test {
protected:
    // The order matters: both tracks need their ids before the variation is added, because adding
    // it picks the song's other track, the drums with id 5, as the one to follow.
    void SetUp() override
    {
        ShapeSong(song, 4096);
        drums = AddPlainTrack(song);
        drums->SetId(5);
        PhraseInstance* beat = PutPhrase(*drums, 0, 1024);
        beat->def.length = beat->def.notes.len = 1024;
        for (int32 start : {0, 384, 512, 896})
            beat->def.notes.AppendEvent(PhraseNoteEvent(start, 64, 36, 100));
        drums->InvalidateAll(false);

        melody = AddPlainTrack(song);
        melody->SetId(6);
        phrase = PutPhrase(*melody, 0, 1024);
        phrase->def.length = phrase->def.notes.len = 1024;
        const int32 pitches[] = {60, 62, 64, 65};
        for (int32 i = 0; i < 4; ++i)
            phrase->def.notes.AppendEvent(PhraseNoteEvent(i * 256, 256, pitches[i], 100));
        PhraseController definition;
        InitializeFollowTrackRhythm(&definition);
        variation = phrase->AddController(&definition, -1);
    }

    // Invalidates the melody only. A test that changes the drums has to invalidate them itself
    // before calling this.
    std::vector<Onset> rendered()
    {
        melody->InvalidateAll(false);
        melody->RenderDirty();
        return onsetsOf(phrase->workingNotes);
    }

    Song song;
    Track* drums = nullptr;
    Track* melody = nullptr;
    PhraseInstance* phrase = nullptr;
    PhraseController* variation = nullptr;
};

} // namespace

TEST_F(FollowedRhythm, APhraseTakesTheRhythmOfTheTrackItsVariationNames)
{
    ASSERT_NE(variation, nullptr);
    EXPECT_EQ(variation->params[0].layoutHint, 5) << "adding the variation names the song's other track";
    struct Case {
        const char* name;
        float mapping;
        float options;
        std::vector<Onset> expected;
    } cases[] = {
        {"each onset onto the drum's, cut at the next one", 0, 0, {{0, 256}, {384, 128}, {512, 256}, {896, 128}}},
        {"with the drum's lengths", 0, 1, {{0, 64}, {384, 64}, {512, 64}, {896, 64}}},
    };
    for (const Case& c : cases) {
        variation->SetParamValue(1, c.mapping);
        variation->SetParamValue(2, c.options);
        EXPECT_EQ(rendered(), c.expected) << c.name;
        std::vector<int32> pitches;
        for (const PhraseNoteEvent& event : phrase->workingNotes.events)
            pitches.push_back(event.note_rendered);
        // Only the timing is borrowed; the melody keeps its pitches in order.
        EXPECT_EQ(pitches, (std::vector<int32>{60, 62, 64, 65})) << c.name;
    }
}

TEST_F(FollowedRhythm, NamingItsOwnTrackOrNoneDoesNothing)
{
    variation->SetParamValue(1, 0);
    // 6 is the melody's own id and 77 belongs to no track in this song. Either way the notes must
    // keep their even spacing.
    for (int32 id : {6, 77}) {
        variation->params[0].layoutHint = id;
        EXPECT_EQ(rendered(), (std::vector<Onset>{{0, 256}, {256, 256}, {512, 256}, {768, 256}})) << "track " << id;
    }
    // A followed track silent over the phrase leaves it too.
    variation->params[0].layoutHint = 5;
    // The beat now starts after the phrase has ended at 1024, so there is no onset to follow.
    drums->phrases.ItemAt(0)->position = 2048;
    drums->InvalidateAll(false);
    EXPECT_EQ(rendered(), (std::vector<Onset>{{0, 256}, {256, 256}, {512, 256}, {768, 256}}));
}

TEST_F(FollowedRhythm, TheFollowTrackGeneratorCopiesTheOtherTracksOnsets)
{
    struct Case {
        const char* name;
        int32 trackId;
        bool onTrack;
        std::vector<Onset> expected;
    } cases[] = {
        {"the drums from the phrase's position on", 5, true, {{0, 64}, {384, 64}}},
        {"its own track", 6, true, {}},
        {"a missing track", 77, true, {}},
        {"a phrase on no track", 5, false, {}},
    };
    for (const Case& c : cases) {
        // Built by hand and not inserted in the track; the track pointer alone decides whether the
        // generator can reach the song.
        PhraseInstance generated(nullptr);
        generated.def.generator = std::make_unique<PhraseController>();
        InitializeFollowTrack(&generated.def);
        generated.def.generator->params[0].layoutHint = c.trackId;
        // The phrase covers 512 to 1536. The drum onsets at 512 and 896 become 0 and 384, while
        // those at 0 and 384 lie before it.
        generated.position = 512;
        generated.SetLength(1024);
        generated.track = c.onTrack ? melody : nullptr;
        // A note left from before must be gone in every case, including those that find no track,
        // and the list still takes the phrase's length.
        generated.def.rhythmNotes.AppendEvent(PhraseNoteEvent(0, 10, 60, 100));
        generated.def.generator->Apply(&generated, nullptr);
        EXPECT_EQ(generated.def.rhythmNotes.len, 1024) << c.name;
        EXPECT_EQ(onsetsOf(generated.def.rhythmNotes), c.expected) << c.name;
    }
}

TEST_F(GuitarSong, AConversionRefusedTheSongWaitsForTheNextBlock)
{
    // Renders the notes first, so that the conversion has something to work on and a refusal shows
    // as positions still unset.
    guitar->RenderDirty();
    // The player's thread holds the song.
    song.lock.SetBoundThread(CurrentThreadId() + 1000);
    EXPECT_EQ(std::string(guitar->ConvertPhrasesToGuitar(false).String()), "");
    EXPECT_EQ(soundedPitches(), (std::vector<int32>{-1, -1, -1}));
    guitar->ConvertToRhythmTrack();
    EXPECT_EQ(guitar->GetKind(), Track::kKindGuitar) << "nor does the track become a rhythm track";
    // Frees the song again before the next block, which then makes up for the refused conversion
    // without the notes being invalidated.
    song.lock.SetBoundThread(0);
    TFMIDIEventList events;
    guitar->RenderMIDIEvents(0, 4096, &events, false);
    EXPECT_EQ(soundedPitches(), (std::vector<int32>{60, 64, 67}));
}
