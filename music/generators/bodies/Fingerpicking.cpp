// The "Fingerpicking Generator".
#include "music/generators/bodies/Fingerpicking.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Numbers the options in the order of kOptions, which InitializeFingerpickingGenerator adds from
// first to last. The two orders have to stay the same.
enum Slot : int32 { kNotesSlot = 0, kBassSlot, kRetriggerSlot, kSustainSlot, kPatternSlot };

constexpr uint32 kDisplayFlags = 57;
constexpr int32 kChoiceKind = 15;
constexpr int32 kStringCount = 6;
constexpr int32 kQuarter = 256;
constexpr uint32 kNoPick = 0x800;
// A chord note as the note-pattern text writes one.
constexpr uint32 kPatternChordNote = 0x201;

const RhythmOptionSpec kOptions[] = {
    {"notesel", "Notes to use:", 0, 15, 0, 1, kDisplayFlags, PhraseControllerParam::kKindNoteSelection,
        "Set which notes the phrase generator uses.\nBy default the [b]Fingerpicking Generator[/b] uses 5 chord "
        "notes,\nbut any notes or voicing can be used",
        "#1,#2,#3,#4,#5"},
    {"bass", "Dedicated Bass|None|Bottom Note|Bottom Two Notes", 0, 2, 1, 1, kDisplayFlags, kChoiceKind,
        "Bass notes are placed to whole bars (and restart positions).\nThey are treated differently from other notes"},
    {"retrigger", "Retrigger", 0, 32, 8, 0x4000001, 1, 0,
        "Specify if/when the pattern is restarted in quarter note offset.\n0 means the pattern is continuous, and "
        "never restarts.",
        "%.0f", "OFF", "32"},
    {"sustain", "Sustain Notes|No|Yes", 0, 1, 1, 1, kDisplayFlags, kChoiceKind,
        "When checked, each note will last until the next note on the same string."},
    {"pattern", "Custom pattern (optional):", 0, 2, 1, 1, kDisplayFlags, PhraseControllerParam::kKindTextPattern,
        "Enter string pattern, leave empty to use a random pattern.\nStrings are numbered 6 (lowest) to 1 "
        "(highest).\nUse space to separate the events, you can use multiple strings at once: e.g. 6 53 4 21  \n"
        "[b]Note[/b]: the above 'Dedicated bass' setting is ignored for custom patterns!"},
};

using Pattern = std::initializer_list<uint8>;

// Packs picking entries into a step mask, bit 0 being entry 0: s({0, 2}) is 1 + 4 = 5.
constexpr uint8 s(std::initializer_list<int32> strings)
{
    uint8 mask = 0;
    for (int32 string : strings)
        mask = uint8(mask | (1u << string));
    return mask;
}

// The built-in patterns by the number of picking entries: below 3, 3, 4, 5, 6 or more.
const std::vector<std::vector<uint8>>& patternsFor(int32 entries)
{
    // Built once and kept for the program's run, so the reference returned below stays valid.
    static const std::vector<std::vector<std::vector<uint8>>> kRows{
        {{s({0}), s({1})}},
        {{s({0}), s({1, 2})}, {s({0}), s({1, 2}), s({0})}, {s({0}), s({1}), s({2})}, {s({0}), s({1}), s({2}), s({1})},
            {s({0}), s({1}), s({0}), s({2})}},
        {{s({0}), s({1}), s({2}), s({3})}, {s({0}), s({1, 3}), s({2}), s({1, 3})},
            {s({0}), s({1}), s({2}), s({1}), s({3}), s({1})}, {s({0}), s({1}), s({0}), s({2}), s({0}), s({3})},
            {s({0}), s({1}), s({0, 2}), s({1}), s({0, 3}), s({1})}, {s({0}), s({1}), s({2}), s({3}), s({2}), s({1})}},
        {{s({0}), s({1}), s({2}), s({3}), s({4})}, {s({0}), s({1}), s({2}), s({3}), s({4}), s({2})},
            {s({0}), s({1}), s({2}), s({0}), s({3}), s({4})},
            {s({0}), s({1}), s({2}), s({1}), s({3}), s({1}), s({4}), s({1})}},
        {{s({0}), s({1}), s({2}), s({3}), s({4}), s({5})}, {s({0}), s({1}), s({2}), s({0}), s({3}), s({4}), s({0}), s({5})},
            {s({0}), s({1}), s({2}), s({1}), s({3}), s({1}), s({4}), s({5})}},
    };
    // Counts of 0 to 2 share the first row, and 6 or more use the last. Five notes with one bass
    // leave 4 entries and select the third row, whose masks use bits 0 to 3.
    return kRows[size_t(std::clamp(entries - 2, 0, 4))];
}

// The picking entries in a random order: swapped for two, shuffled away from their places for
// more.
std::vector<int32> stringOrder(int32 k, rnd_context& random)
{
    std::vector<int32> order(size_t(std::max(k, 0)));
    for (int32 i = 0; i < k; i++)
        order[size_t(i)] = i;
    if (k == 2)
        std::swap(order[0], order[1]);
    for (int32 i = 0; k > 2 && i < k; i++) {
        const double x = RandomDouble(&random);
        // With four entries, x = 0.6 gives slot 2. If that is the slot being filled, the next one
        // is taken, or the one before it at the end, so each swap involves two different slots. A
        // later swap can still bring an entry back to its own place.
        int32 g = x > 0.999 ? k - 1 : x >= 0 ? std::min(int32(k * x), k - 1) : 0;
        if (g == i)
            g = i == k - 1 ? g - 1 : g + 1;
        std::swap(order[size_t(i)], order[size_t(g)]);
    }
    return order;
}

// Takes over only the pitch fields and flags. Start, length and level stay those of the rhythm
// event.
void takeNote(PhraseNoteEvent& event, const PhraseNoteEvent& entry)
{
    event.flags = entry.flags | kNoPick;
    event.note_index = entry.note_index;
    event.steps = entry.steps;
    event.semi = entry.semi;
    event.oct = entry.oct;
}

struct Options {
    int32 bass = 0;
    // Counted in quarter notes, with 0 for no restart. The 64-bit type keeps the product with
    // kQuarter from overflowing.
    int64 retrigger = 0;
    bool sustain = false;
};

// Bass entries on the first event of every bar and of every restart; the events they went to.
std::vector<bool> placeBass(PhraseNoteList& generated, const TArray<PhraseNoteEvent>& entries, int32 bassEntries,
    int32 barLength, int64 retrigger)
{
    // The flags go by event index, so they hold only as long as the list is neither reordered nor
    // extended in the middle.
    std::vector<bool> isBass(size_t(generated.events.Count()), false);
    int64 position = 0;
    int64 lastRestart = 0;
    int32 bar = 0;
    size_t next = 0;
    // Needs events sorted by start, a positive bar length and at least one bass entry. If nothing
    // starts exactly on the position, the next later event gets the bass. That event is not
    // stepped over, so in a sparse rhythm a later bar can reach it again, and the later entry then
    // replaces the earlier one.
    while (position < generated.len) {
        while (next < isBass.size() && generated.events[int32(next)].start < position)
            next++;
        if (next == isBass.size())
            break;
        // With two bass entries the bars alternate between them: 0, 1, 0, 1. A restart begins
        // again with entry 0.
        takeNote(generated.events[int32(next)], entries[bar % bassEntries]);
        isBass[next] = true;
        const int64 nextBar = position + barLength;
        // A restart that falls at or before the next bar line takes its place, and bars are
        // counted anew from there. With bars of 1024 ticks and a restart every 6 quarters (1536
        // ticks), the positions are 0, 1024, 1536, 2560, 3072.
        if (retrigger > 0 && lastRestart + retrigger * kQuarter <= nextBar) {
            lastRestart += retrigger * kQuarter;
            position = lastRestart;
            bar = 0;
        } else {
            position = nextBar;
            bar++;
        }
    }
    return isBass;
}

// Every note lasts until the next later note of the same note index, or the phrase's end.
void sustain(PhraseNoteList& generated, int32 end)
{
    // One place per value of the note index byte, where -1 lands at 255. Octave and flags are not
    // compared, so notes of equal index end each other even in different octaves.
    std::array<int64, 256> nextStart;
    nextStart.fill(end);
    const int32 count = generated.events.Count();
    // Goes from the last event to the first, which needs the list sorted by start. With an end of
    // 1024 and the same note at 0 and 256, the later one gets 768 ticks and the earlier one 256.
    for (int32 group = count - 1; group >= 0;) {
        const int32 start = generated.events[group].start;
        int32 first = group;
        while (first > 0 && generated.events[first - 1].start == start)
            first--;
        // All events with the same start get their lengths before any of them is recorded. In a
        // single pass, two notes of equal index in one chord would cut each other to length 0.
        for (int32 i = first; i <= group; i++) {
            PhraseNoteEvent& event = generated.events[i];
            // An event that starts after the end gets length 0 instead of a negative one.
            event.length = int32(std::max<int64>(0, nextStart[uint8(event.note_index)] - start));
        }
        for (int32 i = first; i <= group; i++)
            nextStart[uint8(generated.events[i].note_index)] = start;
        group = first - 1;
    }
}

} // namespace

// "6 53 4 21" gives the masks 1, 10, 4 and 48.
TArray<uint8> ParsePickingPattern(const PString& text)
{
    TArray<uint8> steps;
    const char* c = text.String();
    while (*c != '\0') {
        while (*c == ' ')
            c++;
        // Trailing spaces end the text here, so they do not produce an extra step.
        if (*c == '\0')
            break;
        uint8 mask = 0;
        for (; *c != '\0' && *c != ' '; c++) {
            // Other characters within a part are passed over, so "x5" means the same as "5".
            if (*c >= '1' && *c <= '6')
                mask = uint8(mask | (1u << ('6' - *c)));
        }
        steps.Add(mask != 0 ? mask : uint8(1));
    }
    // The result has at least one step, which ApplyFingerpickingGenerator relies on when it
    // divides by the step count.
    if (steps.Count() == 0)
        steps.Add(1);
    return steps;
}

void InitializeFingerpickingGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Fingerpicking Generator";
    controller.flags = 0x20000;
    for (const RhythmOptionSpec& option : kOptions)
        AddRhythmOption(controller, option);
    controller.apply = ApplyFingerpickingGenerator;
}

// Copies the rhythm into the notes, gives bass entries to some events, then walks through the rest
// with one pattern step per event. Typed patterns skip the bass and the random order, and address
// the entries directly.
void ApplyFingerpickingGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (controller == nullptr || instance == nullptr || controller->CountParams() <= kPatternSlot)
        return;
    const int32 tick = instance->GetPosition();
    Options options;
    options.bass = std::clamp(ReadOptionInt(*controller, kBassSlot, tick), 0, 2);
    options.retrigger = std::max(0, ReadOptionInt(*controller, kRetriggerSlot, tick));
    options.sustain = ReadOptionInt(*controller, kSustainSlot, tick) != 0;
    // The typed pattern and the note selection are read from their slots' text, not from a numeric
    // value.
    const PString& customText = controller->params[kPatternSlot].format;
    rnd_context random = SeededRandomCopy(*controller, kBassSlot);

    const int32 length = instance->GetLength();
    PhraseNoteList& generated = instance->GetPhraseDef()->notes;
    // Comes before the check for entries, so an empty note selection does not leave the previous
    // result in place.
    generated.Reset(length);
    TArray<PhraseNoteEvent> entries;
    FromString(entries, controller->params[kNotesSlot].format);
    // Without notes the rhythm's own events would sound.
    if (entries.Count() == 0)
        return;

    std::vector<int32> order;
    TArray<uint8> pattern;
    int32 bassEntries = options.bass;
    const PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    for (const PhraseNoteEvent& event : rhythm.events)
        generated.events += event;
    // placeBass and the restart test below both expect ascending starts.
    generated.SortEvents();
    std::vector<bool> isBass(size_t(generated.events.Count()), false);
    if (customText.IsEmpty()) {
        // Bass entries are taken from the low end and the rest are for picking. One note with two
        // bass entries leaves k = 0 and places no bass, so each event plays that single note.
        const int32 k = std::max(0, entries.Count() - bassEntries);
        // The order is drawn before the pattern choice. Both use the same random state, so
        // exchanging them would change the result for a given seed.
        order = stringOrder(k, random);
        if (bassEntries > 0 && bassEntries <= entries.Count()) {
            HarmonyContext defaults;
            if (harmony == nullptr) {
                defaults.SetDefaults();
                harmony = &defaults;
            }
            isBass = placeBass(generated, entries, bassEntries, harmony->TimeSignature.GetTicksPerBar(), options.retrigger);
        }
        const std::vector<std::vector<uint8>>& patterns = patternsFor(k);
        // The clamp keeps the index valid even if the draw reaches the number of patterns itself.
        const int32 choice = std::clamp(RandomInt(0, int32(patterns.size()), &random), 0, int32(patterns.size()) - 1);
        for (uint8 step : patterns[size_t(choice)])
            pattern.Add(step);
    } else {
        // Typed patterns can name six strings, so missing entries are filled up: five chosen notes
        // get one more with note index 5. Of more than six entries, only the first six are
        // reached.
        for (int32 i = entries.Count(); i < kStringCount; i++) {
            PhraseNoteEvent padding;
            padding.flags = kPatternChordNote;
            padding.note_index = int8(i);
            entries += padding;
        }
        // With no bass offset and entries in their own order, string 6 is entry 0 and string 1 is
        // entry 5.
        bassEntries = 0;
        for (int32 i = 0; i < kStringCount; i++)
            order.push_back(i);
        pattern = ParsePickingPattern(customText);
    }

    TArray<PhraseNoteEvent> extras;
    int32 step = 0;
    const int64 restartEvery = options.retrigger * kQuarter;
    int64 nextRestart = restartEvery;
    for (int32 i = 0; i < generated.events.Count(); i++) {
        // Bass events do not use up a pattern step. A restart that falls on one takes effect at
        // the next picked event.
        if (isBass[size_t(i)])
            continue;
        PhraseNoteEvent& event = generated.events[i];
        if (restartEvery > 0 && event.start >= nextRestart) {
            step = 0;
            // Restarts that passed without an event are skipped together. With 2048 ticks between
            // restarts, an event at 5000 moves the next one to 6144.
            while (nextRestart <= event.start)
                nextRestart += restartEvery;
        }
        bool first = true;
        for (int32 b = 0; b < kStringCount; b++) {
            if ((pattern[step] & (1u << b)) == 0)
                continue;
            // No picking entry left: the last entry plays.
            int32 entry = entries.Count() - 1;
            // The string is looked up in the order, then moved past the bass entries. With the
            // order 2, 0, 3, 1 and one bass entry, string 3 plays entry 1 + 1 = 2. A string beyond
            // the order uses its last place.
            if (!order.empty())
                entry = std::min(order[size_t(std::min<int32>(b, int32(order.size()) - 1))] + bassEntries, entry);
            // The first string of a step reuses the rhythm event, and further strings become
            // copies with the same timing and level.
            if (first) {
                takeNote(event, entries[entry]);
                first = false;
            } else {
                PhraseNoteEvent extra;
                extra.start = event.start;
                extra.offset = event.offset;
                extra.length = event.length;
                extra.level = event.level;
                extra.expr = event.expr;
                takeNote(extra, entries[entry]);
                // Collected apart because adding to the list here would make the loop visit the
                // new notes and run past the end of isBass.
                extras += extra;
            }
        }
        step = (step + 1) % pattern.Count();
    }
    generated.InsertShiftedEvents(extras, 0, std::numeric_limits<int32>::max());
    // The added notes have to be in start order before sustain groups them into chords.
    generated.SortEvents();
    if (options.sustain)
        sustain(generated, length);
}
