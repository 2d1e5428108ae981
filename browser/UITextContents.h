// UITextContents: the preview of a text file in a Content cell: the beginning of the file
// that the text extractor cached ('UTF8' or 'ASCI'), scrolled with the wheel or by dragging.
#pragma once

#include <atomic>
#include <memory>

#include "browser/UIContentView.h"

class RichText;

// Belongs to its window's threads: drawing and the wheel on the main thread under the
// window lock; MouseDown's drag runs on the mouse-button job thread and changes only the
// scroll offset, under the window lock.
class UITextContents : public UIContentView {
public:
    static constexpr float kWheelStep = 10;

    // tagValue: the "Content" tag's value (its 32-bit length, then the record), copied
    // under the file-tag mutex.
    explicit UITextContents(const uint8* tagValue);
    explicit UITextContents(ContentBytes content);
    ~UITextContents() override;

    // The measured height of the text.
    float TextHeight();
    // The largest height a view of the record takes (its measured text), without one.
    static float HeightOf(const ContentBytes& content);
    float ScrollOffset() const { return fScrollOffset; }
    const char* Text() const;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

private:
    // The record's text, escaped, in the content font.
    static std::unique_ptr<RichText> makeText(const ContentBytes& content);
    // Brings the offset into 0 .. text height - view height; true when it changed.
    bool scrollTo(float offset);
    bool textFits();

    float fScrollOffset = 0;
    std::unique_ptr<RichText> fText;
};
