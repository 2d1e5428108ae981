// A real SDL window on a private Xvfb server showing one button of each kind (push, flat,
// right-aligned, text-only, pop-up face, value field, check boxes, radio buttons, labelled
// check box, the icon kinds, a joined row, a disabled and a round-highlight button); a
// screenshot is written for a person to look at (buttons.png beside the test program).
#include <gtest/gtest.h>

#include <vector>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIButton.h"

namespace {

// A group that paints its background, as the program's panels do.
class FilledGroup : public UIElement {
public:
    FilledGroup(int32 kind, const char* name, uint32 color)
        : UIElement(kind, name, 1, 1), fColor(color)
    {
        // Adds the drawing flag to those the base class has set instead of replacing them.
        SetFlags(Flags() | UI_WILL_DRAW);
        SetSpacing(8);
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        // Fills only the part of the frame inside the bitmap's clip, so a partial redraw does not
        // paint over the rest.
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0, fColor);
    }

private:
    uint32 fColor;
};

// Makes a button whose first two faces share one picture and whose third is null. The preferred
// size is reset last, since kind and picture both have a say in it.
UIButton* iconButton(const char* label, int32 kind, uint32 icon)
{
    auto* button = new UIButton(label, int32('ICON'));
    button->SetKind(kind);
    PBitmap* picture = GetIcon(icon, 0xFFE0E0E0, 0, 0);
    button->SetFaceBitmaps(picture, picture, nullptr);
    button->ResetPreferredSize();
    return button;
}

// Adds the children in the order of the list, which is their order in the row. The caller can
// still change the group, as the joined segments do with the spacing.
UIElement* row(std::vector<UIElement*> children)
{
    auto* group = new UIElement(1, "row", 1, 0);
    group->SetSpacing(8);
    for (UIElement* child : children)
        group->AddChild(child);
    return group;
}

UIElement* buildButtons(std::vector<UIButton*>& all)
{
    // Passes the button through and notes it in all, the list whose frames showButtons checks. A
    // button created without keep() is drawn but not measured.
    const auto keep = [&all](UIButton* button) {
        all.push_back(button);
        return button;
    };
    auto* flat = keep(new UIButton("Flat", int32('FLAT')));
    flat->SetFlatStyle("A toolbar button");
    auto* right = keep(new UIButton("Right", int32('RGHT')));
    right->SetKind(BUTTON_KIND_PUSH_RIGHT);
    right->SetPaddings(-1, 60);
    // Kind and padding were changed after construction, so the size worked out earlier must be
    // dropped; the same call follows such changes further down.
    right->ResetPreferredSize();
    auto* text = keep(new UIButton("Text only", int32('TEXT')));
    text->SetKind(BUTTON_KIND_TEXT);
    text->ResetPreferredSize();
    auto* toggle = keep(new UIButton("Toggle on", int32('TOGL')));
    toggle->SetFlags(BUTTON_TOGGLE);
    toggle->SetValue(1);
    auto* disabled = keep(new UIButton("Disabled", int32('DISA')));
    disabled->SetEnabled(false);

    auto* popUp = keep(new UIButton("ALSA", int32('API ')));
    popUp->SetKind(BUTTON_KIND_POPUP);
    // The caption has a flag of its own, set here together with the text; the value field below
    // does the same.
    popUp->SetFlags(BUTTON_CAPTION);
    popUp->SetCaption("Audio API:");
    popUp->ResetPreferredSize();
    auto* field = keep(new UIButton("120.0", int32('TEMP')));
    field->SetKind(BUTTON_KIND_VALUE_FIELD);
    field->SetFlags(BUTTON_CAPTION);
    field->SetCaption("Tempo:");
    field->SetSpinHighlight(1);
    field->ResetPreferredSize();

    // The last argument tells the two kinds apart: false makes a check box, true a radio button.
    // One of each pair is switched on so that the picture shows both states.
    auto* checked = keep(new UIButton("Loop", int32('LOOP'), nullptr, false));
    checked->SetValue(1);
    auto* unchecked = keep(new UIButton("Normalize", int32('NORM'), nullptr, false));
    auto* radioOn = keep(new UIButton("Mono", int32('MONO'), nullptr, true));
    radioOn->SetValue(1);
    auto* radioOff = keep(new UIButton("Stereo", int32('STER'), nullptr, true));
    // The leading float selects the constructor for a labelled check box, which sets its flags and
    // caption itself.
    auto* labelled = keep(new UIButton(0.0f, "Auto play", int32('AUTO'), nullptr));
    labelled->SetValue(1);

    auto* iconInFace = keep(iconButton("", BUTTON_KIND_ICON, 'play'));
    // iconButton has already reset the size once; fixing the width afterwards makes a second reset
    // necessary.
    iconInFace->SetFixedWidth(40);
    iconInFace->ResetPreferredSize();
    auto* iconMenu = keep(iconButton("", BUTTON_KIND_ICON_MENU, 'gear'));
    iconMenu->SetFixedWidth(50);
    iconMenu->ResetPreferredSize();
    auto* before = keep(iconButton("Play", BUTTON_KIND_ICON_BEFORE_LABEL, 'play'));
    auto* after = keep(iconButton("Settings", BUTTON_KIND_ICON_AFTER_LABEL, 'gear'));
    auto* roundIcon = keep(new UIButton('play', false, "Play"));
    auto* staticIcon = keep(new UIButton("", int32(0)));
    staticIcon->SetStaticIcon('gear', 0, 1.0f, 0);

    UIButton* segments[3];
    const char* names[3] = {"Left", "Middle", "Right"};
    for (int32 i = 0; i < 3; i++) {
        segments[i] = keep(new UIButton(names[i], int32('SEGM')));
        // The last two arguments mark the ends of the joined row: Left gets true, false, Middle
        // false, false and Right false, true. Only Middle passes 1 as the first argument.
        segments[i]->MakeSegment(i == 1 ? 1 : 0, nullptr, i == 0, i == 2);
    }
    auto* sideText = keep(new UIButton("Samples", int32('SIDE')));
    sideText->SetSideText("1,024");
    sideText->ResetPreferredSize();
    auto* underlined = keep(new UIButton("Underlined", int32('UNDR')));
    underlined->SetUnderlineColor(0xFFFF8000);

    auto* column = new FilledGroup(2, "root", 0xff1f1f1f);
    column->AddChild(row({new UIButton("Push", int32('PUSH')), flat, right, text, toggle,
        disabled}));
    column->AddChild(row({popUp, field}));
    column->AddChild(row({checked, unchecked, radioOn, radioOff, labelled}));
    column->AddChild(row({iconInFace, iconMenu, before, after, roundIcon, staticIcon}));
    UIElement* joined = row({segments[0], segments[1], segments[2]});
    // Overrides the 8 set by row(), so that the three segments touch.
    joined->SetSpacing(0);
    column->AddChild(row({joined, sideText, underlined}));
    return column;
}

void showButtons(const X11Application& app)
{
    // Comes before buildButtons, because the buttons measure their labels with the font.
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(20, 20, 620, 300), "buttons", "Buttons", 0, 0,
        nullptr, PApplication::Current());
    std::vector<UIButton*> buttons;
    UIElement* root = buildButtons(buttons);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    EXPECT_TRUE(app.WaitForWindow("Buttons"));
    // The window's appearance does not mean that its content is laid out and drawn; the pause
    // gives it time before the frames are read and the picture is taken.
    Snooze(500000);
    window->LockWindow();
    const PRect bounds = root->Frame();
    // Read under the window lock, so that no layout can change the frames between the checks. Only
    // the top left corner has to be inside the root; a button reaching past the right edge would
    // pass.
    for (UIButton* button : buttons) {
        const PRect frame = button->Frame();
        EXPECT_GT(frame.Width(), 0) << button->Label();
        EXPECT_GT(frame.Height(), 0) << button->Label();
        EXPECT_TRUE(bounds.Contains(frame.LeftTop())) << button->Label();
    }
    // Released before the screenshot, so that the window can go on drawing.
    window->UnlockWindow();
    EXPECT_TRUE(app.Screenshot("Buttons", "buttons"));
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(ButtonsOnX11, OneButtonOfEachKindIsDrawn)
{
    X11Application app;
    // A machine without the X server or the driver skips the test instead of failing it.
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { showButtons(app); });
    // No message box may have come up while the window was shown.
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
