// The cell makers by column kind. A new cell kind adds one line to the table; for custom
// tag columns the makers are asked in table order, each taking the tag types it shows.
#include "browser/FileListCells.h"

#include "browser/ContentViews.h"
#include "browser/UIAttributes.h"
#include "browser/UICompositeInfo.h"
#include "browser/UICountCell.h"
#include "browser/UIDateCell.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UIFileName.h"
#include "browser/UISizeCell.h"
#include "browser/UITag.h"
#include "draw/RichText.h"
#include "files/FileInfo.h"

namespace {

// Fills a file list row by asking, for each column, a table of makers for a cell element and
// falling back to plain text when none delivers one. FillFileListRow walks the header's columns
// and AddFileListCell adds one cell per call, of whichever sort. A maker answers null to decline,
// which passes the column to the next table entry of the same kind and finally to the text.
// Elements that are made are handed to the row.
constexpr uint16 kIntegerTag = 2;
constexpr uint16 kDateSubtype = 0x30;

UIElement* makeSizeCell(FileInfo& entry, const FileHeaders::FileHeader&)
{
    return UISizeCell::ForEntry(entry, false);
}

UIElement* makeSizeOnDiskCell(FileInfo& entry, const FileHeaders::FileHeader&)
{
    return UISizeCell::ForEntry(entry, true);
}

UIElement* makeFilesCell(FileInfo&, const FileHeaders::FileHeader&)
{
    return UICountCell::ForColumn(false);
}

UIElement* makeFoldersCell(FileInfo&, const FileHeaders::FileHeader&)
{
    return UICountCell::ForColumn(true);
}

// One maker serves three table entries and tells them apart by the column kind. Any kind other
// than created or modified ends up as the access date, so a new date column needs its own case
// here as well as a table entry.
UIElement* makeDateCell(FileInfo&, const FileHeaders::FileHeader& column)
{
    switch (column.kind) {
    case FileHeaders::kCreated:
        return new UIDateCell(UIDateCell::kCreated);
    case FileHeaders::kModified:
        return new UIDateCell(UIDateCell::kModified);
    default:
        return new UIDateCell(UIDateCell::kAccessed);
    }
}

// Takes only integer tags with the date subtype. Null for the others is no failure: it lets
// makeTagCell have the column.
UIElement* makeDateTagCell(FileInfo&, const FileHeaders::FileHeader& column)
{
    if (column.TagValueType() != kIntegerTag || column.TagSubtype() != kDateSubtype)
        return nullptr;
    return new UIDateCell(UIDateCell::kTag);
}

UIElement* makeNameCell(FileInfo&, const FileHeaders::FileHeader&)
{
    return new UIFileName();
}

UIElement* makeTagCell(FileInfo&, const FileHeaders::FileHeader&)
{
    return new UITag();
}

UIElement* makeInfoCell(FileInfo&, const FileHeaders::FileHeader&)
{
    return new UICompositeInfo();
}

UIElement* makeAttributesCell(FileInfo&, const FileHeaders::FileHeader&)
{
    return new UIAttributes(nullptr, true, false, nullptr);
}

// May return null, for example for a file without a "Content" tag. The column then gets an empty
// text cell, as FileListCellText has no text for this kind.
UIElement* makeContentView(FileInfo& entry, const FileHeaders::FileHeader& column)
{
    return CreateContentView(entry, column);
}

struct CellMaker {
    uint8 kind;
    FileListCellMaker make;
};

// The order counts where a kind appears twice: makeDateTagCell must come before makeTagCell, which
// accepts every tag and would leave no dates to it. Type and path columns have no entry and are
// shown as text.
const CellMaker kCellMakers[] = {
    {FileHeaders::kName, makeNameCell},
    {FileHeaders::kSize, makeSizeCell},
    {FileHeaders::kSizeOnDisk, makeSizeOnDiskCell},
    {FileHeaders::kFiles, makeFilesCell},
    {FileHeaders::kFolders, makeFoldersCell},
    {FileHeaders::kCreated, makeDateCell},
    {FileHeaders::kModified, makeDateCell},
    {FileHeaders::kAccessed, makeDateCell},
    {FileHeaders::kCustomTag, makeDateTagCell},
    {FileHeaders::kCustomTag, makeTagCell},
    {FileHeaders::kInfo, makeInfoCell},
    {FileHeaders::kAttributes, makeAttributesCell},
    {FileHeaders::kContent, makeContentView},
};

} // namespace

UIElement* CreateFileListCell(FileInfo& entry, const FileHeaders::FileHeader& column)
{
    for (const CellMaker& maker : kCellMakers) {
        if (maker.kind != column.kind)
            continue;
        // A null result continues the search instead of ending it, so a custom tag column that
        // holds no date reaches its second maker.
        if (UIElement* cell = maker.make(entry, column))
            return cell;
    }
    return nullptr;
}

PString FileListCellText(const FileInfo& entry, const FileHeaders::FileHeader& column)
{
    switch (column.kind) {
    case FileHeaders::kName:
        // Names, types and targets are arbitrary text; escaping keeps characters that mean
        // something in rich text from being read as markup.
        return RichText::Escape(entry.name);
    case FileHeaders::kType:
        return RichText::Escape(entry.type);
    case FileHeaders::kPath:
        return entry.target != nullptr ? RichText::Escape(entry.target) : PString();
    default:
        return PString();
    }
}

void FillFileListRow(UIFileListItem* row)
{
    FileInfo* entry = row->Entry();
    UIFileListHeader* header = row->Header();
    // A row without an entry or a header is left as it is, with no cells added.
    if (entry == nullptr || header == nullptr)
        return;
    for (int32 i = 0; i < header->CountHeads(); i++)
        AddFileListCell(row, header->HeadAt(i).header, -1);
}

void AddFileListCell(UIFileListItem* row, FileHeaders::FileHeader* column, int32 position)
{
    FileInfo* entry = row->Entry();
    // The entry and the column are checked before they are dereferenced, but the row itself must
    // not be null.
    UIElement* cell = column != nullptr && entry != nullptr ? CreateFileListCell(*entry, *column) : nullptr;
    if (cell != nullptr)
        row->AddElementCell(position, cell, column);
    else if (column != nullptr && entry != nullptr)
        row->AddTextCell(position, FileListCellText(*entry, *column).String(), column, 0, nullptr);
    else
        row->AddTextCell(position, "", column, 0, nullptr);
}
