// UIColorControl on a test window that answers its menus: the transformation amounts, links
// chosen from the pop-ups and how they read back, the token menu without the tokens a link
// would close a cycle through or that hold numbers, "Custom:" keeping the appearance, the
// swatch's drawing and press area, and the selector layers (placement, the sliders shown,
// live changes, opacity, a control gone under an open selector).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/values/UIColorControl.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/window/UILayer.h"

namespace {

// Apart from kRadius, these ids leave their low 16 bits clear, because a stored link uses those
// bits: the operation goes in the second byte and its amount in the lowest. kText | 0x21A is
// therefore 0x11021A, a link to the text with operation 2 and amount 26. A new colour token here
// must keep its low 16 bits zero, or its links would not read back.
constexpr uint32 kWindowBackground = 0xF00000;
constexpr uint32 kPanel = 0x100000;    // the edited token
constexpr uint32 kText = 0x110000;     // links to the panel
constexpr uint32 kShade = 0x120000;    // links to the text, transformed: a chain to the panel
constexpr uint32 kAccent = 0x130000;
constexpr uint32 kRadius = 0x14FFFF;   // a number
constexpr uint32 kOdd = 0x150000;      // a name with markup in it
constexpr uint32 kUnnamed = 0x160000;

// A colour manager of its own, so that links made here touch no other test.
struct Palette : UIColorManager {
    // Starts from an empty token list, so the menus can be compared item by item with the tokens
    // defined below. The order of definition is also the order in which the token menu is expected
    // to list them.
    Palette() : UIColorManager(nullptr, "Dark")
    {
        MakeEmpty();
        DefineToken(kWindowBackground, 0xFF1F1F1F, "Window background");
        DefineToken(kPanel, 0xFF336699, "Panel");
        DefineToken(kText, kPanel, "Text");
        // Operation 0x200 with amount 0x1A (26) reads back in the menu as "Darken By 10%".
        DefineToken(kShade, kText | 0x21A, "Shade");
        DefineToken(kAccent, 0xFFE0A000, "Accent");
        DefineToken(kRadius, 5, "Corner radius");
        DefineToken(kOdd, 0xFF00FF00, "[Odd] name");
        DefineToken(kUnnamed, 0xFF0000FF, "");
    }
    // Gives the raw entry, so a link comes back as a link, where GetColor gives the colour it
    // resolves to. An id that is not defined gives 0.
    uint32 stored(uint32 id) const
    {
        for (ColorTokenEntry* entry : *this) {
            if (entry->id == id)
                return entry->value;
        }
        return 0;
    }
};

// Puts real controls into the scripted menu window and drives them by calling MouseDown directly.
// Each fixture has its own palette and layers, so a test that needs a clean start makes a new one.
struct Fixture : MenuWindowFixture {
    Palette palette;

    // Adds a laid-out and drawn control at a fixed place. A second call in the same test puts its
    // control over the first, which does no harm because presses go straight to the field or
    // swatch and not through the window. A swatchWidth of 0 gives the disc form.
    UIColorControl* control(bool withPopUps, float swatchWidth = 24, bool transparency = false)
    {
        auto* made = new UIColorControl(&palette, swatchWidth, 20, transparency, withPopUps,
            true, withPopUps ? "Color" : nullptr, 0);
        // The tree is changed and laid out under the window lock; the lock is given back before
        // the draw pass.
        window->LockWindow();
        root->AddChild(made);
        made->CalculateLimits();
        float width, height;
        made->GetPreferredSize(&width, &height);
        made->MoveTo(PPoint(10, 40), false);
        made->ResizeTo(width, height, false);
        made->Layout(width, height);
        window->UnlockWindow();
        window->DrawPass();
        return made;
    }
    // Opens the pop-up and chooses the item with that label (none: dismissed).
    void choose(UIMenuField* field, const std::string& label)
    {
        // The chooser has to be in place before the press, since opening the menu is what asks it
        // for an item. It takes the label by value because the window keeps the chooser after this
        // function returns. Tests pass an empty label to have the menu filled and dismissed, then
        // look at its items and marks.
        window->chooser = [label](UIPopUp* menu) -> UIMenuItem* {
            for (int32 i = 0; i < menu->CountItems(); ++i) {
                if (label == menu->ItemAt(i)->Label())
                    return menu->ItemAt(i);
            }
            return nullptr;
        };
        const PRect face = MenuFaceRect(*field);
        field->MouseDown(PPoint((face.left + face.right) / 2, (face.top + face.bottom) / 2), 1, 1,
            0);
    }
    void pressSwatch(UIColorControl* control)
    {
        const PRect swatch = control->SwatchRect(true);
        control->MouseDown(PPoint(swatch.left + 2, swatch.top + 2), 1, 1, 0);
    }
    // The layer opened last, which after a swatch press is the selector's callout; null when no
    // layer is open.
    UIElement* topLayerElement()
    {
        return window->CountLayers() > 0 ? window->LayerAt(window->CountLayers() - 1)->element
                                         : nullptr;
    }
    // The selector's slider with that name, or null.
    UISliderControl* selectorSlider(const char* name)
    {
        UIElement* callout = topLayerElement();
        for (int32 i = 0; callout != nullptr && i < callout->CountChildren(); ++i) {
            auto* slider = dynamic_cast<UISliderControl*>(callout->ChildAt(i));
            // A slider's format text begins with its name followed by a colon, so the prefix is
            // enough to tell the sliders apart.
            if (slider != nullptr && slider->DisplayFormat().StartsWith(name))
                return slider;
        }
        return nullptr;
    }
    // Drags the slider from one value to another (0 to 255 over its bar).
    void moveSlider(UISliderControl* slider, float from, float to)
    {
        // The frame is read once, before the drag, and both end points are worked out from it.
        // With a maximum of 255, value 0 lies 1 pixel right of the left edge and value 51 a fifth
        // of the width further on.
        const PRect frame = slider->Frame();
        auto at = [&](float value) {
            return PPoint(frame.left + 1 + value / slider->Maximum() * frame.Width(), frame.top + 4);
        };
        // The script is set before the press because MouseDown follows the drag through it: button
        // down at the start, still down at the target, then released there. Callers check the
        // result as soon as this returns.
        window->ScriptMouse({{at(from), 1}, {at(to), 1}, {at(to), 0}});
        slider->MouseDown(at(from), 1, 1, 0);
    }
};

TEST(ColorControl, PercentagesAndAmounts)
{
    // The pairs follow 2.6 per percent, held at 255: 10 gives 26, while 100 would give 260 and
    // becomes 255. Negative percentages count down from 255, so -20 gives 255 - 52 = 203. They
    // stop at 1, which keeps -100 apart from the 0 that stands for no change.
    const std::vector<std::pair<int32, int32>> toAmount = {{5, 13}, {10, 26}, {50, 130},
        {95, 247}, {100, 255}, {200, 255}, {0, 0}, {-10, 229}, {-20, 203}, {-50, 125},
        {-100, 1}, {-300, 1}};
    for (const auto& [percent, amount] : toAmount)
        EXPECT_EQ(PercentToAmount(percent), amount) << percent;
    // One byte carries both signs, so the two ranges overlap and must not share a value: 50 is
    // stored as 130 but -50 as 125. The amount 140 is one that no multiple of 5 produces, and it
    // still has to read as a percentage.
    const std::vector<std::pair<int32, int32>> toPercent = {{13, 5}, {130, 50}, {255, 100},
        {1, -100}, {229, -10}, {125, -50}, {140, -40}, {203, -20}, {0, 0}};
    for (const auto& [amount, percent] : toPercent)
        EXPECT_EQ(AmountToPercent(amount), percent) << amount;
    // Every percentage the menu offers reads back as itself.
    for (int32 percent = -50; percent <= 100; percent += 5)
        EXPECT_EQ(AmountToPercent(PercentToAmount(percent)), percent) << percent;
}

TEST(ColorControl, ALinkWithATransformationReadsBack)
{
    // The label is what the closed field shows once the link is read back. It equals the chosen
    // item except for "No Change", which the field shows as "+".
    struct Case {
        const char* transformation;
        uint32 stored;
        const char* label;
    };
    // Each stored value is the target's id, the operation and the amount put together. For "Set
    // Opacity To 60%" the amount is 60 * 2.6 = 156; for a hue change of -20% it is 255 - 52 = 203.
    const Case cases[] = {
        {"Lighten By 10%", kWindowBackground | 0x100 | 26, "Lighten By 10%"},
        {"Change Hue By -20%", kWindowBackground | 0xB00 | 203, "Change Hue By -20%"},
        {"Set Opacity To 60%", kWindowBackground | 0x300 | 156, "Set Opacity To 60%"},
        {"Auto Black Or White", kWindowBackground | 0x800 | 140, "Auto Black Or White"},
        {"No Change", kWindowBackground, "+"},
    };
    for (const Case& c : cases) {
        Fixture f;
        UIColorControl* control = f.control(true);
        control->SetColorToken(kPanel);
        EXPECT_STREQ(control->TokenPopUp()->Caption(), "Panel");
        EXPECT_STREQ(control->TokenPopUp()->Label(), "Custom");
        EXPECT_FALSE(control->TransformationPopUp()->IsEnabled());

        // The link has to come first: the transformation pop-up is disabled while the token holds
        // a literal colour. A newly chosen link carries no transformation, so the bare id is
        // stored.
        f.choose(control->TokenPopUp(), "Same As 'Window background'");
        EXPECT_EQ(f.palette.stored(kPanel), kWindowBackground);
        EXPECT_TRUE(control->TransformationPopUp()->IsEnabled());
        f.choose(control->TransformationPopUp(), c.transformation);
        EXPECT_EQ(f.palette.stored(kPanel), c.stored) << c.transformation;

        // Shown again from the stored link, as when the settings page opens.
        UIColorControl* again = f.control(true);
        again->SetColorToken(kPanel);
        EXPECT_STREQ(again->TokenPopUp()->Label(), "Same As 'Window background'");
        EXPECT_STREQ(again->TransformationPopUp()->Label(), c.label) << c.transformation;
        EXPECT_TRUE(again->TransformationPopUp()->IsEnabled());
        // The transformation menu marks the one in force.
        f.choose(again->TransformationPopUp(), "");
        // The mark is compared with the item's text and not with the field's label, so for an
        // unchanged link "No Change" is marked although the field shows "+".
        const UIMenuItem* marked = again->TransformationPopUp()->Menu()->FindMarked();
        ASSERT_NE(marked, nullptr);
        EXPECT_STREQ(marked->Label(), c.transformation);
    }
}

TEST(ColorControl, TheTokenMenuOffersNoCycleAndNoNumber)
{
    Fixture f;
    UIColorControl* control = f.control(true);
    control->SetColorToken(kPanel);
    // Matches no item, so the menu is filled, its labels are recorded in the window's shown list,
    // and the stored colour stays as it is.
    f.choose(control->TokenPopUp(), "");
    // Not the panel itself, not the text that links to it, not the shade whose chain of
    // links leads to it, not the corner radius.
    EXPECT_EQ(f.window->shown, (std::vector<std::string>{"Custom:", "Same As 'Window background'",
                                   "Same As 'Accent'", "Same As '[Odd] name'",
                                   "Same As '(Unnamed)'"}));
    const UIMenuItem* marked = control->TokenPopUp()->Menu()->FindMarked();
    ASSERT_NE(marked, nullptr);
    EXPECT_STREQ(marked->Label(), "Custom:");

    // The shade's own menu does offer the panel, and marks the token it links to.
    UIColorControl* shade = f.control(true);
    // Links run from shade to text to panel. A link from shade to panel merely shortens that
    // chain, while one from panel to shade would close it.
    shade->SetColorToken(kShade);
    EXPECT_STREQ(shade->TransformationPopUp()->Label(), "Darken By 10%");
    f.choose(shade->TokenPopUp(), "");
    EXPECT_NE(std::find(f.window->shown.begin(), f.window->shown.end(), "Same As 'Panel'"),
        f.window->shown.end());
    EXPECT_STREQ(shade->TokenPopUp()->Menu()->FindMarked()->Label(), "Same As 'Text'");

    // A stale item that would close a cycle is refused.
    PMessage stale('colr');
    stale.AddInt32("token", int32(kShade));
    stale.AddString("name", "Shade");
    control->TokenPopUp()->Menu()->AddItem(new UIMenuItem("Same As 'Shade'", &stale));
    f.window->chooser = [](UIPopUp* menu) { return menu->ItemAt(menu->CountItems() - 1); };
    // Without this handler the menu is not refilled on opening, so the item added by hand is still
    // the last one, where the chooser looks for it.
    control->TokenPopUp()->beforeOpenHandler = nullptr;
    const PRect face = MenuFaceRect(*control->TokenPopUp());
    control->TokenPopUp()->MouseDown(PPoint(face.left + 4, face.top + 4), 1, 1, 0);
    // The refused choice leaves the literal colour in the palette and the field still reading
    // "Custom".
    EXPECT_EQ(f.palette.stored(kPanel), 0xFF336699u);
    EXPECT_STREQ(control->TokenPopUp()->Label(), "Custom");
}

TEST(ColorControl, TokenNamesAreTextNotMarkup)
{
    Fixture f;
    UIColorControl* odd = f.control(true);
    odd->SetColorToken(kOdd);
    // The field reads its caption as rich text, in which square brackets would be markup, so the
    // name must arrive there escaped.
    EXPECT_EQ(std::string(odd->TokenPopUp()->Caption()),
        std::string(RichText::Escape("[Odd] name").String()));
    UIColorControl* linked = f.control(true);
    linked->SetColorToken(kAccent);
    // The menu item itself carries the plain name, so it is looked up unescaped; the field's label
    // for the same choice is the escaped form.
    f.choose(linked->TokenPopUp(), "Same As '[Odd] name'");
    EXPECT_EQ(f.palette.stored(kAccent), kOdd);
    EXPECT_EQ(std::string(linked->TokenPopUp()->Label()),
        std::string(RichText::Escape("Same As '[Odd] name'").String()));
    UIColorControl* unnamed = f.control(true);
    unnamed->SetColorToken(kUnnamed);
    EXPECT_STREQ(unnamed->TokenPopUp()->Caption(), "(Unnamed)");
}

TEST(ColorControl, CustomKeepsTheExactAppearance)
{
    Fixture f;
    UIColorControl* control = f.control(true);
    f.palette.SetColor(kPanel, kWindowBackground | 0x100 | 26); // lightened by 10 %
    control->SetColorToken(kPanel);
    // Taken while the link is still in force, so this is the resolved and lightened colour.
    // Choosing "Custom:" must store exactly this value in place of the link.
    const uint32 appearance = f.palette.GetColor(kPanel);
    // Makes sure the transformation has an effect. If the colour equalled the plain window
    // background, the check below could not tell whether the lightening was kept.
    EXPECT_NE(appearance, 0xFF1F1F1Fu);
    f.choose(control->TokenPopUp(), "Custom:");
    EXPECT_EQ(f.palette.stored(kPanel), appearance);
    EXPECT_STREQ(control->TransformationPopUp()->Label(), "+");
    EXPECT_FALSE(control->TransformationPopUp()->IsEnabled());
}

TEST(ColorControl, ASliderMoveMakesALinkedTokenLiteral)
{
    Fixture f;
    UIColorControl* control = f.control(true);
    int32 changes = 0;
    control->SetChangeHandler([&changes](UIColorControl*) { changes++; });
    // Begins with a transformed link, so the drag has to remove both the link and its
    // transformation.
    f.palette.SetColor(kPanel, kAccent | 0x200 | 26);
    control->SetColorToken(kPanel);
    f.pressSwatch(control);
    UISliderControl* hue = f.selectorSlider("Hue");
    ASSERT_NE(hue, nullptr);
    f.moveSlider(hue, hue->Value(), 200);
    EXPECT_GT(changes, 0);
    const uint32 stored = f.palette.stored(kPanel);
    EXPECT_FALSE(IsColorTokenReference(stored)) << std::hex << stored;
    EXPECT_NEAR(hue->Value(), 200, 0.01);
    // The packed value holds the hue in bits 16 to 23 as a whole number, while the slider keeps
    // its fraction. A slider at 199.995 would pack as 199, which is why the comparison is with the
    // slider's own value and not with 200.
    EXPECT_EQ((control->SelectorHSV() >> 16) & 0xFF, uint32(hue->Value())); // truncated
    // Stored opaque: no transparency is allowed.
    EXPECT_EQ(stored, PackedHSVToColor(control->SelectorHSV() | 0xFF000000));
    // The menu is not opened again here, so the mark must already have moved when the slider
    // changed the colour.
    EXPECT_STREQ(control->TokenPopUp()->Menu()->FindMarked()->Label(), "Custom:");
    EXPECT_FALSE(control->TransformationPopUp()->IsEnabled());
    EXPECT_STREQ(control->TransformationPopUp()->Label(), "+");
}

TEST(ColorControl, TheSwatchIsDrawnOpaqueWithABorderByLuminance)
{
    struct Case {
        uint32 color;
        uint32 border;
    };
    // The border is expected to be a blend over the opaque colour, even for the translucent case:
    // 0x80FF0000 is first taken as 0xFFFF0000. Pure red falls on the dark side and gets the
    // lighter border.
    const Case cases[] = {
        {0xFF202020, BlendColors(0xFF202020, 0x40FFFFFF)}, // dark: a lighter border
        {0xFFE0E0E0, BlendColors(0xFFE0E0E0, 0x40000000)}, // light: a darker one
        {0x80FF0000, BlendColors(0xFFFF0000, 0x40FFFFFF)}, // translucent: drawn opaque
    };
    for (const Case& c : cases) {
        Fixture f;
        UIColorControl* control = f.control(false);
        control->SetColor(c.color, true);
        f.window->DrawPass();
        const PRect swatch = control->SwatchRect(false);
        const PBitmap& surface = *f.window->Surface();
        EXPECT_EQ(surface.GetPixel(int32(swatch.left) + 10, int32(swatch.top) + 10),
            c.color | 0xFF000000) << std::hex << c.color;
        EXPECT_EQ(surface.GetPixel(int32(swatch.left), int32(swatch.top) + 10), c.border);
        // The right and bottom edges are exclusive, so the last pixel of the swatch is one less in
        // each direction.
        EXPECT_EQ(surface.GetPixel(int32(swatch.right) - 1, int32(swatch.bottom) - 1), c.border);
    }
}

TEST(ColorControl, ADiscAsHighAsTheSwatch)
{
    Fixture f;
    // With no width given, the swatch takes its height of 20 for both sides, and the disc is drawn
    // inside that square.
    UIColorControl* disc = f.control(false, 0);
    disc->SetColor(0xFF00A000, true);
    f.window->DrawPass();
    const PRect swatch = disc->SwatchRect(true);
    EXPECT_EQ(swatch.Width(), 20);
    const PBitmap& surface = *f.window->Surface();
    const uint32 centre = surface.GetPixel(int32(swatch.left) + 10, int32(swatch.top) + 10);
    EXPECT_NEAR(int32((centre >> 8) & 0xFF), 0xA0, 8) << std::hex << centre;
    // The corners of the square stay as they were.
    EXPECT_EQ(surface.GetPixel(int32(swatch.left), int32(swatch.top)),
        surface.GetPixel(int32(swatch.left) - 2, int32(swatch.top)));
    // Presses count on the square only.
    disc->MouseDown(PPoint(swatch.right + 2, swatch.top + 10), 1, 1, 0);
    EXPECT_EQ(f.window->CountLayers(), 0);
    f.pressSwatch(disc);
    EXPECT_EQ(f.window->CountLayers(), 1);
}

TEST(ColorSelector, SlidersByModeAndTransparency)
{
    struct Case {
        const char* name;
        bool hcl;
        bool hueOnly;
        bool transparency;
        std::vector<const char*> sliders;
    };
    const Case cases[] = {
        {"HSV", false, false, false, {"Hue", "Saturation", "Brightness"}},
        {"HSV with transparency", false, false, true,
            {"Hue", "Saturation", "Brightness", "Transparency"}},
        {"HSV hue only", false, true, false, {"Hue"}},
        {"HSV hue only, transparent", false, true, true, {"Hue", "Transparency"}},
        {"HCL", true, false, false, {"Hue", "Chroma", "Lightness"}},
        {"HCL hue only", true, true, true, {"Hue", "Transparency"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        UIColorControl* control = f.control(false, 24, c.transparency);
        // The mode is set before the colour and before the selector opens, because the selector
        // builds its sliders for the mode in force at the press.
        control->SetHCLMode(c.hcl);
        control->SetColor(0xFF804020, false);
        if (c.hcl)
            control->SetHueOnlyHCL(c.hueOnly, 0.1f, 0.7f);
        else
            control->SetHueOnly(c.hueOnly, 100, 200);
        f.pressSwatch(control);
        UIElement* callout = f.topLayerElement();
        ASSERT_NE(callout, nullptr) << c.name;
        std::vector<std::string> names;
        // Every child of the callout has to be a slider, and the order of the children is compared
        // too, so a missing, extra or misplaced slider shows up in the list of names.
        for (int32 i = 0; i < callout->CountChildren(); ++i) {
            auto* slider = dynamic_cast<UISliderControl*>(callout->ChildAt(i));
            ASSERT_NE(slider, nullptr);
            names.push_back(slider->DisplayFormat().BeforeChar(':').String());
        }
        EXPECT_EQ(names, std::vector<std::string>(c.sliders.begin(), c.sliders.end())) << c.name;
        if (c.hueOnly && !c.hcl) {
            // Saturation and brightness sit in the two low bytes. With hue only they must be the
            // fixed 100 and 200, whatever the colour set before had there.
            EXPECT_EQ(control->SelectorHSV() & 0xFFFF, (100u << 8) | 200u) << c.name;
        }
        if (c.hueOnly && c.hcl) {
            EXPECT_FLOAT_EQ(control->SelectorHCL().chroma, 0.1f);
        }
        EXPECT_EQ(f.window->LayerFlags(f.window->LayerAt(0)->id), 0x584);
    }
}

TEST(ColorSelector, TransparencyComesBackWhereItWent)
{
    Fixture f;
    UIColorControl* control = f.control(false, 24, true);
    control->SetColor(0x80336699, false);
    std::vector<uint32> seen;
    // Opened directly with a callback of its own, the selector reports packed HSV values with the
    // alpha in the top byte.
    control->OpenHSVColorSelectorLayer(RGBToPackedHSV(0x80336699), f.window, PPoint(60, 50), true,
        true, [&seen](UIColorControl*, uint32 packed) { seen.push_back(packed); });
    UISliderControl* transparency = f.selectorSlider("Transparency");
    ASSERT_NE(transparency, nullptr);
    // Despite its name the slider holds the alpha itself: 0x80 shows as 128, and 255 is fully
    // opaque.
    EXPECT_FLOAT_EQ(transparency->Value(), 128);
    f.moveSlider(transparency, 128, 255);
    ASSERT_FALSE(seen.empty());
    // Moving the alpha leaves the three lower bytes alone, so the expected value is the starting
    // one with its top byte set to 0xFF.
    EXPECT_EQ(seen.back(), (RGBToPackedHSV(0x80336699) & 0xFFFFFF) | 0xFF000000);

    // Chosen through the control, the colour keeps the alpha a transparent control allows.
    f.pressSwatch(control);
    UISliderControl* alpha = f.selectorSlider("Transparency");
    f.moveSlider(alpha, 128, 64);
    // The tolerance of 1 leaves room for a fraction of the slider's value lost when the alpha
    // becomes a byte.
    EXPECT_NEAR(int32(control->CurrentColor() >> 24), 64, 1);
}

TEST(ColorSelector, ANearBottomAnchorMovesTheCalloutUp)
{
    Fixture f;
    UIColorControl* control = f.control(false);
    // The expected places below take 300 as the lower limit, so an anchor at y 290 leaves too
    // little room for the callout to hang from its arrow.
    control->OpenHSVColorSelectorLayer(0xFF102030, f.window, PPoint(100, 290), true, false,
        [](UIColorControl*, uint32) {});
    auto* callout = dynamic_cast<UICalloutBackground*>(f.topLayerElement());
    ASSERT_NE(callout, nullptr);
    const PRect frame = callout->Frame();
    const PPoint tip = callout->ArrowTip();
    EXPECT_EQ(callout->ArrowSide(), 0);
    // The arrow keeps its place at the top of the left side.
    EXPECT_FLOAT_EQ(tip.x, 0);
    EXPECT_FLOAT_EQ(tip.y, float(callout->fRadius) + 12);
    EXPECT_FLOAT_EQ(frame.left, 100);
    // The callout ends as far above 300 as its arrow tip lies below its top, which is the corner
    // radius plus 12. The tip then sits at 300 minus the callout's height and no longer on the
    // anchor; the left edge still does.
    EXPECT_FLOAT_EQ(frame.top, 300 - frame.Height() - tip.y);
    EXPECT_LE(frame.bottom, 300);

    // An anchor that fits: the tip is on it.
    Fixture g;
    UIColorControl* other = g.control(false);
    other->OpenHSVColorSelectorLayer(0xFF102030, g.window, PPoint(100, 60), true, false,
        [](UIColorControl*, uint32) {});
    auto* placed = dynamic_cast<UICalloutBackground*>(g.topLayerElement());
    ASSERT_NE(placed, nullptr);
    // The tip is relative to the callout, so adding it to the frame's corner gives its place in
    // the window.
    EXPECT_EQ(placed->Frame().LeftTop() + placed->ArrowTip(), PPoint(100, 60));
}

TEST(ColorSelector, AControlGoneUnderAnOpenSelectorIsLeftAlone)
{
    Fixture f;
    UIColorControl* control = f.control(false);
    int32 calls = 0;
    control->SetChangeHandler([&calls](UIColorControl*) { calls++; });
    f.pressSwatch(control);
    // The slider belongs to the callout's layer and not to the control, so this pointer stays
    // usable after the control is deleted.
    UISliderControl* hue = f.selectorSlider("Hue");
    ASSERT_NE(hue, nullptr);
    f.window->LockWindow();
    f.root->RemoveChild(control, false); // the page is replaced; the control is deleted
    f.window->UnlockWindow();
    // The selector is still open and its slider still takes the drag. The change must be dropped
    // without reaching the deleted control, so its handler is not called.
    f.moveSlider(hue, 10, 100);
    EXPECT_EQ(calls, 0);
}

} // namespace
