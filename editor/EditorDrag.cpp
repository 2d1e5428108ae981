// PlimoEditor: dragging rows out of a tab's list as files, and the drag's three images: the
// file icon with the number of rows on it, and copies of it marked for copying and linking.
#include "editor/PlimoEditor.h"

#include <cmath>

#include "browser/FileListEntryPath.h"
#include "browser/UIFileListItem.h"
#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Fills a drag started from a tab's list: the hook collects the paths of the dragged rows into the
// message and then has the images composed from their number. The move image is finished first,
// since the copy and link images are clones of it with a mark added. A refusal, in a special tab
// or when the images cannot be made, reaches the list as false.
constexpr uint32 kIconToken = 0xa00000;

// The mark icon blended onto a copy of the image at 23 % of its width and 10 % of its height.
PBitmap* markedCopy(const PBitmap& image, uint32 code, uint32 colour)
{
    std::unique_ptr<PBitmap> copy = image.Clone();
    if (copy == nullptr)
        return nullptr;
    const auto size = int32(std::floor(0.63f * FontManager::Get()->LineHeight(nullptr, nullptr)));
    // A missing mark icon is no failure: the clone is then returned unmarked.
    if (const PBitmap* mark = GetIcon(code, colour, size, 0)) {
        const float x = float(copy->width * 23 / 100);
        const float y = float(copy->height * 10 / 100);
        PBitmap::BlitAlpha(*copy, *mark, PRect(x, y, x + float(mark->width), y + float(mark->height)), 1);
    }
    return copy.release();
}

} // namespace

// False leaves copyImage and linkImage unwritten; true can still come with either of them null,
// when its clone failed. Images written there belong to the caller.
bool PlimoEditor::ComposeDragImages(int32 count, PBitmap* moveImage, PBitmap** copyImage, PBitmap** linkImage)
{
    const auto size = int32(2 * FontManager::Get()->LineHeight(nullptr, nullptr));
    const uint32 iconColour = UIColorManager::Get()->GetColor(kIconToken);
    const PBitmap* icon = GetIcon('file', iconColour, size, 0);
    if (icon == nullptr)
        return false;
    const int32 width = icon->width;
    const int32 height = icon->height;
    moveImage->Allocate(PRect(0, 0, float(width), float(height)), 4);
    // Allocate's outcome is read from the size, which has to match the icon for the blit below.
    if (moveImage->width != width || moveImage->height != height)
        return false;
    PBitmap::BlitAlpha(*moveImage, *icon, moveImage->Bounds(), 0);

    const uint32 textColour = ContrastingTextColor(iconColour);
    RichText number(PString::Format("%d", count), FontManager::Get()->MediumFont(), textColour);
    if (PFont* fitted = FontManager::Get()->FitText(number, 0.6f * float(width), 0.6f * float(height)))
        fitted->Release();
    int32 textWidth = 0;
    int32 textHeight = 0;
    number.Measure(&textWidth, &textHeight);
    // The number is centred in a band from 38 % to 90 % of the height, not in the whole icon: 48
    // pixels high gives a band from 18 to 43, and a text 15 high starts at 18 + (25 - 15) / 2 =
    // 23.
    const int32 bandTop = height * 38 / 100;
    const int32 bandHeight = height * 90 / 100 - bandTop;
    const int32 x = (width - textWidth) / 2;
    const int32 y = bandTop + (bandHeight - textHeight) / 2;
    number.Draw(moveImage, PPoint(float(x), float(y)));

    *copyImage = markedCopy(*moveImage, 'PLUS', textColour);
    *linkImage = markedCopy(*moveImage, 'link', textColour);
    return true;
}

void PlimoEditor::installDragHook(UIList* list, bool special)
{
    list->SetDragBuilderWithImages([special](UIList* from, TList<UIListItem*>* rows, PMessage* message,
                                       PBitmap* image, PBitmap** copyImage, PBitmap** linkImage,
                                       bool* ownsPixels, PPoint* offset, PPoint) {
        if (special) {
            UIWindowBase::ShowErrorMessage(from->Window(), "Dragging items is not possible here.\n");
            return false;
        }
        message->what = '_DRP';
        int32 count = 0;
        for (UIListItem* row : *rows) {
            auto* fileRow = dynamic_cast<UIFileListItem*>(row);
            // Rows without a file entry are skipped and not counted, so the number drawn equals
            // the number of "file" strings.
            if (fileRow == nullptr || fileRow->Entry() == nullptr)
                continue;
            message->AddString("file", FileListEntryPath(*fileRow->Entry()));
            count++;
        }
        if (!ComposeDragImages(count, image, copyImage, linkImage))
            return false;
        *ownsPixels = true;
        *offset = PPoint(float(image->width / 2), float(image->height / 2));
        return true;
    });
}
