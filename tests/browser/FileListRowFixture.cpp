// The file list of the row and cell tests.
#include "tests/browser/FileListRowFixture.h"

#include <cstring>

#include "browser/FileListCells.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"

// Builds a list in a test window and the records its rows need: columns in the settings, a header
// over them, a folder cache and the file entries. The columns have to exist before the header, and
// the header before the rows, since each row is made from an entry and that header. Tests then add
// entries and rows, draw, and read colours back from the window's surface. Cell places are worked
// out from the header's widths, so a check compares what was painted with where it belongs.
FileListFixture::FileListFixture(std::initializer_list<std::pair<uint8, int16>> columns, PRect frame,
    const char* folderPath)
    : window(new TestWindow(frame)), list(new UIList(0)), folder(new FolderCache(folderPath, nullptr))
{
    LoadTestFonts();
    UIColorManager* colors = UIColorManager::Get();
    const std::pair<uint32, uint32> bars[] = {{0x10000, kFileBar}, {0x20000, kFolderBar}, {0x30000, kDateBar}};
    // The bars get fixed colours that differ from each other, from the text and from the
    // background, so that pixels can be counted by colour.
    for (const auto& [token, color] : bars) {
        colors->DefineToken(token, color, "test bar");
        colors->SetColor(token, color);
    }
    auto* root = new UIElement(frame, "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    root->AddChildQuietly(list);
    list->SetFrame(PRect(frame.left, frame.top + 20, frame.right, frame.bottom));
    window->PlatformShow();
    for (const auto& [kind, width] : columns) {
        FileHeaders::FileHeader* column = settings.headers.AddHeader(kind, nullptr, 0, false);
        column->width = width;
    }
    header = new UIFileListHeader(&settings);
    // One head per column in the same order, so that cell i of a row belongs to column i.
    for (FileHeaders::FileHeader* column : settings.headers)
        header->AddHead(column->GetName().String(), column, -1);
}

FileListFixture::~FileListFixture()
{
    // The window goes first, and with it the list and its rows, which were made with the header.
    // The header has no parent to delete it, so it is deleted here.
    delete window;
    delete header;
    folder->Release();
}

FileInfo& FileListFixture::addEntry(const char* name, FileFlags flags, uint64 size)
{
    // A deque leaves its elements in place when it grows at the end, so the pointers that rows
    // keep to earlier entries stay valid.
    FileInfo& entry = entries.emplace_back();
    entry.name.Set(name);
    entry.flags = flags;
    entry.size = entry.size_on_disk = size;
    entry.file_count = entry.folder_count = kSizeUnknown;
    entry.created_date = entry.last_modified_date = entry.last_accessed_date = PackedTimeNow();
    entry.created_minutes = entry.last_modified_minutes = entry.last_accessed_minutes = 0;
    entry.folder_cache = folder;
    return entry;
}

UIFileListItem* FileListFixture::addEmptyRow(FileInfo& entry)
{
    auto* row = new UIFileListItem(this, &entry, header, nullptr);
    // The same colour is given twice, so whichever one a row uses, the ink count has a single
    // background to compare with.
    row->SetBackgroundColors(kRowBackground, kRowBackground);
    row->SetTextColors(kRowText, kRowText);
    row->ResetPreferredSize();
    list->AddItem(row);
    row->ResetPreferredSize();
    return row;
}

UIFileListItem* FileListFixture::addRow(FileInfo& entry)
{
    auto* row = new UIFileListItem(this, &entry, header, nullptr);
    row->SetBackgroundColors(kRowBackground, kRowBackground);
    row->SetTextColors(kRowText, kRowText);
    row->ResetPreferredSize();
    // The cells are made before the row joins the list, and the size is reset afterwards with the
    // cells in place.
    FillFileListRow(row);
    list->AddItem(row);
    row->ResetPreferredSize();
    return row;
}

void FileListFixture::draw()
{
    // Outside a window locker, which holds invalidations back.
    list->Invalidate();
    window->DrawPass();
}

// Adds up the widths of the columns before the cell: with columns of 50 and 200, cell 1 runs from
// 50 to 250, counted from the row's left edge.
PRect FileListFixture::cellRect(UIFileListItem* row, int32 index) const
{
    float left = row->Frame().left;
    for (int32 i = 0; i < index; i++)
        left += header->GetWidthPixels(i);
    return PRect(left, row->Frame().top, left + header->GetWidthPixels(index), row->Frame().bottom);
}

uint32 FileListFixture::pixel(float x, float y) const
{
    return window->Surface()->PixelAt(PPoint(x, y));
}

// The right and bottom edges are left out, so rectangles side by side share no pixel, and an empty
// one counts 0.
int32 FileListFixture::countPixels(PRect rect, uint32 color) const
{
    int32 count = 0;
    for (float y = rect.top; y < rect.bottom; y++) {
        for (float x = rect.left; x < rect.right; x++)
            count += pixel(x, y) == color ? 1 : 0;
    }
    return count;
}

// Expects sides of whole pixels and rows in the fixture's background colour; with another
// background every pixel would count as ink.
int32 FileListFixture::countInk(PRect rect) const
{
    const int32 area = int32(rect.Width() * rect.Height());
    return area - countPixels(rect, kRowBackground);
}
