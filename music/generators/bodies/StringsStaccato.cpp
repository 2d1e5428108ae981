// The "Strings Staccato Generator": its one-bar patterns, density classes and voices.
#include <algorithm>
#include <array>
#include <span>

#include "music/generators/bodies/ArpeggioGenerators.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Fills a phrase with short repeated chord-note patterns, one pattern for each voice. Initialize
// sets up the two options; Apply reads them at the phrase's position, draws sixteen pattern
// numbers from the chosen density class and lays each voice's pattern end to end until the phrase
// is full. The tables lead into each other by index: a density choice selects a list of pattern
// numbers, and a number selects an entry of kPatterns. The draws come in a fixed order, first the
// substitution table and then the picks, so the same random state and options give the same notes.
enum StaccatoSlot : int32 { kPolyphonySlot = 0, kDensitySlot = 1 };

struct PatternNote {
    int32 start;
    int32 length;
};

// Notes must be in ascending order of start, since Apply leaves the pattern at the first note past
// the phrase's end. The cycle is the tick distance between repeats and must stay above zero, or
// that loop would not advance.
struct StaccatoPattern {
    int32 cycle;
    std::span<const PatternNote> notes;
};

constexpr PatternNote kNotes0[] = {{0, 200}, {256, 200}, {512, 200}, {768, 200}};
constexpr PatternNote kNotes1[] = {{0, 200}, {512, 200}};
constexpr PatternNote kNotes2[] = {{256, 200}, {768, 200}};
constexpr PatternNote kNotes3[] = {{0, 150}, {192, 50}, {512, 150}, {704, 50}};
constexpr PatternNote kNotes4[] = {{0, 100}, {256, 100}, {384, 100}, {512, 100}, {768, 100}, {896, 100}};
constexpr PatternNote kNotes5[] = {
    {0, 100}, {128, 50}, {256, 100}, {384, 100}, {512, 100}, {640, 50}, {768, 100}, {896, 100}};
constexpr PatternNote kNotes6[] = {{0, 100}, {384, 100}, {512, 100}, {896, 100}};
constexpr PatternNote kNotes7[] = {{0, 100}, {128, 200}, {384, 100}, {512, 100}, {640, 200}, {896, 100}};
constexpr PatternNote kNotes8[] = {{128, 200}, {384, 100}, {640, 200}, {896, 100}};
constexpr PatternNote kNotes9[] = {{0, 200}, {256, 100}, {512, 200}, {768, 100}};
constexpr PatternNote kNotes10[] = {{384, 100}, {896, 100}};
constexpr PatternNote kNotes11[] = {
    {0, 100}, {128, 100}, {256, 100}, {384, 100}, {512, 100}, {640, 100}, {768, 100}, {896, 100}};
constexpr PatternNote kNotes12[] = {{0, 200}, {384, 100}, {512, 200}, {896, 100}};
constexpr PatternNote kNotes13[] = {{0, 100}, {128, 200}, {512, 100}, {640, 200}};
constexpr PatternNote kNotes14[] = {{256, 50}, {384, 50}, {768, 50}, {896, 50}};
constexpr PatternNote kNotes15[] = {{0, 320}, {512, 320}};
constexpr PatternNote kNotes16[] = {{0, 100}, {128, 320}, {512, 100}, {640, 320}};
constexpr PatternNote kNotes17[] = {{128, 50}, {640, 50}};
constexpr PatternNote kNotes18[] = {
    {0, 100}, {128, 50}, {192, 50}, {384, 100}, {512, 100}, {640, 50}, {704, 50}, {896, 100}};
constexpr PatternNote kNotes19[] = {
    {0, 100}, {192, 50}, {256, 100}, {384, 100}, {512, 100}, {704, 50}, {768, 100}, {896, 100}};
constexpr PatternNote kNotes20[] = {{256, 100}, {768, 100}};
constexpr PatternNote kNotes21[] = {{128, 50}, {320, 30}, {384, 30}, {480, 30}};
constexpr PatternNote kNotes22[] = {{0, 100}, {192, 50}, {256, 30}, {448, 30}};
constexpr PatternNote kNotes23[] = {{0, 200}, {256, 30}, {288, 30}, {352, 30}, {416, 30}};

// The position in this table is the pattern number used by the density lists, so moving an entry
// means renumbering them. The last three patterns repeat every 512 ticks: the four notes of
// pattern 21 become eight in 1024 ticks.
constexpr StaccatoPattern kPatterns[] = {{1024, kNotes0}, {1024, kNotes1}, {1024, kNotes2}, {1024, kNotes3},
    {1024, kNotes4}, {1024, kNotes5}, {1024, kNotes6}, {1024, kNotes7}, {1024, kNotes8}, {1024, kNotes9},
    {1024, kNotes10}, {1024, kNotes11}, {1024, kNotes12}, {1024, kNotes13}, {1024, kNotes14}, {1024, kNotes15},
    {1024, kNotes16}, {1024, kNotes17}, {1024, kNotes18}, {1024, kNotes19}, {1024, kNotes20}, {512, kNotes21},
    {512, kNotes22}, {512, kNotes23}};

constexpr int32 kLow[] = {1, 2, 15, 17, 20};
constexpr int32 kLowMedium[] = {1, 2, 15, 17, 20, 0, 3, 6, 8, 9, 10, 12, 13, 14, 16};
constexpr int32 kAll[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
constexpr int32 kMedium[] = {0, 3, 6, 8, 9, 10, 12, 13, 14, 16};
constexpr int32 kMediumHigh[] = {0, 3, 6, 8, 9, 10, 12, 13, 14, 16, 4, 5, 7, 11, 18, 19, 21, 22, 23};
constexpr int32 kHigh[] = {4, 5, 7, 11, 18, 19, 21, 22, 23};
// In the order of the density option's six choices; the default choice 2 gives kAll.
constexpr std::span<const int32> kDensityClasses[] = {kLow, kLowMedium, kAll, kMedium, kMediumHigh, kHigh};

struct Voice {
    int8 index;
    int8 octave;
};
// Taken from the front, so a lower polyphony drops voices from the end and keeps the others. Index
// 0 occurs at places 0, 3, 6 and 9, the voices Apply may replace.
constexpr Voice kVoices[] = {
    {0, 1}, {2, 0}, {1, 0}, {0, 0}, {2, -1}, {1, -1}, {0, -1}, {2, -2}, {1, -2}, {0, -2}, {2, -3}, {1, -3}};
constexpr int32 kVoiceCount = int32(std::size(kVoices));
// Read once for each voice of index 0, so at most four times. Both tables begin with 0, which
// means the first voice is never replaced.
constexpr std::array<int32, 6> kSubstitutionsAfterLowDraw{0, 1, 1, 0, 1, 0};
constexpr std::array<int32, 6> kSubstitutionsOtherwise{0, 1, 0, 1, 0, 1};
// Must not fall below kVoiceCount, as each voice reads the pick of its own number.
constexpr int32 kPicks = 16;
constexpr uint32 kFromTopChordNote = 0x201;
constexpr uint8 kStaccatoLevel = 95;

} // namespace

void InitializeStringsStaccatoGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Strings Staccato Generator";
    controller.flags = 0x20000;
    // Added in the order of StaccatoSlot, because Apply reads the options by slot number.
    AddRhythmOption(controller, {"poly", "Polyphony", 3, 12, 9, 0x4000001, 1, 0, "Specify polyphony.", "%.0f", "3",
        "12", ""});
    AddRhythmOption(controller, {"density", "Density|Low|Low+Medium|Low+Medium+High|Medium|Medium+High|High", 0, 5,
        2, 1, 57, 3,
        "Specify note density:\n- Low: Patterns containing less than 4 events per 4 beats\n- Medium: Patterns "
        "containing exactly 4 events per 4 beats\n- High: Patterns containing more than 4 events per 4 beats"});
    controller.apply = ApplyStringsStaccatoGenerator;
}

void ApplyStringsStaccatoGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    // Returning here, before the reset, leaves the phrase's notes as they were.
    if (instance == nullptr || controller->CountParams() <= kDensitySlot)
        return;
    const int32 position = instance->GetPosition();
    const int32 voices = std::clamp(ReadOptionIndex(*controller, kPolyphonySlot, position), 1, kVoiceCount);
    const int32 density =
        std::clamp(ReadOptionIndex(*controller, kDensitySlot, position), 0, int32(std::size(kDensityClasses)) - 1);
    rnd_context random = SeededRandomCopy(*controller, kPolyphonySlot);
    PhraseNoteList& notes = instance->GetPhraseDef()->notes;
    const int32 length = instance->GetLength();
    notes.Reset(length);

    const std::array<int32, 6>& substitutions =
        RandomDouble(&random) < 0.5 ? kSubstitutionsAfterLowDraw : kSubstitutionsOtherwise;
    const std::span<const int32> densityClass = kDensityClasses[density];
    int32 picks[kPicks];
    // All sixteen are drawn whatever the voice count, so a change of polyphony leaves the patterns
    // of the remaining voices alone. In the low class of five, a draw of 0.5 gives entry 2, which
    // is pattern 15.
    for (int32& pick : picks)
        pick = densityClass[size_t(std::clamp(IndexFromFraction(int32(densityClass.size()), RandomDouble(&random)), 0,
            int32(densityClass.size()) - 1))];

    size_t substitution = 0;
    for (int32 w = 0; w < voices; w++) {
        Voice voice = kVoices[w];
        // The counter moves only for voices of index 0. With nine voices and the first table,
        // voice 0 stays as it is, while voices 3 and 6 become {3, -1} and {3, -2}.
        if (voice.index == 0 && substitutions[substitution++] == 1)
            voice = {3, int8(voice.octave - 1)};
        const StaccatoPattern& pattern = kPatterns[picks[w]];
        // The 64-bit offset can step past a length near the 32-bit limit without wrapping.
        for (int64 offset = 0; offset < length; offset += pattern.cycle) {
            for (const PatternNote& note : pattern.notes) {
                // Only the start is tested, so a note may sound past the end. With a length of
                // 1536, pattern 15 starts notes at 0, 512 and 1024, and the one due at 1536 is
                // dropped.
                if (offset + note.start >= length)
                    break;
                PhraseNoteEvent event;
                event.start = int32(offset + note.start);
                event.length = note.length;
                event.flags = kFromTopChordNote;
                event.note_index = voice.index;
                event.oct = voice.octave;
                event.level = kStaccatoLevel;
                notes.AddEvent(event);
            }
        }
    }
    // Events were added voice by voice, so their starts jump back at each new voice.
    notes.SortEvents();
}
