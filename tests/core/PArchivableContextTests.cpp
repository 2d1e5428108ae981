// PArchivable with a context: bound values loaded from and stored into the state message,
// defaults that the state then holds, arrays as raw bytes, rectangles by index, objects
// and stored data items, and names cut to their first 31 characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/Context.h"
#include "core/DataItem.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/PRect.h"
#include "tests/core/ContextTestSupport.h"

namespace {

// Binds variables to a context by name and moves their values both ways: StoreValues writes them
// into the state message, and LoadValues reads them back into the variables. Binding comes first,
// and the bound variables must live as long as these calls are made, since they are reached
// through their addresses. Tests that do both change variables or edit the state in between, so
// that a right value has to come through the message. Inner serves the nested case; its
// constructor binds its one field, so it is ready once built.
struct Inner : PArchivable {
    int32 depth = 0;
    Inner() { BindInt32(&depth, 4, "depth", 0); }
};

const void* fieldBytes(const PMessage& message, const char* name, int32* size)
{
    const void* data = nullptr;
    // This is EXPECT and not ASSERT, since gtest's fatal checks can only be used in a function
    // that returns void.
    EXPECT_EQ(message.FindData(name, P_BUFFER_TYPE, &data, size), P_OK) << name;
    return data;
}

} // namespace

TEST(PArchivableContext, MissingScalarsTakeTheirDefaultsWhichTheStateThenHolds)
{
    ContextRef context = MakeRoot("prefs");
    int8 byte = 0;
    uint8 unsignedByte = 0;
    int16 shortValue = 0;
    int32 count = 0;
    int32 handled = 0;
    int64 big = 0;
    float gain = 0;
    PString title;
    // There is room for 5 characters and the closing zero, so the default "samples" arrives as
    // "sampl".
    char folder[6] = {};
    char* program = nullptr;
    context->BindByte(&byte, 1, "byte", -3);
    context->BindUInt8(&unsignedByte, 1, "ubyte", 250);
    context->BindInt16(&shortValue, 2, "short", -300);
    // The handler is called for a default as well, not only for a value found in the state.
    context->BindInt32WithHandler(&count, 4, "count", 7, [&handled](int32 value) { handled = value; });
    context->BindInt64(&big, 8, "big", 1LL << 40);
    context->BindFloat(&gain, "gain", 0.5f);
    context->BindString(&title, "title", "Untitled");
    context->BindCharArray(folder, int32(sizeof(folder)), "folder", "samples");
    context->BindCString(&program, "program", "sox");
    context->LoadValues(*context);

    EXPECT_EQ(byte, -3);
    EXPECT_EQ(unsignedByte, 250);
    EXPECT_EQ(shortValue, -300);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(handled, 7);
    EXPECT_EQ(big, 1LL << 40);
    EXPECT_EQ(gain, 0.5f);
    EXPECT_STREQ(title.String(), "Untitled");
    EXPECT_STREQ(folder, "sampl");
    ASSERT_NE(program, nullptr);
    EXPECT_STREQ(program, "sox");
    std::free(program);

    // StoreValues is not called in this test: loading alone has written the defaults into the
    // state.
    const PMessage& state = *context->State();
    EXPECT_EQ(state.GetInt8("byte"), -3);
    EXPECT_EQ(state.GetInt16("short"), -300);
    EXPECT_EQ(state.GetInt32("count"), 7);
    EXPECT_EQ(state.GetInt64("big"), 1LL << 40);
    EXPECT_EQ(state.GetFloat("gain"), 0.5f);
    EXPECT_STREQ(state.GetString("title"), "Untitled");
    uint8 storedUnsigned = 0;
    EXPECT_EQ(state.FindUInt8("ubyte", &storedUnsigned), P_OK);
    EXPECT_EQ(storedUnsigned, 250);
}

TEST(PArchivableContext, StoredValuesComeBackUnderTheirFieldTypes)
{
    ContextRef context = MakeRoot("prefs");
    int8 byte = -9;
    uint8 unsignedByte = 9;
    int16 shortValue = 1234;
    int32 count = -42;
    int64 big = -(1LL << 41);
    float gain = 1.5f;
    PString title("Drums");
    char folder[8] = "kits";
    const char* literal = "ffmpeg";
    char* program = const_cast<char*>(literal);
    double unstored = 2.5;
    context->BindByte(&byte, 1, "byte", 0);
    context->BindUInt8(&unsignedByte, 1, "ubyte", 0);
    context->BindInt16(&shortValue, 2, "short", 0);
    context->BindInt32(&count, 4, "count", 0);
    context->BindInt64(&big, 8, "big", 0);
    context->BindFloat(&gain, "gain", 0);
    context->BindString(&title, "title", "");
    context->BindCharArray(folder, 8, "folder", "");
    context->BindCString(&program, "program", "");
    context->BindDouble(&unstored, "unstored", 0);
    context->StoreValues(*context);

    const PMessage& state = *context->State();
    EXPECT_NE(state.FindField("byte", P_INT8_TYPE), nullptr);
    EXPECT_NE(state.FindField("ubyte", P_UINT8_TYPE), nullptr);
    EXPECT_NE(state.FindField("short", P_INT16_TYPE), nullptr);
    EXPECT_NE(state.FindField("count", P_INT32_TYPE), nullptr);
    EXPECT_NE(state.FindField("big", P_INT64_TYPE), nullptr);
    EXPECT_NE(state.FindField("gain", P_FLOAT_TYPE), nullptr);
    EXPECT_STREQ(state.GetString("title"), "Drums");
    EXPECT_STREQ(state.GetString("folder"), "kits");
    EXPECT_STREQ(state.GetString("program"), "ffmpeg");
    // A double can be bound but gets no field in the state, unlike the types above.
    EXPECT_EQ(state.CountName("unstored"), 0);

    byte = 0;
    count = 0;
    big = 0;
    title.SetTo("");
    context->LoadValues(*context);
    EXPECT_EQ(byte, -9);
    EXPECT_EQ(count, -42);
    EXPECT_EQ(big, -(1LL << 41));
    EXPECT_STREQ(title.String(), "Drums");
    // program no longer points at the literal: LoadValues has replaced it with a string the caller
    // owns. Without that load, this line would hand a literal to free.
    std::free(program);
}

TEST(PArchivableContext, ArraysAreOneBufferFieldOfTheVariablesBytes)
{
    ContextRef context = MakeRoot("arrays");
    int32 columns[4] = {10, 20, 30, 40};
    int16 widths[3] = {1, 2, 3};
    // The size in bytes tells an array from a single value: 16 bytes of int32 are four elements,
    // stored together as one field of raw bytes.
    context->BindInt32(columns, int32(sizeof(columns)), "columns", 0);
    context->BindInt16(widths, int32(sizeof(widths)), "widths", 0);
    context->StoreValues(*context);
    int32 size = 0;
    const void* bytes = fieldBytes(*context->State(), "columns", &size);
    ASSERT_EQ(size, 16);
    EXPECT_EQ(0, std::memcmp(bytes, columns, 16));
    fieldBytes(*context->State(), "widths", &size);
    EXPECT_EQ(size, 6);

    // A longer stored field fills only the variable; a missing one leaves it alone.
    int32 longer[6] = {1, 2, 3, 4, 5, 6};
    PBuffer stored;
    stored.AddData(longer, int32(sizeof(longer)));
    // The field is 24 bytes long and the variable 16, so just 1, 2, 3 and 4 arrive.
    context->SetStateBuffer("columns", stored);
    context->State()->RemoveName("widths");
    std::memset(columns, 0, sizeof(columns));
    context->LoadValues(*context);
    EXPECT_EQ(columns[0], 1);
    EXPECT_EQ(columns[3], 4);
    EXPECT_EQ(widths[2], 3);
    // Unlike a missing single value, a missing array gets no default, neither in the variable nor
    // in the state.
    EXPECT_EQ(context->State()->CountName("widths"), 0);
}

TEST(PArchivableContext, RectanglesAreStoredOnePerIndexedName)
{
    ContextRef context = MakeRoot("rects");
    PRect frames[2] = {PRect(0, 0, 10, 10), PRect(5, 5, 50, 60)};
    // The size covers two rectangles, so the names are frame_0 and frame_1, and there is no field
    // called plain frame.
    context->BindRect(frames, int32(sizeof(frames)), "frame", PRect(1, 1, 2, 2));
    context->StoreValues(*context);
    const PMessage& state = *context->State();
    EXPECT_EQ(state.CountName("frame"), 0);
    EXPECT_EQ(state.GetRect("frame_0"), PRect(0, 0, 10, 10));
    EXPECT_EQ(state.GetRect("frame_1"), PRect(5, 5, 50, 60));

    context->State()->RemoveName("frame_1");
    frames[0] = PRect();
    context->LoadValues(*context);
    EXPECT_EQ(frames[0], PRect(0, 0, 10, 10));
    // The missing rectangle takes the default though the variable still held (5, 5, 50, 60); the
    // number arrays keep their old values in that case.
    EXPECT_EQ(frames[1], PRect(1, 1, 2, 2));
}

TEST(PArchivableContext, ObjectsAndStoredDataItemsTravelAsArchives)
{
    ContextRef context = MakeRoot("objects");
    Inner inner;
    inner.depth = 5;
    context->BindObject(&inner, "inner");
    DataItem* zoom = context->Int32Item("zoom", 3, true);
    DataItem* label = context->StringItem("label", "none", true);
    // The last argument decides whether the item is stored; scratch, with false, leaves no field.
    context->Int32Item("scratch", 1, false);
    zoom->SetInt32(8);
    label->SetString("kick");
    context->StoreValues(*context);
    EXPECT_EQ(context->State()->CountName("scratch"), 0);
    EXPECT_NE(context->State()->FindField("zoom", P_BUFFER_TYPE), nullptr);

    inner.depth = 0;
    zoom->SetInt32(0);
    label->SetString("");
    int32 told = 0;
    // The listener is added after zoom was set to 0, so the 8 it is told has to come from
    // LoadValues.
    zoom->AddListener([&told](DataItem* item) { told = item->Int32Value(); });
    context->LoadValues(*context);
    EXPECT_EQ(inner.depth, 5);
    // The same items, which others may hold, get the stored values back.
    EXPECT_EQ(context->FindDataItem("zoom"), zoom);
    EXPECT_EQ(zoom->Int32Value(), 8);
    EXPECT_EQ(told, 8);
    EXPECT_STREQ(label->GetString(), "kick");
}

TEST(PArchivableContext, LongNamesAreCutToTheirFirst31Characters)
{
    ContextRef context = MakeRoot("names");
    int32 value = 12;
    // The name has 40 characters, and its first 31 end inside the second "tagged". Two names alike
    // up to there would share one field.
    context->BindInt32(&value, 4, "sort_non_tagged_files_among_tagged_files", 0);
    context->StoreValues(*context);
    EXPECT_EQ(context->State()->GetInt32("sort_non_tagged_files_among_tag"), 12);
    EXPECT_EQ(std::strlen(context->State()->FieldAt(0).name), 31u);
    // The new value goes in under the short name, so loading has to cut the bound name the same
    // way to find it.
    context->SetStateInt32("sort_non_tagged_files_among_tag", 13);
    context->LoadValues(*context);
    EXPECT_EQ(value, 13);
}
