// The tempo and generic controllers on a test window with a scripted mouse and a manual
// clock: tap tempo, the vertical drag (fine with Shift), the wheel, typed values through the
// window's flying text field, the plural text, the limits, hover, the help texts, and typed
// values arriving after the control is gone.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/values/ValueSelectorTestSupport.h"
#include "ui/KeyCodes.h"
#include "ui/platform/InputState.h"
#include "ui/values/UIGenericValueController.h"
#include "ui/values/UITempoController2.h"

namespace {

constexpr int64 kMillisecond = 1000;

struct TempoFixture : ValueWindowFixture {
    UITempoController2* tempo = place(new UITempoController2(), 40, 120, 20);
    int32 told = 0;

    TempoFixture()
    {
        tempo->changeHandler = [this](UITempoController2*) { told++; };
        tempo->SetTempo(120);
    }
    PPoint centre() const { return PPoint(40, 50); }
    void tapAfter(int64 milliseconds)
    {
        window->Clock().Advance(milliseconds * kMillisecond);
        tempo->MouseDown(centre(), 2, 1, 0);
    }
    void drag(UIElement* element, PPoint from, float up, uint32 modifiers)
    {
        const PPoint to(from.x, from.y - up);
        window->ScriptMouse({{from, 1}, {to, 1}, {to, 0}});
        element->MouseDown(from, 1, 1, modifiers);
    }
    // Double-clicks the control, replaces the field's text and ends it with the key.
    void type(UIElement* element, PPoint at, const char* text, int32 key = kKeyReturn)
    {
        element->MouseDown(at, 1, 2, 0);
        ASSERT_NE(window->FlyingTextControl(), nullptr) << text;
        window->PressKey(kKeyBackspace);
        window->TypeText(text);
        window->PressKey(key);
        EXPECT_EQ(window->FlyingTextControl(), nullptr);
    }
};

TEST(TempoController, TapTempo)
{
    TempoFixture f;
    f.tempo->SetTempo(90);
    // Five taps 500 ms apart: the first four change nothing.
    for (int32 i = 0; i < 4; i++) {
        f.tapAfter(500);
        EXPECT_EQ(f.tempo->Tempo(), 90.0f);
    }
    f.tapAfter(500);
    EXPECT_EQ(f.tempo->Tempo(), 120.0f);
    EXPECT_EQ(f.told, 1);
    // A sixth tap goes on with the last five.
    f.tapAfter(400);
    EXPECT_NEAR(f.tempo->Tempo(), 60000000.0 / ((500 * 3 + 400) * 1000 / 4), 1e-3);
    EXPECT_EQ(f.told, 2);

    // A pause over 3 s starts a new run: four more taps change nothing, the fifth sets
    // 150 BPM (400 ms a beat).
    f.tapAfter(3001);
    for (int32 i = 0; i < 3; i++)
        f.tapAfter(400);
    EXPECT_EQ(f.told, 2);
    f.tapAfter(400);
    EXPECT_FLOAT_EQ(f.tempo->Tempo(), 150);
    EXPECT_EQ(f.told, 3);

    // Exactly 3 s is no pause; TapTempo taps as the other buttons do.
    f.tapAfter(3000);
    EXPECT_EQ(f.told, 4);
    f.window->Clock().Advance(3000 * kMillisecond);
    f.tempo->TapTempo();
    EXPECT_EQ(f.told, 5);

    // Five taps within one clock tick span no time: the tempo stays.
    const float before = f.tempo->Tempo();
    f.tapAfter(5000);
    for (int32 i = 0; i < 4; i++)
        f.tapAfter(0);
    EXPECT_EQ(f.told, 5);
    EXPECT_EQ(f.tempo->Tempo(), before);
    // Taps faster than the limit allow clamp to 360 BPM.
    for (int32 i = 0; i < 5; i++)
        f.tapAfter(10);
    EXPECT_EQ(f.tempo->Tempo(), 360.0f);
}

TEST(TempoController, DragWheelAndLimits)
{
    TempoFixture f;
    struct Drag {
        float start, up;
        uint32 modifiers;
        float expected;
        int32 told;
    };
    const std::vector<Drag> drags = {
        {120, 10, 0, 122, 1},                // 122.5 rounded down
        {120, 10, kModifierShift, 120.5f, 1}, // a twentieth a pixel
        {120, -10, 0, 117, 1},
        {120, 2, 0, 120, 0},                 // 120.5 rounds down to where it was
        {120, 2000, 0, 360, 1},
        {20, -400, 0, 10, 1},
    };
    for (const Drag& d : drags) {
        f.tempo->SetTempo(d.start);
        f.told = 0;
        f.drag(f.tempo, f.centre(), d.up, d.modifiers);
        EXPECT_FLOAT_EQ(f.tempo->Tempo(), d.expected) << d.start << " up " << d.up;
        EXPECT_EQ(f.told, d.told) << d.start << " up " << d.up;
    }
    f.tempo->SetTempo(120.75f);
    f.tempo->MouseWheel(f.centre(), 1, 0);
    EXPECT_EQ(f.tempo->Tempo(), 121.0f);
    f.tempo->SetTempo(120.75f);
    f.tempo->MouseWheel(f.centre(), -1, 0);
    EXPECT_EQ(f.tempo->Tempo(), 119.0f);
    f.tempo->SetTempo(360);
    f.tempo->MouseWheel(f.centre(), 1, 0);
    EXPECT_EQ(f.tempo->Tempo(), 360.0f);
    EXPECT_STREQ(f.tempo->Text().String(), "360.00 BPM");
    EXPECT_EQ(f.tempo->ShownText(), f.tempo->Text());

    // Disabled: no gesture changes it.
    f.tempo->SetEnabled(false);
    f.told = 0;
    f.tempo->MouseWheel(f.centre(), -1, 0);
    f.drag(f.tempo, f.centre(), 40, 0);
    f.tempo->MouseDown(f.centre(), 2, 1, 0);
    f.tempo->MouseDown(f.centre(), 1, 2, 0);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    EXPECT_EQ(f.tempo->Tempo(), 360.0f);
    EXPECT_EQ(f.told, 0);
}

TEST(TempoController, TypedTempo)
{
    TempoFixture f;
    // The field opens with the number alone.
    f.tempo->MouseDown(f.centre(), 1, 2, 0);
    EXPECT_EQ(f.window->FlyingText(), PString("120.00"));
    f.window->PressKey(kKeyEscape);
    struct Typed {
        const char* text;
        int32 key;
        float expected;
        int32 told;
    };
    const std::vector<Typed> cases = {
        {"80 BPM", kKeyReturn, 80, 1},
        {"5", kKeyReturn, 10, 1},
        {"97.5", kKeyEscape, 10, 0},
        {"", kKeyReturn, 10, 0},
        {"1e9", kKeyReturn, 360, 1},
        {"abc", kKeyReturn, 10, 1},
        {"nan", kKeyReturn, 10, 1},
        {"133.3", kKeyReturn, 133.3f, 1},
    };
    for (const Typed& t : cases) {
        f.told = 0;
        f.type(f.tempo, f.centre(), t.text, t.key);
        EXPECT_FLOAT_EQ(f.tempo->Tempo(), t.expected) << t.text;
        EXPECT_EQ(f.told, t.told) << t.text;
    }
}

TEST(TempoController, HelpTextsAndFormat)
{
    TempoFixture f;
    f.tempo->SetTempo(97.5f);
    f.tempo->HelpTextAt(f.centre());
    EXPECT_STREQ(f.tempo->HelpText(),
        "[b]Tempo[/b] is 97.50 BPM.\n\nUse the mouse wheel or drag/Shift-drag for setting the tempo.\n"
        "Double-click to enter a value, right-click to set the tempo by tapping.");
    f.tempo->SetUsingHostTempo(true);
    f.tempo->HelpTextAt(f.centre());
    EXPECT_STREQ(f.tempo->HelpText(),
        "[b]Tempo[/b] is 97.50 BPM (using host tempo).\n\nClick on  '['morh']'  to override the host "
        "tempo.\nWhen the host tempo is used, parts and lines cannot override the tempo.");

    // A new controller shows its format applied to 0 until a tempo is set.
    UITempoController2 plain("%.0f bpm");
    EXPECT_STREQ(plain.ShownText().String(), "0 bpm");
    EXPECT_EQ(plain.Tempo(), 120.0f);
    plain.SetTempo(99.6f);
    EXPECT_STREQ(plain.ShownText().String(), "100 bpm");
    // Sized for the widest tempo, fixed to it.
    float width = 0, height = 0;
    f.tempo->ResetPreferredSize();
    f.tempo->GetPreferredSize(&width, &height);
    EXPECT_GT(width, 30);
    EXPECT_GT(height, 8);
}

TEST(TempoController, TypedTempoAfterTheControlIsGone)
{
    TempoFixture f;
    // Removed while its field is open: the field closes and what is typed reaches nobody.
    f.tempo->MouseDown(f.centre(), 1, 2, 0);
    ASSERT_NE(f.window->FlyingTextControl(), nullptr);
    f.root->RemoveChild(f.tempo, false);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    f.window->TypeText("99");
    f.window->PressKey(kKeyReturn);
    EXPECT_EQ(f.told, 0);

    // A handler that deletes its control: nothing of it is touched afterwards (ASan).
    auto* tempo = f.place(new UITempoController2(), 40, 120, 20);
    int32 told = 0;
    tempo->changeHandler = [&](UITempoController2* t) {
        told++;
        f.root->RemoveChild(t, false);
    };
    f.type(tempo, f.centre(), "100");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(f.root->CountChildren(), 0);
}

struct GenericFixture : TempoFixture {
    UIGenericValueController* bars = place(new UIGenericValueController(0, 32, 1, "%d Bar", UIGenericValueController::GENERIC_PLURAL), 80, 200, 20);
    int32 barsTold = 0;
    GenericFixture()
    {
        bars->changeHandler = [this](UIGenericValueController*) { barsTold++; };
    }
    PPoint onText() const { return PPoint(bars->Frame().left + 3, bars->Frame().top + 8); }
};

TEST(GenericValueController, PluralTextsAndLimits)
{
    GenericFixture f;
    struct Case {
        int32 value;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{1, "1 Bar"}, {0, "0 Bars"}, {2, "2 Bars"}, {12, "12 Bars"}, {40, "32 Bars"}, {-5, "0 Bars"}}) {
        f.bars->SetValue(c.value);
        EXPECT_STREQ(f.bars->ShownText().String(), c.text) << c.value;
    }
    EXPECT_EQ(f.barsTold, 6);
    // -1 is singular too; without the option, or without "%d", no "s".
    UIGenericValueController signedBars(-4, 4, 1, "%+d Bar", UIGenericValueController::GENERIC_PLURAL);
    EXPECT_STREQ(signedBars.TextOf(-1).String(), "-1 Bar");
    EXPECT_STREQ(signedBars.TextOf(3).String(), "+3 Bars");
    UIGenericValueController plain(0, 64, 1, "%d Beat", 0);
    EXPECT_STREQ(plain.TextOf(3).String(), "3 Beat");
    UIGenericValueController noCount(0, 64, 1, "%x steps", UIGenericValueController::GENERIC_PLURAL);
    EXPECT_STREQ(noCount.TextOf(26).String(), "1a steps");

    // The wheel at 32 on 0..32 stays; it steps by the step, only over the text.
    f.bars->SetValue(32);
    f.barsTold = 0;
    f.bars->MouseWheel(f.onText(), 1, 0);
    EXPECT_EQ(f.bars->Value(), 32);
    f.bars->MouseWheel(f.onText(), -1, 0);
    EXPECT_EQ(f.bars->Value(), 31);
    EXPECT_EQ(f.barsTold, 2);
    // The frame is as wide as the widest text: beside "1 Bar" the wheel does nothing.
    f.bars->SetValue(1);
    f.barsTold = 0;
    f.bars->MouseWheel(PPoint(f.bars->Frame().right - 2, f.onText().y), -1, 0);
    EXPECT_EQ(f.bars->Value(), 1);
    EXPECT_EQ(f.barsTold, 0);
    // Limits in either order.
    auto* beats = f.place(new UIGenericValueController(64, 0, 4, "%d Beat", 0), 120, 200, 20);
    beats->SetValue(62);
    beats->MouseWheel(PPoint(beats->Frame().left + 3, 128), 1, 0);
    EXPECT_EQ(beats->Value(), 64);
    beats->SetValue(-3);
    EXPECT_EQ(beats->Value(), 0);
}

TEST(GenericValueController, DragAndTypedValues)
{
    GenericFixture f;
    f.bars->SetValue(3);
    struct Drag {
        float up;
        uint32 modifiers;
        int32 expected;
        int32 told;
    };
    // Each change is told twice (once by the value, once by the drag).
    for (const Drag& d : std::vector<Drag>{{10, 0, 5, 2}, {10, kModifierShift, 3, 0}, {30, kModifierShift, 4, 2},
             {-40, 0, 0, 2}, {400, 0, 32, 2}}) {
        f.bars->SetValue(3);
        f.barsTold = 0;
        f.drag(f.bars, f.onText(), d.up, d.modifiers);
        EXPECT_EQ(f.bars->Value(), d.expected) << d.up;
        EXPECT_EQ(f.barsTold, d.told) << d.up;
    }
    // Presses beside the text do nothing.
    f.bars->SetValue(3);
    f.drag(f.bars, PPoint(f.bars->Frame().right - 2, f.onText().y), 40, 0);
    f.bars->MouseDown(PPoint(f.bars->Frame().right - 2, f.onText().y), 1, 2, 0);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    EXPECT_EQ(f.bars->Value(), 3);

    // "4" typed after double-clicking "3 Bars": the field held "3".
    f.bars->MouseDown(f.onText(), 1, 2, 0);
    EXPECT_EQ(f.window->FlyingText(), PString("3"));
    f.window->PressKey(kKeyEscape);
    struct Typed {
        const char* text;
        int32 key;
        int32 expected;
        int32 told;
    };
    const std::vector<Typed> cases = {
        {"4", kKeyReturn, 4, 2},
        {"7", kKeyEscape, 4, 0},
        {"", kKeyReturn, 4, 0},
        {"1e20", kKeyReturn, 32, 2},
        {"-1e20", kKeyReturn, 0, 2},
        {"inf", kKeyReturn, 32, 2},
        {"nan", kKeyReturn, 0, 2},
        {"9.9 bars", kKeyReturn, 9, 2},
        {"abc", kKeyReturn, 0, 2},
    };
    for (const Typed& t : cases) {
        f.barsTold = 0;
        f.type(f.bars, f.onText(), t.text, t.key);
        EXPECT_EQ(f.bars->Value(), t.expected) << t.text;
        EXPECT_EQ(f.barsTold, t.told) << t.text;
    }
    // A percent format reads the typed number as hundredths.
    auto* percent = f.place(new UIGenericValueController(0, 10, 1, "%.0p%%", 0), 120, 200, 20);
    f.type(percent, PPoint(percent->Frame().left + 3, 128), "250");
    EXPECT_EQ(percent->Value(), 2);
}

TEST(GenericValueController, TypedValueAfterTheControlIsGone)
{
    GenericFixture f;
    f.bars->SetValue(3);
    f.barsTold = 0;
    f.bars->MouseDown(f.onText(), 1, 2, 0);
    ASSERT_NE(f.window->FlyingTextControl(), nullptr);
    const PPoint at = f.onText();
    f.root->RemoveChild(f.bars, false);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    f.window->TypeText("9");
    f.window->PressKey(kKeyReturn);
    EXPECT_EQ(f.barsTold, 0);

    // The first of the two calls removes the control: the second is not made.
    auto* bars = f.place(new UIGenericValueController(0, 32, 1, "%d Bar", 1), 80, 200, 20);
    int32 told = 0;
    bars->changeHandler = [&](UIGenericValueController* b) {
        told++;
        f.root->RemoveChild(b, false);
    };
    f.type(bars, at, "7");
    EXPECT_EQ(told, 1);
}

TEST(GenericValueController, HoverFollowsTheText)
{
    GenericFixture f;
    f.bars->SetValue(1);
    f.bars->MouseMoved(f.onText(), UI_ENTERED, nullptr);
    EXPECT_TRUE(f.bars->IsHovered());
    f.bars->MouseMoved(PPoint(f.bars->Frame().right - 2, f.onText().y), UI_INSIDE, nullptr);
    EXPECT_FALSE(f.bars->IsHovered());
    f.bars->MouseMoved(f.onText(), UI_INSIDE, nullptr);
    EXPECT_TRUE(f.bars->IsHovered());
    f.bars->MouseMoved(f.onText(), UITransitMode(0), nullptr);
    EXPECT_TRUE(f.bars->IsHovered());
    f.bars->MouseMoved(f.onText(), UI_EXITED, nullptr);
    EXPECT_FALSE(f.bars->IsHovered());
    EXPECT_LT(f.bars->TextRect().Width(), f.bars->Frame().Width());
    EXPECT_GT(f.bars->TextRect().Width(), 10);

    f.tempo->MouseMoved(f.centre(), UI_ENTERED, nullptr);
    EXPECT_TRUE(f.tempo->IsHovered());
    f.tempo->SetEnabled(false);
    f.tempo->MouseMoved(f.centre(), UI_EXITED, nullptr);
    EXPECT_TRUE(f.tempo->IsHovered());
}

} // namespace
