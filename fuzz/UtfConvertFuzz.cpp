// Fuzzes the UTF-8/UTF-16 converter through PString: any bytes as UTF-8 and as UTF-16; the
// UTF-8 check and the Windows-1252 decoding beside them.
#include <cstring>
#include <string>

#include "core/PString.h"
#include "platform/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // UTF-8 in: valid output always round-trips through UTF-16.
    const std::u16string wide = platform::Utf8ToUtf16(bytes);
    const std::string utf8 = platform::Utf16ToUtf8(wide);
    if (platform::Utf8ToUtf16(utf8) != wide)
        __builtin_trap();

    // Validity: the converter's output is valid, and valid input is exactly what converts
    // unchanged; Windows-1252 text always becomes valid UTF-8, one character per byte.
    if (!platform::IsValidUtf8(utf8) || platform::IsValidUtf8(bytes) != (utf8 == bytes))
        __builtin_trap();
    const std::string western = platform::Windows1252ToUtf8(bytes);
    if (!platform::IsValidUtf8(western) || platform::Utf8ToUtf16(western).size() != size)
        __builtin_trap();

    // Through PString in place: the same as the converter, and valid UTF-8 comes back unchanged.
    PString text(bytes.c_str());
    const std::string before = text.String();
    text.ToWide();
    const std::string after = text.ToUTF8();
    if (after != platform::Utf16ToUtf8(platform::Utf8ToUtf16(before)))
        __builtin_trap();
    if (platform::Utf8ToUtf16(before) == platform::Utf8ToUtf16(after) && utf8 == before && after != before)
        __builtin_trap();

    // UTF-16 in: the raw bytes as code units, with and without a terminator inside.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    PString fromWide(units.c_str(), int32(units.size()));
    fromWide.ToUTF8();
    PString set;
    set.SetFromWide(units.c_str());
    if (std::strcmp(set.String(), fromWide.String()) != 0)
        __builtin_trap();
    return 0;
}
