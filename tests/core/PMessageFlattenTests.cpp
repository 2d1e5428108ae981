// PMessage's flattened form: layout, round trips, big-endian forms, bounded reading,
// pointers from untrusted sources, the dump; StringSum32.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/PString.h"
#include "core/StringSum32.h"

namespace {

std::vector<uint8> flatten(const PMessage& message)
{
    std::vector<uint8> form(size_t(message.FlattenedSize()));
    EXPECT_EQ(message.Flatten(form.data(), int32(form.size())), P_OK);
    return form;
}

// Builds a form word by word in big-endian order, as another machine would write it.
struct BigEndianForm {
    std::vector<uint8> bytes;

    BigEndianForm& word(uint32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8(value >> shift));
        return *this;
    }
    BigEndianForm& raw(const void* data, size_t size)
    {
        const auto* begin = static_cast<const uint8*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    BigEndianForm& field(uint32 type, const char* name, const void* data, uint32 size)
    {
        const uint32 room = uint32((std::strlen(name) + 4) & ~size_t(3));
        word(size).word(type).word(room);
        std::vector<uint8> padded(room, 0);
        std::memcpy(padded.data(), name, std::strlen(name));
        raw(padded.data(), room);
        return raw(data, size);
    }
};

TEST(PMessageFlatten, LayoutOfHeaderAndFields)
{
    PMessage empty('ABCD');
    EXPECT_EQ(empty.FlattenedSize(), 16);
    const std::vector<uint8> form = flatten(empty);
    const uint8 expected[16] = {'G', 'S', 'M', 'P', 16, 0, 0, 0, 'D', 'C', 'B', 'A', 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(form.data(), expected, 16), 0);

    struct Case {
        const char* name;
        int32 fieldSize;
    };
    const Case cases[] = {{"ab", 20}, {"abc", 20}, {"abcd", 24}, {"", 20}};
    for (const Case& c : cases) {
        PMessage message;
        message.AddInt32(c.name, 1);
        EXPECT_EQ(message.FlattenedSize(), 16 + c.fieldSize) << c.name;
    }

    // A larger block records its own size; the reader ignores it.
    PMessage message('SIZE');
    message.AddInt32("v", 3);
    std::vector<uint8> block(100, 0xEE);
    ASSERT_EQ(message.Flatten(block.data(), 100), P_OK);
    uint32 sizeWord = 0;
    std::memcpy(&sizeWord, block.data() + 4, 4);
    EXPECT_EQ(sizeWord, 100u);
    PMessage back;
    EXPECT_EQ(back.Unflatten(block.data(), 100, false), P_OK);
    EXPECT_EQ(back.GetInt32("v"), 3);
}

TEST(PMessageFlatten, SmallBlocksAreRefusedWithoutWritingPastThem)
{
    PMessage message('SMAL');
    message.AddString("text", std::string(50, 't').c_str());
    const int32 needed = message.FlattenedSize();
    for (int32 size : {0, 11, 12, 16, needed - 4, needed - 1}) {
        std::vector<uint8> block(size_t(needed) + 8, 0xEE);
        EXPECT_EQ(message.Flatten(block.data(), size), P_ERROR) << size;
        for (size_t i = size_t(size); i < block.size(); ++i)
            ASSERT_EQ(block[i], 0xEE) << "byte " << i << " written for block size " << size;
    }
}

TEST(PMessageFlatten, EveryTypeRoundTripsWithNestingAndEmptyFields)
{
    int marker = 0;
    PMessage inner('INNR');
    inner.AddString("deep", "value").AddMessage("deeper", PMessage('DPR2'));
    PBuffer bytes;
    bytes.AddCString("buffer bytes");
    PMessage message('SETT');
    message.AddInt8("i8", -8)
        .AddUInt8("u8", 8)
        .AddBool("b", true)
        .AddInt16("i16", -16)
        .AddInt32("i32", -32)
        .AddColor("c", 0x11223344)
        .AddFloat("f", 0.5f)
        .AddInt64("i64", -64)
        .AddDouble("d", 6.25)
        .AddPointer("p", &marker)
        .AddPoint("pt", PPoint(1, 2))
        .AddRect("r", PRect(1, 2, 3, 4))
        .AddString("s", "text")
        .AddBuffer("empty buffer", PBuffer())
        .AddBuffer("buf", bytes)
        .AddMessage("inner", inner)
        .SetRaw("empty raw", nullptr, 0)
        .AddString("after empty", "survives");

    // The writer leaves out fields without data: their size word would end the form.
    const std::vector<uint8> form = flatten(message);
    PMessage back;
    ASSERT_EQ(back.Unflatten(form.data(), int32(form.size()), true), P_OK);
    EXPECT_EQ(back.what, uint32('SETT'));
    EXPECT_EQ(back.CountFields(), message.CountFields() - 2);
    EXPECT_EQ(back.GetInt8("i8"), -8);
    EXPECT_TRUE(back.GetBool("b"));
    EXPECT_EQ(back.GetInt16("i16"), -16);
    EXPECT_EQ(back.GetInt32("i32"), -32);
    EXPECT_EQ(back.GetFloat("f"), 0.5f);
    EXPECT_EQ(back.GetInt64("i64"), -64);
    EXPECT_EQ(back.GetDouble("d"), 6.25);
    EXPECT_EQ(back.GetPointer("p"), &marker);
    EXPECT_EQ(back.GetPoint("pt"), PPoint(1, 2));
    EXPECT_EQ(back.GetRect("r"), PRect(1, 2, 3, 4));
    EXPECT_STREQ(back.GetString("s"), "text");
    EXPECT_STREQ(back.GetString("after empty"), "survives");
    PBuffer foundBytes;
    ASSERT_EQ(back.FindBuffer("buf", &foundBytes), P_OK);
    EXPECT_EQ(foundBytes.Position(), 13);
    EXPECT_EQ(foundBytes.Size(), 13);
    EXPECT_STREQ(reinterpret_cast<const char*>(foundBytes.Data()), "buffer bytes");
    const PMessage* nested = back.GetMessage("inner");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->what, uint32('INNR'));
    EXPECT_STREQ(nested->GetString("deep"), "value");
    ASSERT_NE(nested->GetMessage("deeper"), nullptr);
    EXPECT_EQ(nested->GetMessage("deeper")->what, uint32('DPR2'));
    EXPECT_EQ(back.FlattenedSize(), message.FlattenedSize());

    // Pointers from outside the process are dropped.
    PMessage untrusted;
    ASSERT_EQ(untrusted.Unflatten(form.data(), int32(form.size()), false), P_OK);
    EXPECT_EQ(untrusted.CountName("p"), 0);
    EXPECT_EQ(untrusted.GetInt32("i32"), -32);
}

TEST(PMessageFlatten, BigEndianFormsReadSwapped)
{
    const uint8 rect[16] = {0x3f, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0};
    const uint8 int32Value[4] = {0x12, 0x34, 0x56, 0x78};
    const uint8 color[4] = {0x11, 0x22, 0x33, 0x44};
    const uint8 int16Value[2] = {0xFF, 0xFE};
    const uint8 doubleValue[8] = {0x40, 0x19, 0, 0, 0, 0, 0, 0};
    BigEndianForm nested;
    nested.word('PMSG').word(0).word('NEST').field('CSTR', "t", "in", 3).word(0);

    BigEndianForm form;
    form.word('PMSG').word(0).word('BIGE');
    form.field('RECT', "rect", rect, 16)
        .field('LONG', "long", int32Value, 4)
        .field('RGB8', "color", color, 4)
        .field('SHRT', "short", int16Value, 2)
        .field('DBLE', "double", doubleValue, 8)
        .field('MSGG', "nested", nested.bytes.data(), uint32(nested.bytes.size()))
        .word(0);
    // The magic reads as 0x47534D50 on this machine.
    EXPECT_EQ(std::memcmp(form.bytes.data(), "PMSG", 4), 0);

    PMessage message;
    ASSERT_EQ(message.Unflatten(form.bytes.data(), int32(form.bytes.size()), false), P_OK);
    EXPECT_EQ(message.what, uint32('BIGE'));
    EXPECT_EQ(message.GetRect("rect"), PRect(1, 2, 3, 4));
    EXPECT_EQ(message.GetInt32("long"), 0x12345678);
    uint32 colorValue = 0;
    ASSERT_EQ(message.FindColor("color", &colorValue), P_OK);
    EXPECT_EQ(std::memcmp(&colorValue, color, 4), 0);
    EXPECT_EQ(message.GetInt16("short"), -2);
    EXPECT_EQ(message.GetDouble("double"), 6.25);
    ASSERT_NE(message.GetMessage("nested"), nullptr);
    EXPECT_EQ(message.GetMessage("nested")->what, uint32('NEST'));
    EXPECT_STREQ(message.GetMessage("nested")->GetString("t"), "in");
}

TEST(PMessageFlatten, BadFormsFailWithinTheirBytes)
{
    PMessage source('GOOD');
    source.AddString("name", "value").AddMessage("child", PMessage('KID '));
    const std::vector<uint8> form = flatten(source);

    PMessage message;
    message.AddInt32("kept", 1);
    const uint8 wrongMagic[16] = {'X', 'S', 'M', 'P'};
    EXPECT_EQ(message.Unflatten(wrongMagic, 16, false), P_ERROR);
    EXPECT_EQ(message.GetInt32("kept"), 1);
    EXPECT_EQ(message.Unflatten(nullptr, 16, false), P_ERROR);
    EXPECT_EQ(message.Unflatten(form.data(), 8, false), P_ERROR);

    // Every cut of the form fails without reading past the cut (the sanitizer build
    // checks the reads: each cut is copied into a block of exactly its size).
    for (size_t cut = 12; cut < form.size(); ++cut) {
        std::vector<uint8> shortForm(form.begin(), form.begin() + long(cut));
        EXPECT_EQ(message.Unflatten(shortForm.data(), int32(cut), false), P_ERROR) << cut;
        EXPECT_TRUE(message.IsEmpty()) << cut;
    }

    // A nested form that fails loses only its own field.
    std::vector<uint8> badChild = form;
    const size_t childMagic = form.size() - 4 - 16;
    badChild[childMagic] = 'X';
    ASSERT_EQ(message.Unflatten(badChild.data(), int32(badChild.size()), false), P_OK);
    EXPECT_STREQ(message.GetString("name"), "value");
    EXPECT_EQ(message.CountName("child"), 0);
}

TEST(PMessageFlatten, NestingDepthIsLimited)
{
    PMessage message('LEAF');
    for (int32 i = 0; i < PMessage::kMaxNestingDepth + 5; ++i) {
        PMessage outer('NODE');
        outer.AddMessage("m", message);
        message = std::move(outer);
    }
    const std::vector<uint8> form = flatten(message);
    PMessage back;
    ASSERT_EQ(back.Unflatten(form.data(), int32(form.size()), false), P_OK);
    int32 depth = 0;
    for (const PMessage* node = &back; node->GetMessage("m") != nullptr; node = node->GetMessage("m"))
        ++depth;
    EXPECT_LT(depth, PMessage::kMaxNestingDepth + 5);
    EXPECT_GE(depth, PMessage::kMaxNestingDepth - 1);
}

TEST(PMessageDump, HeaderAndIndentedFields)
{
    PMessage message(0);
    message.AddInt32("n", 1).AddMessage("child", PMessage('KID!'));
    PString text;
    message.Dump(text);
    const std::string dump = text.String();
    EXPECT_NE(dump.find("): what=0x0 ('----'), 2 data items:\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  \"n\", type=, size=4, data=\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("data=PMessage(0x"), std::string::npos) << dump;
    EXPECT_NE(dump.find("what=0x4B494421 ('KID!'), 0 data items:\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.rfind("PMessage(0x", 0), 0u);
}

TEST(StringSum32, Sums)
{
    EXPECT_EQ(StringSum32(""), 0u);
    EXPECT_EQ(StringSum32(nullptr), 0u);
    EXPECT_EQ(StringSum32("abc"), 0x00636261u);
    EXPECT_EQ(StringSum32("abcde"), 0x646362C6u);
    EXPECT_EQ(PString("abcde").Sum32(), 0x646362C6u);
    EXPECT_EQ(StringSum32("\xff\xff\xff\xff\x02"), 0x00000001u);
}

} // namespace
