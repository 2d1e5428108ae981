// The past states of a placed phrase's definition: appending with its trim, saving, storing,
// restoring, deleting, clearing, and the 'hist' block written and read on its own.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

#include "ChunkBytes.h"
#include "core/PBuffer.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// The definition a case starts from has this length; entry k of its history has 100 + k.
constexpr int32 kCurrentLength = 999;

// The length serves as each entry's identity, so one vector shows which entries are left and in
// what order.
std::vector<int32> entryLengths(const PhraseInstance& instance)
{
    std::vector<int32> lengths;
    for (const PhraseDef* entry : instance.history)
        lengths.push_back(entry->length);
    return lengths;
}

// The lengths first..last, then `added`.
std::vector<int32> lengthsFrom(int32 first, int32 last, std::vector<int32> added = {})
{
    // Both ends are included: 101 to 114 makes 14 lengths, and one added length brings the list to
    // 15.
    std::vector<int32> lengths(size_t(last - first + 1));
    std::iota(lengths.begin(), lengths.end(), first);
    lengths.insert(lengths.end(), added.begin(), added.end());
    return lengths;
}

// The 'PDef' chunk of a plain definition of that length.
std::vector<uint8> definitionOfLength(int32 length)
{
    PhraseDef definition;
    definition.length = length;
    return WrittenBytes(definition);
}

// A generated phrase whose history holds entries copies of its definition, lengths 100 up.
void fillHistory(PhraseInstance& instance, int32 entries, int32 index)
{
    // The flag and a generator are both set, as a plain phrase writes an empty block whatever its
    // history holds.
    instance.def.flags |= PhraseDefFlags::Generator;
    instance.def.generator = std::make_unique<PhraseController>();
    instance.def.generator->name = "Chords";
    instance.def.length = kCurrentLength;
    for (int32 k = 0; k < entries; ++k) {
        auto* entry = new PhraseDef;
        entry->CopyFrom(instance.def, true);
        // Set after the copy, so that the entry keeps its own number and not the current
        // definition's 999.
        entry->length = 100 + k;
        instance.history.Add(entry);
    }
    // Set directly and unchecked, which lets a case start with an index of -1 or one past the
    // list.
    instance.historyIndex = index;
}

status_t readBlock(PhraseInstance& instance, const ChunkBytes& block)
{
    // Reading takes the buffer by reference, so the view needs a named variable.
    PBuffer buffer = block.View();
    return instance.ReadDefinitionHistory(buffer);
}

status_t writeBlock(PhraseInstance& instance, std::vector<uint8>& written)
{
    PBuffer buffer;
    instance.WriteDefinitionHistory(buffer);
    // The position after writing is the number of bytes written; only that much is copied out.
    written.assign(buffer.Data(), buffer.Data() + buffer.Position());
    return P_OK;
}

} // namespace

// Each row fills a history, runs its acts in order and compares the entries, the index and the
// current definition, so a side effect on any of them shows up.
TEST(DefinitionHistory, Operations)
{
    using Act = std::function<status_t(PhraseInstance&, std::vector<uint8>& written)>;
    // Turns a member function without arguments or result into an act that reports P_OK, so it can
    // stand in a list beside reads and writes.
    const auto operation = [](void (PhraseInstance::*call)()) {
        return Act([call](PhraseInstance& p, std::vector<uint8>&) {
            (p.*call)();
            return P_OK;
        });
    };
    const auto trim = [](int32 maximum) {
        return Act([maximum](PhraseInstance& p, std::vector<uint8>&) {
            p.TrimDefinitionHistory(maximum);
            return P_OK;
        });
    };
    const auto read = [](ChunkBytes block) {
        return Act([block](PhraseInstance& p, std::vector<uint8>&) { return readBlock(p, block); });
    };
    const Act write = writeBlock;
    const Act append = operation(&PhraseInstance::AppendDefinitionToHistory);
    const Act save = operation(&PhraseInstance::SaveDefinitionToHistory);
    const Act store = operation(&PhraseInstance::StoreDefinitionInHistory);
    const Act restore = operation(&PhraseInstance::RestoreDefinitionFromHistory);
    const Act remove = operation(&PhraseInstance::DeleteCurrentHistoryEntry);
    const Act clear = operation(&PhraseInstance::ClearDefinitionHistory);

    // Tag, version byte and a count of 0: 4 + 1 + 4 = 9 bytes, with no index after the count.
    const ChunkBytes plainBlock = ChunkBytes().Tag("hist").U8(1).I32(0);
    // Count 3, then index 2, then the entries. The middle one has a version of 9 and no content;
    // reading drops it and still finds the definition of length 102. The index stays 2, although
    // only two entries are left.
    ChunkBytes damagedSecond = ChunkBytes().Tag("hist").U8(1).I32(3).I32(2);
    damagedSecond.Append(definitionOfLength(100)).Tag("PDef").U8(9).Append(definitionOfLength(102));

    using Check = std::function<void(const PhraseInstance&)>;
    // The generators are copies, not shared.
    const Check ownGeneratorInEntry = [](const PhraseInstance& p) {
        // Appending puts the new entry at the end. If it shared its generator with the definition,
        // a later edit would change the past state too.
        const PhraseDef* entry = p.history.Last();
        ASSERT_NE(entry->generator, nullptr);
        EXPECT_NE(entry->generator.get(), p.def.generator.get());
        EXPECT_EQ(entry->generator->name, PString("Chords"));
    };
    const Check ownGeneratorRestored = [](const PhraseInstance& p) {
        ASSERT_NE(p.def.generator, nullptr);
        // Entry 1 is the current entry of the one row that uses this check.
        EXPECT_NE(p.def.generator.get(), p.history.ItemAt(1)->generator.get());
    };

    struct Case {
        const char* what;
        int32 entries;
        int32 index;
        std::vector<Act> acts;
        std::vector<int32> lengths;
        // Deleting the only entry leaves -1, while clearing leaves 0. Saving appends in either
        // case, because neither points at an entry of an empty list.
        int32 indexAfter;
        int32 definitionLength = kCurrentLength;
        // A wrong tag, a wrong version or a missing version gives P_ERROR. A block that ends after
        // its version, or has a count of 0 or less, reads as an empty history with P_OK. The old
        // entries are gone in all of these cases.
        status_t status = P_OK;
        // Left empty, the bytes are not compared.
        std::vector<uint8> written = {};
        Check check = nullptr;
    };
    // Trimming drops entries from the front but never the current one, and the index moves down
    // with them. Of 20 entries to be cut to 15, index 10 lets five go and becomes 5, index 3 lets
    // only three go and leaves 17, and index 0 lets none go.
    const std::vector<Case> cases = {
        {"appending to an empty history", 0, 0, {append}, {kCurrentLength}, 0, kCurrentLength, P_OK, {},
            ownGeneratorInEntry},
        {"the 16th entry drops the oldest", 15, 14, {append}, lengthsFrom(101, 114, {kCurrentLength}), 14},
        {"saving past the list appends", 3, 5, {save}, lengthsFrom(100, 102, {kCurrentLength}), 3},
        {"saving replaces the current entry in place", 3, 1, {save}, {100, kCurrentLength, 102}, 1},
        {"storing copies into the current entry", 3, 2, {store}, {100, 101, kCurrentLength}, 2},
        {"storing without a current entry", 2, -1, {store}, {100, 101}, -1},
        {"restoring takes the current entry", 3, 1, {restore}, {100, 101, 102}, 1, 101, P_OK, {},
            ownGeneratorRestored},
        {"restoring past the list", 3, 3, {restore}, {100, 101, 102}, 3},
        {"deleting the only entry", 1, 0, {remove}, {}, -1},
        {"deleting the only entry, then saving", 1, 0, {remove, save}, {kCurrentLength}, 0},
        {"deleting the last entry moves to the one before", 3, 2, {remove}, {100, 101}, 1},
        {"deleting a middle entry keeps the index", 3, 1, {remove}, {100, 102}, 1},
        {"deleting without a current entry", 2, -1, {remove}, {100, 101}, -1},
        {"trimming 20 entries at index 0 to 15", 20, 0, {trim(15)}, lengthsFrom(100, 119), 0},
        {"trimming stops at the current entry", 20, 3, {trim(15)}, lengthsFrom(103, 119), 0},
        {"trimming 20 entries at index 10 to 15", 20, 10, {trim(15)}, lengthsFrom(105, 119), 5},
        {"trimming to 0 clears", 3, 2, {trim(0)}, {}, 0},
        {"a negative maximum keeps everything", 3, 2, {trim(-1)}, {100, 101, 102}, 2},
        {"clearing", 3, 2, {clear}, {}, 0},
        {"a plain phrase writes nine bytes whatever its list holds", 3, 1,
            {[](PhraseInstance& p, std::vector<uint8>& written) {
                 // The three entries stay in the list; only the flag decides that none of them is
                 // written.
                 p.def.flags &= ~PhraseDefFlags::Generator;
                 return writeBlock(p, written);
             }},
            {100, 101, 102}, 1, kCurrentLength, P_OK, plainBlock.bytes},
        {"a generated phrase's block reads back", 3, 1,
            {write, clear,
                [](PhraseInstance& p, std::vector<uint8>& written) {
                    // The history was cleared after writing, so the entries and index 1 can only
                    // come from these bytes.
                    ChunkBytes block;
                    block.bytes = written;
                    return readBlock(p, block);
                }},
            {100, 101, 102}, 1},
        {"a damaged second entry of three is dropped", 2, 0, {read(damagedSecond)}, {100, 102}, 2},
        {"a block of another tag", 3, 2, {read(ChunkBytes().Tag("hisT").U8(1).I32(0))}, {}, 0, kCurrentLength,
            P_ERROR},
        {"a block of version 2", 3, 2, {read(ChunkBytes().Tag("hist").U8(2).I32(0))}, {}, 0, kCurrentLength,
            P_ERROR},
        {"the tag alone", 3, 2, {read(ChunkBytes().Tag("hist"))}, {}, 0, kCurrentLength, P_ERROR},
        {"a block ending after its version", 3, 2, {read(ChunkBytes().Tag("hist").U8(1))}, {}, 0},
        {"a count of 0", 3, 2, {read(plainBlock)}, {}, 0},
        {"a negative count", 3, 2, {read(ChunkBytes().Tag("hist").U8(1).I32(-2).I32(7))}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhraseInstance instance(nullptr);
        fillHistory(instance, c.entries, c.index);
        status_t status = P_OK;
        std::vector<uint8> written;
        // Each act overwrites the status, so only the last one's is compared.
        for (const Act& act : c.acts)
            status = act(instance, written);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(entryLengths(instance), c.lengths);
        EXPECT_EQ(instance.historyIndex, c.indexAfter);
        EXPECT_EQ(instance.def.length, c.definitionLength);
        if (!c.written.empty()) {
            EXPECT_EQ(written, c.written);
        }
        if (c.check) {
            c.check(instance);
        }
    }
}
