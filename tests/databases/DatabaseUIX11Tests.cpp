// The list view of a 300-record library in nested groups in a real SDL window on a private
// Xvfb server, driven by xdotool: a group expanded by its triangle, a group row
// double-clicked, a new name typed and Return. The screenshot (library.png beside the
// test program) is for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "music/databases/DatabaseUI.h"
#include "tests/databases/TestLibrary.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/values/XdotoolDrag.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr float kLevelIndent = 16;

// 300 records in five styles of six sub-groups each, and a few without group.
std::string libraryText()
{
    static const char* const kStyles[] = {"Blues", "Funk", "Jazz", "Latin", "Rock"};
    std::string text;
    for (int32 i = 0; i < 300; ++i) {
        text += "name=\"Pattern " + std::to_string(i) + "\"; value=" + std::to_string(i) + "; ";
        if (i >= 5)
            text += std::string("group2=") + kStyles[i % 5] + "\\Set " + std::to_string(i % 6 + 1) + "; ";
        text += "\r\n";
    }
    return text;
}

class Root : public UIElement {
public:
    Root() : UIElement(1, "root", 1, 1) { SetFlags(Flags() | UI_WILL_DRAW); }
    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0, 0xFF202020);
    }
};

// The row of the group path and where its triangle and text are on the screen.
struct GroupRow {
    UIListItem* row = nullptr;
    PPoint expander;
    PPoint text;
};

GroupRow findGroupRow(UIWindowSDL* window, DatabaseUI* view, const char* path)
{
    UIWindowLocker locker(window, false);
    GroupRow found;
    int32 exact = 0;
    found.row = view->FindGroupRow(path, &exact);
    PRect frame;
    if (found.row == nullptr || exact != 1 || !found.row->VisibleFrame(&frame))
        return GroupRow();
    PRect triangle;
    found.row->ExpanderRect(&triangle);
    const float left = view->List()->Frame().left + float(found.row->Depth()) * kLevelIndent;
    found.expander = window->ConvertToScreen(
        PPoint(left + (triangle.left + triangle.right) / 2, frame.top + (triangle.top + triangle.bottom) / 2));
    found.text = window->ConvertToScreen(PPoint(frame.left + 60, (frame.top + frame.bottom) / 2));
    return found;
}

void useLibrary(X11Application& app)
{
    FontManager::Get()->LoadBuiltinFont();
    // The library (and with it the view) goes before the window that holds the view's rows.
    auto library = std::make_unique<TestLibrary>();
    TestLibrary& db = *library;
    const std::string text = libraryText();
    db.LoadInternalFile(text.c_str(), nullptr, 0);
    ASSERT_EQ(db.CountRecords(), 300);
    DatabaseUI* view = db.CreateListView(0, 0, nullptr);
    view->List()->SetSpacing(-1, kLevelIndent, -1);

    auto* window = new UIWindowSDL(PRect(20, 20, 380, 520), "library", "Library", 0, 0, nullptr, PApplication::Current());
    auto* root = new Root();
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    root->AddChild(view->Scroller());
    view->RebuildItems("{group}", true);
    view->RegenerateList();
    view->ExpandGroup("Jazz");
    window->UnlockWindow();
    window->Show();
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Library$", "windowfocus", "--sync"}), 0);
    Snooze(500000);

    // The triangle of "Jazz\Set 3" opens it.
    GroupRow set = findGroupRow(window, view, "Jazz\\Set 3");
    ASSERT_NE(set.row, nullptr);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", "--sync", ScreenNumber(set.expander.x), ScreenNumber(set.expander.y),
                  "click", "1"}),
        0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        bool shown = false;
        db.FindGroupTreeEntry("Jazz\\Set 3", &shown);
        return shown && set.row->IsExpanded();
    }));

    // A double click on "Funk" opens the name field; the typed name renames the group.
    GroupRow funk = findGroupRow(window, view, "Funk");
    ASSERT_NE(funk.row, nullptr);
    EXPECT_EQ(app.Command({"xdotool", "mousemove", "--sync", ScreenNumber(funk.text.x), ScreenNumber(funk.text.y),
                  "click", "--repeat", "2", "--delay", "80", "1"}),
        0);
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingText().Equals("Funk"); })) << window->FlyingText().String();
    EXPECT_EQ(app.Command({"xdotool", "type", "--delay", "40", "Soul"}), 0);
    EXPECT_EQ(app.Command({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return std::string(db.GetRecordGroup(db.FindRecord("Pattern 6"))) == "Soul\\Set 1";
    }));
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        int32 exact = 0;
        return view->FindGroupRow("Soul", &exact) != nullptr && exact == 1;
    }));
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Library", "library"));
    library.reset();
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(DatabaseUIOnX11, GroupExpandedAndRenamed)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { useLibrary(app); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
