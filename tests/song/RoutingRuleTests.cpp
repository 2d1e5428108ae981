// RoutingRule: the 'ROUT' record written and read back, version 1 records, and refusals.
#include "music/song/track/RoutingRule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/PBuffer.h"

namespace {

// Every stored field differs from its default, so a field lost in writing or reading shows up. The
// random state's two halves have distinct bytes, which exposes swapped halves or byte order, and
// 0.375 is exact in binary, so it can be compared with EXPECT_EQ.
RoutingRule sampleRule()
{
    RoutingRule rule;
    rule.kind = 4;
    rule.bypassed = true;
    rule.value1 = 48;
    rule.value2 = -72;
    rule.factor = 0.375f;
    rule.targetTrackId = 12;
    rule.random.s0 = 0x0123456789ABCDEFull;
    rule.random.s1 = 0xFEDCBA9876543210ull;
    return rule;
}

// targetTrack is left out because the record stores the track's id, not its address.
void expectSameStoredFields(const RoutingRule& read, const RoutingRule& written)
{
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.bypassed, written.bypassed);
    EXPECT_EQ(read.value1, written.value1);
    EXPECT_EQ(read.value2, written.value2);
    EXPECT_EQ(read.factor, written.factor);
    EXPECT_EQ(read.targetTrackId, written.targetTrackId);
    EXPECT_EQ(read.random.s0, written.random.s0);
    EXPECT_EQ(read.random.s1, written.random.s1);
}

// After writing, the buffer's position is the record's length, so bytes beyond it are not taken
// along.
std::vector<uint8> recordOf(const RoutingRule& rule)
{
    PBuffer buffer;
    rule.Write(buffer);
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// A buffer reading the first `size` bytes.
PBuffer viewOf(const std::vector<uint8>& bytes, size_t size)
{
    PBuffer view;
    view.SetView(bytes.data(), int32(size));
    return view;
}

} // namespace

// A track id of -1 means no target, since 0 could be an id. ORing two fields and comparing with 0
// checks both at once.
TEST(RoutingRule, Defaults)
{
    const RoutingRule rule;
    EXPECT_EQ(rule.kind, 0);
    EXPECT_FALSE(rule.bypassed);
    EXPECT_EQ(rule.value1 | rule.value2, 0);
    EXPECT_EQ(rule.factor, 1.0f);
    EXPECT_EQ(rule.targetTrackId, -1);
    EXPECT_EQ(rule.targetTrack, nullptr);
    EXPECT_EQ(rule.random.s0 | rule.random.s1, 0u);
}

TEST(RoutingRule, WrittenAndReadBack)
{
    const RoutingRule rule = sampleRule();
    const std::vector<uint8> record = recordOf(rule);
    // Tag 4, version 1, kind 1, bypass 1, two values 8, factor 4, track id 4 and random state 16
    // make 39 bytes; two zero bytes at the end bring it to 41.
    ASSERT_EQ(record.size(), 41u);
    EXPECT_EQ(std::memcmp(record.data(), "TUOR\x02\x04\x01", 7), 0);
    EXPECT_EQ(record[39] | record[40], 0);

    PBuffer buffer = viewOf(record, record.size());
    RoutingRule read;
    read.targetTrack = reinterpret_cast<Track*>(&read); // a stale pointer the reading drops
    ASSERT_EQ(read.Read(buffer), 0);
    // Reading must also step over the two closing zero bytes, or the next record in a sequence
    // would start two bytes early.
    EXPECT_EQ(buffer.Position(), 41);
    expectSameStoredFields(read, rule);
    EXPECT_EQ(read.targetTrack, nullptr);

    // Two rules one after the other, as the track record holds them.
    RoutingRule second;
    std::vector<uint8> both = record;
    const std::vector<uint8> secondRecord = recordOf(second);
    both.insert(both.end(), secondRecord.begin(), secondRecord.end());
    PBuffer two = viewOf(both, both.size());
    RoutingRule first, next;
    ASSERT_EQ(first.Read(two), 0);
    ASSERT_EQ(next.Read(two), 0);
    expectSameStoredFields(first, rule);
    expectSameStoredFields(next, second);
}

TEST(RoutingRule, VersionOneHasNoBypassByte)
{
    const RoutingRule rule = sampleRule();
    // The same record as version 1: without the byte at offset 6.
    std::vector<uint8> record = recordOf(rule);
    record.erase(record.begin() + 6);
    record[4] = 1;
    PBuffer buffer = viewOf(record, record.size());
    RoutingRule read;
    // Set beforehand so that the reading itself has to clear the flag; a version 1 record has no
    // byte for it.
    read.bypassed = true;
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(buffer.Position(), 40);
    EXPECT_FALSE(read.bypassed);
    RoutingRule expected = rule;
    expected.bypassed = false;
    expectSameStoredFields(read, expected);
}

TEST(RoutingRule, Refusals)
{
    const std::vector<uint8> written = recordOf(sampleRule());
    // Each case overwrites the byte at offset in a full record and then shows the reader the first
    // size bytes. The first case, for example, turns the version at offset 4 into 3.
    struct Case {
        const char* name;
        int32 size;
        int32 offset;
        uint8 value;
    };
    const Case cases[] = {
        {"version 3", 41, 4, 3},
        {"version 0", 41, 4, 0},
        {"another tag", 41, 1, 'X'},
        {"the tag alone", 4, 0, 'R'},
        {"part of the tag", 3, 0, 'R'},
        {"nothing", 0, 0, 'R'},
    };
    for (const Case& c : cases) {
        std::vector<uint8> patched = written;
        patched[c.offset] = c.value;
        PBuffer buffer = viewOf(patched, c.size);
        RoutingRule read;
        EXPECT_EQ(read.Read(buffer), -1) << c.name;
        // A refusal comes after the four tag bytes and the version byte at the latest, before any
        // field is read.
        EXPECT_LE(buffer.Position(), 5) << c.name;
    }

    // Cut short after the kind: the rest reads as 0 and the record still counts.
    PBuffer cut = viewOf(written, 6);
    // Starting from the sample proves that the zeros come from the reading. The defaults would not
    // give them either, since factor starts at 1 and the track id at -1.
    RoutingRule read = sampleRule();
    ASSERT_EQ(read.Read(cut), 0);
    EXPECT_EQ(read.kind, 4);
    EXPECT_FALSE(read.bypassed);
    EXPECT_EQ(read.value1 | read.value2 | read.targetTrackId, 0);
    EXPECT_EQ(read.factor, 0.0f);
    EXPECT_EQ(read.random.s0 | read.random.s1, 0u);
}
