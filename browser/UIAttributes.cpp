// The attribute buttons and the changes they make through the file operations handler.
#include "browser/UIAttributes.h"

#include <cmath>

#include "browser/FileListEntryPath.h"
#include "browser/FileListRows.h"
#include "browser/ListingRefresh.h"
#include "browser/UIFileListItem.h"
#include "core/TObjectList.h"
#include "draw/FontManager.h"
#include "files/FileInfo.h"
#include "files/FileOperationsHandler.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Shows a flags word as six toggle buttons and turns a press into a file change. The word is the
// bound one, else the row entry's, else the element's own, and flagsWord and Value choose in that
// same order. A press changes the word first and then asks the file operations handler, for one
// file or, with Alt, for many. The buttons follow the word through showFlags, which also runs on
// each draw, so changes made elsewhere appear at the next redraw.
constexpr uint32 kAlt = 4;
constexpr int32 kAttributeButtonKind = 161;
constexpr uint32 kNormalText = 0xf30000;
constexpr uint32 kSelectionActive = 0xf10000;
// In microseconds, as ScheduleListingRefresh takes it: two seconds.
constexpr int64 kRefreshDelay = 2000000;

const struct {
    const char* label;
    FileFlags bit;
    const char* help;
} kAttributes[UIAttributes::kButtonCount] = {
    {"R", kFileReadOnly, "Read-only"},
    {"A", kFileArchive, "Archive (ready for archiving)"},
    {"H", kFileHidden, "Hidden"},
    {"S", kFileSystem, "System"},
    {"E", kFileEncrypted, "Encrypted"},
    {"I", kFileIndexed, "Index file contents"},
};

} // namespace

UIAttributes::UIAttributes(FileFlags* flags, bool first, bool second, ChangeFunction change)
    : UIElement(1, nullptr, 0, 0), fFlags(flags), fFirst(first), fSecond(second), fChange(std::move(change))
{
    SetFlags(Flags() | UI_WILL_DRAW);
    SetupAndAddButtons();
}

// The delegated constructor runs with a null word and makes the buttons; only then is fFlags
// pointed at the element's own member and the buttons set from it. As fFlags is then not null, an
// entry found later does not replace the own flags.
UIAttributes::UIAttributes(FileFlags ownFlags, bool first) : UIAttributes(nullptr, first, false, nullptr)
{
    fOwnFlags = ownFlags;
    fFlags = &fOwnFlags;
    showFlags();
}

FileFlags& UIAttributes::flagsWord()
{
    if (fFlags != nullptr)
        return *fFlags;
    return fEntry != nullptr ? fEntry->flags : fOwnFlags;
}

// The entry's flags word is read by its tab's folder-size reader too: atomic accesses.
FileFlags UIAttributes::Value() const
{
    if (fFlags != nullptr)
        return LoadFlagWord(*fFlags);
    return fEntry != nullptr ? LoadFileFlags(*fEntry) : fOwnFlags;
}

void UIAttributes::SetValue(FileFlags flags)
{
    StoreFlagWord(flagsWord(), flags);
    showFlags();
    Invalidate();
}

// Must run before the first showFlags, which dereferences all six button pointers. Each button
// carries its attribute bit as its tag, and showFlags and ChangeFlag rely on that tag instead of
// the button's index.
void UIAttributes::SetupAndAddButtons()
{
    FontManager* fonts = FontManager::Get();
    PFont* medium = fonts->MediumFont();
    // A letter with a third of a line of room rather than a push button's padding of 30:
    // the six fit the column's default width of six line heights, and at the default font
    // size the 120 pixels earlier settings may hold for it.
    const float padding = medium != nullptr ? std::floor(fonts->LineHeight(nullptr, medium) / 3) : 0;
    for (int32 i = 0; i < kButtonCount; i++) {
        auto* button = new UIButton(kAttributes[i].label, static_cast<const PMessage*>(nullptr));
        button->SetFlags(1);
        button->SetKind(kAttributeButtonKind);
        button->SetTextColors(kNormalText, kSelectionActive);
        button->SetPaddings(-1, padding);
        button->SetFonts(medium, nullptr);
        float minWidth, maxWidth, maxHeight;
        button->GetSizeLimits(&minWidth, &maxWidth, nullptr, &maxHeight, nullptr, nullptr);
        // Passes the button's own limits back with 0 in place of the minimum height, keeping its
        // weight and ortho.
        button->SetSizeLimits(minWidth, maxWidth, 0, maxHeight, button->Weight(), button->Ortho());
        button->SetTag(int32(kAttributes[i].bit));
        PString help(kAttributes[i].help);
        help.Append("\n\nAlt-click to change flags for all selected items.");
        button->SetHelpText(help);
        button->SetHandler([this](UIButton* pressed) { ChangeFlag(pressed); });
        // Only read-only exists on these file systems; the others show the entry's state.
        if (kAttributes[i].bit != kFileReadOnly)
            button->SetEnabled(false);
        fButtons[i] = button;
        AddChild(button);
    }
    // Released only after the loop, since each button is given this font there.
    if (medium != nullptr)
        medium->Release();
    SetSpacing(UIScale(1) / 3);
    CalculateLimits();
}

// The entry is known only once the element stands in a row, so the buttons are set again here.
// Under a parent of another type fEntry stays as it was.
void UIAttributes::AttachedToParent()
{
    if (auto* row = dynamic_cast<UIFileListItem*>(Parent()))
        fEntry = row->Entry();
    showFlags();
}

void UIAttributes::showFlags()
{
    const FileFlags flags = Value();
    for (UIButton* button : fButtons) {
        const int32 on = (flags & FileFlags(button->Tag())) != 0 ? 1 : 0;
        // Only a button that differs is set, so a draw with unchanged flags sets none.
        if (button->Value() != on)
            button->SetValue(on);
    }
}

void UIAttributes::Draw(PBitmap&, PRect)
{
    showFlags();
}

// Runs after the button has switched, so its value is already the wanted state. The change is
// written as label and sign: switching read-only on gives "R+", off gives "R-".
void UIAttributes::ChangeFlag(UIButton* button)
{
    const bool on = button->Value() > 0;
    const auto bit = FileFlags(button->Tag());
    FileFlags& flags = flagsWord();
    ChangeFlagBits(flags, bit, on);

    PString change(button->Label());
    change.Append(on ? "+" : "-");
    if ((uint32(button->LastModifiers()) & kAlt) != 0) {
        // The clicked row's word is already changed above; changeRows handles the other rows and
        // the files.
        changeRows(change.String());
    } else if (fEntry != nullptr && fFlags == nullptr) {
        // The list holds a pointer into path, so path has to outlive the Execute call.
        TList<const char*> paths;
        const PString path = FileListEntryPath(*fEntry);
        paths.Add(path.String());
        if (GetFileOperationsHandler()->Execute(SET_FLAGS, paths, change.String(), FileOperationsHandler::RUN_NEW)
            != P_OK) {
            // The handler refused, so both the flags word and the button go back to their state
            // before the press.
            ChangeFlagBits(flags, bit, !on);
            button->SetValue(on ? 0 : 1);
        }
    }
    if (fChange)
        fChange(int32(bit), on);
    if (UIWindowBase* window = Window())
        window->Update();
}

// Applies the change to the entries in memory first and then sends all paths in one request.
// Without a file list row as parent, or without an entry, it does nothing.
void UIAttributes::changeRows(const char* change)
{
    auto* row = dynamic_cast<UIFileListItem*>(Parent());
    if (row == nullptr || fEntry == nullptr)
        return;
    TObjectList<PString*> paths(true);
    bool clickedRowListed = false;
    for (UIFileListItem* target : RowsOfAChangeForAll(row)) {
        FileInfo* entry = target->Entry();
        if (entry == nullptr)
            continue;
        clickedRowListed = clickedRowListed || entry == fEntry;
        // The clicked entry is skipped because ChangeFlag has already changed its word; its path
        // is still added below.
        if (entry != fEntry)
            entry->ApplyFlagChanges(change);
        paths.Add(new PString(FileListEntryPath(*entry)));
    }
    // A selection without the clicked row: its flags word changed, so its file does too.
    if (!clickedRowListed)
        paths.Add(new PString(FileListEntryPath(*fEntry)));
    if (GetFileOperationsHandler()->SetFlagsMultiple(paths, change) != P_OK) {
        if (UIWindowBase* window = Window())
            window->ShowErrorMessage("Error when setting flags for multiple items!");
        // Some files may have changed and others not, so the entries are not rolled back one by
        // one; reading the listing again brings them in line with the disk.
        ScheduleListingRefresh(this, kRefreshDelay);
    }
    // Redraws the other rows too, whose buttons then pick up their changed entries in Draw.
    if (UIList* list = row->List())
        list->Invalidate();
}
