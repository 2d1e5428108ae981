// UIImage: a bitmap shown in an element's frame, at an offset from its top-left corner and
// scrolled with its data position: drag images, pictures of information pages, thumbnails.
#pragma once

#include <memory>

#include "draw/PBitmap.h"
#include "ui/UIElement.h"

// Belongs to its window's threads; SetBitmap and SetPixels may be called from any thread:
// they take the window lock and change nothing when another thread holds it.
class UIImage : public UIElement {
public:
    // Blends by the pixels' alpha; the source size (what the element asks for in layout)
    // is the frame's.
    UIImage(PRect frame, const char* name, PBitmap* bitmap, bool owned, PPoint offset,
        int32 width, int32 height);
    // Copies the pixels instead of blending them.
    UIImage(PRect frame, PBitmap* bitmap, bool owned);
    // Sized to the bitmap; blends.
    UIImage(PBitmap* bitmap, bool owned);
    // Over 32-bit ARGB pixels in rows of width; see SetPixels.
    UIImage(PRect frame, const char* name, uint32* pixels, int32 width, int32 height,
        bool inPlace, PPoint offset, PRect sourceRect, int32 viewWidth, int32 viewHeight,
        bool colorKeyOn, uint32 keyColor);
    ~UIImage() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;

    // Shows width x height pixels of the bitmap's top-left corner (0 or less: the bitmap's
    // own size; more is cut to it). A bitmap not owned is copied, so the caller may change
    // or free it; an owned one (deleted with its pixels by the element) is shown live when
    // shown whole. False, with nothing changed and the bitmap still the caller's, when
    // another thread holds the window lock.
    bool SetBitmap(PBitmap* bitmap, bool owned, PPoint offset, int32 width, int32 height);
    // Shows the part of the caller's pixels (rows of width) that the source rectangle
    // names (the whole buffer when it is not valid), cut to the buffer, at most viewWidth x
    // viewHeight when those are positive. With the colour key on, every pixel of the
    // buffer equal to the key loses its alpha first. The pixels are copied unless they are
    // to be used in place and the view is the whole buffer. False when another thread
    // holds the window lock.
    bool SetPixels(uint32* pixels, int32 width, int32 height, bool inPlace, PPoint offset,
        PRect sourceRect, int32 viewWidth, int32 viewHeight, bool colorKeyOn,
        uint32 keyColor);
    // Sets the alpha byte of every pixel equal to the colour (all four bytes).
    static void SetAlphaOfColor(uint32 color, uint8 alpha, uint32* pixels, int32 count);

    const PBitmap* View() const { return fView.get(); }
    bool HasPrivateCopy() const { return fPrivateCopy; }
    PPoint Offset() const { return fOffset; }

private:
    void initImage(PRect frame);
    bool lockWindow();
    void unlockWindow(bool locked);
    void release();
    void showCopy(const uint32* pixels, int32 rowPixels, int32 left, int32 top,
        int32 width, int32 height);

    PBitmap* fSource = nullptr; // owned when fOwnsSource
    bool fOwnsSource = false;
    PPoint fOffset;
    std::unique_ptr<PBitmap> fView; // its pixels owned exactly while fPrivateCopy
    bool fCopyMode = false;
    bool fPrivateCopy = false;
    float fSourceWidth = 0;
    float fSourceHeight = 0;
};
