// A real SDL window on a private Xvfb server holding a tab view whose page has a text field
// above a scroll group of 1,000 text rows, scrolled part of the way down; a screenshot is
// written for a person to look at (widgets.png beside the test program).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UITabView.h"
#include "ui/widgets/UITextControl.h"

namespace {

// One line of text, as tall and wide as the text.
class TextRow : public UIElement {
public:
    explicit TextRow(const PString& text)
        : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 1, 0),
          fText(RichText::Escape(text.String()), nullptr, 0xffe0e0e0)
    {
    }
    void ResetPreferredSize() override
    {
        int32 width = 0, height = 0;
        fText.Size(&width, &height);
        SetSizeLimits(float(width), 64000, float(height + 2), float(height + 2), 1, 0);
        SetPreferredSize(float(width), float(height + 2));
        ApplyLimits();
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        fText.Draw(&bitmap, Frame().LeftTop() + PPoint(4, 1));
    }

private:
    RichText fText;
};

// A column that paints its background, as the program's panels do.
struct Scene {
    UITabView* tabs = nullptr;
    UIScrollGroup* scroller = nullptr;
    UITextControl* field = nullptr;
};

UIElement* buildPage(Scene& scene)
{
    auto* rows = new FilledColumn("rows", 0xff282c34);
    for (int32 i = 1; i <= 1000; i++)
        rows->AddChild(new TextRow(PString::Format("Row %d <of> 1,000 & counting", i)));
    scene.scroller = new UIScrollGroup(SCROLLGROUP_MOVE_CONTENT | SCROLLGROUP_BORDER_ALL
            | SCROLLGROUP_CONTENT_VIEW_WIDTH,
        "scroller", 0, 2, rows);
    scene.scroller->SetSizeLimits(100, 64000, 100, 64000, 1, 1);
    scene.field = new UITextControl(300, "File name:", -1, 0xC3, nullptr);
    scene.field->SetText("<b>not bold</b> & plain");
    auto* page = new UIElement(2, "Files", 1, 1);
    page->AddChild(scene.field);
    page->AddChild(scene.scroller);
    page->SetSpacing(6);
    return page;
}

void showWidgets(const X11Application& app, Scene& scene)
{
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(20, 20, 500, 420), "widgets", "Widgets", 0, 0,
        nullptr, PApplication::Current());
    auto* root = new FilledColumn("root", 0xff1f1f1f);
    scene.tabs = new UITabView(0);
    scene.tabs->SetSizeLimits(100, 64000, 100, 64000, 1, 1);
    scene.tabs->AddTab("Files", buildPage(scene));
    scene.tabs->AddTab("Settings", new UIElement(2, "Settings", 1, 1));
    scene.tabs->AddTab("About", new UIElement(2, "About", 1, 1));
    root->AddChild(scene.tabs);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    EXPECT_TRUE(app.WaitForWindow("Widgets"));
    Snooze(300000);
    window->LockWindow();
    scene.scroller->ScrollBar(true)->MouseWheelXY(PPoint(), 0, 4000, 0);
    window->UnlockWindow();
    Snooze(500000);
    window->LockWindow();
    // The rows moved up under the view by the distance scrolled.
    const PRect view = scene.scroller->ContentRect();
    EXPECT_EQ(scene.scroller->Content()->Frame().top,
        view.top - scene.scroller->Content()->DataPosition().y);
    EXPECT_GT(scene.scroller->Content()->DataPosition().y, 3000);
    window->UnlockWindow();
    EXPECT_TRUE(app.Screenshot("Widgets", "widgets"));
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(WidgetsOnX11, TabViewScrollGroupAndTextFieldAreDrawn)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Scene scene;
    app.Run([&] { showWidgets(app, scene); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
