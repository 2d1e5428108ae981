// The file list header's buttons and drawing: the gear button, the zoom buttons of the
// Content and Info columns, and the heads with their titles, filter marks and sort arrows.
#include <cmath>

#include "browser/UIFileListHeader.h"
#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "files/DisplayPreferences.h"
#include "files/FolderSettings.h"
#include "ui/widgets/UIButton.h"

namespace {

// These are keys for the colour manager, not colours. The heads look them up at each draw, while
// buttons and icons take their colour once, when they are made.
constexpr uint32 kWindowBackgroundToken = 0xf00000;
constexpr uint32 kHoverToken = 0xa30000;
constexpr uint32 kNormalTextToken = 0xf30000;
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kColumnsPresetsToken = 0x360000;

// A zoom button hands its press and its wheel to the header.
class ZoomButton : public UIButton {
public:
    // The base class gets no press handler, because both overrides pass the event to the header
    // and do not call the base versions. The header is not owned and must outlive the button.
    explicit ZoomButton(UIFileListHeader* header) : UIButton("", nullptr), fHeader(header) {}
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32) override
    {
        fHeader->ZoomPressed(this, point, buttons, clicks);
    }
    void MouseWheel(PPoint, float delta, uint32) override { fHeader->ZoomWheel(delta); }

private:
    UIFileListHeader* fHeader;
};

uint32 colorOf(uint32 token)
{
    return UIColorManager::Get()->GetColor(token);
}

void sizeToPreferred(UIButton* button)
{
    // The size is measured only after icon and name are set. The frame starts at 0,0, and
    // placeButtons later moves the button without changing its size.
    button->ResetPreferredSize();
    float width = 0, height = 0;
    button->GetPreferredSize(&width, &height);
    button->SetFrame(PRect(0, 0, width, height));
}

} // namespace

void UIFileListHeader::setupMenuButton()
{
    // The icon follows the line height: at 24 it is floor(16.8) = 16 pixels, with a highlight
    // radius of 8.
    const int32 iconSize = int32(std::floor(0.7f * fLineHeight));
    const uint32 colour = GetDisplayPreferences().useColorIcons.load() != 0 ? colorOf(kColumnsPresetsToken)
                                                                            : colorOf(kLabelToken);
    fMenuButton = new UIButton("", [this](UIButton* button) { menuClicked(button); });
    fMenuButton->SetName("Menu");
    fMenuButton->SetIconButton('gear', 'gear', true,
        "Handle columns presets\nRight-click to add and remove columns", iconSize, 1.0f, colour, 0);
    fMenuButton->SetRoundHighlight(kHoverToken, iconSize / 2, false);
    fMenuButton->SetFaceColor(0);
    sizeToPreferred(fMenuButton);
    fMenuButtonWidth = fMenuButton->Frame().Width();
    // This is the offset that centres the button in the line, rounded down. A button 17 high in a
    // line of 24 gets floor(3.5) = 3. placeButtons adds it to the top of the header.
    fMenuButtonTop = std::floor((fLineHeight - fMenuButton->Frame().Height()) / 2);
    AddChild(fMenuButton);
}

UIButton* UIFileListHeader::makeZoomButton()
{
    // A line height of 24 gives floor(21.6) = 21, and the radius is the integer half, 10. The
    // button is returned sized but neither added as a child nor placed; its position comes from
    // placeButtons.
    const int32 iconSize = int32(std::floor(0.9f * fLineHeight));
    auto* button = new ZoomButton(this);
    button->SetName("Magn");
    button->SetIconButton('zoom', 'zoom', true, "Zoom vertically\nRight-click or double-click to reset",
        iconSize, 1.0f, colorOf(kLabelToken), 0);
    button->SetRoundHighlight(kHoverToken, iconSize / 2, false);
    button->SetFaceColor(0);
    sizeToPreferred(button);
    return button;
}

float UIFileListHeader::titleWidth(const HeadInfo& head)
{
    // Measuring leaves the title in the shared fLabel, and drawHead relies on that when it draws
    // the label. The name is escaped so that characters in it are not read as markup.
    fLabel.SetText(RichText::Escape(head.name.String()));
    return float(fLabel.Width());
}

void UIFileListHeader::placeButtons()
{
    // The scroll offset is added for the gear alone, while the zoom buttons take their place from
    // the frames of their heads.
    const float x0 = fFrame.left + fScrollX;
    fMenuButton->MoveTo(PPoint(x0, fFrame.top + fMenuButtonTop), false);
    for (int32 i = 0; i < CountHeads(); i++) {
        const HeadInfo& head = fHeads[size_t(i)];
        // Two cases end in a skip: a kind that has no zoom slot, and a slot whose button has not
        // been made.
        UIButton** slot = zoomButtonOf(head.header->kind);
        UIButton* zoom = slot != nullptr ? *slot : nullptr;
        if (zoom == nullptr)
            continue;
        const PRect frame = HeadFrame(i);
        // The button stands after the title with a gap of 0.3 line heights. With a frame at 100,
        // an inset of 6, a title 50 wide and a line height of 24, x is 100 + 6 + 50 + 7 = 163.
        const float x = frame.left + fTextInsetX + titleWidth(head) + std::floor(0.3f * fLineHeight);
        // Adding 0.6 before the floor rounds a half pixel up: a spare height of 3 gives floor(2.1)
        // = 2, and one of 2 gives floor(1.6) = 1.
        const float y = frame.top + std::floor((frame.Height() - zoom->Frame().Height()) / 2 + 0.6f);
        zoom->MoveTo(PPoint(x, y), false);
    }
}

void UIFileListHeader::Draw(PBitmap& bitmap, PRect)
{
    // Positions are renewed at every draw, so scrolling and changed titles need no separate
    // update. This runs before the heads because it also overwrites the text of fLabel.
    placeButtons();
    for (int32 i = 0; i < CountHeads(); i++)
        drawHead(bitmap, fHeads[size_t(i)], HeadFrame(i), i == fHoveredHead);
}

void UIFileListHeader::drawHead(PBitmap& bitmap, const HeadInfo& head, PRect frame, bool hovered)
{
    const uint32 background = colorOf(hovered ? kHoverToken : kWindowBackgroundToken);
    const uint32 text = colorOf(hovered ? kNormalTextToken : kLabelToken);
    PBitmap::FillRect(bitmap, frame, 0, background);
    // The line at the right edge is a veil over the head's own background, light when its
    // luminance is below 140 and dark otherwise, so it shows on both kinds of background and under
    // the pointer.
    const uint32 separator = BlendColors(background, ColorLuminance(background) < 140 ? 0x60FFFFFF : 0x60000000);
    PBitmap::FillRect(bitmap, PRect(frame.right - 1, frame.top, frame.right, frame.bottom), 0, separator);

    const PRect savedClip = bitmap.clip;
    // The clip is narrowed to the head, so a long title or its filter mark cannot run into the
    // next one. Intersecting with the old clip keeps the limits the caller had set.
    bitmap.clip = savedClip.Intersection(frame);
    // This call also loads the title into fLabel for the Draw below. It must stay before it, with
    // no other titleWidth call in between.
    const float width = titleWidth(head);
    fLabel.SetColor(text);
    fLabel.Draw(&bitmap, PPoint(frame.left + fTextInsetX, fFrame.top + fTextOffsetY));
    if ((head.header->filterFlags & FileHeaders::kFilterOn) != 0) {
        const int32 size = int32(std::floor(0.6f * fFrame.Height()));
        // The icon is fetched on first use and then shared by all heads, in the label colour
        // whether hovered or not. If none is returned the mark is left out and the next draw tries
        // again.
        if (fFilterIcon == nullptr)
            fFilterIcon = GetIcon('filt', colorOf(kLabelToken), size, 0);
        if (fFilterIcon != nullptr) {
            const float left = frame.left + fTextInsetX + width;
            const float top = frame.top + std::floor(frame.Height() / 2) - float(size / 2);
            PBitmap::BlitAlpha(bitmap, *fFilterIcon, PRect(left, top, left + float(size), top + float(size)), 1);
        }
    }
    // The clip is restored before the arrow is drawn, because the arrow starts 2 pixels above the
    // head and would lose its top otherwise.
    bitmap.clip = savedClip;
    drawSortArrow(bitmap, frame, head.header->sortOrder, hovered);
}

PBitmap* UIFileListHeader::sortIcon(bool ascending, bool hovered)
{
    // The double pointer selects one of four cache slots by direction and hover state, so the
    // fetch below fills the right member and each icon is requested once it is first needed.
    PBitmap** icon = ascending ? (hovered ? &fSortUpHoverIcon : &fSortUpIcon)
                               : (hovered ? &fSortDownHoverIcon : &fSortDownIcon);
    if (*icon == nullptr) {
        const int32 size = int32(std::floor(fLineHeight / 2));
        *icon = GetIcon(ascending ? 'lst^' : 'lstv', colorOf(hovered ? kNormalTextToken : kLabelToken), size, 0);
    }
    return *icon;
}

void UIFileListHeader::drawSortArrow(PBitmap& bitmap, PRect frame, uint8 sortOrder, bool hovered)
{
    if (sortOrder == 0)
        return;
    // Order 1 takes the ascending icon, and any other value except 0 the descending one.
    PBitmap* icon = sortIcon(sortOrder == 1, hovered);
    if (icon == nullptr)
        return;
    // This must be the same formula as in sortIcon, so that the target rectangle has the size the
    // icon was requested in.
    const float size = std::floor(fLineHeight / 2);
    // Both halves are rounded down to keep the icon on whole pixels: a head 101 wide with an icon
    // of 12 starts it at 50 - 6 = 44.
    const float left = frame.left + std::floor(frame.Width() / 2) - std::floor(size / 2);
    const float top = frame.top - 2;
    PBitmap::BlitAlpha(bitmap, *icon, PRect(left, top, left + size, top + size), 1);
}
