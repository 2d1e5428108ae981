// UISliderControl on the test window with a scripted mouse: display formats, the disabled
// name, a press and drag reported through each channel, the buttons and modifiers at the
// press, the right button's slow drag, presses off the bar, the two-value modes, the
// wheel, typed values, the limit labels' room and the right text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "tests/values/SliderTestSupport.h"
#include "draw/PFont.h"
#include "ui/KeyCodes.h"
#include "ui/platform/InputState.h"
#include "ui/values/UISliderControl.h"

namespace {

// The fixture places its sliders with these numbers and at() turns fractions into pixels with
// them, so the expected values hold for any change made here as long as presses stay on the bar.
constexpr float kLeft = 10;
constexpr float kTop = 40;
constexpr float kWidth = 200;

// One event with the value the slider had at that moment. Values are compared exactly, which works
// because the expected ones, such as 2.5 and 12, are exact in a float.
struct Report {
    int32 event;
    float value;
    bool operator==(const Report& other) const
    {
        return event == other.event && value == other.value;
    }
};

// Lets the test library print the reports when two lists differ. It has to stand in Report's own
// namespace to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Report& report)
{
    return out << "(" << report.event << ", " << report.value << ")";
}

// The plain callback is a function pointer: its reports go to one list.
std::mutex gCallbackMutex;
// Shared by the whole program and guarded by gCallbackMutex, so a test that reads it must first
// empty what earlier drags left.
std::vector<Report> gCallbackReports;

void recordCallback(UISliderControl*, uint8 event, float value, int32)
{
    std::lock_guard<std::mutex> lock(gCallbackMutex);
    gCallbackReports.push_back({event, value});
}

// Swapping under the lock hands over the reports and empties the list in one step, so a report
// arriving meanwhile is neither lost nor returned twice.
std::vector<Report> takeCallbackReports()
{
    std::lock_guard<std::mutex> lock(gCallbackMutex);
    std::vector<Report> reports;
    reports.swap(gCallbackReports);
    return reports;
}

struct Fixture : ValueWindow {
    std::vector<Report> handled;

    // A slider of kWidth at (kLeft, kTop), one bar high unless a height is given.
    UISliderControl* slider(const char* format, float minimum, float maximum,
        uint32 options = 0, bool withMessage = false, float height = 0)
    {
        const PMessage message(kSliderMessage);
        auto* made = new UISliderControl(kWidth, "", format, minimum, maximum, nullptr, nullptr,
            withMessage ? &message : nullptr, options);
        float width, preferred;
        // The preferred height is that of one bar. The width is fetched because the call fills
        // both; the frame uses kWidth.
        made->GetPreferredSize(&width, &preferred);
        return add(made, PRect(kLeft, kTop, kLeft + kWidth, kTop + (height > 0 ? height : preferred)));
    }
    void handle(UISliderControl* control)
    {
        // The value is read inside the handler, so each report holds the value at its own event
        // and not the final one.
        control->SetChangeHandler([this, control](UISliderControl* from, uint8 event) {
            EXPECT_EQ(from, control);
            handled.push_back({event, from->Value()});
        });
    }
    // The x of a fraction of the bar as a press reads it.
    static float at(float fraction) { return kLeft + 1 + fraction * kWidth; }
    // Five pixels below the top is on the bar even when the frame is taller. For 0.5 the point is
    // x = 10 + 1 + 100 = 111.
    static PPoint point(float fraction) { return PPoint(at(fraction), kTop + 5); }
};

// The name and format become one printf format. A colon and a space are added unless the name
// already ends in a colon or a space, and a percent sign in the name is doubled so that it isn't
// read as a conversion.
TEST(SliderControl, DisplayFormatJoinsTheNameAndTheFormat)
{
    struct Case {
        const char* name;
        const char* format;
        const char* display;
        const char* disabled;
    };
    // The last column is the text of a disabled slider: the part before the colon, or, where the
    // joined format has no colon, the text with its value.
    const Case cases[] = {
        {"Soundfont gain", "%.0f %%", "Soundfont gain: %.0f %%", "Soundfont gain"},
        {"Gain:", "%.0f", "Gain: %.0f", "Gain"},
        {"Gain ", "%.0f", "Gain %.0f", "Gain 7"},  // no colon: the value shows
        {"", "%.0f %%", "%.0f %%", "7 %"},
        {nullptr, "%d", "%d", "7"},
        {"100% wet", "%.0f", "100%% wet: %.0f", "100% wet"},
    };
    for (const Case& c : cases) {
        Fixture f;
        auto* control = f.add(new UISliderControl(kWidth, c.name, c.format, 0, 100, nullptr,
                                  nullptr, nullptr, 0),
            PRect(kLeft, kTop, kLeft + kWidth, kTop + 20));
        EXPECT_STREQ(control->DisplayFormat().String(), c.display) << c.display;
        control->SetValue(7, 1);
        control->SetEnabled(false);
        f.draw();
        EXPECT_STREQ(control->ShownValueText(), c.disabled) << c.display;
        control->SetEnabled(true);
        f.draw();
        // The null test comes first, as one case has a null name and a std::string must not be
        // built from that. The text shows the doubled percent sign printed as one.
        if (c.name != nullptr && std::string(c.name) == "100% wet") {
            EXPECT_STREQ(control->ShownValueText(), "100% wet: 7");
        }
    }
}

// A press at 2.5, a drag to -2.5 and the release, through each channel alone.
TEST(SliderControl, PressDragAndReleaseReachEveryChannel)
{
    // On a range of -10 to 10 these read -10 + 0.625 x 20 = 2.5 and -10 + 0.375 x 20 = -2.5. Both
    // are halves, so they also show which way the display rounds.
    const std::vector<PPoint> path = {Fixture::point(0.625f), Fixture::point(0.375f)};
    {
        Fixture f;
        UISliderControl* control = f.slider("%.0f", -10, 10);
        f.handle(control);
        f.drag(control, path);
        EXPECT_EQ(f.handled, (std::vector<Report>{{1, 2.5f}, {0, -2.5f}, {2, -2.5f}}));
        // Halves round up, towards the larger number: -2.5 is displayed as -2, and 2.5 as 3. The
        // handler still gets the unrounded values.
        EXPECT_FLOAT_EQ(control->DisplayValue(), -2);
        EXPECT_FALSE(control->IsTracking());
    }
    {
        Fixture f;
        UISliderControl* control = f.slider("%.0f", -10, 10);
        control->SetCallback(&recordCallback);
        // Drops reports left by earlier tests, so that the list below holds this drag alone.
        takeCallbackReports();
        f.drag(control, path);
        EXPECT_EQ(takeCallbackReports(), (std::vector<Report>{{1, 2.5f}, {0, -2.5f}, {2, -2.5f}}));
        UISliderControl::Callback callback = nullptr;
        control->GetCallback(&callback);
        EXPECT_EQ(callback, &recordCallback);
    }
    {
        Fixture f;
        UISliderControl* control = f.slider("%.0f", -10, 10, 0, true);
        // The message carries a pointer to its slider from the start, before anything is posted.
        EXPECT_EQ(control->Message()->GetPointer("slidercontrol"), control);
        f.drag(control, path);
        const std::vector<SliderPost> posts = f.collected();
        // Asserted rather than expected, because the loop below indexes three posts.
        ASSERT_EQ(posts.size(), 3u);
        const int32 events[3] = {1, 0, 2};
        const float values[3] = {3, -2, -2}; // rounded as the "%.0f" display shows them
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(posts[i].event, events[i]) << i;
            EXPECT_FLOAT_EQ(posts[i].value, values[i]) << i;
        }
    }
}

TEST(SliderControl, ButtonsAndModifiersAtThePress)
{
    struct Case {
        const char* name;
        float fraction;
        uint32 buttons;
        uint32 modifiers;
        float value;
    };
    // Three of the four ignore where the press lands: a right press at 0.1 gives 50, Ctrl with the
    // left button at 0.7 gives 0, and Ctrl with the right at 0.1 gives 100.
    const Case cases[] = {
        {"left", 0.25f, 1, 0, 25},
        {"right: the middle", 0.1f, 2, 0, 50},
        {"Ctrl-left: the minimum", 0.7f, 1, 2, 0},
        {"Ctrl-right: the maximum", 0.1f, 2, 2, 100},
    };
    for (const Case& c : cases) {
        Fixture f;
        UISliderControl* control = f.slider("%.1f", 0, 100);
        f.drag(control, {Fixture::point(c.fraction)}, c.buttons, c.modifiers);
        EXPECT_FLOAT_EQ(control->Value(), c.value) << c.name;
    }
}

TEST(SliderControl, TheRightButtonDragsAtOneFiftieth)
{
    Fixture f;
    UISliderControl* control = f.slider("%.1f", 0, 100);
    f.handle(control);
    const PPoint press = Fixture::point(0.5f);
    // The right press first sets the middle, 50, and the drag adds to that. With the left button
    // the same path would end at the maximum.
    f.drag(control, {press, press + PPoint(100, 0)}, 2);
    // 100 pixels of pointer move the sample 2 pixels from the press: 1 % of 200 pixels.
    EXPECT_FLOAT_EQ(control->Value(), 51);
    EXPECT_FLOAT_EQ(control->Position(), 0.51f);
}

TEST(SliderControl, APressOffTheBarDoesNothing)
{
    Fixture f;
    // The frame is 60 high but the bar takes just its top, so a press 50 pixels down is inside the
    // control and below the bar.
    UISliderControl* control = f.slider("%.1f", 0, 100, 0, false, 60);
    control->SetValue(30, 1);
    f.handle(control);
    f.drag(control, {PPoint(Fixture::at(0.8f), kTop + 50)});
    EXPECT_FLOAT_EQ(control->Value(), 30);
    EXPECT_TRUE(f.handled.empty());
    EXPECT_FALSE(control->IsTracking());
    // Read-only sliders ignore the press and the wheel.
    UISliderControl* readOnly = f.slider("%.1f", 0, 100, SLIDER_READ_ONLY);
    // Read-only limits the mouse, not the code: this call does set 30, which the press and the
    // wheel then leave alone.
    readOnly->SetValue(30, 1);
    f.drag(readOnly, {Fixture::point(0.8f)});
    readOnly->MouseWheel(Fixture::point(0.5f), 30, 0);
    EXPECT_FLOAT_EQ(readOnly->Value(), 30);
}

// Covers both two-value modes. A range holds a lower and an upper value on one scale; in
// complement mode the second amount counts from the right end, so 30 stands at 0.7 and dragging it
// to 0.9 leaves 10.
TEST(SliderControl, TwoValueHandles)
{
    struct Case {
        const char* name;
        bool range;
        float value;
        float value2;
        std::vector<float> path; // fractions: the press, then the drag
        float expectedValue;
        float expectedValue2;
        std::vector<int32> events;
    };
    // Events with 0x80 belong to the second handle. When the lower range handle pushes the upper
    // one, an extra 0x80 follows the 0; a pushed complement amount adds no event. Paths of one
    // point have no move and so no 0 or 0x80.
    const Case cases[] = {
        // Coinciding range handles: right of them the upper one moves, left the lower.
        {"coinciding, pressed right", true, 50, 50, {0.6f}, 50, 60, {0x81, 0x82}},
        {"coinciding, pressed left", true, 50, 50, {0.4f}, 40, 50, {1, 2}},
        // The lower handle dragged past the upper one takes it along.
        {"range handles cross", true, 20, 40, {0.2f, 0.7f}, 70, 70, {1, 0, 0x80, 2}},
        // Complement amounts never add up to more than the range.
        {"complement 60/30 to 80", false, 60, 30, {0.6f, 0.8f}, 80, 20, {1, 0, 2}},
        {"complement second handle", false, 20, 30, {0.7f, 0.9f}, 20, 10, {0x81, 0x80, 0x82}},
    };
    for (const Case& c : cases) {
        Fixture f;
        UISliderControl* control = f.slider("%.1f", 0, 100);
        f.handle(control);
        if (c.range) {
            control->SetRangeMode(true);
            control->SetValues(c.value, c.value2);
        } else {
            // The handler is already attached here, yet the expected lists begin with the press:
            // values set by code don't reach it.
            control->SetComplementMode(true);
            control->SetValue(c.value, 1);
            control->SetValue2(c.value2, 1);
        }
        std::vector<PPoint> points;
        for (float fraction : c.path)
            points.push_back(Fixture::point(fraction));
        f.drag(control, points);
        EXPECT_FLOAT_EQ(control->Value(), c.expectedValue) << c.name;
        EXPECT_FLOAT_EQ(control->Value2(), c.expectedValue2) << c.name;
        std::vector<int32> events;
        for (const Report& report : f.handled)
            events.push_back(report.event);
        EXPECT_EQ(events, c.events) << c.name;
    }
    // Both complement handles end at 0.8 of the bar.
    Fixture f;
    UISliderControl* control = f.slider("%.1f", 0, 100);
    control->SetComplementMode(true);
    control->SetValue(60, 1);
    control->SetValue2(30, 1);
    f.drag(control, {Fixture::point(0.6f), Fixture::point(0.8f)});
    EXPECT_FLOAT_EQ(control->Position(), 0.8f);
    // Draws the slider while its two handles lie on top of each other.
    f.draw();
}

// The press at 0.25 takes the lower handle where it stands, so nothing changes. The press is
// posted either way; without the option it is also the last post.
TEST(SliderControl, AReleaseWithoutChangeIsReportedOnlyWhenAsked)
{
    for (uint32 options : {0u, uint32(SLIDER_NOTIFY_UNCHANGED)}) {
        Fixture f;
        UISliderControl* control = f.slider("%.1f", 0, 100, options, true);
        control->SetRangeMode(true);
        control->SetValues(25, 75);
        f.drag(control, {Fixture::point(0.25f)});
        const std::vector<SliderPost> posts = f.collected();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.front().event, 1);
        // An event of the lower handle carries the upper value as well.
        EXPECT_FLOAT_EQ(posts.front().valuemax, 75);
        EXPECT_EQ(posts.back().event == 2, options != 0) << options;
    }
    // A single value reports every release.
    Fixture f;
    UISliderControl* control = f.slider("%.1f", 0, 100);
    control->SetValue(30, 1);
    f.handle(control);
    // Again a press on the knob that changes nothing, this time without range mode or the option.
    // UISliderControl2 leaves such a release out.
    f.drag(control, {Fixture::point(0.3f)});
    EXPECT_EQ(f.handled.back().event, 2);
}

// 30 moves 30 of 300, from 100 to 130. With Shift, -400 moves back a tenth of the range, to 100,
// where the plain rate would have reached 0. The last turn is cut off at the maximum.
TEST(SliderControl, TheWheelMovesTheFirstValueOnly)
{
    for (bool range : {false, true}) {
        Fixture f;
        UISliderControl* control = f.slider("%.1f", 0, 300, 0, true);
        f.handle(control);
        control->SetRangeMode(range);
        // Posts nothing, so the three posts counted below come from the three turns.
        control->SetValues(100, 200);
        control->MouseWheel(Fixture::point(0.5f), 30, 0);
        EXPECT_FLOAT_EQ(control->Value(), 130) << range;
        EXPECT_FLOAT_EQ(control->Value2(), 200) << range;
        control->MouseWheel(Fixture::point(0.5f), -400, kModifierShift);
        EXPECT_FLOAT_EQ(control->Value(), 100) << range; // 0.1 of the range with Shift
        control->MouseWheel(Fixture::point(0.5f), 1000, 0);
        EXPECT_FLOAT_EQ(control->Value(), 300) << range;
        EXPECT_EQ(f.handled.size(), 3u);
        const std::vector<SliderPost> posts = f.collected();
        ASSERT_EQ(posts.size(), 3u);
        // This control posts the wheel as 2, as if it were a release; UISliderControl2 reports 0
        // for it.
        EXPECT_EQ(posts.back().event, 2);
    }
}

TEST(SliderControl, ADoubleClickTakesATypedValue)
{
    Fixture f;
    UISliderControl* control = f.slider("%.1f dB", -60, 12, 0, true);
    // Set silently, so that the typed value is the single post counted below.
    control->SetValue(-6, 3);
    f.handle(control);
    f.drag(control, {Fixture::point(0.5f)}, 1, 0, 2);
    // The field opens with the current value written in the slider's format, unit included.
    EXPECT_STREQ(f.window->FlyingText().String(), "-6.0 dB");
    const PRect field = f.window->FlyingTextFrame();
    EXPECT_FLOAT_EQ(field.Width(), 64);
    // The field is centred on the slider, at 10 + 200 / 2 = 110. Rounding down allows for a centre
    // that falls on half a pixel.
    EXPECT_FLOAT_EQ(std::floor((field.left + field.right) / 2), kLeft + kWidth / 2);
    // The second click opens the field and doesn't start a drag.
    EXPECT_FALSE(control->IsTracking());
    f.window->TypeText("99");
    f.window->PressKey(kKeyReturn);
    EXPECT_FLOAT_EQ(control->Value(), 12); // clamped into the range
    // One event 1 with the value already clamped, and no 2 after it.
    EXPECT_EQ(f.handled, (std::vector<Report>{{1, 12}}));
    const std::vector<SliderPost> posts = f.collected();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].event, 1);

    // A slider that left the window in the meantime is not touched.
    f.drag(control, {Fixture::point(0.5f)}, 1, 0, 2);
    f.window->LockWindow();
    // The slider leaves the window while its field is still open, and from here on the test owns
    // it.
    f.root->DetachChild(control, false);
    f.window->UnlockWindow();
    f.window->TypeText("-20");
    f.window->PressKey(kKeyReturn);
    // -20 lies inside the range of -60 to 12, so an accepted entry would show; 12 means it was
    // dropped.
    EXPECT_FLOAT_EQ(control->Value(), 12);
    // Freed after Return was pressed, so the slider was still alive while the entry was handled.
    delete control;
}

TEST(SliderControl, LabelsReserveRoomBeforeTheValueText)
{
    // Black bar, green value text, red labels.
    const TokenColors colors({{0xE40000, 0xFF000000}, {0xE50000, 0xFF000000},
        {0x880000, 0xFF000000}, {0xE60000, 0xFF00FF00}, {0xE70000, 0xFFFF0000}});
    // The narrow label falls under the 24-pixel minimum; the wide one is there to make the room
    // follow its own width.
    for (const char* label : {"I", "WIDE LABEL"}) {
        Fixture f;
        auto* control = f.add(new UISliderControl(kWidth, "", "%.0f", 0, 100, label, "MAX",
                                  nullptr, 0),
            PRect(kLeft, kTop, kLeft + kWidth, kTop + 24));
        control->SetValue(50, 1);
        f.draw();
        const PBitmap& surface = *f.window->Surface();
        // On a black bar the soft edges of red letters keep green at 0, so part-covered pixels
        // still count as label. The mask also catches "MAX", but just the left edge is used, and
        // that comes from the first label.
        const PRect labelInk = InkBounds(surface, [](uint32 p) {
            return ((p >> 16) & 0xFF) > 0x60 && ((p >> 8) & 0xFF) == 0;
        });
        const PRect valueInk = InkBounds(surface, [](uint32 p) {
            return ((p >> 8) & 0xFF) > 0x60 && ((p >> 16) & 0xFF) == 0;
        });
        // Without ink the bounds are not valid, and the edges compared below would mean nothing.
        ASSERT_TRUE(labelInk.IsValid());
        ASSERT_TRUE(valueInk.IsValid());
        EXPECT_GE(labelInk.left, kLeft + 4);
        // The value text starts after the label's room: at least 24 pixels, else the
        // label's width and 8.
        FontManager* fonts = SharedFonts();
        // The label is measured in the font this test expects it to be drawn with, 0.8 of the base
        // size rounded down; another size would give another room.
        const FontHandle font = HeldFont(nullptr, P_FONT_MEDIUM,
            std::floor(float(fonts->BaseSize()) * 0.8f));
        RichText measured(label, font.get(), 0);
        const float room = std::max(24.0f, float(measured.Width()) + 8);
        EXPECT_GE(valueInk.left, kLeft + 4 + room) << label;
        // Together with the line above this leaves the first digit's ink two pixels of play after
        // the reserved room.
        EXPECT_LE(valueInk.left, kLeft + 4 + room + 2) << label;
    }
}

// The right text is the maximum less the value, written with the second format: 100 - 30 = 70.
TEST(SliderControl, TheRightTextShowsTheRestOfTheRange)
{
    Fixture f;
    UISliderControl* control = f.slider("%.0f", 0, 100);
    control->SetFormats("%.0f", "%.0f left");
    control->SetValue(30, 1);
    f.draw();
    EXPECT_STREQ(control->ShownRightText(), "70 left");
    // Just past the end the rest is a little below zero: never "-0".
    control->SetPosition(1.001f);
    f.draw();
    EXPECT_STREQ(control->ShownRightText(), "0 left");
    control->SetFormats("%.0f", "%.1f");
    control->Invalidate();
    f.draw();
    // With one decimal the same rest is no longer shown as zero, so its minus sign stays.
    EXPECT_STREQ(control->ShownRightText(), "-0.1");
}

TEST(SliderControl, ValuesSetByCodeAreClampedAndPostedUnlessSilent)
{
    Fixture f;
    UISliderControl* control = f.slider("%.0f", 0, 10, 0, true);
    control->SetValue(2.5f, 3); // silent, knob moved
    EXPECT_FLOAT_EQ(control->Value(), 2.5f);
    EXPECT_FLOAT_EQ(control->Position(), 0.25f);
    // 2.5 is displayed as 3 by "%.0f", while Value and Position keep the exact amount.
    EXPECT_FLOAT_EQ(control->DisplayValue(), 3);
    control->SetValue(25, 1);
    EXPECT_FLOAT_EQ(control->Value(), 10);
    EXPECT_FLOAT_EQ(control->Position(), 1);
    // NAN fails every ordered comparison, so a plain clamp could let it through. It is taken as
    // the minimum, 0.
    control->SetValue(NAN, 1);
    EXPECT_FLOAT_EQ(control->Value(), 0);
    const std::vector<SliderPost> posts = f.collected();
    // The two loud calls, with 25 and NAN, posted; the silent 2.5 did not. The post for 25 holds
    // the clamped 10.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].event, 2);
    EXPECT_FLOAT_EQ(posts[0].value, 10);
    // An empty range puts the knob at the end.
    control->SetRange(5, 5);
    // 9 is clamped to 5, and the usual (value - minimum) / (maximum - minimum) would be 0 / 0
    // here. The position has to be a real number, 1.
    control->SetValue(9, 1);
    EXPECT_FLOAT_EQ(control->Value(), 5);
    EXPECT_FLOAT_EQ(control->Position(), 1);
}

} // namespace
