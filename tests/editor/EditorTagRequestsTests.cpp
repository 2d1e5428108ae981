// What a tab's list asks of the extractors: nothing while its columns show no extracted
// tags, the rows around the rows it shows when a column does (and the rows it scrolls to
// later), and every file in the background when it is sorted by an extracted tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "files/FileHeaders.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/editor/EditorTabFixture.h"
#include "tests/support/WaitUntil.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kFiles = 600;

std::mutex sLock;
std::multiset<std::string> sExtracted;

// Every file gets a "Take" number, the number in its name.
int32 takeNumber(const char* path, MetadataValue** values, int32* count)
{
    const std::string leaf = std::string(path).substr(std::string(path).rfind('/') + 1);
    {
        std::lock_guard<std::mutex> locker(sLock);
        sExtracted.insert(leaf);
    }
    *values = static_cast<MetadataValue*>(std::malloc(sizeof(MetadataValue)));
    new (*values) MetadataValue("Take", int64(std::atoi(leaf.c_str() + 5)), kMetadataCount);
    *count = 1;
    return 0;
}

PlimoExtractorInfo sRecords[2] = {
    {"Take Numbers", nullptr, nullptr, "{Take}", "*.wav", kMetadataExtractor, 0x00010000, {.metadata = takeNumber},
        nullptr},
    {},
};

std::multiset<std::string> extracted()
{
    std::lock_guard<std::mutex> locker(sLock);
    return sExtracted;
}

// "take 000.wav" to "take 599.wav": sorted by name, the row of file n is row n.
std::string fileName(int32 n)
{
    char name[32];
    std::snprintf(name, sizeof name, "take %03d.wav", int(n));
    return name;
}

struct Scene {
    EditorTabFixture f;
    TabSet::TabInfo* tab = nullptr;

    // A folder of the files opened in a tab whose columns are the default ones plus
    // the given column, sorted by the Name column or by that one.
    Scene(uint8 extraKind, bool sortByIt)
    {
        {
            std::lock_guard<std::mutex> locker(sLock);
            sExtracted.clear();
        }
        delete f.cache;
        f.cache = new ContentCache((f.data / "extracting").c_str(), true, {sRecords});
        f.services.contentCache = f.cache;
        FolderSettings settings;
        settings.headers.AddDefaultGeneralColumns();
        if (extraKind != FileHeaders::kName) {
            FileHeaders::FileHeader* added = settings.headers.AddHeader(extraKind, "Take", 0x0002, false);
            if (sortByIt) {
                for (FileHeaders::FileHeader* column : settings.headers)
                    column->sortOrder = column == added ? 1 : 0;
            }
        }
        FolderCache::SetDefaultFolderSettings(settings);
        const std::string folder = f.makeFolder("takes");
        for (int32 n = 0; n < kFiles; ++n)
            testing_support::WriteFile(folder + "/" + fileName(n), "not audio");
        f.editor->OpenNewTab(folder.c_str(), true);
        tab = f.tab(0);
        f.window->DrawPass();
    }

    bool readerIdle() const
    {
        UIWindowLocker locker(f.window, false);
        return tab->folderSizeReader == nullptr || tab->folderSizeReader->IsIdle();
    }
    void scrollToTheEnd()
    {
        {
            UIWindowLocker locker(f.window, false);
            UIList* list = tab->fileList;
            list->SetDataPosition(PPoint(0, list->DataRect().Height()), true);
        }
        f.window->DrawPass();
    }
};

TEST(EditorTagRequestsTest, DefaultColumnsAskNothingOfTheExtractors)
{
    Scene scene(FileHeaders::kName, false);
    scene.scrollToTheEnd();
    EXPECT_TRUE(WaitUntil([&] { return scene.readerIdle(); }));
    usleep(100000);
    EXPECT_TRUE(extracted().empty());
    UIWindowLocker locker(scene.f.window, false);
    EXPECT_FALSE(scene.tab->folderSizeReader->HasReader());
}

// The add-column panel's "Select other..." offers the tags found on the folder's files:
// opening the panel reads the files on show for them, though no column shows a value.
TEST(EditorTagRequestsTest, TheAddColumnPanelReadsTheFilesOnShowForTheirTags)
{
    Scene scene(FileHeaders::kName, false);
    UIFileListHeader* header = nullptr;
    {
        UIWindowLocker locker(scene.f.window, false);
        header = scene.tab->columnHeader;
        ASSERT_NE(header, nullptr);
        header->OpenAddHeadMenu(PRect(10, 10, 10, 10));
    }
    scene.f.window->DrawPass();
    ASSERT_TRUE(WaitUntil([&] { return extracted().count(fileName(0)) == 1 && scene.readerIdle(); }));
    EXPECT_LT(extracted().size(), size_t(kFiles / 2));
    std::vector<UIFileListHeader::FolderTag> tags;
    {
        UIWindowLocker locker(scene.f.window, false);
        header->collectFolderTags(header, tags);
    }
    EXPECT_TRUE(std::any_of(tags.begin(), tags.end(), [](const UIFileListHeader::FolderTag& tag) {
        return tag.name == "Take";
    }));
}

// A tag column shows the rows of the first screen, each file extracted once with the rows
// around them made ready for scrolling; the rows scrolled to later come then.
TEST(EditorTagRequestsTest, AShownTagColumnAsksForTheRowsOnShowAndAroundThem)
{
    Scene scene(FileHeaders::kCustomTag, false);
    ASSERT_TRUE(WaitUntil([&] { return scene.readerIdle() && !extracted().empty(); }));
    std::multiset<std::string> first = extracted();
    EXPECT_EQ(first.count(fileName(0)), 1u);
    EXPECT_EQ(first.count(fileName(100)), 1u);
    EXPECT_EQ(first.count(fileName(kFiles - 1)), 0u);
    EXPECT_LT(first.size(), size_t(kFiles / 2));
    for (const std::string& name : first)
        EXPECT_EQ(first.count(name), 1u) << name;

    scene.scrollToTheEnd();
    ASSERT_TRUE(WaitUntil([&] { return extracted().count(fileName(kFiles - 1)) == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return scene.readerIdle(); }));
    const std::multiset<std::string> later = extracted();
    EXPECT_LT(later.size(), size_t(kFiles));
    EXPECT_EQ(later.count(fileName(0)), 1u);
}

// Sorted by the tag, every file is extracted in the background, not only the rows on show.
TEST(EditorTagRequestsTest, SortingByATagExtractsEveryFileInTheBackground)
{
    Scene scene(FileHeaders::kCustomTag, true);
    ASSERT_TRUE(WaitUntil([&] { return extracted().size() >= size_t(kFiles); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return scene.readerIdle(); }));
    const std::multiset<std::string> all = extracted();
    for (int32 n = 0; n < kFiles; ++n)
        EXPECT_GE(all.count(fileName(n)), 1u) << fileName(n);
}

} // namespace
