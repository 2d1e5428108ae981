// "Modern Random Rhythm": eighth or sixteenth notes of a 4/4 or 8/4 cycle spread with rests
// between them, single rests added where notes touch or rests are short, rests optionally
// shuffled, the cycle repeated over the length. GenerateModernRandomRhythm runs the same cells
// over a note list's whole length.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Saturate.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/notes/NoteList.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

constexpr int32 kDensitySlot = 0;
constexpr int32 kComplexitySlot = 1;
constexpr int32 kNotesSlot = 2;
constexpr int32 kShuffleSlot = 3;
constexpr int32 kRandomSlot = 0;

constexpr uint8 kRest = 0;
constexpr uint8 kSixteenth = 1;
constexpr uint8 kEighth = 2;
constexpr int32 kCellTicks = 64;
constexpr int32 kMostShuffleTries = 200;

using Cells = std::vector<uint8>;

// An index into a collection of `count` from a draw: the last above 0.999.
size_t pick(size_t count, rnd_context& random)
{
    const double draw = RandomDouble(&random);
    if (draw > 0.999)
        return count - 1;
    return std::min(size_t(double(count) * draw), count - 1);
}

int32 countFromDensity(float density, int32 base)
{
    const int32 count = TruncateToInt32((double(density) + 1.0) * 0.5 * base);
    return std::clamp(count, 1, base);
}

// Puts one rest between two touching notes; false when no notes touch.
bool separateTouchingNotes(Cells& cells, rnd_context& random)
{
    std::vector<size_t> touching;
    for (size_t i = 0; i + 1 < cells.size(); i++) {
        if (cells[i] != kRest && cells[i + 1] != kRest)
            touching.push_back(i);
    }
    if (touching.empty())
        return false;
    cells.insert(cells.begin() + std::ptrdiff_t(touching[pick(touching.size(), random)]) + 1, kRest);
    return true;
}

// Lengthens a run of rests by one, short runs more likely (weight 4 / its length).
void lengthenRestRun(Cells& cells, rnd_context& random)
{
    struct Run {
        size_t start;
        double weight;
    };
    std::vector<Run> runs;
    double total = 0;
    for (size_t i = 0; i < cells.size();) {
        if (cells[i] != kRest) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < cells.size() && cells[end] == kRest)
            end++;
        runs.push_back({i, 4.0 / double(end - i)});
        total += runs.back().weight;
        i = end;
    }
    if (runs.empty())
        return;
    const double threshold = RandomDouble(&random) * total;
    size_t chosen = runs.size() - 1;
    double cumulative = 0;
    for (size_t i = 0; i < runs.size(); i++) {
        cumulative += runs[i].weight;
        if (cumulative > threshold) {
            chosen = i;
            break;
        }
    }
    cells.insert(cells.begin() + std::ptrdiff_t(runs[chosen].start), kRest);
}

void shuffleRests(Cells& cells, int32 passes, rnd_context& random)
{
    const int32 turns = std::clamp(RandomInt(0, 3, &random), 0, 2);
    if (!cells.empty())
        std::rotate(cells.rbegin(), cells.rbegin() + turns % std::ptrdiff_t(cells.size()), cells.rend());
    std::vector<size_t> rests;
    for (size_t i = 0; i < cells.size(); i++) {
        if (cells[i] == kRest)
            rests.push_back(i);
    }
    if (rests.empty())
        return;
    for (int32 pass = 0; pass < passes; pass++) {
        for (int32 attempt = 0; attempt < kMostShuffleTries; attempt++) {
            size_t low = rests[pick(rests.size(), random)];
            size_t high = rests[pick(rests.size(), random)];
            if (low > high)
                std::swap(low, high);
            if (high - low <= 1)
                continue;
            // The cell at low moves to just before the cell at high.
            std::rotate(cells.begin() + std::ptrdiff_t(low), cells.begin() + std::ptrdiff_t(low) + 1,
                cells.begin() + std::ptrdiff_t(high));
            break;
        }
    }
}

// The cell list of n notes of value `noteCell` among `sixteenths` sixteenth slots.
Cells buildCells(int32 sixteenths, int32 count, uint8 noteCell, int32 shuffles, rnd_context& random)
{
    int64 rests = int64(sixteenths) - int64(count) * noteCell;
    Cells cells;
    if (rests < count) {
        cells.assign(size_t(count), noteCell);
    } else {
        const int64 gap = rests / count;
        for (int32 i = 0; i < count; i++) {
            cells.push_back(noteCell);
            cells.insert(cells.end(), size_t(gap), kRest);
        }
        rests -= gap * count;
    }
    if (rests > 0 && RandomDouble(&random) < 0.3) {
        cells.insert(cells.begin(), kRest);
        rests--;
    }
    bool lengthenRuns = false;
    for (; rests > 0; rests--) {
        if (!lengthenRuns)
            lengthenRuns = !separateTouchingNotes(cells, random);
        if (lengthenRuns)
            lengthenRestRun(cells, random);
    }
    if (shuffles > 0)
        shuffleRests(cells, shuffles, random);
    return cells;
}

// Walks the cells from the first again and again until the length: `write` gets the start,
// the length and the 1-based cell number of every note.
template <typename Write>
void walkCells(const Cells& cells, int32 length, Write write)
{
    if (cells.empty())
        return;
    int64 tick = 0;
    while (true) {
        for (size_t i = 0; i < cells.size(); i++) {
            if (tick >= length)
                return;
            if (cells[i] == kRest) {
                tick += kCellTicks;
                continue;
            }
            const bool eighth = cells[i] == kEighth;
            write(int32(tick), eighth ? 96 : 64, int32(i) + 1);
            tick += eighth ? 128 : 64;
        }
    }
}

} // namespace

void InitializeModernRandomRhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Modern Random Rhythm";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"density", "Density", 0, 1, 0.5f, 1, 59, 0,
        "Density is proportional to the number of events.\nThe actual number of events depends also on other "
        "parameters.",
        "%0F", "MIN", "MAX", ""});
    AddRhythmOption(controller, {"complexity", "Rhythm|Simple (4/4)|Complex (8/4)", 0, 1, 0, 1, 57, 15,
        "Select if the pattern consists of 4 or 8 quarter notes."});
    AddRhythmOption(controller,
        {"notes", "Notes|8th|16th", 0, 1, 0, 1, 57, 15, "Select if the rhythm is based on 8th or 16th notes."});
    AddRhythmOption(controller, {"shuffle", "Shuffle|None|Once|Twice|3 Times", 0, 3, 2, 1, 57, 15,
        "Select if additional randomization is needed\n(e.g. when the notes are too regularly placed)."});
    controller.apply = ApplyModernRandomRhythm;
}

void ApplyModernRandomRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const auto [instance, length, at] = BodyPlaceOf(*controller, target, harmony);
    if (instance == nullptr)
        return;
    const float density = ReadOption(*controller, kDensitySlot, at);
    const bool complex = ReadOptionInt(*controller, kComplexitySlot, at) == 1;
    const bool sixteenths = ReadOptionInt(*controller, kNotesSlot, at) == 1;
    const int32 shuffles = ReadOptionIndex(*controller, kShuffleSlot, at);
    rnd_context random = SeededRandomCopy(*controller, kRandomSlot);
    const Cells cells = buildCells(complex ? 32 : 16, countFromDensity(density, complex ? 16 : 8),
        sixteenths ? kSixteenth : kEighth, shuffles, random);

    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    rhythm.Reset(length);
    // The starts rise, so appending keeps the list in order.
    walkCells(cells, length, [&rhythm](int32 start, int32 noteLength, int32) {
        rhythm.AddEvent(RhythmEvent(start, noteLength, 255));
    });
}

void GenerateModernRandomRhythm(PhraseController* controller, NoteList& notes, int32 count, float density,
    bool densityBase16, bool sixteenths, int32 shuffles)
{
    const int32 length = notes.length;
    if (length <= 0)
        return;
    const int32 slots = 4 * (length / 256);
    if (count >= 0)
        count = std::max(1, count);
    else
        count = countFromDensity(std::isnan(density) ? 0.0f : density, densityBase16 ? 16 : 8);
    // Past one cell per 64 ticks every cell is a note and no draw places a rest: the cells the
    // length never reaches change nothing.
    count = std::min(count, length / kCellTicks + 1);
    rnd_context random = SeededRandomCopy(*controller, kRandomSlot);
    const Cells cells = buildCells(slots, count, sixteenths ? kSixteenth : kEighth, shuffles, random);

    notes.MakeEmpty();
    walkCells(cells, length, [&notes](int32 start, int32 noteLength, int32 cell) {
        NoteList::Note note;
        note.pos = start;
        note.len = noteLength;
        note.velo = 1.0f;
        note.id = cell;
        notes.AddNote(note);
    });
}
