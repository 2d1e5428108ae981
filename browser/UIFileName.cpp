// UIFileName: drawing the icon and the name, the click rules that arm inline renaming, the
// name editor and the rename itself.
#include "browser/UIFileName.h"

#include <cmath>

#include "browser/BatchRenameTool.h"
#include "browser/FileListEntryPath.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/VisibleText.h"
#include "draw/UIColorManager.h"
#include "files/ContentCache.h"
#include "files/DisplayPreferences.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIFlyingTextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kHiddenToken = 0x60000; // "Hidden files and folders"
constexpr uint32 kSystemToken = 0x70000; // "System files and folders"
constexpr uint8 kShowInColour = 2;
constexpr uint8 kCutAlpha = 0x80;
constexpr int32 kCutIconOpacity = 128;
constexpr float kIconGap = 10;
constexpr float kIconClickMargin = 20;
constexpr float kNoIconClickMargin = 26;
constexpr int32 kEditorOptions = 0x603;
constexpr uint32 kCtrl = 2;
constexpr uint32 kAlt = 4;

// A three-state option byte of the column, or the preference when it follows that.
uint8 resolved(const FileHeaders::FileHeader* column, uint8 FileHeaders::FileHeader::*option,
    const PublishedPreference<int8>& preference)
{
    // A missing column counts as following the preference, so callers may pass null.
    const uint8 value = column != nullptr ? column->*option : FileHeaders::kUsePreference;
    return (value & FileHeaders::kUsePreference) != 0 ? uint8(preference.load()) : value;
}

// Null when the entry has no folder cache, or when that folder's content cache is missing or of
// another type. refreshIcon then shows no icon.
ContentCache* contentCacheOf(const FileInfo& entry)
{
    FolderCache* folder = entry.GetFolderCache();
    return folder != nullptr ? dynamic_cast<ContentCache*>(folder->GetContentCache()) : nullptr;
}

} // namespace

UIFileName::UIFileName()
{
    SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
}

UIFileName::~UIFileName()
{
    // A pending timer and an open editor share fTarget and can outlive the cell. This clears their
    // pointer to it before the memory goes.
    removeRenameTimer();
}

// Disarms the rename and cuts off whoever still holds the current record. That includes an open
// editor: confirming it afterwards finds no cell and renames nothing.
void UIFileName::removeRenameTimer()
{
    UIWindowBase* window = Window();
    PTimerHandle timer;
    {
        // A call already due must find no cell: the removal below is only queued.
        const bool locked = window != nullptr && window->LockWindow();
        // The old record is emptied before it is replaced. Reusing it would let a timer call that
        // is already due reach the cell again as soon as a later click sets the pointer.
        fTarget->cell = nullptr;
        fTarget = std::make_shared<Target>();
        timer = fRenameTimer;
        fRenameTimer = PTimerHandle();
        if (locked)
            window->UnlockWindow();
    }
    // Works on the copy taken above, since fRenameTimer has already been cleared to make
    // IsRenameArmed() false.
    if (timer.IsValid() && window != nullptr)
        window->Timer()->RemoveTimer(timer);
}

void UIFileName::DetachedFromWindow()
{
    // Only this cell's timer goes: removing every 'fnov' timer would disarm another cell.
    removeRenameTimer();
    UIFileListCell::DetachedFromWindow();
}

uint32 UIFileName::nameColor() const
{
    const FileInfo* entry = Entry();
    const DisplayPreferences& preferences = GetDisplayPreferences();
    uint32 color = RowTextColor();
    if (entry == nullptr)
        return color;
    // The system colour wins over the hidden one. An entry with both flags still gets the hidden
    // colour when system files are not set to be shown in colour. The cut alpha is applied last,
    // to whichever colour was chosen.
    if ((entry->flags & kFileSystem) != 0
        && resolved(Column(), &FileHeaders::FileHeader::systemFiles, preferences.systemFilesOption) == kShowInColour)
        color = UIColorManager::Get()->GetColor(kSystemToken);
    else if ((entry->flags & kFileHidden) != 0
        && resolved(Column(), &FileHeaders::FileHeader::hiddenFiles, preferences.hiddenFilesOption) == kShowInColour)
        color = UIColorManager::Get()->GetColor(kHiddenToken);
    if ((entry->flags & kFileCut) != 0)
        color = WithAlpha(color, kCutAlpha);
    return color;
}

// Needs a non-null Entry(), which Draw has checked. It asks for the current representation on each
// call, but fetches the bitmap only when that or the height differs from what is shown.
void UIFileName::refreshIcon(float rowHeight)
{
    const FileInfo* entry = Entry();
    ContentCache* cache = contentCacheOf(*entry);
    if (cache == nullptr) {
        fIcon = nullptr;
        return;
    }
    const PString path = FileListEntryPath(*entry);
    IconRepresentation current;
    cache->GetFileIconRepresentation(path.String(), entry->flags, int32(rowHeight), entry->file_cache, current);
    if (rowHeight == fIconSize && current.Equals(fShownIcon))
        return;
    fIconSize = rowHeight;
    fIcon = cache->GetFileIcon(path.String(), entry->flags, int32(fIconSize), entry->file_cache, &fShownIcon);
}

void UIFileName::Draw(PBitmap& bitmap, PRect)
{
    FileInfo* entry = Entry();
    UIFileListItem* row = Row();
    if (entry == nullptr || row == nullptr)
        return;
    RichText& text = TextObject();
    const bool folder = (entry->flags & kFileFolder) != 0;
    // fFolderFont starts as false, so a file's first draw keeps the font the text object came
    // with. The reference from MediumFont() is released once the text has the font; the row's font
    // is borrowed and must not be released.
    if (folder != fFolderFont) {
        PFont* font = folder ? FontManager::Get()->MediumFont() : row->Font();
        text.SetFont(font);
        if (folder)
            font->Release();
        fFolderFont = folder;
        // No real frame width equals -1, so this forces the text to be set and measured again
        // below. The changes of name and of icon display use the same means.
        fLaidOutWidth = -1;
        ForgetLayout();
    }
    const uint32 color = nameColor();
    // Compared by content, so a rename that rewrites the entry's name in place is noticed at the
    // next draw.
    if (!fShownName.Equals(entry->name)) {
        fShownName.SetTo(entry->name);
        fLaidOutWidth = -1;
        ForgetLayout();
    }
    const FileHeaders::FileHeader* column = Column();
    const bool icons = resolved(column, &FileHeaders::FileHeader::displayIcons, GetDisplayPreferences().displayIcons) != 0;
    const PRect frame = Frame();
    // Shown with a mark for every byte that would not draw; the entry keeps the bytes.
    const PString markup = RichText::Escape(VisibleText(fShownName.String()).String());
    if (icons != fShownIcons) {
        fShownIcons = icons;
        fLaidOutWidth = -1;
        ForgetLayout();
    }
    // Without icons the shared cell drawing does the layout. For right-justified text the offset
    // becomes 0, so the name editor covers the cell from its left edge.
    if (!icons) {
        const bool right = column != nullptr && column->justification != 0;
        DrawCellText(bitmap, markup, right, color);
        fTextOffset = right ? 0 : TextLeft();
        return;
    }
    float minWidth, maxWidth, minHeight, maxHeight, weight, ortho;
    // Of these limits only minHeight is used: the icon follows the row's minimum height, not the
    // height of the cell's current frame.
    row->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, &weight, &ortho);
    refreshIcon(minHeight);
    const float iconSpace = fIcon != nullptr ? float(fIcon->Width()) + kIconGap : 0;
    const float left = TextLeft();
    // Measuring and wrapping are repeated only after a change. With a frame of 200, left 4, a 16
    // pixel icon plus the gap of 10 and a text of 180, 210 exceeds 200 and the text is wrapped to
    // 170.
    if (frame.Width() != fLaidOutWidth) {
        text.SetText(markup);
        int32 width = 0, height = 0;
        text.Measure(&width, &height);
        if (float(width) + left + iconSpace > frame.Width())
            text.WrapToWidth(int32(frame.Width() - left - iconSpace), false, false);
        fLaidOutWidth = frame.Width();
    }
    if (fIcon != nullptr) {
        const PRect place(frame.left + left, frame.top, frame.left + left + float(fIcon->Width()),
            frame.top + float(fIcon->Height()));
        // The opacity of 128 equals the alpha 0x80 that nameColor gives a cut entry, so icon and
        // name fade alike.
        if ((entry->flags & kFileCut) != 0)
            PBitmap::BlitWithOpacity(bitmap, *fIcon, place, 1, kCutIconOpacity);
        else
            PBitmap::BlitAlpha(bitmap, *fIcon, place, 1);
    }
    text.SetColor(color);
    text.Draw(&bitmap, PPoint(frame.left + left + iconSpace, frame.top + TextTop()));
    // Kept for editorRect, which places the text field where the name was last drawn.
    fTextOffset = left + iconSpace;
}

void UIFileName::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    UIWindowBase* window = Window();
    UIFileListItem* row = Row();
    if (window == nullptr || row == nullptr)
        return;
    // Selection and timer state are read before the row handles the press, because that handling
    // may select the row. Read later, the first click on an unselected row would already arm a
    // rename.
    const bool wasSelected = row->IsSelected();
    bool wasArmed;
    {
        UIWindowLocker locker(window, false);
        wasArmed = fRenameTimer.IsValid();
    }
    // A press while the timer is pending cancels it, and wasArmed keeps the same press from arming
    // a new one. The second press of a double click therefore does not open the editor.
    if (wasArmed)
        removeRenameTimer();
    // Taken before the row's handling, which may go on for a while, as in a drag. If it lasts
    // DragDelay() or longer, the press is not treated as a renaming click.
    const int64 pressed = window->Now();
    row->MouseDown(point, buttons, clicks, modifiers);
    // The row's handling (an opened folder, a drag) may have taken the cell away.
    if (!window->HasElement(this) || Entry() == nullptr || (Entry()->flags & kFileNetwork) != 0)
        return;
    // With a 16 pixel icon the click must land at least 36 pixels past the row's text left,
    // without an icon 26. Clicks on the icon just select or open.
    const float left = row->GetTextLeft(ColumnIndex())
        + (fIcon != nullptr ? float(fIcon->Width()) + kIconClickMargin : kNoIconClickMargin);
    const bool arm = (modifiers & (kCtrl | kAlt)) == 0 && buttons == 1 && clicks == 1 && !wasArmed
        && point.x - Frame().left >= left && window->Now() - pressed < UIWindowBase::DragDelay() && wasSelected;
    if (!arm)
        return;
    // Held until the handle is stored. The timer's function takes the same lock before it clears
    // fRenameTimer, so it cannot run ahead and leave a spent handle behind that looks armed.
    UIWindowLocker locker(window, false);
    // Set anew each time, since a fresh record, from construction or from removeRenameTimer, holds
    // no cell.
    fTarget->cell = this;
    fRenameTimer = window->Timer()->AddTimer(
        [window, target = fTarget](int32) {
            if (!window->LockWindow())
                return false;
            if (target->cell != nullptr)
                target->cell->fRenameTimer = PTimerHandle();
            window->UnlockWindow();
            // Called after the unlock because openEditor takes and releases the lock itself and
            // must open the field without it. The cell may go in between, so the record is passed
            // on instead of the cell.
            openEditor(window, target);
            return false;
        },
        kRenameTimerCode, kRenameDelay, 0, 0, false);
}

void UIFileName::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (UIFileListItem* row = Row())
        row->MouseWheel(point, delta, modifiers);
}

// The field may stand out above and below a low row. With a text height of 16 and a frame from 100
// to 118, the insets leave 102 to 116; 14 is less than the 20 needed, so the top moves up by 3 and
// the result is 99 to 119.
PRect UIFileName::editorRect() const
{
    PRect rect = Frame();
    rect.left += fTextOffset;
    rect.top += 2;
    rect.bottom -= 2;
    const float textHeight = FontManager::Get()->TextHeight(nullptr);
    if (rect.Height() < textHeight + 4) {
        rect.top -= std::floor((textHeight + 4 - rect.Height()) / 2);
        rect.bottom = rect.top + textHeight + 4;
    }
    return rect;
}

void UIFileName::StartEditing()
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    {
        UIWindowLocker locker(window, false);
        // The record may still be empty if no click has armed the timer, and openEditor would then
        // return at once.
        fTarget->cell = this;
    }
    openEditor(window, fTarget);
}

// The editor opens without the window lock: the window may wait for a previous editor to
// close, which needs the lock on the main thread.
void UIFileName::openEditor(UIWindowBase* window, const std::shared_ptr<Target>& target)
{
    // Copied out under the lock, because the cell and its entry may disappear once it is released.
    PRect rect;
    PString name;
    {
        UIWindowLocker locker(window, false);
        UIFileName* cell = target->cell;
        if (cell == nullptr || cell->Entry() == nullptr)
            return;
        rect = cell->editorRect();
        name.SetTo(cell->Entry()->name);
    }
    window->RunFlyingTextControl(rect, name.String(),
        [window, target](PString text, bool accepted) { commitRename(window, target, text, accepted); }, nullptr,
        true, nullptr, false, kEditorOptions);
}

void UIFileName::CommitRename(const PString& text, bool accepted)
{
    if (UIWindowBase* window = Window()) {
        {
            UIWindowLocker locker(window, false);
            fTarget->cell = this;
        }
        commitRename(window, fTarget, text, accepted);
    }
}

// Reads the old name and path under the lock, runs the rename without it, then locks again and
// looks the cell up afresh, since it may have gone meanwhile. Nothing read from the cell in the
// first step may be reused in the last, except the copies.
void UIFileName::commitRename(UIWindowBase* window, const std::shared_ptr<Target>& target, const PString& text,
    bool accepted)
{
    PString oldName, oldPath;
    {
        UIWindowLocker locker(window, false);
        UIFileName* cell = target->cell;
        if (cell == nullptr || cell->Entry() == nullptr)
            return;
        oldName.SetTo(cell->Entry()->name);
        oldPath = FileListEntryPath(*cell->Entry());
    }
    if (!accepted || text.IsEmpty() || text.EqualsString(oldName))
        return;
    const PString newName = text.SafeFileName();
    TList<const char*> sources;
    // The list holds a bare pointer into oldPath, so oldPath must stay alive and unchanged until
    // Execute returns.
    sources.Add(oldPath.String());
    // Runs without the window lock: the handler may ask the user while it works.
    const status_t result = GetFileOperationsHandler()->Execute(RENAME_FILES, sources, newName.String(),
        FileOperationsHandler::RUN_NEW);
    UIFileListHeader* header = nullptr;
    {
        UIWindowLocker locker(window, false);
        UIFileName* cell = target->cell;
        if (cell == nullptr)
            return;
        UIFileListItem* row = cell->Row();
        header = row != nullptr ? row->Header() : nullptr;
        FileInfo* entry = cell->Entry();
        // The shown data changes only after a successful rename. The entry and its file cache get
        // the same name, and the cell's next Draw sees that it differs from fShownName and lays
        // the text out again.
        if (result == P_OK && entry != nullptr) {
            entry->name.Set(newName.String());
            if (entry->file_cache != nullptr)
                entry->file_cache->SetName(entry->name);
            if (row != nullptr)
                row->Invalidate();
            cell->Invalidate();
        }
    }
    if (header != nullptr && header->onFileRenamed)
        header->onFileRenamed(header, oldPath, newName);
}

void UIFileName::RenameMultiple()
{
    UIWindowBase* window = Window();
    UIFileListItem* row = Row();
    // The tool works on the row's list, so a cell whose row is not in a list does nothing.
    if (window == nullptr || row == nullptr || row->List() == nullptr)
        return;
    UIElement* tool = PrepareRenameMultipleFiles(row->List(), true, row->Header(), "To", true);
    window->OpenStandardModalLayer(window->Bounds(), SIDE_NONE, tool, "Rename Multiple Files", MODAL_NO_BUTTONS, 0,
        nullptr);
}
