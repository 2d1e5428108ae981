// The value selector: its texts and the widest text over the five value types, bindings,
// and its gestures on a test window with a scripted mouse: the arrow hold and its
// quickening repeat, the secondary range drag, the plain style's vertical drag and value
// menu, the wheel and its throttle shared per value type, and typed entry through the
// window's flying text field, each telling its handlers as the gesture requires.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/DataItem.h"
#include "tests/values/ValueSelectorTestSupport.h"
#include "ui/KeyCodes.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIPopUp.h"

namespace {

template <class T> struct Counts {
    int32 changes = 0;
    int32 finishes = 0;
    std::vector<T> changedTo;
    void attach(UIValueSelector<T>* selector)
    {
        selector->SetChangeHandler([this](UIValueSelector<T>* s) {
            changes++;
            changedTo.push_back(s->Value());
        });
        selector->finishedHandler = [this](UIValueSelector<T>*) { finishes++; };
    }
};

template <class T>
std::string shown(uint32 flags, T minimum, T maximum, T step, const char* format, const char* unit, T value)
{
    UIValueSelector<T> selector(flags);
    selector.SetRange(minimum, maximum, step, step, format, unit);
    selector.SetValue(value);
    return selector.Label();
}

TEST(ValueSelector, ValueTextsInEveryType)
{
    constexpr uint32 plural = UIValueSelector<int>::VALUE_PLURAL_UNIT;
    EXPECT_EQ(shown<int>(0, 10, 2000, 1, "%d", "Pixels", 120), "120 Pixels");
    EXPECT_EQ(shown<int>(plural, -20, 20, 1, "%d", "Pixel", 1), "1 Pixel");
    EXPECT_EQ(shown<int>(plural, -20, 20, 1, "%d", "Pixel", -1), "-1 Pixel");
    EXPECT_EQ(shown<int>(plural, -20, 20, 1, "%d", "Pixel", 2), "2 Pixels");
    EXPECT_EQ(shown<float>(plural, 0, 10, 0.5f, "%.1f", "Beat", 1.0f), "1.0 Beat");
    EXPECT_EQ(shown<float>(0, 0, 1, 0.001f, "%.3p", nullptr, 0.25f), "25.000");
    EXPECT_EQ(shown<unsigned>(0, 1, 12, 1, "%02d", nullptr, 5u), "05");
    EXPECT_EQ(shown<unsigned>(0, 0, 4000000000u, 1, "%u", nullptr, 3999999999u), "3999999999");
    // Past 2^24 every digit stays.
    EXPECT_EQ(shown<int>(0, 0, 100000000, 1, "%d", nullptr, 16777217), "16777217");
    EXPECT_EQ(shown<long long>(0, 0, std::numeric_limits<long long>::max(), 1, "%lld", nullptr,
                  9007199254740993LL),
        "9007199254740993");
    EXPECT_EQ(shown<double>(0, 0, 1, 0.00001, "%.5f", nullptr, 0.12345), "0.12345");

    // Range and step: rounding comes first, then the clamp.
    EXPECT_EQ(shown<int>(0, 10, 2000, 3, "%d", nullptr, 10), "12");
    EXPECT_EQ(shown<int>(0, 10, 2000, 3, "%d", nullptr, 1999), "2000");
    EXPECT_EQ(shown<int>(0, 10, 2000, 1, "%d", nullptr, 5), "10");
    EXPECT_EQ(shown<int>(0, 100, 0, 1, "%d", nullptr, 150), "100"); // swapped bounds
    EXPECT_EQ(shown<int>(0, 100, 0, 1, "%d", nullptr, -5), "0");
    EXPECT_EQ(shown<unsigned>(0, 1, 31, 1, "%d", nullptr, 0u), "1");
}

TEST(ValueSelector, WidestTextAndARangeWithoutValue)
{
    UIValueSelector<int> pixels(0);
    pixels.SetRange(10, 2000, 1, 1, "%d", "Pixels");
    EXPECT_STREQ(pixels.Label(), "2000 Pixels"); // until the first SetValue
    UIValueSelector<int> counted(UIValueSelector<int>::VALUE_PLURAL_UNIT);
    counted.SetRange(1, 20, 1, 1, "%d", "Pixel");
    EXPECT_STREQ(counted.WidestText().String(), "20 Pixels");
    UIValueSelector<int> negative(0);
    negative.SetRange(-1000, 5, 1, 1, "%d", nullptr);
    EXPECT_STREQ(negative.WidestText().String(), "-1000");

    // A new range leaves an out-of-range value in place, rounded to the new step.
    UIValueSelector<int> selector(0);
    selector.SetRange(0, 100, 1, 1, "%d", nullptr);
    selector.SetValue(97);
    selector.SetRange(0, 10, 5, 5, "%d", nullptr);
    EXPECT_EQ(selector.Value(), 100); // a remainder of 2 of 5 rounds away from zero
}

// Custom texts: the walk from the minimum takes a non-positive increment as 1, stops where
// the next value would not grow, and visits at most 4,096 values plus the maximum.
TEST(ValueSelector, WidestCustomTextWalksAreBounded)
{
    struct Walk {
        long long minimum, maximum, increment;
        int32 maximumVisits;
        long long widest;
    };
    const std::vector<Walk> walks = {
        {0, 10, 0, 12, 10},
        {0, 10, -3, 12, 10},
        {5, 9, 1, 6, 5}, // of equal lengths the first wins
        {0, 2147483648LL, 1, 4097, 2147483648LL},
        {std::numeric_limits<long long>::max() - 12, std::numeric_limits<long long>::max(), 5, 5,
            std::numeric_limits<long long>::max() - 12},
    };
    for (const Walk& w : walks) {
        UIValueSelector<long long> selector(UIValueSelector<long long>::VALUE_CUSTOM_TEXTS);
        int32 visits = 0;
        selector.textFunction = [&visits](long long v) {
            visits++;
            return PString::Format("%lld", v);
        };
        selector.SetRange(w.minimum, w.maximum, 1, w.increment, "", nullptr);
        visits = 0;
        EXPECT_STREQ(selector.WidestText().String(), PString::Format("%lld", w.widest).String());
        EXPECT_LE(visits, w.maximumVisits) << w.maximum;
    }
    UIValueSelector<unsigned> months(UIValueSelector<unsigned>::VALUE_CUSTOM_TEXTS);
    const char* names[] = {"", "Jan", "February", "Mar"};
    months.textFunction = [&names](unsigned v) { return PString(names[v % 4]); };
    months.SetRange(1, 3, 1, 1, "", nullptr);
    EXPECT_STREQ(months.WidestText().String(), "February");
}

TEST(ValueSelector, ValuesReachTheBindingsRoundedAndClamped)
{
    int32 variable = 0;
    int32 stored = 7;
    DataItem item(&stored);
    int32 told = 0;
    item.AddListener([&told](DataItem*) { told++; });
    UIValueSelector<int> selector(0);
    selector.SetRange(0, 100, 5, 1, "%d", nullptr);
    selector.boundVariable = &variable;
    selector.boundDataItem = &item;
    selector.SetValue(1234);
    EXPECT_EQ(variable, 100);
    EXPECT_EQ(stored, 100);
    EXPECT_EQ(told, 1);
    // The value read is the data item's.
    item.SetInt32(42);
    EXPECT_EQ(selector.Value(), 42);
    selector.SetValue(43); // rounded to 45
    EXPECT_EQ(stored, 45);

    double real = 0;
    UIValueSelector<double> precise(0);
    precise.SetRange(0, 1, 0.1, 0.1, "%.1f", nullptr);
    precise.boundVariable = &real;
    precise.SetValue(0.26);
    EXPECT_DOUBLE_EQ(real, 0.3);
}

// The hold steps at the press, then after waits of 200, 190 ... 60 ms and then every
// 50 ms: read from the polls the tracking loop makes between steps (one per 10 ms of the
// wait the step returned, and one more).
TEST(ValueSelector, HoldingAnArrowStepsFasterAndFaster)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<int>(UIValueSelector<int>::VALUE_LIVE_NOTIFICATION), 40, 160);
    selector->SetRange(0, 1000, 1, 1, "%d", nullptr);
    selector->SetValue(100);
    std::vector<int32> pollsAtStep;
    int32 finishes = 0;
    selector->SetChangeHandler([&](UIValueSelector<int>*) { pollsAtStep.push_back(f.window->polls.load()); });
    selector->finishedHandler = [&](UIValueSelector<int>*) { finishes++; };

    std::vector<int32> waits;
    for (int32 wait = 200; wait >= 60; wait -= 10)
        waits.push_back(wait);
    waits.push_back(50);
    waits.push_back(50);
    int32 held = 1;
    for (int32 wait : waits)
        held += wait / 10 + 1;
    const PRect frame = selector->Frame();
    const PPoint upper(frame.right - 3, frame.top + 2);
    std::vector<std::pair<PPoint, int32>> script(size_t(held), {upper, 1});
    script.push_back({upper, 0});
    f.window->ScriptMouse(script);
    f.window->polls = 0;
    selector->MouseDown(upper, 1, 1, 0);

    ASSERT_GE(pollsAtStep.size(), waits.size() + 1);
    EXPECT_EQ(selector->Value(), 100 + int32(waits.size()) + 1);
    for (size_t i = 0; i < waits.size(); i++)
        EXPECT_EQ((pollsAtStep[i + 1] - pollsAtStep[i] - 1) * 10, waits[i]) << "wait " << i;
    // Live steps, then the end of the hold: one more change and the finished handler.
    EXPECT_EQ(pollsAtStep.size(), waits.size() + 2);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(selector->ArrowState(), 0);

    // The lower half steps down.
    f.window->ScriptMouse({{upper, 1}, {upper, 0}});
    selector->MouseDown(PPoint(upper.x, frame.bottom - 2), 1, 1, 0);
    EXPECT_EQ(selector->Value(), 100 + int32(waits.size()));
}

TEST(ValueSelector, AHoldThatCannotMoveTellsNobody)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<unsigned>(0), 40, 160);
    selector->SetRange(0, 23, 1, 1, "%02d", nullptr);
    selector->SetValue(0u);
    Counts<unsigned> counts;
    counts.attach(selector);
    const PRect frame = selector->Frame();
    const PPoint lower(frame.right - 3, frame.bottom - 2);
    f.window->ScriptMouse({{lower, 1}, {lower, 1}, {lower, 0}});
    selector->MouseDown(lower, 1, 1, 0);
    // "Hours" at 0 stays at 0 instead of wrapping to 23.
    EXPECT_EQ(selector->Value(), 0u);
    EXPECT_EQ(counts.changes, 0);
    EXPECT_EQ(counts.finishes, 0);
    // A hold that moved the value tells each handler once at its end.
    f.window->ScriptMouse({{lower, 1}, {lower, 0}});
    selector->MouseDown(PPoint(lower.x, frame.top + 2), 1, 1, 0);
    EXPECT_EQ(counts.changes, 1);
    EXPECT_EQ(counts.finishes, 1);
}

TEST(ValueSelector, TheSecondaryButtonSweepsTheRange)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<int>(0), 40, 160);
    selector->SetRange(0, 1000, 1, 1, "%d", nullptr);
    struct Drag {
        PPoint to;
        int32 expected;
    };
    const PPoint start(60, 50);
    for (const Drag& drag : std::vector<Drag>{{PPoint(160, 50), 1000}, {PPoint(60, 150), 450},
             {PPoint(60, -50), 550}, {PPoint(-100, 60), 0}}) {
        selector->SetValue(500);
        Counts<int> counts;
        counts.attach(selector);
        f.window->ScriptMouse({{start, 2}, {start, 2}, {drag.to, 2}, {drag.to, 0}});
        selector->MouseDown(start, 2, 1, 0);
        EXPECT_EQ(selector->Value(), drag.expected) << drag.to.x << "," << drag.to.y;
        EXPECT_EQ(counts.changes, 1); // without live notification: once at the end
        EXPECT_EQ(counts.finishes, 1);
    }
    // An unsigned field dragged below zero stops at its minimum.
    auto* day = f.place(new UIValueSelector<unsigned>(UIValueSelector<unsigned>::VALUE_LIVE_NOTIFICATION), 80, 160);
    day->SetRange(1, 31, 1, 1, "%d", nullptr);
    day->SetValue(3u);
    Counts<unsigned> dayCounts;
    dayCounts.attach(day);
    f.window->ScriptMouse({{start, 2}, {start, 2}, {PPoint(-140, 50), 2}, {PPoint(-140, 50), 0}});
    day->MouseDown(PPoint(60, 90), 2, 1, 0);
    EXPECT_EQ(day->Value(), 1u);
    EXPECT_EQ(dayCounts.changes, 2); // live, then at the end
    // No secondary drag: the press does nothing.
    auto* fixed = f.place(new UIValueSelector<int>(UIValueSelector<int>::VALUE_NO_SECONDARY_DRAG), 120, 160);
    fixed->SetRange(0, 1000, 1, 1, "%d", nullptr);
    fixed->SetValue(500);
    f.window->ScriptMouse({{start, 2}, {PPoint(160, 50), 2}, {PPoint(160, 50), 0}});
    fixed->MouseDown(PPoint(60, 130), 2, 1, 0);
    EXPECT_EQ(fixed->Value(), 500);
}

TEST(ValueSelector, ThePlainStyleDragsVertically)
{
    ValueWindowFixture f;
    constexpr uint32 plain = UIValueSelector<int>::VALUE_PLAIN_STYLE;
    auto* selector = f.place(new UIValueSelector<int>(plain), 40, 100);
    selector->SetRange(0, 100, 1, 1, "%d", nullptr);
    struct Drag {
        float up;
        uint32 modifiers;
        int32 expected;
    };
    const PPoint press(30, 50);
    for (const Drag& drag : std::vector<Drag>{{12, 0, 53}, {-12, 0, 47}, {20, 1, 51}, {400, 0, 100}}) {
        selector->SetValue(50);
        Counts<int> counts;
        counts.attach(selector);
        const PPoint to(press.x, press.y - drag.up);
        f.window->ScriptMouse({{press, 1}, {to, 1}, {to, 0}});
        selector->MouseDown(press, 1, 1, drag.modifiers);
        EXPECT_EQ(selector->Value(), drag.expected) << drag.up;
        EXPECT_EQ(counts.changes, 1); // after each move
        EXPECT_EQ(counts.finishes, 1);
    }
    // With a percent format a hundredth per 4 pixels.
    auto* level = f.place(new UIValueSelector<float>(plain), 80, 100);
    level->SetRange(0, 1, 0.001f, 0.01f, "%.3p", nullptr);
    level->SetValue(0.5f);
    const PPoint at(30, 90);
    f.window->ScriptMouse({{at, 1}, {PPoint(30, 82), 1}, {PPoint(30, 82), 0}});
    level->MouseDown(at, 1, 1, 0);
    EXPECT_NEAR(level->Value(), 0.52f, 1e-6f);
    EXPECT_STREQ(level->Label(), "52.000");
    // Swapped bounds: presses are ignored.
    selector->SetRange(100, 0, 1, 1, "%d", nullptr);
    selector->SetValue(50);
    f.window->ScriptMouse({{press, 1}, {PPoint(30, 0), 1}, {PPoint(30, 0), 0}});
    selector->MouseDown(press, 1, 1, 0);
    EXPECT_EQ(selector->Value(), 50);
}

TEST(ValueSelector, ThePlainStylesValueMenu)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<unsigned>(UIValueSelector<unsigned>::VALUE_PLAIN_STYLE), 40, 100);
    selector->SetRange(1970, 2033, 1, 1, "%d", nullptr);
    selector->SetValue(2000u);
    selector->menuBuilder = [](UIPopUp* menu) {
        for (int32 year : {1999, 2024, -5})
            menu->AddItem(new UIMenuItem(PString::Format("%d", year).String(), DataItem(year)));
    };
    Counts<unsigned> counts;
    counts.attach(selector);
    f.window->ChooseIndex(1);
    selector->MouseDown(PPoint(20, 45), 2, 1, 0);
    EXPECT_EQ(f.window->menus, 1);
    EXPECT_EQ(f.window->shown, (std::vector<std::string>{"1999", "2024", "-5"}));
    EXPECT_EQ(f.window->menuPoint, selector->Frame().LeftBottom());
    EXPECT_EQ(selector->Value(), 2024u);
    EXPECT_EQ(counts.changes, 1);
    EXPECT_EQ(counts.finishes, 0);
    // A negative value is brought into the type's range first: the minimum.
    f.window->ChooseIndex(2);
    selector->MouseDown(PPoint(20, 45), 1, 2, 0);
    EXPECT_EQ(selector->Value(), 1970u);
    // Dismissed: nothing.
    f.window->chooser = nullptr;
    selector->MouseDown(PPoint(20, 45), 2, 1, 0);
    EXPECT_EQ(counts.changes, 2);
}

int64 sWheelNow = 0;
int64 wheelNow()
{
    return sWheelNow;
}

TEST(ValueSelector, WheelNotchesAndTheSharedThrottle)
{
    ValueWindowFixture f;
    UIElement::SetWheelClock(wheelNow);
    auto* first = f.place(new UIValueSelector<int>(0), 40, 160);
    auto* second = f.place(new UIValueSelector<int>(0), 80, 160);
    auto* other = f.place(new UIValueSelector<float>(0), 120, 160);
    for (auto* selector : {first, second}) {
        selector->SetRange(0, 100, 1, 5, "%d", nullptr);
        selector->SetValue(50);
    }
    other->SetRange(0, 100, 1, 5, "%.0f", nullptr);
    other->SetValue(50);
    Counts<int> counts;
    counts.attach(first);

    // A notch: one increment, the change handler, then the finished handler after the pause;
    // the highlighted triangle is back to rest at the end.
    first->MouseWheel(PPoint(30, 50), 1, 0);
    EXPECT_EQ(first->Value(), 55);
    EXPECT_EQ(counts.changes, 1);
    EXPECT_EQ(counts.finishes, 1);
    EXPECT_EQ(first->ArrowState(), 0);
    first->MouseWheel(PPoint(30, 50), -1, 0);
    EXPECT_EQ(first->Value(), 50);
    first->MouseWheel(PPoint(30, 50), 0, 0); // no step, still told
    EXPECT_EQ(first->Value(), 50);
    EXPECT_EQ(counts.changes, 3);
    first->MouseWheel(PPoint(300, 50), 1, 0); // outside the face
    EXPECT_EQ(counts.changes, 3);

    sWheelNow = 1000;
    first->MouseWheelXY(PPoint(30, 50), 0, 1, 0);
    EXPECT_EQ(first->Value(), 55);
    sWheelNow = 1020; // 20 ms later: dropped, also for another selector of the type
    first->MouseWheelXY(PPoint(30, 50), 0, 1, 0);
    second->MouseWheelXY(PPoint(30, 90), 0, 1, 0);
    EXPECT_EQ(first->Value(), 55);
    EXPECT_EQ(second->Value(), 50);
    other->MouseWheelXY(PPoint(30, 130), 1, 0, 0); // another type keeps its own time
    EXPECT_FLOAT_EQ(other->Value(), 55.0f);
    sWheelNow = 1030;
    second->MouseWheelXY(PPoint(30, 90), 1, 1, 0);
    EXPECT_EQ(second->Value(), 55);
    UIElement::SetWheelClock(nullptr);

    // The plain style steps up for a delta of 0 and down for a negative one.
    auto* plain = f.place(new UIValueSelector<int>(UIValueSelector<int>::VALUE_PLAIN_STYLE), 160, 100);
    plain->SetRange(0, 10, 1, 1, "%d", nullptr);
    plain->SetValue(5);
    plain->MouseWheel(PPoint(15, 165), 0, 0);
    EXPECT_EQ(plain->Value(), 6);
    plain->MouseWheel(PPoint(15, 165), -3, 0);
    EXPECT_EQ(plain->Value(), 5);
}

// Typing: a press on the face opens the window's text field holding the value without its
// unit; Enter sets the typed value, Escape or an empty text leave it.
TEST(ValueSelector, TypedEntryThroughTheFlyingField)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<unsigned>(0), 40, 160);
    selector->SetRange(1, 300, 1, 1, "%d", "Pixels");
    selector->SetValue(120u);
    Counts<unsigned> counts;
    counts.attach(selector);
    struct Typing {
        const char* text;
        int32 key;
        unsigned expected;
        int32 told;
    };
    for (const Typing& t : std::vector<Typing>{{"250", kKeyReturn, 250, 1}, {"77", kKeyEscape, 250, 0},
             {"", kKeyReturn, 250, 0}, {"1e20", kKeyReturn, 300, 1}, {"-5", kKeyReturn, 1, 1},
             {"abc", kKeyReturn, 1, 1}}) {
        const int32 before = counts.changes;
        selector->MouseDown(PPoint(20, 45), 1, 1, 0);
        ASSERT_NE(f.window->FlyingTextControl(), nullptr) << t.text;
        f.window->PressKey(kKeyBackspace);
        f.window->TypeText(t.text);
        f.window->PressKey(t.key);
        EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
        EXPECT_EQ(selector->Value(), t.expected) << t.text;
        EXPECT_EQ(counts.changes - before, t.told) << t.text;
    }
    EXPECT_EQ(counts.finishes, counts.changes);
    // The editor starts with the value alone, all of it selected.
    selector->MouseDown(PPoint(20, 45), 1, 2, 0);
    EXPECT_EQ(f.window->FlyingText(), PString("1"));
    f.window->PressKey(kKeyEscape);

    // Double-click editing: a single click does nothing.
    auto* careful = f.place(new UIValueSelector<int>(UIValueSelector<int>::VALUE_DOUBLE_CLICK_EDITING), 80, 160);
    careful->SetRange(0, 10, 1, 1, "%d", nullptr);
    careful->MouseDown(PPoint(20, 85), 1, 1, 0);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    careful->MouseDown(PPoint(20, 85), 1, 2, 0);
    EXPECT_NE(f.window->FlyingTextControl(), nullptr);
    f.window->PressKey(kKeyEscape);
}

// A selector taken out of its window while its editor is open closes the editor; nothing
// typed afterwards reaches it.
TEST(ValueSelector, RemovingTheSelectorClosesItsEditor)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<int>(0), 40, 160);
    selector->SetRange(0, 500, 1, 1, "%d", nullptr);
    selector->SetValue(10);
    int32 told = 0;
    selector->SetChangeHandler([&told](UIValueSelector<int>*) { told++; });
    selector->MouseDown(PPoint(20, 45), 1, 1, 0);
    ASSERT_NE(f.window->FlyingTextControl(), nullptr);
    f.root->RemoveChild(selector, false);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    f.window->TypeText("99");
    f.window->PressKey(kKeyReturn);
    EXPECT_EQ(told, 0);

    // Detached without being deleted: the same.
    auto* kept = f.place(new UIValueSelector<int>(0), 40, 160);
    kept->SetRange(0, 500, 1, 1, "%d", nullptr);
    kept->SetValue(10);
    kept->MouseDown(PPoint(20, 45), 1, 1, 0);
    ASSERT_NE(f.window->FlyingTextControl(), nullptr);
    f.root->DetachChild(kept, false);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    EXPECT_EQ(kept->Value(), 10);
    delete kept;
}

// A change handler that deletes its selector in the middle of a wheel step: the selector
// touches nothing of itself afterwards (ASan would see it).
TEST(ValueSelector, AHandlerMayRemoveItsSelector)
{
    ValueWindowFixture f;
    auto* selector = f.place(new UIValueSelector<int>(UIValueSelector<int>::VALUE_LIVE_NOTIFICATION), 40, 160);
    selector->SetRange(0, 500, 1, 1, "%d", nullptr);
    selector->SetValue(10);
    selector->SetChangeHandler([&f](UIValueSelector<int>* s) { f.root->RemoveChild(s, false); });
    selector->MouseWheel(PPoint(20, 45), 1, 0);
    EXPECT_EQ(f.root->CountChildren(), 0);

    auto* held = f.place(new UIValueSelector<int>(UIValueSelector<int>::VALUE_LIVE_NOTIFICATION), 40, 160);
    held->SetRange(0, 500, 1, 1, "%d", nullptr);
    held->SetValue(10);
    held->SetChangeHandler([&f](UIValueSelector<int>* s) { f.root->RemoveChild(s, false); });
    const PPoint upper(held->Frame().right - 3, 42);
    f.window->ScriptMouse({{upper, 1}, {upper, 1}, {upper, 1}, {upper, 0}});
    held->MouseDown(upper, 1, 1, 0);
    EXPECT_EQ(f.root->CountChildren(), 0);
}

} // namespace
