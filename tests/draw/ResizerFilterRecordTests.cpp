// Filter records: copies own their taps, comparisons look at the design values only.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "draw/ImageResizerFilterBank.h"

namespace {

// Tap i is i + 0.5, so a test can name the value it expects, such as 2.5 for tap 2. The design
// values are the same for all records apart from the gain, whatever the tap count.
ImageResizer::FilterBank makeRecord(int32 count, int32 alignment, double dcGain = 1.0)
{
    ImageResizer::FilterBank record;
    record.taps.Allocate(count, alignment);
    for (int32 i = 0; i < count; i++)
        record.taps.data[i] = 0.5 + i;
    record.halfLength = 3.5;
    record.frequency = 0.7;
    record.alpha = 2.0;
    record.dcGain = dcGain;
    return record;
}

TEST(AlignedBuffer, ElementsStartPastTheBlockOnTheBoundary)
{
    for (int32 alignment : {8, 16, 32, 64})
    {
        AlignedBuffer buffer;
        buffer.Allocate(5, alignment);
        auto raw = reinterpret_cast<uintptr_t>(buffer.raw);
        auto data = reinterpret_cast<uintptr_t>(buffer.data);
        EXPECT_EQ(data % uintptr_t(alignment), 0u);
        // Strictly greater: a block that already starts on the boundary is still shifted, by one
        // full alignment. The distance is therefore between 1 and the alignment.
        EXPECT_GT(data, raw);
        EXPECT_LE(data - raw, uintptr_t(alignment));
        EXPECT_EQ(buffer.capacity, 5);
        buffer.data[4] = 1.0;   // the last element is inside the block (ASan checks)
        buffer.Release();
        EXPECT_EQ(buffer.data, nullptr);
        EXPECT_EQ(buffer.capacity, 0);
    }
    AlignedBuffer plain;
    // Without an alignment there is no shift, and data is the block itself.
    plain.Allocate(3, 0);
    EXPECT_EQ(plain.data, plain.raw);
    plain.Release();
}

TEST(FilterBankRecord, SameParamsIgnoresTapsAndComparesEveryValue)
{
    ImageResizer::FilterBank full = makeRecord(7, 16);
    ImageResizer::FilterBank trimmed = makeRecord(7, 16);
    // Lowers the count without touching the block, so the record counts fewer taps while its
    // design stays the same.
    trimmed.taps.capacity = 5;
    ImageResizer::FilterBank released = makeRecord(7, 0);
    released.ReleaseTaps();
    EXPECT_TRUE(full.HasSameParams(trimmed));
    EXPECT_TRUE(full.HasSameParams(released));
    released.taps.Allocate(7, 0);   // different tap values, same design
    EXPECT_TRUE(full.HasSameParams(released));

    ImageResizer::FilterBank otherGain = makeRecord(7, 16, 2.0);
    EXPECT_FALSE(full.HasSameParams(otherGain));
    ImageResizer::FilterBank notANumber = makeRecord(1, 0);
    // NaN differs from itself, so even a record compared with itself must report a difference; a
    // shortcut for equal addresses would break this.
    notANumber.alpha = std::nan("");
    EXPECT_FALSE(notANumber.HasSameParams(notANumber));
}

TEST(FilterBankRecord, AssignCopiesIntoItsOwnBlock)
{
    ImageResizer::FilterBank source = makeRecord(6, 32);
    ImageResizer::FilterBank copy;
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 6);
    EXPECT_NE(copy.taps.data, source.taps.data);
    EXPECT_EQ(copy.taps.alignment, 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.taps.data) % 32, 0u);
    EXPECT_TRUE(copy.HasSameParams(source));
    // Writing through the copy must leave the source's tap at its original 2 + 0.5.
    copy.taps.data[2] = -9.0;
    EXPECT_EQ(source.taps.data[2], 2.5);

    ImageResizer::FilterBank released = makeRecord(4, 8, 3.0);
    released.ReleaseTaps();
    // The target still holds six taps from the first assignment. They must go, while the design
    // values are taken over even though there are no taps to copy.
    copy.Assign(released);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.dcGain, 3.0);

    ImageResizer::FilterBank& self = source;
    // Assigning a record to itself must not free the taps before they are read.
    source.Assign(self);
    ASSERT_EQ(source.Count(), 6);
    EXPECT_EQ(source.taps.data[5], 5.5);
    EXPECT_EQ(source.halfLength, 3.5);
}

} // namespace
