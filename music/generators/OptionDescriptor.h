// OptionDescriptor: the static description of one control of an options editor: its kind, its
// texts, its limits and its list of choices. The rhythm modifiers' settings and the guitar
// fingering search are described by such records, built at start and destroyed at exit.
#pragma once

#include <initializer_list>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"

// One entry of a descriptor's list of choices.
struct OptionChoice {
    PString text;
    uint8 flag = 0;
    int64 value = 0;
};

// A (text, value) pair handed to the choice builders. A null text, or one starting with ':',
// ends the list; the rest of such a text is the descriptor's help text.
struct OptionChoiceEntry {
    const char* text;
    int64 value;
};

class OptionDescriptor {
public:
    enum Kind : uint8 {
        kNone = 0,
        kCheckBox = 11,
        kSlider = 20,
        kIntegerValue = 30,
        kOneChoice = 41,
        kFlagChoices = 70,
        kButton = 80,
    };
    static constexpr float kUnsetValue = -3.0f;
    static constexpr int32 kFurtherCount = 6;
    static constexpr int32 kNumberCount = 4;
    static constexpr int32 kChoiceGrowthStep = 128;

    OptionDescriptor();
    // Takes over the other's choices, leaving it none.
    OptionDescriptor(OptionDescriptor&& other) noexcept;
    // Everything but the choices is copied; the choices this record held are freed and the
    // other's are taken over, leaving it none.
    OptionDescriptor& operator=(OptionDescriptor&& other) noexcept;
    OptionDescriptor(const OptionDescriptor&) = delete;
    OptionDescriptor& operator=(const OptionDescriptor&) = delete;

    uint8 kind = kNone;
    int32 reserved = 0;
    PString helpText;
    // Sliders: "%0F %%" a whole percent of the value, "%32S" and "%+32S" the ticks as 32nd notes.
    PString format;
    PString minimumText;
    PString maximumText;
    PString label;
    float value = kUnsetValue;
    float further[kFurtherCount] = {-1.0f, -1.0f, -1.0f, -1.0f, -100.0f, -100.0f};
    int32 spare = 0;
    // Sliders and numbers: minimum, maximum and two numbers for the editor's layout; buttons: the
    // icon's four-character code, 1 and 0.85.
    double numbers[kNumberCount] = {0.0, 0.0, 0.0, 0.0};
    TArray<OptionChoice> choices;
};

// Kind kOneChoice with the label, the value and the choices in order.
void MakeChoiceOption(OptionDescriptor& record, const char* label, float value,
    std::initializer_list<OptionChoiceEntry> entries);
// Kind kOneChoice with the choices; no label, the value left unset. The number is not read.
void MakeUnlabelledChoiceOption(OptionDescriptor& record, int32 unused, std::initializer_list<OptionChoiceEntry> entries);
// Kind kFlagChoices (each choice's value a bit) with the label, the value and the choices.
void MakeFlagsOption(OptionDescriptor& record, const char* label, float value,
    std::initializer_list<OptionChoiceEntry> entries);
