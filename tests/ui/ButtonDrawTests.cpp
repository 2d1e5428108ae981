// UIButton's measuring and drawing: push-button, padding, check-box and pop-up-face sizes,
// and pixels of faces, underlines, joined rows, disabled bitmaps, the hover corner mark
// and the spin arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"

namespace {

// Opaque and with three different channels, so a pixel that equals it exactly can be taken as
// untouched.
constexpr uint32 kBackground = 0xFF102030;

struct TextSize {
    float width;
    float height;
};

// Expected sizes are worked out from the same text layout and test fonts at run time, so the tests
// state the padding rules and hold no pixel counts tied to one font. The fonts must be loaded
// before the layout is measured.
TextSize measure(const char* text)
{
    LoadTestFonts();
    RichText layout(text);
    int32 w = 0;
    int32 h = 0;
    layout.Size(&w, &h);
    return {float(w), float(h)};
}

float lineHeight()
{
    return LoadTestFonts()->LineHeight(nullptr, nullptr);
}

// A font height as the button measures it: ascent + descent + leading.
float fontHeight(int32* ascent = nullptr)
{
    // The font is released after its height has been read; each call pairs one DefaultFont with
    // one Release.
    PFont* font = LoadTestFonts()->DefaultFont();
    const float height = float(font->GetHeight(ascent, nullptr, nullptr));
    font->Release();
    return height;
}

// Expected colours are looked up through the colour manager, so the tests follow whatever colours
// are set there instead of fixed ones.
uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

uint32 rgb(uint32 colour)
{
    return colour & 0x00FFFFFF;
}

// Blending an opaque colour in leaves it a step or two off.
bool near(uint32 pixel, uint32 colour)
{
    return ColorDistance(pixel, colour) <= 6;
}

// A window holding the buttons, and a bitmap of its size that they are drawn into.
struct DrawWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 1, 64000, 1, 64000, 1, 0);
    PBitmap bitmap{PRect(0, 0, 400, 300), 4};

    DrawWindow()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        PBitmap::FillRect(bitmap, PRect(0, 0, 400, 300), 0, kBackground);
    }
    ~DrawWindow() { delete window; }

    // The button joins the root, so the test must not delete it. The frame is set after adding and
    // is the caller's own, which need not match the preferred size; it is in the bitmap's
    // coordinates too, as the root starts at the origin.
    UIButton* add(UIButton* button, PRect frame)
    {
        root->AddChildQuietly(button);
        button->SetFrame(frame);
        return button;
    }
    // Fractions are cut off, so positions computed in floats can be passed as they are.
    uint32 at(float x, float y) const { return bitmap.GetPixel(int32(x), int32(y)); }
};

TEST(ButtonDrawTests, PushButtonIsItsTextWidthPlus30WideAndOneLineHigh)
{
    const TextSize ok = measure("OK");
    const float line = lineHeight();
    UIButton button("OK", int32('OKAY'));
    float width, height, minWidth, maxWidth, minHeight, maxHeight;
    button.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, ok.width + 30);
    EXPECT_EQ(height, line);
    // The layout rules pin the size to the preferred one.
    button.GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
    EXPECT_EQ(minWidth, width);
    EXPECT_EQ(maxWidth, width);
    EXPECT_EQ(minHeight, height);
    EXPECT_EQ(maxHeight, height);

    // Without the rules, the minimum keeps room for the text and a little padding.
    UIButton free("OK", [](UIButton*) {});
    // With the rules gone, the preferred size is computed afresh. It stays at text + 30, but the
    // minimum drops to text + 10 by text + 4, so a layout may squeeze the button.
    free.ClearLayoutRules();
    free.ResetPreferredSize();
    free.GetPreferredSize(&width, &height);
    free.GetSizeLimits(&minWidth, nullptr, &minHeight, nullptr, nullptr, nullptr);
    EXPECT_EQ(width, ok.width + 30);
    EXPECT_EQ(height, line);
    EXPECT_EQ(minWidth, ok.width + 10);
    EXPECT_EQ(minHeight, ok.height + 4);

    UIButton padded("OK", int32('OKAY'));
    // The first padding goes to the height and the second to the width, and they replace the
    // standard ones: the button becomes 6 wider than its text instead of 30.
    padded.SetPaddings(4, 6);
    padded.ResetPreferredSize();
    padded.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, ok.width + 6);
    EXPECT_EQ(height, ok.height + 4);
}

TEST(ButtonDrawTests, CheckBoxBoxAndLabelFollowTheFontHeight)
{
    const float line = lineHeight();
    const float h = fontHeight();
    const TextSize label = measure("Loop playback");
    UIButton box("Loop playback", int32('LOOP'), nullptr, false);
    EXPECT_EQ(box.Kind(), BUTTON_KIND_CHECK_BOX);
    EXPECT_EQ(box.Flags(), uint64(BUTTON_TOGGLE));
    float x, y, faceWidth, faceHeight;
    box.GetMenuAnchor(&x, &y, &faceWidth, &faceHeight);
    // Both sides of the box come from the font height h. With h = 14 the box is 16 x 16, and the
    // whole button is floor(21) + label + 1 wide.
    EXPECT_EQ(faceWidth, std::floor(h + 2));
    EXPECT_EQ(faceHeight, std::floor(h + 2));
    EXPECT_EQ(x, 1);
    float width, height;
    box.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, std::floor(1.5f * h) + label.width + 1);
    EXPECT_GE(height, line);
    EXPECT_GE(height, label.height + 3);

    // The last argument chooses between check box and radio button, and the flags differ with it:
    // a check box toggles, a radio button stays on.
    UIButton radio("Mono", int32('MONO'), nullptr, true);
    EXPECT_EQ(radio.Kind(), BUTTON_KIND_RADIO);
    EXPECT_EQ(radio.Flags(), uint64(BUTTON_STAY_ON));
    // The qualified call is needed because the button has a Flags of its own, holding BUTTON_
    // values; this one reads the element flags.
    EXPECT_NE(radio.UIElement::Flags() & UI_RADIO_BUTTON, 0u);
}

TEST(ButtonDrawTests, PopUpFaceLeavesRoomForItsCaption)
{
    const float line = lineHeight();
    int32 ascent = 0;
    fontHeight(&ascent);
    const TextSize caption = measure("Audio API:");
    const TextSize label = measure("ALSA");
    UIButton popUp("ALSA", int32('API '));
    popUp.SetKind(BUTTON_KIND_POPUP);
    popUp.SetFlags(BUTTON_CAPTION);
    popUp.SetCaption("Audio API:");
    // Kind, flags and caption all enter into the size, so it is reset once they are set.
    popUp.ResetPreferredSize();
    float x, y, faceWidth, faceHeight;
    popUp.GetMenuAnchor(&x, &y, &faceWidth, &faceHeight);
    // The face begins 10 after the caption. With a caption of 60, a label of 30 and an ascent of
    // 12, it starts at 70, is 24 + 30 + 8 = 62 wide, and the whole button is 132 wide.
    EXPECT_EQ(x, caption.width + 10);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(faceWidth, 2 * float(ascent) + label.width + 8);
    EXPECT_EQ(faceHeight, line);
    float width, height;
    popUp.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, caption.width + 10 + faceWidth);
    EXPECT_EQ(height, line);
}

TEST(ButtonDrawTests, PushButtonPaintsOnlyItsFrameAndShowsItsLabel)
{
    DrawWindow w;
    const PRect frame(20, 20, 120, 44);
    UIButton* button = w.add(new UIButton("Render", int32('REND')), frame);
    button->Draw(w.bitmap, frame);
    const PRect painted = InkBounds(w.bitmap, [](uint32 p) { return p != kBackground; });
    // Equal bounds say two things: no pixel outside the frame changed, and the paint reaches all
    // four sides.
    EXPECT_EQ(painted, frame);

    // The label is in "Button text": some pixels near that colour lie inside the frame.
    const uint32 text = rgb(resolve(0xB20000));
    // The distance of 60 is much wider than in near(), since the antialiased strokes of small
    // letters may not reach the full text colour.
    const PRect ink = InkBounds(w.bitmap, [text](uint32 p) {
        return ColorDistance(p, text) < 60;
    });
    ASSERT_TRUE(ink.IsValid());
    EXPECT_GE(ink.left, frame.left);
    EXPECT_LE(ink.right, frame.right);
}

TEST(ButtonDrawTests, UnderlineIsOnePixelAlongTheBottom)
{
    DrawWindow w;
    const PRect frame(20, 20, 120, 44);
    UIButton* button = w.add(new UIButton("Tag", int32('TAG ')), frame);
    button->SetUnderlineColor(0xFFFF0000);
    button->Draw(w.bitmap, frame);
    // Steps of 9 from 20 end exactly at 119, so both the first and the last column of the frame
    // are sampled.
    for (float x = frame.left; x < frame.right; x += 9)
        EXPECT_TRUE(near(w.at(x, frame.bottom - 1), 0xFF0000u)) << x;
    EXPECT_FALSE(near(w.at(60, frame.bottom - 2), 0xFF0000u));
}

TEST(ButtonDrawTests, JoinedRowsRoundOnlyTheOuterCornersAndSeparateTheSegments)
{
    DrawWindow w;
    // The frames touch without a gap, at 20 to 100, 100 to 180 and 180 to 260, so columns 99, 179
    // and 259 are the last ones of the three segments.
    const uint64 groups[3] = {BUTTON_GROUP_FIRST, BUTTON_GROUP_MIDDLE, BUTTON_GROUP_LAST};
    UIButton* segments[3];
    for (int32 i = 0; i < 3; i++) {
        const PRect frame(float(20 + 80 * i), 20, float(100 + 80 * i), 44);
        segments[i] = w.add(new UIButton("Seg", int32('SEGM')), frame);
        segments[i]->SetFlags(BUTTON_FIRE_ON_RELEASE | groups[i]);
        segments[i]->SetEdge(0, 1, 6);
        segments[i]->Draw(w.bitmap, frame);
    }
    // Square corners are painted, round ones leave the background in the very corner.
    const auto cornerPainted = [&w](float x, float y) { return w.at(x, y) != kBackground; };
    EXPECT_FALSE(cornerPainted(20, 20));   // first: left round
    EXPECT_TRUE(cornerPainted(99, 20));    // first: right square
    EXPECT_TRUE(cornerPainted(100, 20));   // middle: both square
    EXPECT_TRUE(cornerPainted(179, 20));
    EXPECT_TRUE(cornerPainted(180, 20));   // last: left square
    EXPECT_FALSE(cornerPainted(259, 20));  // last: right round

    // The separator brightens the right column of the first two only.
    PBitmap plain(PRect(0, 0, 400, 300), 4);
    PBitmap::FillRect(plain, PRect(0, 0, 400, 300), 0, kBackground);
    const PRect frame(20, 20, 100, 44);
    // A reference for the colour without a separator: being first and last at once, this button
    // has no neighbour. It has the frame, label and edge of the first segment and goes into a
    // separate bitmap, so column 99 can be compared at the same place.
    UIButton* square = w.add(new UIButton("Seg", int32('SEGM')), frame);
    square->SetFlags(BUTTON_FIRE_ON_RELEASE | BUTTON_GROUP_FIRST | BUTTON_GROUP_LAST);
    square->SetEdge(0, 1, 6);
    square->Draw(plain, frame);
    const uint32 withoutSeparator = plain.GetPixel(99, 32);
    // The separator is white with alpha 0x30 blended over the face. The last segment has nothing
    // to its right and must equal the reference exactly.
    EXPECT_EQ(w.at(99, 32), BlendColors(withoutSeparator, 0x30FFFFFF));
    EXPECT_EQ(w.at(179, 32), BlendColors(withoutSeparator, 0x30FFFFFF));
    EXPECT_EQ(w.at(259, 32), plain.GetPixel(99, 32));
}

TEST(ButtonDrawTests, DisabledButtonShowsItsDisabledBitmapElseTheNormalOneAtHalfOpacity)
{
    DrawWindow w;
    // Over black, an icon at half opacity shows half its own channel values, which makes the
    // opacity readable from a single pixel.
    PBitmap::FillRect(w.bitmap, PRect(0, 0, 400, 300), 0, 0xFF000000);
    auto* normal = new PBitmap(PRect(0, 0, 10, 10), 4);
    PBitmap::FillRect(*normal, PRect(0, 0, 10, 10), 0, 0xFFFF0000);
    auto* disabled = new PBitmap(PRect(0, 0, 10, 10), 4);
    PBitmap::FillRect(*disabled, PRect(0, 0, 10, 10), 0, 0xFF00FF00);

    const PRect first(20, 20, 40, 40);
    UIButton* withDisabled = w.add(new UIButton("", int32('ICON')), first);
    withDisabled->SetKind(BUTTON_KIND_ICON_NO_FACE);
    withDisabled->SetBitmaps(normal, true, nullptr, false, disabled, true);
    withDisabled->SetEnabled(false);
    withDisabled->Draw(w.bitmap, first);
    EXPECT_TRUE(near(w.at(30, 30), 0x00FF00u));

    const PRect second(60, 20, 80, 40);
    UIButton* withoutDisabled = w.add(new UIButton("", int32('ICON')), second);
    withoutDisabled->SetKind(BUTTON_KIND_ICON_NO_FACE);
    withoutDisabled->SetFaceBitmaps(normal, nullptr, nullptr);
    withoutDisabled->SetEnabled(false);
    withoutDisabled->Draw(w.bitmap, second);
    const uint32 half = w.at(70, 30);
    // Red 0xFF at half opacity over black gives about 0x80; the tolerance of 2 covers rounding.
    // Green and blue have to stay 0, so the disabled bitmap of the first button cannot be
    // involved.
    EXPECT_NEAR(int32((half >> 16) & 0xFF), 0x80, 2);
    EXPECT_EQ(half & 0xFFFF, 0u);
    // The bitmap is centred in the face.
    EXPECT_EQ(rgb(w.at(64, 24)), 0u);
    EXPECT_NE(rgb(w.at(65, 25)), 0u);
}

TEST(ButtonDrawTests, HoverCornerMarkEndsInTheBottomRightCorner)
{
    DrawWindow w;
    const PRect frame(20, 20, 120, 60);
    UIButton* button = w.add(new UIButton("Browse", int32('BRWS')), frame);
    button->SetFlags(BUTTON_FIRE_ON_RELEASE | BUTTON_HOVER_CORNER_MARK);
    // An underline would lie in row 59, the very row in which the mark ends.
    button->SetUnderlineColor(0);
    PBitmap before(PRect(0, 0, 400, 300), 4);
    PBitmap::FillRect(before, PRect(0, 0, 400, 300), 0, kBackground);
    // Drawn before the mouse enters, as the counterpart that must not contain the mark.
    button->Draw(before, frame);

    button->MouseMoved(PPoint(60, 40), UI_ENTERED, nullptr);
    ASSERT_TRUE(button->IsHovered());
    button->Draw(w.bitmap, frame);
    // s = floor(40 * 0.1) = 4: rows from (111, 55), 9 wide, down to (115, 59), 1 wide.
    const uint32 text = rgb(resolve(0xB20000));
    // Each row loses one pixel on both sides: row 55 covers columns 111 to 119, row 56 covers 112
    // to 118, and row 59 only 115. The checks take pixels just inside and just outside these ends.
    EXPECT_TRUE(near(w.at(111, 55), text));
    EXPECT_TRUE(near(w.at(119, 55), text));
    EXPECT_TRUE(near(w.at(112, 56), text));
    EXPECT_TRUE(near(w.at(115, 59), text));
    EXPECT_FALSE(near(w.at(110, 55), text));
    EXPECT_FALSE(near(w.at(119, 56), text));
    EXPECT_FALSE(near(w.at(114, 59), text));
    EXPECT_FALSE(near(w.at(115, 54), text));
    EXPECT_FALSE(near(before.GetPixel(115, 59), text));
}

TEST(ButtonDrawTests, ValueFieldSpinArrowsShowTheHighlightedOne)
{
    DrawWindow w;
    const PRect frame(20, 20, 220, 50);
    UIButton* field = w.add(new UIButton("120", int32('TEMP')), frame);
    field->SetKind(BUTTON_KIND_VALUE_FIELD);
    field->ResetPreferredSize();
    // Highlight 1 is the upper arrow: the checks below expect the selected colour above the middle
    // and not below it.
    field->SetSpinHighlight(1);
    field->Draw(w.bitmap, frame);
    float faceLeft, faceTop, faceWidth, faceHeight;
    field->GetMenuAnchor(&faceLeft, &faceTop, &faceWidth, &faceHeight);
    const float right = frame.left + faceLeft + faceWidth;
    const float top = frame.top + faceTop;
    // This is the left end of the arrows' widest rows. With a face 30 high it lies 25 before the
    // face's right edge.
    const float x0 = right - (faceHeight - 4) + 1;
    const float middle = top + std::floor(faceHeight / 2);
    const uint32 selected = resolve(0xC00000);
    // A translucent selection colour would mix with the face below it and match neither value, so
    // the colour is compared only when it is opaque.
    if ((selected >> 24) == 0xFF) {
        EXPECT_TRUE(near(w.at(x0, middle - 2), rgb(selected)));
        EXPECT_FALSE(near(w.at(x0, middle + 1), rgb(selected)));
    }
    // Up rows narrow upwards, down rows downwards.
    EXPECT_NE(w.at(x0, middle - 3), w.at(x0 + 1, middle - 3));
    EXPECT_NE(w.at(x0, middle + 2), w.at(x0 + 1, middle + 2));
}

TEST(ButtonDrawTests, RoundHighlightShowsNoFaceAtRestAndTheHoverColourUnderTheMouse)
{
    DrawWindow w;
    const PRect frame(20, 20, 60, 60);
    UIButton* button = w.add(new UIButton('play', false, "Play"), frame);
    // The highlight paints a face again, transparent at rest.
    EXPECT_EQ(button->Kind(), BUTTON_KIND_ICON);
    EXPECT_NE(button->Flags() & BUTTON_ROUND_HIGHLIGHT, 0u);
    button->Draw(w.bitmap, frame);
    // The icon is centred; the middle of the left edge keeps the background at rest.
    EXPECT_EQ(w.at(21, 40), kBackground);

    // Both steps are needed: MouseMoved sets the hover state, and the window's mouse position is
    // consulted as well when drawing. The last part of this test moves only the position away, and
    // the patch disappears.
    w.window->SetMouse(PPoint(40, 40), 0);
    button->MouseMoved(PPoint(40, 40), UI_ENTERED, nullptr);
    button->Draw(w.bitmap, frame);
    EXPECT_TRUE(near(w.at(21, 40), rgb(resolve(0xA30000))));
    // The patch is rounded: the very corner stays clear.
    EXPECT_EQ(w.at(20, 20), kBackground);

    // With the mouse already gone (the left transit not yet seen), no patch is drawn.
    PBitmap::FillRect(w.bitmap, PRect(0, 0, 400, 300), 0, kBackground);
    w.window->SetMouse(PPoint(200, 200), 0);
    button->Draw(w.bitmap, frame);
    EXPECT_EQ(w.at(21, 40), kBackground);
}

TEST(ButtonDrawTests, AToggleShowsItsCaptionWhileOn)
{
    DrawWindow w;
    const PRect frame(20, 20, 160, 44);
    UIButton* button = w.add(new UIButton("Record", int32('RECD')), frame);
    button->SetFlags(BUTTON_TOGGLE);
    button->SetCaption("Recording");
    button->Draw(w.bitmap, frame);
    // The layout holds the text as last drawn, so each change of the value is followed by a draw
    // before the text is read.
    EXPECT_STREQ(button->LabelLayout()->Text(), "Record");
    button->SetValue(1);
    button->Draw(w.bitmap, frame);
    EXPECT_STREQ(button->LabelLayout()->Text(), "Recording");
    // The width has to follow the text on show; one kept from "Record" would misplace the longer
    // caption.
    EXPECT_EQ(button->LabelWidth(), measure("Recording").width);
    button->SetValue(0);
    button->Draw(w.bitmap, frame);
    EXPECT_STREQ(button->LabelLayout()->Text(), "Record");
}

TEST(ButtonDrawTests, ALabelWiderThanTheFaceIsShortenedUntilItFitsAgain)
{
    DrawWindow w;
    const char* label = "A rather long name of a sample folder";
    const float full = measure(label).width;
    // Half the label's width cannot hold the label, whatever the padding, so shortening is
    // certain.
    PRect frame(20, 20, 20 + std::floor(full / 2), 44);
    UIButton* button = w.add(new UIButton(label, int32('LONG')), frame);
    button->Draw(w.bitmap, frame);
    EXPECT_TRUE(button->IsLabelShortened());
    EXPECT_STRNE(button->LabelLayout()->Text(), label);
    // Only the layout gets the shortened text. The label itself stays whole, which is what lets
    // the wider frame below bring it back in full.
    EXPECT_STREQ(button->Label(), label);
    int32 width = 0;
    button->LabelLayout()->Size(&width, nullptr);
    EXPECT_LE(float(width), frame.Width());

    // The extra 40 is more than the 30 a push button adds around its text, so the label fits
    // again.
    frame.right = frame.left + full + 40;
    button->SetFrame(frame);
    button->Draw(w.bitmap, frame);
    EXPECT_FALSE(button->IsLabelShortened());
    EXPECT_STREQ(button->LabelLayout()->Text(), label);
}

TEST(ButtonDrawTests, SideTextIsRightAlignedAtHalfTheLabelsOpacity)
{
    DrawWindow w;
    const PRect frame(20, 20, 220, 44);
    UIButton* button = w.add(new UIButton("Samples", int32('SIDE')), frame);
    // On a black face the brightness of the text is a direct measure of its opacity.
    button->SetFaceColor(0xFF000000);
    button->SetSideText("1024");
    button->ResetPreferredSize();
    // The frame is set again after the size reset, so that the positions checked below refer to
    // this frame.
    button->SetFrame(frame);
    button->Draw(w.bitmap, frame);
    // The side text's ink ends 4 pixels (plus the glyph's own bearing) from the right.
    const PRect right(frame.right - 60, frame.top, frame.right, frame.bottom);
    // An inverted rectangle stands for no ink found; the first bright pixel replaces it and later
    // ones extend it.
    PRect ink(0, 0, -1, -1);
    uint32 brightest = 0;
    // Two rows at the top and bottom and two columns at the right are left out, so the button's
    // edge is not taken for ink.
    for (int32 y = int32(right.top) + 2; y < int32(right.bottom) - 2; y++) {
        for (int32 x = int32(right.left); x < int32(right.right) - 2; x++) {
            const uint32 p = w.bitmap.GetPixel(x, y);
            const uint32 level = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
            if (level > 0x30) {
                ink = ink.IsValid() ? ink.Union(PRect(float(x), float(y), float(x + 1),
                                                    float(y + 1)))
                                    : PRect(float(x), float(y), float(x + 1), float(y + 1));
                brightest = std::max(brightest, level);
            }
        }
    }
    ASSERT_TRUE(ink.IsValid());
    EXPECT_LE(ink.right, frame.right - 4);
    EXPECT_GE(ink.right, frame.right - 8);
    // Half the text colour's brightness over black.
    const uint32 text = resolve(0xB20000);
    const uint32 full = std::max({(text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF});
    // Small antialiased strokes may stay below their nominal colour, hence the wide tolerance of
    // 24; full opacity would still miss it by far with a bright text colour.
    EXPECT_NEAR(double(brightest), double(full) / 2, 24);
}

TEST(ButtonDrawTests, AnIconBesideTheLabelLeavesTheWholeLabelInTheFace)
{
    for (const int32 kind : {BUTTON_KIND_ICON_BEFORE_LABEL, BUTTON_KIND_ICON_AFTER_LABEL}) {
        SCOPED_TRACE(kind);
        DrawWindow w;
        PBitmap::FillRect(w.bitmap, PRect(0, 0, 400, 300), 0, 0xFF000000);
        auto* icon = new PBitmap(PRect(0, 0, 16, 16), 4);
        PBitmap::FillRect(*icon, PRect(0, 0, 16, 16), 0, 0xFFFF0000);
        auto* button = new UIButton("Settings", int32('SETT'));
        button->SetKind(kind);
        // A flat black face without edge, so only the icon and the label show.
        button->SetFaceColor(0xFF000000);
        button->SetEdge(0xFF000000, 0, 0);
        button->SetShading(0, 0);
        button->SetBitmaps(icon, true, nullptr, false, nullptr, false);
        button->ResetPreferredSize();
        float width, height;
        button->GetPreferredSize(&width, &height);
        // The width must hold the text, the 16 wide icon and a gap of at least 6. The frame below
        // is exactly this preferred size, so a preferred width that is too small shows up as a cut
        // label.
        EXPECT_GE(width, measure("Settings").width + 16 + 6);
        const PRect frame(20, 20, 20 + width, 20 + height);
        w.add(button, frame);
        button->Draw(w.bitmap, frame);
        const PRect red = InkBounds(w.bitmap, [](uint32 p) { return near(p, 0xFF0000); });
        // Looks for bright pixels with equal red and green. The icon has no green and drops out,
        // so the two bounds describe the icon and the label separately.
        const PRect text = InkBounds(w.bitmap, [](uint32 p) {
            return ((p >> 8) & 0xFF) > 0x60 && ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF);
        });
        ASSERT_TRUE(red.IsValid());
        ASSERT_TRUE(text.IsValid());
        EXPECT_GE(red.left, frame.left);
        EXPECT_LE(red.right, frame.right);
        if (kind == BUTTON_KIND_ICON_BEFORE_LABEL)
            EXPECT_LE(red.right, text.left);
        else
            EXPECT_LE(text.right, red.left);
        // Nothing of the label reaches the edges, where the face would cut it.
        EXPECT_GT(text.left, frame.left + 1);
        EXPECT_LT(text.right, frame.right - 1);
    }
}

TEST(ButtonDrawTests, LabelledCheckBoxPutsItsBoxAfterTheCaption)
{
    const float line = lineHeight();
    const float h = fontHeight();
    // The button is given "Auto play" and shows it with a colon, so the expected width is measured
    // with the colon.
    const TextSize caption = measure("Auto play:");
    // The first argument is the width of the caption column. With 0 the caption's own width
    // decides; with 200 below, the box starts at 200, so boxes in several rows can be lined up.
    UIButton box(0.0f, "Auto play", int32('AUTO'), nullptr);
    float x, y, faceWidth, faceHeight;
    box.GetMenuAnchor(&x, &y, &faceWidth, &faceHeight);
    EXPECT_EQ(x, caption.width + 10);
    EXPECT_EQ(faceWidth, std::floor(h + 2));
    float width, height;
    box.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, caption.width + 1 + std::floor(1.5f * h) + 1);
    EXPECT_GE(height, line);

    // A wider caption column moves the box to its end.
    UIButton aligned(200.0f, "Auto play", int32('AUTO'), nullptr);
    aligned.GetMenuAnchor(&x, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, 200);
    aligned.GetPreferredSize(&width, nullptr);
    EXPECT_EQ(width, 200 + std::floor(1.5f * h));
}

TEST(ButtonDrawTests, CheckBoxShowsItsTickInTheOnFaceColourOnlyWhileOn)
{
    DrawWindow w;
    const uint32 onFace = rgb(resolve(0xC00000));
    // Counts the pixels of one rectangle that are close to the tick's colour. Counting keeps the
    // test independent of the tick's exact outline.
    const auto ticked = [&](PRect frame) {
        int32 count = 0;
        for (float y = frame.top; y < frame.bottom; y++) {
            for (float x = frame.left; x < frame.right; x++)
                count += near(w.at(x, y), onFace) ? 1 : 0;
        }
        return count;
    };
    UIButton* box = w.add(new UIButton("Loop", int32('LOOP'), nullptr, false),
        PRect(20, 20, 120, 44));
    float x, y, faceWidth, faceHeight;
    box->GetMenuAnchor(&x, &y, &faceWidth, &faceHeight);
    // GetMenuAnchor is relative to the button, so the button's own position of 20 is added to get
    // bitmap coordinates.
    const PRect face(20 + x, 20 + y, 20 + x + faceWidth, 20 + y + faceHeight);
    box->Draw(w.bitmap, box->Frame());
    EXPECT_EQ(ticked(face), 0);
    box->SetValue(1);
    box->Draw(w.bitmap, box->Frame());
    // More pixels than the face is wide rules out a single stray row: a face 16 wide needs at
    // least 17 of them.
    EXPECT_GT(ticked(face), int32(faceWidth));
}

} // namespace
