// Preview songs: the figure an instrument's function chooses, repeated phrases with their
// tempo and lengths, a phrase on a line of chords, the chord styles, the scale run and the
// progression previews with their scale and bass notes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/instruments/Instrument.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/preview/PreviewSongs.h"
#include "music/song/track/Track.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// "start+length:note byte" of the first phrase's definition notes.
std::vector<std::string> notesOf(Track* track, int32 phraseIndex = 0)
{
    // Events are read in list order, so front and back of the result are the ends of the figure as
    // stored. An event at 768 with length 256 and note_index 2 becomes "768+256:2". The phrase
    // must exist, as the pointer from GetPhrase is used at once.
    std::vector<std::string> notes;
    const PhraseNoteList& list = track->GetPhrase(phraseIndex)->def.notes;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const PhraseNoteEvent& event = list.events[i];
        notes.push_back(std::to_string(event.start) + "+" + std::to_string(event.length) + ":"
            + std::to_string(event.note_index));
    }
    return notes;
}

// Serves the tests where durations alone tell the cases apart. A phrase without notes gives an
// empty vector, which is what an unknown chord style is compared with.
std::vector<int32> lengthsOf(Track* track)
{
    std::vector<int32> lengths;
    const PhraseNoteList& list = track->GetPhrase(0)->def.notes;
    for (int32 i = 0; i < list.CountEvents(); ++i)
        lengths.push_back(list.events[i].length);
    return lengths;
}

// function is a bit mask, so a caller may join several bits, as 2 | 4 does. The remaining fields
// keep what the default constructor gives them.
Instrument instrumentWith(int32 function)
{
    Instrument instrument;
    instrument.name = "Test";
    instrument.function = function;
    return instrument;
}

// One expected figure: first and last use the format of notesOf, while flags belongs to the first
// event alone.
struct FigureCase {
    const char* what;
    int32 function;
    size_t count;
    std::string first;
    std::string last;
    uint32 flags;
};

TEST(PreviewSongs, InstrumentFigureFollowsTheFirstFunction)
{
    // The first row sets bits 2 and 4 and still expects the six held notes of Harmony, so the
    // lower bit wins over Bass there. The Percussion row reaches 1152 + 128 = 1280 with seven
    // notes where ten steps of 128 would fit, so its notes do not sit on each step.
    const std::vector<FigureCase> cases = {
        {"Harmony before Bass", 2 | 4, 6, "0+1024:0", "0+1024:5", 0x111},
        {"Percussion", 8, 7, "0+128:0", "1152+128:0", 0x111},
        {"Arpeggiated", 16, 16, "0+64:0", "960+64:0", 0x11},
        {"Bass", 4, 4, "0+256:0", "768+256:2", 0x190},
        {"Sound FX", 32, 1, "0+1024:0", "0+1024:0", 0x111},
        {"Solo", 1, 3, "0+128:0", "256+768:2", 0x111},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the song, the instrument is destroyed after it, so a pointer the song
        // may keep stays valid through the checks and the song's destructor.
        const Instrument instrument = instrumentWith(c.function);
        std::unique_ptr<Song> song(CreateInstrumentPreviewSong(&instrument, nullptr));
        EXPECT_STREQ(song->GetName(), "scale");
        // The length does not depend on the figure: the last Percussion note ends exactly at 1280,
        // while the last notes of the other rows end at 1024.
        EXPECT_EQ(song->GetRootFragment()->length, 1280);
        // An ASSERT leaves the whole test, which keeps GetTrack(0) from being used on a song
        // without tracks. A failing EXPECT lets the remaining cases run.
        ASSERT_EQ(song->CountTracks(), 1);
        Track* track = song->GetTrack(0);
        EXPECT_STREQ(track->GetName()->String(), "InstPreviewTrack");
        EXPECT_FALSE(track->sharedInstrument) << "the instrument preview never shares";
        ASSERT_EQ(track->CountPhrases(), 1);
        const std::vector<std::string> notes = notesOf(track);
        // The counts in the table are at least 1, so once this passes, front, back and events[0]
        // are valid.
        ASSERT_EQ(notes.size(), c.count);
        EXPECT_EQ(notes.front(), c.first);
        EXPECT_EQ(notes.back(), c.last);
        EXPECT_EQ(track->GetPhrase(0)->def.notes.events[0].flags, c.flags);
    }
    // The Bass figure is built a second time to look at semi, which notesOf leaves out.
    const Instrument bass = instrumentWith(4);
    std::unique_ptr<Song> song(CreateInstrumentPreviewSong(&bass, nullptr));
    const PhraseNoteList& list = song->GetTrack(0)->GetPhrase(0)->def.notes;
    // The cast to uint8 puts each value in the range 0 to 255, so the comparison also holds for a
    // signed byte, where 232 would read as -24.
    std::vector<int32> details;
    for (int32 i = 0; i < list.CountEvents(); ++i)
        details.push_back(uint8(list.events[i].semi));
    EXPECT_EQ(details, (std::vector<int32>{232, 230, 229, 228}));
}

// Without an instrument there is no function to choose a figure by, yet the track and its phrase
// are still built; just the note list is empty.
TEST(PreviewSongs, InstrumentPreviewWithoutAnInstrument)
{
    // Declared first, the chord types outlive both the chord and the song.
    TestChordTypes types;
    const BasicChord minor("Am");
    std::unique_ptr<Song> song(CreateInstrumentPreviewSong(nullptr, &minor));
    ASSERT_EQ(song->CountTracks(), 1);
    Track* track = song->GetTrack(0);
    EXPECT_STREQ(track->GetName()->String(), "InstPreviewTrack");
    ASSERT_EQ(track->CountPhrases(), 1);
    EXPECT_EQ(track->GetPhrase(0)->def.notes.CountEvents(), 0);
    // Roots count semitones up from C, so A is 9.
    EXPECT_EQ(song->GetRootFragment()->chord.GetRoot(), 9) << "the chord given is the root's";
    EXPECT_EQ(song->GetRootFragment()->tempo, 120.0f);
}

// make gives three creators with different argument types one shape, so the same checks run on
// each. The Song it returns belongs to the caller, hence the unique_ptr around each call.
struct RepeatCase {
    const char* what;
    std::function<Song*(PhraseDef&, float, int32)> make;
    const char* trackName;
};

TEST(PreviewSongs, RepeatedPhrasesTempoAndLengths)
{
    const std::vector<RepeatCase> cases = {
        {"definition", [](PhraseDef& d, float tempo, int32 repeats) {
             return CreatePhrasePreviewSong(&d, tempo, nullptr, nullptr, nullptr, repeats, false, 1);
         }, "PhPreviewTrack"},
        {"note list", [](PhraseDef& d, float tempo, int32 repeats) {
             // This creator receives the note list alone and cannot see def.length. The repeat of
             // 512 expected below must therefore come from the list's len, as its single note ends
             // at 256.
             return CreateNoteListPreviewSong(&d.notes, tempo, nullptr, nullptr, nullptr, repeats, false, 1);
         }, "PhPreviewTrack"},
        {"instance", [](PhraseDef& d, float tempo, int32 repeats) {
             // The instance is gone when the lambda returns, but the song is read afterwards. The
             // creator has to copy what it needs; a kept pointer would dangle.
             // CreatePhraseLinePreviewSong has the opposite rule and takes its instance over.
             PhraseInstance instance(&d);
             return CreatePhraseInstancePreviewSong(&instance, tempo, nullptr, nullptr, nullptr, repeats, false, 1);
         }, "PhIPreviewTrack"},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A definition left at its defaults still fills 1024 ticks per repeat: three repeats start
        // at 0, 1024 and 2048 and end at 3072.
        PhraseDef empty;
        std::unique_ptr<Song> song(c.make(empty, 0.0f, 3));
        EXPECT_STREQ(song->GetName(), "phrase");
        EXPECT_EQ(song->GetRootFragment()->tempo, 120.0f) << "a tempo of 0 plays at 120";
        EXPECT_EQ(song->GetRootFragment()->length, 3072);
        ASSERT_EQ(song->CountTracks(), 1);
        Track* track = song->GetTrack(0);
        EXPECT_STREQ(track->GetName()->String(), c.trackName);
        EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024, 2048}));
        // A repeat is more than a copy moved along: the second one must also carry this
        // transposition.
        EXPECT_EQ(track->GetPhrase(1)->GetTransposeAmount(), 12);
        EXPECT_EQ(track->GetPhrase(1)->GetTransposeMode(), 3);

        // The length goes into the definition and into its note list, because the creators are
        // handed different objects. Two repeats of 512 start at 0 and 512 and end at 1024, so a
        // phrase shorter than 1024 is not padded.
        PhraseDef bar;
        bar.length = 512;
        bar.notes.len = 512;
        bar.notes.AddEvent(PhraseNoteEvent(0, 256, 60, 100));
        std::unique_ptr<Song> two(c.make(bar, 90.0f, 2));
        EXPECT_EQ(two->GetRootFragment()->tempo, 90.0f);
        EXPECT_EQ(two->GetRootFragment()->length, 1024);
        EXPECT_EQ(PositionsOf(*two->GetTrack(0)), (std::vector<int32>{0, 512}));
        EXPECT_EQ(two->GetTrack(0)->GetPhrase(1)->def.notes.CountEvents(), 1);
    }
    PhraseDef bar;
    bar.length = 1024;
    // The true before the last argument shows up as voicingMode 1, and the last argument, 0,
    // arrives as voicingSource.
    std::unique_ptr<Song> absolute(CreatePhrasePreviewSong(&bar, 100.0f, nullptr, nullptr, nullptr, 1, true, 0));
    EXPECT_EQ(absolute->GetTrack(0)->voicingMode, 1);
    EXPECT_EQ(absolute->GetTrack(0)->voicingSource, 0);
}

TEST(PreviewSongs, PhraseOnALineIsTakenOverAndCopied)
{
    TestChordTypes types;
    TestScales scales;
    // Allocated with new because the song takes it over. The test must not delete it or place it
    // on the stack, or it would be destroyed twice.
    auto* instance = new PhraseInstance(nullptr);
    instance->def.length = 1024;
    instance->def.notes.len = 1024;
    instance->def.notes.AddEvent(PhraseNoteEvent(0, 256, 64, 100));
    // The definition, the note list and the instance each hold a length of their own, so 1024 is
    // set on all three.
    instance->SetLength(1024);
    ChordProgression progression(PString("C,F"), ',');
    const Instrument organ = instrumentWith(2);
    std::unique_ptr<Song> song(CreatePhraseLinePreviewSong(instance, 0.0f, nullptr, nullptr, nullptr, 3, false,
        &progression, true, false, &organ, 0));
    EXPECT_EQ(song->GetRootFragment()->tempo, 120.0f);
    // The fragments nest as root, Part, Line and then the chords, so the progression's chords are
    // looked up two levels below the root.
    SongFragment* part = song->GetRootFragment()->ChildAt(0);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->name.String(), "Part");
    SongFragment* line = part->ChildAt(0);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->name.String(), "Line");
    // The phrase repeats decide the line's length: 3 x 1024 = 3072, although the progression has
    // just two chords.
    EXPECT_EQ(line->length, 3072);
    ASSERT_EQ(line->CountChildren(), 2) << "the progression's chords on the line";
    EXPECT_EQ(line->ChildAt(1)->chord.GetRoot(), 5);
    ASSERT_EQ(song->CountTracks(), 2);
    Track* track = song->GetTrack(0);
    EXPECT_STREQ(track->GetName()->String(), "PhIRPreviewTrack");
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024, 2048}));
    // The pointers are compared, not the contents: the original itself takes the first place, and
    // the later repeats are further phrases that carry its note.
    EXPECT_EQ(track->GetPhrase(0), instance) << "the given instance stands at 0";
    EXPECT_EQ(track->GetPhrase(2)->def.notes.CountEvents(), 1);
    Track* chords = song->GetTrack(1);
    EXPECT_STREQ(chords->GetName()->String(), "ProgPreviewTrack");
    EXPECT_TRUE(chords->sharedInstrument);

    // With no length, notes or progression given, the line falls back on a single Major chord that
    // spans 1024 ticks.
    auto* alone = new PhraseInstance(nullptr);
    std::unique_ptr<Song> plain(CreatePhraseLinePreviewSong(alone, 80.0f, nullptr, nullptr, nullptr, 1, false,
        nullptr, false, false, nullptr, 0));
    SongFragment* chd = plain->GetRootFragment()->ChildAt(0)->ChildAt(0)->ChildAt(0);
    ASSERT_NE(chd, nullptr);
    EXPECT_STREQ(chd->name.String(), "chd");
    EXPECT_EQ(chd->length, 1024) << "a phrase of no length counts as a bar";
    EXPECT_STREQ(chd->chord.name.String(), "Major");
    EXPECT_EQ(plain->CountTracks(), 1);
}

TEST(PreviewSongs, ChordStyles)
{
    // These chords are built from semitone lists rather than parsed from names, so this test sets
    // up no chord type fixture.
    const int16 four[] = {0, 4, 7, 10};
    const BasicChord seventh("7", 4, four, 0, -1, false);
    int16 sixteenNotes[16];
    for (int16 i = 0; i < 16; ++i)
        sixteenNotes[i] = int16(i * 3);
    const BasicChord sixteen("Stack", 16, sixteenNotes, 0, -1, false);
    struct StyleCase {
        const char* what;
        const BasicChord* chord;
        int32 style;
        std::vector<int32> lengths;
    };
    // The lengths show the spacing of each style. Strumming takes 16 off per note: 1024, 1008,
    // 992, 976. The held arpeggio takes off 128: 2048, 1920, 1792, 1664. Style 3 plays the chord
    // twice and so has eight notes. The unknown style yields no notes, but its song and track must
    // still exist.
    const std::vector<StyleCase> cases = {
        {"four notes held", &seventh, 0, {896, 896, 896, 896}},
        {"four notes strummed", &seventh, 1, {1024, 1008, 992, 976}},
        {"four notes arpeggiated and held", &seventh, 2, {2048, 1920, 1792, 1664}},
        {"four notes arpeggiated, then strummed", &seventh, 3, {512, 384, 256, 128, 768, 768, 768, 768}},
        {"an unknown style", &seventh, 9, {}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Song> song(CreateChordStylePreviewSong(c.chord, nullptr, c.style));
        EXPECT_STREQ(song->GetName(), "chord");
        EXPECT_EQ(song->GetRootFragment()->length, 2048);
        EXPECT_STREQ(song->GetTrack(0)->GetName()->String(), "ChdPreviewTrack");
        EXPECT_EQ(lengthsOf(song->GetTrack(0)), c.lengths);
    }
    // Sixteen notes at steps of 128 are the tight case: the last one keeps 2048 - 15 x 128 = 128
    // ticks. With a shorter total it would come out at zero or less.
    std::unique_ptr<Song> stack(CreateChordStylePreviewSong(&sixteen, nullptr, 2));
    const std::vector<int32> lengths = lengthsOf(stack->GetTrack(0));
    ASSERT_EQ(lengths.size(), 16u);
    EXPECT_EQ(lengths[0], 2048) << "128 x 16 passes 1920";
    EXPECT_EQ(lengths[15], 128);
    EXPECT_EQ(stack->GetTrack(0)->GetPhrase(0)->def.notes.events[3].flags, NOTE_CHORD);
    EXPECT_EQ(stack->GetRootFragment()->chord.octave, 5) << "a chord without an octave plays in octave 5";

    // The plain chord preview is half as long as the styled one. The note bytes are 0 to 3 and not
    // the semitones 0, 4, 7, 10, so they number the notes of the chord.
    std::unique_ptr<Song> together(CreateChordPreviewSong(&seventh, nullptr));
    EXPECT_EQ(together->GetRootFragment()->length, 1024);
    EXPECT_EQ(notesOf(together->GetTrack(0)), (std::vector<std::string>{"0+896:0", "0+896:1", "0+896:2", "0+896:3"}));
}

TEST(PreviewSongs, ScaleRunsUpAndDown)
{
    // Seven steps give 7 notes up, the octave and 7 down, 15 in all, and 15 x 128 = 1920 is the
    // song's length.
    const int16 dorian[] = {0, 2, 3, 5, 7, 9, 10};
    Scale scale("Dorian", 7, dorian);
    scale.SetRoot(2);
    std::unique_ptr<Song> song(CreateScalePreviewSong(&scale, nullptr));
    EXPECT_EQ(song->GetRootFragment()->length, 1920);
    EXPECT_STREQ(song->GetRootFragment()->scale.Name().String(), "Major") << "the root keeps C major";
    Track* track = song->GetTrack(0);
    EXPECT_STREQ(track->GetName()->String(), "SclPreviewTrack");
    const PhraseNoteList& list = track->GetPhrase(0)->def.notes;
    ASSERT_EQ(list.CountEvents(), 15);
    std::vector<int32> run;
    // The run is gapless, since each note starts where the one before it ends. semi stays at 60
    // throughout, and note_index alone carries the movement.
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        EXPECT_EQ(list.events[i].start, 128 * i);
        EXPECT_EQ(list.events[i].length, 128);
        EXPECT_EQ(list.events[i].flags, 0x18u);
        EXPECT_EQ(list.events[i].semi, 60);
        run.push_back(list.events[i].note_index);
    }
    // Each value is the root 2 plus a step of the scale: 2 + 0, 2 + 2, 2 + 3 and so on up to 2 +
    // 12 = 14. The top note is played once.
    EXPECT_EQ(run, (std::vector<int32>{2, 4, 5, 7, 9, 11, 12, 14, 12, 11, 9, 7, 5, 4, 2}));
}

// The progression library in memory, installed while it lives.
class TestProgressions {
public:
    // The library member is constructed before this body runs and destroyed after the destructor's
    // body, so the global pointer never refers to a dead library.
    TestProgressions() { SetChordProgressionDB(&library); }
    ~TestProgressions() { SetChordProgressionDB(nullptr); }
    // Hands the new progression to the library and returns the same pointer for the preview call;
    // the tests do not delete it.
    ChordProgression* Store(const char* name, const char* chords, const char* group, bool relative)
    {
        auto* progression = new ChordProgression(PString(chords), ',');
        progression->SetName(name);
        // The flag is set on the first chord alone, and that is enough to change the scale chosen
        // in the cases below.
        progression->GetChord(0)->scaleRelative = relative;
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_GE(library.StoreProgression(progression, group), 0);
        return progression;
    }
    ChordProgressionDB library{nullptr};
};

TEST(PreviewSongs, ProgressionScaleFromGroupAndName)
{
    TestChordTypes types;
    TestScales scales;
    TestProgressions progressions;
    struct ScaleCase {
        const char* name;
        const char* group;
        bool relative;
        const char* scale;
    };
    // Three things must agree before a scale other than Major is chosen: the group Minor, a word
    // in brackets in the name and a relative first chord. Each of the three Major rows breaks one
    // of them: the second has another group, "Plain" has no bracketed word and the last is not
    // relative.
    const std::vector<ScaleCase> cases = {
        {"Cadence (harmonic)", "Minor", true, "Harmonic Minor"},
        {"Turn (harmonic)", "Major Keys", true, "Major"},
        {"Walk (natural)", "Minor", true, "Minor"},
        {"Climb (melodic)", "Minor", true, "Melodic Minor"},
        {"Plain", "Minor", true, "Major"},
        {"Absolute (harmonic)", "Minor", false, "Major"},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChordProgression* progression = progressions.Store(c.name, "C,F,G", c.group, c.relative);
        std::unique_ptr<Song> song(ChordProgression::CreatePreviewSongForScale(progression, nullptr, false));
        ASSERT_NE(song, nullptr);
        EXPECT_STREQ(song->GetName(), "progression");
        EXPECT_STREQ(song->GetRootFragment()->scale.Name().String(), c.scale);
        // Each chord lasts 512 ticks, so three make 1536.
        EXPECT_EQ(song->GetRootFragment()->length, 1536);
        ASSERT_EQ(song->CountTracks(), 1);
        EXPECT_STREQ(song->GetTrack(0)->GetName()->String(), "ProgPreviewTrack");
        EXPECT_EQ(PositionsOf(*song->GetTrack(0)), (std::vector<int32>{0, 512, 1024}));
    }
    // The group is part of the choice, and this progression was never stored in one. The result is
    // null, as it is for a null progression, so callers have to check it.
    ChordProgression stranger(PString("C,G"), ',');
    stranger.SetName("Not stored");
    EXPECT_EQ(ChordProgression::CreatePreviewSongForScale(&stranger, nullptr, false), nullptr);
    EXPECT_EQ(ChordProgression::CreatePreviewSongForScale(nullptr, nullptr, false), nullptr);
}

TEST(PreviewSongs, ProgressionBassAndAbsoluteChords)
{
    TestChordTypes types;
    TestScales scales;
    struct BassCase {
        const char* chords;
        int16 bassBase;
        std::vector<int32> bass;
    };
    // The bass takes the lowest note of the chord's root that is not below bassBase. For A over 36
    // that is 36 + 9 = 45. For C over 40, 36 is too low, so it is 48. E over 40 gives 40 itself,
    // so the base is included.
    const std::vector<BassCase> cases = {
        {"Am", 36, {45}},
        {"C", 40, {48}},
        {"E,G", 40, {40, 43}},
    };
    for (const BassCase& c : cases) {
        SCOPED_TRACE(c.chords);
        ChordProgression progression(PString(c.chords), ',');
        std::unique_ptr<Song> song(progression.CreatePreviewSong(nullptr, nullptr, nullptr, 2, c.bassBase, false,
            true, nullptr));
        ASSERT_EQ(song->CountTracks(), 2);
        Track* bass = song->GetTrack(1);
        EXPECT_STREQ(bass->GetName()->String(), "BassPreview");
        std::vector<int32> notes;
        for (PhraseInstance* phrase : bass->phrases) {
            EXPECT_EQ(phrase->def.notes.events[0].flags, 0x4010u);
            notes.push_back(phrase->def.notes.events[0].note_index);
        }
        EXPECT_EQ(notes, c.bass);
    }
    // The same progression serves three previews in a row, so building one must leave it fit for
    // the next.
    ChordProgression high(PString("G"), ',');
    high.GetChord(0)->octave = 5;
    std::unique_ptr<Song> song(high.CreatePreviewSong(nullptr, nullptr, nullptr, 0, 36, true, false, nullptr));
    ASSERT_EQ(song->CountTracks(), 1) << "mode 0 plays as mode 1";
    Track* track = song->GetTrack(0);
    EXPECT_EQ(track->voicingMode, 1) << "strummed chords play absolute";
    const PhraseNoteList& list = track->GetPhrase(0)->def.notes;
    ASSERT_EQ(list.CountEvents(), 3);
    // Strummed notes start 10 ticks apart, at 0, 10 and 20.
    for (int32 j = 0; j < list.CountEvents(); ++j) {
        EXPECT_EQ(list.events[j].start, 10 * j);
        EXPECT_LT(list.events[j].note_index, 68) << "notes from 68 on drop an octave";
    }
    std::unique_ptr<Song> none(high.CreatePreviewSong(nullptr, nullptr, nullptr, 3, 36, false, true, nullptr));
    EXPECT_EQ(none->CountTracks(), 1) << "mode 3 without a source plays as mode 1";
    // An unknown mode still returns a song, one without tracks, rather than null.
    std::unique_ptr<Song> other(high.CreatePreviewSong(nullptr, nullptr, nullptr, 7, 36, false, true, nullptr));
    EXPECT_EQ(other->CountTracks(), 0);
}

} // namespace
