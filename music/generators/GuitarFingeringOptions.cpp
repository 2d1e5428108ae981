// The descriptors of the guitar fingering settings, each built as a temporary and moved into
// its place in the table.
#include "music/generators/GuitarFingeringOptions.h"

#include <array>

namespace {

// Builds the table of guitar fingering settings once and hands out a pointer to it. Two helpers
// fill a descriptor each, one for a bounded integer and one for an action, and the table builder
// stores the results under their enum values. The limits go into the first two numbers; the
// defaults mentioned in the help texts are wording only and are stored in no field here.
OptionDescriptor integerOption(const char* label, const char* helpText, int32 minimum, int32 maximum)
{
    OptionDescriptor option;
    option.kind = OptionDescriptor::kIntegerValue;
    option.label = label;
    option.helpText = helpText;
    option.format = "%d";
    option.numbers[0] = minimum;
    option.numbers[1] = maximum;
    option.numbers[2] = 1;
    option.numbers[3] = 1;
    return option;
}

// Sets no format or numbers, which keep what the descriptor starts with.
OptionDescriptor actionOption(const char* label, const char* helpText)
{
    OptionDescriptor option;
    option.kind = OptionDescriptor::kCheckBox;
    option.label = label;
    option.helpText = helpText;
    return option;
}

using OptionTable = std::array<OptionDescriptor, kGuitarOptionCount>;

// Entries are placed by enum value, not by the order of these statements. A new enum value
// enlarges the table by itself but needs its own assignment here.
OptionTable buildOptions()
{
    OptionTable options;
    options[kGuitarOptionCapo] = integerOption("Capo:", "Capo position. Select 0 if unused.", 0, 20);
    options[kGuitarOptionFromFret] = integerOption("From fret:",
        "Chords are looked up from this fret.\n"
        "Make sure that there are at least 4-5 frets between 'from' and 'to' frets.",
        0, 20);
    options[kGuitarOptionToFret] = integerOption("To fret:",
        "Chords are looked up to this fret.\n"
        "Make sure that there are at least 4-5 frets between 'from' and 'to' frets.",
        4, 24);
    options[kGuitarOptionMaxFingers]
        = integerOption("Max. fingers:", "Maximum number of fingers needed to play a chord. (default: 4 fingers)", 0, 5);
    options[kGuitarOptionMaxStretch] = integerOption(
        "Max. spread:", "Maximum frets spread/extent between the notes of a chord (default: 3 frets).", 0, 5);
    options[kGuitarOptionMinInterval] = integerOption(
        "Min. interval:", "Minimum interval between neighboring chord notes in semitones (default: 2 semitones).", 0, 4);
    options[kGuitarOptionMinNotes] = integerOption(
        "Min. notes:", "Minimum chord notes count; find chords on top 3-4-5 strings (default: 3 notes).", 3, 6);
    options[kGuitarOptionUpdateFingerings]
        = actionOption("Update fingerings in all chords", "Update fingerings in all master track chords");
    return options;
}

} // namespace

const OptionDescriptor* GetGuitarFingeringOptions()
{
    // Built on the first call and shared by all later ones. The pointer carries no length, so
    // callers must stop at kGuitarOptionCount.
    static const OptionTable options = buildOptions();
    return options.data();
}
