// Fuzzes the reader of extractor settings files: any bytes are read within their size or
// refused, an option is only ever set on the record's own options, and a file the writer
// makes from the result reads back to the same values.
#include <cstdint>

#include "core/PBuffer.h"
#include "files/ExtractorSettingsFile.h"
#include "files/PlimoExtractorInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExtractorOption options[3] = {
        {"VALUEEDIT;Points;1;100;1;1;%d;", nullptr, 3, 1, kOptionInteger, {.integer = 64}},
        {"VALUEEDIT;Gain;0;1;0.1;0.1;%g;", nullptr, 5, 1, kOptionDouble, {.real = 0.5}},
        {nullptr, nullptr, 0, 0, 0, {.integer = 0}},
    };
    PlimoExtractorInfo record{"Fuzz", nullptr, nullptr, nullptr, "*.wav", kContentExtractor, 0x10000, {}, options};
    PString masks;
    if (!ReadExtractorSettings(record, data, int64(size), masks))
        return 0;
    if (options[2].descriptor != nullptr || options[2].revision != 0)
        __builtin_trap();
    const PString kept(masks);
    record.fileMasks = kept.String();
    PBuffer buffer;
    WriteExtractorSettings(record, buffer);
    ExtractorOption copies[3] = {options[0], options[1], options[2]};
    copies[0].revision = copies[1].revision = 0;
    PlimoExtractorInfo again{"Fuzz", nullptr, nullptr, nullptr, "", kContentExtractor, 0x10000, {}, copies};
    PString againMasks;
    if (!ReadExtractorSettings(again, buffer.Data(), buffer.Position(), againMasks) || !againMasks.Equals(kept.String()))
        __builtin_trap();
    for (int i = 0; i < 2; ++i) {
        if (copies[i].revision != options[i].revision || copies[i].value.integer != options[i].value.integer)
            __builtin_trap();
    }
    return 0;
}
