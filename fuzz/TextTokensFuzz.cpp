// Fuzzes the tokenizer: tokens, integers, floats, blanks and lines taken from any text.
// Every step leaves a tail of what was there, and the reading always comes to an end.
#include <cstring>
#include <string>

#include "core/PString.h"

namespace {

bool isTailOf(const PString& rest, const std::string& before)
{
    const size_t length = std::strlen(rest.String());
    return length <= before.size() && before.compare(before.size() - length, length, rest.String()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the flags; the rest is the text, cut at its first zero.
    const uint8_t flags = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    PString text(bytes.c_str());

    for (int steps = 0; !text.IsEmpty(); ++steps) {
        if (steps > int(size) * 4 + 8)
            __builtin_trap(); // no step may stall
        const std::string before = text.String();
        switch ((flags + steps) % 4) {
        case 0:
            text.TakeToken(flags & 0x10, flags & 0x20);
            break;
        case 1:
            text.TakeInteger();
            break;
        case 2:
            text.TakeFloat();
            break;
        case 3:
            text = text.SkipBlanks(flags & 0x40);
            break;
        }
        if (!isTailOf(text, before))
            __builtin_trap();
        // Nothing matched this round: move on a line, or a byte when there is no line break.
        if (before == text.String()) {
            const PString next = text.NextLine();
            text = next.IsEmpty() && text.Length() > 0 ? PString(text.String() + 1) : next;
        }
    }
    return 0;
}
