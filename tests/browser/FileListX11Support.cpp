// The X11 tests' file list and its window.
#include "tests/browser/FileListX11Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "core/SystemTime.h"
#include "extract/AudioExtractors.h"
#include "extract/ImageExtractors.h"
#include "extract/TextExtractors.h"
#include "files/ContentBlock.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderSettings.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIList.h"

UIFileListHeader* NewFileListHeader(FolderSettings& settings)
{
    auto* header = new UIFileListHeader(&settings);
    // Heads go in by column order, so one index serves the header, settings.headers.HeaderAt and a
    // row's CellAt.
    for (FileHeaders::FileHeader* column : settings.headers)
        header->AddHead(column->GetName().String(), column, -1);
    return header;
}

UIList* NewFileListRows(void* owner, TArray<FileInfo>& entries, UIFileListHeader* header)
{
    auto* list = new UIList(0);
    list->SetSizeLimits(100, 64000, 100, 64000, 1, 0);
    int32 index = 0;
    for (FileInfo& entry : entries) {
        // The row gets the address of the array's own element, so entries must not grow or be
        // reordered while rows use it; sorting moves the rows instead.
        auto* row = new UIFileListItem(owner, &entry, header, nullptr);
        row->ResetPreferredSize();
        FillFileListRow(row);
        // Counts from zero: rows 1, 3, 5 are alternate. The flag belongs to the row, so it must be
        // set again after a sort.
        row->SetAlternate(index++ % 2 == 1);
        list->AddItem(row);
        row->ResetPreferredSize();
    }
    return list;
}

UIWindowSDL* ShowFileListWindow(X11Application& app, PRect frame, const char* title, UIFileListHeader* header,
    UIList* list)
{
    auto* window = new UIWindowSDL(frame, title, title, 0, 0, nullptr, PApplication::Current());
    auto* root = new FilledColumn();
    root->AddChild(header);
    root->AddChild(list);
    window->LockWindow();
    window->SetRootElement(root, false, true, false);
    window->UnlockWindow();
    window->Show();
    // xdotool reads the name as a regular expression, so the anchors demand the whole title and
    // special characters in it act as a pattern.
    if (app.Command({"xdotool", "search", "--sync", "--name", "^" + std::string(title) + "$", "windowfocus", "--sync"})
        != 0)
        return nullptr;
    Snooze(500000);
    return window;
}

void StoreExtractedContent(const std::string& folder, FileInfo& entry)
{
    const std::string name = entry.name.String();
    // "Pad.wav" has its dot at 3, giving "wav"; without a dot, npos + 1 wraps to 0 and the whole
    // name is compared. Case matters: "WAV" goes to the image extractor.
    const std::string extension = name.substr(name.rfind('.') + 1);
    auto* extract = extension == "wav" ? ExtractAudioContent : extension == "txt" ? ExtractTextContent : ExtractImageContent;
    void* block = nullptr;
    uint32 size = 0;
    // A failure returns from this function only, leaving entry.file_cache untouched; the caller
    // runs on.
    ASSERT_EQ(extract((folder + "/" + name).c_str(), &block, &size, nullptr), 0) << name;
    if (extension == "jpg")
        CompactImageRecord(block, size);
    // Needs entry.folder_cache set beforehand.
    entry.file_cache = entry.folder_cache->AddFileCache(entry.name);
    entry.file_cache->SetBlobTag("Content", 0, block, int32(size));
    std::free(block);
}
