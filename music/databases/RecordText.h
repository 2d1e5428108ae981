// Text helpers of the record-line format: folding names to 7-bit ASCII, the escapes of
// quoted values, quote-aware search and the one scrambling constant of stored texts.
#pragma once

#include "core/Types.h"

// Every byte of a scrambled text is the plain byte XORed with this constant; its top bit
// makes every 7-bit character a byte of 0x80 or above, which is how readers recognise
// scrambled text. Stored files and built-in libraries depend on it: it never changes.
inline constexpr uint8 kRecordScrambleKey = 0xA7;

// In place: a double quote becomes "'" (one after a backslash stays, so escaped values
// keep their quotes); UTF-8 letters of U+0080 to U+00FF fold to their ASCII base letter
// ("é" gives "e"), other characters of several bytes give one "?", and bytes that are not
// UTF-8 fold as Latin-1 the same way. Never makes the text longer.
void SanitizeRecordText(char* text);
// CR as backslash-n, LF as backslash-r, a double quote as backslash-quote; at most
// outSize - 1 bytes and a zero (twice the input's length always fits). The length written.
int32 EscapeRecordText(const char* in, char* out, int32 outSize);
// In place: backslash-quote to a quote, backslash-n to CR and backslash-r to LF, so that
// escaped values come back exactly; any other backslash stays with the byte after it.
void UnescapeRecordText(char* text);
// The length of the text without the backslashes it ends with. Quoted values are written
// without them: a backslash before the closing quote reads as an escaped quote, and the
// value would run on over the fields after it.
int32 QuotableLength(const char* text, int32 length);
// The first occurrence of the byte outside double-quoted text (a backslash-quote inside
// quotes does not end them), or the text's terminating zero.
const char* FindUnquotedChar(const char* text, char byte);
// Bounded form: the occurrence before end, or end.
const char* FindUnquotedChar(const char* text, const char* end, char byte);
// XORs length bytes with the scrambling constant (scrambling and unscrambling are one).
void UnscrambleLegacyBody(char* data, int32 length);
