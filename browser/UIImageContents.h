// UIImageContents: the preview of an image or video in a Content cell: the thumbnail the
// extractor cached ('RGB ', 'ARGB' or 'JPG '), scaled down to the view's height, with the
// column's content overlay and a help bubble showing the picture at its stored size.
#pragma once

#include <memory>

#include "browser/UIContentView.h"

// Belongs to its window's threads: drawn and asked for help under the window lock.
class UIImageContents : public UIContentView {
public:
    // tagValue: the "Content" tag's value (its 32-bit length, then the record), copied
    // under the file-tag mutex. The picture's size comes from the record.
    explicit UIImageContents(const uint8* tagValue);
    explicit UIImageContents(ContentBytes content);
    ~UIImageContents() override;

    // Prepares the shown bitmap for a height: the picture scaled down to it, or the
    // picture itself when it is not taller. The record is decoded once, on first use; a
    // record that does not decode shows nothing.
    void RenderThumbnail(int32 height);
    // The shown bitmap (null before the first rendering or for a record that does not
    // decode) and the decoded picture.
    const PBitmap* ShownBitmap() const { return fShown; }
    const PBitmap* FullBitmap() const { return fFull.get(); }
    int32 PictureWidth() const { return fSize.width; }
    int32 PictureHeight() const { return fSize.height; }
    int64 HeldBytes() const override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

private:
    // Decodes the record once; false when it does not decode.
    bool decode();

    ImageSize fSize;
    bool fDecoded = false;
    std::unique_ptr<PBitmap> fFull;   // the decoded picture
    std::unique_ptr<PBitmap> fScaled; // the picture scaled down, when shown smaller
    const PBitmap* fShown = nullptr;  // fScaled or fFull
    int32 fShownHeight = -1;
};
