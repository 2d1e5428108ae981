// Fitting a rhythm generator's options to a wanted number of events: by arithmetic for the
// generators whose count follows from their options, by trying settings for the others.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/SystemTime.h"
#include "music/generators/bodies/GeneratorCreation.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Runs fresh copies of a generator over a scratch phrase in 4/4 against C major.
class FitRunner {
public:
    // The template is looked up by name, and comparing that name with the created controller's is
    // what Known() reports. The scratch phrase gets its length through resizedLength, so the
    // counts hold for that length.
    FitRunner(const char* name, int32 length) : fGenerator(CreateGeneratorController(name)), fPhrase(nullptr)
    {
        fHarmony.SetDefaults();
        fPhrase.resizedLength = length;
        fKnown = fGenerator->name.Equals(name);
    }

    // The generator has a template.
    bool Known() const { return fKnown; }
    PhraseController& Generator() { return *fGenerator; }
    // A new copy of the template for each setting.
    void Restart(const char* name) { fGenerator.reset(CreateGeneratorController(name)); }
    int32 Run()
    {
        fGenerator->Apply(&fPhrase, &fHarmony);
        return fPhrase.def.rhythmNotes.CountEvents();
    }

private:
    std::unique_ptr<PhraseController> fGenerator;
    PhraseInstance fPhrase;
    HarmonyContext fHarmony;
    bool fKnown = false;
};

// The best of several tries: at least the wanted count, with the least excess, the first
// winning ties.
template <typename Setting>
struct BestFit {
    // Has to stay the first field, as the fits fill it with best{wanted}.
    int32 wanted;
    bool found = false;
    int32 excess = 0;
    Setting setting{};

    // With 5 wanted, a count of 4 is refused, 8 is taken with excess 3, 6 replaces it with excess
    // 1, and another 6 is ignored. Because the first of equals wins, the order in which a fit
    // tries its settings is a ranking.
    void Offer(int32 count, const Setting& candidate)
    {
        if (count < wanted || (found && count - wanted >= excess))
            return;
        found = true;
        excess = count - wanted;
        setting = candidate;
    }
};

// Indices beyond the controller's options are skipped, so a controller with fewer options gets
// only those it has.
void setParams(PhraseController& controller, std::initializer_list<std::pair<int32, float>> values)
{
    for (auto [index, value] : values) {
        if (index < controller.CountParams())
            controller.SetParamValue(index, value);
    }
}

// The option is an index into kLengths, and the count is length divided by that entry, rounded
// down. For length 1024 and 5 wanted, 256 gives 4 and is refused, while 192 gives 5, so index 7 is
// set.
void fitSimpleDivisions(PhraseController& controller, int32 length, int32 wanted)
{
    static constexpr std::array<int32, 19> kLengths
        = {1024, 768, 680, 512, 384, 340, 256, 192, 170, 128, 96, 85, 64, 48, 42, 32, 24, 21, 16};
    BestFit<int32> best{std::max(wanted, 1)};
    for (int32 index = 0; index < int32(kLengths.size()); index++) {
        // Triplet lengths are left out.
        if (index % 3 == 2)
            continue;
        best.Offer(length / kLengths[size_t(index)], index);
    }
    setParams(controller, {{0, float(best.found ? best.setting : 0)}});
}

// Tries each value from 1 to 255 on one scratch generator; among equals the lowest wins, and the
// controller stays unchanged when none reaches the wanted count.
void fitToggleDivisions(PhraseController& controller, int32 length, int32 wanted)
{
    FitRunner runner("Toggle Divisions", length);
    if (!runner.Known())
        return;
    BestFit<int32> best{wanted};
    for (int32 value = 1; value <= 255; value++) {
        setParams(runner.Generator(), {{0, float(value)}});
        best.Offer(runner.Run(), value);
    }
    if (best.found)
        setParams(controller, {{0, float(best.setting)}});
}

using Schillinger = std::array<int32, 7>;

// Lists 72 settings in order of preference: in the loops each p runs from 0 to one below its d,
// giving 6 settings for (3, 2), and the five fixed ones come last with every p at 0. The last
// element is overwritten by fitSchillinger with 0 to 4, which makes 360 runs.
std::vector<Schillinger> schillingerSettings()
{
    std::vector<Schillinger> settings;
    auto twoPulses = [&settings](int32 d1, int32 d2) {
        for (int32 p1 = 0; p1 < d1; p1++)
            for (int32 p2 = 0; p2 < d2; p2++)
                settings.push_back({d1, p1, d2, p2, 0, 0, 0});
    };
    twoPulses(3, 2);
    twoPulses(4, 3);
    for (int32 p1 = 0; p1 < 4; p1++)
        for (int32 p2 = 0; p2 < 3; p2++)
            for (int32 p3 = 0; p3 < 2; p3++)
                settings.push_back({4, p1, 3, p2, 2, p3, 0});
    twoPulses(5, 2);
    twoPulses(5, 3);
    for (const Schillinger& fixed : {Schillinger{5, 0, 3, 0, 2, 0, 0}, Schillinger{5, 0, 4, 0, 0, 0, 0},
             Schillinger{5, 0, 4, 0, 2, 0, 0}, Schillinger{5, 0, 4, 0, 3, 0, 0}, Schillinger{7, 0, 2, 0, 0, 0, 0}})
        settings.push_back(fixed);
    return settings;
}

void fitSchillinger(PhraseController& controller, int32 length, int32 wanted)
{
    FitRunner runner("Schillinger's Interference", length);
    if (!runner.Known())
        return;
    BestFit<Schillinger> best{wanted};
    for (Schillinger setting : schillingerSettings()) {
        for (int32 width = 0; width <= 4; width++) {
            setting[6] = width;
            for (int32 i = 0; i < 7; i++)
                setParams(runner.Generator(), {{i, float(setting[size_t(i)])}});
            best.Offer(runner.Run(), setting);
        }
    }
    if (best.found) {
        for (int32 i = 0; i < 7; i++)
            setParams(controller, {{i, float(best.setting[size_t(i)])}});
    }
}

// Runs 304 settings, 19 divisions by 16 beats. Among equal results an earlier division goes before
// a later one, and within one division 4 beats, tried first, goes before the others.
void fitPolyrhythm(PhraseController& controller, int32 length, int32 wanted)
{
    FitRunner runner("Polyrhythm", length);
    if (!runner.Known())
        return;
    static constexpr std::array<std::array<int32, 3>, 19> kDivisions = {{{3, 2, 1}, {4, 3, 1}, {5, 2, 1}, {5, 3, 1},
        {5, 4, 1}, {5, 4, 3}, {6, 4, 1}, {6, 4, 5}, {8, 3, 1}, {8, 5, 1}, {8, 6, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1},
        {4, 1, 1}, {5, 1, 1}, {6, 1, 1}, {7, 1, 1}, {8, 1, 1}}};
    static constexpr std::array<int32, 16> kBeats = {4, 3, 2, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    using Setting = std::array<int32, 4>;
    BestFit<Setting> best{wanted};
    for (const auto& divisions : kDivisions) {
        for (int32 beats : kBeats) {
            const Setting setting = {divisions[0], divisions[1], divisions[2], beats};
            for (int32 i = 0; i < 4; i++)
                setParams(runner.Generator(), {{i, float(setting[size_t(i)])}});
            best.Offer(runner.Run(), setting);
        }
    }
    if (best.found) {
        for (int32 i = 0; i < 4; i++)
            setParams(controller, {{i, float(best.setting[size_t(i)])}});
    }
}

// Works out events per 256 ticks, a quarter, and derives the placement from it: 6 events in 1024
// are a density of 1.5, which is no longer below 1.5 and gives 2.
void fitGenericRhythm(PhraseController& controller, int32 length, int32 wanted)
{
    const float density = float(wanted) * 256.0f / float(length);
    const float placement = density < 0.5f ? 0.0f : density < 1.5f ? 1.0f : density < 2.5f ? 2.0f : 3.0f;
    setParams(controller, {{0, density}, {1, placement}});
}

// Halves a high density and doubles a low one, changing the division to match. In 1024 ticks, 4
// events give 1.0, halved to 0.5 with division 1; 6 give 1.5, halved twice to 0.375 with division
// 0; 1 gives 0.25 and keeps it with division 2.
void fitProbabilisticRhythm(PhraseController& controller, int32 length, int32 wanted)
{
    float density = float(wanted) * 256.0f / float(length);
    int32 division = 0;
    if (density >= 0.75f) {
        density /= 2.0f;
        if (density < 0.75f) {
            division = 1;
        } else {
            division = 0;
            density /= 2.0f;
            // No further halving follows, so a density still at 0.75 or more becomes 1.0: 16
            // events in 1024 go from 4.0 over 2.0 and 1.0 to 1.0.
            if (density >= 0.75f)
                density = 1.0f;
        }
    } else if (density >= 0.25f) {
        division = 2;
    } else {
        density *= 2.0f;
        if (density > 0.25f) {
            division = 3;
        } else {
            density *= 2.0f;
            if (density > 0.25f) {
                division = 5;
            } else {
                division = 7;
                density *= 2.0f;
            }
        }
    }
    setParams(controller, {{0, float(division)}, {1, density}});
}

// Tries a direct guess first and falls back to a search over 1395 settings. Slots 2 and 3 keep the
// controller's values, while the runs use the template's.
void fitEuclidean(PhraseController& controller, int32 length, int32 wanted)
{
    const char* name = "Euclidean Rhythm";
    FitRunner runner(name, length);
    if (!runner.Known())
        return;
    const int32 quarters = length / 256;
    using Setting = std::array<int32, 3>; // steps, notes, division
    // Each try has its own generator, so Generator() is called again after every Restart; a
    // reference held across it would point to a deleted controller.
    auto run = [&runner, name](const Setting& setting) {
        runner.Restart(name);
        setParams(runner.Generator(), {{0, float(setting[0])}});
        setParams(runner.Generator(), {{1, float(setting[1])}});
        setParams(runner.Generator(), {{4, float(setting[2])}});
        return runner.Run();
    };
    auto take = [&controller](const Setting& setting) {
        setParams(controller, {{0, float(setting[0])}, {1, float(setting[1])}, {4, float(setting[2])}});
    };
    // The guess fits the number of steps to the density: with 4 quarters, 3 events use 4 steps, 6
    // use 8 and 12 use 16. It is accepted only when a run gives exactly the wanted count.
    if (wanted < 4 * quarters) {
        const Setting first = wanted < quarters ? Setting{quarters, wanted, 0}
            : wanted < 2 * quarters             ? Setting{2 * quarters, wanted, 1}
                                                : Setting{4 * quarters, wanted, 2};
        if (run(first) == wanted) {
            take(first);
            return;
        }
    }
    BestFit<Setting> best{wanted};
    for (int32 division = 0; division <= 2; division++) {
        for (int32 steps = 2; steps <= 31; steps++) {
            for (int32 notes = 1; notes < steps; notes++) {
                const Setting setting = {steps, notes, division};
                best.Offer(run(setting), setting);
            }
        }
    }
    if (best.found)
        take(best.setting);
}

// The result depends on the random state as well as the options, so each of the 20 option sets
// runs 1000 times with a new state, 20000 runs in all, without stopping early at an exact match.
void fitSmoothRhythm(PhraseController& controller, int32 length, int32 wanted)
{
    FitRunner runner("Smooth Rhythm", length);
    // The loop below writes to params[0], so a generator without options is turned away.
    if (!runner.Known() || runner.Generator().CountParams() == 0)
        return;
    static constexpr std::array<std::array<int32, 2>, 10> kPairs
        = {{{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}, {5, 5}, {0, 1}}};
    struct Setting {
        int32 shortest = 0;
        int32 longest = 0;
        int32 allow121 = 0;
        rnd_context random;
    };
    BestFit<Setting> best{wanted};
    // May be held for the whole search because Restart is not used here.
    PhraseController& generator = runner.Generator();
    for (int32 allow = 0; allow <= 1; allow++) {
        for (const auto& pair : kPairs) {
            setParams(generator, {{0, float(pair[0])}});
            setParams(generator, {{1, float(pair[1])}});
            setParams(generator, {{2, float(allow)}});
            for (int32 run = 0; run < 1000; run++) {
                rnd_context& state = generator.params[0].random;
                state.s0 = (uint64(SystemTime()) & 0xFFFFFFFFFFFFull) + RandomUInt64();
                state.s1 = (uint64(SystemTime()) & 0xFFFFFFFFFFFFull) + RandomUInt64();
                best.Offer(runner.Run(), Setting{pair[0], pair[1], allow, state});
            }
        }
    }
    if (!best.found)
        return;
    setParams(controller, {{0, float(best.setting.shortest)}, {1, float(best.setting.longest)},
                              {2, float(best.setting.allow121)}});
    // The three options alone do not settle the count, so the state kept with the winning try goes
    // over as well.
    if (controller.CountParams() > 0)
        controller.params[0].random = best.setting.random;
}

} // namespace

// Chooses the fit by exact generator name; a name not in the table leaves the controller as it is.
// Subdivision needs no search: 4 wanted events set slot 1 to 3.
void FitRhythmGeneratorToCount(PhraseController* controller, int32 length, int32 wanted)
{
    if (controller == nullptr || controller->name.Equals("Manual Editing") || length <= 0)
        return;
    using Fit = void (*)(PhraseController&, int32, int32);
    // The array size is written out, so an added entry needs a larger count to compile.
    static const std::array<std::pair<const char*, Fit>, 9> kFits = {{
        {"Subdivision",
            [](PhraseController& c, int32, int32 wanted) { setParams(c, {{1, float(std::max(0, wanted - 1))}}); }},
        {"Simple Divisions", fitSimpleDivisions},
        {"Toggle Divisions", fitToggleDivisions},
        {"Schillinger's Interference", fitSchillinger},
        {"Polyrhythm", fitPolyrhythm},
        {"Generic Rhythm", fitGenericRhythm},
        {"Probabilistic Rhythm", fitProbabilisticRhythm},
        {"Euclidean Rhythm", fitEuclidean},
        {"Smooth Rhythm", fitSmoothRhythm},
    }};
    for (const auto& [name, fit] : kFits) {
        if (controller->name.Equals(name)) {
            fit(*controller, length, wanted);
            return;
        }
    }
}

void FitRhythmGenerator(PhraseController* controller, int32 length, int32 wanted, int32 patternLength)
{
    if (controller == nullptr)
        return;
    // Raised before the comparison below, so a length of 100 counts as 256 and a pattern of 200
    // still fits into it.
    length = std::max(length, 256);
    if (patternLength <= 0 || length < patternLength) {
        FitRhythmGeneratorToCount(controller, length, wanted);
        return;
    }
    // Scales the wanted count to the pattern and rounds up: 10 events in 2048 with a pattern of
    // 768 give 3.75, so 4 are fitted. Doubles are needed, as 768 / 2048 would be 0 in integers.
    const int32 scaled = int32(std::ceil(double(patternLength) / double(length) * double(wanted)));
    FitRhythmGeneratorToCount(controller, patternLength, std::max(scaled, 1));
    // Set only on this path; without a usable pattern length the controller keeps the one it has.
    controller->patternLength = patternLength;
}
