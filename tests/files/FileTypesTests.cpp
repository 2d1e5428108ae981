// File types and their verbs on their own: masks and attribute conditions, specificity,
// the 'FAcI' and 'Actn' records and the text form, and the list texts.
#include <gtest/gtest.h>

#include <memory>

#include "core/PBuffer.h"
#include "files/FileAction.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileMasks.h"

namespace {

// With mask and values left at 0 no attribute is tested. The masks go through SetMasks because
// matching works on a parsed form of them, while the other fields are plain assignments.
std::unique_ptr<FileActionsAndIcon> makeType(const char* masks, uint32 mask = 0, uint32 values = 0)
{
    auto type = std::make_unique<FileActionsAndIcon>();
    type->SetMasks(masks);
    type->attributeMask = mask;
    type->attributeValues = values;
    return type;
}

// The options keep their defaults, which the text form shows as "0 0 0 0 0". The result can be
// moved straight into a type's actions, which own their elements.
std::unique_ptr<FileAction> makeAction(const char* label, const char* command, const char* arguments)
{
    auto action = std::make_unique<FileAction>();
    action->label = label;
    action->command = command;
    action->arguments = arguments;
    return action;
}

} // namespace

TEST(FileTypeTest, MatchesByMasksAndAttributeConditions)
{
    struct Case {
        const char* masks;
        // The mask selects the bits to test and values says what they must be. With mask
        // kFileReadOnly and values 0, a read-only "kick.wav" fails, while a hidden one passes
        // because the hidden bit is not in the mask.
        uint32 mask;
        uint32 values;
        const char* name;
        FileFlags flags;
        bool matches;
    };
    // The rows also fix that both ";" and "," separate masks, that a wildcard is compared with the
    // name after the last slash, and that empty masks match nothing, not even an empty name.
    const Case cases[] = {
        {"*.wav;*.aif", 0, 0, "loop.WAV", 0, true},
        {"*.wav;*.aif", 0, 0, "loop.wave", 0, false},
        {"*.wav,*.aif", 0, 0, "kick.aif", 0, true},
        {"*.wav", 0, 0, "/samples/kick.Wav", 0, true},
        // A plain name matches in any folder, ignoring case and the condition.
        {"ReadMe.1st", 0, 0, "/a/ReadMe.1st", 0, true},
        {"ReadMe.1st", 0, 0, "readme.1st", 0, true},
        {"ReadMe.1st", kFileFolder, kFileFolder, "/a/ReadMe.1st", 0, true},
        {"ReadMe.1st", 0, 0, "/a/ReadMe.1st.bak", 0, false},
        {"/a/ReadMe.1st", 0, 0, "/a/ReadMe.1st", 0, true},
        // The condition holds for wildcards, with one mask or several.
        {"*", kFileFolder, kFileFolder, "Drums", kFileFolder, true},
        {"*", kFileFolder, kFileFolder, "kick.wav", 0, false},
        {"*.wav;*.aif", kFileReadOnly, 0, "kick.wav", kFileReadOnly, false},
        {"*.wav;*.aif", kFileReadOnly, 0, "kick.wav", kFileHidden, true},
        {"", 0, 0, "", 0, false},
    };
    for (const Case& c : cases) {
        auto type = makeType(c.masks, c.mask, c.values);
        EXPECT_EQ(type->Matches(c.name, c.flags), c.matches) << c.masks << " / " << c.name;
    }
}

TEST(FileTypeTest, ChangedMasksAreParsedAgain)
{
    auto type = makeType("*.wav");
    // Matching once before the change matters: it gives the type the chance to keep parsed masks,
    // which SetMasks then has to discard.
    EXPECT_TRUE(type->Matches("a.wav", 0));
    type->SetMasks("*.aif;*.aiff");
    EXPECT_FALSE(type->Matches("a.wav", 0));
    EXPECT_TRUE(type->Matches("a.aiff", 0));
}

// Stars do not count but the other characters do, separators included: "*.wav;*.aif" has 11
// characters, less two stars, 9. A condition adds one for each bit of its mask, whatever the
// values are, so two mask bits give 2 even with one of them set in values.
TEST(FileTypeTest, SpecificityCountsMaskCharactersAndConditionBits)
{
    EXPECT_EQ(makeType("*")->Specificity(), 0);
    EXPECT_EQ(makeType("*.wav")->Specificity(), 4);
    EXPECT_EQ(makeType("*.wav;*.aif")->Specificity(), 9);
    EXPECT_EQ(makeType("*", kFileFolder | kFileHidden, kFileFolder)->Specificity(), 2);
    EXPECT_TRUE(makeType("*.wav")->MoreSpecificThan(*makeType("*")));
    // Both have specificity 4, and equal is not more specific: the comparison is strict.
    EXPECT_FALSE(makeType("*.wav")->MoreSpecificThan(*makeType("*.aif")));
}

TEST(FileTypeTest, MasksContainOnlyWholeMasks)
{
    struct Case {
        const char* masks;
        const char* mask;
        bool contained;
    };
    // A hit counts only if it ends at a separator (";", "," or a space) or at the end of the text.
    // In "*.aiff;*.ai" the first place where "*.ai" fits is inside "*.aiff", so the search must go
    // on from there to the second mask.
    const Case cases[] = {
        {"*.wav;*.aif", "*.wav", true},
        {"*.wav;*.aif", "*.aif", true},
        {"*.aiff", "*.ai", false},
        {"*.aiff;*.ai", "*.ai", true},
        {"*.ai,*.aiff", "*.ai", true},
        {"*.ai *.aiff", "*.ai", true},
        {"*.m2t", "*.m", false},
        {"*.wav", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MasksContain(c.masks, c.mask), c.contained) << c.masks << " / " << c.mask;
    // The name comes first here, whereas MasksContain takes the masks first. Both arguments are
    // texts, so the compiler does not notice a swap.
    EXPECT_TRUE(MatchFileMasks("a.wav", "*.aif;*.wav"));
    EXPECT_TRUE(MatchFileMasks("a.wav", "*.wav"));
    EXPECT_FALSE(MatchAnyMask("a.wav", {}));
}

TEST(FileTypeTest, TextFormRoundTripsWithQuotesConditionsIconAndActions)
{
    // Quotes appear in the masks, the description and the arguments, as each of these is written
    // between quotes and has to be escaped by itself.
    auto type = makeType("*.wav;\"odd\".aif", kFileReadOnly | kFileHidden, kFileReadOnly);
    type->description = "Say \"hi\" to WAV";
    type->icon = IconRepresentation(IconRepresentation::kBuiltInIcon, 'play', nullptr, 0xFF112233);
    type->actions.push_back(makeAction("Edit", "/usr/bin/audacity", "\"{file}\""));
    auto second = makeAction("#Drop *.mid", "open", "{files}");
    second->workingFolder = "X";
    // Two flags are set and two are not, so a flag written or read at a neighbour's place shows
    // up.
    second->runElevated = second->hideCommandWindow = true;
    second->selectionCondition = 0x82;
    // The type takes ownership and "second" is null from here on, so its fields have to be set
    // before this line.
    type->actions.push_back(std::move(second));

    PString text;
    type->ToText(text);
    // The condition is written in hex as mask and values: 0x6 is read-only 0x4 with hidden 0x2,
    // and 0x4 requires read-only alone. The selection condition is written in decimal, 0x82 as
    // 130.
    EXPECT_EQ(text,
        "Type: \"*.wav;\\\"odd\\\".aif\" \"Say \\\"hi\\\" to WAV\" 0x6 0x4\n"
        "Icon: 2 \"0x706C6179\" 0xFF112233 \"\" \n"
        "Action: \"Edit\" \"/usr/bin/audacity\" \"\\\"{file}\\\"\" \"\" 0 0 0 0 0\n"
        "Action: \"#Drop *.mid\" \"open\" \"{files}\" \"X\" 1 0 1 0 130\n");

    FileActionsAndIcon read;
    // FromText moves this pointer past what it has read. It points into text, which must stay
    // unchanged until the reading is done.
    const char* cursor = text.String();
    ASSERT_EQ(read.FromText(cursor), 0);
    // Standing on the terminating zero means that all lines were used, the last action included.
    EXPECT_EQ(*cursor, 0);
    EXPECT_EQ(read.masks, type->masks);
    EXPECT_EQ(read.description, type->description);
    EXPECT_EQ(read.attributeMask, type->attributeMask);
    EXPECT_EQ(read.attributeValues, type->attributeValues);
    EXPECT_TRUE(read.icon.Equals(type->icon));
    ASSERT_EQ(read.actions.size(), 2u);
    EXPECT_EQ(read.actions[0]->arguments, "\"{file}\"");
    EXPECT_EQ(read.actions[1]->workingFolder, "X");
    EXPECT_TRUE(read.actions[1]->runElevated);
    EXPECT_FALSE(read.actions[1]->hideWindows);
    EXPECT_TRUE(read.actions[1]->hideCommandWindow);
    EXPECT_EQ(read.actions[1]->selectionCondition, 0x82);
}

TEST(FileTypeTest, TextReadingStopsAtLinesOfOtherKinds)
{
    // The text mixes both kinds of line end. The type behind "Comment" is not reached, since
    // reading stops at that line.
    const char* text = "Type: \"*.txt\" \"Text\"\r\nAction: \"Edit\" \"edit\" \"\" \"\" 0 0 0 1 1\r\n"
                       "Type: \"*.md\" \"\"\nComment\nType: \"*.x\" \"\"\n";
    FileActionsAndIcon first;
    ASSERT_EQ(first.FromText(text), 0);
    EXPECT_EQ(first.icon.kind, IconRepresentation::kShellIcon); // no "Icon:" line: unchanged
    ASSERT_EQ(first.actions.size(), 1u);
    EXPECT_TRUE(first.actions[0]->editCommandLine);
    EXPECT_EQ(first.actions[0]->selectionCondition, 1);
    FileActionsAndIcon second;
    // The first call stopped at the second "Type:" line and left the pointer there, so successive
    // calls walk through the types of a text.
    ASSERT_EQ(second.FromText(text), 0);
    EXPECT_EQ(second.masks, "*.md");
    FileActionsAndIcon third;
    const char* before = text;
    // At a line that is not "Type:" the call fails and leaves the pointer where it was. A loop
    // over a text must therefore end or skip the line itself, or it would try the same line
    // forever.
    EXPECT_EQ(third.FromText(text), -1);
    EXPECT_EQ(text, before);
}

TEST(FileTypeTest, RecordRoundTripsAndRefusesForeignRecords)
{
    auto type = makeType("*.mid;*.midi", kFileFolder, 0);
    type->description = "MIDI";
    type->icon = IconRepresentation(IconRepresentation::kSVGFileIcon, 0, "notes.svg", 0xFF00FF00);
    type->actions.push_back(makeAction("Play", "timidity", "{file}"));
    PBuffer buffer;
    type->Write(buffer);
    const int32 size = buffer.Position();

    // Reading starts at the buffer's position, which writing left at the end.
    buffer.SetPosition(0);
    FileActionsAndIcon read;
    ASSERT_EQ(read.Read(buffer), 0);
    // Read has to stop exactly at the end of its record, because in the saved list the next one
    // follows directly.
    EXPECT_EQ(buffer.Position(), size);
    EXPECT_EQ(read.masks, "*.mid;*.midi");
    EXPECT_EQ(read.description, "MIDI");
    EXPECT_EQ(read.attributeMask, uint32(kFileFolder));
    EXPECT_TRUE(read.icon.Equals(type->icon));
    ASSERT_EQ(read.actions.size(), 1u);
    EXPECT_EQ(read.actions[0]->command, "timidity");

    // A record that ends before its action count reads without actions.
    type->actions.clear();
    PBuffer noActions;
    type->Write(noActions);
    PBuffer cut;
    // Without actions, the last four bytes are the action count; this copy leaves them out.
    cut.AddData(noActions.Data(), noActions.Position() - 4);
    cut.SetPosition(0);
    // "read" still holds the Play action from the first pass, so the empty list below also shows
    // that Read drops what was there before.
    ASSERT_EQ(read.Read(cut), 0);
    EXPECT_TRUE(read.actions.empty());
    EXPECT_EQ(read.description, "MIDI");

    PBuffer foreign;
    // Low byte first, the number gives the bytes of 'FAcI', the right signature. What is foreign
    // here is the version, 2.
    foreign.AddUInt32(0x49634146).AddUInt32(2);
    foreign.SetPosition(0);
    EXPECT_EQ(read.Read(foreign), -1);
}

TEST(FileTypeTest, ActionRecordsOfEveryVersionRead)
{
    // Builds a record by hand: signature 'Actn', version, the four texts for label, command,
    // arguments and working folder, then one byte for each option. This way a test can make the
    // layout of a chosen version.
    auto write = [](uint32 version, std::initializer_list<uint8> options) {
        PBuffer buffer;
        buffer.AddUInt32(0x6E746341).AddUInt32(version);
        for (const char* text : {"Edit", "editor", "{file}", ""})
            buffer.AddCString(text);
        for (uint8 option : options)
            buffer.AddUInt8(option);
        buffer.SetPosition(0);
        return buffer;
    };
    {
        // Version 1 ends with two bytes, runElevated and editCommandLine.
        PBuffer buffer = write(1, {1, 1});
        FileAction action;
        // Set beforehand to values that this version does not store: Read must reset them, or an
        // action object used again would keep options of its previous content.
        action.hideWindows = action.hideCommandWindow = true;
        action.selectionCondition = 3;
        ASSERT_EQ(action.Read(buffer), 0);
        EXPECT_TRUE(action.runElevated);
        EXPECT_TRUE(action.editCommandLine);
        EXPECT_FALSE(action.hideWindows);
        EXPECT_FALSE(action.hideCommandWindow);
        EXPECT_EQ(action.selectionCondition, 0);
        EXPECT_EQ(action.arguments, "{file}");
    }
    {
        // Version 2 has the selection condition as a third byte after the same two flags.
        PBuffer buffer = write(2, {0, 1, 0x81});
        FileAction action;
        ASSERT_EQ(action.Read(buffer), 0);
        EXPECT_FALSE(action.runElevated);
        EXPECT_TRUE(action.editCommandLine);
        EXPECT_EQ(action.selectionCondition, 0x81);
    }
    {
        // Version 3 has the two hide flags between runElevated and editCommandLine. The second
        // byte thus means hideWindows here but editCommandLine in versions 1 and 2, so the version
        // has to be known before the options are read.
        PBuffer buffer = write(3, {0, 1, 1, 0, 2});
        FileAction action;
        ASSERT_EQ(action.Read(buffer), 0);
        EXPECT_TRUE(action.hideWindows);
        EXPECT_TRUE(action.hideCommandWindow);
        EXPECT_FALSE(action.editCommandLine);
        EXPECT_EQ(action.selectionCondition, 2);
    }
    // One below and one above the known range. All five option bytes are there, so it is not a
    // short record that gets them refused.
    for (uint32 version : {0u, 4u}) {
        PBuffer buffer = write(version, {0, 0, 0, 0, 0});
        FileAction action;
        EXPECT_EQ(action.Read(buffer), -1) << version;
    }
}

TEST(FileTypeTest, ListTextsEscapeTheUsersTexts)
{
    auto type = makeType("[x]*.wav", kFileReadOnly, kFileReadOnly);
    type->description = "My [b]loops";
    // A "[" in the user's text would begin a markup tag, so it is written as "[[]", while "]"
    // stays as it is: "[x]" becomes "[[]x]". The type's own [B] tags are added around the escaped
    // text.
    EXPECT_EQ(type->GetListText(), "[B][[]x]*.wav & Read-Only[/B] (My [[]b]loops): no verbs");
    type->actions.push_back(makeAction("Play", "aplay", "{file}"));
    EXPECT_EQ(type->GetListText(), "[B][[]x]*.wav & Read-Only[/B] (My [[]b]loops): 1 verb");
    type->actions.push_back(makeAction("Edit", "x", ""));
    // With an empty description the parentheses disappear too.
    type->description = "";
    EXPECT_EQ(type->GetListText(), "[B][[]x]*.wav & Read-Only[/B]: 2 verbs");

    auto action = makeAction("[c:FF0000]Go", "/bin/[x]", "{file} [y]");
    const PString text = action->GetListText();
    // Only the two ends are compared, which leaves out the colour between "[c:" and the next "]".
    // The label, the command and the arguments are escaped separately.
    EXPECT_TRUE(text.StartsWith("[m][[]c:FF0000]Go[/m] [c:")) << text.String();
    EXPECT_TRUE(text.EndsWith("](/bin/[[]x] {file} [[]y])[/c]")) << text.String();
}
