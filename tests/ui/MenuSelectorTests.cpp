// The menu selector: tables of notes and numerals, the 128-entry limit, exact and nearest
// lookups, stepping over separators, labels from caller formats (checked before use), the
// step arrows and their repeat, the entry menu, typing a value and the wheel.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/MenuTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIMenuSelector.h"
#include "ui/widgets/UIPopUp.h"

namespace {

struct Fixture : MenuWindowFixture {
    UIMenuSelector* add(UIMenuSelector* selector) { return place(selector, 40, 240); }
};

std::vector<std::string> names(const UIMenuSelector& selector)
{
    std::vector<std::string> result;
    for (int32 i = 0; i < selector.CountEntries(); i++)
        result.push_back(selector.EntryAt(i).name.String());
    return result;
}

std::vector<int32> values(const UIMenuSelector& selector)
{
    std::vector<int32> result;
    for (int32 i = 0; i < selector.CountEntries(); i++)
        result.push_back(selector.EntryAt(i).intValue);
    return result;
}

std::atomic<int32> sCallbacks{0};
std::atomic<int32> sLastArgument{-1};
void countCallback(UIMenuSelector*, int32 value)
{
    sCallbacks++;
    sLastArgument.store(value);
}

} // namespace

TEST(MenuSelector, NotesAndNumeralsFillTheTable)
{
    UIMenuSelector selector("Key", nullptr, nullptr, 0, UIMenuSelectorHandler());
    selector.SetNoteRange(60, 62, 0, UIMenuSelector::kSharps);
    EXPECT_EQ(names(selector), (std::vector<std::string>{"C4", "C#4", "D4"}));
    EXPECT_EQ(values(selector), (std::vector<int32>{60, 61, 62}));
    EXPECT_EQ(selector.Kind(), UIMenuSelector::kIntegerEntries);
    EXPECT_NE(selector.SelectorFlags() & UIMenuSelector::SELECTOR_ENTRIES_UPWARDS, 0u);

    struct Note {
        int32 note;
        int32 spelling;
        const char* name;
    };
    for (const Note& n : std::vector<Note>{{0, 1, "C-1"}, {127, 1, "G9"}, {61, 0, "C#4/Db4"},
             {61, 2, "Db4"}, {70, 2, "Bb4"}, {64, 0, "E4"}})
        EXPECT_STREQ(UIMenuSelector::NoteName(n.note, n.spelling).String(), n.name) << n.note;

    selector.ClearEntries();
    selector.AddPitchClasses(UIMenuSelector::kSharpsAndFlats);
    ASSERT_EQ(selector.CountEntries(), 12);
    EXPECT_STREQ(selector.EntryAt(1).name.String(), "C#/Db");
    EXPECT_EQ(selector.EntryAt(11).intValue, 11);

    selector.ClearEntries();
    selector.AddRomanNumeralsWithFlats(2);
    EXPECT_EQ(names(selector), (std::vector<std::string>{"bI", "I", "bII", "II"}));
    EXPECT_EQ(values(selector), (std::vector<int32>{-102, -2, -103, -3}));
    selector.ClearEntries();
    selector.AddRomanNumerals();
    EXPECT_EQ(selector.EntryAt(11).intValue, -13);
    EXPECT_STREQ(selector.EntryAt(11).name.String(), "XII");
    selector.AddRomanNumeralsByIndex();
    EXPECT_EQ(selector.EntryAt(12).intValue, 0);
}

TEST(MenuSelector, TheTableHoldsAHundredAndTwentyEightEntries)
{
    UIMenuSelector selector("", nullptr, nullptr, 0, UIMenuSelectorHandler());
    for (int32 i = 0; i < 128; i++)
        ASSERT_TRUE(selector.AddIntEntry(PString::Format("%d", i).String(), i));
    EXPECT_FALSE(selector.AddIntChoice("one too many", 128, nullptr));
    EXPECT_EQ(selector.CountEntries(), 128);
    selector.SetNoteRange(0, 200, 0, 1);
    EXPECT_EQ(selector.CountEntries(), 128);
    // Names are cut to 127 bytes.
    selector.ClearEntries();
    selector.AddIntEntry(std::string(300, 'x').c_str(), 1);
    EXPECT_EQ(selector.EntryAt(0).name.Length(), 127);
}

TEST(MenuSelector, NearestEntriesAndStepping)
{
    struct Case {
        std::vector<int32> entries;
        int32 value;
        int32 expected;
    };
    // The nearest entry, the earlier of two equally near ones.
    for (const Case& c : std::vector<Case>{{{0, 5, 10}, 9, 2}, {{10, 20, 30}, 25, 1},
             {{10, 20, 30}, 20, 1}, {{10, 20, 30}, -50, 0}, {{0, 5, 10}, 4, 1}}) {
        UIMenuSelector selector("Step", nullptr, nullptr, 0, UIMenuSelectorHandler());
        for (int32 v : c.entries)
            selector.AddIntChoice(PString::Format("%d", v).String(), v, nullptr);
        selector.SelectNearestInt(c.value);
        EXPECT_EQ(selector.Current(), c.expected) << c.value;
        EXPECT_STREQ(selector.Label(),
            PString::Format("Step: %d", c.entries[size_t(c.expected)]).String());
    }

    // Stepping skips separators and disabled entries and stops at the ends; without
    // 0x100 the upper arrow goes back through the table.
    UIMenuSelector degrees("Degree", nullptr, nullptr, 0, UIMenuSelectorHandler());
    degrees.AddIntChoice("I", 1, nullptr);
    degrees.AddIntChoice("-", 0, nullptr);
    degrees.AddIntChoice("-II", 2, nullptr);
    degrees.AddIntChoice("III", 3, "third");
    degrees.SetIntValue(1);
    degrees.Decrement();
    EXPECT_EQ(degrees.Current(), 3);
    EXPECT_STREQ(degrees.Label(), "Degree: third");
    EXPECT_EQ(degrees.IntValue(), 3);
    degrees.Decrement();
    EXPECT_EQ(degrees.Current(), 3);
    degrees.Increment();
    EXPECT_EQ(degrees.Current(), 0);
    degrees.Increment();
    EXPECT_EQ(degrees.Current(), 0);
}

TEST(MenuSelector, IntegerAndFloatLabelsTakeOnlySafeFormats)
{
    struct Case {
        const char* caption;
        const char* valueCaption;
        uint32 flags;
        bool showSign;
        int32 value;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"Gain", nullptr, 0, true, 3, "Gain: +3"},
        {"Gain", nullptr, 0, false, 250, "Gain: 100"}, // clamped
        {"Gain", "Gain %d dB (%+d)", 0x200, false, -4, "Gain -4 dB (-4)"},
        {"", "%03d", 0x200, false, 7, "007"},
        {"", nullptr, 0, true, -7, "-7"},
        // Formats that could read what was never passed fall back to the plain one.
        {"Gain", "%s dB", 0x200, false, 5, "Gain: 5"},
        {"Gain", "%d %d %d", 0x200, false, 5, "Gain: 5"},
        {"", "%d and %d", 0x200, false, 5, "5"},
        {"Gain", "%ld", 0x200, false, 5, "Gain: 5"},
        {"Gain", "%*d", 0x200, false, 5, "Gain: 5"},
        {"Gain", "100%% %x", 0x200, false, 10, "100% a"},
    };
    for (const Case& c : cases) {
        UIMenuSelector selector(c.caption, c.valueCaption, nullptr, c.flags,
            UIMenuSelectorHandler());
        selector.SetIntRange(-10, 100, 1, c.showSign);
        selector.SetIntValue(c.value);
        EXPECT_STREQ(selector.Label(), c.label) << c.valueCaption;
    }
    // An entry of the value names it.
    UIMenuSelector named("Mode", nullptr, nullptr, 0, UIMenuSelectorHandler());
    named.SetIntRange(0, 10, 1, false);
    named.AddIntEntry("Off", 0);
    named.SetIntValue(0);
    EXPECT_STREQ(named.Label(), "Mode: Off");
    EXPECT_EQ(named.Current(), 0);
    named.SetIntValue(4);
    EXPECT_EQ(named.Current(), -1);

    UIMenuSelector level("Level", nullptr, nullptr, 0, UIMenuSelectorHandler());
    level.SetFloatRange(0, 2, 0.25f, "%.1f%n", true);
    level.SetFloatValue(1.5f);
    EXPECT_STREQ(level.Label(), "Level: 1.50");
    level.SetFloatRange(0, 2, 0.25f, "%.1f", true);
    level.SetFloatValue(5);
    EXPECT_STREQ(level.Label(), "Level: 2.0");
    level.Decrement(); // rounded up first, then one step down
    EXPECT_FLOAT_EQ(level.FloatValue(), 1.75f);
    level.Increment(); // rounded down first
    EXPECT_FLOAT_EQ(level.FloatValue(), 1.25f);
}

TEST(MenuSelector, AMissingItemIsGuarded)
{
    UIMenuSelector selector("Out", nullptr, nullptr, 0, UIMenuSelectorHandler());
    selector.SetCaption("Output", "Out");
    selector.SetIndex(3);
    EXPECT_STREQ(selector.Label(), "Out");
    selector.Menu()->AddItems("Main|Aux");
    selector.SetIndex(1);
    EXPECT_STREQ(selector.Label(), "Out: Aux");
    EXPECT_TRUE(selector.Menu()->ItemAt(1)->IsMarked());
    EXPECT_EQ(selector.CurrentEntryInt(), 0);
}

TEST(MenuSelector, HeldArrowsRepeatFasterAndTellOnceAtTheEnd)
{
    Fixture f;
    sCallbacks = 0;
    auto* selector = f.add(new UIMenuSelector("Tempo", nullptr, nullptr,
        UIMenuSelector::SELECTOR_STEP_ARROWS, countCallback));
    selector->SetIntRange(0, 300, 1, false);
    selector->SetIntValue(100);
    const PRect face = selector->FaceRect();
    // Held for 40 + 20 + 19 polls, released at the next: four steps.
    std::vector<std::pair<PPoint, int32>> script(79, {PPoint(), 1});
    script.push_back({PPoint(), 0});
    f.window->ScriptMouse(script);
    selector->MouseDown(PPoint(face.right - 5, face.top + 2), 1, 1, 0);
    EXPECT_EQ(selector->IntValue(), 104);
    EXPECT_EQ(sCallbacks.load(), 1);
    EXPECT_EQ(sLastArgument.load(), 0);
    // The lower half steps down.
    f.window->ScriptMouse({{PPoint(), 0}});
    selector->MouseDown(PPoint(face.right - 5, face.bottom - 2), 1, 1, 0);
    EXPECT_EQ(selector->IntValue(), 103);
    // At the limit nothing changes and nobody is told.
    selector->SetIntValue(300);
    selector->MouseDown(PPoint(face.right - 5, face.top + 2), 1, 1, 0);
    EXPECT_EQ(sCallbacks.load(), 2);
}

TEST(MenuSelector, TheEntryMenuChoosesAndTheWheelSteps)
{
    Fixture f;
    sCallbacks = 0;
    std::atomic<int32> changes{0};
    auto* selector = f.add(new UIMenuSelector("Key", nullptr, nullptr,
        UIMenuSelector::SELECTOR_PRESS_OPENS_ENTRIES, countCallback));
    selector->SetChangeHandler([&](UIMenuSelector*) { changes++; });
    selector->SetNoteRange(60, 64, 0, 1);
    selector->SelectNearestInt(60);
    f.window->chooser = [](UIPopUp* menu) {
        EXPECT_TRUE(menu->ItemAt(0)->IsMarked());
        return menu->ItemAt(2);
    };
    const PRect face = selector->FaceRect();
    selector->MouseDown(PPoint(face.left + 5, face.top + 5), 1, 1, 0);
    EXPECT_EQ(f.window->menus, 1);
    EXPECT_EQ(selector->Current(), 2);
    EXPECT_STREQ(selector->Label(), "Key: D4");
    EXPECT_EQ(selector->IntValue(), 62);
    EXPECT_EQ(changes.load(), 1);
    EXPECT_EQ(sCallbacks.load(), 1);
    // Entries upwards: the wheel up moves to the next note.
    selector->MouseWheel(PPoint(face.left + 5, face.top + 5), 1, 0);
    EXPECT_STREQ(selector->Label(), "Key: D#4");
    selector->MouseWheel(PPoint(face.left + 5, face.top + 5), -1, 0);
    selector->MouseWheel(PPoint(face.left + 5, face.top + 5), -1, 0);
    EXPECT_STREQ(selector->Label(), "Key: C#4");
    EXPECT_EQ(changes.load(), 4);
}

TEST(MenuSelector, TypingSetsAnIntegerInAnyBase)
{
    Fixture f;
    sCallbacks = 0;
    auto* selector = f.add(new UIMenuSelector("Channel", nullptr, nullptr, 0, countCallback));
    selector->SetIntRange(0, 64, 1, false);
    selector->SetIntValue(1);
    const PRect face = selector->FaceRect();
    std::thread press([&] { selector->MouseDown(PPoint(face.left + 5, face.top + 5), 1, 1, 0); });
    ASSERT_TRUE(WaitUntil([&] { return f.window->FlyingTextControl() != nullptr; }));
    EXPECT_EQ(f.window->FlyingText(), PString("Channel: 1"));
    f.window->PressKey(kKeyBackspace);
    f.window->TypeText("0x20");
    f.window->PressKey(kKeyReturn);
    press.join();
    EXPECT_EQ(selector->IntValue(), 32);
    EXPECT_STREQ(selector->Label(), "Channel: 32");
    EXPECT_EQ(sCallbacks.load(), 1);
    // Escape changes nothing and tells nobody.
    std::thread again([&] { selector->MouseDown(PPoint(face.left + 5, face.top + 5), 1, 1, 0); });
    ASSERT_TRUE(WaitUntil([&] { return f.window->FlyingTextControl() != nullptr; }));
    f.window->PressKey(kKeyEscape);
    again.join();
    EXPECT_EQ(selector->IntValue(), 32);
    EXPECT_EQ(sCallbacks.load(), 1);
}
