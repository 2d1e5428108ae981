// Fuzzes the text module: the beginning of any bytes fits its limit and is UTF-8; the counts
// stay within what the bytes allow and do not change when the bytes arrive in pieces, in
// each of the forms a text can take.
#include <cstdint>
#include <string>

#include "extract/TextExtractors.h"
#include "platform/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const size_t limit : {size, size / 2, size_t(3), 3 * size}) {
        for (const bool more : {false, true}) {
            const std::string text = TextBeginning(data, size, limit, more);
            if (text.size() > limit || !platform::IsValidUtf8(text))
                __builtin_trap();
        }
    }

    for (const TextForm form : {TextForm::kUTF8, TextForm::kWindows1252, TextForm::kUTF16LittleEndian, TextForm::kUTF16BigEndian}) {
        TextCounter whole(form);
        whole.Add(data, size);
        TextCounter pieces(form);
        pieces.Add(data, size / 3);
        pieces.Add(data + size / 3, size - size / 3);
        if (whole.Lines() != pieces.Lines() || whole.Words() != pieces.Words())
            __builtin_trap();
        if (whole.Lines() < 1 || whole.Lines() > int64(size) + 1 || whole.Words() > int64(size + 1) / 2)
            __builtin_trap();
    }
    return 0;
}
