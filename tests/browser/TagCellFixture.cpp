// The file list of the tag, information and attribute cell tests.
#include "tests/browser/TagCellFixture.h"

#include <chrono>
#include <cstring>
#include <future>
#include <sys/stat.h>

#include "browser/FileListCells.h"
#include "files/MetadataValue.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowGuards.h"

// Builds a file list from real files on disk and gives tests ways to reach its cells, tags and
// open layers. The constructor creates the files, the folder cache entries and the rows in step,
// so one row number indexes the entries and the rows alike. Metadata writes end in the writers
// object, which records each path before deciding on refusal, so a refused file still appears in
// the record. Tests that need queued work call run once, then settle before checking results.
status_t TestWriters::WriteMetadata(const FileCache&, const char* fullPath, const MetadataValue&, bool& writerFound)
{
    writerFound = hasWriter;
    if (!hasWriter)
        return P_OK;
    written.emplace_back(fullPath);
    const std::string name = std::string(fullPath).substr(std::string(fullPath).rfind('/') + 1);
    return refused.count(name) != 0 ? P_ERROR : P_OK;
}

TagListFixture::TagListFixture(std::vector<TagColumn> columns, int32 count, PRect frame, const std::string& existing)
    : folderPath(existing.empty() ? temp.Path() : existing), folder(new FolderCache(folderPath.c_str(), &writers)),
      window(new TestWindow(frame)), list(new UIList(0))
{
    LoadTestFonts();
    auto* root = new UIElement(frame, "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    root->AddChildQuietly(list);
    list->SetFrame(PRect(frame.left, frame.top + 20, frame.right, frame.bottom));
    window->PlatformShow();
    // Columns go into the settings first and the header is then filled from them in the same
    // order, so a test's column index is also the header's and the cell's.
    for (const TagColumn& c : columns) {
        FileHeaders::FileHeader* column = settings.headers.AddHeader(c.kind, c.tagName, c.tagType, false);
        column->width = c.width;
        column->justification = c.justification;
    }
    header = new UIFileListHeader(&settings);
    for (FileHeaders::FileHeader* column : settings.headers)
        header->AddHead(column->GetName().String(), column, -1);

    UIWindowLocker locker(window, false);
    for (int32 i = 0; i < count; i++) {
        const std::string name = std::string(1, char('a' + i)) + ".wav";
        // With an existing folder the files are left as they are; only the cache entries and rows
        // are built for them.
        if (existing.empty()) {
            testing_support::WriteFile(folderPath + "/" + name, "RIFF");
            chmod((folderPath + "/" + name).c_str(), 0644);
        }
        // The deque keeps earlier elements in place as it grows, so the address handed to each row
        // stays valid. A vector could move them.
        FileInfo& entry = entries.emplace_back();
        entry.name.Set(name.c_str());
        entry.size = entry.size_on_disk = 4;
        entry.file_count = entry.folder_count = kSizeUnknown;
        entry.created_date = entry.last_modified_date = entry.last_accessed_date = PackedTimeNow();
        entry.folder_cache = folder;
        entry.file_cache = folder->AddFileCache(name.c_str());
        auto* row = new UIFileListItem(this, &entry, header, nullptr);
        row->ResetPreferredSize();
        FillFileListRow(row);
        list->AddItem(row);
        row->ResetPreferredSize();
        rows.push_back(row);
    }
}

TagListFixture::~TagListFixture()
{
    // A window whose looper was started is told to quit, while one that never ran is deleted
    // directly. The header goes after this because the rows were built with a pointer to it.
    if (running)
        window->Quit();
    else
        delete window;
    delete header;
    folder->Release();
}

void TagListFixture::run()
{
    window->Run();
    running = true;
}

void TagListFixture::settle()
{
    // The posted lambda comes after everything queued earlier, so its signal means that work is
    // done. The wait ends after ten seconds even without the signal.
    std::promise<void> done;
    std::future<void> ran = done.get_future();
    window->PostLambda([&done] { done.set_value(); });
    ran.wait_for(std::chrono::seconds(10));
}

void TagListFixture::draw()
{
    {
        // The lock covers only the invalidation and is released before the draw pass starts.
        UIWindowLocker locker(window, false);
        list->Invalidate();
    }
    window->DrawPass();
}

PRect TagListFixture::cellRect(int32 row, int32 index) const
{
    UIWindowLocker locker(window, false);
    const UIFileListItem* item = rows[size_t(row)];
    float left = item->Frame().left;
    // The left edge is the row's own left plus the widths of the columns before the cell, so index
    // 0 adds nothing.
    for (int32 i = 0; i < index; i++)
        left += header->GetWidthPixels(i);
    return PRect(left, item->Frame().top, left + header->GetWidthPixels(index), item->Frame().bottom);
}

UIElement* TagListFixture::cell(int32 row, int32 index) const
{
    return rows[size_t(row)]->CellAt(index).element;
}

FileCache::FileTagInfo* TagListFixture::tag(int32 row, const char* name) const
{
    return entries[size_t(row)].file_cache->FindTag(name);
}

int64 TagListFixture::integerTag(int32 row, const char* name) const
{
    FileCache::FileTagInfo* found = tag(row, name);
    // The value -1000 marks a missing tag, which keeps it distinct from a stored 0.
    if (found == nullptr)
        return -1000;
    PMutexLocker locker(FileCache::TagMutex());
    // A tag that is not an integer is read as a real and cut towards zero, so 2.9 gives 2.
    return found->ValueType() == kTagInteger ? found->value.integer : int64(found->value.real);
}

void TagListFixture::select(std::initializer_list<int32> selected)
{
    UIWindowLocker locker(window, false);
    for (int32 index : selected)
        list->SelectItemAt(index, false);
}

std::vector<std::string> TagListFixture::layerTexts()
{
    std::vector<std::string> texts;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; i < window->CountLayers(); i++) {
        UIElement* element = window->LayerAt(i)->element;
        if (element == nullptr)
            continue;
        // The callback accepts no element, so the search goes on past each label and collects the
        // texts of all of them.
        element->FindIf([&texts](UIElement* e) {
            if (auto* label = dynamic_cast<UILabel*>(e))
                texts.push_back(label->Text());
            return false;
        });
    }
    return texts;
}
