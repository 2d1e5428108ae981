// The keyword classifier of soundfont preset names: the cases where the table's order decides,
// the electric-piano rule, and every preset of TimGM6mb against a reviewed list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "audio/midi/ClassifyPresetName.h"
#include "audio/midi/SoundfontSynth.h"
#include "tests/support/TempFolder.h"

namespace {

// Only the test that goes through all presets needs this file; the keyword cases run without it.
constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Joins the three results into one text, so a single comparison covers them and a failure shows
// them together. A name without a match gives "|0|0": the category is then an empty text, not
// null, which std::string could not take.
std::string describe(const PresetNameClass& kind)
{
    return std::string(kind.category) + "|" + std::to_string(kind.function) + "|" + std::to_string(kind.chord);
}

} // namespace

TEST(ClassifyPresetName, TheFirstKeywordOfTheTableDecides)
{
    // Near pairs pin down the order and the word rules: Trumpet gives function 17 but Trumpets 19.
    // EP counts in any letter case when it stands as a separate word, as in "Warm EP", but not in
    // "EPic" or "EP-1", and "Deep EP" finds no match either.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Bright Grand Piano", "Piano|19|0"},
        {"Electric Bass (finger)", "Guitar|4|0"},
        {"Synth Strings 1", "Ensemble|2|0"},
        {"Overdriven Guitar", "Guitar|19|2"},
        {"Distortion Guitar", "Guitar|19|2"},
        {"Nylon Guitar", "Guitar|19|1"},
        {"Trumpet", "Brass|17|0"},
        {"Trumpets", "Brass|19|0"},
        {"French Horn", "Brass|19|0"},
        {"English Horn", "Brass|19|0"},
        {"Violins", "Strings|19|0"},
        {"Violin", "Strings|17|0"},
        {"Contrabass", "Strings|17|0"},
        {"Tubular Bells", "Chromatic Percussion|19|0"},
        {"Tinkle Bell", "Percussive|33|0"},
        {"Music Box", "Chromatic Percussion|19|0"},
        {"Wood Block", "Percussive|8|0"},
        {"Orchestra Hit", "Ensemble|32|0"},
        {"Helicopter", "Sound Effects|32|0"},
        {"Sci-Fi", "Sound Effects|32|0"},
        {"FX 1 (rain)", "Sound Effects|32|0"},
        {"Square Lead", "Synth Lead|17|0"},
        {"Dream Pad", "Synth Pad|2|0"},
        {"Dreamscape", "Synth Pad|3|0"},
        {"PIANO", "Piano|19|0"},
        {"EP 1", "Piano|19|0"},
        {"Warm EP", "Piano|19|0"},
        {"ep", "Piano|19|0"},
        {"Deep EP", "|0|0"},
        {"EPic", "|0|0"},
        {"EP-1", "|0|0"},
        {"Ocean Waves", "|0|0"},
        {"", "|0|0"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(describe(ClassifyPresetName(test.name)), test.expected) << test.name;
    // Null is classified like an empty name.
    EXPECT_EQ(describe(ClassifyPresetName(nullptr)), "|0|0");
}

// The reviewed list holds "bank-program name|category|function|chord" for every preset in
// the soundfont's order.
TEST(ClassifyPresetName, EveryTimGM6mbPresetAsReviewed)
{
    SoundfontSynth synth(1.0f, false, false, nullptr, 44100);
    const int32 id = synth.LoadSoundfont(kSoundfont);
    // Ids of loaded soundfonts start at 1. The iteration below needs a valid id, so the test stops
    // here without one.
    ASSERT_GE(id, 1) << "timgm6mb-soundfont is installed by scripts/install-deps";
    // Has to come before the first NextPreset() call, which then fills in one preset at a time
    // until it returns false.
    ASSERT_EQ(synth.PresetIterationStart(id), 0);
    std::ostringstream classes;
    PString name;
    int32 bank = 0, program = 0;
    char prefix[16];
    while (synth.NextPreset(id, &name, &bank, &program)) {
        // Bank 0 and program 5 give "000-005 ", which fits the 16 bytes with its terminating zero.
        std::snprintf(prefix, sizeof prefix, "%03d-%03d ", bank, program);
        classes << prefix << name.String() << "|" << describe(ClassifyPresetName(name.String())) << "\n";
    }
    // The whole list is compared as one text, so a missing, added or reordered preset fails as
    // well as a changed class. Each line ends in a newline, and the reviewed file must therefore
    // end in one too.
    EXPECT_EQ(classes.str(), testing_support::ReadFile(PLIMO_TIMGM6MB_CLASSES));
}
