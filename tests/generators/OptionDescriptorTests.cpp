// The option descriptors: the record, its builders and moves, and the rhythm modifiers' table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/generators/RhythmModifierOptions.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

// Each pair ends with a space, the last one too, so the expected strings below need their trailing
// space. An option without choices gives an empty string.
std::string choiceText(const OptionDescriptor& option)
{
    std::string text;
    for (const OptionChoice& choice : option.choices)
        text += std::string(choice.text.String()) + "=" + std::to_string(choice.value) + " ";
    return text;
}

// Returns the first match or null. Some labels occur more than once in the table, such as "Offset
// notes:", and then only the earliest is found.
const OptionDescriptor* findByLabel(const char* label)
{
    for (const OptionDescriptor& option : RhythmModifierDescriptors()) {
        if (option.label.Equals(label))
            return &option;
    }
    return nullptr;
}

} // namespace

TEST(OptionDescriptors, ANewRecord)
{
    const OptionDescriptor option;
    EXPECT_EQ(option.kind, 0);
    EXPECT_EQ(option.reserved, 0);
    // -3 is the value of a record no builder has set. The choice builder for unlabelled lists
    // leaves it in place, while the labelled builders write the value they are given.
    EXPECT_EQ(option.value, -3.0f);
    const float further[] = {-1, -1, -1, -1, -100, -100};
    for (int32 i = 0; i < OptionDescriptor::kFurtherCount; i++)
        EXPECT_EQ(option.further[i], further[i]);
    EXPECT_EQ(option.spare, 0);
    for (double number : option.numbers)
        EXPECT_EQ(number, 0.0);
    EXPECT_EQ(option.choices.Count(), 0);
    EXPECT_EQ(option.choices.GrowthStep(), 128);
    EXPECT_TRUE(option.label.IsEmpty());
}

TEST(OptionDescriptors, BuildersEndTheirListsAtANullOrAColon)
{
    OptionDescriptor withHelp;
    // The text after the colon becomes the help text without the colon itself, and reading stops
    // there, so the "D" pair is never added.
    MakeChoiceOption(withHelp, "Mode:", -2.0f, {{"A", 0}, {"B", 7}, {"C", 9}, {":help text", 0}, {"D", 1}});
    EXPECT_EQ(withHelp.kind, 41);
    EXPECT_STREQ(withHelp.label.String(), "Mode:");
    EXPECT_EQ(withHelp.value, -2.0f);
    EXPECT_EQ(choiceText(withHelp), "A=0 B=7 C=9 ");
    EXPECT_STREQ(withHelp.helpText.String(), "help text");

    OptionDescriptor withNull;
    // A null text ends the list in the same way but brings no help text, and "C" after it is
    // ignored.
    MakeChoiceOption(withNull, "Mode:", 1.0f, {{"A", 0}, {"B", 1}, {nullptr, 0}, {"C", 2}});
    EXPECT_EQ(choiceText(withNull), "A=0 B=1 ");
    EXPECT_TRUE(withNull.helpText.IsEmpty());

    OptionDescriptor firstTwoAlways;
    // The end check begins with the third pair, so ":B" becomes a choice with its colon kept.
    MakeChoiceOption(firstTwoAlways, "x", 0.0f, {{"A", 0}, {":B", 1}, {":help", 0}});
    EXPECT_EQ(choiceText(firstTwoAlways), "A=0 :B=1 ") << "the first two pairs are always read";
    EXPECT_STREQ(firstTwoAlways.helpText.String(), "help");

    OptionDescriptor unlabelled;
    // The extra argument 99 must show up neither in the kind, which stays 41, nor in the value,
    // which keeps its default.
    MakeUnlabelledChoiceOption(unlabelled, 99, {{"Shortest", 0}, {"Random", 1}, {":why", 0}});
    EXPECT_EQ(unlabelled.kind, 41);
    EXPECT_TRUE(unlabelled.label.IsEmpty());
    EXPECT_EQ(unlabelled.value, -3.0f);
    EXPECT_EQ(choiceText(unlabelled), "Shortest=0 Random=1 ");

    OptionDescriptor flags;
    // Unlike the choice builder, this one already accepts the end mark in the second pair, so a
    // flags list may have a single entry.
    MakeFlagsOption(flags, "Left:", -2.0f, {{"1", 1}, {":only one", 0}});
    EXPECT_EQ(flags.kind, 70);
    EXPECT_EQ(choiceText(flags), "1=1 ");
    EXPECT_STREQ(flags.helpText.String(), "only one");
}

TEST(OptionDescriptors, MovingTakesTheChoicesAndFreesTheOldOnes)
{
    OptionDescriptor temporary;
    MakeChoiceOption(temporary, "Snap:", -2.0f, {{"1/4", 256}, {"1/8", 128}, {":Snap", 0}});
    // The builder call above is not given these two fields. Setting them by hand checks that the
    // move carries the whole record and not just the label, help text and choices.
    temporary.numbers[2] = 16;
    temporary.further[4] = 5;
    // The target already owns two choices, so the assignment has to let go of an existing list and
    // not merely fill an empty one.
    OptionDescriptor target;
    MakeChoiceOption(target, "Old:", 0.0f, {{"x", 1}, {"y", 2}, {nullptr, 0}});
    target = std::move(temporary);
    // Reading the moved-from record is intended: its move operations promise an empty choice list,
    // more than C++ asks of moved-from objects in general.
    EXPECT_EQ(temporary.choices.Count(), 0) << "the moved-from record holds no choices";
    EXPECT_EQ(target.kind, 41);
    EXPECT_STREQ(target.label.String(), "Snap:");
    EXPECT_STREQ(target.helpText.String(), "Snap");
    EXPECT_EQ(target.numbers[2], 16.0);
    EXPECT_EQ(target.further[4], 5.0f);
    EXPECT_EQ(choiceText(target), "1/4=256 1/8=128 ");
    EXPECT_EQ(target.choices.GrowthStep(), 128);
    OptionDescriptor constructed(std::move(target));
    EXPECT_EQ(target.choices.Count(), 0);
    EXPECT_EQ(choiceText(constructed), "1/4=256 1/8=128 ");
}

TEST(OptionDescriptors, TheRhythmModifiersInOrder)
{
    struct Row {
        int32 kind;
        const char* label;
        const char* choices;
    };
    // The values are ticks, with 256 to a quarter. Triplets are two thirds rounded down: 1/4T is
    // 256 * 2 / 3 = 170 and 1/8T is 85. The split list below is the same without "Off".
    const std::string snap = "1/4=256 1/8=128 1/16=64 1/32=32 1/64=16 1/128=8 3/8=384 3/16=192 3/32=96 1/4T=170 "
                             "1/8T=85 1/16T=42 Off=0 ";
    const std::string split = "1/4=256 1/8=128 1/16=64 1/32=32 1/64=16 1/128=8 3/8=384 3/16=192 3/32=96 1/4T=170 "
                              "1/8T=85 1/16T=42 ";
    // Each choice is one bit of a mask: choice n has the value 1 << (n - 1), so 13 stands for 4096
    // and the last one, 16/32, for 32768.
    const std::string flags = "1=1 2=2 3=4 4=8 5=16 6=32 7=64 8=128 9=256 10=512 11=1024 12=2048 13=4096 14=8192 "
                              "15=16384 16/32=32768 ";
    const std::string lengthModes = "Set=0 Legato=1 Change=2 Randomize=3 ";
    const std::string restModes = "Set=0 Change=1 Randomize=2 ";
    const std::string offsetModes = "Keep length=0 Keep length+rest=1 Keep end position=2 ";
    // Rows are matched by position, so inserting or moving a descriptor shifts every later row and
    // also the fixed indices used after the loop. The c_str() pointers refer to the strings above,
    // which must stay alive and unchanged.
    const std::vector<Row> rows = {
        {11, "Keep rests", ""}, {20, "Adjust lengths:", ""}, {80, "", ""}, {41, "Snap:", snap.c_str()},
        {20, "", ""}, {41, "Mode:", lengthModes.c_str()}, {41, "", lengthModes.c_str()},
        {11, "Adjust following notes", ""}, {20, "Adjust rests:", ""}, {80, "", ""}, {41, "Snap:", snap.c_str()},
        {20, "", ""}, {70, "", flags.c_str()}, {20, "Set rests:", ""}, {80, "", ""},
        {41, "Mode:", restModes.c_str()}, {41, "", restModes.c_str()}, {41, "", "Shortest=0 Random=1 "},
        {20, "Join notes:", ""}, {80, "", ""}, {41, "Division:", split.c_str()}, {41, "", "Longest=0 Random=1 "},
        {20, "Break notes:", ""}, {80, "", ""}, {20, "Offset notes:", ""}, {80, "", ""},
        {11, "Apply to 1st note", ""}, {11, "Keep pre-note rest", ""}, {20, "Offset notes:", ""}, {80, "", ""},
        {20, "", ""}, {41, "Mode:", offsetModes.c_str()}, {41, "", offsetModes.c_str()},
        {70, "Left:", flags.c_str()}, {70, "Right:", flags.c_str()},
        {41, "", "\u25C0 Left=0 Right \u25B6=1 \u25C0 Random \u25B6=2 "}, {41, "Snap:", snap.c_str()},
        {20, "1/16:", ""}, {20, "Accents 1/4:", ""}, {20, "1/8:", ""}, {20, "Other:", ""}, {20, "Len:", ""},
        {20, "Humanize:", ""}, {80, "", ""}, {20, "Velo:", ""},
        {41, "Division:", "1/2=512 1/4=256 1/8=128 1/16=64 1/4T=170 1/8T=85 1/16T=42 3/16=192 "},
        {20, "Swing:", ""},
    };
    const std::span<const OptionDescriptor> descriptors = RhythmModifierDescriptors();
    // Both sizes are asserted before the loop because it indexes the two tables without bounds
    // checks.
    ASSERT_EQ(descriptors.size(), 47u);
    ASSERT_EQ(rows.size(), 47u);
    for (size_t i = 0; i < rows.size(); i++) {
        const OptionDescriptor& option = descriptors[i];
        EXPECT_EQ(option.kind, rows[i].kind) << i;
        EXPECT_STREQ(option.label.String(), rows[i].label) << i;
        EXPECT_EQ(choiceText(option), rows[i].choices) << i;
        EXPECT_FALSE(option.helpText.IsEmpty()) << i;
        const bool list = option.kind == 41 || option.kind == 70;
        const bool unlabelledList = option.kind == 41 && option.label.IsEmpty();
        // Lists hold -2, except choice lists without a label, which keep the default -3. A flags
        // list holds -2 even without a label, as row 12 does.
        EXPECT_EQ(option.value, list && !unlabelledList ? -2.0f : -3.0f) << i;
        if (option.kind == 80) {
            EXPECT_STREQ(option.helpText.String(), "Use another random seed");
            // The value of a multi-character literal is up to the compiler, so the test repeats
            // the literal instead of writing out a number.
            EXPECT_EQ(option.numbers[0], double('dice'));
            EXPECT_EQ(option.numbers[1], 1.0);
            EXPECT_EQ(option.numbers[2], 0.85);
        }
    }
    // The end texts and numbers agree: a 1/32 is 32 ticks, so 16/32 is 512.
    const OptionDescriptor& lengthOffset = descriptors[4];
    EXPECT_STREQ(lengthOffset.format.String(), "%+32S");
    EXPECT_STREQ(lengthOffset.minimumText.String(), "-16/32");
    EXPECT_STREQ(lengthOffset.maximumText.String(), "+16/32");
    const double lengthNumbers[] = {-512, 512, 8, 32};
    for (int32 i = 0; i < 4; i++)
        EXPECT_EQ(lengthOffset.numbers[i], lengthNumbers[i]);
    const OptionDescriptor& swing = descriptors[46];
    EXPECT_STREQ(swing.format.String(), "%0F %%");
    EXPECT_STREQ(swing.minimumText.String(), "['2dot']");
    EXPECT_EQ(swing.numbers[0], 0.25);
    EXPECT_EQ(swing.numbers[1], 1.75);
    EXPECT_EQ(swing.numbers[2], 16.0);
    EXPECT_STREQ(descriptors[12].helpText.String(), "Possible rests (select at least 1)");
    EXPECT_STREQ(descriptors[1].helpText.String(),
        "Change note lengths randomly (increase or decrease).\nChord notes are treated collectively.");
    EXPECT_STREQ(descriptors[17].helpText.String(), "Select 'Shortest' if the shortest notes should be glued first");
    EXPECT_EQ(descriptors[38].numbers[2], 16.0);
    EXPECT_EQ(descriptors[37].numbers[2], 9.5);
}

TEST(OptionDescriptors, LeftAndRightHoldMinusTwoWhateverTheSettingsDo)
{
    RhythmModifierSettings settings;
    // The settings are created and reset before the lookup, so a descriptor that took its value
    // from them would no longer show -2 here.
    settings.ResetToDefaults();
    RhythmModifierSettings another;
    for (const char* label : {"Left:", "Right:"}) {
        const OptionDescriptor* option = findByLabel(label);
        // findByLabel returns null for a missing label, and the assertion ends the test before the
        // pointer is used.
        ASSERT_NE(option, nullptr) << label;
        EXPECT_EQ(option->value, -2.0f) << label;
        EXPECT_EQ(option->kind, 70);
    }
}
