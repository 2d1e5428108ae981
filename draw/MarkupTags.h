// Recognition of one rich-text markup tag at a '[': what it is, how long it is and its
// values. Address tags are only read here; whether they name something is the registry's
// business (RichTextObjects).
#pragma once

#include <cstdint>

#include "core/Types.h"

enum class MarkupTagKind : uint8 {
    StyleOpen,  // styleBit
    StyleClose, // styleBit
    SizePush,   // number: factor, or -points for [=n]
    SizePop,
    FontPush, // name, nameLength
    FontPop,
    ColorPush, // value: the colour as written
    ColorPop,
    Icon,       // value: four-character code; number: width scale
    Bitmap,     // address
    Element,    // address; centred
    TabDefine,  // value: stop number
    TabMove,    // value: stop number
    EscapedBracket,
};

struct MarkupTag {
    MarkupTagKind kind = MarkupTagKind::StyleOpen;
    int32 length = 0; // bytes from the '['
    uint8 styleBit = 0;
    float number = 0;
    uint32 value = 0;
    uintptr_t address = 0;
    bool centred = false;
    const char* name = nullptr;
    int32 nameLength = 0;
};

enum class MarkupMatch : uint8 {
    None,     // ordinary text, the '[' included
    Tag,      // *tag describes it
    CutShort, // a tag the end of the text cut short: the text ends at the '['
};

// The escape that stands for one '[' of outside text.
inline constexpr char kEscapedBracket[] = "[[]";
inline constexpr int32 kEscapedBracketLength = 3;

// text[position] is '['; end is the text's length. Reads nothing at or past end.
MarkupMatch ReadMarkupTag(const char* text, int32 position, int32 end, MarkupTag* tag);

// A decimal number ("-1.5", "2", ".5") at text, reading at most length bytes; 0 when
// there are no digits.
float ReadMarkupNumber(const char* text, int32 length);
