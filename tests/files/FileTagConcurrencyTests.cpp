// A worker replacing a tag's text while readers format it and walk the tag list: every
// text read is whole (run under the thread sanitizer).
#include "files/FileCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "files/FolderCache.h"

namespace {

TEST(FileTagConcurrency, ReadersSeeWholeTextsWhileAWorkerReplacesThem)
{
    FolderCache folder("/music", nullptr);
    FileCache* file = folder.AddFileCache("a.wav");
    FileCache::FileTagInfo* tag = file->SetStringTag("Comment", 0, "value 0");
    std::atomic<bool> done{false};

    std::thread worker([&] {
        for (int32 i = 1; i <= 10000; ++i) {
            // The tail grows from 0 to 39 dots and starts over, so the replaced texts keep
            // changing in length.
            const std::string text = "value " + std::to_string(i) + std::string(size_t(i % 40), '.');
            ASSERT_EQ(file->WriteStringTag(tag, text.c_str(), nullptr), P_OK);
            // New tags make the list grow while the reader walks it: 10000 / 100 = 100 tags by the
            // end.
            if (i % 100 == 0)
                file->SetIntegerTag(("extra" + std::to_string(i)).c_str(), 0x0800, i);
        }
        done = true;
    });

    int32 reads = 0;
    PString text;
    // The second condition makes sure of one read even if the worker finishes before the loop
    // starts.
    while (!done || reads == 0) {
        tag->FormatValue(text, nullptr, 0);
        // FormatValue fills the reader's own string, so the check does not look at memory the
        // worker replaces.
        ASSERT_EQ(std::strncmp(text.String(), "value ", 6), 0) << text.String();
        ++reads;
        for (int32 i = 0; i < file->CountExtractedTags(); ++i) {
            const FileCache::FileTagInfo* extra = file->ExtractedTagAt(i);
            if (extra != nullptr) {
                PString number;
                extra->FormatValue(number, nullptr, 0);
                ASSERT_FALSE(number.IsEmpty());
            }
        }
    }
    worker.join();
    tag->FormatValue(text, nullptr, 0);
    // 10000 % 40 is 0, so the last text has no dots.
    EXPECT_EQ(std::string(text.String()), "value 10000" + std::string(10000 % 40, '.'));
    // These are the "extra" tags; "Comment" is not counted among them.
    EXPECT_EQ(file->CountExtractedTags(), 100);
}

} // namespace
