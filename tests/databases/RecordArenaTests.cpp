// The record arena: records and tag lists made by a load stay editable (their texts and
// tags grow out of the list into the heap and are freed with it), records are freed one by
// one and on other threads, and every block goes back once its objects are gone.
#include "music/databases/RecordArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "music/databases/Record2.h"
#include "music/databases/TagList.h"
#include "tests/databases/TestLibrary.h"

namespace {

// Under the address sanitizer every object gets memory of its own and no block is made.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTakesFromBlocks = false;
#else
constexpr bool kTakesFromBlocks = true;
#endif

std::string libraryLines(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; ++i)
        text += "name=\"R " + std::to_string(i) + "\"; value=" + std::to_string(i) + "; tempo=90; @mood=calm; \r\n";
    return text;
}

TEST(RecordArena, LoadedRecordsGrowWhenEditedAndAllBlocksGoBack)
{
    RecordArena::ReleaseThreadBlock();
    const int64 blocksBefore = RecordArena::CountBlocks();
    {
        TestLibrary db;
        const std::string text = libraryLines(3000);
        ASSERT_EQ(db.LoadInternalFile(text.c_str(), "lines.tfCHRD", 0), 0);
        ASSERT_EQ(db.CountRecords(), 3000);
        EXPECT_EQ(RecordArena::CountBlocks() > blocksBefore, kTakesFromBlocks);
        // Every third record: a value of 300 bytes (past the list's own text room) and 20 more
        // tags (past its own spans); the next one renamed.
        const std::string longValue(300, 'v');
        for (int32 i = 0; i < db.CountRecords(); i += 3) {
            TagList& tags = *db.GetRecord(i)->properties;
            ASSERT_TRUE(tags.SetValue("long", longValue.c_str()));
            for (int32 k = 0; k < 20; ++k)
                ASSERT_TRUE(tags.SetInt(("k" + std::to_string(k)).c_str(), k));
            if (i + 1 < db.CountRecords())
                db.GetRecord(i + 1)->properties->Rename("tempo", "speed", "120");
        }
        for (int32 i = 0; i < db.CountRecords(); i += 3) {
            const Record2* record = db.GetRecord(i);
            SCOPED_TRACE(record->name.String());
            EXPECT_EQ(record->properties->CountTags(), 23);
            EXPECT_STREQ(record->properties->GetValue("long").String(), longValue.c_str());
            EXPECT_STREQ(record->properties->GetValue("k19").String(), "19");
            EXPECT_STREQ(record->properties->GetValue("tempo").String(), "90");
            EXPECT_EQ(TestLibrary::ValueOf(record), i);
            if (i + 1 < db.CountRecords()) {
                EXPECT_STREQ(db.GetRecord(i + 1)->properties->GetValue("speed").String(), "120");
            }
        }
        // Records removed one by one, out of their order, while the others stay readable.
        for (int32 i = db.CountRecords() - 1; i >= 0; i -= 2)
            db.RemoveRecord(db.GetRecord(i));
        ASSERT_EQ(db.CountRecords(), 1500);
        for (int32 i = 0; i < db.CountRecords(); ++i) {
            EXPECT_EQ(TestLibrary::ValueOf(db.GetRecord(i)), 2 * i);
        }
    }
    RecordArena::ReleaseThreadBlock();
    EXPECT_EQ(RecordArena::CountBlocks(), blocksBefore);
}

TEST(RecordArena, ObjectsMadeOnOneThreadAreFreedOnOthers)
{
    RecordArena::ReleaseThreadBlock();
    const int64 blocksBefore = RecordArena::CountBlocks();
    std::vector<std::unique_ptr<TagList>> lists;
    std::vector<Record2*> records;
    // The making thread ends first: its current block is then given up with objects in it.
    std::thread maker([&] {
        for (int32 i = 0; i < 4000; ++i) {
            lists.push_back(std::make_unique<TagList>(("n=" + std::to_string(i) + "; ").c_str()));
            records.push_back(new Record2());
        }
    });
    maker.join();
    EXPECT_EQ(RecordArena::CountBlocks() > blocksBefore, kTakesFromBlocks);
    for (int32 i = 0; i < 4000; ++i) {
        ASSERT_STREQ(lists[size_t(i)]->GetValue("n").String(), std::to_string(i).c_str());
    }
    std::vector<std::thread> freers;
    for (int32 t = 0; t < 4; ++t) {
        freers.emplace_back([&, t] {
            for (size_t i = size_t(t); i < lists.size(); i += 4) {
                lists[i].reset();
                delete records[i];
            }
        });
    }
    for (std::thread& freer : freers)
        freer.join();
    EXPECT_EQ(RecordArena::CountBlocks(), blocksBefore);
}

TEST(RecordArena, LargeAndEmptyRequestsAreServed)
{
    for (const size_t size : {size_t(0), size_t(1), size_t(1024), size_t(1025), size_t(100000)}) {
        SCOPED_TRACE(size);
        auto* bytes = static_cast<unsigned char*>(RecordArena::Allocate(size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 16, 0u);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i);
        RecordArena::Free(bytes);
    }
    RecordArena::Free(nullptr);
}

} // namespace
