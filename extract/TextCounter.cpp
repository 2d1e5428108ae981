// Counting a text's lines and words.
#include "extract/TextExtractors.h"

void TextCounter::Add(const uint8* bytes, size_t count)
{
    int64 lines = fLines;
    int64 words = fWords;
    BreakState state = fState;
    bool inWord = fInWord;
    for (size_t i = 0; i < count; ++i) {
        const uint8 byte = bytes[i];
        const bool wordByte = byte > 32;
        words += wordByte && !inWord;
        inWord = wordByte;
        if (byte == '\n') [[unlikely]] {
            ++lines;
            state = state == kAfterCR ? kNone : kAfterLF;
        } else if (byte == '\r') [[unlikely]] {
            // A carriage return counts the line it ends only once another break follows.
            if (state != kNone)
                ++lines;
            state = state == kAfterLF ? kAfterCR : state == kAfterCR ? kNone : kAfterCR;
        }
    }
    fLines = lines;
    fWords = words;
    fState = state;
    fInWord = inWord;
}
