// Colour-set blobs: writing, applying in both layouts, the end of a set, partial pairs,
// ids that must not become entries, and very large sets.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tests/draw/ColorSetBlobs.h"

namespace {

constexpr const char* kNoPreset = "built-in defaults";

TEST(ColorSet, WritingTheBuiltinTokens)
{
    UIColorManager manager(nullptr, kNoPreset);
    EXPECT_EQ(manager.ColorSetSize(), 540);
    std::vector<uint8> blob(540);
    EXPECT_EQ(manager.WriteColorSet(blob.data()), 67);
    const uint8 head[] = {'V', '4', 'c', 's', 0x00, 0x00, 0xF0, 0x00, 0x1F, 0x1F, 0x1F, 0xFF};
    ASSERT_EQ(blob.size(), 540u);
    EXPECT_EQ(std::memcmp(blob.data(), head, sizeof(head)), 0);
    // Stored values, not resolved ones: "List background" is written as its link.
    const uint8 listBackground[] = {0x00, 0x00, 0xF6, 0x00, 0x00, 0x00, 0xF0, 0x00};
    EXPECT_EQ(std::memcmp(blob.data() + 4 + 8 * 6, listBackground, 8), 0);

    UIColorManager other(nullptr, kNoPreset);
    other.MakeEmpty();
    other.ApplyColorSet(blob.data(), blob.size(), false);
    EXPECT_EQ(blobOf(other), blob) << "read back equal, in the same order";
    EXPECT_EQ(other.GetColor(0x810000), 0xFF727272u);
}

TEST(ColorSet, ApplyingRestoresValuesAndKeepsLinks)
{
    UIColorManager manager(nullptr, kNoPreset);
    const std::vector<uint8> saved = blobOf(manager);
    manager.SetColor(0xF00000, 0xFF808080);
    manager.SetColor(0xF60000, 0xFF000000);
    manager.SetColor(0x84FFFF, 12);
    manager.ApplyColorSet(saved.data(), saved.size(), true);
    EXPECT_EQ(blobOf(manager), saved);
    EXPECT_EQ(manager.GetTokenLink(0xF60000), 0xF00000u);

    // Known only: ids the manager lacks are skipped; otherwise they become unnamed entries.
    UIColorManager smaller(nullptr, kNoPreset);
    smaller.RemoveTokenRange(0x800000, 0x86FFFF);
    const int32 count = smaller.CountTokens();
    smaller.ApplyColorSet(saved.data(), saved.size(), true);
    EXPECT_EQ(smaller.CountTokens(), count);
    smaller.ApplyColorSet(saved.data(), saved.size(), false);
    EXPECT_EQ(smaller.CountTokens(), 67);
    char name[64];
    uint32 id = 0;
    smaller.GetTokenAt(66, name, &id);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(id, 0x860000u);
}

struct PartialCase {
    std::vector<uint8> blob;
    uint32 expectedF0;
    uint32 expectedF1;
    const char* what;
};

TEST(ColorSet, WhatIsRead)
{
    std::vector<uint8> trailing = colorSet({{0xF00000, 0xFF000001}, {0xF10000, 0xFF000002}});
    trailing.insert(trailing.end(), {0x00, 0x00, 0xF2, 0x00, 0x01});

    std::vector<uint8> records;
    for (uint32 word : {0xF00000u, 0x12345678u, 0xFF000011u, 0u, 0u, 0u, 0xF10000u, 0u, 0xFF000012u})
        appendWord(records, word);
    std::vector<uint8> shortRecord = records;
    shortRecord.resize(records.size() - 1);

    const PartialCase cases[] = {
        {colorSet({{0xF00000, 0xFF000001}, {0x000000, 0}, {0xF10000, 0xFF000002}}), 0xFF000001, 0xFF089EFD,
            "a pair with token number 0 ends the set"},
        {colorSet({{0xF00000, 0xFF000001}, {0x00FFFF, 0}, {0xF10000, 0xFF000002}}), 0xFF000001, 0xFF089EFD,
            "also when its marker is 0xFFFF"},
        {trailing, 0xFF000001, 0xFF000002, "5 trailing bytes are ignored"},
        {{'V', '4', 'c'}, 0xFF1F1F1F, 0xFF089EFD, "shorter than the tag"},
        {records, 0xFF000011, 0xFF000012, "12-byte records: id, skipped word, value; no end marker"},
        {shortRecord, 0xFF000011, 0xFF089EFD, "an incomplete record is ignored"},
    };
    for (const PartialCase& c : cases) {
        UIColorManager manager(nullptr, kNoPreset);
        manager.ApplyColorSet(c.blob.data(), c.blob.size(), false);
        EXPECT_EQ(manager.GetColor(0xF00000), c.expectedF0) << c.what;
        EXPECT_EQ(manager.GetColor(0xF10000), c.expectedF1) << c.what;
        EXPECT_EQ(manager.CountTokens(), 67) << c.what;
    }
    UIColorManager manager(nullptr, kNoPreset);
    manager.ApplyColorSet(nullptr, 100, false);
    EXPECT_EQ(manager.CountTokens(), 67);
}

TEST(ColorSet, OnlyWellFormedIdsBecomeEntries)
{
    UIColorManager manager(nullptr, kNoPreset);
    manager.DefineToken(0x01470000, 0xFF000000, "odd id the application chose");
    const std::vector<uint8> blob = colorSet({
        {0x450000, 0xFF000045},   // colour token: added
        {0x46FFFF, 7},            // number token: added
        {0x471234, 0xFF000047},   // neither marker
        {0x01480000, 0xFF000048}, // top byte set
        {0x01470000, 0xFF470147}, // not added, but an existing entry with this id is set
    });
    manager.ApplyColorSet(blob.data(), blob.size(), false);
    EXPECT_EQ(manager.CountTokens(), 68 + 2);
    EXPECT_EQ(manager.GetColor(0x450000), 0xFF000045u);
    EXPECT_EQ(manager.GetColor(0x460000), 7u);
    EXPECT_EQ(manager.GetColor(0x470000), 0x00470000u);
    EXPECT_EQ(manager.GetColor(0x480000), 0x00480000u);
    std::vector<uint8> written = blobOf(manager);
    EXPECT_EQ(std::memcmp(written.data() + 4 + 8 * 67 + 4, "\x47\x01\x47\xFF", 4), 0);
}

// A theme file of the largest size read (4 MiB) holds over half a million pairs. However
// they repeat, they add at most one entry per token number and marker.
TEST(ColorSet, VeryLargeSet)
{
    std::vector<uint8> blob = {'V', '4', 'c', 's'};
    const uint32 pairCount = (4u << 20) / 8 - 1;
    blob.reserve(4 + 8 * size_t(pairCount));
    for (uint32 i = 0; i < pairCount; ++i) {
        const uint32 number = 1 + i % 255;
        const uint32 marker = (i / 255) % 3 == 0 ? 0x0000 : (i / 255) % 3 == 1 ? 0xFFFF : 0x0ABC;
        appendWord(blob, number << 16 | marker);
        appendWord(blob, 0xFF000000 | i);
    }
    UIColorManager manager(nullptr, kNoPreset);
    manager.ApplyColorSet(blob.data(), blob.size(), false);
    // 67 built-ins (11 of them numbers), then every other number with either marker.
    EXPECT_EQ(manager.CountTokens(), 510);
    const uint32 lastColorRound = ((pairCount - 1) / 255 / 3) * 3;
    EXPECT_EQ(manager.GetColor(0x010000), 0xFF000000 | (lastColorRound * 255));
}

} // namespace
