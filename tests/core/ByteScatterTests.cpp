// Scattering two values over a byte array: exactly n of one value whatever the generator,
// also one stuck on a single place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/ByteScatter.h"
#include "core/RandomNumbers.h"

namespace {

int32 countOf(const TArray<uint8>& bytes, uint8 value)
{
    return int32(std::count(bytes.begin(), bytes.end(), value));
}

TArray<uint8> bytesOf(int32 count, uint8 value)
{
    TArray<uint8> bytes(count, count, TArray<uint8>::kDefaultGrowthStep);
    for (uint8& byte : bytes)
        byte = value;
    return bytes;
}

} // namespace

TEST(ByteScatter, LeavesExactlyNOfTheFirstValue)
{
    struct Generator {
        const char* name;
        bool own;
        rnd_context state;
    };
    // A state of two zero words answers place 0 for ever.
    const Generator generators[] = {{"global", false, {}}, {"seeded", true, {0x9E3779B97F4A7C15u, 7}},
        {"zero", true, {0, 0}}};
    for (const Generator& generator : generators) {
        for (const int32 n : {0, 3, 5, 7, 10, -2, 12}) {
            SCOPED_TRACE(std::string(generator.name) + " n=" + std::to_string(n));
            const rnd_context globalSeed{0x1234567u, 0x89ABCDEFu};
            SetGlobalRandomState(&globalSeed);
            rnd_context state = generator.state;
            // Leftovers of an earlier use do not count.
            TArray<uint8> bytes = bytesOf(10, 9);
            ScatterValues(bytes, n, 1, 0, generator.own ? &state : nullptr);
            const int32 expected = std::clamp(n, 0, 10);
            EXPECT_EQ(countOf(bytes, 1), expected);
            EXPECT_EQ(countOf(bytes, 0), 10 - expected);
        }
    }
}

TEST(ByteScatter, DrawsPlacesFromTheStateGiven)
{
    // Two runs from the same state place the values alike; the draws spread over the array.
    rnd_context first{0x0123456789ABCDEFu, 0xFEDCBA9876543210u};
    rnd_context second = first;
    int32 hits[20] = {};
    for (int32 run = 0; run < 200; ++run) {
        TArray<uint8> a = bytesOf(20, 0);
        TArray<uint8> b = bytesOf(20, 0);
        ScatterValues(a, 4, 1, 0, &first);
        ScatterValues(b, 4, 1, 0, &second);
        ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
        for (int32 i = 0; i < 20; ++i)
            hits[i] += a[i];
    }
    for (int32 i = 0; i < 20; ++i)
        EXPECT_GT(hits[i], 10) << "place " << i;
}

TEST(ByteScatter, AnEmptyArrayStaysEmpty)
{
    TArray<uint8> bytes;
    ScatterValues(bytes, 3, 1, 0, nullptr);
    EXPECT_EQ(bytes.Count(), 0);
}
