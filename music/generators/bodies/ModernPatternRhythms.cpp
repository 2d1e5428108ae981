// "Modern Rhythm Patterns" (pattern texts picked at random and laid end to end over one 4/4 or
// 8/4 cycle, the cycle repeated over the length) and "Modern Irregular Rhythm" (lengths drawn
// from chosen multiples of a division, an optional long note, then a note-length rule).
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RhythmPatternWalk.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The draw is scaled by the table's size, so adding, removing or moving a pattern changes what an
// existing random state picks.
constexpr std::array<std::string_view, 28> kEighthPatterns{"O.O.O", "Ooo", "O.o", "OOOO", "O-O-", "-O.O.", ".O.O-",
    "O.o.oo.", "O..o.o.", "QQ.Q.", "Q..Qo.", ".Q.Qo.", "o..o..o.", "Q.Q.Q.Q.", "o..o..o..o..o..o",
    "oo.oo.oo.oo.oo.o", "O.O.O.O.O-", "O.O.O--O-", "O-O-O.O.O", "-OO-O.O.O", "-O.O.O.O.O", "-Q.Q.Q--Q",
    "QQ.Q.QQ.Q.", "Q..Qo.Q.o.Q.", "O.O.O..O..O", "O.O.O..", "O..O.o...o..", "OO-O.o----"};
constexpr std::array<std::string_view, 21> kSixteenthPatterns{".oo.", "o.o.o..o", "o..o..o.", "..o.o..o",
    "o..o..o..o..", "..o..o..o..o..o.", ".oo.oo..o.oo..o.", "o.o.o..o.o.o..o.", "..o.o..o..o.o..o",
    "..o.o..o..o.o.o.", "..o.o.o.oo.o.o.o", "o...o..o.o..o...", "..o.o..o..o..o..", "..o.o..o.o..o...",
    "...o.o.oo.o.o.o.", "..oo.o.oo.o.o.o.", "o.o.o..", ".o.o.o.", ".o..oo.", "o..o..", "o..o..o.."};

enum PatternSlot { kComplexitySlot = 0, kNotesSlot = 1 };

// The numbers must match the order in which InitializeModernIrregularRhythm adds its options.
enum IrregularSlot { kDivisionSlot = 0, kDivUsedSlot = 1, kLongNoteSlot = 2, kLongLengthSlot = 3, kLengthsSlot = 4 };
enum LongNote { kNoLongNote = 0, kBeginning = 1, kMiddle = 2, kEnd = 3 };
// Rules from 3 to 10 are limits of rule - 2 divisions: 3 is one division, 5 is "<=3" and 10 is
// "<=8".
enum LengthRule { kRandomSetting = 0, kRandomForEach = 1, kUntilNext = 2, kLastRule = 10 };
// Ticks for 1/32, 1/16, 1/8 and 1/4, in the order of the option's choices.
constexpr std::array<int32, 4> kDivisions{32, 64, 128, 256};

// An index among count from a draw: 0 below 0 or not a number, the last above 0.999.
size_t drawAmong(size_t count, rnd_context& random)
{
    const double draw = RandomDouble(&random);
    // Written as a negation because every comparison with not a number is false. The count must be
    // at least 1, or count - 1 below would wrap around.
    if (!(draw >= 0.0))
        return 0;
    if (draw > 0.999)
        return count - 1;
    return std::min(size_t(double(count) * draw), count - 1);
}

// Bit n allows n + 1 divisions: the default mask 30 has bits 1 to 4 set, which at a division of 64
// gives 128, 192, 256 and 320.
std::vector<int32> allowedLengths(uint32 mask, int32 division)
{
    std::vector<int32> lengths;
    for (int32 bit = 0; bit < 8; bit++) {
        if ((mask & (1u << bit)) != 0)
            lengths.push_back((bit + 1) * division);
    }
    // An empty mask falls back to one division, so the caller has something to draw and its
    // filling loop always advances.
    if (lengths.empty())
        lengths.push_back(division);
    return lengths;
}

int64 totalOf(const std::vector<int32>& lengths)
{
    return std::accumulate(lengths.begin(), lengths.end(), int64(0));
}

// Adds the long note to a sequence that already fills the phrase. At the beginning or in the
// middle it pushes later notes back, and the caller leaves out those that now start at or past the
// end. The sequence must not be empty, since the middle case reads its first element.
void insertLongNote(std::vector<int32>& sequence, int32 where, int32 longLength, int32 length, rnd_context& random)
{
    switch (where) {
    case kBeginning:
        sequence.insert(sequence.begin(), longLength);
        break;
    case kMiddle: {
        int64 reached = sequence.front();
        size_t j = 1;
        // Counts how many notes can come before the long one while it still fits. With length
        // 1024, a long note of 512 and notes of 128, it stops at j = 5.
        while (j < sequence.size() && longLength + reached <= length)
            reached += sequence[j++];
        // In that example the place is drawn from 1 to 4, and at 4 the long note runs from 512 to
        // 1024. The place is at least 1, so a middle note never comes first.
        const int32 at = j - 1 > 1 ? std::clamp(RandomInt(1, int32(j) - 1, &random), 1, int32(j) - 1) : 1;
        sequence.insert(sequence.begin() + std::min<std::ptrdiff_t>(at, std::ptrdiff_t(sequence.size())), longLength);
        break;
    }
    case kEnd: {
        sequence.push_back(longLength);
        int64 total = totalOf(sequence);
        size_t dropped = 0;
        // Room is made at the front so that the long note stays last: eight notes of 128 and one
        // of 512 make 1536, and dropping four brings the total to 1024.
        while (dropped < sequence.size() && total > length)
            total -= sequence[dropped++];
        sequence.erase(sequence.begin(), sequence.begin() + std::ptrdiff_t(dropped));
        break;
    }
    default:
        break;
    }
}

// A last gap shorter than a division (a length off the division's grid) leaves no whole
// division to randomize: that event lasts to the end instead of not at all.
void fillShortGaps(PhraseNoteList& rhythm)
{
    const int32 count = rhythm.CountEvents();
    for (int32 i = 0; i < count; i++) {
        PhraseNoteEvent& event = rhythm.events[i];
        if (event.length > 0)
            continue;
        // With a division of 64 and a length of 1000, a last event at 960 left without a length
        // gets 40.
        const int32 next = i + 1 < count ? rhythm.events[i + 1].start : rhythm.len;
        event.length = std::max(next - event.start, 1);
    }
}

} // namespace

void InitializeModernRhythmPatterns(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Modern Rhythm Patterns";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"complexity", "Rhythm|Simple (4/4)|Complex (8/4)", 0, 1, 0, 1, 57, 15,
        "Select if the pattern consists of 4 or 8 quarter notes."});
    AddRhythmOption(controller,
        {"notes", "Notes|8th|16th", 0, 1, 0, 1, 57, 15, "Select if the rhythm is based on 8th or 16th notes."});
    controller.apply = ApplyModernRhythmPatterns;
}

void ApplyModernRhythmPatterns(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    // A quarter is 256 ticks, so these are eight and four quarters.
    const int32 cycle = ReadOptionInt(*controller, kComplexitySlot, at) == 1 ? 2048 : 1024;
    const bool sixteenths = ReadOptionInt(*controller, kNotesSlot, at) == 1;
    rnd_context random = SeededRandomCopy(*controller, 0);

    // The start counts from the beginning of the cycle, so the same note can be written again at
    // each repeat.
    struct Note {
        int32 start;
        int32 length;
    };
    std::vector<Note> notes;
    // Each round draws a new pattern and goes on from where the last one ended; the cycle is full
    // when the walk stops or reaches its end.
    for (int32 position = 0;;) {
        const std::string_view pattern = sixteenths
            ? kSixteenthPatterns[size_t(IndexFromFraction(int32(kSixteenthPatterns.size()), RandomDouble(&random)))]
            : kEighthPatterns[size_t(IndexFromFraction(int32(kEighthPatterns.size()), RandomDouble(&random)))];
        const RhythmPatternWalk walk = WalkRhythmPattern(
            pattern, position, cycle, [&notes](int32 start, int32 noteLength) { notes.push_back({start, noteLength}); });
        position = walk.end;
        if (walk.stopped || position >= cycle)
            break;
    }

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    // The whole first cycle is written even past the length; later cycles only below it.
    for (const Note& note : notes)
        rhythm.AddEvent(RhythmEvent(note.start, note.length, 255));
    // With a length of 2560 and a cycle of 1024, copies start at 1024 and 2048, and the last takes
    // only notes starting before 512. The 64-bit offset cannot overflow on its final step.
    for (int64 offset = cycle; offset < length; offset += cycle) {
        for (const Note& note : notes) {
            if (offset + note.start < length)
                rhythm.AddEvent(RhythmEvent(int32(offset + note.start), note.length, 255));
        }
    }
}

void InitializeModernIrregularRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Modern Irregular Rhythm";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"division", "Division|1/32|1/16|1/8|1/4", 0, 3, 1, 1, 59, 15,
        "Base division: all events are placed on a multiple of this division."});
    AddRhythmOption(controller, {"divused", "Divisions used|1|2|3|4|5|6|7|8", 0, 255, 30, 1, 57, 17,
        "Select note lengths to use in the rhythm. The more values you highlight, the more varied the pattern will "
        "be.\nWhen the division is 1/16, these lengths are 1/16, 2/16, 3/16 etc"});
    AddRhythmOption(controller, {"longnote", "Insert a single 'long' note|No|Beginning|Middle|End", 0, 3, 0, 1, 57,
        15, "It is possible to use a single 'long' note in the rhythm,\nwhich is useful for chords."});
    AddRhythmOption(controller, {"longlen", "'Long' note length", 1, 128, 8, 0x4000001, 1, 0,
        "Specify the length of the 'long' note used, in 'divisions'.", "%.0f", "1", "128", ""});
    // The range reaches the last choice, "<=8".
    AddRhythmOption(controller, {"lengths",
        "Note length|Random setting|Random for each note|Until next note|1|<=2|<=3|<=4|<=5|<=6|<=7|<=8", 0, 10, 2, 1,
        57, 16,
        "Select note lengths to use in the rhythm. When the division is 1/16, these lengths are 1/16, maximum 2/16, "
        "maximum 3/16 etc"});
    controller.apply = ApplyModernIrregularRhythm;
}

// Works in stages: draw lengths until the phrase is full, insert the long note, turn the sequence
// into events, then apply the length rule. Up to the last stage a note's length is also its
// distance to the next start; the rule changes how long notes sound, not where they begin.
void ApplyModernIrregularRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    // Clamped because the value indexes the table directly.
    const int32 division = kDivisions[size_t(std::clamp(ReadOptionIndex(*controller, kDivisionSlot, at), 0, 3))];
    const uint32 mask = uint32(ReadOptionIndex(*controller, kDivUsedSlot, at)) & 0xFF;
    const int32 longNote = std::clamp(ReadOptionIndex(*controller, kLongNoteSlot, at), 0, 3);
    // The option counts divisions: 8 at a division of 64 is 512 ticks.
    const int32 longLength = std::clamp(ReadOptionIndex(*controller, kLongLengthSlot, at), 1, 128) * division;
    int32 rule = std::clamp(ReadOptionIndex(*controller, kLengthsSlot, at), 0, int32(kLastRule));
    rnd_context random = SeededRandomCopy(*controller, 0);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    // Comes after the reset, so an empty phrase still loses its old rhythm, and before the long
    // note, which needs a non-empty sequence.
    if (length <= 0)
        return;
    const std::vector<int32> allowed = allowedLengths(mask, division);
    std::vector<int32> sequence;
    // The last length may run past the phrase end, so the sum can exceed the length.
    for (int64 sum = 0; sum < length;) {
        sequence.push_back(allowed[drawAmong(allowed.size(), random)]);
        sum += sequence.back();
    }
    insertLongNote(sequence, longNote, longLength, length, random);

    int64 position = 0;
    for (int32 noteLength : sequence) {
        // Starts only grow, so the first one at or past the end finishes the list.
        if (position >= length)
            break;
        rhythm.AddEvent(RhythmEvent(int32(position), noteLength, 255));
        position += noteLength;
    }

    // Resolved before the tests below, which then see an ordinary rule. The result is 1 to 5, so a
    // random setting picks no limit above three divisions.
    if (rule == kRandomSetting)
        rule = std::clamp(RandomInt(1, 6, &random), 1, 5);
    if (rule == kRandomForEach)
        rhythm.RandomizeLengthsInUnits(division, &random);
    else if (rule == kUntilNext)
        rhythm.LegatoToNext();
    else
        rhythm.SetLengths((rule - 2) * division, true);
    // Runs after whichever rule was applied, as it looks for events that rule left without a
    // length.
    fillShortGaps(rhythm);
}
