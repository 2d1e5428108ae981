// UICompositeInfo: the "Info" column of a file list row: a text made from a template with
// {Tag} placeholders (the column's own, or the file type's), possibly several lines high.
// When it is taller than the row the wheel or a vertical drag scrolls it.
#pragma once

#include "browser/UIFileListCell.h"

// Belongs to its window's threads like every cell: drawing and attaching under the window
// lock; the drag's tracking loop runs on the mouse job thread and takes the lock for each
// change of the scroll offset.
class UICompositeInfo : public UIFileListCell {
public:
    UICompositeInfo();

    float ScrollOffset() const { return fScrollOffset; }
    float ContentHeight() const { return fContentHeight; }
    const PString& ShownText() const { return fShownText; }

    void AttachedToParent() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

private:
    // Makes the text again when the folder's data, the display option or the template
    // changed since it was made.
    void refreshText();
    bool contentFits() const;
    // Clamped into what the content leaves to scroll; true when the offset changed.
    bool scrollTo(float offset);

    uint8 fShownVisualization = 255;
    PString fShownTemplate;
    int32 fShownChangeCounter = -1;
    PString fShownText;
    float fScrollOffset = 0;
    float fContentHeight = -1;
};
