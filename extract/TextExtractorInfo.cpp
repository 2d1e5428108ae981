// The text module's records: "Text Extractor" with its byte count, and "Text Metadata
// Extractor".
#include "extract/ExtractorModules.h"
#include "extract/TextExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

constexpr char kTextMasks[] = "*.txt;*.bat;*.cmd;*.cmd.bak;*.sh;*.rtf;*.c;*.h;*.cpp;*.hpp;*.log";

ExtractorOption sTextExtractorOptions[] = {
    {"VALUEEDIT;Number of bytes to cache;0;4000;1;10;%d;bytes",
        "Select the number of bytes to cache from the beginning of the file.\nSet to 0 to disable caching of text files.",
        1, 1, kOptionInteger, {.integer = 256}},
    {},
};

// Versions 2.0.0: 1.0.0 counted UTF-16 lines and words on bytes and words not as wc does, and
// kept byte-order marks and Windows-1252 bytes in the beginning. Older stamps are extracted again.
PlimoExtractorInfo sTextExtractors[] = {
    {"Text Extractor", nullptr, "Caches the beginning of text files (set 'number of bytes' to 0 to disable)", nullptr,
        kTextMasks, kContentExtractor, 0x00020000, {.content = ExtractTextContent}, sTextExtractorOptions},
    {"Text Metadata Extractor", nullptr, "Extracts {Lines}, {Words} from text files", "Lines: {Lines}|Words: {Words}",
        kTextMasks, kMetadataExtractor, 0x00020000, {.metadata = ExtractTextMetadata}, nullptr},
    {},
};

} // namespace

ExtractorOption* TextExtractorOptions()
{
    return sTextExtractorOptions;
}

PlimoExtractorInfo* GetTextExtractorInfo()
{
    return sTextExtractors;
}
