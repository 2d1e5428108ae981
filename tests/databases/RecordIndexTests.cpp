// The record index beside a plain list of the indexed records: long random runs of adds
// (with and without the same-file check) and removes over names that differ in case only,
// names shared by groups and files, and enough records to grow the tables several times;
// every chain must hold exactly the records the list gives, in list order.
#include "music/databases/RecordIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "music/databases/CaseKey.h"
#include "music/databases/Record2.h"

namespace {

const char* const kNames[] = {"Am", "am", "AM", "C7", "c7", "Dm7", "", "Swing 1", "swing 1", "G"};

bool equalIgnoringCase(const PString& a, const PString& b)
{
    return CaseInsensitiveEqual()(std::string_view(a.String(), size_t(a.Length())),
        std::string_view(b.String(), size_t(b.Length())));
}

class IndexModel {
public:
    void Add(Record2* record, bool unlessInSameFile)
    {
        if (unlessInSameFile) {
            const bool twin = std::any_of(fRecords.begin(), fRecords.end(), [&](const Record2* other) {
                return other->group == record->group && other->name.EqualsString(record->name) && other->file == record->file;
            });
            ASSERT_EQ(fIndex.AddUnlessInSameFile(record), !twin);
            if (twin)
                return;
        } else {
            fIndex.Add(record);
        }
        fRecords.push_back(record);
    }

    void Remove(size_t at)
    {
        fIndex.Remove(fRecords[at]);
        fRecords.erase(fRecords.begin() + std::ptrdiff_t(at));
    }

    size_t Count() const { return fRecords.size(); }
    void Reserve(size_t count) { fIndex.Reserve(count); }

    // Every key of the pool, in every group used, against the list.
    void ExpectChainsMatch(int32 groups) const
    {
        for (const char* name : kNames) {
            std::vector<const Record2*> expected, found;
            for (const Record2* record : fRecords) {
                if (equalIgnoringCase(record->name, PString(name)))
                    expected.push_back(record);
            }
            for (const Record2* r = fIndex.FirstNamed(name); r != nullptr; r = RecordIndex::NextNamed(r))
                found.push_back(r);
            EXPECT_EQ(found, expected) << "named \"" << name << "\"";
            for (int32 group = -1; group < groups; ++group) {
                expected.clear();
                found.clear();
                for (const Record2* record : fRecords) {
                    if (record->group == group && record->name.Equals(name))
                        expected.push_back(record);
                }
                for (const Record2* r = fIndex.FirstInGroup(group, name); r != nullptr; r = RecordIndex::NextInGroup(r))
                    found.push_back(r);
                EXPECT_EQ(found, expected) << "\"" << name << "\" in group " << group;
            }
        }
    }

private:
    RecordIndex fIndex;
    std::vector<Record2*> fRecords;
};

struct IndexRun {
    const char* what;
    int32 groups;
    int32 files;
    size_t reserve;
    int32 steps;
};

class RecordIndexRuns : public testing::TestWithParam<IndexRun> {};

TEST_P(RecordIndexRuns, ChainsHoldTheListedRecordsInListOrder)
{
    const IndexRun run = GetParam();
    std::mt19937 random(20261220);
    std::vector<std::unique_ptr<Record2>> made;
    IndexModel model;
    for (int32 step = 0; step < 50 && run.reserve > 0; ++step) {
        auto record = std::make_unique<Record2>();
        record->name.SetTo(kNames[random() % std::size(kNames)]);
        model.Add(record.get(), false);
        made.push_back(std::move(record));
    }
    // Reserving keeps every chain; the run goes on past the reserved room.
    if (run.reserve > 0)
        model.Reserve(run.reserve);
    for (int32 step = 0; step < run.steps; ++step) {
        const uint32 roll = random() % 10;
        if (roll < 3 && model.Count() > 0) {
            model.Remove(random() % model.Count());
            continue;
        }
        auto record = std::make_unique<Record2>();
        record->name.SetTo(kNames[random() % std::size(kNames)]);
        record->group = int32(random() % uint32(run.groups + 1)) - 1;
        record->file = int32(random() % uint32(run.files));
        model.Add(record.get(), roll < 7);
        made.push_back(std::move(record));
        if (step % 97 == 0)
            model.ExpectChainsMatch(run.groups);
    }
    model.ExpectChainsMatch(run.groups);
    while (model.Count() > 0)
        model.Remove(random() % model.Count());
    model.ExpectChainsMatch(run.groups);
}

INSTANTIATE_TEST_SUITE_P(RecordIndex, RecordIndexRuns,
    testing::Values(IndexRun{"fewKeys", 1, 2, 0, 600}, IndexRun{"manyGroups", 40, 3, 0, 3000},
        IndexRun{"reserved", 8, 1, 4096, 3000}),
    [](const testing::TestParamInfo<IndexRun>& info) { return std::string(info.param.what); });

// A load's records come one after another under distinct names: the tables grow through
// many sizes, and every record is found again under its own name and group.
TEST(RecordIndex, ManyDistinctNamesAreFoundAfterGrowingAndRemoving)
{
    RecordIndex index;
    std::vector<std::unique_ptr<Record2>> records;
    for (int32 i = 0; i < 20000; ++i) {
        auto record = std::make_unique<Record2>();
        record->name.SetTo(("Chord " + std::to_string(i)).c_str());
        record->group = i % 3;
        record->file = 0;
        ASSERT_TRUE(index.AddUnlessInSameFile(record.get()));
        records.push_back(std::move(record));
    }
    for (int32 i = 0; i < 20000; i += 2)
        index.Remove(records[size_t(i)].get());
    for (int32 i = 0; i < 20000; ++i) {
        const std::string name = "CHORD " + std::to_string(i);
        const Record2* expected = i % 2 == 1 ? records[size_t(i)].get() : nullptr;
        ASSERT_EQ(index.FirstNamed(name.c_str()), expected) << name;
        ASSERT_EQ(index.FirstInGroup(i % 3, ("Chord " + std::to_string(i)).c_str()), expected) << name;
        ASSERT_EQ(index.FirstInGroup((i + 1) % 3, ("Chord " + std::to_string(i)).c_str()), nullptr) << name;
    }
}

// A load's batches against adds one by one: the same records (twice over, as the chains run
// through the records) under names of the pool and many distinct ones, in groups and files
// drawn at random, added in batches of every size up to thousands (whose records join the
// tables out of their order) or one after another; every chain must hold the same records in
// the same order, and a batch must keep exactly the records the adds one by one take.
TEST(RecordIndex, BatchesAddAsOneByOne)
{
    std::mt19937 random(20261229);
    std::vector<std::unique_ptr<Record2>> single, batched;
    RecordIndex one, many;
    for (size_t batch : {size_t(1), size_t(7), size_t(300), size_t(5000), size_t(40), size_t(12000)}) {
        std::vector<RecordIndex::Pending> pending;
        std::vector<bool> taken;
        for (size_t i = 0; i < batch; ++i) {
            const std::string name =
                random() % 4 == 0 ? kNames[random() % std::size(kNames)] : "Chord " + std::to_string(single.size());
            const int32 group = int32(random() % 4) - 1;
            const int32 file = int32(random() % 3);
            for (auto* records : {&single, &batched}) {
                auto record = std::make_unique<Record2>();
                record->name.SetTo(name.c_str());
                record->group = group;
                record->file = file;
                records->push_back(std::move(record));
            }
            taken.push_back(one.AddUnlessInSameFile(single.back().get()));
            pending.push_back(RecordIndex::PendingOf(batched.back().get()));
        }
        std::vector<uint8> kept;
        many.AddAllUnlessInSameFile(pending, kept);
        ASSERT_EQ(kept.size(), taken.size());
        for (size_t i = 0; i < taken.size(); ++i)
            ASSERT_EQ(kept[i] != 0, taken[i]) << "record " << i << " of a batch of " << batch;
    }
    // A chain as the places of its records among those made for its index.
    const auto chain = [](const std::vector<std::unique_ptr<Record2>>& records, const Record2* first,
                           Record2* (*next)(const Record2*)) {
        std::vector<int64> places;
        for (const Record2* r = first; r != nullptr; r = next(r)) {
            const auto at = std::find_if(records.begin(), records.end(), [r](const auto& made) { return made.get() == r; });
            places.push_back(at - records.begin());
        }
        return places;
    };
    std::vector<std::string> probed(std::begin(kNames), std::end(kNames));
    for (size_t i = 0; i < single.size(); i += 97)
        probed.emplace_back(single[i]->name.String());
    for (const std::string& name : probed) {
        EXPECT_EQ(chain(batched, many.FirstNamed(name.c_str()), RecordIndex::NextNamed),
            chain(single, one.FirstNamed(name.c_str()), RecordIndex::NextNamed))
            << name;
        for (int32 group = -1; group < 3; ++group) {
            EXPECT_EQ(chain(batched, many.FirstInGroup(group, name.c_str()), RecordIndex::NextInGroup),
                chain(single, one.FirstInGroup(group, name.c_str()), RecordIndex::NextInGroup))
                << name << " in group " << group;
        }
    }
}

} // namespace
