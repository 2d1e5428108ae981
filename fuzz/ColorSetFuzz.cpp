// Fuzzes UIColorManager::ApplyColorSet with any bytes, read both as they come (pairs after
// "V4cs", else 12-byte records) and behind a "V4cs" tag. Seeds in fuzz/corpus/color_set:
// the built-in tokens, a set with an end pair, links in a cycle, and records.
#include <cstring>
#include <unordered_set>
#include <vector>

#include "FuzzCheck.h"
#include "draw/UIColorManager.h"

namespace {

// The built-in tokens and one entry per token number and marker that a set may add.
constexpr int32 kMostEntries = 510;

std::vector<uint8> blobOf(const UIColorManager& manager)
{
    std::vector<uint8> blob(static_cast<size_t>(manager.ColorSetSize()));
    FuzzCheck(manager.WriteColorSet(blob.data()) == manager.CountTokens());
    return blob;
}

void applyAndCheck(const uint8* data, size_t size)
{
    UIColorManager manager(nullptr, "Plimo.Default");
    const int32 before = manager.CountTokens();
    manager.ApplyColorSet(data, size, true);
    FuzzCheck(manager.CountTokens() == before);
    manager.ApplyColorSet(data, size, false);
    FuzzCheck(manager.CountTokens() <= kMostEntries);

    std::unordered_set<uint32> ids;
    for (int32 i = 0; i < manager.CountTokens(); ++i) {
        char name[64];
        uint32 id = 0;
        manager.GetTokenAt(i, name, &id);
        FuzzCheck(ids.insert(id).second);
    }
    // Every reference resolves, cycles included, with any transformation.
    for (uint32 number = 0; number < 256; ++number) {
        for (uint32 transform : {0x000u, 0x14Eu, 0x24Eu, 0x580u, 0x98Cu, 0xB55u, 0xD40u})
            manager.GetColor(number << 16 | transform);
    }

    // What the manager writes reads back the same into an empty manager.
    const std::vector<uint8> written = blobOf(manager);
    UIColorManager copy(nullptr, "Plimo.Default");
    copy.MakeEmpty();
    copy.ApplyColorSet(written.data(), written.size(), false);
    FuzzCheck(blobOf(copy) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    applyAndCheck(data, size);
    std::vector<uint8> tagged = {'V', '4', 'c', 's'};
    tagged.insert(tagged.end(), data, data + size);
    applyAndCheck(tagged.data(), tagged.size());
    return 0;
}
