// The rows of the audio and MIDI preview tests.
#include "tests/browser/PreviewRowsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "browser/ContentPreviews.h"
#include "browser/UIAudioContents.h"
#include "browser/UIMIDIContents.h"
#include "extract/AudioExtractors.h"
#include "extract/MIDIExtractors.h"
#include "ui/window/UIWindowGuards.h"

// Builds one file list row per name from real files: each file is extracted into a block, the
// block is stored as its "Content" tag, and the cell made for column 1 is kept in views. The index
// of a view is therefore the index of its name. Rows are ready after construction, but the window
// has its layout size and runs only after start(), which also decides how the destructor gets rid
// of it.
PreviewRows::PreviewRows(const std::string& folder, const std::vector<std::string>& names, Layout layout)
    : FileListFixture({{FileHeaders::kName, 120}, {FileHeaders::kContent, layout.contentWidth}},
          PRect(0, 0, float(layout.width), float(layout.height)), folder.c_str()),
      fLayout(layout)
{
    RegisterContentPreviews();
    UIWindowLocker locker(window, false);
    for (const std::string& name : names) {
        FileInfo& entry = addEntry(name.c_str());
        entry.file_cache = this->folder->AddFileCache(name.c_str());
        void* block = nullptr;
        uint32 size = 0;
        const std::string path = folder + "/" + name;
        const bool wave = name.ends_with(".wav");
        EXPECT_EQ(wave ? ExtractAudioContent(path.c_str(), &block, &size, nullptr)
                       : ExtractMIDIContent(path.c_str(), &block, &size, nullptr),
            0)
            << name;
        // The tag is set before addRow() below, so the block is there when the row's Content cell
        // is made.
        entry.file_cache->SetBlobTag("Content", 0, block, int32(size));
        std::free(block);
        UIFileListItem* row = addRow(entry);
        row->SetVerticalZoom(layout.zoom);
        views.push_back(row->CellAt(1).element);
        EXPECT_TRUE(wave ? audio(views.size() - 1) != nullptr : midi(views.size() - 1) != nullptr)
            << name << ": the preview of its kind";
    }
}

PreviewRows::~PreviewRows()
{
    // A running window quits (and deletes itself) instead of being deleted.
    if (running)
        window->Quit();
    // The quit window deletes itself, so the pointer would dangle from here on.
    if (running)
        window = nullptr;
}

UIAudioContents* PreviewRows::audio(size_t index) const
{
    return dynamic_cast<UIAudioContents*>(views[index]);
}

UIMIDIContents* PreviewRows::midi(size_t index) const
{
    return dynamic_cast<UIMIDIContents*>(views[index]);
}

void PreviewRows::start()
{
    // The size is set before Run() and the first draw, so both already see the layout's size.
    window->SetPlatformSize(fLayout.width, fLayout.height);
    window->Run();
    running = true;
    draw();
}
