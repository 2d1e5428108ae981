// The definitions of the timing variations, and the bodies of "Swing" and "MIDI Echo".
#include "music/phrases/variations/TimingVariations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Saturate.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// The row order is fixed by the readers: swingPhrase takes the division as option 0 and the amount
// as option 1. The division's value is also the index into kSwingFactors and kSwingGrid, so a new
// label needs an entry at the same place in both arrays.
constexpr VariationSlot kSwingSlots[] = {
    {"division", "Division|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32|1/32T|1/64|1/64T", "Specify swing division.", "%.0f", 3,
        0x1, 0, 4, "", "", "", 0},
    {"swing", "Swing",
        "Delays every 2nd and 4th interval\n(=division) with the amount specified.\nThe maximum delay is half the "
        "division.",
        "%.0f", 0, 0x1F, -100, 100, "-100%", "0", "100%", 0},
};


// Every row defaults to zero, which selects the first direction and leaves the delay at nothing.
// The direction row gives its own layoutHint of 100 in place of the struct's 48.
constexpr VariationSlot kStrummingSlots[] = {
    {"direction", "Direction|Downstroke|Upstroke|Down-Up Alternating Stroke|Up-Down Alternating Stroke|Automatic",
        "Specify downstroke, upstroke or alternating stroke.\n'Automatic' means that short notes are strummed "
        "alternating\nbut it always begins with a downstroke.",
        "", 3, 0x39, 0, 4, "", "", "", 0, 100},
    {"strumming", "Strumming Delay", "Strumming delay between strings, max. 1/4th beat", "%.0f", 0, 0x1F, 0, 100, "0",
        "", "MAX", 0},
    {"deltavelo", "Velocity Change", "You can make the loudness ('note on' velocity) change for each string ", "%.0f",
        0, 0x1F, -30, 30, "-30", "", "+30", 0},
    {"firstvelo", "First Note Velocity",
        "(Optional) specify velocity of the first strum note.\nLeave it on zero to not change any velocities.", "%.0f",
        0, 0x1F, 0, 127, "0", "", "127", 0},
    {"restvelo", "Unstrum Notes Velocity",
        "(Optional) specify velocity for unstrum notes.\nLeave it on zero to not change any velocities.", "%.0f", 0,
        0x1F, 0, 127, "0", "", "127", 0},
};

// Read by row number: 0 the delay choice, 1 the slider, 2 the repetitions, 3 the decay, 4 the
// swing. The defaults give four echoes 128 ticks apart (choice 5) with 90 % decay.
constexpr VariationSlot kEchoSlots[] = {
    {"delay",
        "Delay|2/4|3/8|1/4|3/16|2/3 Quarter Note|1/8|1/3 Quarter Note|1/16|1/5 Quarter Note|1/6 Quarter Note|1/32|1/"
        "64|Use Slider:",
        "Specify note delay. Delay can be expressed in beats or\narbitrary values can be set by using the slider.",
        "%.0f", 3, 0x1, 0, 13, "", "", "", 5},
    {"sdelay", "Delay", "Delay from 0 to 2 beats", "%.3f", 0, 0x1F, 0, 2, "None", "1", "2 Beats", 0.5f},
    {"numreps", "Repetitions", "Note repetition count.", "%.0f", 0, 0x1F, 0, 16, "0", "", "16", 4},
    {"decay", "Decay", "Change of note on velocity between each echo in percent.", "%.0f %%", 0, 0x1F, 0, 200, "0",
        "", "200%", 90},
    {"swing", "Swing", "Delays every 2nd echo with the amount specified.", "%.0f", 0, 0x1F, 0, 100, "0", "+1/4",
        "+1/2", 0},
};

// Swing: the factor per division choice (its length over 200, negated) and the multiplier
// that brings the division onto the quarter's grid.
constexpr float kSwingFactors[] = {-1.28f, -0.85333f, -0.64f, -0.42667f, -0.32f, -0.21333f, -0.16f, -0.10667f, -0.08f,
    -0.05333f};
// Straight divisions sit at even indexes and triplets at odd ones, and onSwungDivision relies on
// this when it tests choice % 2.
constexpr int64 kSwingGrid[] = {1, 1, 2, 2, 4, 4, 8, 8, 16, 16};

// Echo delays of the first twelve choices; the next one takes the slider.
constexpr int32 kEchoDelays[] = {512, 384, 256, 192, 170, 128, 85, 64, 51, 42, 32, 16};
// Equal to the number of entries in kEchoDelays, so a choice below it can index that table once
// negatives are raised to 0.
constexpr int32 kSliderChoice = 12;
constexpr int32 kEchoMinimum = 32;

// Whether the grid position lies on a swung division of the choice.
bool onSwungDivision(int64 grid, int32 choice)
{
    // An unknown choice is handled as a straight quarter here, and swingPhrase falls back to the
    // quarter's factor in the same way, so the two stay in step.
    const bool known = choice >= 0 && choice < int32(std::size(kSwingGrid));
    const int64 scaled = grid * (known ? kSwingGrid[choice] : 1);
    int64 place = 0;
    if (known && choice % 2 == 1) {
        // Three triplets fill 512 scaled ticks; times 3/2 they land on 0, 256 and 512. Integer
        // ticks miss the exact place, so a window snaps them: for 1/8T, tick 85 scales to 170,
        // then 255, and counts as 256. The result stays below 768, so just the second of the three
        // matches.
        place = ((scaled & 0x1FF) * 3) >> 1;
        if (place >= 249 && place <= 263)
            place = 256;
    } else {
        // Four divisions fill 1024 scaled ticks. For 1/8, ticks 128 and 384 scale to 256 and 768,
        // the second and fourth.
        place = scaled & 0x3FF;
    }
    return place == 256 || place == 768;
}

void swingPhrase(const PhraseController& controller, PhraseInstance& phrase)
{
    const int64 position = phrase.GetPosition();
    for (PhraseNoteEvent& event : phrase.workingNotes.events) {
        const int32 tick = SaturateToInt32(position + event.start);
        const float amount = ReadOption(controller, 1, tick);
        if (amount == 0.0f)
            continue;
        const int32 choice = ReadOptionInt(controller, 0, tick);
        // The options are read where the note now starts, but the grid test takes event.offset out
        // first, because the test accepts exact places and a shifted note would miss them.
        if (!onSwungDivision(position + event.start - event.offset, choice))
            continue;
        const bool known = choice >= 0 && choice < int32(std::size(kSwingFactors));
        const float factor = known ? kSwingFactors[choice] : kSwingFactors[0];
        // The factors are negative, so subtracting moves a positive amount later. A 1/4 division
        // at 100 gives -128, and the note starts 128 ticks later, half of the 256-tick quarter.
        event.start = SaturateToInt32(int64(event.start) - TruncateToInt32(double(factor * amount)));
    }
}

int32 echoDelay(int32 choice, const PhraseController& controller, int32 tick, bool beyondSliderIsNone)
{
    // A negative choice takes the first entry instead of reading before the table.
    if (choice < kSliderChoice)
        return kEchoDelays[std::max(choice, 0)];
    // In range mode a choice past the slider entry gives no delay; for a single phrase it reads
    // the slider like choice 12.
    if (choice > kSliderChoice && beyondSliderIsNone)
        return 0;
    // The slider counts beats of 256 ticks, so 0.5 becomes 128.
    return TruncateToInt32(double(ReadOption(controller, 1, tick)) * 256);
}

struct EchoOptions {
    int32 delay = 0;
    int32 repetitions = 0;
    float decay = 0.0f;
    int32 swing = 0;
};

EchoOptions echoOptionsAt(const PhraseController& controller, int32 choice, int32 tick, bool rangeMode)
{
    EchoOptions options;
    options.delay = echoDelay(choice, controller, tick, rangeMode);
    options.repetitions = ReadOptionIndex(controller, 2, tick);
    options.decay = ReadOption(controller, 3, tick) * 0.01f;
    // The swing is a percentage of the delay and depends on the delay set above: 25 % of 128 ticks
    // is 32.
    options.swing = TruncateToInt32(double(options.delay) * 0.01 * ReadOption(controller, 4, tick));
    return options;
}

// Appends the echoes of the event to copies, then cuts the event to the delay.
void echoEvent(PhraseNoteEvent& event, const EchoOptions& options, bool rangeMode, std::vector<PhraseNoteEvent>& copies)
{
    if (options.repetitions <= 0)
        return;
    for (int32 k = 0; k < options.repetitions; k++) {
        // The copy is taken while the event still has its full length. The copies live in their
        // own vector, so growing it cannot invalidate the reference to the event.
        PhraseNoteEvent& copy = copies.emplace_back(event);
        const float decay = std::pow(options.decay, float(k + 1));
        // Decay compounds: at 90 % the echoes get 0.9, 0.81 and so on. A range scales the note's
        // own expression and caps it at 1, since a decay above 100 % grows; a single phrase
        // replaces the expression.
        copy.expr = rangeMode ? std::min(event.expr * decay, 1.0f) : decay;
        // The first, third and later odd echoes get the swing. With delay 128 and swing 32 they
        // fall 160, 256, 416 and 512 ticks after the note.
        const int64 push = int64(k + 1) * options.delay + (k % 2 == 0 ? options.swing : 0);
        copy.start = SaturateToInt32(copy.start + push);
        if (k + 1 < options.repetitions)
            copy.length = std::min(copy.length, options.delay);
    }
    // This must follow the loop: cut earlier, the last echo would inherit the shortened length as
    // well.
    event.length = std::min(event.length, options.delay);
}

void insertEchoes(PhraseNoteList& notes, const std::vector<PhraseNoteEvent>& copies)
{
    // Inserting happens after the walk over the events has ended, so the list does not change
    // under the loop and echoes are not echoed themselves.
    for (const PhraseNoteEvent& copy : copies)
        notes.InsertCuttingSameNote(copy, kEchoMinimum);
}

} // namespace

void InitializeSwing(PhraseController* controller)
{
    DefineVariation(controller, "Swing",
        "Delays every 2nd and 4th interval specified\nby 'division' with the amount specified.",
        PhraseControllerFlags::HandlesRange, kVariationRhythm, ApplySwing, kSwingSlots);
}

void InitializeStrumming(PhraseController* controller)
{
    // Neither flags nor a category: the track hands it one phrase at a time.
    DefineVariation(controller, "Strumming",
        "Simulates guitar strumming by offseting\nnotes that begin at the same time.", 0, 0, ApplyStrumming,
        kStrummingSlots);
}

void InitializeMIDIEcho(PhraseController* controller)
{
    DefineVariation(controller, "MIDI Echo", "Repeat notes delayed",
        PhraseControllerFlags::RendersAgain | PhraseControllerFlags::HandlesRange, kVariationEcho, ApplyMIDIEcho,
        kEchoSlots);
}

void ApplySwing(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        swingPhrase(*controller, phrase);
        // A note swung past the next one takes its place in the order.
        phrase.workingNotes.SortEvents();
        // Duplicates are removed for a single placed phrase; a range keeps them.
        if (!target.IsRange())
            phrase.workingNotes.RemoveDuplicates();
    });
}

void ApplyMIDIEcho(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    // The delay choice is read once at tick 0 for the whole application, so it does not vary from
    // note to note, unlike the other options in range mode.
    const int32 choice = TruncateToInt32(std::floor(double(ReadOption(*controller, 0, 0))));
    if (!target.IsRange()) {
        PhraseInstance* phrase = target.Instance();
        if (phrase == nullptr)
            return;
        // One set of options, read at the phrase's position, serves every note of a single phrase.
        const EchoOptions options = echoOptionsAt(*controller, choice, phrase->GetPosition(), false);
        std::vector<PhraseNoteEvent> copies;
        for (PhraseNoteEvent& event : phrase->workingNotes.events)
            echoEvent(event, options, false, copies);
        insertEchoes(phrase->workingNotes, copies);
        return;
    }
    const PhraseRangeRequest& request = *target.Range();
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        std::vector<PhraseNoteEvent> copies;
        const EchoOptions* last = nullptr;
        EchoOptions options;
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            const int64 start = int64(phrase.GetPosition()) + event.start;
            if (start < request.from)
                continue;
            // Leaving the loop here relies on the events being ordered by start. The range
            // includes from and excludes to.
            if (start >= request.to)
                break;
            options = echoOptionsAt(*controller, choice, SaturateToInt32(start), true);
            // Points at the options declared outside the loop, so after it they are those of the
            // last note handled; null means no note lay in the range and the length stays as it
            // was.
            last = &options;
            echoEvent(event, options, true, copies);
        }
        if (last != nullptr) {
            // Room for the last handled note's echoes: delay 128 with 4 repetitions adds 512
            // ticks. A negative count adds nothing instead of shortening the phrase.
            const int64 grown = int64(last->delay) * std::max(last->repetitions, 0);
            phrase.workingNotes.len = SaturateToInt32(phrase.workingNotes.len + grown);
        }
        insertEchoes(phrase.workingNotes, copies);
    });
}
