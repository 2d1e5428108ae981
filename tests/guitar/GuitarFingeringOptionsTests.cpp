// The guitar fingering settings as option definitions.
#include "music/generators/GuitarFingeringOptions.h"

#include <gtest/gtest.h>

#include <string>

TEST(GuitarFingeringOptions, IntegerSettingsAndTheUpdateAction)
{
    // The table is indexed by GuitarFingeringOption, so its order has to follow that enum.
    const OptionDescriptor* options = GetGuitarFingeringOptions();
    struct Case {
        GuitarFingeringOption option;
        const char* label;
        int64 minimum;
        int64 maximum;
    };
    const Case cases[] = {
        {kGuitarOptionCapo, "Capo:", 0, 20},
        {kGuitarOptionFromFret, "From fret:", 0, 20},
        {kGuitarOptionToFret, "To fret:", 4, 24},
        {kGuitarOptionMaxFingers, "Max. fingers:", 0, 5},
        {kGuitarOptionMaxStretch, "Max. spread:", 0, 5},
        {kGuitarOptionMinInterval, "Min. interval:", 0, 4},
        {kGuitarOptionMinNotes, "Min. notes:", 3, 6},
    };
    for (const Case& c : cases) {
        const OptionDescriptor& option = options[c.option];
        EXPECT_EQ(option.kind, 30);
        EXPECT_STREQ(option.label.String(), c.label);
        EXPECT_STREQ(option.format.String(), "%d");
        // Numbers 0 and 1 hold the lowest and highest value as doubles, which represent these
        // small integers exactly.
        EXPECT_EQ(option.numbers[0], double(c.minimum)) << c.label;
        EXPECT_EQ(option.numbers[1], double(c.maximum)) << c.label;
        EXPECT_EQ(option.numbers[2], 1.0);
        EXPECT_EQ(option.numbers[3], 1.0);
        // Wrapped in std::string so that the text is compared and not the pointer.
        EXPECT_NE(std::string(option.helpText.String()), "");
        EXPECT_EQ(option.choices.Count(), 0);
        // The integer settings share the marker value -3 in place of a default of their own.
        EXPECT_EQ(option.value, -3.0f);
    }
    EXPECT_STREQ(options[kGuitarOptionFromFret].helpText.String(),
        "Chords are looked up from this fret.\nMake sure that there are at least 4-5 frets between 'from' and 'to' "
        "frets.");
    // The update entry is an action instead of a number: it has kind 11 and no number format.
    const OptionDescriptor& update = options[kGuitarOptionUpdateFingerings];
    EXPECT_EQ(update.kind, 11);
    EXPECT_STREQ(update.label.String(), "Update fingerings in all chords");
    EXPECT_STREQ(update.helpText.String(), "Update fingerings in all master track chords");
    EXPECT_STREQ(update.format.String(), "");
}
