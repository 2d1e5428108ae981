// "Expression" and "Audio Gain".
#include "music/phrases/variations/ExpressionVariations.h"

#include <algorithm>
#include <cmath>

#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// These three values at the top of the byte range share the level field with ordinary velocities.
// They have to be recognised before the level is read as a number, because as a signed byte 255
// would be -1.
constexpr uint8 kStrongAccent = 255;
constexpr uint8 kMediumAccent = 254;
constexpr uint8 kWeakAccent = 253;
// Length in ticks of a bar of four beats, 256 ticks each, which puts the second beat at 256 and
// the fourth at 768.
constexpr int32 kBarOfFour = 1024;

// One row of the table below, holding the fields that differ between the Expression slots;
// InitializeExpression fills in the ones they share.
struct ExpressionSlot {
    const char* key;
    const char* label;
    const char* helpText;
    const char* format;
    float maxValue;
    const char* leftText;
    const char* rightText;
    uint32 flags;
    float value;
};

// The row order is a contract: applyExpressionTo reads these options by index, 0 for the overall
// expression, 1 to 3 for the accents and 4 for the backbeat. Only the first goes beyond 100, so
// only it can amplify. The backbeat starts at 0, which leaves the loudness untouched.
constexpr ExpressionSlot kExpressionSlots[] = {
    {"expression", "Expression",
        "Note on expression from 0 (silence) to 200%.\n200% means the velocity values are multiplied by 2.", "%.0f %%",
        200, "0", "200%", 0x1000003, 100},
    {"strong", "Strong Accent",
        "Expression used for strong accent notes.\nThe rhythm generators create strong/middle/weak\naccent notes.",
        "%.0f %%", 100, "0", "100%", 0x1000001, 100},
    {"middle", "Medium Accent",
        "Expression used for medium accent notes.\nThe rhythm generators create strong/medium/weak\naccent notes.",
        "%.0f %%", 100, "0", "100%", 0x1000001, 80},
    {"weak", "Weak Accent",
        "Expression used for weak accent notes.\nThe rhythm generators create strong/middle/weak\naccent notes.",
        "%.0f %%", 100, "0", "100%", 0x1000001, 60},
    {"offbeat", "Backbeat Emphasis", "Emphasis for 2nd and 4th beats when\n4 beats/measure is used ('1','2','3','4')",
        "%.0f", 50, "MIN", "MAX", 0x1000001, 0},
};

// One option of the controller across a phrase's notes: a fixed one is read once, an
// automated one at each note.
class OptionAcrossNotes {
public:
    // GetParamValue is called here for what it writes to fAutomated, and its result is dropped. It
    // has to come before the test, since a fixed option is then read once at the given tick and
    // reused for every note.
    OptionAcrossNotes(const PhraseController& controller, int32 index, int32 tick)
        : fController(controller), fIndex(index)
    {
        controller.GetParamValue(index, tick, &fAutomated);
        if (!fAutomated)
            fValue = ReadOption(controller, index, tick);
    }

    // For a fixed option the tick is ignored and the stored value returned, which spares a lookup
    // per note.
    float At(int32 tick) const { return fAutomated ? ReadOption(fController, fIndex, tick) : fValue; }

private:
    // Held by reference, so the controller must outlive this object; here both are used within one
    // call.
    const PhraseController& fController;
    int32 fIndex;
    bool fAutomated = false;
    float fValue = 0.0f;
};

// Works out expr for each event in three stages: loudness from the accent or level, the backbeat
// shift, then the product with the overall expression. Only expr is written, so running it again
// gives the same result instead of scaling twice.
void applyExpressionTo(const PhraseController& controller, PhraseInstance& instance)
{
    const int32 position = instance.GetPosition();
    const bool withBackbeat = controller.CountParams() > 4;
    const OptionAcrossNotes expressionOption(controller, 0, position);
    const OptionAcrossNotes strong(controller, 1, position);
    const OptionAcrossNotes medium(controller, 2, position);
    const OptionAcrossNotes weak(controller, 3, position);
    const OptionAcrossNotes backbeat(controller, 4, position);
    for (PhraseNoteEvent& event : instance.workingNotes.events) {
        // Event starts are relative to the phrase, while automation is read at song ticks, hence
        // the added position.
        const int32 tick = position + event.start;
        const float expression = expressionOption.At(tick);
        float loudness = 0.0f;
        // The accent options are percentages, so 80 for a medium accent gives 0.8. A plain level
        // of 64 gives 64 / 127, about 0.5. Levels from 128 to 252 turn negative as signed bytes
        // and end as 0 in the final clamp, unless the emphasis lifts them above it.
        switch (event.level) {
        case kStrongAccent: loudness = strong.At(tick) * 0.01f; break;
        case kMediumAccent: loudness = medium.At(tick) * 0.01f; break;
        case kWeakAccent: loudness = weak.At(tick) * 0.01f; break;
        default: loudness = float(int8(event.level)) / 127.0f; break;
        }
        if (withBackbeat) {
            const float emphasis = backbeat.At(tick) * 0.01f;
            if (emphasis > 0.0f) {
                // Subtracting the offset gives the place the note had before it was shifted, so a
                // swung or humanised note still counts as on its beat. With position 1024, start
                // 266 and offset 10 the nominal tick is 1280, and 1280 % 1024 = 256 is the second
                // beat. The 64-bit sum cannot overflow.
                const int64 nominal = int64(position) + event.start - event.offset;
                const int64 inBar = nominal % kBarOfFour;
                // Only an exact hit on beat two or four is raised; any other note is lowered by
                // the same amount. With an emphasis of 0.3, a loudness of 0.8 becomes 1.0 (capped)
                // on the beat and 0.5 off it.
                if (inBar == 256 || inBar == 768)
                    loudness = std::min(loudness + emphasis, 1.0f);
                else
                    loudness = std::max(loudness - emphasis, 0.0f);
            }
        }
        // Expression is a percentage, so 200 with a loudness of 0.4 gives 0.8, and 200 with 0.8
        // gives 1.6, which is cut to 1.
        const float expr = expression * loudness * 0.01f;
        // NaN needs its own test because std::clamp compares with less-than, which is false for
        // NaN, and would let it through.
        event.expr = std::isnan(expr) ? 0.0f : std::clamp(expr, 0.0f, 1.0f);
    }
}

} // namespace

void InitializeExpression(PhraseController* controller)
{
    controller->name = "Expression";
    controller->helpText = "Set strong/medium/weak accent note on velocities.";
    controller->flags = 0x400005;
    controller->category = kVariationVelocity;
    // Every slot is a slider from 0 with the same look; the row supplies the rest. The middle
    // text, texts[1], is not set here, unlike in Audio Gain.
    for (const ExpressionSlot& spec : kExpressionSlots) {
        PhraseController::Param* slot = controller->AddParam(-1);
        slot->key = spec.key;
        slot->label = spec.label;
        slot->helpText = spec.helpText;
        slot->format = spec.format;
        slot->controlKind = 0;
        slot->displayFlags = 0x1F;
        slot->layoutHint = 48;
        slot->minValue = 0.0f;
        slot->maxValue = spec.maxValue;
        slot->texts[0] = spec.leftText;
        slot->texts[2] = spec.rightText;
        slot->flags = spec.flags;
        slot->value = spec.value;
    }
    controller->apply = ApplyExpression;
}

void InitializeAudioGain(PhraseController* controller)
{
    controller->name = "Audio Gain";
    controller->helpText = "Set audio gain.";
    controller->flags = 0x14;
    controller->category = kVariationAudioGain;
    controller->color = 0xFFFFFFFF;
    PhraseController::Param* gain = controller->AddParam(-1);
    gain->key = "gain";
    gain->label = "Gain";
    gain->helpText = "Audio samples will be multiplied with the gain value.";
    gain->format = "%.2f";
    gain->flags = PhraseControllerParam::kFixed;
    gain->displayFlags = 0x1F;
    gain->controlKind = 0;
    gain->minValue = 0.0f;
    gain->maxValue = 4.0f;
    gain->texts[0] = "0";
    gain->texts[1] = "2x";
    gain->texts[2] = "4x";
    gain->layoutHint = 48;
    // A factor of 1 leaves the samples as they are. The range runs to 4, so the "2x" label names
    // the middle of the slider.
    gain->value = 1.0f;
    controller->apply = ApplyAudioGain;
}

// A range request is tested first, and the same per-phrase function then runs on every phrase
// visited. A target with neither a range nor an instance is ignored. The harmony is not needed, as
// expression depends on level and position alone.
void ApplyExpression(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    if (target.IsRange()) {
        VisitPhrasesInRange(*target.Range(), [controller](PhraseInstance* instance) {
            applyExpressionTo(*controller, *instance);
        });
    } else if (target.Instance() != nullptr) {
        applyExpressionTo(*controller, *target.Instance());
    }
}

void ApplyAudioGain(PhraseController*, PhraseApplyTarget, HarmonyContext*) {}
