// The definitions of the guitar fingering settings.
#include "music/generators/GuitarFingeringOptions.h"

namespace {

constexpr OptionDescriptor integerOption(const char* label, const char* helpText, int64 minimum, int64 maximum)
{
    return OptionDescriptor{OptionDescriptor::kIntegerValue, label, helpText, "%d", minimum, maximum, {1, 1}, nullptr};
}

const OptionDescriptor kGuitarFingeringOptions[kGuitarOptionCount] = {
    integerOption("Capo:", "Capo position. Select 0 if unused.", 0, 20),
    integerOption("From fret:",
        "Chords are looked up from this fret.\n"
        "Make sure that there are at least 4-5 frets between 'from' and 'to' frets.",
        0, 20),
    integerOption("To fret:",
        "Chords are looked up to this fret.\n"
        "Make sure that there are at least 4-5 frets between 'from' and 'to' frets.",
        4, 24),
    integerOption("Max. fingers:", "Maximum number of fingers needed to play a chord. (default: 4 fingers)", 0, 5),
    integerOption("Max. spread:",
        "Maximum frets spread/extent between the notes of a chord (default: 3 frets).", 0, 5),
    integerOption("Min. interval:",
        "Minimum interval between neighboring chord notes in semitones (default: 2 semitones).", 0, 4),
    integerOption("Min. notes:",
        "Minimum chord notes count; find chords on top 3-4-5 strings (default: 3 notes).", 3, 6),
    OptionDescriptor{OptionDescriptor::kAction, "Update fingerings in all chords",
        "Update fingerings in all master track chords", nullptr, 0, 0, {0, 0}, nullptr},
};

} // namespace

const OptionDescriptor* GetGuitarFingeringOptions()
{
    return kGuitarFingeringOptions;
}
