// Conversions between UTF-8 and UTF-16 (char16_t; wchar_t is 32-bit on Linux).
// Invalid input (broken sequences, overlong forms, lone surrogates, values past
// U+10FFFF) becomes U+FFFD; nothing else is added or dropped, byte-order marks included.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Length in code units of a zero-terminated UTF-16 text.
size_t Utf16Length(const char16_t* text);

} // namespace platform
