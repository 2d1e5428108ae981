// UISliderControl2 and UISliderPair on the test window with a scripted mouse: steps,
// the upright bar, the Shift drag, typed values, the two handles, the wheel and the value
// text function; the pair's three amounts, its handler and its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/values/SliderTestSupport.h"
#include "ui/KeyCodes.h"
#include "ui/platform/InputState.h"
#include "ui/values/UISliderControl.h"
#include "ui/values/UISliderControl2.h"
#include "ui/values/UISliderPair.h"

namespace {

// The coordinate helpers and the hand-written points below are all built from these numbers, so
// changing one moves the slider and the presses aimed at it together.
constexpr float kLeft = 10;
constexpr float kTop = 40;
constexpr float kWidth = 200;

// Collects the event codes of one slider in order. The handler keeps a pointer to the fixture, so
// the fixture has to stay where it was built.
struct Fixture : ValueWindow {
    std::vector<int32> events;

    UISliderControl2* slider(float minimum, float maximum, float step, uint32 options = 0)
    {
        auto* made = new UISliderControl2("", "%.2f", minimum, maximum, nullptr, nullptr, options);
        made->SetStep(step);
        // The code arrives as a uint8 and is widened without a sign, so 0x81 is stored as 129 and
        // compares equal to the 0x81 in the expected lists.
        made->SetChangeHandler([this](UISliderControl2*, uint8 event) { events.push_back(event); });
        // An upright bar is 20 wide and 100 high. point() assumes the horizontal 200-pixel bar, so
        // upright tests spell out their own points.
        const bool upright = (options & SLIDER_VERTICAL) != 0;
        return add(made, upright ? PRect(kLeft, kTop, kLeft + 20, kTop + 100)
                                 : PRect(kLeft, kTop, kLeft + kWidth, kTop + 20));
    }
    // Presses read (x - left) / width on this slider.
    static PPoint point(float fraction) { return PPoint(kLeft + fraction * kWidth, kTop + 5); }
};

TEST(SliderControl2, PressesSnapToTheStep)
{
    struct Case {
        float fraction;
        float value;
    };
    // Half a step rounds up.
    const Case cases[] = {{0.3f, 2.5f}, {0.4f, 5}, {0.1f, 0}, {0.125f, 2.5f}, {0.99f, 10}};
    for (const Case& c : cases) {
        Fixture f;
        UISliderControl2* control = f.slider(0, 10, 2.5f);
        f.drag(control, {Fixture::point(c.fraction)});
        EXPECT_FLOAT_EQ(control->Value(), c.value) << c.fraction;
        // The knob follows the snapped value and not the pointer: the press at 0.3 leaves it at
        // 0.25.
        EXPECT_FLOAT_EQ(control->Position(), c.value / 10) << c.fraction;
    }
    Fixture f;
    UISliderControl2* control = f.slider(0, 10, 2.5f);
    // Moving the knob by code snaps as a press does: 0.33 reads 3.3 and ends at 2.5. SetValue
    // below keeps the same 3.3.
    control->SetPosition(0.33f);
    EXPECT_FLOAT_EQ(control->Value(), 2.5f);
    control->SetValue(3.3f, 1); // values set by code are not snapped
    EXPECT_FLOAT_EQ(control->Value(), 3.3f);
}

// The bar spans y 40 to 140, so a press at y 130 reads (140 - 130) / 100 = 0.1, which is 10 of
// 100.
TEST(SliderControl2, UprightBarsRunFromTheBottom)
{
    Fixture f;
    UISliderControl2* control = f.slider(0, 100, 0, SLIDER_VERTICAL);
    // 10 pixels above the bottom of a 100-pixel bar.
    f.drag(control, {PPoint(kLeft + 10, kTop + 90)});
    EXPECT_FLOAT_EQ(control->Value(), 10);
    // A press and a release with no move between them: 1, then 2, and no 0.
    EXPECT_EQ(f.events, (std::vector<int32>{1, 2}));
    control->ResetPreferredSize();
    float width, height;
    control->GetPreferredSize(&width, &height);
    EXPECT_FLOAT_EQ(height, 100); // the frame's length
}

// With Shift the knob doesn't jump to the pointer. The presses lie on either side of the knob at
// 0.5, and both drags of 100 pixels must add 0.1 to it.
TEST(SliderControl2, ShiftDragsAThousandthPerPixel)
{
    for (float pressAt : {0.1f, 0.9f}) {
        Fixture f;
        UISliderControl2* control = f.slider(0, 100, 0);
        control->SetValue(50, 3);
        const PPoint press = Fixture::point(pressAt);
        f.drag(control, {press, press + PPoint(100, 0)}, 1, kModifierShift);
        EXPECT_FLOAT_EQ(control->Position(), 0.6f) << pressAt;
        EXPECT_EQ(f.events, (std::vector<int32>{0, 2})) << pressAt; // nothing at the press
    }
    // Upright, up is more.
    Fixture f;
    UISliderControl2* control = f.slider(0, 100, 0, SLIDER_VERTICAL);
    control->SetValue(50, 3);
    // 50 pixels up add 0.05. The rate doesn't depend on the bar's length: this bar is 100 pixels
    // long, the one above 200.
    f.drag(control, {PPoint(kLeft + 5, kTop + 80), PPoint(kLeft + 5, kTop + 30)}, 1,
        kModifierShift);
    EXPECT_FLOAT_EQ(control->Position(), 0.55f);
}

TEST(SliderControl2, TheReleaseIsReportedAfterAChangeOrWhenAsked)
{
    // The cast gives both entries the type uint32, since a braced list in a range loop needs a
    // single type.
    for (uint32 options : {0u, uint32(SLIDER_NOTIFY_UNCHANGED)}) {
        Fixture f;
        UISliderControl2* control = f.slider(0, 100, 0, options);
        control->SetValue(25, 3);
        // The press lands where the knob already is, so the value stays 25. The press is still
        // reported; the release needs the option.
        f.drag(control, {Fixture::point(0.25f)});
        const std::vector<int32> expected = options != 0 ? std::vector<int32>{1, 2}
                                                         : std::vector<int32>{1};
        EXPECT_EQ(f.events, expected) << options;
    }
}

TEST(SliderControl2, TypedValuesAreNotSnapped)
{
    Fixture f;
    UISliderControl2* control = f.slider(0, 10, 2.5f);
    // The last argument is the click count: 2 makes this a double click, which opens the text
    // field.
    f.drag(control, {Fixture::point(0.5f)}, 1, 0, 2);
    EXPECT_STREQ(f.window->FlyingText().String(), "-1234.50"); // never set yet
    f.window->TypeText("3.3");
    f.window->PressKey(kKeyReturn);
    EXPECT_FLOAT_EQ(control->Value(), 3.3f);
    EXPECT_FLOAT_EQ(control->Position(), 0.33f);
    // The two clicks report nothing themselves; the typed value is one event 2. UISliderControl
    // reports a typed value with 1 instead.
    EXPECT_EQ(f.events, (std::vector<int32>{2}));
}

TEST(SliderControl2, TwoHandles)
{
    Fixture f;
    UISliderControl2* control = f.slider(0, 100, 0);
    // The slider was made without options; setting two values switches SLIDER_TWO_VALUES on.
    control->SetValues(20, 60);
    EXPECT_NE(control->Options() & SLIDER_TWO_VALUES, 0u);
    // The bar is two pixels shorter for the handles: x = left + 1 + p x (width - 2).
    const auto at = [](float fraction) { return PPoint(kLeft + 1 + fraction * (kWidth - 2), kTop + 5); };
    // The handles stand at 0.2 and 0.6, so a press at 0.55 takes the nearer, upper one. Its events
    // carry the bit 0x80.
    f.drag(control, {at(0.55f), at(0.9f)});
    EXPECT_FLOAT_EQ(control->Value(), 20);
    EXPECT_FLOAT_EQ(control->Value2(), 90);
    EXPECT_EQ(f.events, (std::vector<int32>{0x81, 0x80, 0x82}));
    f.events.clear();
    // Now the handles are at 0.2 and 0.9 and the press takes the lower. Passing 90 on the way to
    // 95 moves the upper value too, which adds an 0x80 after the 0; the release is a plain 2
    // because the lower handle is the one held.
    f.drag(control, {at(0.3f), at(0.95f)}); // the lower handle pushes the upper one along
    EXPECT_FLOAT_EQ(control->Value(), 95);
    EXPECT_FLOAT_EQ(control->Value2(), 95);
    EXPECT_EQ(f.events, (std::vector<int32>{1, 0, 0x80, 2}));
}

TEST(SliderControl2, TheWheelStepsOrSlides)
{
    Fixture f;
    UISliderControl2* stepped = f.slider(0, 10, 2.5f);
    stepped->SetValue(5, 3);
    // With a step set, a turn of 1 moves one whole step: 5 to 7.5, then two turns back to 2.5.
    stepped->MouseWheel(Fixture::point(0.5f), 1, 0);
    EXPECT_FLOAT_EQ(stepped->Value(), 7.5f);
    stepped->MouseWheel(Fixture::point(0.5f), -1, 0);
    stepped->MouseWheel(Fixture::point(0.5f), -1, 0);
    EXPECT_FLOAT_EQ(stepped->Value(), 2.5f);
    for (int32 i = 0; i < 3; ++i)
        stepped->MouseWheel(Fixture::point(0.5f), -1, 0);
    EXPECT_FLOAT_EQ(stepped->Value(), 0);
    // One, two and three turns make six events, although the last two found the value already at
    // 0: a turn against the end is reported too.
    EXPECT_EQ(f.events, std::vector<int32>(6, 0));

    Fixture g;
    UISliderControl2* smooth = g.slider(0, 300, 0);
    smooth->SetValue(150, 3);
    // Without a step, 30 moves a tenth of the range, here 30 of 300. With Shift, 400 also moves a
    // tenth; at the plain rate it would run into the end.
    smooth->MouseWheel(Fixture::point(0.5f), 30, 0);
    EXPECT_NEAR(smooth->Value(), 180, 1e-3);
    smooth->MouseWheel(Fixture::point(0.5f), 400, kModifierShift);
    EXPECT_NEAR(smooth->Value(), 210, 1e-3);
}

TEST(SliderControl2, AValueTextFunctionWritesTheText)
{
    Fixture f;
    UISliderControl2* control = f.slider(0, 10, 0);
    control->SetFormats("%.1f", "");
    // Returning false hands the text back to the format, so 3 is shown as "3.0" by "%.1f" and 7 by
    // the function.
    control->SetValueTextFunction([](char* buffer, size_t size, float value) {
        if (value < 5)
            return false;
        std::snprintf(buffer, size, "loud %d", int(value));
        return true;
    });
    control->SetValue(3, 1);
    f.draw();
    EXPECT_STREQ(control->ShownValueText(), "3.0");
    control->SetValue(7, 1);
    f.draw();
    EXPECT_STREQ(control->ShownValueText(), "loud 7");
    control->SetEnabled(false); // no ':' in the format: the function again
    f.draw();
    EXPECT_STREQ(control->ShownValueText(), "loud 7");
}

// The counterpart of Fixture for a pair. It records what the handler hears; the posted messages
// are read through collected(), and the two can differ.
struct PairFixture : ValueWindow {
    std::vector<int32> events;

    UISliderPair* pair(const char* leftFormat, bool withMessage = true)
    {
        const PMessage message(kSliderMessage);
        auto* made = new UISliderPair(kWidth, leftFormat, "%.0f", 0, 100,
            withMessage ? &message : nullptr);
        made->SetChangeHandler([this](UISliderPair*, int32 event) { events.push_back(event); });
        add(made, PRect(kLeft, kTop, kLeft + kWidth, kTop + 20));
        // Limits, then layout, under the window's lock: the inner slider must fill the pair's
        // frame before a drag can be aimed at it.
        window->LockWindow();
        made->CalculateLimits();
        made->Layout(kWidth, 20);
        window->UnlockWindow();
        return made;
    }
    // Presses read (x - left - 1) / width on the pair's slider.
    static PPoint point(float fraction) { return PPoint(kLeft + 1 + fraction * kWidth, kTop + 5); }
};

// The right amount is measured from the right end, so 30 puts its handle at 0.7. Dragging the left
// amount to 80 leaves room for 20, the right one shrinks to that, and the third, 100 - 80 - 20, is
// 0.
TEST(SliderPair, TheLeftAmountPushesTheRightOne)
{
    PairFixture f;
    UISliderPair* pair = f.pair("%.1f");
    pair->SetValue(60);
    pair->SetValue2(30);
    EXPECT_TRUE(f.collected().empty()); // set silently
    EXPECT_FLOAT_EQ(pair->Slider()->Frame().left, kLeft);
    EXPECT_FLOAT_EQ(pair->Slider()->Frame().Width(), kWidth);
    f.drag(pair->Slider(), {PairFixture::point(0.6f), PairFixture::point(0.8f)});
    EXPECT_FLOAT_EQ(pair->Value(), 80);
    EXPECT_FLOAT_EQ(pair->Value2(), 20);
    EXPECT_FLOAT_EQ(pair->Value3(), 0);
    const std::vector<SliderPost> posts = f.collected();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_FLOAT_EQ(posts.back().value1, 80);
    EXPECT_FLOAT_EQ(posts.back().value2, 20);
    EXPECT_FLOAT_EQ(posts.back().value3, 0);
    // The pushed right amount gets no event of its own, unlike the pushed handle of a two-value
    // UISliderControl2.
    EXPECT_EQ(f.events, (std::vector<int32>{1, 0, 2}));
}

// Dragging to 0.125 gives a raw 12.5, rounded up to 13 for "%.0f". The third amount is taken from
// the rounded one, 100 - 13 - 30 = 57, so the posted amounts still add up to 100.
TEST(SliderPair, TheLeftAmountIsRoundedAsShown)
{
    PairFixture f;
    UISliderPair* pair = f.pair("%.0f");
    pair->SetValue(10);
    pair->SetValue2(30);
    f.drag(pair->Slider(), {PairFixture::point(0.1f), PairFixture::point(0.125f)});
    EXPECT_FLOAT_EQ(pair->RawValue(), 12.5f);
    EXPECT_FLOAT_EQ(pair->Value(), 13);
    const std::vector<SliderPost> posts = f.collected();
    ASSERT_FALSE(posts.empty());
    EXPECT_FLOAT_EQ(posts.back().value1, 13);
    EXPECT_FLOAT_EQ(posts.back().value2, 30);
    EXPECT_FLOAT_EQ(posts.back().value3, 57);
}

TEST(SliderPair, TheRightHandleKeepsItsBitInTheMessageOnly)
{
    PairFixture f;
    UISliderPair* pair = f.pair("%.0f");
    pair->SetValue(20);
    pair->SetValue2(30);
    // The right handle goes from 0.7 to 0.9, which leaves 100 - 90 = 10.
    f.drag(pair->Slider(), {PairFixture::point(0.7f), PairFixture::point(0.9f)});
    EXPECT_FLOAT_EQ(pair->Value2(), 10);
    // The handler can't tell from the code which handle moved; a receiver of the message can.
    EXPECT_EQ(f.events, (std::vector<int32>{1, 0, 2}));
    std::vector<int32> posted;
    for (const SliderPost& post : f.collected())
        posted.push_back(post.event);
    EXPECT_EQ(posted, (std::vector<int32>{0x81, 0x80, 0x82}));
}

TEST(SliderPair, NothingIsPostedWithoutAMessageOrAWindow)
{
    PairFixture f;
    UISliderPair* pair = f.pair("%.0f", false);
    pair->SetValue(20);
    f.drag(pair->Slider(), {PairFixture::point(0.2f), PairFixture::point(0.4f)});
    EXPECT_EQ(f.events, (std::vector<int32>{1, 0, 2}));
    EXPECT_TRUE(f.collected().empty());

    // Outside any window the handler still hears the wheel.
    std::vector<int32> events;
    const PMessage message(kSliderMessage);
    // Declared after the list its handler refers to, so the pair is destroyed first.
    UISliderPair detached(kWidth, "%.0f", "%.0f", 0, 100, &message);
    detached.SetChangeHandler([&events](UISliderPair*, int32 event) { events.push_back(event); });
    // 30 moves a tenth of the range, from 0 to 10. The pair's handler hears a turn of the wheel as
    // 1.
    detached.Slider()->MouseWheel(PPoint(0, 0), 30, 0);
    EXPECT_EQ(events, (std::vector<int32>{1}));
    EXPECT_FLOAT_EQ(detached.RawValue(), 10);
}

TEST(SliderPair, ADoubleClickReadsAPlainNumber)
{
    PairFixture f;
    UISliderPair* pair = f.pair("Left: %.0f");
    pair->SetValue(20);
    pair->SetValue2(30);
    // The press is on the left handle at 0.2, so the typed number becomes the left amount.
    f.drag(pair->Slider(), {PairFixture::point(0.2f)}, 1, 0, 2);
    EXPECT_STREQ(f.window->FlyingText().String(), ""); // the slider's own format is empty
    f.window->TypeText("25");
    f.window->PressKey(kKeyReturn);
    EXPECT_FLOAT_EQ(pair->RawValue(), 25);
    EXPECT_EQ(f.events, (std::vector<int32>{1}));
}

} // namespace
