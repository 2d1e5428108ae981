// The file list header's construction, its heads and their geometry, and the date and
// size formats of the list.
#include "browser/UIFileListHeader.h"

#include <cmath>

#include "draw/FontManager.h"
#include "files/DisplayPreferences.h"
#include "files/FolderSettings.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Keeps the column heads as an ordered array and works out their geometry on demand. No frame is
// stored: headsLeft gives the start from the scroll offset and the gear button, and HeadFrame and
// FindHeadAt add up the widths in the column records, so a new width or offset counts from the
// next call. The heads borrow those records from the folder settings, while the zoom buttons are
// made and deleted along with the heads, under the window lock.
constexpr uint32 kHeaderFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS
    | UI_SHOW_HELP_TEXT | UI_WILL_DRAW;

// The first head of the first kind that has one, else the first custom tag of the type.
const FileHeaders::FileHeader* firstColumnOf(const std::vector<UIFileListHeader::HeadInfo>& heads,
    std::initializer_list<uint8> kinds, uint16 tagType)
{
    // The order of the kinds counts before the order of the heads: for the kinds Created, Modified
    // and the heads Modified, Created the answer is the Created column. Custom tags are looked at
    // only when no kind matched.
    for (uint8 kind : kinds) {
        for (const UIFileListHeader::HeadInfo& head : heads) {
            if (head.header->kind == kind)
                return head.header;
        }
    }
    for (const UIFileListHeader::HeadInfo& head : heads) {
        if (head.header->IsCustomTag() && head.header->tagType == tagType)
            return head.header;
    }
    return nullptr;
}

} // namespace

UIFileListHeader::UIFileListHeader(FolderSettings* settings)
    : UIElement(PRect(0, 0, 64, 16), "file_list_header", kHeaderFlags, 1, 64000, 1, 64000, 1, 0),
      fFolderSettings(settings)
{
    FontManager* fonts = FontManager::Get();
    fLabel.SetFont(fonts->MediumFont());
    fLineHeight = fonts->LineHeight(&fTextOffsetY, nullptr);
    fTextInsetX = std::floor(fLineHeight / 2);
    SetHelpText("[b]Right-click[/b] for options\n[b]Ctrl-click[/b] to enable/disable filtering\n"
                "[b]Alt-click[/b] for no sorting");
    // The line height must be known by now, since this call makes it the preferred, the least and
    // the greatest height.
    ResetPreferredSize();
    FixHeightToPreferred();
    setupMenuButton();
}

UIFileListHeader::~UIFileListHeader() = default;

void UIFileListHeader::ResetPreferredSize()
{
    SetSizeLimits(64, 64000, fLineHeight, fLineHeight, 0, 0);
    SetPreferredSize(64, fLineHeight);
}

bool UIFileListHeader::Layout(float, float)
{
    placeButtons();
    return false;
}

void UIFileListHeader::HelpTextAt(PPoint) {}

void UIFileListHeader::MouseWheel(PPoint, float, uint32) {}

void UIFileListHeader::SetScrollX(float scrollX)
{
    UIWindowLocker locker(Window(), false);
    if (fScrollX == scrollX)
        return;
    // Head frames follow the new offset by themselves through headsLeft, but the buttons are child
    // elements and have to be placed again.
    fScrollX = scrollX;
    placeButtons();
    Invalidate();
}

void UIFileListHeader::AddHead(const char* name, FileHeaders::FileHeader* header, int32 index)
{
    UIWindowLocker locker(Window(), false);
    HeadInfo head;
    head.name.SetTo(name);
    head.header = header;
    if (index < 0 || index >= CountHeads())
        fHeads.push_back(head);
    else
        fHeads.insert(fHeads.begin() + index, head);
    // There is one button field per kind, so a second head of the same kind replaces the button of
    // the first. The old button is detached before it is deleted, so that the element tree keeps
    // no pointer to it. The header must not be null.
    UIButton** zoomButton = zoomButtonOf(header->kind);
    if (zoomButton != nullptr) {
        if (*zoomButton != nullptr) {
            DetachChild(*zoomButton, false);
            delete *zoomButton;
        }
        *zoomButton = makeZoomButton();
        AddChild(*zoomButton);
    }
}

// Answers the address of the field, so that the callers can replace or clear the button through
// it.
UIButton** UIFileListHeader::zoomButtonOf(uint8 kind)
{
    if (kind == FileHeaders::kContent)
        return &fContentZoomButton;
    return kind == FileHeaders::kInfo ? &fInfoZoomButton : nullptr;
}

int32 UIFileListHeader::RemoveHead(FileHeaders::FileHeader* header)
{
    UIWindowLocker locker(Window(), false);
    UIButton** zoomButton = zoomButtonOf(header->kind);
    if (zoomButton != nullptr && *zoomButton != nullptr) {
        DetachChild(*zoomButton, false);
        delete *zoomButton;
        *zoomButton = nullptr;
    }
    std::erase_if(fHeads, [header](const HeadInfo& head) { return head.header == header; });
    // The hovered index must stay inside fHeads: with head 3 of 4 hovered, removing one leaves 3
    // heads, and the hover is dropped.
    if (fHoveredHead >= CountHeads())
        fHoveredHead = -1;
    return CountHeads();
}

bool UIFileListHeader::HasHead(const char* name) const
{
    return FindHeader(name) != nullptr;
}

int32 UIFileListHeader::RemoveHeadByName(const char* name)
{
    FileHeaders::FileHeader* header = FindHeader(name);
    // An unknown name removes nothing and answers the unchanged number of heads.
    return header != nullptr ? RemoveHead(header) : CountHeads();
}

FileHeaders::FileHeader* UIFileListHeader::FindHeader(const char* name) const
{
    for (const HeadInfo& head : fHeads) {
        if (head.name.Equals(name))
            return head.header;
    }
    return nullptr;
}

int32 UIFileListHeader::FindHeadByKind(uint8 kind) const
{
    for (int32 i = 0; i < CountHeads(); i++) {
        if (fHeads[size_t(i)].header->kind == kind)
            return i;
    }
    return -1;
}

int32 UIFileListHeader::FindHeadByTagType(uint16 tagType) const
{
    for (int32 i = 0; i < CountHeads(); i++) {
        if (fHeads[size_t(i)].header->tagType == tagType)
            return i;
    }
    return -1;
}

float UIFileListHeader::GetWidthPixels(int32 index) const
{
    if (fHeads.empty())
        return 0;
    // A negative index asks for the sum here, but for the last head in HeadFrame. With widths of
    // 100, 60 and 40, -1 gives 200 and 7 gives 40.
    if (index < 0) {
        float sum = 0;
        for (const HeadInfo& head : fHeads)
            sum += head.header->width;
        return sum;
    }
    return fHeads[size_t(std::min(index, CountHeads() - 1))].header->width;
}

float UIFileListHeader::headsLeft() const
{
    return fFrame.left + fScrollX + fMenuButtonWidth;
}

PRect UIFileListHeader::HeadFrame(int32 index) const
{
    if (fHeads.empty())
        return PRect();
    if (index < 0 || index >= CountHeads())
        index = CountHeads() - 1;
    float left = headsLeft();
    for (int32 i = 0; i < index; i++)
        left += fHeads[size_t(i)].header->width;
    return PRect(left, fFrame.top, left + fHeads[size_t(index)].header->width, fFrame.bottom);
}

// Adds up the widths just as HeadFrame does, and the two must agree. With the heads starting at 20
// and the first one 100 wide, x = 120 falls to the second head, since right edges are excluded.
// The answer points into fHeads, so adding or removing a head can make it invalid. When no head is
// hit, the frame is left untouched.
UIFileListHeader::HeadInfo* UIFileListHeader::FindHeadAt(PPoint point, PRect* frame, int32* index)
{
    float left = headsLeft();
    for (int32 i = 0; i < CountHeads(); i++) {
        const PRect head(left, fFrame.top, left + fHeads[size_t(i)].header->width, fFrame.bottom);
        if (head.Contains(point)) {
            if (frame != nullptr)
                *frame = head;
            if (index != nullptr)
                *index = i;
            return &fHeads[size_t(i)];
        }
        left = head.right;
    }
    if (index != nullptr)
        *index = -1;
    return nullptr;
}

uint8 UIFileListHeader::DateFormat() const
{
    const FileHeaders::FileHeader* column = firstColumnOf(fHeads,
        {FileHeaders::kCreated, FileHeaders::kModified, FileHeaders::kAccessed}, 0x32);
    // Only the one column found is asked: when its own format is 0 the preference is used, even if
    // another date column has a format.
    if (column != nullptr && column->dateFormat != 0)
        return column->dateFormat;
    return uint8(GetDisplayPreferences().dateFormat.load());
}

uint8 UIFileListHeader::SizeFormat() const
{
    const FileHeaders::FileHeader* column = firstColumnOf(fHeads, {FileHeaders::kSize, FileHeaders::kSizeOnDisk}, 0x22);
    if (column != nullptr && column->sizeFormat != 0)
        return column->sizeFormat;
    return uint8(GetDisplayPreferences().sizeFormat.load());
}
