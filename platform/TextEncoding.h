// Conversions between UTF-8 and UTF-16 (char16_t; wchar_t is 32-bit on Linux).
// Invalid input (broken sequences, overlong forms, lone surrogates, values past
// U+10FFFF) becomes U+FFFD; nothing else is added or dropped, byte-order marks included.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Windows-1252 (the superset of Latin-1 that 8-bit Western texts are written in) to UTF-8;
// its five unassigned bytes become the C1 controls of the same values, as Latin-1 reads them.
std::string Windows1252ToUtf8(std::string_view bytes);
// Whether the bytes are well-formed UTF-8 (overlong forms, surrogates and values past
// U+10FFFF are not). allowCutEnd: a sequence cut short by the end still counts, for a
// beginning read from a longer text.
bool IsValidUtf8(std::string_view bytes, bool allowCutEnd = false);
// The length of the well-formed UTF-8 sequence at the position (1 to 4), or 0 when the byte
// there begins none.
size_t Utf8SequenceLength(std::string_view bytes, size_t position);

// Length in code units of a zero-terminated UTF-16 text.
size_t Utf16Length(const char16_t* text);

} // namespace platform
