// UILabelGroup: label columns shared by the rows of a column, own and least widths, rows
// too narrow for their label that shrink the column, hide the label or put it above, the
// disabled label's colour, and SetLabel's invalidation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UILabelGroup.h"

namespace {

// A control of fixed height between 100 and 300 pixels wide.
UIElement* control()
{
    // The 100 and the height of 20 return in the expectations below: beside a label column of 120
    // the row's least width is 120 + 100 = 220.
    return new UIElement(PRect(0, 0, 1, 1), "control", 0, 100, 300, 20, 20, 1, 0);
}

// Expected widths come from the same text measurement instead of constants, so they hold for
// whatever font is loaded. LoadTestFonts must have run first.
float textWidth(const char* text)
{
    RichText measured(text);
    return float(measured.Width());
}

// Reads the manager directly without loading anything, so tests call LoadTestFonts before this.
float lineHeight()
{
    return FontManager::Get()->LineHeight(nullptr, nullptr);
}

// A requested width of -1 gives a row its own text width plus 8, -2 gives it the widest column
// among the rows, and a positive value is a fixed width that still never cuts into the row's own
// label.
TEST(LabelGroupTests, RowsOfAColumnShareTheWidestLabelColumnWhenTheyAsk)
{
    LoadTestFonts();
    const char* labels[] = {"Name:", "Maximum tab width:", "File type:"};
    // The 8 is the gap kept between the end of the text and the control.
    const float widest = textWidth(labels[1]) + 8;
    struct Case {
        const char* what;
        std::vector<float> requested;
        std::vector<float> columns;
    };
    // In the mixed case the first row asks for sharing and gets the width of the second, although
    // that one asked only for its own. The third asks for 40 and is raised to its text plus 8 if
    // that is wider.
    const std::vector<Case> cases = {
        {"all align", {-2, -2, -2}, {widest, widest, widest}},
        {"own widths", {-1, -1, -1},
            {textWidth(labels[0]) + 8, widest, textWidth(labels[2]) + 8}},
        {"a fixed row counts", {-2, -2, 300}, {300, 300, 300}},
        {"mixed", {-2, -1, 40}, {widest, widest, std::max(40.0f, textWidth(labels[2]) + 8)}},
    };
    for (const Case& c : cases) {
        UIElement column(2, "column", 0, 0);
        std::vector<UILabelGroup*> rows;
        for (int32 i = 0; i < 3; i++) {
            rows.push_back(new UILabelGroup(labels[i], c.requested[size_t(i)], control()));
            column.AddChild(rows.back());
        }
        // Limits come first, then the frame, then the layout; the columns are read only after all
        // three, when each row has seen its siblings.
        column.CalculateLimits();
        column.SetFrame(PRect(0, 0, 800, 200));
        column.Layout(800, 200);
        for (int32 i = 0; i < 3; i++) {
            EXPECT_EQ(rows[size_t(i)]->LabelColumn(), c.columns[size_t(i)]) << c.what << i;
            // The control has to start exactly where the label column ends, so a column that is
            // computed but not applied would fail here.
            EXPECT_EQ(rows[size_t(i)]->ChildAt(0)->Frame().left, c.columns[size_t(i)])
                << c.what << i;
        }
    }
}

TEST(LabelGroupTests, LimitsPutTheLabelBesideTheControl)
{
    LoadTestFonts();
    const float label = textWidth("Name:");
    UILabelGroup row("Name:", 120, control());
    row.CalculateLimits();
    float minWidth, maxWidth, minHeight, maxHeight, width, height;
    row.GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
    row.GetPreferredSize(&width, &height);
    EXPECT_EQ(row.LabelColumn(), 120);
    EXPECT_EQ(minWidth, 220);
    EXPECT_EQ(width, 220);
    // Side by side, the taller of the text line and the control decides the height.
    EXPECT_EQ(minHeight, std::max(lineHeight(), 20.0f));
    EXPECT_EQ(maxHeight, std::max(lineHeight(), 20.0f));

    // Measured again once laid out, the row's widths follow the control's.
    row.CalculateLimits();
    row.GetSizeLimits(&minWidth, &maxWidth, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(maxWidth, 420);

    // Without a control the row still reserves the gap of 8 after its text, and its height is the
    // text line alone.
    UILabelGroup bare(PString("Tempo:"), 0xff0000);
    bare.CalculateLimits();
    bare.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, textWidth("Tempo:") + 8);
    EXPECT_EQ(height, lineHeight());
    // Guards the measurement itself: with a text width of 0 the width checks would prove little.
    EXPECT_GT(label, 0);
}

struct NarrowCase {
    const char* what;
    uint32 flags;
    bool shown;
    bool above;
    float column; // -1: the label's own column
    // What the first Layout call has to return; a second call at the same width must return false
    // in each case.
    bool repeats;
};

// Going above or hiding takes effect only together with LABEL_MAY_SHRINK. LABEL_MAY_GO_ABOVE alone
// leaves the label beside, and so does shrinking alone when not even the bare text fits.
TEST(LabelGroupTests, NarrowRowsShrinkHideOrLiftTheirLabel)
{
    LoadTestFonts();
    const char* text = "Maximum tab width:";
    const float own = textWidth(text) + 8;
    const float line = lineHeight();
    const std::vector<NarrowCase> cases = {
        {"no flags keep the label beside", 0, true, false, -1, false},
        {"may not shrink", UILabelGroup::LABEL_MAY_GO_ABOVE, true, false, -1, false},
        {"shrink only", UILabelGroup::LABEL_MAY_SHRINK, true, false, -1, false},
        {"hidden", UILabelGroup::LABEL_MAY_SHRINK | UILabelGroup::LABEL_MAY_HIDE, false, false,
            0, true},
        {"above", UILabelGroup::LABEL_MAY_SHRINK | UILabelGroup::LABEL_MAY_GO_ABOVE, true,
            true, 0, true},
    };
    for (const NarrowCase& c : cases) {
        UILabelGroup row(text, -1, control(), c.flags);
        row.CalculateLimits();
        // Too narrow for even the bare label beside the control's least width.
        const float width = 100 + textWidth(text) / 2;
        // With a text 120 wide the row is 160 wide, which leaves 60 beside the control's least
        // width of 100.
        row.SetFrame(PRect(0, 0, width, 60));
        EXPECT_EQ(row.Layout(width, 60), c.repeats) << c.what;
        EXPECT_FALSE(row.Layout(width, 60)) << c.what;
        EXPECT_EQ(row.IsLabelShown(), c.shown) << c.what;
        EXPECT_EQ(row.IsLabelAbove(), c.above) << c.what;
        EXPECT_EQ(row.LabelColumn(), c.column < 0 ? own : c.column) << c.what;
        const PRect child = row.ChildAt(0)->Frame();
        // The control's top is rounded down to a whole pixel, while the least height checked below
        // keeps the unrounded line height.
        EXPECT_EQ(child.top, c.above ? std::floor(line) : 0) << c.what;
        EXPECT_EQ(child.left, c.column < 0 ? own : c.column) << c.what;

        // Measuring after the layout uses the arrangement the layout chose. A hidden label leaves
        // the control's own 100 by 20; a label above makes the width the larger of the two and
        // adds the heights.
        row.CalculateLimits();
        float minWidth, minHeight;
        row.GetSizeLimits(&minWidth, nullptr, &minHeight, nullptr, nullptr, nullptr);
        if (!c.shown) {
            EXPECT_EQ(minWidth, 100) << c.what;
            EXPECT_EQ(minHeight, 20) << c.what;
        } else if (c.above) {
            EXPECT_EQ(minWidth, std::max(100.0f, textWidth(text))) << c.what;
            EXPECT_EQ(minHeight, line + 20) << c.what;
        }
    }

    // A row with room for the bare label but not its gap shrinks the label column.
    UILabelGroup shrinking(text, -1, control(), UILabelGroup::LABEL_MAY_SHRINK);
    shrinking.CalculateLimits();
    // Beside the control's 100 this leaves the text plus 3, which is 5 less than the label's own
    // column, so the gap shrinks from 8 to 3 and the text stays whole.
    const float width = 100 + textWidth(text) + 3;
    shrinking.SetFrame(PRect(0, 0, width, 30));
    EXPECT_FALSE(shrinking.Layout(width, 30));
    EXPECT_EQ(shrinking.LabelColumn(), textWidth(text) + 3);
}

// Members are initialised in the order they are declared, so the fonts are loaded before the row
// with its label is built. Keep that order.
struct LabelWindow {
    FontManager* fonts = LoadTestFonts();
    TestWindow* window = new TestWindow(PRect(0, 0, 300, 60));
    UIElement* root = new UIColorBox(0xffffffff, 0);
    UILabelGroup* row = new UILabelGroup("Name:", -1, control(), 0, nullptr, 0xff000000);

    LabelWindow()
    {
        root->SetGroupType(2);
        window->SetRootElement(root, false, true, false);
        root->AddChild(row);
        window->PlatformShow();
        // Drawing once here leaves the window clean, which the SetLabel test asserts before it
        // starts.
        window->DrawPass();
    }
    ~LabelWindow() { delete window; }
};

TEST(LabelGroupTests, DisabledRowDrawsItsLabelInTheTintedColour)
{
    LabelWindow scene;
    // Half of white mixed in, opaque.
    scene.window->SetTint(0x80ffffff, 255);
    // Finds the lowest blue value in the label column. Text and background are greys, so one
    // channel is enough, and the darkest pixel is the one nearest the full text colour despite
    // soft glyph edges.
    auto darkest = [&] {
        uint32 best = 0xffffffff;
        const PBitmap& surface = *scene.window->Surface();
        const PRect label = scene.row->Frame();
        for (int32 y = 0; y < int32(label.bottom); y++)
            for (int32 x = 0; x < int32(scene.row->LabelColumn()); x++)
                best = std::min(best, surface.GetPixel(x, y) & 0xff);
        return best;
    };
    const uint32 enabled = darkest();
    scene.row->SetEnabled(false);
    // The scan reads the window's surface, which shows the disabled state only after another draw
    // pass.
    scene.window->DrawPass();
    const uint32 disabled = darkest();
    EXPECT_LT(enabled, 0x40u);
    // Black mixed half with white lies near 0x80; the range leaves room for partly covered pixels.
    EXPECT_GE(disabled, 0x70u);
    EXPECT_LT(disabled, 0xd0u);
}

TEST(LabelGroupTests, SetLabelInvalidatesOnlyForANewText)
{
    LabelWindow scene;
    ASSERT_FALSE(scene.window->IsDirty());
    // Setting the text it already has must leave the window clean, so this step has to come before
    // the one with the new text.
    scene.row->SetLabel("Name:", true);
    EXPECT_FALSE(scene.window->IsDirty());
    scene.row->SetLabel("Title:", true);
    EXPECT_TRUE(scene.window->IsDirty());
    EXPECT_STREQ(scene.row->Label(), "Title:");
}

} // namespace
