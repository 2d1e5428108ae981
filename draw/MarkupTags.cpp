// Recognition of one rich-text markup tag, with single-character tests (no general parser).
#include "draw/MarkupTags.h"

namespace {

// Recognises the tag at one '[' by its second byte and a few fixed positions after it.
// ReadMarkupTag checks the remaining length before it reads each position, then fills the tag's
// kind, values and length; the helpers turn letters, digits and addresses into those values. Only
// tags of open length search for their ']', and they do so up to the end of the text. The caller
// can advance by the length after a match, and nothing is kept between calls.
uint8 styleBitForLetter(char letter)
{
    switch (letter | 0x20) {
    case 'b':
        return 0x01;
    case 'i':
        return 0x02;
    case 'u':
        return 0x04;
    case 'm':
        return 0x08;
    case 'l':
        return 0x10;
    case 'n':
        return 0x20;
    case 'k':
        return 0x40;
    case 't':
        return 0x80;
    default:
        return 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f' and moves no other character into that range.
bool isHexDigit(char c)
{
    return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// Colour digits are taken without checks: any other character c counts as c - '0'.
uint32 colorDigit(char c)
{
    if (c >= 'a' && c <= 'f')
        return uint32(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return uint32(c - 'A' + 10);
    return uint32(c - '0');
}

// Digits are added, not or-ed, so a value above 15 carries into the digits before it: "1F" gives
// 16 + 15 = 31, and "1g" gives 16 + 55 = 71.
uint32 colorDigits(const char* text, int32 count)
{
    uint32 value = 0;
    for (int32 i = 0; i < count; ++i)
        value = (value << 4) + colorDigit(text[i]);
    return value;
}

int32 findClosingBracket(const char* text, int32 from, int32 end)
{
    for (int32 i = from; i < end; ++i) {
        if (text[i] == ']')
            return i;
    }
    return -1;
}

// An address in hexadecimal from 'from' (the tag starts at text); a following ']'
// belongs to the tag. Longer numbers than an address holds are no address.
bool readAddress(const char* text, int32 from, int32 end, MarkupTag* tag)
{
    uintptr_t address = 0;
    int32 digits = 0;
    int32 i = from;
    for (; i < end && isHexDigit(text[i]); ++i, ++digits) {
        // Two digits fill a byte, so with 8-byte addresses the 17th digit is refused before it
        // could shift the first one out. Leading zeros count as digits too.
        if (digits == int32(sizeof(uintptr_t) * 2))
            return false;
        address = (address << 4) | colorDigit(text[i]);
    }
    if (digits == 0)
        return false;
    // The bracket is optional: "[0x1F]" has length 6, while in "[0x1F and" the tag ends after the
    // F with length 5 and the space stays text.
    if (i < end && text[i] == ']')
        ++i;
    tag->address = address;
    tag->length = i;
    return true;
}

} // namespace

// Reads an optional sign, whole digits and a fraction, and stops at the first character that does
// not fit, so "12px" gives 12. The length bounds every read; the text needs no terminator.
float ReadMarkupNumber(const char* text, int32 length)
{
    int32 i = 0;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    for (; i < length && isDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    if (i < length && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < length && isDigit(text[i]); ++i, scale *= 0.1)
            value += (text[i] - '0') * scale;
    }
    return float(negative ? -value : value);
}

// The tag's fields hold a result only when Tag is returned. The other results may leave it
// untouched, reset or partly filled, for example with a kind already set when the address turns
// out unreadable.
MarkupMatch ReadMarkupTag(const char* text, int32 position, int32 end, MarkupTag* tag)
{
    const char* t = text + position;
    const int32 left = end - position;
    if (left < 2 || t[0] != '[')
        return MarkupMatch::None;
    *tag = MarkupTag();
    const char first = t[1];

    if (first == '[') {
        if (left < 3 || t[2] != ']')
            return MarkupMatch::None;
        tag->kind = MarkupTagKind::EscapedBracket;
        tag->length = kEscapedBracketLength;
        return MarkupMatch::Tag;
    }
    // The ']' directly after the letter is part of the test, because some letters also begin
    // longer tags: "[u]" is a style but "[ui1F]" an element, and "[t]" is a style but "[t3]" a
    // tab.
    if (const uint8 bit = styleBitForLetter(first); bit != 0 && left >= 3 && t[2] == ']') {
        tag->kind = MarkupTagKind::StyleOpen;
        tag->styleBit = bit;
        tag->length = 3;
        return MarkupMatch::Tag;
    }
    if (first == '/') {
        if (left < 4 || t[3] != ']')
            return MarkupMatch::None;
        tag->length = 4;
        const char which = t[2];
        if (const uint8 bit = styleBitForLetter(which)) {
            tag->kind = MarkupTagKind::StyleClose;
            tag->styleBit = bit;
        } else if (which == '*' || which == '=') {
            tag->kind = MarkupTagKind::SizePop;
        } else if (which == 'f') {
            tag->kind = MarkupTagKind::FontPop;
        } else if (which == 'c' || which == 'C') {
            tag->kind = MarkupTagKind::ColorPop;
        } else {
            return MarkupMatch::None;
        }
        return MarkupMatch::Tag;
    }
    if (first == '*' || first == '=') {
        // The search covers all the remaining text, so CutShort means that no ']' follows
        // anywhere, not just that this tag looks incomplete.
        const int32 close = findClosingBracket(t, 2, left);
        if (close < 0)
            return MarkupMatch::CutShort;
        const float number = ReadMarkupNumber(t + 2, close - 2);
        tag->kind = MarkupTagKind::SizePush;
        // The sign tells the two forms apart: "[*1.5]" gives the factor 1.5 and "[=12]" gives -12,
        // meaning 12 points.
        tag->number = first == '=' ? -number : number;
        tag->length = close + 1;
        return MarkupMatch::Tag;
    }
    if ((first == 'F' || first == 'f') && left >= 3 && t[2] == ':') {
        const int32 close = findClosingBracket(t, 3, left);
        if (close < 0)
            return MarkupMatch::CutShort;
        tag->kind = MarkupTagKind::FontPush;
        // The name points into the caller's text and has no terminator, so it must be used with
        // nameLength and only while that text lives. "[f:Sans]" gives nameLength 4 and length 8.
        tag->name = t + 3;
        tag->nameLength = close - 3;
        tag->length = close + 1;
        return MarkupMatch::Tag;
    }
    if ((first == 'C' || first == 'c') && left >= 3 && t[2] == ':') {
        if (left < 10)
            return MarkupMatch::CutShort;
        tag->kind = MarkupTagKind::ColorPush;
        // A bracket at index 9 marks the six-digit form, which gets full alpha: "[c:FF8000]"
        // becomes 0xFFFF8000. Otherwise eight digits are read with alpha first, so "[c:80FF8000]"
        // becomes 0x80FF8000.
        if (t[9] == ']') {
            tag->value = 0xFF000000u + colorDigits(t + 3, 6);
            tag->length = 10;
            return MarkupMatch::Tag;
        }
        if (left < 12)
            return MarkupMatch::CutShort;
        // The twelfth byte is taken as the closing bracket without looking at it.
        tag->value = colorDigits(t + 3, 8);
        tag->length = 12;
        return MarkupMatch::Tag;
    }
    if (first == '\'') {
        if (left < 8)
            return MarkupMatch::CutShort;
        if (t[6] != '\'')
            return MarkupMatch::None;
        tag->kind = MarkupTagKind::Icon;
        // The cast to uint8 comes first so that bytes from 0x80 up are not sign-extended over the
        // others. The first character lands in the top byte: 'abcd' gives 0x61626364.
        tag->value = uint32(uint8(t[2])) << 24 | uint32(uint8(t[3])) << 16
            | uint32(uint8(t[4])) << 8 | uint32(uint8(t[5]));
        tag->number = 1.0f;
        if (t[7] == ']') {
            tag->length = 8;
            return MarkupMatch::Tag;
        }
        if (t[7] != ':')
            return MarkupMatch::None;
        // In "['abcd':1.5]" the bracket is at index 11, so three characters are read as the width
        // scale and the length is 12.
        const int32 close = findClosingBracket(t, 8, left);
        if (close < 0)
            return MarkupMatch::CutShort;
        tag->number = ReadMarkupNumber(t + 8, close - 8);
        tag->length = close + 1;
        return MarkupMatch::Tag;
    }
    if (first == '0' && left >= 3 && (t[2] == 'x' || t[2] == 'X')) {
        tag->kind = MarkupTagKind::Bitmap;
        return readAddress(t, 3, left, tag) ? MarkupMatch::Tag : MarkupMatch::None;
    }
    if (first == 'u' && left >= 3 && (t[2] == 'i' || t[2] == 'c')) {
        tag->kind = MarkupTagKind::Element;
        tag->centred = t[2] == 'c';
        return readAddress(t, 3, left, tag) ? MarkupMatch::Tag : MarkupMatch::None;
    }
    const bool define = first == 'D' || first == 'd';
    // A stop number is a single digit, 0 to 9: "[t3]" gives 3, but "[t12]" is ordinary text
    // because its fourth byte is no ']'.
    if ((define || first == 'T' || first == 't') && left >= 3 && isDigit(t[2])) {
        if (left < 4)
            return MarkupMatch::CutShort;
        tag->kind = define ? MarkupTagKind::TabDefine : MarkupTagKind::TabMove;
        tag->value = uint32(t[2] - '0');
        if (t[3] == ']') {
            tag->length = 4;
            return MarkupMatch::Tag;
        }
        if (!define || t[3] != ':')
            return MarkupMatch::None;
        const int32 close = findClosingBracket(t, 4, left);
        if (close < 0)
            return MarkupMatch::CutShort;
        tag->length = close + 1;
        return MarkupMatch::Tag;
    }
    return MarkupMatch::None;
}
