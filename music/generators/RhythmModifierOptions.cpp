// The 47 rhythm-modifier descriptors. Each is built as a temporary (directly or by a builder)
// and moved into its place; the table lives from start-up to exit.
#include "music/generators/RhythmModifierOptions.h"

#include <algorithm>
#include <iterator>
#include <array>
#include <string>
#include <utility>

namespace {

// The value of labelled lists and flag lists. Unlabelled lists keep kUnsetValue (-3) instead, so
// the two can be told apart.
constexpr float kListValue = -2.0f;
// A four-character constant is an int, which a double holds exactly; it can therefore travel in
// the descriptor's numbers array.
constexpr double kDiceIcon = double('dice');
const char* const kPercent = "%0F %%";

// Only kind and texts are set; the value stays at kUnsetValue and the numbers at 0.
OptionDescriptor checkBox(const char* label, const char* helpText)
{
    OptionDescriptor option;
    option.kind = OptionDescriptor::kCheckBox;
    option.label = label;
    option.helpText = helpText;
    return option;
}

// A plain aggregate, so that a table row can be written as one braced list. The order of the
// fields is therefore the order of the texts in every slider row below, and moving a field would
// silently swap texts of the same type.
struct SliderSpec {
    const char* label;
    const char* helpText;
    const char* format;
    const char* minimumText;
    const char* maximumText;
    double numbers[OptionDescriptor::kNumberCount];
};

OptionDescriptor slider(const SliderSpec& spec)
{
    OptionDescriptor option;
    option.kind = OptionDescriptor::kSlider;
    option.label = spec.label;
    option.helpText = spec.helpText;
    option.format = spec.format;
    option.minimumText = spec.minimumText;
    option.maximumText = spec.maximumText;
    std::copy(std::begin(spec.numbers), std::end(spec.numbers), std::begin(option.numbers));
    return option;
}

// A whole-range percent slider followed in the editor by a seed button, or not.
OptionDescriptor amountSlider(const char* label, const char* helpText)
{
    // The value runs from 0 to 1 and is shown as a percentage, so 0.5 reads as 50 %. The last two
    // numbers serve the editor's layout only.
    return slider({label, helpText, kPercent, "None", "All", {0, 1, 16, 0}});
}

// A button has no range, so the numbers array carries its icon code and two further numbers
// instead of limits. The label stays empty and only the help text explains the button.
OptionDescriptor seedButton()
{
    OptionDescriptor option;
    option.kind = OptionDescriptor::kButton;
    option.helpText = "Use another random seed";
    option.numbers[0] = kDiceIcon;
    option.numbers[1] = 1;
    option.numbers[2] = 0.85;
    return option;
}

// The descriptor cannot be copied, so the local is returned by move or built directly in the
// caller's result.
OptionDescriptor choices(const char* label, std::initializer_list<OptionChoiceEntry> entries)
{
    OptionDescriptor option;
    MakeChoiceOption(option, label, kListValue, entries);
    return option;
}

OptionDescriptor unlabelledChoices(std::initializer_list<OptionChoiceEntry> entries)
{
    OptionDescriptor option;
    // The 0 fills a parameter that the builder does not read.
    MakeUnlabelledChoiceOption(option, 0, entries);
    return option;
}

// Choice n is n 32nd notes, bit n - 1.
OptionDescriptor thirtySecondFlags(const char* label, const char* help)
{
    OptionDescriptor option;
    // Choices combine by adding their bits: 1, 2 and 4 32nd notes together are 1 + 2 + 8 = 11. The
    // help text must start with ':', or it would be added as a seventeenth choice with the value
    // 0.
    MakeFlagsOption(option, label, kListValue,
        {{"1", 1}, {"2", 2}, {"3", 4}, {"4", 8}, {"5", 16}, {"6", 32}, {"7", 64}, {"8", 128}, {"9", 256},
            {"10", 512}, {"11", 1024}, {"12", 2048}, {"13", 4096}, {"14", 8192}, {"15", 16384}, {"16/32", 32768},
            {help, 0}});
    return option;
}

// Values are ticks at 256 to the quarter note. Dotted values are exact, as 3/16 is 3 * 64 = 192,
// while triplets are cut to whole ticks: 1/4T is two thirds of 256, 170.67, stored as 170. Off is
// 0, so code that divides by the value must treat it apart. As in the flags list, the help text
// needs its leading ':'.
OptionDescriptor snap(const char* help)
{
    return choices("Snap:",
        {{"1/4", 256}, {"1/8", 128}, {"1/16", 64}, {"1/32", 32}, {"1/64", 16}, {"1/128", 8}, {"3/8", 384},
            {"3/16", 192}, {"3/32", 96}, {"1/4T", 170}, {"1/8T", 85}, {"1/16T", 42}, {"Off", 0}, {help, 0}});
}

// A null label selects the unlabelled form, which also leaves the value unset. The table uses both
// forms with the same entries, so the values of a mode agree between them.
OptionDescriptor lengthModes(const char* label)
{
    // The named list keeps its backing array alive until this function returns, which covers the
    // call below. The list must not be returned or stored, as the array ends with it.
    const std::initializer_list<OptionChoiceEntry> entries = {{"Set", 0}, {"Legato", 1}, {"Change", 2},
        {"Randomize", 3},
        {":Select how to adjust the length of notes.\n\n[b]Legato[/b] will remove all rests between notes and "
         "ignores the 'keep rests' setting.",
            0}};
    return label != nullptr ? choices(label, entries) : unlabelledChoices(entries);
}

// The numbering differs from the length modes: Change is 1 and Randomize 2 here, against 2 and 3
// there, so a mode value cannot be passed from one list to the other.
OptionDescriptor restModes(const char* label)
{
    const std::initializer_list<OptionChoiceEntry> entries
        = {{"Set", 0}, {"Change", 1}, {"Randomize", 2}, {":Select how to adjust the rests between notes", 0}};
    return label != nullptr ? choices(label, entries) : unlabelledChoices(entries);
}

// Shares the null-label rule of the two functions above. The ':' entry comes last because the
// builder stops reading there.
OptionDescriptor offsetModes(const char* label)
{
    const std::initializer_list<OptionChoiceEntry> entries = {{"Keep length", 0}, {"Keep length+rest", 1},
        {"Keep end position", 2}, {":Options when you change the note beginning position", 0}};
    return label != nullptr ? choices(label, entries) : unlabelledChoices(entries);
}

const char* const kChordsTogether = "\nChord notes are treated collectively.";

using DescriptorTable = std::array<OptionDescriptor, kRhythmModifierDescriptorCount>;

// The order of the calls is the index of each descriptor in the table, so inserting or moving a
// call shifts every later index. The number of calls must equal kRhythmModifierDescriptorCount:
// the array is indexed without a bounds check, so one call too many would write past its end, and
// one too few would leave a last record of kind kNone.
void build(DescriptorTable& table)
{
    const std::string adjust = std::string("Change note lengths randomly (increase or decrease).") + kChordsTogether;
    int32 at = 0;
    // Takes the temporary by rvalue reference and move-assigns it, since descriptors cannot be
    // copied. The index is advanced after use, so the first call fills element 0.
    auto place = [&table, &at](OptionDescriptor&& built) { table[size_t(at++)] = std::move(built); };

    place(checkBox("Keep rests",
        "Option to preserve rests between notes. When enabled, the pattern may become shorter or longer!"));
    place(amountSlider("Adjust lengths:", adjust.c_str()));
    place(seedButton());
    place(snap(":Snap applied to note positions"));
    // The range is 16 32nd notes of 32 ticks either way, 16 * 32 = 512, which must agree with the
    // end texts. The format shows the sign because the offset can go both ways.
    place(slider({"", "The offset applied to note lengths", "%+32S", "-16/32", "+16/32", {-512, 512, 8, 32}}));
    place(lengthModes("Mode:"));
    place(lengthModes(nullptr));
    place(checkBox("Adjust following notes",
        "When enabled, this will make the pattern shorter or longer.\nOtherwise the previous notes length is "
        "adjusted (notes do not move)."));
    place(amountSlider("Adjust rests:", adjust.c_str()));
    place(seedButton());
    place(snap(":Snap applied to note rests"));
    place(slider({"", "The offset applied to rests between notes", "%+32S", "-16/32", "+16/32", {-512, 512, 8, 32}}));
    // An empty label still goes through the labelled builder, so this record gets the list value,
    // unlike the unlabelled lists.
    place(thirtySecondFlags("", ":Possible rests (select at least 1)"));
    place(amountSlider("Set rests:",
        "Set rests randomly to selected durations\n\n[b]Note[/b]: the 'Adjust following notes' setting is used "
        "from above!\nChord notes are treated collectively."));
    place(seedButton());
    place(restModes("Mode:"));
    place(restModes(nullptr));
    place(unlabelledChoices(
        {{"Shortest", 0}, {"Random", 1}, {":Select 'Shortest' if the shortest notes should be glued first", 0}}));
    place(amountSlider("Join notes:", "Join notes into longer ones"));
    place(seedButton());
    // The tick values of snap() without Off, so each division offered is a non-zero length.
    place(choices("Division:",
        {{"1/4", 256}, {"1/8", 128}, {"1/16", 64}, {"1/32", 32}, {"1/64", 16}, {"1/128", 8}, {"3/8", 384},
            {"3/16", 192}, {"3/32", 96}, {"1/4T", 170}, {"1/8T", 85}, {"1/16T", 42},
            {":Division used when splitting notes", 0}}));
    place(unlabelledChoices(
        {{"Longest", 0}, {"Random", 1}, {":Select 'Longest' if the longest note should be split first", 0}}));
    place(amountSlider("Break notes:",
        (std::string("Split/divide notes at the specified division.") + kChordsTogether).c_str()));
    place(seedButton());
    place(amountSlider("Offset notes:",
        (std::string("Offset notes based on selected durations.") + kChordsTogether).c_str()));
    place(seedButton());
    place(checkBox("Apply to 1st note", "Option to preserve first note position"));
    place(checkBox("Keep pre-note rest", "Option to preserve rest before the note (length of the previous note is "
                                         "changed)"));
    place(amountSlider("Offset notes:",
        (std::string("Offset notes randomly to the left or right.") + kChordsTogether).c_str()));
    place(seedButton());
    // The range starts at 0 and the format has no sign; the direction comes from the Left, Right
    // or Random list that follows.
    place(slider({"", "The offset applied to note positions", "%32S", "0", "1/4", {0, 256, 8, 32}}));
    place(offsetModes("Mode:"));
    place(offsetModes(nullptr));
    place(thirtySecondFlags("Left:", ":Possible left offsets"));
    place(thirtySecondFlags("Right:", ":Possible right offsets"));
    place(unlabelledChoices({{"\u25C0 Left", 0}, {"Right \u25B6", 1}, {"\u25C0 Random \u25B6", 2},
        {":Select the direction of moving notes", 0}}));
    place(snap(":Snap applied to note positions"));
    // The accent sliders run from 0 to 2, so the middle of the range, 1, reads as 100 % and the
    // top as 200 %, captioned 2x.
    place(slider({"1/16:", "Increase or decrease 16th note accents", kPercent, "0", "2x", {0, 2, 9.5, 0}}));
    place(slider({"Accents 1/4:", "Increase or decrease 4th note accents", kPercent, "0", "2x", {0, 2, 16, 0}}));
    place(slider({"1/8:", "Increase or decrease 8th note accents", kPercent, "0", "2x", {0, 2, 9.5, 0}}));
    place(slider({"Other:", "Increase or decrease accents for notes not on 1/4, 1/8 or 1/16 grid.", kPercent, "0",
        "2x", {0, 2, 9.5, 0}}));
    place(slider({"Len:",
        "Humanize note lengths.\n100% means a new length between -50% and +50% of the original length.", kPercent,
        "0%", "100%", {0, 1, 9.5, 0}}));
    place(slider({"Humanize:",
        "Humanize note positions.\n100% means a new random position between -1/32 to +1/32.\nChord notes are "
        "treated collectively.",
        kPercent, "0", "1/16", {0, 1, 16, 0}}));
    place(seedButton());
    place(slider({"Velo:",
        "Humanize note velocities.\n100% means a new velocity value between -50% and +50% of the original "
        "velocity.",
        kPercent, "0%", "100%", {0, 1, 9.5, 0}}));
    // A list of its own rather than snap(): it adds the half note, 512 ticks, and has neither the
    // divisions shorter than 1/16T nor Off.
    place(choices("Division:",
        {{"1/2", 512}, {"1/4", 256}, {"1/8", 128}, {"1/16", 64}, {"1/4T", 170}, {"1/8T", 85}, {"1/16T", 42},
            {"3/16", 192}, {":Select swing division", 0}}));
    // The limits lie evenly around 1, the straight rhythm: 0.25 and 1.75 are both 0.75 away, which
    // is why both ends carry the same caption.
    place(slider({"Swing:",
        "Apply swing to the notes by a percentage\n\n[b]100%[/b]: straight rhythm\n[b]50%, 150%[/b]: use dotted "
        "notes\n[b]25%, 175%[/b]: use double dotted notes.\nChord notes are treated collectively.",
        kPercent, "['2dot']", "['2dot']", {0.25, 1.75, 16, 0}}));
}

// Built during static initialisation, in order; the array's elements are destroyed in reverse
// order at exit.
DescriptorTable gDescriptors;
// The comma expression runs build() for its effect and yields true. Variables of one source file
// are initialised in order of definition, so this line must stay below gDescriptors; above it,
// build() would assign into records not yet constructed.
const bool gDescriptorsBuilt = (build(gDescriptors), true);

} // namespace

// The span refers to the table itself, so it stays usable until the table is destroyed at exit.
// Code that runs during the static initialisation of another source file cannot count on the table
// being built yet.
std::span<const OptionDescriptor> RhythmModifierDescriptors()
{
    (void)gDescriptorsBuilt;
    return gDescriptors;
}
