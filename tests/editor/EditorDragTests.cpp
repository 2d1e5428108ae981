// Rows dragged out of a tab's list of an editor window: the three drag images (the count on
// the file icon, the copy and link marks at their places), the refusal in special lists,
// and two rows dragged with Ctrl onto a folder row of the same list copied into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "files/FileListDefaults.h"
#include "tests/editor/EditorDropTestSupport.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/BitmapPNG.h"
#include "tests/support/PicturePath.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIDragSession.h"
#include "ui/window/UIWindowGuards.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr int32 kCtrl = 2;

// The smallest rectangle (left, top, right, bottom; inclusive) of the pixels in which two
// images of one size differ; right < left when none do.
struct Box {
    int32 left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

Box differences(const PBitmap& a, const PBitmap& b)
{
    Box box;
    for (int32 y = 0; y < a.height; y++) {
        for (int32 x = 0; x < a.width; x++) {
            if (a.GetPixel(x, y) == b.GetPixel(x, y))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Within a few steps of each other in every colour channel (glyph edges are blended).
bool nearColour(uint32 a, uint32 b)
{
    for (int32 shift : {0, 8, 16}) {
        if (std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)) > 8)
            return false;
    }
    return true;
}

// The three images side by side, written for a person to look at.
void saveImages(const PBitmap& move, const PBitmap& copy, const PBitmap& link)
{
    PBitmap sheet(PRect(0, 0, float(3 * move.width + 8), float(move.height)), 4);
    PBitmap::FillRect(sheet, sheet.Bounds(), 0, 0xFF808080);
    float x = 0;
    for (const PBitmap* image : {&move, &copy, &link}) {
        PBitmap::BlitAlpha(sheet, *image, PRect(x, 0, x + float(image->width), float(image->height)), 1);
        x += float(image->width + 4);
    }
    WriteBitmapPNG(sheet, testing_support::PicturePath("editor_drag_images_12.png").c_str());
}

TEST(EditorDragTest, TheImagesShowTheCountOnTheIconAndTheirMarks)
{
    LoadTestFonts();
    PBitmap move;
    PBitmap* copy = nullptr;
    PBitmap* link = nullptr;
    ASSERT_TRUE(PlimoEditor::ComposeDragImages(12, &move, &copy, &link));
    std::unique_ptr<PBitmap> copyOwned(copy);
    std::unique_ptr<PBitmap> linkOwned(link);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(link, nullptr);
    saveImages(move, *copy, *link);

    const float lineHeight = FontManager::Get()->LineHeight(nullptr, nullptr);
    const uint32 iconColour = UIColorManager::Get()->GetColor(0xa00000);
    const PBitmap* icon = GetIcon('file', iconColour, int32(2 * lineHeight), 0);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(move.width, icon->width);
    ASSERT_EQ(move.height, icon->height);
    EXPECT_EQ(copy->width, move.width);
    EXPECT_EQ(link->height, move.height);

    // "12" on the icon: centred across it, within the band from 38 % to 90 % of its height,
    // drawn in the colour that stands out from the icon's.
    const int32 w = move.width;
    const int32 h = move.height;
    const Box number = differences(move, *icon);
    ASSERT_FALSE(number.empty());
    EXPECT_LE(std::abs((number.left + number.right + 1) - w), 2) << number.left << " " << number.right;
    EXPECT_GE(number.top, h * 38 / 100);
    EXPECT_LE(number.bottom, h * 90 / 100);
    EXPECT_GE(number.right - number.left, w / 4) << "two digits fitted to 60 % of the width";
    const uint32 textColour = ContrastingTextColor(iconColour);
    bool textPixel = false;
    for (int32 y = number.top; y <= number.bottom && !textPixel; y++) {
        for (int32 x = number.left; x <= number.right && !textPixel; x++)
            textPixel = nearColour(move.GetPixel(x, y), textColour);
    }
    EXPECT_TRUE(textPixel);

    // The marks change only their square at 23 % of the width and 10 % of the height.
    const auto markSize = int32(std::floor(0.63f * lineHeight));
    for (PBitmap* marked : {copy, link}) {
        const Box mark = differences(*marked, move);
        ASSERT_FALSE(mark.empty());
        EXPECT_GE(mark.left, w * 23 / 100);
        EXPECT_GE(mark.top, h * 10 / 100);
        EXPECT_LT(mark.right, w * 23 / 100 + markSize);
        EXPECT_LT(mark.bottom, h * 10 / 100 + markSize);
    }
    EXPECT_FALSE(differences(*copy, *link).empty()) << "'PLUS' and 'link' are different marks";
}

PPoint rowPoint(EditorWindowFixture& f, TabSet::TabInfo* tab, const std::string& name)
{
    f.window->DrawPass();
    UIWindowLocker locker(f.window, false);
    for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (row->Entry() != nullptr && name == row->Entry()->name.String())
            return row->Frame().Center();
    }
    ADD_FAILURE() << "no row " << name;
    return PPoint(-1, -1);
}

void selectRows(EditorWindowFixture& f, TabSet::TabInfo* tab, const Strings& names)
{
    UIWindowLocker locker(f.window, false);
    for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (std::find(names.begin(), names.end(), row->Entry()->name.String()) != names.end())
            tab->fileList->SelectItemAt(i, false);
    }
}

TEST(EditorDragTest, RowsOfSpecialListsStayWhereTheyAre)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("favourite one");
    {
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders() = {PString(folder.c_str())};
    }
    f.open();
    f.editor->OpenNewTab("#favourite", true);
    const PPoint from = rowPoint(f, f.tab(0), "favourite one");
    f.window->ScriptMouse({{from, 1}, {PPoint(from.x, from.y + 30), 1}, {PPoint(from.x, from.y + 30), 1},
        {PPoint(from.x, from.y + 30), 0}});
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(from.x), int32(from.y), 1, 1, 0});
    EXPECT_EQ(UIDragSession::Current(), nullptr);
    EXPECT_EQ(f.notifications(), Strings{"Dragging items is not possible here.\n"});
    {
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders().clear();
    }
}

// The drag carries the selected rows as files; with Ctrl the drop on a folder row copies.
TEST(EditorDragTest, SelectedRowsDraggedWithCtrlOntoAFolderAreCopiedIntoIt)
{
    PrivateDataRoot root;
    EditorWindowFixture f;
    const std::string listed = f.makeFolder("listed", {"a.wav", "b.wav", "c.wav"});
    f.makeFolder("listed/sub");
    f.open();
    f.editor->OpenNewTab(listed.c_str(), true);
    selectRows(f, f.tab(0), {"a.wav", "b.wav"});
    const PPoint target = rowPoint(f, f.tab(0), "sub");
    DragWithin(f.window, rowPoint(f, f.tab(0), "b.wav"), {{target, 1}, {target, 0}},
        [&f](size_t) { f.window->SetModifiers(kCtrl); });
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(listed + "/sub/b.wav"); }));
    EXPECT_TRUE(fs::exists(listed + "/sub/a.wav"));
    EXPECT_FALSE(fs::exists(listed + "/sub/c.wav"));
    EXPECT_TRUE(fs::exists(listed + "/a.wav"));
}

} // namespace
