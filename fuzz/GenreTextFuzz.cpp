// Fuzzes genre texts: the result is the text itself, or the name of a genre that a "(n)" in
// the text (one to three digits) refers to.
#include <string>

#include "extract/GenreNames.h"

namespace {

// Whether some "(" followed by one to three digits and ")" in the text gives a genre of
// that name.
bool refersTo(const std::string& text, const std::string& name)
{
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
        int32 number = 0;
        size_t at = open + 1;
        while (at < text.size() && at - open <= 3 && text[at] >= '0' && text[at] <= '9')
            number = number * 10 + (text[at++] - '0');
        if (at > open + 1 && at < text.size() && text[at] == ')' && GenreName(number) != nullptr && name == GenreName(number))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeGenreText(text.c_str());
    const std::string given = text.c_str();
    if (decoded != given && !refersTo(given, decoded))
        __builtin_trap();
    return 0;
}
