// The options panel of a phrase's automatic regeneration, laid out in a test window: what its
// controls show of the phrase's regeneration word and what each writes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/song/Song.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
#include "tests/phraseeditor/ScriptedEditorWindow.h"
#include "tests/draw/RichTextTestSupport.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// Builds the options panel for one of two phrases, operates its controls as a user would and
// compares the phrase's packed regeneration word with the expected bits. This helper walks the
// element tree, parent before children, and gathers every element of one type; the tests then
// address controls by their index in that order. The fixture runs it once the panel is laid out,
// and the second phrase shows whether a change stays with one phrase or reaches all.
template <class Element> void collect(UIElement* element, std::vector<Element*>* out)
{
    if (auto* match = dynamic_cast<Element*>(element))
        out->push_back(match);
    for (int32 i = 0; i < element->CountChildren(); ++i)
        collect(element->ChildAt(i), out);
}

// The panel of the second of two phrases of a song's track, laid out beside the editor.
struct PanelWindow : ScriptedEditorWindow {
    explicit PanelWindow(uint32 word) : ScriptedEditorWindow(0)
    {
        SharedFonts();
        track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
        song.AppendTrack(track);
        other = PlacePhrase(*track, 0, 256);
        phrase = PlacePhrase(*track, 256, 256);
        // The word has to be set before the panel is prepared, because the tests expect the
        // controls to show it from the start.
        phrase->autoRegeneration = word;
        other->autoRegeneration = 0x0301B9; // on, counters 3 and 1, three past states, at STOP
        panel = editor->PrepareAutoGenerationOptions(phrase);
        window->RootElement()->AddChild(panel);
        panel->MoveTo(PPoint(0, 0), false);
        panel->ResizeTo(400, 280, false);
        // The controls need their frames before a test can click or turn the wheel on them, as
        // both aim at a point taken from the frame.
        panel->LayoutAtSize(400, 280);
        collect(panel, &controllers);
        collect(panel, &selectors);
        collect(panel, &buttons);
        collect(panel, &rows);
    }

    // Finds a button by its exact label, including any markup such as "['warn'] "; null if there
    // is none.
    UIButton* button(const char* label)
    {
        for (UIButton* candidate : buttons) {
            if (std::string(candidate->Label()) == label)
                return candidate;
        }
        return nullptr;
    }
    void click(const char* label)
    {
        UIButton* pressed = button(label);
        ASSERT_NE(pressed, nullptr) << label;
        const PPoint centre((pressed->Frame().left + pressed->Frame().right) / 2,
            (pressed->Frame().top + pressed->Frame().bottom) / 2);
        // Press and release both fall on the centre of the frame, which makes a complete click.
        pressed->MouseDown(centre, 1, 1, 0);
        pressed->MouseUp(centre);
    }
    // The value selectors are "Regeneration every:", "Initial counter:", "Past states to store:".
    void choose(int32 selector, int value)
    {
        UIValueSelector<int>* chosen = selectors[size_t(selector)];
        // The value is reached by one wheel step, as a user would change it, from the neighbour
        // below. The minimum has no neighbour below, so it is approached from above: 1 is reached
        // from 2 with a step of -1, 100 from 99 with a step of 1.
        const bool fromAbove = value == chosen->Minimum();
        chosen->SetValue(fromAbove ? value + 1 : value - 1);
        chosen->MouseWheel(chosen->Frame().LeftTop() + PPoint(3, 3), fromAbove ? -1 : 1, 0);
        ASSERT_EQ(chosen->Value(), value);
    }
    const char* counterText()
    {
        std::vector<UILabel*> labels;
        collect(panel, &labels);
        for (UILabel* label : labels) {
            // The counter's label is recognised by sharing its parent with the Reset button, as
            // its text changes and cannot be searched for.
            if (label->Parent() == button("Reset")->Parent())
                return label->Text();
        }
        return nullptr;
    }

    Song song;
    Track* track = nullptr;
    PhraseInstance* other = nullptr;
    PhraseInstance* phrase = nullptr;
    UIElement* panel = nullptr;
    // The switch, the occasion and what is regenerated.
    std::vector<UIUniversalController*> controllers;
    std::vector<UIValueSelector<int>*> selectors;
    std::vector<UIButton*> buttons;
    std::vector<UILabelGroup*> rows;
};

TEST(AutoRegenerationPanel, ShowsTheWordInSevenLabelledRows)
{
    // Read from the top byte: 0x07 is the current counter, 0x02 the interval stored one less than
    // shown, 0x03 the initial counter. In 0x86, 0x80 is the switch and 0x06 the choice of what is
    // regenerated; the bits 0x78 for past states and 0x01 for the occasion are clear.
    PanelWindow f(0x07020386); // current 7, every 3rd, initial 3, on, no past states, both
    ASSERT_EQ(f.rows.size(), 7u);
    const std::vector<std::string> labels = {"Auto regeneration:", "", "Regenerate", "Current counter:",
        "Regeneration every:", "Initial counter:", "Past states to store:"};
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(std::string(f.rows[i]->Label()), labels[i]) << i;
    ASSERT_EQ(f.controllers.size(), 3u);
    EXPECT_EQ(f.controllers[0]->Value(), 1);
    EXPECT_EQ(f.controllers[1]->Value(), 0);
    EXPECT_STREQ(f.controllers[2]->CurrentChoiceText(), "Both");
    ASSERT_EQ(f.selectors.size(), 3u);
    EXPECT_EQ(f.selectors[0]->Value(), 3);
    EXPECT_EQ(f.selectors[1]->Value(), 3);
    EXPECT_EQ(f.selectors[2]->Value(), 0);
    EXPECT_STREQ(f.counterText(), "7");
    EXPECT_NE(f.button("['warn'] Disable All"), nullptr);
    EXPECT_NE(f.button("['warn'] Reset All"), nullptr);
}

TEST(AutoRegenerationPanel, WhatIsRegenerated)
{
    struct Case {
        const char* what;
        uint32 word;
        const char* shown;
        int32 choice;
        uint32 after;
    };
    // Bit 0x4 keeps the shape and shows Rhythm, bit 0x2 keeps the rhythm and shows Shape; neither
    // or both show Both. Choices 0, 1 and 2 write 0x4, 0x2 and no bit, and the switch 0x80
    // survives each time.
    const std::vector<Case> cases = {
        {"bits 0x6 show Both; Both clears both", 0x86, "Both", 2, 0x80},
        {"no bits show Both", 0x80, "Both", 0, 0x84},
        {"the rhythm only keeps the shape", 0x84, "Rhythm", 1, 0x82},
        {"the shape only keeps the rhythm", 0x82, "Shape", 2, 0x80},
    };
    for (const Case& c : cases) {
        PanelWindow f(c.word);
        EXPECT_STREQ(f.controllers[2]->CurrentChoiceText(), c.shown) << c.what;
        f.controllers[2]->SetValueAndNotify(c.choice);
        EXPECT_EQ(f.phrase->autoRegeneration, c.after) << c.what;
    }
}

TEST(AutoRegenerationPanel, TheSwitchAndTheOccasionSetTheirBits)
{
    // Starts with all past-state bits set and nothing else, so a control that touched its
    // neighbours would show: the switch adds 0x80, the occasion 0x01, and clearing both returns to
    // 0x78.
    PanelWindow f(0x78);
    f.controllers[0]->SetValueAndNotify(1);
    EXPECT_EQ(f.phrase->autoRegeneration, 0xF8u);
    f.controllers[1]->SetValueAndNotify(1);
    EXPECT_EQ(f.phrase->autoRegeneration, 0xF9u);
    f.controllers[0]->SetValueAndNotify(0);
    f.controllers[1]->SetValueAndNotify(0);
    EXPECT_EQ(f.phrase->autoRegeneration, 0x78u);
}

TEST(AutoRegenerationPanel, TheNumbersGoIntoTheirBytes)
{
    struct Case {
        const char* what;
        int32 selector;
        int value;
        uint32 after;
    };
    // The interval is stored less one, so 100 becomes 99, or 0x63, while the initial counter is
    // stored as it is, 100 or 0x64. Fifteen past states are shifted left by three, 15 * 8 = 0x78,
    // beside the switch 0x80. The current counter in the top byte stays 5.
    const std::vector<Case> cases = {
        {"every 1 stores 0", 0, 1, 0x05000280},
        {"every 100 stores 99", 0, 100, 0x05630280},
        {"initial counter 100", 1, 100, 0x05046480},
        {"fifteen past states", 2, 15, 0x050402F8},
    };
    for (const Case& c : cases) {
        PanelWindow f(0x05040280);
        f.choose(c.selector, c.value);
        EXPECT_EQ(f.phrase->autoRegeneration, c.after) << c.what;
    }
}

TEST(AutoRegenerationPanel, ResetRestartsTheCounterOfThisPhraseOrOfAll)
{
    PanelWindow f(0x02000780); // current 2, initial 7
    f.click("Reset");
    // Reset copies the initial counter, 7, into the top byte and leaves the lower three bytes
    // alone.
    EXPECT_EQ(f.phrase->autoRegeneration, 0x07000780u);
    EXPECT_STREQ(f.counterText(), "7");
    EXPECT_EQ(f.other->autoRegeneration, 0x0301B9u) << "only this phrase";

    // Written behind the panel's back, so the 5 shown afterwards can only come from the phrase's
    // word as it is at the click.
    f.phrase->autoRegeneration = 0x02000580;
    f.click("['warn'] Reset All");
    EXPECT_EQ(f.phrase->autoRegeneration, 0x05000580u);
    // Each phrase restarts from its own initial counter: this one from 1, the other from 5.
    EXPECT_EQ(f.other->autoRegeneration, 0x010301B9u);
    EXPECT_STREQ(f.counterText(), "5");
}

TEST(AutoRegenerationPanel, DisableAllSwitchesEveryPhraseOffKeepingTheRest)
{
    PanelWindow f(0x070203FF);
    f.click("['warn'] Disable All");
    EXPECT_EQ(f.controllers[0]->Value(), 0);
    // Only bit 0x80 is cleared, 0xFF becoming 0x7F here and 0xB9 becoming 0x39 in the other
    // phrase, so counters and choices are still there when a phrase is switched on again.
    EXPECT_EQ(f.phrase->autoRegeneration, 0x0702037Fu);
    EXPECT_EQ(f.other->autoRegeneration, 0x030139u);
}

} // namespace
