// Fuzzes genre texts: the result is the text itself or the name of the genre that a "(n)" in
// the text refers to.
#include <string>

#include "extract/GenreNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeGenreText(text.c_str());
    const std::string given = text.c_str();
    if (decoded == given)
        return 0;
    for (int32 number = 0; number < 192; ++number) {
        if (decoded == GenreName(number) && given.find("(" + std::to_string(number) + ")") != std::string::npos)
            return 0;
    }
    __builtin_trap();
}
