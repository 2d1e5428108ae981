// The "Modern Chord Pattern Generator": chords on the long events and bass on the short ones,
// the first-event exception, one chord note at a time, bass octaves and stretched notes, and
// placements that write nothing, and stored bass notes far past their choices.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "music/generators/bodies/ModernChordPattern.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The numbers index the controller's params, in the order that DefinitionSlots checks by key.
enum Slot : int32 { kChordPlacement = 0, kChordNotes, kPolyphony, kChordLength, kBassPlacement, kBassNote,
    kBassOctave, kBassLength };

// The whole flag word expected on a chord note; the one for bass notes differs from it only in the
// bit 0x100.
constexpr uint32 kChord = 0x901;
constexpr uint32 kBass = 0x801;

// Holds the parts of an event that the tests compare. The level is left out because Run checks it
// on each event.
struct Note {
    int32 start;
    int32 length;
    uint32 flags;
    int32 index;
    int32 octave;
    bool operator==(const Note&) const = default;
};

// Lets a failed comparison print its notes readably. The stream goes back to decimal after the
// flags, or the index and octave would print in hexadecimal.
std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << "{" << n.start << ", " << n.length << ", 0x" << std::hex << n.flags << std::dec << ", " << n.index
               << ", " << n.octave << "}";
}

struct ModernChordPhrase {
    ModernChordPhrase(std::vector<std::pair<int32, int32>> rhythm, uint64 seed = 5) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializeModernChordPatternGenerator(&phrase.def);
        // The second word starts from the complement of the seed, so the two words of the state
        // differ while the same seed still gives the same run.
        Generator().params[0].random = rnd_context{seed * 0x9E3779B97F4A7C15ull, ~seed * 0xBF58476D1CE4E5B9ull};
        int32 end = 0;
        // The length is the furthest end of any event, not the end of the last one, since events
        // may overlap. An empty rhythm gives length 0.
        for (auto [start, length] : rhythm)
            end = std::max(end, start + length);
        phrase.resizedLength = end;
        phrase.def.rhythmNotes.Reset(end);
        for (auto [start, length] : rhythm)
            phrase.def.rhythmNotes.AddEvent(PhraseNoteEvent(start, length, 60, 90));
    }
    // Returns the phrase itself so that several slots can be set in one chain.
    ModernChordPhrase& Set(int32 slot, float value)
    {
        Generator().params[slot].value = value;
        return *this;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    std::vector<Note> Run()
    {
        // No harmony is passed: the tests read notes as chord note index and octave, not as
        // sounding pitches.
        Generator().Apply(&phrase, nullptr);
        std::vector<Note> notes;
        for (const PhraseNoteEvent& e : phrase.def.notes.events) {
            EXPECT_EQ(e.level, 90);
            notes.push_back({e.start, e.length, e.flags, e.note_index, e.oct});
        }
        return notes;
    }

    PhraseInstance phrase;
};

// A quarter is 256 long, so these events run without a gap from 0 to 896, the phrase end that the
// stretched notes reach.
const std::vector<std::pair<int32, int32>> kQuarterSixteenthsHalf{{0, 256}, {256, 64}, {320, 64}, {384, 512}};

} // namespace

TEST(ModernChordPattern, DefinitionSlots)
{
    ModernChordPhrase phrase({});
    const PhraseController& controller = phrase.Generator();
    EXPECT_EQ(controller.name, PString("Modern Chord Pattern Generator"));
    EXPECT_EQ(controller.flags, 0x20000u);
    const char* keys[] = {"chordplacement", "chordnote", "chordpolyphony", "chordnotelen", "bassplacement",
        "bassnote", "bassoctave", "bassnotelen"};
    // The 7 for chordnote is a mask: bits 0 to 2 turn on the root, the 3rd and the 5th.
    const float values[] = {1, 7, 0, 2, 1, 0, 1, 3};
    // 1023 is ten bits set, one for each of the ten notes named in the label checked below, and 15
    // is a mask of four bass octaves.
    const float maximums[] = {2, 1023, 3, 3, 2, 3, 15, 3};
    ASSERT_EQ(controller.CountParams(), 8);
    for (int32 i = 0; i < 8; i++) {
        EXPECT_EQ(controller.params[i].key, PString(keys[i])) << i;
        EXPECT_EQ(controller.params[i].value, values[i]) << i;
        EXPECT_EQ(controller.params[i].maxValue, maximums[i]) << i;
        // Slots 1 and 6 hold masks, in which several choices can be on at once, so they use a
        // different control kind from the single-choice slots.
        EXPECT_EQ(controller.params[i].controlKind, i == 1 || i == 6 ? 17 : 15) << i;
        EXPECT_EQ(controller.params[i].flags, 1u) << i;
        EXPECT_EQ(controller.params[i].displayFlags, 57u) << i;
    }
    EXPECT_EQ(controller.params[1].label,
        PString("Chord Notes|Root|3rd|5th|7th|9th|Root -1 Octave|3rd -1 Octave|5th -1 Octave|7th -1 Octave|9th -1 Octave"));
}

TEST(ModernChordPattern, DefaultsSplitChordsAndBass)
{
    std::set<int32> bassNotes;
    for (uint64 seed = 1; seed <= 30; seed++) {
        ModernChordPhrase phrase(kQuarterSixteenthsHalf, seed);
        const std::vector<Note> notes = phrase.Run();
        // Three chord notes, two bass notes and three more chord notes; the fixed count also makes
        // reading notes[3] valid.
        ASSERT_EQ(notes.size(), 8u) << seed;
        const int32 bass = notes[3].index;
        bassNotes.insert(bass);
        // The first chord lasts 320, not its own 256: the next chord starts at 384, less a
        // sixteenth of 64. The last one runs to the phrase end at 896. Both bass notes share one
        // index, so a single draw serves the whole phrase.
        EXPECT_EQ(notes, (std::vector<Note>{{0, 320, kChord, 0, 0}, {0, 320, kChord, 1, 0}, {0, 320, kChord, 2, 0},
                             {256, 64, kBass, bass, -1}, {320, 64, kBass, bass, -1}, {384, 512, kChord, 0, 0},
                             {384, 512, kChord, 1, 0}, {384, 512, kChord, 2, 0}}))
            << seed;
    }
    // With the default bass note of 0 the index is drawn, and over the 30 seeds each of the three
    // has to appear.
    EXPECT_EQ(bassNotes, (std::set<int32>{0, 1, 2}));
}

TEST(ModernChordPattern, Options)
{
    struct Case {
        const char* what;
        // Pairs of slot and value applied over the defaults, so a slot not listed keeps the value
        // that DefinitionSlots checks.
        std::vector<std::pair<int32, float>> options;
        std::vector<std::pair<int32, int32>> rhythm;
        std::vector<Note> expected;
    };
    // A bass note choice of 1 to 3 writes index 0 to 2. In the stretched case less a sixteenth, 32
    // to 512 is 480, less 64 gives 416, while 0 to 32 less 64 would be negative and becomes 64.
    // With two octaves only the upper one stretches, from 320 to the end at 896, and the lower
    // keeps 64. The mask 0x21 is the root and the root an octave down; 0x10 is the 9th, index 4.
    const Case cases[] = {
        {"two quarters first: the first is a bass note", {{kBassNote, 1}}, {{0, 256}, {256, 256}},
            {{0, 64, kBass, 0, -1}, {256, 256, kChord, 0, 0}, {256, 256, kChord, 1, 0}, {256, 256, kChord, 2, 0}}},
        {"one chord note at a time without chord notes", {{kChordNotes, 0}, {kPolyphony, 1}, {kBassNote, 3}},
            kQuarterSixteenthsHalf, {{256, 64, kBass, 2, -1}, {320, 64, kBass, 2, -1}}},
        {"two bass octaves, the upper stretched", {{kBassOctave, 3}, {kBassLength, 1}, {kBassNote, 2}, {kChordPlacement, 0}},
            kQuarterSixteenthsHalf,
            {{256, 64, kBass, 1, -1}, {256, 64, kBass, 1, -2}, {320, 576, kBass, 1, -1}, {320, 64, kBass, 1, -2}}},
        {"stretched less a sixteenth, never under one", {{kBassLength, 2}, {kBassNote, 1}, {kChordPlacement, 0}},
            {{0, 64}, {32, 64}, {512, 64}},
            {{0, 64, kBass, 0, -1}, {32, 416, kBass, 0, -1}, {512, 64, kBass, 0, -1}}},
        {"every event a chord, lower octave notes, 16ths", {{kChordPlacement, 2}, {kBassPlacement, 0},
            {kChordNotes, 0x21}, {kChordLength, 3}}, {{0, 256}, {256, 64}},
            {{0, 64, kChord, 0, 0}, {0, 64, kChord, 0, -1}, {256, 64, kChord, 0, 0}, {256, 64, kChord, 0, -1}}},
        {"chords as in the rhythm", {{kChordLength, 0}, {kChordNotes, 0x10}, {kBassPlacement, 0}},
            kQuarterSixteenthsHalf, {{0, 256, kChord, 4, 0}, {384, 512, kChord, 4, 0}}},
        {"None and None", {{kChordPlacement, 0}, {kBassPlacement, 0}}, kQuarterSixteenthsHalf, {}},
    };
    for (const Case& c : cases) {
        // A new phrase for each case, because set values and the random state stay in the
        // controller.
        ModernChordPhrase phrase(c.rhythm);
        for (auto [slot, value] : c.options)
            phrase.Set(slot, value);
        EXPECT_EQ(phrase.Run(), c.expected) << c.what;
    }
}

TEST(ModernChordPattern, StoredBassNotesPastTheChoicesReadAsTheNearestChoice)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        // -3e9 and 1e10 do not fit an int32, and converting such a float is undefined in C++, so
        // the limits must apply before the conversion. -2147483648 does fit, but taking 1 from it
        // to get an index would overflow.
        for (auto [stored, choice] : {std::pair<float, float>{-3e9f, 0}, {-2147483648.0f, 0}, {1e10f, 3}}) {
            ModernChordPhrase far(kQuarterSixteenthsHalf, seed);
            far.Set(kBassNote, stored);
            // The seed has to match that of the other phrase: choice 0 draws its note, and the two
            // runs are equal only if they draw alike.
            ModernChordPhrase chosen(kQuarterSixteenthsHalf, seed);
            chosen.Set(kBassNote, choice);
            EXPECT_EQ(far.Run(), chosen.Run()) << stored << " seed " << seed;
        }
    }
}

TEST(ModernChordPattern, OneChordNoteAtATimeDrawsAmongTheChosen)
{
    std::set<std::pair<int32, int32>> drawn;
    for (uint64 seed = 1; seed <= 40; seed++) {
        ModernChordPhrase phrase({{0, 256}, {256, 256}, {512, 256}}, seed);
        // With the bass off, the first of the equal quarters becomes a chord too instead of a bass
        // note, so all three events draw.
        phrase.Set(kPolyphony, 1).Set(kChordNotes, 0x2C).Set(kBassPlacement, 0);
        const std::vector<Note> notes = phrase.Run();
        // One note for each event, although three chord notes are enabled.
        ASSERT_EQ(notes.size(), 3u);
        for (const Note& note : notes)
            drawn.insert({note.index, note.octave});
    }
    // Bits 2, 3 and 5: the 5th, the 7th and the root an octave down.
    EXPECT_EQ(drawn, (std::set<std::pair<int32, int32>>{{2, 0}, {3, 0}, {0, -1}}));
}
