// Fuzzes reading time signatures from stored words: every read either refuses the word and
// leaves the signature as it was, or takes the two bytes, which write back as the same word
// (a negative denominator as 0xFF); the texts of whatever was read are safe to make.
#include <cstring>

#include "core/PBuffer.h"
#include "core/PString.h"
#include "core/Signature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    Signature signature{9, 2};
    while (buffer.Remaining() > 0) {
        const int32 start = buffer.Position();
        const Signature before = signature;
        if (signature.Read(buffer) != P_OK) {
            if (signature != before)
                __builtin_trap();
            continue;
        }
        PBuffer written;
        signature.Write(written);
        uint8 expected[4];
        std::memcpy(expected, data + start, 4);
        if (int8(expected[1]) < 0)
            expected[1] = 0xFF;
        expected[2] = 0;
        if (written.Position() != 4 || std::memcmp(written.Data(), expected, 4) != 0)
            __builtin_trap();
        PString text, numerator, denominator;
        signature.ToText(text);
        signature.NumeratorText(numerator);
        signature.DenominatorText(denominator);
        if (signature.IsValid() != !text.Equals("-/-"))
            __builtin_trap();
        const int32 code = signature.GetDenominatorCode();
        if (code < 0 || code > 5)
            __builtin_trap();
    }
    return 0;
}
