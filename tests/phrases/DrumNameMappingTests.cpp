// Drums of a placed phrase carried from one drum map to another by their names: recording
// the old map's names, scoring the new map's names word by word, and moving the notes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PlacedPhraseFixture.h"
#include "music/instruments/DrumMap.h"
#include "music/phrases/DrumNameMapping.h"

namespace {

// Follows drum names from recording to use: RecordDrumNames writes name=note pairs into the
// phrase's drumNames, scoring picks the best preset of another map for a name, and
// GuessDrumMapping applies the result and empties the text. A plain phrase has its notes
// rewritten, while one with the Generator flag gets a new transposition instead. The maps built
// here show their presets by default, since hidden ones are not recorded.
drummap mapOf(std::vector<std::pair<const char*, int32>> drums)
{
    drummap map;
    for (const auto& [name, note] : drums) {
        auto preset = std::make_unique<drumpreset>();
        preset->SetName(name);
        preset->note = int16(note);
        preset->show = 1;
        map.presets.push_back(std::move(preset));
    }
    return map;
}

// The best preset's name and score for a recorded name against the map's presets in order.
std::pair<std::string, int32> bestMatch(const char* recorded, const drummap& map)
{
    // The state only points to entry, so entry has to outlive the loop. The best preset so far is
    // carried from call to call, which makes the preset order matter on a tie. The name stays
    // empty when nothing scored above 0.
    DrumNameEntry entry;
    entry.name = recorded;
    DrumNameMatchState state;
    state.entry = &entry;
    for (const auto& preset : map.presets)
        ScoreDrumNameMatch(state, *preset);
    return {state.bestPreset != nullptr ? state.bestPreset->name : "", state.bestScore};
}

std::vector<int32> definitionNotes(const PhraseInstance& phrase)
{
    std::vector<int32> notes;
    for (const PhraseNoteEvent& event : phrase.def.notes.events)
        notes.push_back(event.note_index);
    return notes;
}

// Recording reads note_rendered, so each note must sound at its own index before RecordDrumNames
// is called.
void renderAsPlayed(PhraseInstance& phrase)
{
    for (PhraseNoteEvent& event : phrase.workingNotes.events)
        event.note_rendered = event.note_index;
}

} // namespace

TEST(DrumNameMapping, RecordsTheDrumsPlayedInNoteOrder)
{
    PlacedPhraseSong song;
    // 38 plays first and twice, yet the text lists 36 first and each drum once: the order is by
    // note number, not by time.
    auto phrase = song.Place(0, 1024, {{0, 64, 38}, {256, 64, 36}, {512, 64, 38}, {768, 64, 50}});
    renderAsPlayed(*phrase);
    // A note that does not sound (-1000 reads as a large unsigned note) is not recorded.
    phrase->workingNotes.events[3].note_rendered = -1000;
    drummap old = mapOf({{"Snare", 38}, {"Kick", 36}, {"Tom", 50}});
    phrase->RecordDrumNames(&old);
    EXPECT_STREQ(phrase->drumNames.String(), "Kick=36;Snare=38;");

    phrase->RecordDrumNames(nullptr);
    EXPECT_STREQ(phrase->drumNames.String(), "");
}

TEST(DrumNameMapping, NotesTheMapDoesNotShowAreNotRecorded)
{
    PlacedPhraseSong song;
    auto phrase = song.Place(0, 1024, {{0, 64, 36}, {256, 64, 42}});
    renderAsPlayed(*phrase);
    drummap old = mapOf({{"Bass Drum 1", 36}, {"Closed Hi-Hat", 42}});
    // A hidden preset gives its note no name, so 42 sounds but leaves no entry.
    old.presets[1]->show = 0;
    phrase->RecordDrumNames(&old);
    EXPECT_STREQ(phrase->drumNames.String(), "Bass Drum 1=36;");
}

TEST(DrumNameMapping, Scores)
{
    // A score adds two passes, one for each direction of comparing the words. Found words weigh
    // differently: Closed Hi-Hat reaches 26 as 3 for closed and 10 for hi-hat, twice, and Low-Mid
    // Tom reaches 32 as 3 + 3 + 10, twice. The double space in the recorded Hi Tom adds no empty
    // word that would cost points.
    const struct {
        const char* recorded;
        std::vector<std::pair<const char*, int32>> presets;
        const char* best;
        int32 score;
    } cases[] = {
        // Snare: 10 (Snare found) + 10 - 2 (Snare found, the keyword 1 not) = 18; Snare 2: 16.
        {"Snare 1", {{"Snare 2", 40}, {"Snare", 38}}, "Snare", 18},
        {"Snare 1", {{"Snare", 38}, {"Snare 2", 40}}, "Snare", 18},
        // bd becomes bass: (bass, drum) against (bass): 10 - 1 + 10.
        {"BD", {{"Bass Drum", 36}}, "Bass Drum", 19},
        // chh expands to closed and hi-hat; case does not matter.
        {"CHH", {{"Open Hi-Hat", 46}, {"Closed Hi-Hat", 42}}, "Closed Hi-Hat", 26},
        {"Lo-Mid Tom", {{"Low Tom", 45}, {"Low-Mid Tom", 47}}, "Low-Mid Tom", 32},
        {"Hi  Tom", {{"High Tom", 50}}, "High Tom", 26},
        // Equal scores: the earlier preset wins.
        {"Tom", {{"Tom 1", 48}, {"Tom 2", 47}}, "Tom 1", 18},
        // Nothing scores above 0.
        {"Cowbell", {{"Snare", 38}, {"Kick", 36}}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        const drummap map = mapOf(c.presets);
        const auto [best, score] = bestMatch(c.recorded, map);
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(score, c.score);
    }
}

TEST(DrumNameMapping, WordNormalisation)
{
    const struct {
        const char* word;
        std::vector<std::string> words;
    } cases[] = {
        {"HI", {"high"}}, {"lo", {"low"}}, {"SD", {"snare"}}, {"hh", {"hi-hat"}}, {"Bd", {"bass"}},
        {"Electric", {"elec"}}, {"BD1", {"bass", "1"}}, {"bd2", {"bass", "2"}}, {"lo-mid", {"low", "mid"}},
        {"LOW-MID", {"low", "mid"}}, {"hi-mid", {"high", "mid"}}, {"chh", {"closed", "hi-hat"}},
        {"ohh", {"open", "hi-hat"}}, {"Ride", {"ride"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> words {c.word};
        // The word is replaced at its index and further words may join the list, so chh grows it
        // to two. A hyphen alone does not split a word: hi-mid becomes high and mid, but hi-hat
        // stays whole.
        NormalizeDrumWord(words, 0);
        EXPECT_EQ(words, c.words);
    }
}

TEST(DrumNameMapping, PlainPhraseNotesMoveToTheNewMap)
{
    PlacedPhraseSong song;
    auto phrase = song.Place(0, 1024, {{0, 64, 36}, {256, 64, 38}, {512, 64, 42}, {768, 64, 49}});
    renderAsPlayed(*phrase);
    drummap old = mapOf({{"Kick", 36}, {"Snare 1", 38}, {"Closed HH", 42}, {"Crash", 49}});
    phrase->RecordDrumNames(&old);
    EXPECT_STREQ(phrase->drumNames.String(), "Kick=36;Snare 1=38;Closed HH=42;Crash=49;");
    // Closed HH (closed, hi-hat) against Closed Hat scores 3 - 5 + 3 - 5; Crash matches nothing.
    drummap next = mapOf({{"Snare", 60}, {"Snare 2", 61}, {"Kick", 62}, {"Closed Hat", 63}});
    // Cleared first, so the check below shows that remapping a plain phrase does not set it.
    song.track->dirty = false;
    // Kick goes to 62. Snare 1 prefers Snare with 18 points over Snare 2 with 16, so 38 becomes
    // 60. The two drums without a good enough match become note 0 and do not keep 42 and 49.
    GuessDrumMapping(phrase.get(), &next);
    EXPECT_EQ(definitionNotes(*phrase), (std::vector<int32> {62, 60, 0, 0}));
    EXPECT_STREQ(phrase->drumNames.String(), "");
    EXPECT_EQ(phrase->transposeAmount, 0);
    EXPECT_FALSE(song.track->dirty);

    // The recording is used once.
    GuessDrumMapping(phrase.get(), &next);
    EXPECT_EQ(definitionNotes(*phrase), (std::vector<int32> {62, 60, 0, 0}));
}

TEST(DrumNameMapping, BestScoreOfThreeIsNoMatch)
{
    // A match needs more than 3 points: 3 yields note 0, as if nothing matched, and 4 yields the
    // preset's note 70.
    const struct {
        const char* recorded;
        int32 score;
        int32 note;
    } cases[] = {
        // Mute against Mute Drum 1: 3, then 3 - 1 - 2.
        {"Mute Drum 1=40;", 3, 0},
        // Mute against Mute 1: 3, then 3 - 2.
        {"Mute 1=40;", 4, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 256, {{0, 64, 40}});
        phrase->drumNames = c.recorded;
        drummap next = mapOf({{"Mute", 70}});
        // Cuts the name off at the equals sign, which each recorded text here must contain.
        const std::string name(c.recorded, std::strchr(c.recorded, '='));
        EXPECT_EQ(bestMatch(name.c_str(), next).second, c.score);
        GuessDrumMapping(phrase.get(), &next);
        EXPECT_EQ(definitionNotes(*phrase), std::vector<int32> {c.note});
    }
}

TEST(DrumNameMapping, GeneratedPhraseFollowsItsFirstDrumByTransposition)
{
    // The transposition is the new note minus 60, not minus the old note: Kick at 62 gives 2. In
    // the second case Snare comes first in the text, but the drum of the phrase's first note, 36,
    // decides; Snare would have given 60 - 60 = 0.
    const struct {
        const char* recorded;
        int32 transposition;
    } cases[] = {
        {"Kick=36;Snare=38;", 62 - 60},
        // A drum the new map lacks maps to note 0.
        {"Snare=38;Cowbell=36;", -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {{0, 64, 36}, {256, 64, 38}});
        phrase->def.flags |= PhraseDefFlags::Generator;
        phrase->drumNames = c.recorded;
        drummap next = mapOf({{"Snare", 60}, {"Kick", 62}});
        // Both flags are cleared so that the checks below see what GuessDrumMapping sets.
        song.track->dirty = false;
        song.track->fullRebuild = false;
        GuessDrumMapping(phrase.get(), &next);
        EXPECT_EQ(phrase->transposeAmount, c.transposition);
        // The notes stay: the transposition moves them.
        EXPECT_EQ(definitionNotes(*phrase), (std::vector<int32> {36, 38}));
        EXPECT_TRUE(song.track->dirty);
        EXPECT_TRUE(song.track->fullRebuild);
        EXPECT_STREQ(phrase->drumNames.String(), "");
    }
}

TEST(DrumNameMapping, NothingRecordedChangesNothing)
{
    for (const bool generated : {false, true}) {
        SCOPED_TRACE(generated);
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {{0, 64, 36}, {256, 64, 38}});
        if (generated)
            phrase->def.flags |= PhraseDefFlags::Generator;
        // A value other than 0 shows that an empty recording leaves the transposition alone, for
        // plain and generated phrases alike.
        phrase->transposeAmount = 5;
        drummap next = mapOf({{"Snare", 60}, {"Kick", 62}});
        song.track->dirty = false;
        GuessDrumMapping(phrase.get(), &next);
        EXPECT_EQ(definitionNotes(*phrase), (std::vector<int32> {36, 38}));
        EXPECT_EQ(phrase->transposeAmount, 5);
        EXPECT_FALSE(song.track->dirty);
    }
}
