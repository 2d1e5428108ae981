// Fuzzes the look-alike file-name encoding: decoding any text is safe, encoded names hold no
// character a file name cannot have, and a name without look-alikes survives the round trip
// (control bytes become '_').
#include <cstring>
#include <string>

#include "core/PString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const PString name(bytes.c_str());
    const PString decoded = name.DecodeFileNameChars();
    const PString encoded = name.EncodeAllFileNameChars();
    if (encoded.HasIllegalFileNameChars())
        __builtin_trap();
    for (const char* p = encoded.String(); *p != 0; ++p) {
        if (static_cast<unsigned char>(*p) < 32)
            __builtin_trap();
    }
    if (decoded.EqualsString(name)) {
        std::string expected = name.String();
        for (char& byte : expected) {
            if (static_cast<unsigned char>(byte) < 32)
                byte = '_';
        }
        if (std::strcmp(encoded.DecodeFileNameChars().String(), expected.c_str()) != 0)
            __builtin_trap();
        if (std::strcmp(name.EncodeFileNameChars().DecodeFileNameChars().String(), expected.c_str()) != 0)
            __builtin_trap();
    }
    (void)name.SafeFileName();
    (void)name.ParentPath();
    (void)name.LeafName();
    (void)name.PathRoot();
    (void)name.Unquoted();
    return 0;
}
