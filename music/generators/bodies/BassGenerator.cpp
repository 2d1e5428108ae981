// The "Bass Generator".
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "music/generators/bodies/BodyHarmony.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/ChordBassGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Positions in the controller's parameters; they must follow the order in which
// InitializeBassGenerator adds its options.
enum BassSlot : int32 { kNotesSlot = 0, kGlobalMoveSlot = 1, kNoteMoveSlot = 2, kTransposeSlot = 3 };
// Follows the order of the names in the "gmove" option, whose index is compared with these values.
enum GlobalMovement : int32 { kUp = 0, kDown = 1, kUpDown = 2, kDownUp = 3, kRandom = 4 };
constexpr int32 kAlternating = 1;

// Start, length and level stay those of the event, so only the pitch changes and the rhythm is
// kept.
void copyNote(PhraseNoteEvent& event, const PhraseNoteEvent& from)
{
    event.flags = from.flags;
    event.note_index = from.note_index;
    event.steps = from.steps;
    event.semi = from.semi;
    event.oct = from.oct;
}

// The entry position of each event of the run [first, first + count): k entries over the
// events, never decreasing. Fewer than one entry gives position 0 everywhere.
std::vector<int32> spread(int32 entries, const TArray<PhraseNoteEvent>& events, int32 first, int32 count,
    rnd_context& random)
{
    // Happens when the turn of a two-way movement already lies at the end it would move towards,
    // leaving no entries for the second half.
    if (entries < 1)
        return std::vector<int32>(size_t(count), 0);
    if (entries == count) {
        std::vector<int32> positions;
        for (int32 j = 0; j < count; j++)
            positions.push_back(j);
        return positions;
    }
    // Fewer entries than events: neighbouring events must share an entry, and their lengths decide
    // the grouping.
    if (entries < count) {
        std::vector<int32> lengths;
        for (int32 j = 0; j < count; j++)
            lengths.push_back(events[first + j].length);
        return GroupEventsByLength(lengths, entries);
    }
    // More entries than events: some entries are left out, and this is the one case here that
    // draws random numbers.
    return PickOrderedSubset(count, entries, random);
}

// Needs at least one event. The strict comparison keeps the earlier of two equally near: in a
// length of 1024, starts 0, 256 and 768 give event 1, as 256 and 768 are both 256 away from 512.
int32 middleEvent(const TArray<PhraseNoteEvent>& events, int32 length)
{
    const int64 half = length / 2;
    int32 middle = 0;
    for (int32 j = 1; j < events.Count(); j++) {
        if (std::llabs(events[j].start - half) < std::llabs(events[middle].start - half))
            middle = j;
    }
    return middle;
}

// The entry number of every event by the global movement.
std::vector<int32> entriesByMovement(int32 movement, int32 lmove, int32 f, const TArray<PhraseNoteEvent>& events,
    int32 length, rnd_context& random)
{
    const int32 n = events.Count();
    std::vector<int32> entries(size_t(n), 0);
    // Event 0 is not drawn and keeps entry 0, the first allowed note.
    if (movement == kRandom) {
        for (int32 j = 1; j < n; j++) {
            int32 entry;
            // With alternating notes the draw is repeated until it differs from the previous
            // entry. This needs f of at least 2, as a single entry could not differ; the caller
            // handles f = 1 by itself.
            do {
                const double x = RandomDouble(&random);
                // With f = 4 a draw of 0.6 gives floor(2.4) = 2. The NaN test comes first because
                // converting NaN to an integer is undefined.
                entry = std::isnan(x) ? 0 : x > 0.99 ? f - 1 : std::min(int32(std::floor(f * x)), f - 1);
            } while (lmove == kAlternating && entry == entries[size_t(j) - 1]);
            entries[size_t(j)] = entry;
        }
        return entries;
    }
    if (movement == kUp || movement == kDown) {
        const std::vector<int32> r = spread(f, events, 0, n, random);
        // Down mirrors the rising positions: with f = 4, position 0 becomes entry 3.
        for (int32 j = 0; j < n; j++)
            entries[size_t(j)] = movement == kUp ? r[size_t(j)] : f - 1 - r[size_t(j)];
        return entries;
    }
    // The phrase is split at the event nearest its middle, which belongs to the first half and is
    // the turn. For Up-Down with 3 entries and 5 events, turning at event 2, the entries are 0 1 2
    // and then 1 0.
    const int32 middle = middleEvent(events, length);
    const int32 firstCount = middle + 1;
    const int32 secondCount = n - firstCount;
    const std::vector<int32> r = spread(f, events, 0, firstCount, random);
    for (int32 j = 0; j < firstCount; j++)
        entries[size_t(j)] = movement == kUpDown ? r[size_t(j)] : f - 1 - r[size_t(j)];
    if (secondCount == 0)
        return entries;
    const int32 turn = std::clamp(entries[size_t(middle)], 0, f - 1);
    // Only the entries beyond the turn are left for the way back: those below it for Up-Down,
    // those above it for Down-Up.
    const int32 secondEntries = movement == kUpDown ? turn : f - 1 - turn;
    const std::vector<int32> second = spread(secondEntries, events, firstCount, secondCount, random);
    // Starts one entry past the turn so that the turning note is not repeated. With no entries
    // left this gives -1 or f, which the caller's clamp brings back into range.
    for (int32 j = 0; j < secondCount; j++) {
        entries[size_t(firstCount + j)] =
            movement == kUpDown ? turn - 1 - second[size_t(j)] : turn + 1 + second[size_t(j)];
    }
    return entries;
}

int32 runEnd(const TArray<PhraseNoteEvent>& events, int32 from)
{
    int32 end = from + 1;
    while (end < events.Count() && events[end].IsSameNote(events[from]))
        end++;
    return end;
}

// Neighbouring runs of equal notes after the first exchange their notes, pair by pair.
void alternate(TArray<PhraseNoteEvent>& events)
{
    // The run at the start is skipped, so the phrase keeps its opening note. Runs A A B C D E
    // become A A C B E D; a last run without a partner stays as it is.
    const int32 last = events.Count() - 1;
    int32 l = 1;
    while (l <= last && events[l].IsSameNote(events[0]))
        l++;
    while (l < last) {
        const int32 k = runEnd(events, l);
        if (k > last)
            break;
        const int32 j = runEnd(events, k);
        // Copies, not references: the first loop overwrites events[l], which the second loop still
        // needs.
        const PhraseNoteEvent firstNote = events[l];
        const PhraseNoteEvent secondNote = events[k];
        for (int32 i = l; i < k; i++)
            copyNote(events[i], secondNote);
        for (int32 i = k; i < j; i++)
            copyNote(events[i], firstNote);
        l = j;
    }
}

} // namespace

void InitializeBassGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Bass Generator";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"notesel", "Allowed Notes:", 0, 15, 0, 1, 57, 32,
        "Set which notes the phrase generator uses as bass notes.", "B,B+IV,B+VI,B+1oct"});
    AddRhythmOption(controller, {"gmove", "Global Movement|Up|Down|Up-Down|Down-Up|Random", 0, 5, 0, 1, 57, 15,
        "Select global note movement that\nis valid for the whole phrase"});
    AddRhythmOption(controller, {"lmove", "Note Movement|None|Alternating", 0, 2, 0, 1, 57, 15,
        "Specify how the successive notes relate to each other"});
    // The menu index is the number of octaves itself, so the entries must stay in this order
    // without gaps.
    AddRhythmOption(controller, {"transpose", "Transpose (Octaves)|None| -1 | -2 | -3 | -4 | -5 ", 0, 5, 2, 1, 57,
        15, "Specify the number of octaves to transpose the notes."});
    controller.apply = ApplyBassGenerator;
}

void ApplyBassGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->CountParams() <= kTransposeSlot)
        return;
    const int32 position = instance->GetPosition();
    TArray<PhraseNoteEvent> pattern;
    FromString(pattern, controller->params[kNotesSlot].format);
    // Comes before the count is taken, so that f covers only the notes left for the chord at the
    // phrase's position.
    RemoveChordNotesBeyond(pattern, ChordSizeAt(harmony, position));
    const int32 f = pattern.Count();
    const int32 movement = ReadOptionIndex(*controller, kGlobalMoveSlot, position);
    const int32 lmove = ReadOptionIndex(*controller, kNoteMoveSlot, position);
    const int32 transpose = ReadOptionIndex(*controller, kTransposeSlot, position);
    rnd_context random = SeededRandomCopy(*controller, kNotesSlot);

    PhraseDef& definition = *instance->GetPhraseDef();
    // The rhythm is copied first and then edited in place through `events`. When the pattern is
    // empty, the exit below leaves this converted rhythm as the result.
    definition.notes = definition.rhythmNotes;
    definition.notes.ConvertToRhythm();
    TArray<PhraseNoteEvent>& events = definition.notes.events;
    const int32 n = events.Count();
    if (f == 0 || n == 0)
        return;
    // With one note or one event there is no movement to work out, and the redraw loop in
    // entriesByMovement would not end with a single entry.
    if (f == 1 || n == 1) {
        for (PhraseNoteEvent& event : events)
            copyNote(event, pattern[0]);
    } else {
        const std::vector<int32> entries =
            entriesByMovement(movement, lmove, f, events, instance->GetLength(), random);
        for (int32 j = 0; j < n; j++)
            copyNote(events[j], pattern[std::clamp(entries[size_t(j)], 0, f - 1)]);
        // Random movement has already avoided equal neighbours while drawing, so it is left out of
        // the exchange.
        if (lmove == kAlternating && movement != kRandom)
            alternate(events);
    }
    if (transpose > 0) {
        for (PhraseNoteEvent& event : events)
            event.oct = int8(event.oct - transpose);
    }
}
