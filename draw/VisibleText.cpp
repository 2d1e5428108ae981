// Visible marks for the bytes of a text that would draw as nothing or break its line.
#include "draw/VisibleText.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/TextEncoding.h"

namespace {

// Walks the text byte by byte, swapping what would not show for a three-byte sign and copying
// well-formed UTF-8 sequences whole. Every branch moves forward by at least one byte, so the walk
// ends.
constexpr char kReplacementSign[] = "\xEF\xBF\xBD";    // U+FFFD
constexpr char kNewlineSign[] = "\xE2\x90\xA4";        // U+2424
constexpr char kDeleteSign[] = "\xE2\x90\xA1";         // U+2421

void appendControlPicture(std::string& out, unsigned char control)
{
    // U+2400 + control: E2 90 80 + control.
    out += "\xE2\x90";
    out.push_back(char(0x80 + control));
}

} // namespace

PString VisibleText(const char* text)
{
    if (text == nullptr)
        return PString();
    // The text ends at its first zero byte, so U+2400 never appears.
    const std::string_view bytes(text, std::strlen(text));
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Tested before the control range, which would turn a line feed into U+240A instead.
        if (byte == '\n') {
            out += kNewlineSign;
            ++i;
        } else if (byte < 0x20) {
            appendControlPicture(out, byte);
            ++i;
        } else if (byte == 0x7F) {
            out += kDeleteSign;
            ++i;
        } else if (const size_t length = platform::Utf8SequenceLength(bytes, i); length != 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // Only one byte is skipped, so the next one gets its own chance to begin a character.
            out += kReplacementSign;
            ++i;
        }
    }
    return PString(out.c_str());
}
