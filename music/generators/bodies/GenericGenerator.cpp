// The "Generic Generator".
#include "music/generators/bodies/GenericGenerator.h"

#include <algorithm>
#include <cmath>

#include "music/generators/Generators.h"
#include "music/generators/bodies/BodyHarmony.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Slot indices in the order in which InitializeGenericGenerator adds its options; a new or moved
// option must change both places. ApplyGenericGenerator also uses the last one to check that all
// slots exist.
enum GenericSlot : int32 { kUsageSlot, kPartialSlot, kAllowedSlot, kRepetitionSlot, kChordNotesSlot, kOtherNotesSlot };
constexpr int32 kOwnNotes = 0;
// A repeat link is the negated distance to the cell it copies, and ApplyGenericGenerator uses it
// as a number when it walks back.
constexpr int32 kRepeatLast = -1;
constexpr int32 kRepeatSecondLast = -2;
// The same number as kRepeatSecondLast without a clash: this one is stored in a cell's `velocity`,
// the link in `taken`.
constexpr int32 kUndecided = -2;
constexpr int32 kFullChord = 100;
constexpr int32 kOtherNote = 0;
// The level byte 255 read as a signed byte.
constexpr int32 kStrongAccent = -1;
constexpr float kAccentBonus = 0.3f;
constexpr uint32 kGeneratedFlag = 0x800;
// Both bits have to be set for an entry to count as optional.
constexpr uint32 kOptionalChordNote = 0x101;

// 0 for a draw below 0 or not a number, `last` above 0.99, else the span times the draw.
int32 drawnOffset(double x, int32 span, int32 last)
{
    // Not a number has to be caught before the conversion to an integer, which is undefined for
    // it.
    if (std::isnan(x) || x < 0)
        return 0;
    if (x > 0.99)
        return last;
    // With a span of 4 and `last` 3, a draw of 0.6 gives floor(2.4) = 2.
    return std::clamp(int32(std::floor(span * x)), 0, last);
}

// The first cell from `from` on without the link, else the first going back from the last cell
// to `lowest`; -1 when none.
int32 cellWithout(std::span<RhythmCell> cells, int32 from, int32 lowest, bool (*marked)(int32 link))
{
    // With 5 cells, `from` 3 and `lowest` 1, the cells are tried in the order 3, 4, then 4, 3, 2,
    // 1. A mark whose drawn cell is occupied thus moves to a free one and is lost only when none
    // is left.
    const int32 n = int32(cells.size());
    for (int32 i = from; i < n; i++) {
        if (!marked(cells[size_t(i)].taken))
            return i;
    }
    for (int32 i = n - 1; i >= lowest; i--) {
        if (!marked(cells[size_t(i)].taken))
            return i;
    }
    return -1;
}

// Picks one of the note counts whose bits are set. Scales such as 1.99 stay just under the number
// of choices, so even a draw of 1 cannot reach past the last one. Mask 10 allows 2 and 4: a draw
// of 0.7 gives 2 + 2 * floor(1.393) = 4. Masks with a single bit take no draw, which affects the
// random numbers left for later cells.
int32 partialCount(int32 mask, rnd_context& random)
{
    mask &= 0xF;
    auto draw = [&](double scale) { return int32(std::floor(scale * RandomDouble(&random))); };
    switch (mask) {
    // No allowed count at all is treated like "one note".
    case 0:
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    case 3: return 1 + draw(1.99);
    case 5: return 1 + 2 * draw(1.99);
    case 6: return 2 + draw(1.99);
    case 7: return 1 + draw(2.99);
    case 9: return 1 + 3 * draw(1.99);
    case 10: return 2 + 2 * draw(1.99);
    // Allows 1, 2 and 4: three equal choices, the third moved from 3 to 4.
    case 11: {
        const int32 count = 1 + draw(2.99);
        return count == 3 ? 4 : count;
    }
    case 12: return 3 + draw(1.99);
    // Allows 1, 3 and 4: a drawn 2 becomes 3 and a drawn 3 becomes 4.
    case 13: {
        const int32 count = 1 + draw(2.99);
        return count == 1 ? 1 : count + 1;
    }
    case 14: return 2 + draw(2.99);
    default: return 1 + draw(3.99);
    }
}

// Takes `times` own-note cells of the largest weight (repeat cells met on the way are passed
// over) and gives them the decision.
void decideLargest(std::span<RhythmCell> cells, int32 times, int32 decision)
{
    // `t` counts only the cells that received the decision, so repeat cells do not use up the
    // quota.
    for (int32 t = 0; t < times;) {
        const int32 i = IndexOfLargestRhythmCellWeight(int32(cells.size()), cells.data());
        if (i < 0)
            return;
        RhythmCell& cell = cells[size_t(i)];
        // Lowered beneath the drawn weights so that the next search finds another cell. The mark
        // outlives the call: a second call goes on with the cells the first one left.
        cell.weight = -1.0f;
        if (cell.taken != kOwnNotes)
            continue;
        cell.velocity = decision;
        t++;
    }
}

// Start, length and level are left at their defaults, since ApplyGenericGenerator sets them for
// each cell that plays the note.
PhraseNoteEvent generated(const PhraseNoteEvent& entry)
{
    PhraseNoteEvent note;
    note.flags = entry.flags | kGeneratedFlag;
    note.note_index = entry.note_index;
    note.steps = entry.steps;
    note.semi = entry.semi;
    note.oct = entry.oct;
    return note;
}

// A stored percentage as a fraction within 0..1 (0 for not a number).
float fractionOf(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value / 100.0f, 0.0f, 1.0f);
}

} // namespace

void MarkGenericGeneratorRepeats(rnd_context& random, std::span<RhythmCell> cells, float repeatLast, float secondLast)
{
    const int32 n = int32(cells.size());
    // The first two cells have no cell two before them, so the share is taken of n - 2: 10 cells
    // and a share of 0.25 give 8 * 0.25 = 2 marks.
    const int32 secondLastMarks = n >= 3 ? RoundProduct(n - 2, secondLast) : 0;
    for (int32 k = 0; k < secondLastMarks; k++) {
        // Lands in 2 to n - 1, the cells that may carry this link.
        const int32 f = 2 + drawnOffset(RandomDouble(&random), n - 2, n - 3);
        const int32 chosen = cellWithout(cells, f, 2, [](int32 link) { return link == kRepeatSecondLast; });
        if (chosen >= 0)
            cells[size_t(chosen)].taken = kRepeatSecondLast;
    }
    // Runs after the other marking and fills only cells without a link, so "second last" links
    // win. The share is still taken of all n - 1 cells, not of the free ones.
    const int32 lastMarks = n >= 2 ? RoundProduct(n - 1, repeatLast) : 0;
    for (int32 k = 0; k < lastMarks; k++) {
        // The value is dropped, but the draw advances the state; without it the same seed would
        // give other repeats and other notes.
        RandomDouble(&random);
        const int32 f = 1 + drawnOffset(RandomDouble(&random), n - 1, n - 2);
        const int32 chosen = cellWithout(cells, f, 1, [](int32 link) { return link != kOwnNotes; });
        if (chosen >= 0)
            cells[size_t(chosen)].taken = kRepeatLast;
    }
}

void AssignGenericGeneratorPolyphony(rnd_context& random, std::span<RhythmCell> cells, float fullChords,
    float singleNotes, int32 allowedMask, int32 chordSize)
{
    const int32 own = int32(std::count_if(cells.begin(), cells.end(), [](const RhythmCell& c) { return c.taken == kOwnNotes; }));
    // 10 own-note cells with the default usage of 88 % and partial polyphony of 30 % get a
    // full-chord share of 0.7 * 0.88 = 0.616, so 6 cells, and a single-note share of 0.12, so 1
    // cell. The remaining 3 become partial chords.
    const int32 full = std::clamp(RoundProduct(own, fullChords), 0, own);
    int32 single = std::max(RoundProduct(own, singleNotes), 0);
    // Both shares can round up past the total; the full chords keep their number and the single
    // notes give way.
    if (full + single > own)
        single = own - full;
    for (RhythmCell& cell : cells) {
        // Repeat cells draw a weight too, so this loop uses one draw per cell wherever the links
        // fell.
        cell.weight = float(RandomDouble(&random));
        if (cell.accent == kStrongAccent)
            cell.weight += kAccentBonus;
    }
    // Full chords pick first and so take the heaviest cells; the single notes get the next
    // heaviest, and what is left stays undecided for the loop below.
    decideLargest(cells, full, kFullChord);
    decideLargest(cells, single, kOtherNote);
    for (RhythmCell& cell : cells) {
        // A drawn count of 4 over a triad becomes 3.
        if (cell.taken == kOwnNotes && cell.velocity == kUndecided)
            cell.velocity = std::min(partialCount(allowedMask, random), chordSize);
    }
}

void AssignGenericGeneratorNotes(rnd_context& random, std::span<const RhythmCell> cells,
    std::vector<std::vector<PhraseNoteEvent>>& notes, const TArray<PhraseNoteEvent>& chordEntries,
    const TArray<PhraseNoteEvent>& otherEntries, int32 chordSize)
{
    // One list per cell under the same index; the lists of repeat cells stay empty.
    notes.assign(cells.size(), {});
    // Optional entries need a note_index below this limit: for a chord size of 4, indices 0 to 3
    // may sound and 4 is passed over. Sizes from 13 on are treated as 3.
    const int32 optionalLimit = chordSize >= 13 ? 3 : chordSize;
    for (size_t i = 0; i < cells.size(); i++) {
        const RhythmCell& cell = cells[i];
        // Single-note cells, decided as 0, are passed over here and served by the second loop.
        if (cell.taken != kOwnNotes || cell.velocity < 1 || cell.velocity > kFullChord)
            continue;
        if (cell.velocity == kFullChord) {
            for (const PhraseNoteEvent& entry : chordEntries)
                notes[i].push_back(generated(entry));
            continue;
        }
        std::vector<double> values;
        // Each entry draws a value and the entries are taken from the largest down, which gives a
        // random choice without repeating an entry.
        for (int32 e = 0; e < chordEntries.Count(); e++)
            values.push_back(RandomDouble(&random));
        for (int32 counted = 0; counted < cell.velocity;) {
            // Stops when every entry is used or none has a positive value, so a cell can end up
            // with fewer notes than decided.
            const auto largest = std::max_element(values.begin(), values.end());
            if (largest == values.end() || *largest <= 0)
                break;
            *largest = -1;
            const PhraseNoteEvent& entry = chordEntries[int32(largest - values.begin())];
            // Does not count towards the wanted number; the entry's value is already -1, so it is
            // not met again.
            if ((entry.flags & kOptionalChordNote) == kOptionalChordNote && entry.note_index >= optionalLimit)
                continue;
            notes[i].push_back(generated(entry));
            counted++;
        }
    }
    // A separate pass, so the draws for single notes come after those of all the partial chords.
    // Merging the loops would change the result for a given seed.
    for (size_t i = 0; i < cells.size(); i++) {
        const RhythmCell& cell = cells[i];
        if (cell.taken != kOwnNotes || cell.velocity != kOtherNote || !notes[i].empty() || otherEntries.Count() == 0)
            continue;
        const double x = RandomDouble(&random);
        const int32 count = otherEntries.Count();
        // With 7 entries a draw of 0.5 gives floor(3.5) = 3, the fourth entry.
        const int32 index = x > 0.999 ? count - 1 : std::clamp(int32(std::floor(count * x)), 0, count - 1);
        notes[i].push_back(generated(otherEntries[index]));
    }
}

void InitializeGenericGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Generic Generator";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"chordscalenotes", "Note Usage", 0, 100, 88, 1, 57, 5,
        "Specify the proportion of chord (polyphonic) and 'other' (monophonic) notes.\n'Other' notes are scale notes "
        "by default, but\nit is possible to set up 'chord' and 'other' notes individually.",
        "%.0f", "Chord Notes: %.0f %%", "Other Notes: %.0f %%", ""});
    AddRhythmOption(controller, {"partialpoly", "Partial Polyphony", 0, 100, 30, 1, 57, 0,
        "Specify the percentage of using partial polyphony (a few chord notes but not all)", "%.0f %%", "NONE", "ALL",
        ""});
    AddRhythmOption(controller, {"allowedpartialpoly", "Allowed Partial Polyphony|1|2|3|4", 0, 15, 2, 1, 57, 17,
        "Specify the partial polyphony to be used.\nThis is an optional setting."});
    AddRhythmOption(controller, {"noterepetition", "Note Repetition", 0, 100, 0, 1, 57, 4,
        "Specify how notes or polyphonic note groups are repeated.\nIt is possible to repeat the last or second last "
        "note or note group.",
        "%.0f"});
    // This slot holds both repeat shares: `value` for the last note, 0 by default, and `value2`
    // for the second last. The body does not read `value3`. With the defaults, 10 cells get 8 *
    // 0.2 = 1.6, rounded to 2 second-last repeats.
    PhraseControllerParam& repetition = controller.params[kRepetitionSlot];
    repetition.value2 = 20;
    repetition.value3 = 80;
    repetition.texts[3] = "Repeat Last: %.0f %%";
    repetition.texts[4] = "Other";
    repetition.texts[5] = "Second Last: %.0f %%";
    repetition.texts[6] = "Other";
    AddRhythmOption(controller, {"chdnotesel", "'Chord' Notes:", 0, 15, 0, 1, 57, 32,
        "Set which notes the phrase generator uses as chord notes.", "#1,#2,#3,(#4),(#5),(#6),(#7)"});
    AddRhythmOption(controller, {"othnotesel", "'Other' Notes:", 0, 15, 0, 1, 57, 32,
        "Set which notes the phrase generator uses as non-chord notes.", "I,II,III,IV,V,VI,VII"});
    controller.apply = ApplyGenericGenerator;
}

void ApplyGenericGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    // A controller with fewer than six slots leaves the phrase's notes as they were.
    if (instance == nullptr || controller->CountParams() <= kOtherNotesSlot)
        return;
    const int32 position = instance->GetPosition();
    const int32 chordSize = ChordSizeAt(harmony, position);
    const auto& params = controller->params;
    // Read as stored: automation does not reach these three.
    const float usage = fractionOf(params[kUsageSlot].value);
    const float partial = fractionOf(params[kPartialSlot].value);
    const float repeatLast = fractionOf(params[kRepetitionSlot].value);
    const float secondLast = fractionOf(params[kRepetitionSlot].value2);
    const int32 allowed = ReadOptionInt(*controller, kAllowedSlot, position);

    PhraseDef& definition = *instance->GetPhraseDef();
    std::vector<RhythmCell> cells;
    const TArray<PhraseNoteEvent>& rhythm = definition.rhythmNotes.events;
    for (int32 i = 0; i < rhythm.Count(); i++) {
        // Compares with the previous event only, so equal starts have to be neighbours. The first
        // event of a chord supplies the cell's accent and length.
        if (i > 0 && rhythm[i].start == rhythm[i - 1].start)
            continue;
        RhythmCell cell;
        cell.position = rhythm[i].start;
        cell.velocity = kUndecided;
        cell.accent = int8(rhythm[i].level);
        cell.length = rhythm[i].length;
        cells.push_back(cell);
    }
    // One state runs through the three steps below, so their order and the number of draws in each
    // are part of what a seed means. The controller's stored state does not advance.
    rnd_context random = SeededRandomCopy(*controller, kUsageSlot);
    MarkGenericGeneratorRepeats(random, cells, repeatLast, secondLast);
    // The two shares leave partial * usage of the own-note cells for partial chords.
    AssignGenericGeneratorPolyphony(random, cells, (1.0f - partial) * usage, 1.0f - usage, allowed, chordSize);
    TArray<PhraseNoteEvent> chordEntries;
    TArray<PhraseNoteEvent> otherEntries;
    // The note selections are texts kept in the slots' `format`, not numbers in `value`.
    FromString(chordEntries, params[kChordNotesSlot].format);
    FromString(otherEntries, params[kOtherNotesSlot].format);
    std::vector<std::vector<PhraseNoteEvent>> notes;
    AssignGenericGeneratorNotes(random, cells, notes, chordEntries, otherEntries, chordSize);

    PhraseNoteList& generatedList = definition.notes;
    generatedList.Reset(instance->GetLength());
    for (size_t i = 0; i < cells.size(); i++) {
        // Follows the links back to a cell with its own notes: if cell 5 has link -2 and cell 3
        // link -1, cell 5 plays the notes of cell 2. The comparison keeps the unsigned index from
        // wrapping below 0.
        size_t source = i;
        while (cells[source].taken != kOwnNotes && source >= size_t(-cells[source].taken))
            source -= size_t(-cells[source].taken);
        if (cells[source].taken != kOwnNotes)
            continue;
        // Works on copies: a repeat takes over the pitches only, while start, length and accent
        // come from the cell being played, and the source list stays intact for other repeats.
        for (PhraseNoteEvent note : notes[source]) {
            note.start = cells[i].position;
            note.length = cells[i].length;
            note.level = uint8(cells[i].accent);
            generatedList.AddEvent(note);
        }
    }
}
