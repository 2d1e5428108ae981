// UILabel in the test window: measuring with full line height, wrapping at 600 and then at
// 300, the relayout and redraw rules of SetText, shadow alpha, shadows over dark and light
// areas, alignment, the disabled tint, hover and the click handlers; and AddLabel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UILabel.h"

namespace {

// Has to be long enough to fill more than 300 pixels on a line when wrapped at 600, so that
// wrapping at 300 gives a narrower and taller block.
const char* kLongText = "Sound designers keep thousands of short samples in deep folder "
                        "trees, and the browser has to show every name, tag and length of "
                        "them without making anyone wait for the disk or the decoder.";

// Loads the fonts itself, so it can be called at any point; the half leading is written only when
// a caller passes a place for it.
float lineHeight(float* halfLeading = nullptr)
{
    return LoadTestFonts()->LineHeight(halfLeading, nullptr);
}

struct LabelWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root = new UIElement(2, "root", 0, 0);

    LabelWindow()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
    }
    ~LabelWindow() { delete window; }
    // Gives the element its frame directly and returns it under its own type, so a test can keep a
    // UILabel pointer. Tests that look at the invalid area call settle() first to drop what this
    // set-up left behind.
    template <class Element> Element* add(Element* element, PRect frame)
    {
        root->AddChildQuietly(element);
        element->SetFrame(frame);
        return element;
    }
    // Clears pending layout and the invalid area.
    void settle() { window->DrawPass(); }
};

} // namespace

// With full line height a text no taller than a line gets exactly one line. A taller one gets its
// measured height plus the half leading, cut to a whole number: 45 and 1.5 would give 46.
TEST(LabelTests, FullLineHeightIsAtLeastOneLineAndAddsHalfLeadingToTallerText)
{
    LoadTestFonts();
    float halfLeading = 0;
    const float line = lineHeight(&halfLeading);
    // The empty text is included because it must still take up a full line.
    for (const char* text : {"", "Kick 01.wav"}) {
        UILabel label(text, true);
        float width, height;
        label.GetPreferredSize(&width, &height);
        EXPECT_EQ(height, line) << '"' << text << '"';
        float minHeight, maxHeight;
        label.GetSizeLimits(nullptr, nullptr, &minHeight, &maxHeight, nullptr, nullptr);
        EXPECT_EQ(minHeight, line);
        EXPECT_EQ(maxHeight, line);
    }
    UILabel tall("first line\nsecond line\nthird line", true);
    int32 textWidth, textHeight;
    tall.TextObject()->Size(&textWidth, &textHeight);
    // Makes sure the text really is taller than one line; otherwise the next check would not reach
    // the rule for taller text.
    ASSERT_GT(float(textHeight), line);
    float width, height;
    tall.GetPreferredSize(&width, &height);
    EXPECT_EQ(height, float(int32(float(textHeight) + halfLeading)));
    EXPECT_EQ(width, float(textWidth));

    // Without full line height the measured text height is used as it is, with no half leading
    // added.
    UILabel plain("first line\nsecond line", false);
    plain.GetPreferredSize(&width, &height);
    plain.TextObject()->Size(&textWidth, &textHeight);
    EXPECT_EQ(height, float(textHeight));
}

// The steps depend on each other: the first measurement uses 600, the layout rewraps at the width
// it is given, and later measurements stay at that width.
TEST(LabelTests, WrappingBlockMeasuresAt600UntilLaidOutThenWrapsAtTheGivenWidth)
{
    LoadTestFonts();
    UILabel label(kLongText, true);
    label.SetWrapping();
    EXPECT_EQ(label.GroupType(), UILabel::kWrappingGroupKind);
    EXPECT_TRUE((label.Flags() & UI_FORWARD_MOUSE_WHEEL_TO_PARENT) != 0);
    // The frame is set to 300 before the first measurement to show that this measurement ignores
    // it and wraps at 600.
    label.SetFrame(PRect(0, 0, 300, 20));

    label.RequestLayout(0, PPoint(0, 0));
    label.CalculateLimits();
    EXPECT_EQ(label.TextObject()->WrapWidth(), 600);
    float width600, height600;
    label.GetPreferredSize(&width600, &height600);
    // A line wider than 300 proves that the frame did not limit the measurement.
    EXPECT_GT(width600, 300);
    EXPECT_LE(width600, 600);
    float minHeight, maxHeight;
    label.GetSizeLimits(nullptr, nullptr, &minHeight, &maxHeight, nullptr, nullptr);
    EXPECT_EQ(minHeight, height600);
    EXPECT_EQ(maxHeight, height600);

    // Rewrapping at 300 changes the text's size, yet the call returns false.
    EXPECT_FALSE(label.Layout(300, height600));
    EXPECT_EQ(label.TextObject()->WrapWidth(), 300);
    int32 w, h;
    label.TextObject()->Size(&w, &h);
    EXPECT_LT(float(w), width600);

    // Measured once, the block keeps to its frame's width.
    label.CalculateLimits();
    EXPECT_EQ(label.TextObject()->WrapWidth(), 300);
    float width300, height300;
    label.GetPreferredSize(&width300, &height300);
    EXPECT_EQ(width300, float(w));
    // The same text in narrower lines needs more of them, so the block grows in height.
    EXPECT_GT(height300, height600);
}

// The first label takes its size from its text and the second has a fixed size. An unchanged text
// does nothing, a new text in the fixed label only redraws, and a new text in the following label
// asks for a layout.
TEST(LabelTests, SetTextRelayoutsOnlyWhenTheSizeFollowsAndTheTextChanged)
{
    LabelWindow f;
    UILabel* follows = f.add(new UILabel("Kick", true), PRect(10, 10, 60, 30));
    UILabel* fixed = f.add(new UILabel("Snare", 0xff0000, 0, 0, nullptr, 0), PRect(10, 40, 60, 60));
    // The frame is then set to the freshly measured size, so that the label already fits its text
    // and nothing is pending for reasons other than SetText.
    follows->ResetPreferredSize();
    float width, height;
    follows->GetPreferredSize(&width, &height);
    follows->SetFrame(PRect(10, 10, 10 + width, 10 + height));
    f.settle();

    follows->SetText("Kick");
    EXPECT_FALSE(f.window->HasPendingLayout());
    EXPECT_FALSE(f.window->InvalidRect().IsValid());

    fixed->SetText("Snare drum, long");
    EXPECT_FALSE(f.window->HasPendingLayout());
    EXPECT_TRUE(f.window->InvalidRect().IsValid());
    // Clears the redraw caused by the fixed label before the next step.
    f.settle();

    follows->SetText("Kick drum with a much longer name");
    EXPECT_TRUE(f.window->HasPendingLayout());
    EXPECT_STREQ(follows->Text(), "Kick drum with a much longer name");
}

TEST(LabelTests, SetColorDerivesTheShadowAlpha)
{
    struct Case {
        uint32 color;
        uint32 shadowAlpha;
    };
    // The expected values fit 255 - 3 * (255 - alpha), held at 0 from below. For 0xcc, which is
    // 204, that is 255 - 3 * 51 = 102; for 0xaa, which is 170, it is 255 - 3 * 85 = 0.
    const std::vector<Case> cases = {
        {0xff112233, 255}, {0x80112233, 0}, {0xcc112233, 102}, {0xaa112233, 0}, {0xf30000, 0}};
    for (const Case& c : cases) {
        // The label starts with a colour that no case uses, so each SetColor call is a real
        // change. The shadow starts with alpha 0, and only its alpha may change.
        UILabel label("Pad", 0xff000000, UILabel::SHADOW_DROP, 0x00404040, nullptr, 0);
        label.SetColor(c.color);
        EXPECT_EQ(label.ShadowColor() >> 24, c.shadowAlpha) << std::hex << c.color;
        EXPECT_EQ(label.ShadowColor() & 0xffffff, 0x404040u);
        EXPECT_EQ(label.Color(), c.color);
    }
}

TEST(LabelTests, SetColorWithTheCurrentColorDoesNothing)
{
    LabelWindow f;
    UILabel* label = f.add(new UILabel("Pad", 0xff123456, UILabel::SHADOW_DROP, 0x00000000,
                               nullptr, 0),
        PRect(0, 0, 80, 20));
    f.settle();
    label->SetColor(0xff123456);
    // An opaque colour would give the shadow an alpha of 255, as in the test above. It is still 0,
    // so the call returned before deriving anything.
    EXPECT_EQ(label->ShadowColor(), 0u);
    EXPECT_FALSE(f.window->InvalidRect().IsValid());
    label->SetColor(0xff654321);
    EXPECT_TRUE(f.window->InvalidRect().IsValid());
}

// The same grey label is drawn over black and over white. Over black the text itself turns
// lighter; over white it keeps its grey and gains a dark shadow one pixel to the right and below.
TEST(LabelTests, AdaptiveShadowTurnsGreyLightOverDarkAndDropsAShadowOverLight)
{
    LoadTestFonts();
    UILabel label("HHHH", 0xff787878, UILabel::SHADOW_ADAPTIVE, 0xff000000, nullptr,
        UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE);
    float width, height;
    label.GetPreferredSize(&width, &height);
    // The offset of 4 keeps the ink and the shadow's extra pixel away from the bitmap's top and
    // left edges.
    label.SetFrame(PRect(4, 4, 4 + width, 4 + height));

    PBitmap dark(PRect(0, 0, 80, 40), 4);
    PBitmap::FillRect(dark, dark.Bounds(), 0, 0xff000000);
    label.Draw(dark, dark.Bounds());
    // Glyph coverage rarely reaches full, so the lightest pixel lies just below the light
    // grey; far above the 0x78 the label would draw without its adaptive style.
    uint32 lightest = 0;
    for (int32 y = 0; y < dark.Height(); y++) {
        for (int32 x = 0; x < dark.Width(); x++) {
            const uint32 pixel = dark.GetPixel(x, y);
            // Besides ruling out coloured ink, this makes it valid to compare only the lowest
            // channel.
            ASSERT_TRUE(IsGrey(pixel)) << std::hex << pixel;
            lightest = std::max(lightest, pixel & 0xff);
        }
    }
    EXPECT_GE(lightest, 0xb0u);
    EXPECT_LE(lightest, 0xbbu);

    PBitmap light(PRect(0, 0, 80, 40), 4);
    PBitmap::FillRect(light, light.Bounds(), 0, 0xffffffff);
    label.Draw(light, light.Bounds());
    // The grey text cannot come darker than 0x78 over white: darker pixels are shadow.
    const PRect shadowInk = InkBounds(light, [](uint32 p) { return (p & 0xff) < 0x70; });
    const PRect textInk = InkBounds(light, [](uint32 p) { return p != 0xffffffff; });
    ASSERT_TRUE(shadowInk.IsValid());
    // The shadow reaches further right and down than the text, so the bounds of all ink have to
    // end where the shadow ends.
    EXPECT_EQ(textInk.right, shadowInk.right);
    EXPECT_EQ(textInk.bottom, shadowInk.bottom);
    PBitmap plain(PRect(0, 0, 80, 40), 4);
    PBitmap::FillRect(plain, plain.Bounds(), 0, 0xffffffff);
    // The same text in the same frame without a shadow shows where the glyphs end; the shadow's
    // ink must end exactly one pixel beyond that in both directions.
    UILabel unshadowed("HHHH", 0xff787878, UILabel::SHADOW_NONE, 0, nullptr, 0);
    unshadowed.SetFrame(label.Frame());
    unshadowed.Draw(plain, plain.Bounds());
    const PRect plainInk = InkBounds(plain, [](uint32 p) { return p != 0xffffffff; });
    EXPECT_EQ(shadowInk.right, plainInk.right + 1);
    EXPECT_EQ(shadowInk.bottom, plainInk.bottom + 1);
}

TEST(LabelTests, AlignmentPlacesTheTextInTheFrame)
{
    LoadTestFonts();
    struct Case {
        int32 alignment;
        float frameWidth;
    };
    // Keeps the default alignment and serves as the zero point. Comparing ink with ink cancels the
    // space a glyph leaves before its first pixel.
    UILabel reference("Hat", 0xffffffff, 0, 0, nullptr, 0);
    reference.SetFrame(PRect(0, 0, 101, 20));
    PBitmap left(PRect(0, 0, 120, 24), 4);
    reference.Draw(left, left.Bounds());
    const PRect leftInk = InkBounds(left, [](uint32 p) { return p != 0; });
    const float textWidth = float(reference.TextObject()->Width());
    // Widths of 101 and 100 make the leftover space odd in one case and even in the other, which
    // covers both ways of halving it.
    for (const Case& c : std::vector<Case>{{1, 101}, {1, 100}, {2, 101}}) {
        UILabel label("Hat", 0xffffffff, 0, 0, nullptr, 0);
        label.SetAlignment(c.alignment);
        label.SetFrame(PRect(0, 0, c.frameWidth, 20));
        PBitmap canvas(PRect(0, 0, 120, 24), 4);
        label.Draw(canvas, canvas.Bounds());
        const PRect ink = InkBounds(canvas, [](uint32 p) { return p != 0; });
        const float leftover = c.frameWidth - textWidth;
        // Alignment 2 shifts by all of the leftover, alignment 1 by half of it rounded up: 81 left
        // over gives 41, and 80 gives 40.
        const float shift = c.alignment == 2 ? leftover : std::floor((leftover + 1) * 0.5f);
        EXPECT_EQ(ink.left - leftInk.left, shift) << c.alignment << " in " << c.frameWidth;
        if (c.alignment == 1) {
            // An odd pixel goes to the left of the text, never to the right.
            EXPECT_GE(shift, leftover - shift);
        }
    }
}

TEST(LabelTests, DisabledLabelDrawsAtTheWindowTintAndHoverUsesTheHoverColor)
{
    LabelWindow f;
    UILabel* label = f.add(new UILabel("HHHH", nullptr, 0xff000000, false), PRect(0, 0, 60, 20));
    // Asks for mouse move events, which the hover part below relies on when it moves the mouse
    // through the window.
    label->SetFlags(label->Flags() | UI_REQUIRES_MOUSE_MOVED_EVENTS);
    // Draws the label straight into its own white bitmap, so no window draw pass is needed after a
    // change of state.
    auto darkest = [&] {
        PBitmap canvas(PRect(0, 0, 60, 20), 4);
        PBitmap::FillRect(canvas, canvas.Bounds(), 0, 0xffffffff);
        label->Draw(canvas, canvas.Bounds());
        uint32 result = 0xff;
        for (int32 y = 0; y < canvas.Height(); y++)
            for (int32 x = 0; x < canvas.Width(); x++)
                result = std::min(result, canvas.GetPixel(x, y) & 0xff);
        return result;
    };
    EXPECT_LT(darkest(), 0x20u);
    label->SetEnabled(false);
    // Black text at half strength over white comes out near 0x80.
    const uint32 disabled = darkest();
    EXPECT_GE(disabled, 0x70u);
    EXPECT_LE(disabled, 0x90u);
    label->SetEnabled(true);

    // Empties the invalid area first, so that what is found after the move was caused by the
    // hover.
    f.settle();
    f.window->MouseMoved(5, 5, 0, nullptr);
    EXPECT_TRUE(label->IsHovered());
    EXPECT_TRUE(f.window->InvalidRect().IsValid());
    PBitmap canvas(PRect(0, 0, 60, 20), 4);
    label->Draw(canvas, canvas.Bounds());
    // Accepts only pixels whose blue exceeds their red by more than 0x30, which the label's normal
    // black text cannot do.
    const PRect blueInk = InkBounds(canvas, [](uint32 p) {
        return (p >> 24) != 0 && (p & 0xff) > ((p >> 16) & 0xff) + 0x30;
    });
    EXPECT_TRUE(blueInk.IsValid());
    f.window->MouseMoved(300, 200, 0, nullptr);
    EXPECT_FALSE(label->IsHovered());
}

// One click goes to onClick, and two or more go to onDoubleClick, each with true for buttons 2 and
// false for 1. When the fitting handler is not set, a hovered label calls onLinkClick. A double
// click does not fall back to onClick.
TEST(LabelTests, ClicksReachTheHandlerTheirCountAndButtonChoose)
{
    struct Case {
        const char* name;
        bool withClick, withDouble, withLink, hovered;
        uint32 buttons;
        int32 clicks;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"right single", true, true, true, false, 2, 1, "click true"},
        {"left single", true, true, true, false, 1, 1, "click false"},
        {"left double", true, true, true, false, 1, 2, "double false"},
        {"triple, middle", true, true, false, false, 2, 3, "double true"},
        {"double without its handler, hovered", true, false, true, true, 1, 2, "link"},
        {"no click handlers, hovered", false, false, true, true, 1, 1, "link"},
        {"no click handlers, not hovered", false, false, true, false, 1, 1, ""},
    };
    for (const Case& c : cases) {
        UILabel label("Link", true);
        // Stays empty when no handler is called, which is what the last case expects.
        std::string heard;
        if (c.withClick)
            label.onClick = [&](UILabel*, bool other) { heard = other ? "click true" : "click false"; };
        if (c.withDouble)
            label.onDoubleClick = [&](UILabel*, bool other) {
                heard = other ? "double true" : "double false";
            };
        if (c.withLink)
            label.onLinkClick = [&](UILabel*) { heard = "link"; };
        // Entering directly sets the hover state without a window.
        if (c.hovered)
            label.MouseMoved(PPoint(1, 1), UI_ENTERED, nullptr);
        label.MouseDown(PPoint(1, 1), c.buttons, c.clicks, 0);
        EXPECT_EQ(heard, c.expected) << c.name;
    }
}

// Setting onClick is not enough: the window passes a press on only once the label has
// UI_REQUIRES_MOUSE_DOWN_EVENTS. The test above calls MouseDown itself and so does not need the
// flag.
TEST(LabelTests, WindowDeliversClicksOnlyWhenTheOwnerAsksForThem)
{
    LabelWindow f;
    UILabel* label = f.add(new UILabel("Open", true), PRect(20, 20, 80, 40));
    std::vector<bool> clicks;
    label->onClick = [&](UILabel*, bool other) { clicks.push_back(other); };
    f.window->QueueMouseButton(30, 30, 0, 1, 1);
    f.window->QueueMouseRelease(30, 30);
    EXPECT_TRUE(clicks.empty());

    label->SetFlags(label->Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    f.window->QueueMouseButton(30, 30, 0, 1, 1);
    f.window->QueueMouseRelease(30, 30);
    // This press lies outside the label's frame of 20 to 80 by 20 to 40 and must not add an entry.
    f.window->QueueMouseButton(200, 200, 0, 1, 2);
    f.window->QueueMouseRelease(200, 200);
    f.window->QueueMouseButton(30, 30, 0, 1, 2);
    f.window->QueueMouseRelease(30, 30);
    EXPECT_EQ(clicks, (std::vector<bool>{false, true}));
}

TEST(LabelTests, AddLabelAppendsAFullLineLabelInLabelColor)
{
    LabelWindow f;
    // The call returns the parent, not the new label, so the label has to be fetched as a child.
    EXPECT_EQ(f.root->AddLabel("Samples"), f.root);
    ASSERT_EQ(f.root->CountChildren(), 1);
    auto* label = dynamic_cast<UILabel*>(f.root->ChildAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->Text(), "Samples");
    EXPECT_EQ(label->Color(), 0xff0000u);
    // The draw pass carries out the pending layout; the label's frame is checked only after it.
    f.settle();
    EXPECT_EQ(label->Frame().Height(), lineHeight());
    EXPECT_GT(label->Frame().Width(), 0);
}
