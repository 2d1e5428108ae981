// The "Piano Chord Pattern Generator": its slots, the voicings and arpeggios of the right hand,
// its extensions, the bass of the left hand and its figures, the hands switched off, and the
// notes it sounds against chords.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FourChordHarmony.h"
#include "music/generators/bodies/PianoChordPattern.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Each extension slot is followed by its own drop switch, which is why the numbers go up by two:
// 6, for example, is the drop of the 9th.
enum Slot : int32 { kWord = 0, kPosition = 1, kMode = 2, kSeventh = 3, kNinth = 5, kEleventh = 7, kThirteenth = 9,
    kBass = 11, kBassVelocity = 12, kRootless = 17 };

// The tests tell the parts apart by the exact flags of an event, compared as whole values and not
// as masks.
constexpr uint32 kRightHand = 0x901;
constexpr uint32 kBassNote = 0x880;
constexpr uint32 kFigureChordNote = 0x801;

// semitones comes last with a default of 0, so expected notes name it only where a note is shifted
// from its chord tone.
struct Note {
    int32 start;
    int32 length;
    uint32 flags;
    int32 index;
    int32 octave;
    int32 semitones = 0;
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Note& n)
{
    // std::hex stays set on a stream, so std::dec must follow the flags or the later numbers would
    // print in hexadecimal.
    return out << "{" << n.start << ", " << n.length << ", 0x" << std::hex << n.flags << std::dec << ", " << n.index
               << ", " << n.octave << ", " << n.semitones << "}";
}

Note noteOf(const PhraseNoteEvent& event)
{
    return {event.start, event.length, event.flags, event.note_index, event.oct, event.semi};
}

// flags of 0 selects all events. Any other value must match exactly.
std::vector<Note> notesOf(const PhraseNoteList& list, uint32 flags)
{
    std::vector<Note> notes;
    for (const PhraseNoteEvent& event : list.events) {
        if (flags == 0 || event.flags == flags)
            notes.push_back(noteOf(event));
    }
    return notes;
}

// A phrase with an even rhythm for the generator to play on. The setters return the object itself
// so that a test can chain them before running it.
struct PianoPhrase {
    // Rhythm events of the given length, one after the other from 0.
    PianoPhrase(int32 count, int32 each, int32 length = 0) : phrase(nullptr)
    {
        phrase.def.generator = std::make_unique<PhraseController>();
        InitializePianoChordPatternGenerator(&phrase.def);
        // Without a length the rhythm fills the phrase exactly: four events of 256 give 1024. A
        // longer length leaves the end without rhythm events.
        phrase.resizedLength = length > 0 ? length : count * each;
        phrase.def.rhythmNotes.Reset(phrase.resizedLength);
        for (int32 i = 0; i < count; i++)
            phrase.def.rhythmNotes.AddEvent(PhraseNoteEvent(i * each, each, 60, 100));
    }
    PianoPhrase& Set(int32 slot, float value)
    {
        Generator().params[slot].value = value;
        return *this;
    }
    // Without extensions.
    PianoPhrase& Plain()
    {
        // A placement of 0 leaves the extension out, while negative and positive placements make
        // it sound.
        for (int32 slot : {kSeventh, kNinth, kEleventh, kThirteenth})
            Set(slot, 0);
        return *this;
    }
    PhraseController& Generator() { return *phrase.def.generator; }
    const PhraseNoteList& Run(HarmonyContext* harmony = nullptr)
    {
        Generator().Apply(&phrase, harmony);
        return phrase.def.notes;
    }
    // Copies the matching events, so the result stays valid when the same phrase is run again.
    std::vector<Note> Run(uint32 flags, HarmonyContext* harmony = nullptr) { return notesOf(Run(harmony), flags); }

    PhraseInstance phrase;
};

HarmonyContext contextIn(int8 numerator, int8 denominator)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    // Set after SetDefaults so that the defaults can't replace it.
    harmony.TimeSignature = Signature{numerator, denominator};
    return harmony;
}

} // namespace

TEST(PianoChordPattern, DefinitionSlots)
{
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    InitializePianoChordPatternGenerator(&definition);
    const PhraseController& controller = *definition.generator;
    EXPECT_EQ(controller.name, PString("Piano Chord Pattern Generator"));
    EXPECT_EQ(controller.flags, 0x4020000u);
    EXPECT_EQ(controller.apply, ApplyPianoChordPatternGenerator);
    struct Expected {
        const char* key;
        const char* label;
        float maximum;
        float value;
    };
    // The row number is the slot number, so the order of the rows is part of what is checked. Some
    // defaults lie below the slot's minimum, such as -10 for the bass with a minimum of 0, so
    // stored values must not be clamped to the range.
    const Expected expected[] = {{"pianopattern", "UI", 100, 1}, {"position", "Position", 3, 0},
        {"mode", "Mode", 10, 8}, {"7th", "7th note placement", 1, -2}, {"7thdrop", "7th note drop by one octavee", 1, 1},
        {"9th", "9th note placement", 1, -1}, {"9thdrop", "9th note drop by one octavee", 1, 1},
        {"11th", "11th note placement", 1, -1}, {"11thdrop", "11th note drop by one octavee", 1, 1},
        {"13th", "13th note placement", 1, -1}, {"13thdrop", "13th note drop by one octavee", 1, 1},
        {"bass", "Bass Pattern", 1, -10}, {"bassvelo", "Bass Velocity", 127, 90},
        {"humanstart", "Humanize Note Start Times", 1, 0},
        {"humanstart2", "Humanize Note Start Times For Simultaneous Notes", 1, 0},
        {"humanlength", "Humanize Note Length", 1, 0}, {"humanvelo", "Humanize Note Velocities", 1, 0},
        {"rootless", "Rootless", 1, 0}};
    // Stops before the loop can index past the end of params.
    ASSERT_EQ(controller.CountParams(), 18);
    for (int32 i = 0; i < 18; i++) {
        const PhraseControllerParam& slot = controller.params[i];
        EXPECT_EQ(slot.key, PString(expected[i].key)) << i;
        EXPECT_EQ(slot.label, PString(expected[i].label)) << i;
        EXPECT_EQ(slot.maxValue, expected[i].maximum) << i;
        EXPECT_EQ(slot.minValue, i == 0 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(slot.value, expected[i].value) << i;
        EXPECT_EQ(slot.flags, i == 0 ? 1u : 65u) << i;
        EXPECT_EQ(slot.displayFlags, 57u) << i;
        EXPECT_EQ(slot.controlKind, i == 0 ? 24 : 15) << i;
        // Only the first slot, the UI one, comes without help text.
        EXPECT_EQ(slot.helpText.Length() == 0, i == 0) << i;
    }
}

TEST(PianoChordPattern, AFreshDefinitionPlaysBothHandsAndStoresItsWord)
{
    PianoPhrase piano(4, 256);
    const PhraseNoteList& notes = piano.Run();
    EXPECT_FALSE(notesOf(notes, kRightHand).empty());
    // The default bass pattern of -10 holds one note through the bar, two octaves down.
    EXPECT_EQ(notesOf(notes, kBassNote), (std::vector<Note>{{0, 1024, kBassNote, 0, -2}}));
    // 384 is 0x180, the left hand's 0x80 plus the right hand's 0x100. The slot starts at 1, so the
    // run itself has replaced the value.
    EXPECT_EQ(piano.Generator().params[kWord].value, 384.0f);
    // Stored once: a second run reads both hands from the stored word.
    piano.Run();
    EXPECT_EQ(piano.Generator().params[kWord].value, 384.0f);
}

TEST(PianoChordPattern, ArpeggioWithTheDefaultPlacements)
{
    // Four events take root, fifth, third and fifth. The 9th (index 4) joins the root at 0 and the
    // 7th (index 3) joins the third at 512, which makes six notes.
    PianoPhrase piano(4, 256);
    // Mode 8 (positions 0 2 1 2), position 0: the 9th follows the root, the 7th the third.
    EXPECT_EQ(piano.Run(kRightHand), (std::vector<Note>{{0, 256, kRightHand, 0, -1}, {0, 256, kRightHand, 4, -1},
                                         {256, 256, kRightHand, 2, -1}, {512, 256, kRightHand, 1, -1},
                                         {512, 256, kRightHand, 3, -1}, {768, 256, kRightHand, 2, -1}}));
    // Without the drop the 9th stays in the voicing's octave above.
    piano.Set(6, 0);
    // Element 1 is the 9th, second of the two notes at 0. Only its octave changes, from -1 to 0.
    EXPECT_EQ(piano.Run(kRightHand)[1], (Note{0, 256, kRightHand, 4, 0}));
}

TEST(PianoChordPattern, PositivePlacementsSoundOnEveryNthEvent)
{
    PianoPhrase piano(5, 128);
    // The bass is silenced and the other extensions are off, so a 13th is the only addition to the
    // arpeggio.
    piano.Plain().Set(kThirteenth, 2).Set(kBass, 0);
    std::vector<int32> thirteenths;
    for (const Note& note : piano.Run(kRightHand)) {
        if (note.index == 6)
            thirteenths.push_back(note.start);
    }
    // A placement of 2 takes the events numbered 0, 2 and 4 of five, hence 0, 256 and 512.
    EXPECT_EQ(thirteenths, (std::vector<int32>{0, 256, 512}));
}

TEST(PianoChordPattern, RhythmicChordsWithAndWithoutRoot)
{
    struct Case {
        bool rootless;
        std::vector<int32> indices;
    };
    // Index 0 is the root and each step goes up a third, so 6 is the 13th. Leaving out the root
    // removes just index 0 from each chord.
    const Case cases[] = {{false, {0, 1, 2, 3, 4, 5, 6}}, {true, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        PianoPhrase piano(3, 256);
        // Mode 0 strikes the whole chord on each event. Plain is not called, so the extensions
        // keep their negative default placements and still sound in every chord.
        piano.Set(kMode, 0).Set(kRootless, c.rootless ? 1 : 0);
        const std::vector<Note> notes = piano.Run(kRightHand);
        ASSERT_EQ(notes.size(), 3 * c.indices.size()) << c.rootless;
        for (size_t i = 0; i < notes.size(); i++) {
            // Notes come chord by chord, so the quotient is the event and the remainder the tone:
            // with seven tones, note 8 belongs to the event at 256 and has index 1.
            EXPECT_EQ(notes[i].start, int32(i / c.indices.size()) * 256) << i;
            EXPECT_EQ(notes[i].index, c.indices[i % c.indices.size()]) << c.rootless << " " << i;
        }
    }
}

TEST(PianoChordPattern, ModesOutsideThePatternsPlayTheFirst)
{
    // Mode 1 is the first pattern itself; the other values lie outside the patterns, on both
    // sides, and must give the same notes.
    for (float mode : {1.0f, 30.0f, 232.0f, 233.0f, -4.0f}) {
        PianoPhrase piano(4, 256);
        piano.Plain().Set(kMode, mode).Set(kBass, 0);
        std::vector<int32> indices;
        for (const Note& note : piano.Run(kRightHand))
            indices.push_back(note.index);
        // The pattern has three steps, so the fourth event begins it again at the root.
        EXPECT_EQ(indices, (std::vector<int32>{0, 1, 2, 0})) << mode;
    }
}

TEST(PianoChordPattern, BassPatterns)
{
    struct Case {
        const char* what;
        float bass;
        int8 numerator;
        int8 denominator;
        int32 events;
        int32 each;
        float position;
        std::vector<Note> expected;
    };
    // Negative values choose patterns: -13 alternates octaves by the quarter, -2 follows the right
    // hand's thirds (the third event, at 512) and -19 plays a figure of chord tones. Positive
    // values count rhythm events and take their length: 2 sounds at 0, 256 and 512 for 128 ticks
    // each.
    const Case cases[] = {
        {"quarters in 3/4", -13, 3, 4, 3, 256, 0,
            {{0, 256, kBassNote, 0, -2}, {256, 256, kBassNote, 0, -3}, {512, 256, kBassNote, 0, -2}}},
        {"quarters in 4/4", -13, 4, 4, 4, 256, 0,
            {{0, 256, kBassNote, 0, -2}, {256, 256, kBassNote, 0, -3}, {512, 256, kBassNote, 0, -2},
                {768, 256, kBassNote, 0, -3}}},
        {"a position above the root raises the bass", -11, 4, 4, 4, 256, 1,
            {{0, 1024, kBassNote, 0, -2}, {0, 1024, kBassNote, 0, -1}}},
        {"a denominator of 3 gives bars of a quarter", -10, 4, 3, 4, 256, 0,
            {{0, 256, kBassNote, 0, -2}, {256, 256, kBassNote, 0, -2}, {512, 256, kBassNote, 0, -2},
                {768, 256, kBassNote, 0, -2}}},
        {"every second rhythm event", 2, 4, 4, 6, 128, 0,
            {{0, 128, kBassNote, 0, -2}, {256, 128, kBassNote, 0, -2}, {512, 128, kBassNote, 0, -2}}},
        {"on the right hand's thirds", -2, 4, 4, 4, 256, 0, {{512, 256, kBassNote, 0, -2}}},
        {"root, fifth, third, fifth", -19, 4, 4, 4, 256, 0,
            {{0, 256, kFigureChordNote, 0, -3}, {256, 256, kFigureChordNote, 2, -3},
                {512, 256, kFigureChordNote, 1, -3}, {768, 256, kFigureChordNote, 2, -3}}},
        {"a pattern without a figure", -28, 4, 4, 4, 256, 0, {}},
    };
    for (const Case& c : cases) {
        PianoPhrase piano(c.events, c.each);
        piano.Set(kBass, c.bass).Set(kPosition, c.position);
        HarmonyContext harmony = contextIn(c.numerator, c.denominator);
        const PhraseNoteList& notes = piano.Run(&harmony);
        std::vector<Note> bass;
        for (const PhraseNoteEvent& event : notes.events) {
            // Takes whatever is not right hand, because figures carry other flags than plain bass
            // notes and both belong to the left hand.
            if (event.flags != kRightHand) {
                bass.push_back(noteOf(event));
                // 90 is the default of the bass velocity slot, which no case changes.
                EXPECT_EQ(event.level, 90) << c.what;
            }
        }
        EXPECT_EQ(bass, c.expected) << c.what;
    }
}

TEST(PianoChordPattern, FigureVelocitiesAndFifths)
{
    PianoPhrase piano(4, 256);
    piano.Set(kBass, -26).Set(kBassVelocity, 100);
    // A multiset compares how often each velocity occurs without fixing the order. Two notes play
    // at the full 100 and two at three quarters of it, 75.
    std::multiset<int32> levels;
    for (const PhraseNoteEvent& event : piano.Run().events) {
        if (event.flags == kFigureChordNote && event.oct == -2)
            levels.insert(event.level);
    }
    EXPECT_EQ(levels, (std::multiset<int32>{75, 75, 100, 100}));

    // A stored value past a velocity is no accent code.
    piano.Set(kBass, -15).Set(kBassVelocity, 254);
    const PhraseNoteList& notes = piano.Run();
    std::vector<Note> bass = notesOf(notes, kBassNote);
    ASSERT_EQ(bass.size(), 3u);
    // The last note is still a bass note on index 0 but lifted by 7 semitones, a perfect fifth.
    EXPECT_EQ(bass[2], (Note{768, 256, kBassNote, 0, -3, 7}));
    for (const PhraseNoteEvent& event : notes.events) {
        if (event.flags == kBassNote) {
            // The stored 254 must end at 127, the highest MIDI velocity.
            EXPECT_EQ(event.level, 127);
        }
    }
}

TEST(PianoChordPattern, EveryFigureStaysInsideItsBars)
{
    struct Meter {
        int8 numerator;
        int32 length;
    };
    // 4/4 and 3/4 in whole bars, a last 4/4 bar cut at 300 and at 200 ticks.
    const Meter meters[] = {{4, 2048}, {3, 1536}, {4, 1324}, {4, 1224}};
    // The loop ends at -27 because -28 has no figure and would fail the check for an empty result.
    for (int32 figure = -10; figure >= -27; figure--) {
        for (const Meter& meter : meters) {
            // One rhythm event of 256 in a phrase of several bars: the figures must fill the
            // phrase from its bars, not from the rhythm.
            PianoPhrase piano(1, 256, meter.length);
            // 0x80 switches on the left hand alone, so the events checked below all belong to the
            // bass.
            piano.Set(kWord, 0x80).Set(kBass, float(figure));
            HarmonyContext harmony = contextIn(meter.numerator, 4);
            const PhraseNoteList& notes = piano.Run(&harmony);
            const int32 bar = meter.numerator * 256;
            const std::string what = std::to_string(figure) + " over " + std::to_string(meter.length);
            // Without this check an empty list would pass the loop below untested.
            EXPECT_FALSE(notes.events.Count() == 0) << what;
            for (const PhraseNoteEvent& event : notes.events) {
                EXPECT_GT(event.length, 0) << what;
                EXPECT_LT(event.start, meter.length) << what;
                // Integer division rounds down to the bar: in 4/4 a start of 1100 gives 1024. In a
                // phrase of 1324 a note there may last at most 1324 - 1024 = 300 ticks.
                const int32 barStart = event.start / bar * bar;
                // A figure note begins in its own bar (a 3/4 bar may end before one of its
                // notes begins) and lasts no longer than that bar.
                EXPECT_LE(event.length, std::min(bar, meter.length - barStart)) << what << " at " << event.start;
            }
        }
    }
}

TEST(PianoChordPattern, HandsSwitchedOff)
{
    struct Case {
        const char* what;
        float word;
        float bass;
        bool right;
        bool left;
    };
    // 0x80 is the left hand, 0x100 the right and 0x180 both. A bass of -1 takes its place from the
    // right hand's roots, so it must still sound when those notes are removed from the result.
    const Case cases[] = {
        {"left hand only", 0x80, -10, false, true},
        {"left hand only, bass on the deleted roots", 0x80, -1, false, true},
        {"right hand only", 0x100, -10, true, false},
        {"bass pattern 0", 0x180, 0, true, false},
    };
    for (const Case& c : cases) {
        PianoPhrase piano(4, 256);
        piano.Set(kWord, c.word).Set(kBass, c.bass);
        const PhraseNoteList& notes = piano.Run();
        EXPECT_EQ(notesOf(notes, kRightHand).empty(), !c.right) << c.what;
        EXPECT_EQ(notesOf(notes, kBassNote).empty(), !c.left) << c.what;
        // The two hands must account for the whole list, so no helper note with other flags may
        // remain.
        EXPECT_EQ(int32(notesOf(notes, 0).size()), int32(notesOf(notes, kRightHand).size() + notesOf(notes, kBassNote).size()))
            << c.what;
    }
}

TEST(PianoChordPattern, SoundsOnlyTonesOfTheChordInForce)
{
    FourChordHarmony chords;
    for (int32 mode = 0; mode <= 29; mode++) {
        for (int32 position = 0; position <= 3; position++) {
            // 32 events of 128 cover 4096 ticks, so the pattern runs on through the chord changes
            // of the harmony.
            PianoPhrase piano(32, 128);
            piano.Plain().Set(kMode, float(mode)).Set(kPosition, float(position)).Set(kBass, -24);
            int32 sounded = 0;
            for (const PhraseNoteEvent& event : piano.Run(&chords.harmony).events) {
                // The 7th to 13th of rhythmic chords do not sound over triads.
                const int16 pitch = chords.Render(event);
                // A rendered pitch of -1000 marks a note that does not sound, so there is no pitch
                // to compare with the chord.
                if (pitch == -1000)
                    continue;
                sounded++;
                // The start is passed along because the chord that counts is the one in force when
                // the note begins.
                EXPECT_TRUE(chords.IsChordTone(pitch, event.start))
                    << "mode " << mode << " position " << position << " at " << event.start << ": " << pitch;
            }
            // Skipped notes could otherwise let the test pass with hardly anything heard. More
            // than 32 means over one sounding note per rhythm event on average.
            EXPECT_GT(sounded, 32) << mode << " " << position;
        }
    }
}
