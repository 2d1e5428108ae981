// The velocity variations.
#include "music/phrases/variations/VelocityVariations.h"

#include <algorithm>
#include <cmath>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "core/Signature.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/VariationSlots.h"
#include "music/phrases/variations/Waveforms.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr uint32 kVelocityFlags = 0x400000 | PhraseControllerFlags::HandlesRange;
// The function row of the generator carries these same bits plus kRefreshGraph, so a new generator
// draws its graph at its first application.
constexpr uint32 kSlotFlags = 0x9000001;
// A slot mark: the generator's graph is drawn again at the next application.
constexpr uint32 kRefreshGraph = 0x10000000;
// Index of the "graf" row in kGeneratorSlots. That slot holds output, so the loops over the
// refresh marks pass over it.
constexpr int32 kGraphSlot = 1;
// 16 beats of 256 ticks.
constexpr int32 kNoSongLength = 4096;

constexpr VariationSlot kVelocitySlots[] = {
    {"velo", "Velocity", "Velocity value from 0 to 127.", "%.0f", 0, 0x1F, 0, 127, "0", "", "127", 100, 48,
        kSlotFlags},
};

// waveOptionsAt reads rows 2 to 7 by number and the function is row 0, so a row inserted in
// between would shift every later option.
constexpr VariationSlot kGeneratorSlots[] = {
    {"function", "Function|Sine|Triangle|Sawtooth|Square|Linear",
        "Specify function. Not all parameter names are valid for all functions,\ne.g. for Linear 'Frequency' is "
        "ignored.",
        "%.0f", 3, 0x1, 0, 4, "", "", "", 0, 48, 0x19000001},
    {"graf", "Function", "Displays current function", "%.3f", 7, 0x42, 0, 1, "", "", "", 0, 48,
        PhraseControllerParam::kAutomationMark},
    {"p1", "Frequency", "First parameter of function selected above,\ntypically frequency from 0 to 1/beat.", "%.3f",
        0, 0x1F, 0, 1, "0.0", "", "1.0", 0.1f, 48, kSlotFlags},
    {"p2", "Amplitude", "Second parameter of function selected above,\ntypically amplitude.", "%.3f", 0, 0x1F, -1, 1,
        "-1.0", "", "1.0", 1, 48, kSlotFlags},
    {"p3", "Phase", "Third parameter of function selected above,\ntypically phrase. This cannot be automated.", "%.3f",
        0, 0x1, 0, 1, "0.0", "", "1.0", 0, 48, kSlotFlags},
    {"p4", "Offset", "Fourth parameter of function selected above,\ntypically vertical offset.", "%.3f", 0, 0x1F, -1,
        1, "-1.0", "", "1.0", 0, 48, kSlotFlags},
    {"linearity", "Linearity", "Set linearity.", "%.3f", 0, 0x1F, -1, 1, "-1.0", "", "1.0", 0, 48, kSlotFlags},
    {"rnd", "Randomness", "Random value to be added or subtracted.", "%.3f", 0, 0x1F, 0, 1, "0.0", "", "1.0", 0, 48,
        0xD000001},
};

constexpr const char* kRandomRangeHelp
    = "Random range added to minimum velocity.\nE.g. if you need a random value between 60 and 100,\nset 60 as the "
      "'minimum' and 40 as the 'random range'";

// A constexpr function, so kRangeSlots is still a compile-time constant although its rows are
// built by calls.
constexpr VariationSlot minimumSlot(const char* key, const char* label, const char* helpText, float value)
{
    return {key, label, helpText, "%.0f", 0, 0x1F, 0, 127, "0", "", "127", value, 48, kSlotFlags};
}

// Differs from minimumSlot in its end texts alone: the plus signs show that the value is added to
// the minimum.
constexpr VariationSlot rangeSlot(const char* key, const char* label, const char* helpText, float value)
{
    return {key, label, helpText, "%.0f", 0, 0x1F, 0, 127, "+0", "", "+127", value, 48, kSlotFlags};
}

// Rows come in pairs in the order of beatClass: class c has its minimum at 2c and its random range
// at 2c + 1. Sixteenths are class 4 and therefore use rows 8 and 9. Reordering either side would
// give notes another class's velocities.
constexpr VariationSlot kRangeSlots[] = {
    minimumSlot("downvelo", "Downbeat Minimum Vel.", "Minimum velocity value from 0 to 127.\nDownbeat=1st beat of the bar",
        100),
    rangeSlot("downrnd", "Downbeat Random Range",
        "Random range added to minimum velocity.\nDownbeat=1st beat of the bar\nE.g. if you need a random value "
        "between 60 and 100,\nset 60 as the 'minimum' and 40 as the 'random range'",
        27),
    minimumSlot("onvelo", "On-beat Minimum Vel.",
        "Minimum velocity value from 0 to 127.\nOn-beat: 3rd beat of the bar (when there are 4 beats per bar)", 80),
    rangeSlot("onrnd", "On-beat Random Range",
        "Random range added to minimum velocity.\nOn-beat: 3rd beat of the bar (when there are 4 beats per bar)\nE.g. "
        "if you need a random value between 60 and 100,\nset 60 as the 'minimum' and 40 as the 'random range'",
        30),
    minimumSlot("offvelo", "Off-beat Minimum Vel.",
        "Minimum velocity value from 0 to 127.\nOff-beat: the 2nd and 4th beat of the bar", 60),
    rangeSlot("offrnd", "Off-beat Random Range",
        "Random range added to minimum velocity.\nOff-beat: the 2nd and 4th beat of the bar\nE.g. if you need a "
        "random value between 60 and 100,\nset 60 as the 'minimum' and 40 as the 'random range'",
        30),
    minimumSlot("eighthvelo", "8th Note Minimum Vel.", "Minimum velocity value from 0 to 127 for 8th notes.", 50),
    rangeSlot("eighthrnd", "8th Note Random Range", kRandomRangeHelp, 30),
    minimumSlot("sixteenthvelo", "16th Note Minimum Vel.", "Minimum velocity value from 0 to 127 for 16th notes.\n",
        50),
    rangeSlot("sixteenthrnd", "16th Note Random Range", kRandomRangeHelp, 30),
};

// ApplyAccents reads these by number: 0 for quarters, 1 for eighths, 2 for the smaller notes. Each
// positive amount also lowers the next finer class, except the last, which has none below it.
constexpr VariationSlot kAccentSlots[] = {
    {"accent1p4", "4th vs 8th Accent",
        "Change of accent for 4th notes.\nIncreasing the accent will decrease the 8th note accents.", "%.0f %%", 21,
        0x1F, -100, 100, "4th", "", "8th", 0, 48, kSlotFlags},
    {"accent1p8", "8th vs 16th Accent",
        "Change of accent for 8th notes.\nIncreasing the accent will decrease the 16th (and smaller 32th, 64th, etc) "
        "note accents.",
        "%.0f %%", 21, 0x1F, -100, 100, "8th", "", "16th", 0, 48, kSlotFlags},
    {"accent1p16", "16th Notes Accent", "Change of accent for 16th (and smaller 32th, 64th, etc) notes", "%.0f %%", 0,
        0x1F, -100, 100, "-100%", "", "100%", 0, 48, kSlotFlags},
};

void define(PhraseController* controller, const char* name, const char* helpText, PhraseApplyFunction apply,
    std::span<const VariationSlot> slots)
{
    DefineVariation(controller, name, helpText, kVelocityFlags, kVariationVelocity, apply, slots);
}

int32 absoluteTick(const PhraseInstance& phrase, const PhraseNoteEvent& event)
{
    // The sum is formed in 64 bits and then saturated, so a far position cannot wrap to a negative
    // tick.
    return SaturateToInt32(int64(phrase.GetPosition()) + event.start);
}

// A velocity of 0..127 as the note's level on a phrase, or as its expression on a track.
void setVelocity(PhraseNoteEvent& event, double velocity, bool rangeMode)
{
    // A range leaves event.level alone and writes the velocity as a fraction: 100 becomes about
    // 0.787.
    if (rangeMode) {
        event.expr = float(velocity / 127.0);
    } else {
        // The expression is reset to 1 so that an earlier factor does not remain beside the new
        // level. The velocity must already lie in 0..127 for the narrowing to uint8 to keep its
        // value; the callers clamp it.
        event.expr = 1.0f;
        event.level = uint8(TruncateToInt32(velocity));
    }
}

double clampVelocity(double velocity)
{
    // NaN needs its own case because std::clamp passes it through, and it would then reach the
    // conversion to an integer.
    return std::isnan(velocity) ? 0.0 : std::clamp(velocity, 0.0, 127.0);
}

// The generator's options at a tick.
struct WaveOptions {
    float frequency = 0.0f;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float offset = 0.0f;
    float linearity = 0.0f;
    float randomness = 0.0f;
};

WaveOptions waveOptionsAt(const PhraseController& controller, int32 tick)
{
    WaveOptions options;
    // Slot numbers start at 2, since 0 is the function and 1 the graph.
    options.frequency = ReadOption(controller, 2, tick);
    options.amplitude = ReadOption(controller, 3, tick);
    options.phase = ReadOption(controller, 4, tick);
    options.offset = ReadOption(controller, 5, tick);
    options.linearity = ReadOption(controller, 6, tick);
    options.randomness = ReadOption(controller, 7, tick);
    return options;
}

// The generator's level 0..1 at the tick; its random term from the process-wide generator.
double waveLevel(int32 tick, int32 function, const WaveOptions& options, int32 length)
{
    float y = WaveformValue(tick, function, options.frequency, options.amplitude, options.phase, options.offset, length);
    // The 15 random bits give 0 up to just under 1, centred by taking off half the range:
    // randomness 0.4 shifts y by -0.2 to just under 0.2. At zero no number is drawn, so the shared
    // generator does not advance.
    if (options.randomness > 0.0f)
        y += float(RandomUInt32() & 0x7FFF) / 32768.0f * options.randomness - options.randomness / 2;
    // The wave swings about 0 while a level starts at 0, so y is mapped first: -1 gives 0, 0 gives
    // 0.5 and 1 gives 1. The linearity is applied to that mapped value.
    const float shaped = ShapeLinearity((y + 1) / 2, options.linearity);
    // Amplitude, offset and randomness together can leave the range, hence the clamp; NaN becomes
    // silence.
    return std::isnan(shaped) ? 0.0 : std::clamp(double(shaped), 0.0, 1.0);
}

// The length of the song of the request's first phrase, or of a song without one.
int32 songLengthOf(const PhraseRangeRequest& request)
{
    // An empty request has no first phrase to ask, so this test must come before First().
    if (request.phrases == nullptr || request.phrases->Count() == 0)
        return kNoSongLength;
    const Track* track = request.phrases->First()->GetTrack();
    const Song* song = track != nullptr ? track->GetSong() : nullptr;
    if (song == nullptr || song->GetRootFragment() == nullptr)
        return kNoSongLength;
    return song->GetRootFragment()->length;
}

bool graphWanted(const PhraseController& controller)
{
    // Looks at the first eight slots, the same ones whose marks drawGraph clears. A mark on any of
    // them but the graph is enough.
    for (int32 slot = 0; slot < controller.CountParams(); slot++) {
        if (slot != kGraphSlot && slot <= 7 && (controller.params[slot].flags & kRefreshGraph) != 0)
            return true;
    }
    return false;
}

void drawGraph(PhraseController& controller, int32 function, int32 length)
{
    controller.Reseed();
    controller.EnsureParamRandomSeeded(0);
    if (controller.CountParams() <= kGraphSlot)
        return;
    ParamCurve& graph = controller.params[kGraphSlot].curve;
    graph.Clear();
    // A damaged length would ask for millions of points; the graph shows no more than the
    // longest phrase a body generates.
    const double beats = double(std::min(length, kMaxGenerationLength)) / 256.0 + 0.125;
    // Steps of an eighth of a beat, 32 ticks. The extra 0.125 in the limit adds a point at the end
    // itself: a length of 1024 gives 33 points, from tick 0 to 1024. The step is exact in binary,
    // so no rounding error builds up.
    for (double s = 0; s < beats; s += 0.125) {
        const int32 tick = TruncateToInt32(s * 256);
        // Options are read again at each point, so the curve follows their automation. With
        // randomness above zero the points draw their own numbers and differ from those the notes
        // get.
        const double level = waveLevel(tick, function, waveOptionsAt(controller, tick), length);
        graph.InsertPoint(tick, float(level), 1.0f, 0, false);
    }
    // Clearing the marks keeps the next application from drawing again until a slot is marked
    // anew.
    for (int32 slot = 0; slot < controller.CountParams() && slot <= 7; slot++) {
        if (slot != kGraphSlot)
            controller.params[slot].flags &= ~kRefreshGraph;
    }
}

void setGraphBeats(PhraseController& controller, int32 length)
{
    // Ticks to beats: 1024 becomes 4.
    if (controller.CountParams() > kGraphSlot)
        controller.params[kGraphSlot].displayValues[2] = float(length) / 256.0f;
}

// The beat class of a tick: 0 downbeat, 1 on-beat, 2 off-beat, 3 an eighth, 4 a sixteenth.
int32 beatClass(int32 tick, Signature signature, int32 origin)
{
    const int64 bar = signature.GetTicksPerBar();
    // Widened to 64 bits so that the sums with the bar position below cannot overflow near the end
    // of the tick range.
    const int64 t = tick;
    const int64 h = Signature::RoundToBar(signature, tick, origin);
    // Off-beat is the fallback for a tick near a quarter that matches neither the downbeat nor the
    // on-beat.
    int32 cls = 2;
    if (signature.numerator == 4) {
        // A downbeat reaches 32 ticks to either side of the bar line, so a note played slightly
        // early, from 992 on, counts for the next bar. The on-beat takes the same margin around
        // 512.
        if ((t >= h && t <= h + 32) || t >= h + 992)
            cls = 0;
        else if (t >= h + 480 && t <= h + 544)
            cls = 1;
    } else if ((t >= h && t <= h + 32) || t >= h + bar - 32) {
        // With other numerators the margin is measured from the actual bar length and there is no
        // on-beat class.
        cls = 0;
    }
    // The position within the quarter overrides the bar class. With the bar at 0 in 4/4, tick 512
    // stays class 1 and 256 class 2, but 640 lies 128 into its quarter and returns 3, and 576 lies
    // 64 into it and returns 4.
    const int32 inQuarter = tick & 0xFF;
    if (inQuarter >= 96 && inQuarter <= 159)
        return 3;
    if ((inQuarter >= 32 && inQuarter <= 95) || (inQuarter >= 160 && inQuarter <= 223))
        return 4;
    return cls;
}

} // namespace

void InitializeVelocity(PhraseController* controller)
{
    define(controller, "Velocity",
        "Sets note on velocity values overwriting the original values.\nIt is especially useful to use in envelope "
        "mode.",
        ApplyVelocity, kVelocitySlots);
}

void InitializeVelocityGenerator(PhraseController* controller)
{
    define(controller, "Velocity Generator",
        "Sets note on velocity values based on a function.\nThis is especially useful for electronic music. When\nadded "
        "to a track, parameters are automatable.",
        ApplyVelocityGenerator, kGeneratorSlots);
    // Needs the slots that define has just added. The applications later replace this value with
    // the real length in beats.
    controller->params[kGraphSlot].displayValues[2] = 4.0f;
    controller->params[kGraphSlot].displayValues[3] = 16.0f;
}

void InitializeVelocityRange(PhraseController* controller)
{
    define(controller, "Velocity Range",
        "Sets note on velocity values depending on the note position.\nDownbeat=1st beat of the bar\nOn-beat: 3rd beat "
        "of the bar (when there are 4 beats per bar)\nOff-beat: the 2nd and 4th beat of the bar and other "
        "subdivisions (e.g. 1/8)\nIt is especially useful to use in envelope mode.",
        ApplyVelocityRange, kRangeSlots);
}

void InitializeAccents(PhraseController* controller)
{
    define(controller, "Accents 4ths/8ths/16ths",
        "Changes relative accents for 4th and 8th, and 8th and 16th notes.\nThese settings can be automatized.",
        ApplyAccents, kAccentSlots);
}

void ApplyVelocity(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        // The option is read at each note's own tick, so an automated velocity can change within a
        // phrase.
        for (PhraseNoteEvent& event : phrase.workingNotes.events)
            setVelocity(event, clampVelocity(ReadOption(*controller, 0, absoluteTick(phrase, event))), target.IsRange());
    });
}

void ApplyVelocityGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    // Read once at tick 0, so the function is the same for the whole application even when other
    // options are automated.
    const int32 function = TruncateToInt32(std::floor(double(ReadOption(*controller, 0, 0))));
    // Drawing comes before any notes are handled and uses the length they will use: the song's for
    // a range, the phrase's for a single target.
    if (graphWanted(*controller)) {
        int32 length = kNoSongLength;
        if (target.IsRange())
            length = songLengthOf(*target.Range());
        else if (target.Instance() != nullptr)
            length = target.Instance()->GetLength();
        drawGraph(*controller, function, length);
    }
    controller->EnsureParamRandomSeeded(0);
    if (target.IsRange()) {
        const int32 length = songLengthOf(*target.Range());
        setGraphBeats(*controller, length);
        ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
            for (PhraseNoteEvent& event : phrase.workingNotes.events) {
                const int32 tick = absoluteTick(phrase, event);
                // In a range the wave runs over song ticks and the options are read per note, so
                // it continues across phrase borders. The level is already 0..1 and is stored
                // without going through 0..127.
                event.expr = float(waveLevel(tick, function, waveOptionsAt(*controller, tick), length));
            }
        });
        return;
    }
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr)
        return;
    // A single phrase reads its options once, at its position.
    const WaveOptions options = waveOptionsAt(*controller, phrase->GetPosition());
    const int32 length = phrase->GetLength();
    setGraphBeats(*controller, length);
    for (PhraseNoteEvent& event : phrase->workingNotes.events) {
        event.expr = 1.0f;
        // Here the wave starts anew with the phrase, as event.start counts from its beginning. The
        // clamp in waveLevel keeps the product within 0..127; a level of 0.5 gives 63.
        event.level = uint8(TruncateToInt32(waveLevel(event.start, function, options, length) * 127));
    }
}

void ApplyVelocityRange(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    // One random context serves the whole walk and each note draws once from it, so adding or
    // removing a note shifts the draws of all that follow.
    rnd_context random = SeededRandomCopy(*controller, 0);
    // Without a harmony context the default signature is used and bars are counted from tick 0.
    const Signature signature = harmony != nullptr ? harmony->TimeSignature : Signature();
    const int32 origin = harmony != nullptr ? harmony->SignatureStart : 0;
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            const int32 tick = absoluteTick(phrase, event);
            const int32 cls = beatClass(tick, signature, origin);
            const double minimum = ReadOption(*controller, 2 * cls, tick);
            const double range = ReadOption(*controller, 2 * cls + 1, tick);
            // The sum may pass 127, for instance with a minimum of 100 and a range of 60, and is
            // then cut to 127.
            setVelocity(event, clampVelocity(minimum + RandomDouble(&random) * range), target.IsRange());
        }
    });
}

void ApplyAccents(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            const int32 tick = absoluteTick(phrase, event);
            const int32 inQuarter = tick & 0xFF;
            // The amounts are held in 64 bits so that their differences and the sum with the base
            // cannot overflow.
            const int64 quarter = ReadOptionInt(*controller, 0, tick);
            const int64 eighth = ReadOptionInt(*controller, 1, tick);
            const int64 smaller = ReadOptionInt(*controller, 2, tick);
            // Starts as the case for the smaller notes and is replaced near a quarter or an
            // eighth. With quarter 20 and the others 0, quarters gain 20, eighths lose 20 and the
            // rest stay.
            int64 delta = smaller - eighth;
            // The window wraps around the quarter: 241 to 255 belong to the next one, so a
            // slightly early note is still accented as a quarter.
            if (inQuarter < 16 || inQuarter > 240)
                delta = quarter;
            else if (inQuarter >= 113 && inQuarter <= 142)
                delta = eighth - quarter;
            // The change is added to the velocity the phrase resolves for the note's level, as
            // whole steps: a base of 100 with a delta of -20 gives 80.
            const int64 base = phrase.ResolveAccentVelocity(event.level);
            setVelocity(event, double(std::clamp<int64>(base + delta, 0, 127)), target.IsRange());
        }
    });
}
