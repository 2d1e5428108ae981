// Track: phrases with an out-of-scale mode reach the event list voice-led from chord to chord,
// with their notes outside the scale moved into it; a phrase without one moves in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

constexpr int32 kBar = 1024;
constexpr int32 kQuarter = 256;

// Slots of the piano pattern: the hands, the voicing position and the mode (0 block chords,
// 8 the arpeggio root, fifth, third, fifth).
constexpr int32 kHandsSlot = 0;
constexpr int32 kPositionSlot = 1;
constexpr int32 kModeSlot = 2;
constexpr float kRightHand = 0x100;
constexpr float kBothHands = 0x180;

BasicChord triad(int32 root, bool minor)
{
    BasicChord chord;
    chord.SetTriad(root, minor);
    return chord;
}

struct BuiltTemplates {
    BuiltTemplates() { BuildGeneratorTemplates(); }
    ~BuiltTemplates() { FreeGeneratorTemplates(); }
};

// One line of C, Am, F and G, a bar each, in C major.
class ProgressionSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSong(song, {{{kBar, kBar, kBar, kBar}}});
        SongFragment* root = song.GetRootFragment();
        root->scale.SetMajorOrMinor(0, false);
        root->chord = triad(0, false);
        ChordOf(song, 0, 0, 1)->chord = triad(9, true);
        ChordOf(song, 0, 0, 2)->chord = triad(5, false);
        ChordOf(song, 0, 0, 3)->chord = triad(7, false);
        song.UpdateTree();
        track = AddPlainTrack(song);
    }

    // A phrase made from the piano pattern's template over the four bars, on a rhythm of
    // quarter notes.
    PhraseInstance* pianoPattern(float hands, float mode)
    {
        auto* phrase = new PhraseInstance(FindFactoryPhrase("Piano Chord Pattern Generator"));
        phrase->def.length = 4 * kBar;
        phrase->SetLength(4 * kBar);
        phrase->def.flags |= PhraseDefFlags::NeedsRegeneration;
        PhraseController& generator = *phrase->def.generator;
        generator.SetParamValue(kHandsSlot, hands);
        generator.SetParamValue(kPositionSlot, 0);
        generator.SetParamValue(kModeSlot, mode);
        phrase->def.rhythmNotes.Reset(4 * kBar);
        for (int32 tick = 0; tick < 4 * kBar; tick += kQuarter)
            phrase->def.rhythmNotes.AddEvent(PhraseNoteEvent(tick, kQuarter, 60, 100));
        phrase->track = track;
        track->phrases.Add(phrase);
        return phrase;
    }

    // "tick:note" of the note-ons of each bar, ticks from the bar's start, in tick and then
    // note order.
    std::vector<std::vector<std::string>> noteOnsByBar()
    {
        track->InvalidateAll(true);
        TFMIDIEventList list;
        track->RenderMIDIEvents(0, 4 * kBar, &list, false);
        std::vector<std::vector<std::pair<int32, int32>>> bars(4);
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            const TFMIDIEvent* event = list.EventAt(i);
            if ((event->status & 0xF0) == 0x90 && event->tick >= 0 && event->tick < 4 * kBar)
                bars[event->tick / kBar].emplace_back(event->tick % kBar, event->data1);
        }
        std::vector<std::vector<std::string>> texts;
        for (auto& bar : bars) {
            std::sort(bar.begin(), bar.end());
            std::vector<std::string> notes;
            for (const auto& [tick, note] : bar)
                notes.push_back(std::to_string(tick) + ":" + std::to_string(note));
            texts.push_back(notes);
        }
        return texts;
    }

    TestChordTypes chordTypes;
    BuiltTemplates templates;
    Song song;
    Track* track = nullptr;
};

using Bars = std::vector<std::vector<std::string>>;

void leaveAsTheyAre(PhraseController*, PhraseApplyTarget, HarmonyContext*) {}

} // namespace

// The chords C 60 64 67, Am 69 72 76, F 65 69 72 and G 67 71 74 are voiced for the least
// movement from the phrase's first chord, C 60 64 67, over every octave and every inversion:
// Am as 60 64 69 (moves 2), F as 60 65 69 (3), G as 59 62 67 (3). The right hand plays chord
// notes 0, 1 and 2 of the voiced chord an octave down (its 7th, 9th, 11th and 13th do not
// sound on triads); the bass figure plays the chord's root two octaves down for the bar.
TEST_F(ProgressionSong, APianoChordPatternIsVoiceLedFromChordToChord)
{
    struct Case {
        const char* what;
        float hands;
        float mode;
        bool outOfScaleMode;
        bool trackRendersAgain;
        Bars bars;
    };
    auto block = [](int32 a, int32 b, int32 c) {
        std::vector<std::string> notes;
        for (int32 tick = 0; tick < kBar; tick += kQuarter) {
            for (int32 note : {a, b, c})
                notes.push_back(std::to_string(tick) + ":" + std::to_string(note));
        }
        return notes;
    };
    // Voiced chord notes 0, 2, 1, 2 on the quarters, with the bass under the first.
    auto arpeggio = [](int32 bass, int32 first, int32 second, int32 third) {
        return std::vector<std::string>{"0:" + std::to_string(bass), "0:" + std::to_string(first),
            "256:" + std::to_string(third), "512:" + std::to_string(second), "768:" + std::to_string(third)};
    };
    const std::vector<Case> cases = {
        {"block chords", kRightHand, 0, true, false,
            {block(48, 52, 55), block(48, 52, 57), block(48, 53, 57), block(47, 50, 55)}},
        {"the arpeggio over the bass", kBothHands, 8, true, false,
            {arpeggio(36, 48, 52, 55), arpeggio(45, 48, 52, 57), arpeggio(41, 48, 53, 57), arpeggio(43, 47, 50, 55)}},
        {"rendered again after a track variation", kRightHand, 0, true, true,
            {block(48, 52, 55), block(48, 52, 57), block(48, 53, 57), block(47, 50, 55)}},
        // Without the mode the figure moves with each chord's root position: Am 69 72 76,
        // F 65 69 72, G 67 71 74, an octave down.
        {"block chords in parallel without an out-of-scale mode", kRightHand, 0, false, false,
            {block(48, 52, 55), block(57, 60, 64), block(53, 57, 60), block(55, 59, 62)}},
    };
    for (const Case& c : cases) {
        PhraseInstance* phrase = pianoPattern(c.hands, c.mode);
        EXPECT_EQ(phrase->outOfScaleMode, 1) << "a piano pattern phrase starts with the nearest scale note";
        if (!c.outOfScaleMode)
            phrase->outOfScaleMode = 0;
        if (c.trackRendersAgain) {
            auto* variation = new PhraseController;
            variation->flags = PhraseControllerFlags::RendersAgain;
            variation->apply = leaveAsTheyAre;
            track->controllers.Add(variation);
        }
        EXPECT_EQ(noteOnsByBar(), c.bars) << c.what;
        track->RemovePhrase(phrase, true, false);
        track->controllers.MakeEmpty();
    }
}

TEST_F(ProgressionSong, NotesOutsideTheScaleReachTheEventListMovedIntoIt)
{
    struct Case {
        int32 mode;
        int32 note;
    };
    // The first degree of C major raised by a semitone, C sharp 61.
    const std::vector<Case> cases = {{0, 61}, {1, 60}, {2, 62}, {3, 60}};
    for (const Case& c : cases) {
        PhraseInstance* phrase = PutPhrase(*track, 0, kBar);
        phrase->def.length = kBar;
        PhraseNoteEvent event;
        event.Init(0, kQuarter, 0, 1, 0);
        phrase->def.notes.AppendEvent(event);
        phrase->def.notes.len = kBar;
        phrase->outOfScaleMode = c.mode;
        const Bars bars = noteOnsByBar();
        EXPECT_EQ(bars[0], (std::vector<std::string>{"0:" + std::to_string(c.note)})) << "mode " << c.mode;
        track->RemovePhrase(phrase, true, false);
    }
}
