// "Schillinger's Interference" and "Polyrhythm": rhythms of coinciding pulse trains.
#include <array>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Builds rhythms from pulse trains that run against each other. Both generators take the
// generation length, reset the definition's rhythm notes, add events that carry only a start and
// an accent, and leave the lengths to a final legato pass. The interference steps through a fixed
// grid and picks the accent by how many pulses meet on a step. The polyrhythm has no grid: it
// jumps from one division point to the nearest next one and picks the accent by the division that
// owns it.
constexpr uint8 kStrong = 255;
constexpr uint8 kMedium = 254;
constexpr uint8 kWeak = 253;

// The rhythm notes of the target's definition, reset to the length; null without a phrase.
PhraseNoteList* resetRhythm(PhraseApplyTarget target, int32 length)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return nullptr;
    PhraseNoteList* rhythm = &instance->GetPhraseDef()->rhythmNotes;
    rhythm->Reset(length);
    return rhythm;
}

void addRhythmEvent(PhraseNoteList& rhythm, int32 start, uint8 accent)
{
    // No length is set here; LegatoToNext must run once the events are in.
    PhraseNoteEvent event;
    event.start = start;
    event.level = accent;
    rhythm.AddEvent(event);
}

const char* const kPulseHelp[] = {
    "Specify what happens when there is\n1 pulse occuring at a given time.",
    "Specify what happens when there are\n2 pulses occuring at a given time.",
    "Specify what happens when there are\n3 pulses occuring at a given time.",
};
const char* const kDurationHelp[] = {
    "Duration of first pulse in the interval specified below\n(quarter note, 8th note, 16th note, 32nd note or 64th note).",
    "Duration of second pulse in the interval specified below\n(quarter note, 8th note, 16th note, 32nd note or 64th note).",
    "Duration of third pulse in the interval specified below\n(quarter note, 8th note, 16th note, 32nd note or 64th note).",
};
const char* const kPhaseHelp[] = {
    "Starting phase of first pulse in 'pulse width' events.",
    "Starting phase of second pulse in 'pulse width' events.",
    "Starting phase of third pulse in 'pulse width' events.",
};

// Pulse widths: 1/4, 1/8, 1/16, 1/32, 1/64, 1/4T, 1/8T, 1/16T.
constexpr std::array<int32, 8> kPulseSteps = {256, 128, 64, 32, 16, 170, 85, 42};

// One pulse train, measured in grid steps and not in ticks, so the pulse width can change without
// touching it.
struct Pulse {
    int32 duration = 0;
    // Shifts the train without delaying its first sound, as a negative multiple also leaves
    // remainder 0: duration 3 with phase 4 sounds on steps 1, 4, 7.
    int32 phase = 0;
    bool active = false;

    // Leaves out the active flag, so trains can be compared before it is decided which of them
    // count.
    bool operator==(const Pulse& other) const { return duration == other.duration && phase == other.phase; }
    // A duration below 1 never sounds.
    bool SoundsAt(int32 step) const { return active && duration >= 1 && (step - phase) % duration == 0; }
};

// The accent a pulse choice gives: 0 no event.
uint8 pulseAccent(int32 choice)
{
    // A choice outside 0 to 3 falls back to 0 and gives no event.
    static constexpr uint8 kAccents[] = {0, kStrong, kMedium, kWeak};
    return kAccents[choice >= 0 && choice <= 3 ? choice : 0];
}

// Triplet grids land on whole ticks of the quarter: 0, 170, 341, 512 and 0, 42, 85, 128 ...
int32 nextPulseTick(int32 tick, int32 step)
{
    // Triplet steps are cut to whole ticks and would drift: six steps of 42 reach only 252. The
    // corrections bring each quarter back to 256, as in 42, 85, 128, 170, 212, 256 or, for a step
    // of 170, in 170, 341, 512. The even widths never meet these remainders.
    tick += step;
    const int32 inQuarter = tick % 256;
    if (inQuarter == 254)
        tick += 2;
    else if (inQuarter == 255)
        tick += 1;
    else if (step == 170 && inQuarter == 84)
        tick += 1;
    else if (step == 42 && (inQuarter == 84 || inQuarter == 127))
        tick += 1;
    return tick;
}

} // namespace

// Slots 0 to 5 alternate duration and phase, 6 is the pulse width and 7 to 9 are the accents for
// one, two and three pulses. The apply function relies on these positions.
void InitializeSchillingersInterference(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Schillinger's Interference";
    const char* const keys[] = {"duration1", "phase1", "duration2", "phase2", "duration3", "phase3"};
    const char* const labels[] = {"Duration1", "Phase1", "Duration2", "Phase2", "Duration3", "Phase3"};
    const float defaults[] = {3, 0, 2, 0, 0, 0};
    for (int32 i = 0; i < 6; i++) {
        const bool duration = i % 2 == 0;
        // The first two durations start at 1; the third may be 0, which switches that pulse off.
        const float low = duration && i < 4 ? 1.0f : 0.0f;
        AddRhythmOption(controller,
            {keys[i], labels[i], low, 16.0f, defaults[i], duration ? 0x101u : 0x201u, 1, 0,
                duration ? kDurationHelp[i / 2] : kPhaseHelp[i / 2], "%.0f", low == 1.0f ? "1" : "0", "16"});
    }
    AddRhythmOption(controller,
        {"pulsewidth", "Pulse Width|1/4|1/8|1/16|1/32|1/64|1/4T|1/8T|1/16T", 0, 8, 2, 1, 0x39, 15, "Pulse interval"});
    const char* const pulseKeys[] = {"onep", "twop", "threep"};
    const char* const pulseLabels[] = {"1 Pulse|No Event|Strong Accent|Medium Accent|Weak Accent",
        "2 Pulses|No Event|Strong Accent|Medium Accent|Weak Accent",
        "3 Pulses|No Event|Strong Accent|Medium Accent|Weak Accent"};
    // The more pulses meet, the stronger the default accent: choice 3 is weak, 2 medium and 1
    // strong.
    const float pulseDefaults[] = {3, 2, 1};
    for (int32 i = 0; i < 3; i++)
        AddRhythmOption(controller, {pulseKeys[i], pulseLabels[i], 0, 3, pulseDefaults[i], 1, 0x39, 15, kPulseHelp[i]});
    controller.apply = ApplySchillingersInterference;
}

void ApplySchillingersInterference(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const int32 length = BodyGenerationLength(*controller, target.Instance(), harmony);
    PhraseNoteList* rhythm = resetRhythm(target, length);
    if (rhythm == nullptr)
        return;
    const int32 at = target.Instance()->GetPosition();
    // The slot's range goes up to 8 but the table ends at index 7, so the index is capped.
    const int32 step = kPulseSteps[size_t(std::min(ReadOptionIndex(*controller, 6, at), 7))];
    Pulse pulses[3];
    for (int32 i = 0; i < 3; i++) {
        pulses[i].duration = ReadOptionIndex(*controller, 2 * i, at);
        pulses[i].phase = ReadOptionIndex(*controller, 2 * i + 1, at);
    }
    pulses[0].active = true;
    // A train equal to an earlier one is left out; otherwise each of its steps would count as two
    // pulses meeting and take the wrong accent.
    pulses[1].active = !(pulses[1] == pulses[0]);
    pulses[2].active = pulses[2].duration >= 1 && !(pulses[2] == pulses[0]) && !(pulses[2] == pulses[1]);
    // Indexed by the number of pulses that sound, with entry 0 left at no event.
    uint8 accents[4] = {0};
    for (int32 k = 1; k <= 3; k++)
        accents[k] = pulseAccent(ReadOptionIndex(*controller, 6 + k, at));

    int32 tick = 0;
    // Step and tick advance side by side, since triplet ticks are not plain multiples of the step.
    // With the defaults (durations 3 and 2, width 64) steps 0, 2, 3, 4 and 6 sound, at ticks 0,
    // 128, 192, 256 and 384; steps 0 and 6 are medium, the others weak.
    for (int32 n = 0; tick < length; n++) {
        int32 sounding = 0;
        for (const Pulse& pulse : pulses)
            sounding += pulse.SoundsAt(n) ? 1 : 0;
        // A count set to no event adds nothing, and the event before it lasts on through the gap.
        if (sounding >= 1 && accents[sounding] != 0)
            addRhythmEvent(*rhythm, tick, accents[sounding]);
        tick = nextPulseTick(tick, step);
    }
    rhythm->LegatoToNext();
}

void InitializePolyrhythm(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Polyrhythm";
    const char* const divisionHelp
        = "Specify the number of events to put\nin the interval specified below.\nE.g. dividing 4 beats into 3 and 5 will\nresult in a polyrhythm.";
    AddRhythmOption(controller, {"div1", "Division1", 1, 16, 2, 1, 1, 0, divisionHelp, "%.0f", "IGNORE", "16"});
    AddRhythmOption(controller, {"div2", "Division2", 1, 16, 3, 1, 1, 0, divisionHelp, "%.0f", "IGNORE", "16"});
    AddRhythmOption(controller, {"div3", "Division3", 1, 16, 0, 1, 1, 0, divisionHelp, "%.0f", "IGNORE", "16"});
    AddRhythmOption(controller, {"beats", "Beats To Divide", 1, 16, 4, 1, 1, 0, "Number of beats to divide.", "%.0f", "1", "16"});
    controller.apply = ApplyPolyrhythm;
}

void ApplyPolyrhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    const int32 length = BodyGenerationLength(*controller, target.Instance(), harmony);
    PhraseNoteList* rhythm = resetRhythm(target, length);
    if (rhythm == nullptr)
        return;
    const int32 at = target.Instance()->GetPosition();
    // A second or third division of 1 or less is off (Division3's default 0 reads as 1).
    const int32 divisions[3] = {ReadOptionIndex(*controller, 0, at), ReadOptionIndex(*controller, 1, at),
        ReadOptionIndex(*controller, 2, at)};
    // Beats to ticks: 4 beats are 1024, which 2 and 3 divide into intervals of 512 and 341.
    const int32 span = ReadOptionIndex(*controller, 3, at) * 256;
    // Guards the division below. The rhythm has been reset by now, so this return leaves it empty.
    if (divisions[0] < 1)
        return;
    int32 intervals[3] = {span / divisions[0], 0, 0};
    for (int32 i = 1; i < 3; i++)
        intervals[i] = divisions[i] > 1 ? span / divisions[i] : 0;
    // A first interval above 1 ensures that the loop below finds a nearest point and moves
    // forward.
    if (intervals[0] <= 1)
        return;
    static constexpr uint8 kDivisionAccents[3] = {kStrong, kMedium, kWeak};
    int32 next[3] = {0, 0, 0};
    int32 tick = 0;
    uint8 accent = kStrong;
    // No event starts within the last 16 ticks.
    while (tick < length - 16) {
        int32 nearest = -1;
        for (int32 i = 0; i < 3; i++) {
            if (intervals[i] <= 0)
                continue;
            // Moves each division strictly past the current tick, including those that coincide
            // with it, so every round makes progress.
            while (next[i] <= tick)
                next[i] += intervals[i];
            // On a tie the lower index stays, so the stronger accent wins where divisions meet.
            if (nearest < 0 || next[i] < next[nearest])
                nearest = i;
        }
        const int32 following = next[nearest];
        // An event is written only once the next point is known, and is dropped if that lies 16
        // ticks away or less. This merges points split by rounding: 3 * 341 = 1023 gives way to 2
        // * 512 = 1024, which keeps its strong accent.
        if (following - tick > 16)
            addRhythmEvent(*rhythm, tick, accent);
        tick = following;
        accent = kDivisionAccents[nearest];
    }
    if (rhythm->CountEvents() > 0)
        rhythm->LegatoToNext();
}
