// The image preview: the record decoded once into the full-size picture, rescaled with
// stb_image_resize only when the view's height changes, copied onto the row when drawn.
#include "browser/UIImageContents.h"

#include <algorithm>

#include <stb/stb_image_resize.h>

#include "files/RenderFormat.h"

UIImageContents::UIImageContents(const uint8* tagValue) : UIImageContents(CopyContentTagValue(tagValue)) {}

// The base class is constructed first and takes over the bytes, so fSize must be read from
// Content(): the parameter has been moved from by then.
UIImageContents::UIImageContents(ContentBytes content)
    : UIContentView(std::move(content), UI_SHOW_HELP_TEXT | UI_WILL_DRAW, 1), fSize(ReadImageSize(Content()))
{
    ResetPreferredSize();
}

UIImageContents::~UIImageContents()
{
    // The help bubble is given fFull itself, which is destroyed after this body, so it has to let
    // go first.
    ForgetHelpBitmap();
}

int64 UIImageContents::HeldBytes() const
{
    return UIContentView::HeldBytes() + BitmapBytes(fFull.get()) + BitmapBytes(fScaled.get());
}

void UIImageContents::ResetPreferredSize()
{
    ResetSizes(float(fSize.height));
}

bool UIImageContents::decode()
{
    if (!fDecoded) {
        // Set before the attempt, so a record that fails to decode is not tried again at each
        // draw.
        fDecoded = true;
        fFull = DecodeImageContent(Content());
    }
    return fFull != nullptr;
}

void UIImageContents::RenderThumbnail(int32 height)
{
    if (fShown != nullptr && height == fShownHeight && height >= fSize.height)
        return;
    fShownHeight = height;
    // Cleared before fScaled is freed, since it may point there. Each early return below then
    // leaves nothing shown.
    fShown = nullptr;
    fScaled.reset();
    if (height <= 0 || !decode())
        return;
    if (height >= fSize.height) {
        fShown = fFull.get();
        return;
    }
    // A 1920 x 1080 picture at height 90 becomes 160 wide; the 64-bit product cannot overflow. A 2
    // x 1000 picture at height 100 gives 0 and shows nothing.
    const int32 width = int32(int64(height) * fSize.width / fSize.height);
    if (width <= 0)
        return;
    auto scaled = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    // The size is checked before the resize writes, as it fills width x height pixels of 4 bytes.
    // A stride of 0 means tightly packed rows, and a result of 0 means failure.
    if (scaled->Width() != width || scaled->Height() != height
        || stbir_resize_uint8(fFull->pixels, fSize.width, fSize.height, 0, scaled->pixels, width, height, 0, 4) == 0)
        return;
    fScaled = std::move(scaled);
    fShown = fScaled.get();
}

void UIImageContents::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    const auto height = int32(frame.Height());
    if (height != fShownHeight || fShown == nullptr)
        RenderThumbnail(height);
    if (fShown == nullptr)
        return;
    PBitmap::BlitAlpha(bitmap, *fShown,
        PRect(frame.left, frame.top, frame.left + float(fShown->Width()), frame.top + float(fShown->Height())), 0);
    DrawContentOverlay(bitmap, float(fShown->Width()), float(fShown->Height()));
}

void UIImageContents::MouseDown(PPoint, uint32, int32, uint32) {}

void UIImageContents::HelpTextAt(PPoint)
{
    if (Entry() == nullptr || !decode())
        return;
    SetHelpTextWithBitmap(RenderFormatString("{Format} {Resolution}", *Entry(), nullptr, true), fFull.get());
}
