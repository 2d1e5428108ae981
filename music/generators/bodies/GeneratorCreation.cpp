// Generator controllers made by name, random picks, and the pattern generators' new choices.
#include "music/generators/bodies/GeneratorCreation.h"

#include <algorithm>
#include <initializer_list>

#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/phrases/PhraseController.h"

namespace {

// The index a global draw picks among count choices.
int32 globalPick(int32 count)
{
    // The low 15 bits give a fraction from 0 to just under 1. With four choices, 0.5 picks index
    // 2, and above 0.999 the last index is taken directly. The count has to be at least 1.
    const double fraction = double(RandomUInt32() & 0x7FFF) / 32768.0;
    return fraction > 0.999 ? count - 1 : int32(count * fraction);
}

float pickOf(std::initializer_list<float> choices)
{
    return *(choices.begin() + globalPick(int32(choices.size())));
}

// A choice of 1 becomes one of 2, 3 and 4.
float resolveOne(float choice)
{
    if (choice != 1.0f)
        return choice;
    TArray<float> positions;
    for (float position : {2.0f, 3.0f, 4.0f})
        positions.Add(position);
    // Passing no random state makes this a global draw, like globalPick.
    return RandomPickFloat(positions, nullptr);
}

// Leaves out slots that the controller does not have, so the fixed slot numbers below are usable
// with shorter option lists.
void setIfPresent(PhraseController& controller, int32 index, float value)
{
    if (index < controller.CountParams())
        controller.SetParamValue(index, value);
}

void randomizePianoChordPattern(PhraseController& controller)
{
    if (controller.CountParams() == 0)
        return;
    // The first slot's value holds switches that decide which groups get new choices: 0x100 the
    // slots 1 to 9 and 17, 0x80 slot 11. A value of 384 renews both, and without either nothing
    // changes.
    const int32 switches = int32(controller.params[0].value);
    if ((switches & 0x100) != 0) {
        setIfPresent(controller, 1, pickOf({0, 1, 2, 3}));
        setIfPresent(controller, 17, 0.0f);
        const int32 mode = globalPick(30);
        setIfPresent(controller, 2, float(mode));
        for (int32 index : {3, 5, 7, 9}) {
            const float choice = pickOf({0, -1, -2, -3, 1});
            // No 7th for the modes above 13.
            setIfPresent(controller, index, index == 3 && mode > 13 ? 0.0f : resolveOne(choice));
        }
    }
    if ((switches & 0x80) != 0) {
        const float choice = pickOf({0, -1, -2, -3, 1, -10, -11, -12, -13, -14, -15, -16, -17, -18, -19, -20, -21,
            -22, -23, -24, -25, -26, -27});
        setIfPresent(controller, 11, resolveOne(choice));
    }
}

// The first slot's curve points hold six 3-bit fields; each field that is 0 in every point
// gets five bits set in the mask, the first field highest.
void randomizeStrumPattern(PhraseController& controller)
{
    if (controller.CountParams() == 0)
        return;
    PhraseControllerParam& first = controller.params[0];
    int32 largest[6] = {0, 0, 0, 0, 0, 0};
    for (const MIDICCCurvePoint& point : first.curve.points) {
        // Field 0 lies at bits 25 to 27 and field 5 at bits 0 to 2, each five bits from its
        // neighbour.
        for (int32 field = 0; field < 6; field++)
            largest[field] = std::max(largest[field], (point.position >> (25 - 5 * field)) & 7);
    }
    int32 mask = 0;
    // If only field 5 is in use, the mask becomes 0x3FFFFFE0. Without points all 30 bits are set.
    for (int32 field = 0; field < 6; field++)
        mask = (mask << 5) | (largest[field] == 0 ? 31 : 0);
    first.layoutHint = mask;
    // The points are cleared only after the mask has been worked out from them.
    first.ClearCurve();
    controller.Reseed();
}

} // namespace

// The caller owns the new controller. The pattern may be null, as CreateGeneratorController passes
// it.
PhraseController* CreateManualEditingController(const PhraseNoteList* pattern)
{
    auto* controller = new PhraseController;
    InitializeManualEditing(controller, pattern);
    return controller;
}

// A null name, an unknown one and "Manual Editing" in any case give a manual editing controller,
// so the caller does not get null. A known name gives a copy of its template, which can be changed
// without touching the template. The caller owns the result.
PhraseController* CreateGeneratorController(const char* name)
{
    if (name != nullptr && !PString(name).EqualsIgnoreCase(PString("Manual Editing"))) {
        if (const PhraseController* generatorTemplate = FindGeneratorController(name))
            return new PhraseController(*generatorTemplate);
    }
    return CreateManualEditingController(nullptr);
}

// Uses the given random state, or the global generator when there is none. An empty table gives 0.
// With the entries 2, 3 and 4, a draw of 0.5 gives index 1 and so 3.
float RandomPickFloat(const TArray<float>& table, rnd_context* random)
{
    const int32 count = table.Count();
    if (count == 0)
        return 0.0f;
    const double x = random != nullptr ? RandomDouble(random) : double(RandomUInt32() & 0x7FFF) / 32768.0;
    if (x > 0.999)
        return table[count - 1];
    if (x < 0.0)
        return table[0];
    return table[std::min(int32(count * x), count - 1)];
}

// The controller's name selects the routine, so one with another name is left unchanged.
void PhraseController::RandomizePattern()
{
    if (name.Equals("Piano Chord Pattern Generator"))
        randomizePianoChordPattern(*this);
    else if (name.Equals("Strum Pattern Generator"))
        randomizeStrumPattern(*this);
}

// Has the form that qsort expects; both pointers must refer to int16 elements, sorted in ascending
// order.
int32 CompareInt16(const void* a, const void* b)
{
    const int16 left = *static_cast<const int16*>(a);
    const int16 right = *static_cast<const int16*>(b);
    return left < right ? -1 : left > right ? 1 : 0;
}
