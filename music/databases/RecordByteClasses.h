// The byte classes that record-line text and tag lists are scanned by, one table lookup per
// byte.
#pragma once

#include <initializer_list>

#include "core/Types.h"

enum RecordByteClass : uint8 {
    kKeyByte = 1,         // A-Z, a-z, 0-9, "_", "-", "@"
    kLineEndByte = 2,     // CR, LF and the zero that ends a text
    kQuotedStopByte = 4,  // what a quoted item looks at: the line's end, a quote, a backslash
    kPlainStopByte = 8,   // what ends a plain item: the line's end and ";"
    kTagStopByte = 16,    // what stops a tag list's parse: below 0x20 and from 0x80 up
    kTagValueStopByte = 32, // what a tag value's scan looks at: those, a quote, ";", a backslash
    kQuoteNeedingByte = 64, // what a value is written in quotes for: ";" and a quote
};

struct RecordByteClasses {
    uint8 of[256] = {};
    constexpr RecordByteClasses()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] |= kKeyByte;
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] |= kKeyByte;
        for (int c = '0'; c <= '9'; ++c)
            of[c] |= kKeyByte;
        for (int c : {'_', '-', '@'})
            of[c] |= kKeyByte;
        for (int c : {'\r', '\n', '\0'})
            of[c] |= kLineEndByte | kQuotedStopByte | kPlainStopByte;
        of[int('"')] |= kQuotedStopByte | kTagValueStopByte;
        of[int('\\')] |= kQuotedStopByte | kTagValueStopByte;
        of[int(';')] |= kPlainStopByte | kTagValueStopByte | kQuoteNeedingByte;
        of[int('"')] |= kQuoteNeedingByte;
        for (int c = 0; c < 0x20; ++c)
            of[c] |= kTagStopByte | kTagValueStopByte;
        for (int c = 0x80; c < 0x100; ++c)
            of[c] |= kTagStopByte | kTagValueStopByte;
    }
};

inline constexpr RecordByteClasses kRecordByteClasses;

inline bool IsRecordByte(char byte, uint8 byteClass)
{
    return (kRecordByteClasses.of[uint8(byte)] & byteClass) != 0;
}
