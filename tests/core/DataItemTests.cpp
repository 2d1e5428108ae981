// Data items: construction, readers, setters with their notifications, listeners and
// both archive record forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/DataItem.h"
#include "core/PBuffer.h"

namespace {

// The user value carries the address of an int, so that counter must stay alive for as long as the
// listener can be called.
void countCall(DataItem*, uint64 userValue)
{
    ++*reinterpret_cast<int*>(userValue);
}

// The same counter gives the same value each time, which RemoveListener needs to find the listener
// again.
uint64 counterValue(int& counter)
{
    return reinterpret_cast<uint64>(&counter);
}

} // namespace

TEST(DataItem, ReadersWidenAndBoundItemsFollowTheirVariables)
{
    // All eight bits of -1 are set: read as an unsigned byte that is 255, while widening to int32
    // keeps the sign and gives -1.
    const DataItem minusOne((signed char)-1);
    EXPECT_EQ(minusOne.Type(), DataItem::kByte);
    EXPECT_EQ(minusOne.UInt8Value(), 255u);
    EXPECT_EQ(minusOne.Int32Value(), -1);

    int32 variable = 7;
    // A bound item works on the variable at the given address and marks this with kBound in its
    // type, so comparing Type with a plain kind fails for it.
    DataItem bound(&variable);
    EXPECT_EQ(bound.Type(), DataItem::kLong | DataItem::kBound);
    EXPECT_EQ(bound.Int32Value(), 7);
    bound.SetInt32(9);
    EXPECT_EQ(variable, 9);

    const DataItem text(PString("hello"));
    EXPECT_STREQ(text.GetString(), "hello");
    EXPECT_EQ(DataItem(int32(3)).GetString(), nullptr);
    EXPECT_TRUE(DataItem(int32(3)).StringValue().IsEmpty());

    char characters[8] = "abc";
    EXPECT_STREQ(DataItem(characters).GetString(), "abc");

    int marker = 0;
    void* target = &marker;
    // The item is bound to the pointer variable, and reading goes through it: the answer is the
    // address of marker, not that of target.
    DataItem boundPointer(&target);
    EXPECT_EQ(boundPointer.PointerValue(), &marker);

    const uint8 block[3] = {1, 2, 3};
    const DataItem structure(block, 3);
    PBuffer buffer;
    // The four bytes put in first must be gone afterwards: the position is 3, where appending
    // would give 7.
    buffer.AddInt32(99);
    structure.GetBuffer(buffer);
    EXPECT_EQ(buffer.Position(), 3);
    EXPECT_EQ(std::memcmp(buffer.Data(), block, 3), 0);
    PBuffer untouched;
    untouched.AddInt8(5);
    // An item without a block leaves the caller's buffer as it was.
    DataItem(int32(1)).GetBuffer(untouched);
    EXPECT_EQ(untouched.Position(), 1);

    DataItem copy(text);
    EXPECT_STREQ(copy.GetString(), "hello");
    // The copy owns its own text: equal content at a different address.
    EXPECT_NE(copy.GetString(), text.GetString());

    DataItem source(int64(1) << 40);
    int calls = 0;
    source.AddListener(countCall, counterValue(calls));
    // Moving hands over the value and the listener. The source is left as an unbound kLong of 0
    // without listeners, whatever type it had before.
    DataItem moved(std::move(source));
    EXPECT_EQ(moved.Int64Value(), int64(1) << 40);
    EXPECT_EQ(moved.CountListeners(), 1);
    EXPECT_EQ(source.Type(), DataItem::kLong);
    EXPECT_EQ(source.Int64Value(), 0);
    EXPECT_EQ(source.CountListeners(), 0);
}

TEST(DataItem, SettersNotifyOnlyOnChange)
{
    int calls = 0;
    DataItem number(int32(5));
    number.AddListener(countCall, counterValue(calls));
    number.SetInt32(5);
    EXPECT_EQ(calls, 0);
    number.AssignInt32(6);
    EXPECT_EQ(calls, 1);

    DataItem real(1.0f);
    real.AddListener(countCall, counterValue(calls));
    // NaN is not taken over: the item keeps 1.0 and no listener is called.
    real.SetFloat(NAN);
    EXPECT_EQ(real.FloatValue(), 1.0f);
    EXPECT_EQ(calls, 1);
    // Zero and negative zero compare equal, so setting one over the other counts as no change.
    // Only the sign bit can show that the old value stayed.
    DataItem negativeZero(-0.0f);
    negativeZero.SetFloat(0.0f);
    EXPECT_TRUE(std::signbit(negativeZero.FloatValue()));
    DataItem wide(0.0f);
    wide.SetDouble(2.5);
    EXPECT_EQ(wide.DoubleValue(), 2.5);

    DataItem text(PString("same"));
    int functionCalls = 0;
    // Texts differ from numbers here: setting an equal text still calls the listeners, so two sets
    // of "same" give two calls.
    text.AddListener([&functionCalls](DataItem* item) {
        EXPECT_STREQ(item->GetString(), "same");
        ++functionCalls;
    });
    text.SetString("same");
    text.SetString(PString("same"));
    EXPECT_EQ(functionCalls, 2);
    // A text given to a number item is ignored, without a change or a call.
    number.SetString("ignored");
    EXPECT_EQ(number.Int32Value(), 6);

    // Removing a callback never added leaves the list; removing the added one stops calls.
    number.RemoveListener(countCall, 12345);
    EXPECT_EQ(number.CountListeners(), 1);
    number.RemoveListener(countCall, counterValue(calls));
    EXPECT_EQ(number.CountListeners(), 0);
    number.SetInt32(8);
    EXPECT_EQ(calls, 1);
}

TEST(DataItem, ArchiveRoundTripsByType)
{
    int32 variable = -42;
    PString boundText("bound text");
    int marker = 0;
    const uint8 block[2] = {1, 2};
    // The type is the one expected after reading back, where a bound item has lost kBound. The
    // status is that of Unarchive, as Archive answers P_OK in every case.
    struct Case {
        DataItem item;
        uint32 type;
        status_t status;
        int32 bytes;
    };
    // Each record has 8 bytes ahead of its value: a byte makes 9, 32 bits 12, 64 bits 16, and
    // "bound text" 8 + 10 + 1 for the closing zero = 19. Pointers, blocks and empty items store no
    // value and stay at 8.
    Case cases[] = {
        {DataItem((signed char)-3), DataItem::kByte, P_OK, 9},
        {DataItem(&variable), DataItem::kLong, P_OK, 12},
        {DataItem(uint32(0xFFFFFFF0)), DataItem::kULong, P_OK, 12},
        {DataItem(int64(-5)), DataItem::kLongLong, P_OK, 16},
        {DataItem(2.5f), DataItem::kFloat, P_OK, 12},
        {DataItem(&boundText), DataItem::kString, P_OK, 19},
        {DataItem(static_cast<void*>(&marker)), DataItem::kAny, P_ERROR, 8},
        {DataItem(block, 2), DataItem::kAny, P_ERROR, 8},
        {DataItem(), DataItem::kAny, P_OK, 8},
    };
    for (Case& c : cases) {
        PBuffer buffer;
        EXPECT_EQ(c.item.Archive(buffer), P_OK);
        EXPECT_EQ(buffer.Position(), c.bytes) << c.type;
        // Writing leaves the position behind the record, so it has to go back to 0 before reading.
        buffer.SetPosition(0);
        DataItem restored;
        EXPECT_EQ(restored.Unarchive(buffer), c.status);
        EXPECT_EQ(restored.Type(), c.type);
        EXPECT_FALSE(restored.IsBound());
        if (c.type == DataItem::kString) {
            EXPECT_STREQ(restored.GetString(), "bound text");
        } else if (c.bytes == 16) {
            EXPECT_EQ(restored.Int64Value(), c.item.Int64Value());
        } else if (c.type != DataItem::kAny) {
            EXPECT_EQ(restored.Int32Value(), c.item.Int32Value());
        }
    }
    // The loop compares two readings with each other, so this checks one of them against the known
    // value.
    EXPECT_EQ(cases[0].item.Int32Value(), -3);
}

TEST(DataItem, OlderRecordFormHandsOverItsName)
{
    PBuffer buffer;
    // This form is type, name, value. The second record follows directly, so reading the first
    // must stop exactly at its end.
    buffer.AddUInt32(DataItem::kShort).AddCString("volume").AddInt16(-2);
    buffer.AddUInt32(DataItem::kString).AddCString("title").AddCString("Song");
    buffer.SetPosition(0);

    DataItem item;
    PString name;
    // P_BAD_VALUE marks the older form here and not a failed read: name, type and value are all
    // filled in.
    EXPECT_EQ(item.Unarchive(buffer, &name), P_BAD_VALUE);
    EXPECT_STREQ(name.String(), "volume");
    EXPECT_EQ(item.Type(), DataItem::kShort);
    EXPECT_EQ(item.Int32Value(), -2);

    // Reading into an item that owns a text frees that text (the sanitizer build checks).
    DataItem text(PString("old"));
    EXPECT_EQ(text.Unarchive(buffer, &name), P_BAD_VALUE);
    EXPECT_STREQ(name.String(), "title");
    EXPECT_STREQ(text.GetString(), "Song");

    // Past the end the type reads as 0, which has no value to read.
    DataItem past;
    EXPECT_EQ(past.Unarchive(buffer), P_ERROR);
    EXPECT_EQ(past.Type(), DataItem::kAny);
}
