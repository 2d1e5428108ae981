// Recognition of each markup tag at a '[': kind, length and values, the letter cases each
// tag accepts, texts that are no tag, and tags cut short by the end of the text.
#include <gtest/gtest.h>

#include <cstring>

#include "draw/MarkupTags.h"

namespace {

// One text and what ReadMarkupTag must report for it. In rows whose match is None or CutShort the
// fields after match are fillers and are not compared.
struct TagCase {
    const char* text;
    MarkupMatch match;
    MarkupTagKind kind;
    // Counts the characters from '[' through the closing ']', so "[b]x" gives 3 and the x stays in
    // the text.
    int32 length;
    uint32 value;  // style bit, colour, icon code or stop number
    // The sign separates the two size forms: "[*1.5]" gives the positive factor 1.5, while "[=20]"
    // gives -20.
    float number;  // size or icon scale
};

constexpr MarkupMatch kTag = MarkupMatch::Tag;
constexpr MarkupMatch kNone = MarkupMatch::None;
constexpr MarkupMatch kCut = MarkupMatch::CutShort;
using K = MarkupTagKind;

// Some rows differ by one character. "[T]" is a style but "[T3]" a tab move, and a ':' part is
// accepted after D but not after T. Six colour digits get alpha FF, while eight carry their own,
// even 00. "[b" is plain text, yet "[*2" is cut short, because a tag with a value of open length
// could still have gone on. An icon without a scale gets 1.
const TagCase kCases[] = {
    {"[b]x", kTag, K::StyleOpen, 3, 0x01, 0},
    {"[B]x", kTag, K::StyleOpen, 3, 0x01, 0},
    {"[i]", kTag, K::StyleOpen, 3, 0x02, 0},
    {"[u]", kTag, K::StyleOpen, 3, 0x04, 0},
    {"[m]", kTag, K::StyleOpen, 3, 0x08, 0},
    {"[l]", kTag, K::StyleOpen, 3, 0x10, 0},
    {"[n]", kTag, K::StyleOpen, 3, 0x20, 0},
    {"[k]", kTag, K::StyleOpen, 3, 0x40, 0},
    {"[T]", kTag, K::StyleOpen, 3, 0x80, 0},
    {"[/b]", kTag, K::StyleClose, 4, 0x01, 0},
    {"[/T]", kTag, K::StyleClose, 4, 0x80, 0},
    {"[*1.5]", kTag, K::SizePush, 6, 0, 1.5f},
    {"[*2]", kTag, K::SizePush, 4, 0, 2.0f},
    {"[=20]", kTag, K::SizePush, 5, 0, -20.0f},
    {"[/*]", kTag, K::SizePop, 4, 0, 0},
    {"[/=]", kTag, K::SizePop, 4, 0, 0},
    {"[F:Roboto]", kTag, K::FontPush, 10, 0, 0},
    {"[f:Roboto]", kTag, K::FontPush, 10, 0, 0},
    {"[/f]", kTag, K::FontPop, 4, 0, 0},
    {"[/F]", kNone, K::StyleOpen, 0, 0, 0}, // the font closer is lower case only
    {"[C:FF0000]", kTag, K::ColorPush, 10, 0xFFFF0000, 0},
    {"[c:00ff80]", kTag, K::ColorPush, 10, 0xFF00FF80, 0},
    {"[C:80102030]", kTag, K::ColorPush, 12, 0x80102030, 0},
    {"[c:00F10000]", kTag, K::ColorPush, 12, 0x00F10000, 0},
    {"[C:80102030)", kTag, K::ColorPush, 12, 0x80102030, 0}, // the last byte is not looked at
    {"[/c]", kTag, K::ColorPop, 4, 0, 0},
    {"[/C]", kTag, K::ColorPop, 4, 0, 0},
    {"['warn']", kTag, K::Icon, 8, 'warn', 1.0f},
    {"['AI!!':2.5]", kTag, K::Icon, 12, 'AI!!', 2.5f},
    {"[D1]", kTag, K::TabDefine, 4, 1, 0},
    {"[d9:120]", kTag, K::TabDefine, 8, 9, 0},
    {"[T3]", kTag, K::TabMove, 4, 3, 0},
    {"[t0]", kTag, K::TabMove, 4, 0, 0},
    {"[[]", kTag, K::EscapedBracket, 3, 0, 0},
    // Ordinary text, the '[' included.
    {"[x]", kNone, K::StyleOpen, 0, 0, 0},
    {"[5]", kNone, K::StyleOpen, 0, 0, 0},
    {"[]", kNone, K::StyleOpen, 0, 0, 0},
    {"[", kNone, K::StyleOpen, 0, 0, 0},
    {"[b", kNone, K::StyleOpen, 0, 0, 0},
    {"[/x]", kNone, K::StyleOpen, 0, 0, 0},
    {"[[b]", kNone, K::StyleOpen, 0, 0, 0},
    {"['warn'x", kNone, K::StyleOpen, 0, 0, 0},
    {"[Dx]", kNone, K::StyleOpen, 0, 0, 0},
    {"[T1:2]", kNone, K::StyleOpen, 0, 0, 0},
    {"[UI12]", kNone, K::StyleOpen, 0, 0, 0}, // element tags are lower case only
    {"[0x]", kNone, K::StyleOpen, 0, 0, 0},
    {"[0x11112222333344445]", kNone, K::StyleOpen, 0, 0, 0}, // more digits than an address
    // Tags the end of the text cut short end the text.
    {"[*2", kCut, K::StyleOpen, 0, 0, 0},
    {"[F:Rob", kCut, K::StyleOpen, 0, 0, 0},
    {"[C:FF00", kCut, K::StyleOpen, 0, 0, 0},
    {"[C:FF00FF0", kCut, K::StyleOpen, 0, 0, 0},
    {"['war", kCut, K::StyleOpen, 0, 0, 0},
    {"['warn':2", kCut, K::StyleOpen, 0, 0, 0},
    {"[D1", kCut, K::StyleOpen, 0, 0, 0},
    {"[D1:x", kCut, K::StyleOpen, 0, 0, 0},
};

TEST(MarkupTagsTest, RecognisesEveryTagForm)
{
    for (const TagCase& c : kCases) {
        SCOPED_TRACE(c.text);
        MarkupTag tag;
        // The text is read from position 0 up to its length, so the terminating zero is not part
        // of the input.
        const MarkupMatch match = ReadMarkupTag(c.text, 0, int32(std::strlen(c.text)), &tag);
        // A wrong match ends the whole test here, before any field of a tag that may not have been
        // filled in is read.
        ASSERT_EQ(match, c.match);
        if (match != MarkupMatch::Tag)
            continue;
        EXPECT_EQ(tag.kind, c.kind);
        EXPECT_EQ(tag.length, c.length);
        // Each kind is checked on the fields it uses. The pops, the escaped bracket and the font
        // push fall to the default, with kind and length already compared; the font name has its
        // own test below.
        switch (c.kind) {
        case K::StyleOpen:
        case K::StyleClose:
            EXPECT_EQ(tag.styleBit, c.value);
            break;
        case K::SizePush:
            EXPECT_FLOAT_EQ(tag.number, c.number);
            break;
        case K::ColorPush:
        case K::TabDefine:
        case K::TabMove:
            EXPECT_EQ(tag.value, c.value);
            break;
        case K::Icon:
            EXPECT_EQ(tag.value, c.value);
            EXPECT_FLOAT_EQ(tag.number, c.number);
            break;
        default:
            break;
        }
    }
}

TEST(MarkupTagsTest, ReadsAddressesUpToTheFirstNonHexCharacter)
{
    // Addresses get their own table because they need uintptr_t, which can be wider than the
    // uint32 value of TagCase.
    struct AddressCase {
        const char* text;
        MarkupTagKind kind;
        uintptr_t address;
        // Set by the second letter of an element tag: "[uc" gives true and "[ui" gives false.
        bool centred;
        // Includes the ']' only when it directly follows the digits: "[0x1A2b]" has 8 characters,
        // while "[0x12 34]" stops after "[0x12" with 5.
        int32 length;
    } cases[] = {
        {"[0x1A2b]", K::Bitmap, 0x1A2B, false, 8},
        {"[0X7f]tail", K::Bitmap, 0x7F, false, 6},
        {"[0x12 34]", K::Bitmap, 0x12, false, 5}, // no ']' follows: the tag ends at the space
        {"[ui00C0]", K::Element, 0xC0, false, 8},
        {"[ucFF]", K::Element, 0xFF, true, 6},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        MarkupTag tag;
        ASSERT_EQ(ReadMarkupTag(c.text, 0, int32(std::strlen(c.text)), &tag), MarkupMatch::Tag);
        EXPECT_EQ(tag.kind, c.kind);
        // The addresses are invented numbers. They are compared as values and must not be
        // dereferenced.
        EXPECT_EQ(tag.address, c.address);
        EXPECT_EQ(tag.centred, c.centred);
        EXPECT_EQ(tag.length, c.length);
    }
}

TEST(MarkupTagsTest, FontNameIsTheTextUpToTheBracket)
{
    const char* text = "[F:Xolonium Bold]x";
    MarkupTag tag;
    ASSERT_EQ(ReadMarkupTag(text, 0, int32(std::strlen(text)), &tag), MarkupMatch::Tag);
    // The string is built from the pointer and the length, so the test does not depend on a zero
    // after the name. The space belongs to the name; the ']' and the x after it do not.
    EXPECT_EQ(std::string(tag.name, size_t(tag.nameLength)), "Xolonium Bold");
}

TEST(MarkupTagsTest, NeverReadsPastTheGivenEnd)
{
    // The end cuts "[b]" to "[b": no tag, whatever lies beyond.
    MarkupTag tag;
    EXPECT_EQ(ReadMarkupTag("[b]", 0, 2, &tag), MarkupMatch::None);
    // An end of 3 leaves "[*2", which has to give the same result as a text that really stops
    // there, although a ']' follows in memory.
    EXPECT_EQ(ReadMarkupTag("[*2]", 0, 3, &tag), MarkupMatch::CutShort);
    // The text has 10 characters and the end is 9, so all six digits are there but the bracket is
    // not. A complete colour value alone does not make a tag.
    EXPECT_EQ(ReadMarkupTag("[C:FF0000]", 0, 9, &tag), MarkupMatch::CutShort);
}

TEST(MarkupTagsTest, NumbersAreDecimals)
{
    EXPECT_FLOAT_EQ(ReadMarkupNumber("1.25", 4), 1.25f);
    EXPECT_FLOAT_EQ(ReadMarkupNumber("-3", 2), -3.0f);
    EXPECT_FLOAT_EQ(ReadMarkupNumber(".5", 2), 0.5f);
    // Text without a number gives 0 and no error, so a caller cannot tell it from a written zero.
    EXPECT_FLOAT_EQ(ReadMarkupNumber("abc", 3), 0.0f);
    // The length limits the digits: two characters of "12345" give 12.
    EXPECT_FLOAT_EQ(ReadMarkupNumber("12345", 2), 12.0f);
}

} // namespace
