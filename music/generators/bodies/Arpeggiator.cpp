// The "Arpeggiator".
#include <algorithm>

#include "music/generators/bodies/ArpeggioGenerators.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The numbers are positions in the controller's parameters, so they must follow the order of the
// AddRhythmOption calls in InitializeArpeggiator.
enum ArpeggioSlot : int32 { kNotesSlot, kShapeSlot, kKeyRangeSlot, kRetriggerSlot, kFillSlot, kFillVelocitySlot };
// Follows the order of the names in the "shape" option, whose index is used directly as the shape.
// A new shape needs its name at the same place there, and kShapeCount must stay last because the
// clamp depends on it.
enum Shape : int32 {
    kUp,
    kDown,
    kUpDown,
    kUpAndDown,
    kDownUp,
    kDownAndUp,
    kConverge,
    kDiverge,
    kConAndDiverge,
    kPinkyUp,
    kPinkyUpDown,
    kThumbUp,
    kThumbUpDown,
    kRandomShape,
    kRandomNeighbor,
    kShapeCount,
};
// The walk has no natural end, so it is cut at this many positions; a longer phrase starts it
// again from the first.
constexpr int32 kNeighborWalkLength = 1023;
constexpr int32 kQuarter = 256;
constexpr uint32 kGeneratedFlag = 0x800;

std::vector<int32> ascending(int32 n)
{
    std::vector<int32> positions;
    for (int32 k = 0; k < n; k++)
        positions.push_back(k);
    return positions;
}

// Takes the lowest and the highest remaining position in turn: n = 5 gives 0, 4, 1, 3, 2. The test
// inside keeps the middle of an odd n from appearing twice.
std::vector<int32> converging(int32 n)
{
    std::vector<int32> positions;
    for (int32 low = 0, high = n - 1; low <= high; low++, high--) {
        positions.push_back(low);
        if (high != low)
            positions.push_back(high);
    }
    return positions;
}

// The two ends run past each other to the opposite sides, and append drops the double where they
// meet: n = 4 gives 0, 3, 1, 2, 1, 3. The loop stops before the closing 0, so that the first
// position is not doubled when the sequence starts over.
std::vector<int32> convergingAndDiverging(int32 n)
{
    std::vector<int32> positions;
    auto append = [&](int32 value) {
        if (positions.empty() || positions.back() != value)
            positions.push_back(value);
    };
    for (int32 low = 0, high = n - 1;;) {
        append(low++);
        if (low > n - 1)
            break;
        append(high--);
    }
    return positions;
}

std::vector<int32> randomOrder(int32 n, rnd_context& random)
{
    std::vector<int32> positions = ascending(n);
    for (int32 c = 0; c < n - 1; c++) {
        // A draw below 0.5 makes no swap at this place, so the result stays closer to ascending
        // order than a full shuffle. The clamp keeps the index within the list whatever number is
        // drawn.
        if (RandomDouble(&random) >= 0.5) {
            const int32 other = std::clamp(RandomInt(c + 1, n - 1, &random), c + 1, n - 1);
            std::swap(positions[size_t(c)], positions[size_t(other)]);
        }
    }
    return positions;
}

// Needs n of at least 2: with a single position the first branch would append 1, which is out of
// range. BuildArpeggioSequence returns earlier in that case. At either end the walk has one
// neighbour and takes it without a draw.
std::vector<int32> neighbourWalk(int32 n, rnd_context& random)
{
    std::vector<int32> positions{std::clamp(IndexFromFraction(n, RandomDouble(&random)), 0, n - 1)};
    while (int32(positions.size()) < kNeighborWalkLength) {
        const int32 previous = positions.back();
        if (previous == 0)
            positions.push_back(1);
        else if (previous == n - 1)
            positions.push_back(n - 2);
        else
            positions.push_back(RandomDouble(&random) >= 0.5 ? previous + 1 : previous - 1);
    }
    return positions;
}

// Pairs (a, b) with k running from `from` to `to` by the step (none when it starts past `to`):
// the Pinky figures keep the top note as b, the Thumb figures the bottom one as a.
void appendPairs(std::vector<int32>& positions, int32 from, int32 to, int32 step, bool pinky, int32 n)
{
    // The comparison turns with the sign of the step. For n = 4 rising, Pinky gives 0 3, 1 3, 2 3
    // and Thumb gives 0 1, 0 2, 0 3.
    for (int32 k = from; step > 0 ? k <= to : k >= to; k += step) {
        positions.push_back(pinky ? k : 0);
        positions.push_back(pinky ? n - 1 : k);
    }
}

} // namespace

// The result holds at least one position, which ApplyArpeggiator relies on when it reads the first
// without a test. The random state is advanced only by the two random shapes.
ArpeggioSequence BuildArpeggioSequence(int32 shape, int32 n, rnd_context& random)
{
    n = std::max(n, 1);
    shape = std::clamp(shape, 0, kShapeCount - 1);
    ArpeggioSequence sequence;
    // A single position is handled here because the pair figures would come out empty for n = 1
    // and the neighbour walk would leave the range.
    if (n == 1 || shape == kUp) {
        sequence.positions = ascending(n);
        return sequence;
    }
    std::vector<int32> descending = ascending(n);
    std::reverse(descending.begin(), descending.end());
    switch (shape) {
    case kDown: sequence.positions = descending; break;
    // The flags are bounce, then repeat. The list holds one direction only; the way back is made
    // by the caller's walk.
    case kUpDown: sequence = {ascending(n), true, false}; break;
    case kUpAndDown: sequence = {ascending(n), true, true}; break;
    case kDownUp: sequence = {descending, true, false}; break;
    case kDownAndUp: sequence = {descending, true, true}; break;
    case kConverge: sequence.positions = converging(n); break;
    case kDiverge:
        sequence.positions = converging(n);
        std::reverse(sequence.positions.begin(), sequence.positions.end());
        break;
    case kConAndDiverge: sequence.positions = convergingAndDiverging(n); break;
    case kPinkyUp: appendPairs(sequence.positions, 0, n - 2, 1, true, n); break;
    case kPinkyUpDown:
        appendPairs(sequence.positions, 0, n - 2, 1, true, n);
        // The way back stops at k = 1. With n = 2 it would start at 0, already past its end, and
        // adds nothing.
        appendPairs(sequence.positions, n - 2, 1, -1, true, n);
        break;
    case kThumbUp: appendPairs(sequence.positions, 1, n - 1, 1, false, n); break;
    case kThumbUpDown:
        appendPairs(sequence.positions, 1, n - 1, 1, false, n);
        appendPairs(sequence.positions, n - 2, 1, -1, false, n);
        break;
    case kRandomShape: sequence.positions = randomOrder(n, random); break;
    default: sequence.positions = neighbourWalk(n, random); break;
    }
    return sequence;
}

namespace {

// Compares the pitch fields only; start, length and level are left out, so repetitions of a note
// at other times match.
bool sameNote(const PhraseNoteEvent& a, const PhraseNoteEvent& b)
{
    return a.flags == b.flags && a.note_index == b.note_index && a.oct == b.oct && a.steps == b.steps &&
           a.semi == b.semi;
}

PhraseNoteEvent filled(const PhraseNoteEvent& note, int32 from, int32 to, int32 velocity)
{
    PhraseNoteEvent fill = note;
    fill.start = from;
    fill.length = to - from;
    // A velocity below 1 keeps the level of the copied note.
    if (velocity >= 1)
        fill.level = uint8(velocity);
    return fill;
}

// Each note sounds again from where it last stopped until its next repetition, and after its
// last one to the end of the list.
void fillBetweenNotes(PhraseNoteList& list, int32 velocity)
{
    // Fills are gathered apart and added at the end: adding during the scan would make them count
    // as repetitions and could move the events that the references and pointers below refer to.
    std::vector<PhraseNoteEvent> fills;
    std::vector<int32> firsts;
    for (int32 i = 0; i < list.events.Count(); i++) {
        const bool seen = std::any_of(firsts.begin(), firsts.end(),
            [&](int32 first) { return sameNote(list.events[first], list.events[i]); });
        if (!seen)
            firsts.push_back(i);
    }
    for (int32 first : firsts) {
        const PhraseNoteEvent& note = list.events[first];
        // Starting at 0 also fills the time before the first sounding. A note of length 64 at 256
        // and 512 in a list of 1024 gives fills at 0 to 256, 320 to 512 and 576 to 1024.
        int32 cursor = 0;
        const PhraseNoteEvent* last = nullptr;
        for (int32 i = first; i < list.events.Count(); i++) {
            const PhraseNoteEvent& event = list.events[i];
            if (!sameNote(event, note))
                continue;
            // An overlapping repetition ends the scan for this note. The tail fill below then
            // still starts from the end of the last repetition accepted.
            if (event.start < cursor)
                break;
            if (event.start > cursor)
                fills.push_back(filled(event, cursor, event.start, velocity));
            cursor = event.start + event.length;
            last = &event;
        }
        if (last != nullptr && cursor < list.len)
            fills.push_back(filled(*last, cursor, list.len, velocity));
    }
    for (const PhraseNoteEvent& fill : fills)
        list.AddEvent(fill);
}

} // namespace

void InitializeArpeggiator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Arpeggiator";
    controller.flags = 0x40;
    AddRhythmOption(controller, {"notesel", "Notes to use:", 0, 15, 0, 1, 57, 32,
        "Set which notes the phrase generator uses.\nBy default the [b]Arpeggiator[/b] uses chord notes,\nbut any "
        "notes can be used",
        "#1,#2,#3,#4,#5,#6,#7"});
    AddRhythmOption(controller, {"shape",
        "Shape|Up|Down|Up-Down|Up&Down|Down-Up|Down&Up|Converge|Diverge|Con&Diverge|Pinky Up|Pinky Up-Down|Thumb "
        "Up|Thumb Up-Down|Random|Random Neighbor",
        0, 14, 0, 1, 57, 16, "Specify ARP shape. 'Up&Down' and 'Down&Up' shapes repeat the top and bottom note."});
    AddRhythmOption(controller, {"keyrange", "Key Range", 1, 16, 3, 0x4000001, 1, 0,
        "Specify the number of chord notes to use.", "%.0f", "1", "16", ""});
    AddRhythmOption(controller, {"retrigger", "Retrigger", 0, 32, 4, 0x4000001, 1, 0,
        "Specify if/when the pattern is restarted in quarter note offset.\n0 means the pattern is continuous, and "
        "never restarts.",
        "%.0f", "OFF", "32", ""});
    AddRhythmOption(controller, {"fill", "Fill Between Notes", 0, 1, 0, 1, 57, 2, "", "%.0f"});
    AddRhythmOption(controller, {"fillvelo", "Velocity For Filled Notes", 0, 127, 100, 0x4000001, 1, 0,
        "Specify the 'Note On' velocity used when the previous option is enabled. When 0, the default velocity is "
        "used.",
        "%.0f", "0", "127", ""});
    controller.apply = ApplyArpeggiator;
}

void ApplyArpeggiator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    // Slots are read by number below, so the controller must hold all six up to the last one.
    if (instance == nullptr || controller->CountParams() <= kFillVelocitySlot)
        return;
    const int32 position = instance->GetPosition();
    const int32 shape = ReadOptionIndex(*controller, kShapeSlot, position);
    const int32 keyRange = std::max(ReadOptionIndex(*controller, kKeyRangeSlot, position), 1);
    const int32 retrigger = ReadOptionIndex(*controller, kRetriggerSlot, position);
    const bool fill = ReadOptionIndex(*controller, kFillSlot, position) != 0;
    const int32 fillVelocity = ReadOptionIndex(*controller, kFillVelocitySlot, position);
    // Drawing from a copy leaves the slot's state as it was, so applying again with the same state
    // and settings gives the same figure.
    rnd_context random = SeededRandomCopy(*controller, kShapeSlot);
    const ArpeggioSequence sequence = BuildArpeggioSequence(shape, keyRange, random);

    TArray<PhraseNoteEvent> selection;
    FromString(selection, controller->params[kNotesSlot].format);
    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    // Done ahead of the empty-selection exit, so that exit leaves the list reset too. The length
    // set here is the end up to which gaps are filled.
    notes.Reset(instance->GetLength());
    const int32 size = selection.Count();
    if (size == 0)
        return;

    const int32 length = int32(sequence.positions.size());
    int32 index = 0;
    int32 direction = 1;
    // Counted in quarter notes; 64 bits keep the product with kQuarter from overflowing. With
    // retrigger 4 the first restart is at tick 1024.
    int64 boundary = retrigger;
    for (const PhraseNoteEvent& rhythm : definition.rhythmNotes.events) {
        if (retrigger > 0 && rhythm.start >= kQuarter * boundary) {
            index = 0;
            direction = 1;
            // A long gap may skip several boundaries, and they count as one restart. With
            // retrigger 4 an event at 2100 moves the boundary from 4 past 8 to 12.
            while (rhythm.start >= kQuarter * boundary)
                boundary += retrigger;
        }
        const int32 k = sequence.positions[size_t(index)];
        // Positions beyond the selection wrap round and rise an octave per round: with 3 notes
        // selected, k = 7 takes entry 1, two octaves up.
        const PhraseNoteEvent& entry = selection[k % size];
        // Time, length and level come from the rhythm event; only the pitch fields are replaced.
        PhraseNoteEvent event = rhythm;
        event.flags = entry.flags | kGeneratedFlag;
        event.note_index = entry.note_index;
        event.steps = entry.steps;
        event.semi = entry.semi;
        event.oct = int8(entry.oct + k / size);
        notes.AppendEvent(event);

        index += direction;
        // Reached only on the way back of a bouncing shape. Four positions give 0 1 2 3 2 1 0 1
        // without repeat and 0 1 2 3 3 2 1 0 0 1 with it.
        if (index < 0) {
            index = std::min(sequence.repeat ? 0 : 1, length - 1);
            direction = 1;
        } else if (index >= length) {
            if (sequence.bounce) {
                direction = -1;
                index = std::max(sequence.repeat ? length - 1 : length - 2, 0);
            } else {
                index = 0;
            }
        }
    }
    // Must wait until all notes are in the list, because a gap is known only from the next
    // repetition.
    if (fill)
        fillBetweenNotes(notes, fillVelocity);
    // Fills are added note by note and not in order of time, so the sort comes last.
    notes.SortEvents();
}
