// The "Strum Pattern Generator".
#include "music/generators/bodies/StrumPattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Turns each rhythm event of a phrase into a strum over up to six chord notes. Apply reads the
// options once, draws strum steps for rhythm events that have none stored, then hands each event
// with its step to a Strummer, which appends string notes and key switches to the phrase's
// generated list. Drawn steps stay in slot 0's curve, so later runs reuse them. The Strummer finds
// ringing notes by their index in the list, so sorting has to wait until the last note has been
// ended. These slot numbers follow the order of the rows in kOptions.
enum Slot : int32 {
    kStepsSlot = 0,
    kHardSlot,
    kNormalSlot,
    kSoftSlot,
    kMuteSwitchSlot,
    kLastUsedSlot,
    kSoftAsMuteSlot,
    kUseOpenSwitchSlot,
    kOpenSwitchSlot,
    kUseAutoMuteSlot,
    kAutoMuteSlot,
};

constexpr uint32 kOptionFlags = 65;
constexpr uint32 kDisplayFlags = 57;
constexpr int32 kChoiceKind = 15;
constexpr int32 kOwnEditorKind = 25;

constexpr std::array<RhythmOptionSpec, 11> kOptions{{
    {"strumpattern", "UI", 1, 100, 1, 1, kDisplayFlags, kOwnEditorKind},
    {"strongpluckvelo", "Hard Pluck Velocity", 0, 127, 120, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify Hard Pluck Velocity from 0 to 127 (max).\nDefault: 120"},
    {"medpluckvelo", "Normal Pluck Velocity", 0, 127, 100, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify Normal Pluck Velocity from 0 to 127 (max).\nDefault: 100"},
    {"softpluckvelo", "Soft Pluck Velocity", 0, 127, 80, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify Soft Pluck Velocity from 0 to 127 (max).\nDefault: 80"},
    {"muteks", "Mute Keyswitch", 0, 127, 26, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify Mute Keyswitch note from 0 to 127.\nDefault: D1 (26)"},
    {"lastusedstrm", "Last Used Strums", 0, 127, 0, kOptionFlags, kDisplayFlags, kChoiceKind},
    {"usesoftstrumasmute", "Use soft strum as mute", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind},
    {"usenonmutedks", "Use keyswitch for non-muted notes", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind},
    {"nonmuteks", "Non-mute Keyswitch", 0, 127, 27, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify Non-Mute Keyswitch note from 0 to 127.\nDefault: D#1 (27)"},
    {"useautomute", "Use auto-mute for short notes", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind},
    {"automute", "Auto-mute Note Length", 1, 8, 2, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify note length for auto-muting short notes"},
}};

constexpr uint32 kDefaultDelay = 3;
constexpr uint8 kReversed = 2;
constexpr uint8 kMutedStrum = 0x4;
constexpr int32 kStringCount = 6;
// Provisional: the next pluck of the same string, or RingUntil, writes the final length.
constexpr int32 kStrumNoteLength = 512;
// A chord note counted from the top of the chord, not picked by the editor.
constexpr uint32 kStringNoteFlags = 0xA01;
// An absolute note with its source, of fixed pitch, not picked by the editor.
constexpr uint32 kKeySwitchFlags = 0x8C800;
constexpr int32 kKeySwitchLength = 64;
constexpr uint8 kKeySwitchLevel = 100;

// Puts pluck code 3 into the five-bit field of each listed string: strings 0 and 1 give 3 + 96 =
// 99.
constexpr uint32 normalOn(std::initializer_list<int32> strings)
{
    uint32 code = 0;
    for (int32 s : strings)
        code |= 3u << (5 * s);
    return code;
}

// The successors fill next from the front, and a 0 or the end of the array closes the list, so
// kind 4 can use all four places. Each kind needs at least one successor, because the following
// step is drawn from them.
struct StrumKind {
    uint32 strings;
    uint8 strumFlags;
    std::array<int8, 4> next;
};

// Kinds 1 to 8; successors are kind numbers, 0 ending the list.
constexpr std::array<StrumKind, 8> kKinds{{
    {normalOn({0, 1}), 1, {4, 6}},
    {normalOn({0, 1, 2}), 1, {3, 4}},
    {normalOn({0, 1, 2, 3}), 1, {5, 4, 6}},
    {normalOn({1, 2, 3, 4, 5}), 1, {5, 3, 7, 8}},
    {normalOn({2, 3, 4, 5}), 2, {3, 1, 7}},
    {normalOn({0, 1, 2, 3, 4, 5}), 3, {1, 2, 8}},
    {normalOn({1, 2, 3, 5}), 1, {5, 6}},
    {normalOn({3, 5}), 1, {5}},
}};
// Kind numbers, one above their index in kKinds.
constexpr std::array<int8, 3> kFirstKinds{1, 2, 6};

// Among k choices: the integer part of k times the draw, k - 1 past 0.99, 0 for not a number.
int32 randomIndex(int32 k, rnd_context& random)
{
    return IndexFromFraction(k, RandomDouble(&random));
}

// The string fields of the strings whose mask bits are set.
uint32 maskedFields(uint32 stringMask)
{
    uint32 fields = 0;
    for (int32 s = 0; s < kStringCount; s++) {
        if ((stringMask & (1u << s)) != 0)
            fields |= 0x1Fu << (5 * s);
    }
    return fields;
}

// A factor in [1 - U, 1 + U) for spread codes 1, 2, 3.
double spreadFactor(int32 code, rnd_context& random)
{
    static constexpr double kSpread[] = {0.0, 0.2, 0.3, 0.5};
    const double u = kSpread[code & 3];
    // Code 3 with a draw of 0.75 gives 0.5 + 0.75 = 1.25. Code 0 would return 1 but still use up a
    // draw, so the callers test for it first.
    return 1.0 - u + 2.0 * u * RandomDouble(&random);
}

// Cuts off the fraction, then holds the result within 10 to 127: level 120 times 1.25 is 150 and
// becomes 127, level 0 rises to 10, and the 255 of pluck codes 5 to 7 also ends at 127 or less.
int32 spreadLevel(int32 level, double factor)
{
    return std::clamp(int32(level * factor), 10, 127);
}

struct Options {
    int32 hard = 0;
    int32 normal = 0;
    int32 soft = 0;
    int32 muteSwitch = 0;
    bool softAsMute = false;
    bool useOpenSwitch = false;
    int32 openSwitch = 0;
    bool useAutoMute = false;
    int32 autoMuteBelow = 0;
};

// Serves the key-switch notes as well as the velocities, since both run from 0 to 127.
int32 readVelocity(const PhraseController& controller, int32 slot, int32 tick)
{
    return std::clamp(ReadOptionInt(controller, slot, tick), 0, 127);
}

Options readOptions(const PhraseController& controller, int32 tick)
{
    Options options;
    options.hard = readVelocity(controller, kHardSlot, tick);
    options.normal = readVelocity(controller, kNormalSlot, tick);
    options.soft = readVelocity(controller, kSoftSlot, tick);
    options.muteSwitch = readVelocity(controller, kMuteSwitchSlot, tick);
    options.softAsMute = ReadOptionInt(controller, kSoftAsMuteSlot, tick) != 0;
    options.useOpenSwitch = ReadOptionInt(controller, kUseOpenSwitchSlot, tick) != 0;
    options.openSwitch = readVelocity(controller, kOpenSwitchSlot, tick);
    options.useAutoMute = ReadOptionInt(controller, kUseAutoMuteSlot, tick) != 0;
    // The option counts units of 32 ticks: the default 2 mutes events shorter than 64 ticks.
    // Multiplying in 64 bits lets an extreme value be clamped instead of overflowing.
    options.autoMuteBelow = int32(std::clamp<int64>(int64(ReadOptionInt(controller, kAutoMuteSlot, tick)) * 32,
        INT32_MIN, INT32_MAX));
    return options;
}

PhraseNoteEvent keySwitch(int32 start, int32 note)
{
    PhraseNoteEvent event(start, kKeySwitchLength, note, kKeySwitchLevel);
    event.flags = kKeySwitchFlags;
    event.expr = 1.0f;
    return event;
}

// Carries from one strum to the next which strings still ring and whether the last strum was
// muted, so the steps must be played in time order. It holds references to the options and the
// note list, and both must outlive it. After the last Play, RingUntil has to run before the list
// is reordered.
class Strummer {
public:
    Strummer(const Options& options, PhraseNoteList& generated, rnd_context random)
        : fOptions(options), fGenerated(generated), fRandom(random)
    {
        fLast.fill(-1);
    }

    void Play(const StrumStep& step, const PhraseNoteEvent& beat)
    {
        int32 at = beat.start;
        const bool muted = (fOptions.useAutoMute && beat.length < fOptions.autoMuteBelow)
            || (step.strumFlags & kMutedStrum) != 0;
        // A muted strum gets its key switch each time, unless soft plucks stand in for muting. An
        // open strum gets one only after a muted strum; as fPreviousMuted starts out true, an open
        // first strum gets one too.
        if (muted && !fOptions.softAsMute)
            fGenerated.events += keySwitch(at, fOptions.muteSwitch);
        else if (!muted && fOptions.useOpenSwitch && fPreviousMuted)
            fGenerated.events += keySwitch(at, fOptions.openSwitch);
        fPreviousMuted = muted;

        // This factor is drawn once and shared by all strings of the strum; a string's own spread
        // is drawn in the loop and applied on top.
        const int32 strumSpread = (step.strumFlags >> 3) & 3;
        const double strumFactor = strumSpread != 0 ? spreadFactor(strumSpread, fRandom) : 1.0;
        const int32 delay = step.delay != 0 ? step.delay : int32(kDefaultDelay);
        for (int32 i = 0; i < kStringCount; i++) {
            const int32 s = (step.strumFlags & 3) == kReversed ? kStringCount - 1 - i : i;
            const uint32 field = (step.strings >> (5 * s)) & 0x1F;
            const int32 pluck = int32(field & 7);
            // Damping ends the earlier note just as a new pluck does, while code 0 lets it ring on
            // across this strum.
            if (pluck != 0 && fLast[s] >= 0) {
                endAt(fLast[s], at);
                fLast[s] = -1;
            }
            // Strings that sound no note take up no delay: strings 0, 2 and 4 strummed at tick 256
            // with delay 3 start at 256, 259 and 262.
            if (pluck <= 1)
                continue;
            int32 level = pluck == 2 ? fOptions.soft : pluck == 3 ? fOptions.normal : pluck == 4 ? fOptions.hard : 255;
            if (strumSpread != 0)
                level = spreadLevel(level, strumFactor);
            if (const int32 stringSpread = int32(field >> 3) & 3; stringSpread != 0)
                level = spreadLevel(level, spreadFactor(stringSpread, fRandom));
            // Set after the spreads have been drawn, so turning this option on does not shift the
            // random values of later strums.
            if (muted && fOptions.softAsMute)
                level = fOptions.soft;
            // What would start past the phrase is not kept by it.
            if (fGenerated.len > 0 && at >= fGenerated.len)
                continue;
            PhraseNoteEvent note;
            note.start = at;
            note.length = kStrumNoteLength;
            note.flags = kStringNoteFlags;
            // Counts back from the top of the chord: string 0 gives -6 and string 5 gives -1.
            note.note_index = int8(s - kStringCount);
            note.expr = 1.0f;
            note.level = uint8(level);
            // Read before the append, so the count equals the index the new note will get.
            fLast[s] = fGenerated.events.Count();
            fGenerated.events += note;
            at += delay;
        }
    }

    // Every string still ringing sounds until the end.
    void RingUntil(int32 end)
    {
        for (int32 index : fLast) {
            if (index >= 0)
                endAt(index, end);
        }
    }

private:
    // A note never ends before it has sounded a tick.
    void endAt(int32 index, int32 end)
    {
        PhraseNoteEvent& note = fGenerated.events[index];
        // A late string can start after the tick that ends it: start 262 and end 256 give a length
        // of 1 instead of -6.
        note.length = std::max(1, end - note.start);
    }

    const Options& fOptions;
    PhraseNoteList& fGenerated;
    rnd_context fRandom;
    // For each string, the index in fGenerated.events of its ringing note, or -1. Appending keeps
    // these indices valid; sorting or removing events would not.
    std::array<int32, kStringCount> fLast;
    // The first strum counts as following a muted one.
    bool fPreviousMuted = true;
};

} // namespace

StrumStep StrumStep::FromPoint(const MIDICCCurvePoint& point)
{
    return StrumStep{uint32(point.position), point.shape, point.flags};
}

MIDICCCurvePoint StrumStep::ToPoint() const
{
    MIDICCCurvePoint point;
    // The string code fills only 30 bits, so it passes through the signed position and back
    // unchanged.
    point.position = int32(strings);
    point.shape = strumFlags;
    point.flags = delay;
    return point;
}

void InitializeStrumPatternGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Strum Pattern Generator";
    controller.flags = 0x8020000;
    for (const RhythmOptionSpec& option : kOptions)
        AddRhythmOption(controller, option);
    // Apply passes this value on as the mask of strings to leave out, so 0 leaves out none.
    controller.params[kStepsSlot].layoutHint = 0;
    controller.apply = ApplyStrumPatternGenerator;
}

// Walks the kinds as a chain: the first comes from kFirstKinds, each later one from the successors
// of the one before. A call that extends an existing curve starts a new chain without looking at
// the last stored step.
void GenerateRandomStrums(PhraseController& controller, int32 first, int32 end, rnd_context& random, uint32 stringMask)
{
    if (first >= end || controller.CountParams() == 0)
        return;
    if (first == 0)
        controller.RemoveParamAutomation(kStepsSlot);
    const uint32 kept = ~maskedFields(stringMask);
    int32 kind = kFirstKinds[size_t(randomIndex(int32(kFirstKinds.size()), random))];
    for (int32 step = first; step < end; step++) {
        const StrumKind& entry = kKinds[size_t(kind - 1)];
        // A kind whose strings are all masked falls back to the full chord less the mask: mask 3
        // turns kind 1, with strings 0 and 1, into strings 2 to 5. With all six masked, the step
        // plays nothing.
        const uint32 strings = (entry.strings & kept) != 0 ? entry.strings : kAllNormalStrings;
        controller.params[kStepsSlot].curve.AppendPointCopy(StrumStep{strings & kept, entry.strumFlags, 3}.ToPoint());
        // A full list holds no 0; the search then stops at the end and the count is 4.
        const int32 successors = int32(std::find(entry.next.begin(), entry.next.end(), int8(0)) - entry.next.begin());
        kind = entry.next[size_t(randomIndex(successors, random))];
    }
}

void ApplyStrumPatternGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (controller == nullptr || instance == nullptr || controller->CountParams() <= kAutoMuteSlot)
        return;
    const Options options = readOptions(*controller, instance->GetPosition());
    const PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    PhraseNoteList& generated = instance->GetPhraseDef()->notes;
    // Emptied before the count is tested, so a phrase without rhythm events also loses its old
    // strums.
    generated.Reset(instance->GetLength());
    const int32 count = rhythm.events.Count();
    controller->SetParamValue(kLastUsedSlot, float(count));

    rnd_context random = SeededRandomCopy(*controller, kStepsSlot);
    const int32 stored = controller->CountParamCurvePoints(kStepsSlot);
    // Draws just the shortfall: with 5 stored steps and 8 events, steps 5 to 7 are added. Surplus
    // steps stay in the curve, ready for a rhythm that grows again.
    if (stored < count) {
        const uint32 mask = uint32(controller->params[kStepsSlot].layoutHint);
        GenerateRandomStrums(*controller, stored, count, random, mask);
    }
    const int32 steps = controller->CountParamCurvePoints(kStepsSlot);
    if (count == 0 || steps == 0)
        return;

    // The velocity spreads start from slot 1's random state and the steps from slot 0's, so
    // drawing new steps does not use up values meant for the spreads.
    Strummer strummer(options, generated, SeededRandomCopy(*controller, kHardSlot));
    for (int32 h = 0; h < count; h++) {
        // Should there be fewer steps than events, the last step is repeated.
        const MIDICCCurvePoint* point = controller->GetParamCurvePoint(kStepsSlot, std::min(h, steps - 1));
        strummer.Play(StrumStep::FromPoint(*point), rhythm.events[h]);
    }
    const PhraseNoteEvent& last = rhythm.events[count - 1];
    strummer.RingUntil(int32(std::min<int64>(int64(last.start) + last.length, INT32_MAX)));
    // Has to follow RingUntil, which still looks up its notes by index.
    generated.SortEvents();
}
