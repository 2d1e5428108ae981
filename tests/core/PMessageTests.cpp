// PMessage: typed fields, names, indexed lists, replacing and setting, deep copies.
#include "core/PMessage.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/PString.h"

namespace {

TEST(PMessage, EveryTypedFieldReadsBack)
{
    PMessage message('TEST');
    int marker = 0;
    message.AddInt8("i8", -5)
        .AddUInt8("u8", 250)
        .AddBool("bool", true)
        .AddInt16("i16", -30000)
        .AddInt32("i32", -2000000000)
        .AddColor("color", 0xff102030)
        .AddFloat("float", 1.5f)
        .AddInt64("i64", -(int64(1) << 40))
        .AddDouble("double", 2.25)
        .AddPointer("pointer", &marker)
        .AddPoint("point", PPoint(3, 4))
        .AddRect("rect", PRect(1, 2, 3, 4))
        .AddString("text", "hello");

    EXPECT_EQ(message.what, uint32('TEST'));
    EXPECT_EQ(message.CountFields(), 13);
    EXPECT_EQ(message.GetInt8("i8"), -5);
    uint8 u8 = 0;
    EXPECT_EQ(message.FindUInt8("u8", &u8), P_OK);
    EXPECT_EQ(u8, 250);
    EXPECT_TRUE(message.GetBool("bool"));
    EXPECT_EQ(message.GetInt16("i16"), -30000);
    EXPECT_EQ(message.GetInt32("i32"), -2000000000);
    uint32 color = 0;
    EXPECT_EQ(message.FindColor("color", &color), P_OK);
    EXPECT_EQ(color, 0xff102030u);
    EXPECT_EQ(message.GetFloat("float"), 1.5f);
    EXPECT_EQ(message.GetInt64("i64"), -(int64(1) << 40));
    EXPECT_EQ(message.GetDouble("double"), 2.25);
    EXPECT_EQ(message.GetPointer("pointer"), &marker);
    EXPECT_EQ(message.GetPoint("point"), PPoint(3, 4));
    const PRect rect = message.GetRect("rect");
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
    EXPECT_STREQ(message.GetString("text"), "hello");
    PString text;
    EXPECT_EQ(message.FindString("text", &text), P_OK);
    EXPECT_STREQ(text.String(), "hello");
}

TEST(PMessage, MissingFieldsGiveDefaultsAndLeaveOutValues)
{
    PMessage message;
    message.AddString("name", "text");
    int32 value = 77;
    EXPECT_EQ(message.FindInt32("name", &value), P_ERROR);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(message.GetInt32("missing"), 0);
    EXPECT_EQ(message.GetPointer("missing"), nullptr);
    EXPECT_EQ(message.GetString("missing"), nullptr);
    EXPECT_EQ(message.GetMessage("missing"), nullptr);
    const PRect rect = message.GetRect("missing");
    EXPECT_EQ(rect.left + rect.top + rect.right + rect.bottom, 0);
    PRect untouched(1, 1, 2, 2);
    EXPECT_EQ(message.FindRect("missing", &untouched), P_ERROR);
    EXPECT_EQ(untouched.right, 2);
}

TEST(PMessage, LongNamesAreCutTo31Characters)
{
    const std::string longName(40, 'n');
    const std::string cut(31, 'n');
    PMessage message;
    message.AddInt32(longName.c_str(), 9);
    EXPECT_STREQ(message.FieldAt(0).name, cut.c_str());
    EXPECT_EQ(message.GetInt32(cut.c_str()), 9);
    EXPECT_EQ(message.GetInt32(longName.c_str()), 0);
}

TEST(PMessage, IndexedInsertKeepsPerNameOrder)
{
    PMessage message;
    message.AddInt32("v", 1).AddString("v", "other type").AddInt32("v", 2).AddInt32("v", 3, 0);
    EXPECT_EQ(message.GetInt32("v", 0), 3);
    EXPECT_EQ(message.GetInt32("v", 1), 1);
    EXPECT_EQ(message.GetInt32("v", 2), 2);
    int32 value = 0;
    EXPECT_EQ(message.FindInt32("v", &value, 3), P_ERROR);
    EXPECT_EQ(message.CountName("v"), 4);
    // An index past the existing fields appends.
    message.AddInt32("v", 4, 10);
    EXPECT_EQ(message.GetInt32("v", 3), 4);
}

TEST(PMessage, TextsInlineAndOnTheHeap)
{
    const char* inlineText = "fifteen chars!!";
    const char* heapText = "sixteen chars!!!";
    PMessage message;
    message.AddString("a", inlineText).AddString("b", heapText);
    EXPECT_EQ(message.FieldAt(0).size, 16u);
    EXPECT_EQ(message.FieldAt(0).data, nullptr);
    EXPECT_EQ(message.FieldAt(1).size, 17u);
    EXPECT_NE(message.FieldAt(1).data, nullptr);
    EXPECT_STREQ(message.GetString("a"), inlineText);
    EXPECT_STREQ(message.GetString("b"), heapText);
}

TEST(PMessage, ReplaceAndSet)
{
    PMessage message;
    message.AddString("n", "text");
    EXPECT_EQ(message.ReplaceInt32("n", 5), P_OK);
    EXPECT_EQ(message.CountName("n"), 2);
    EXPECT_EQ(message.GetInt32("n"), 5);
    message.ReplaceInt32("n", 6);
    EXPECT_EQ(message.CountName("n"), 2);
    EXPECT_EQ(message.GetInt32("n"), 6);
    const std::string longText(100, 'x');
    message.ReplaceString("n", longText.c_str());
    EXPECT_EQ(longText, message.GetString("n"));

    message.SetInt32("n", 7);
    EXPECT_EQ(message.CountName("n"), 1);
    EXPECT_EQ(message.GetString("n"), nullptr);
    EXPECT_EQ(message.GetInt32("n"), 7);

    // Setting from a value stored under the same name.
    message.SetString("s", longText.c_str()).SetString("s", message.GetString("s"));
    EXPECT_EQ(longText, message.GetString("s"));
    EXPECT_EQ(message.CountName("s"), 1);
}

TEST(PMessage, GetOrAdd)
{
    PMessage message;
    message.AddString("n", "text");
    EXPECT_EQ(message.GetInt32OrAdd("n", 12), 12);
    EXPECT_EQ(message.CountName("n"), 1);
    EXPECT_EQ(message.GetInt32OrAdd("n", 13), 12);
    EXPECT_EQ(message.GetFloatOrAdd("f", 0.5f), 0.5f);
    EXPECT_EQ(message.GetInt64OrAdd("l", 1LL << 33), 1LL << 33);
    EXPECT_EQ(message.GetStringOrAdd("s", nullptr), nullptr);
    EXPECT_EQ(message.CountName("s"), 0);
    EXPECT_STREQ(message.GetStringOrAdd("s", "default"), "default");
    EXPECT_STREQ(message.GetStringOrAdd("s", "other"), "default");
}

TEST(PMessage, NestedMessagesAreOwnedAndCopiedDeeply)
{
    PMessage inner('INNR');
    inner.AddString("deep", std::string(40, 'd').c_str());
    auto* outer = new PMessage('OUTR');
    outer->AddMessage("child", inner);
    inner.MakeEmpty();
    ASSERT_NE(outer->GetMessage("child"), nullptr);
    EXPECT_EQ(outer->GetMessage("child")->what, uint32('INNR'));

    PMessage copy(*outer);
    delete outer;
    PMessage* child = copy.GetMessage("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(std::string(40, 'd'), child->GetString("deep"));

    PMessage found;
    EXPECT_EQ(copy.FindMessage("child", &found), P_OK);
    EXPECT_EQ(found.what, uint32('INNR'));
    EXPECT_NE(&found, child);

    // Replacing a nested message with itself keeps it intact.
    copy.ReplaceMessage("child", *child);
    EXPECT_EQ(std::string(40, 'd'), copy.GetMessage("child")->GetString("deep"));
    copy.SetMessage("child", *copy.GetMessage("child"));
    EXPECT_EQ(copy.CountName("child"), 1);
    EXPECT_EQ(std::string(40, 'd'), copy.GetMessage("child")->GetString("deep"));
}

TEST(PMessage, AssignCopiesHandlersAndFields)
{
    int userData = 0;
    PMessage source('SRC ');
    source.SetFunction([](PMessage* message, void* data) { return message != nullptr && data != nullptr; },
                       &userData);
    source.SetCallback([](void*, PMessage*) { return true; });
    source.AddInt32("a", 1);
    PMessage target('TGT ');
    target.AddInt32("old", 1);
    target.Assign(source);
    EXPECT_EQ(target.what, uint32('SRC '));
    EXPECT_EQ(target.UserData(), &userData);
    ASSERT_TRUE(target.Function());
    EXPECT_TRUE(target.Function()(&target, target.UserData()));
    EXPECT_NE(target.GetCallback(), nullptr);
    EXPECT_EQ(target.CountName("old"), 0);
    EXPECT_EQ(target.GetInt32("a"), 1);

    PMessage moved(std::move(target));
    EXPECT_EQ(moved.GetInt32("a"), 1);
}

TEST(PMessage, FindDataAnyTypeAndRemoving)
{
    PMessage message;
    message.AddInt32("x", 1).AddString("x", "two").AddRect("x", PRect(0, 0, 1, 1));
    const void* data = nullptr;
    int32 size = 0;
    EXPECT_EQ(message.FindData("x", P_ANY_TYPE, &data, &size, 1), P_OK);
    EXPECT_EQ(size, 4);
    EXPECT_STREQ(static_cast<const char*>(data), "two");
    EXPECT_EQ(message.FindFieldIndex("x", P_RECT_TYPE), 2);

    EXPECT_EQ(message.RemoveData("x", P_ANY_TYPE, 1), P_OK);
    EXPECT_EQ(message.CountName("x"), 2);
    EXPECT_EQ(message.RemoveData("x", P_STRING_TYPE), P_ERROR);
    EXPECT_EQ(message.RemoveName("x"), P_OK);
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(message.RemoveName("x"), P_ERROR);

    message.SetRaw("raw", "\x01\x02\x03", 3);
    EXPECT_EQ(message.FindRaw("raw", &data, &size), P_OK);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(data, "\x01\x02\x03", 3), 0);
    // 'ANYT' is never stored.
    EXPECT_EQ(message.AddData("any", P_ANY_TYPE, -1, 1, "x"), P_ERROR);
}

TEST(PMessage, TypedReadsStopAtTheTypeWidth)
{
    PMessage message;
    const int64 wide = 0x1122334455667788LL;
    message.AddField("w", P_INT32_TYPE, &wide, sizeof(wide));
    EXPECT_EQ(message.GetInt32("w"), 0x55667788);
    // A text field whose terminating zero is missing is not handed out.
    message.AddField("t", P_STRING_TYPE, "abc", 3);
    EXPECT_EQ(message.GetString("t"), nullptr);
    // Any byte other than 0 in a 'BOOL' field reads as true.
    const uint8 two = 2;
    message.AddField("b", P_BOOL_TYPE, &two, 1);
    EXPECT_TRUE(message.GetBool("b"));
}

TEST(PMessage, ManyFieldsKeepTheirOrder)
{
    PMessage message;
    for (int32 i = 0; i < 200; ++i)
        message.AddInt32(PString::Format("f%d", i).String(), i);
    for (int32 i = 0; i < 200; i += 2)
        message.RemoveName(PString::Format("f%d", i).String());
    ASSERT_EQ(message.CountFields(), 100);
    for (int32 i = 0; i < 100; ++i)
        EXPECT_EQ(message.FieldAt(i).type == P_INT32_TYPE ? message.GetInt32(message.FieldAt(i).name) : -1,
                  2 * i + 1);
}

} // namespace
