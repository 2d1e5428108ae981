// The folder tree's construction, its drive buttons and root, its records (reading a
// folder's sub-folders) and its saved state.
#include "browser/UIFileBrowser.h"

#include <cmath>

#include "browser/BrowserPreferences.h"
#include "browser/FileHelpElement.h"
#include "browser/FolderTreeOwner.h"
#include "browser/FolderTreeState.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "files/FolderReader.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kWindowBackgroundToken = 0xf00000;
constexpr uint32 kHighlightToken = 0xa30000;
constexpr uint32 kSelectionToken = 0xf10000;
constexpr uint32 kDriveButtonOptions = 0x21;
constexpr int32 kDriveButtonKind = 161;
// One selected row, rows dragged out, files dropped on rows, a right click that selects
// its row first, scrolling while dragging and a smooth wheel.
constexpr uint32 kListOptions = LIST_SINGLE_SELECTION | LIST_DESELECT_ON_EMPTY_CLICK | LIST_DRAGGABLE | LIST_DROPS
    | LIST_FILE_DROPS | LIST_CONTEXT_SELECTS | LIST_AUTO_SCROLL | LIST_SMOOTH_WHEEL;

// A root path ends with '/': names are appended to it.
PString withSlash(const PString& path)
{
    PString folder(path);
    // "/media/usb" becomes "/media/usb/", while "/" stays as it is.
    if (!folder.EndsWith("/"))
        folder.AppendChar('/');
    return folder;
}

} // namespace

UIFileBrowser::UIFileBrowser(Context* parent, FolderTreeOwner* owner, PBuffer* settings)
    : Context(parent, "UIFileBrowser", false, 50), fOwner(owner), fExpandedPaths(true)
{
    BindString(&fRootPath, "root_path", "");
    BindInt32(&fSortOption, sizeof(fSortOption), "sort_option", 0);
    fFolderFont = FontManager::Get()->MediumFont();
    // The order matters: building the elements picks the first drive as root, reading lists that
    // root into records, and SortBy makes rows of them. The saved state comes last because it
    // expands folders by looking up their rows.
    buildElements();
    readTopLevel();
    SortBy(true);
    if (settings != nullptr && settings->Size() > 0) {
        settings->SetPosition(0);
        Unarchive(*settings);
    }
}

UIFileBrowser::~UIFileBrowser()
{
    // A queued read must not outlive the records it reads into.
    if (fReader != nullptr)
        fReader->StopAndWait();
    // The lock is taken only after the reader has stopped. The reader changes records under this
    // same lock, so waiting for it with the lock held could leave each waiting for the other.
    UIWindowLocker locker(window(), false);
    resetRecords();
    if (fFolderFont != nullptr)
        fFolderFont->Release();
}

UIWindowBase* UIFileBrowser::window() const
{
    // Asked of the list at each call, not stored, so it follows the list into its window. The list
    // must therefore still exist, also in the destructor.
    return fList->Window();
}

void UIFileBrowser::buildElements()
{
    fRootElement = new UIColorBox(kWindowBackgroundToken, 0);
    fRootElement->SetGroupType(2);
    fRootElement->SetSpacing(2);
    fTopBar = new UIElement(1, "drive_bar", 0, 0);
    fTopBar->SetSpacing(4);
    fRootElement->AddChild(fTopBar);

    fCollapseAll = new UIButton("", nullptr);
    fCollapseAll->SetName("collapse_all_button_");
    // A line height of 24 gives 14.4, cut to a 14 pixel icon.
    const float iconSize = std::floor(0.6f * FontManager::Get()->LineHeight(nullptr, nullptr));
    fCollapseAll->SetIconButton('lsv^', 'lsv^', true, "Collapse All", int32(iconSize), 1.0f, 0, 0);
    fCollapseAll->SetRoundHighlight(kHighlightToken, -1, false);
    fCollapseAll->SetHandler([this](UIButton*) { fList->CollapseAll(); });

    // Stands when there are no drives; otherwise the first drive replaces it in addDriveButtons.
    fRootPath.SetTo("/");
    addDriveButtons();
    fTopBar->AddChild(new UIElement(PRect(0, 0, 1, 1), "spacer", 0, 1, 64000, 1, 1, 1, 0));
    fTopBar->AddChild(fCollapseAll);

    fList = new UIList(kListOptions);
    fList->SetOptions(fList->Options() | LIST_DROP_INTO_GROUPS);
    fList->SetFlags(fList->Flags() | UI_REQUIRES_MOUSE_MOVED_EVENTS);
    fList->SetUserData(this);
    // Read once while building: nothing here passes a later change of the preference on to this
    // list.
    fList->SetDragHoverDelay(GetBrowserPreferences().dragOverFolderWait.load());
    fList->SetDragDataHandler([this](UIList*, UIListItem* row, PMessage* message) { fillDrag(row, message); });
    fList->SetListDropHandler([this](UIList*, PMessage* message, UIListItem* row) { rowDropped(message, row); });
    fList->SetAcceptedDropKind(0, '_DRP');
    // The bits are tested one by one, as a single notification may carry several. SELECTED is
    // handled as a single click and CHANGED as a double click.
    fList->Subscribe(this, LIST_EVENT_CHANGED | LIST_EVENT_SELECTED | LIST_EVENT_CONTEXT | LIST_EVENT_EXPANDED,
        [this](Publisher*, uint32 events, void*, int32 index) {
            if (events & LIST_EVENT_EXPANDED)
                expansionChanged(index);
            if (events & LIST_EVENT_SELECTED)
                rowChosen(index, false);
            if (events & LIST_EVENT_CHANGED)
                rowChosen(index, true);
            if (events & LIST_EVENT_CONTEXT)
                showContextMenu(index);
        });
    fScroller = new UIScrollGroup(0, "scroller", 0, 2, fList, nullptr);
    if (UIScrollbar* bar = fScroller->ScrollBar(true))
        bar->SetMetrics(23, 0, 0);
    fRootElement->AddChild(fScroller);
}

void UIFileBrowser::addDriveButtons()
{
    const TArray<FileInfo> drives = fOwner->DriveList(true);
    for (const FileInfo& drive : drives) {
        const PString root(drive.RootPath());
        // The label is rich text, so the name is escaped to show markup characters in it as plain
        // text.
        auto* button = new UIButton(RichText::Escape(drive.name).String(), nullptr);
        button->SetFonts(FontManager::Get()->BoldFont(), nullptr);
        button->SetTextColors(0, kSelectionToken);
        button->SetFlags(kDriveButtonOptions);
        button->SetKind(kDriveButtonKind);
        button->SetPaddings(-1, UIElement::Scaled(0.7f));
        button->SetRoundHighlight(kHighlightToken, 0, false);
        // The qualified call reaches the element's own flags; the button's SetFlags above sets a
        // different set of options. The radio bit is added to what is there.
        button->UIElement::SetFlags(button->UIElement::Flags() | UI_RADIO_BUTTON);
        // The root is captured by value, because the drive list ends with this function while the
        // handler lives as long as the button.
        button->SetHandler([this, root](UIButton*) { driveClicked(root); });
        button->SetHelpHandler([this, root](UIElement* element, PPoint) {
            showDriveHelp(static_cast<UIButton*>(element), root);
        });
        // True in the first pass only: the first drive becomes the root and its button is shown as
        // chosen.
        if (fDrives.empty()) {
            fRootPath = withSlash(root);
            button->SetValue(1);
        }
        // The root is kept as the owner gave it, without an added '/'; code comparing it with
        // fRootPath has to add one. Both vectors grow together, so an index means the same drive
        // in each.
        fDrives.push_back(Drive{root, button});
        fDriveButtons.push_back(button);
        fTopBar->AddChild(button);
    }
}

UIButton* UIFileBrowser::DriveButtonAt(int32 index) const
{
    return index >= 0 && index < CountDriveButtons() ? fDriveButtons[size_t(index)] : nullptr;
}

void UIFileBrowser::driveClicked(const PString& root)
{
    UIWindowLocker locker(window(), false);
    // The new root has to be set before the read, which lists fRootPath. The old records go first,
    // or the folders of both drives would stand side by side under parent 0.
    fRootPath = withSlash(root);
    resetRecords();
    readTopLevel();
    SortBy(true);
}

void UIFileBrowser::showDriveHelp(UIButton* button, const PString& root)
{
    const TArray<FileInfo> drives = fOwner->DriveList(true);
    for (const FileInfo& drive : drives)
        if (root.Equals(drive.RootPath())) {
            // The help element is made from a pointer to a changeable entry, hence the copy from
            // the constant list. The drives are listed anew at each call, so the help shows their
            // present data; a drive no longer listed gets no new help element.
            FileInfo entry = drive;
            button->SetHelpElement(CreateFileHelpElement(&entry));
            return;
        }
}

const UIFileBrowser::Drive* UIFileBrowser::driveOf(const char* path) const
{
    const PString target(path);
    const Drive* found = nullptr;
    // Roots may lie within each other: with drives "/" and "/media/usb", the path
    // "/media/usb/photos" lies in both, and the longer root wins.
    for (const Drive& drive : fDrives)
        if ((target.Equals(drive.root.String()) || target.IsPathInside(drive.root))
            && (found == nullptr || drive.root.Length() > found->root.Length()))
            found = &drive;
    return found;
}

void UIFileBrowser::setRoot(const char* path, bool rebuild, bool buttons)
{
    const Drive* drive = driveOf(path);
    fRootPath = withSlash(drive != nullptr ? drive->root : PString("/"));
    if (rebuild) {
        resetRecords();
        readTopLevel();
        SortBy(true);
    }
    // The drives are compared by address, which works because driveOf returns a pointer into this
    // same vector. Without a matching drive the pointer is null and every button is switched off.
    if (buttons)
        for (const Drive& each : fDrives)
            each.button->SetValue(&each == drive ? 1 : 0);
}

void UIFileBrowser::resetRecords()
{
    for (const std::unique_ptr<FolderRecord>& record : fRecords) {
        UITextListItem* row = record->row;
        if (row == nullptr)
            continue;
        // A row may stay in the list until the rows are made anew, so its pointer to the dying
        // record is cleared; recordOfRow then gives null and callers pass over it. Dropping the
        // kept mark leaves a listed row to the list.
        row->SetData(nullptr);
        row->SetKeptByOwner(false);
        // A row out of the list is nobody's but ours.
        if (fList->IndexOf(row) < 0)
            delete row;
    }
    // Emptied before the records it points at are deleted.
    fSortedRecords.MakeEmpty();
    fRecords.clear();
}

void UIFileBrowser::readTopLevel()
{
    // Parent 0 stands for the root, which has no record of its own.
    readSubFolders(0, GetBrowserPreferences().systemFilesOption.load() != 0);
}

FolderRecord* UIFileBrowser::findRecord(uint32 id) const
{
    // Ids start at 1, so 0 finds nothing. The result stays valid while records are added, because
    // the vector moves only its owning pointers.
    for (const std::unique_ptr<FolderRecord>& record : fRecords)
        if (record->id == id)
            return record.get();
    return nullptr;
}

FolderRecord* UIFileBrowser::recordOfRow(UIListItem* row) const
{
    // The cast is unchecked: data set on a row of this list must be a FolderRecord or null.
    return row != nullptr ? static_cast<FolderRecord*>(row->Data()) : nullptr;
}

const FolderRecord* UIFileBrowser::RecordAt(int32 index) const
{
    return index >= 0 && index < CountRecords() ? fRecords[size_t(index)].get() : nullptr;
}

const FolderRecord* UIFileBrowser::FindRecord(const char* path) const
{
    // The comparison is exact, and record paths are built without a closing '/': "/home" can match
    // where "/home/" does not.
    for (const std::unique_ptr<FolderRecord>& record : fRecords)
        if (record->path.Equals(path))
            return record.get();
    return nullptr;
}

bool UIFileBrowser::listFolder(const PString& path, bool withHidden, Listing& names)
{
    // Uses no member of the tree, so it can run without the window lock. When the listing fails,
    // names is left as it was.
    TObjectList<PString*> folders;
    if (ListFolderNative(path, folders) != 0)
        return false;
    for (const PString* name : folders)
        if (withHidden || name->String()[0] != '.')
            names.push_back(*name);
    return true;
}

void UIFileBrowser::addRecords(uint32 parentId, const Listing& names)
{
    FolderRecord* parent = findRecord(parentId);
    // Marked as read even when the listing is empty, so an empty folder is not taken for an unread
    // one. Nothing below looks for existing records, so a folder's listing must be added only once
    // or its sub-folders appear twice.
    if (parent != nullptr)
        parent->flags |= FolderRecord::kRead;
    const PString folder = withSlash(parent != nullptr ? parent->path : fRootPath);
    for (const PString& name : names) {
        auto record = std::make_unique<FolderRecord>();
        record->parentId = parentId;
        // The counter is not set back when the records are reset. An id kept by an open menu or a
        // queued read then finds nothing, not some other folder.
        record->id = fNextId++;
        CopyIntoField(record->name, int32(sizeof(record->name)), name.String());
        record->flags = FolderRecord::kHasPath;
        record->path = folder;
        record->path.AppendString(name);
        // A folder without sub-folders counts as read from the start, as there is nothing left to
        // list.
        if (!HasSubFoldersNative(record->path))
            record->flags |= FolderRecord::kRead;
        if (parent != nullptr)
            parent->subfolderCount++;
        fRecords.push_back(std::move(record));
    }
}

void UIFileBrowser::readSubFolders(uint32 parentId, bool withHidden)
{
    const FolderRecord* parent = findRecord(parentId);
    // An id whose record is gone must stop here: with a null parent the code below would list the
    // root's folders and add them under that id.
    if (parentId != 0 && parent == nullptr)
        return;
    Listing names;
    // If the folder cannot be read, no record is added and kRead stays unset, so it still counts
    // as not listed.
    if (listFolder(parent != nullptr ? parent->path : fRootPath, withHidden, names))
        addRecords(parentId, names);
}

void UIFileBrowser::Archive(PBuffer& target) const
{
    // The position comes from the list itself; fScrollY holds only the one last loaded.
    WriteFolderTreeState(target, fList->DataPosition().y, expandedRecordPaths());
}

TList<PString*> UIFileBrowser::expandedRecordPaths() const
{
    // Holds pointers to the records' own paths, not copies, so it must be used before the records
    // are reset. A parent's record is made before those of its sub-folders, so parents come first.
    TList<PString*> paths;
    for (const std::unique_ptr<FolderRecord>& record : fRecords)
        if (record->flags & FolderRecord::kExpanded)
            paths.Add(&record->path);
    return paths;
}

status_t UIFileBrowser::Unarchive(PBuffer& source)
{
    float scrollY = 0;
    TObjectList<PString*> paths;
    // Read into locals first, so that a failure leaves the tree and its members untouched.
    if (ReadFolderTreeState(source, scrollY, paths) != 0)
        return -1;
    fScrollY = scrollY;
    fExpandedPaths.MakeEmpty();
    // Copied because the local list goes away with its strings at the end of the call.
    for (int32 i = 0; i < paths.Count(); i++)
        fExpandedPaths.Add(new PString(*paths.ItemAt(i)));
    for (const PString* path : fExpandedPaths)
        LocateFolder(path->String(), false, true);
    UIWindowLocker locker(window(), false);
    // Comes after the expanding, since the position refers to the height of the tree with those
    // rows in it.
    fList->SetDataPosition(PPoint(0, fScrollY), true);
    return 0;
}

bool UIFileBrowser::MessageReceived(PMessage* message)
{
    // Topic events reach every context; the tree has no use for them.
    if (message->what == 'Evnt')
        return true;
    return Context::MessageReceived(message);
}
