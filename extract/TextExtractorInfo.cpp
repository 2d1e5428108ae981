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

PlimoExtractorInfo sTextExtractors[] = {
    {"Text Extractor", nullptr, "Caches the beginning of text files (set 'number of bytes' to 0 to disable)", nullptr,
        kTextMasks, kContentExtractor, 0x00010000, {.content = ExtractTextContent}, sTextExtractorOptions},
    {"Text Metadata Extractor", nullptr, "Extracts {Lines}, {Words} from text files", "Lines: {Lines}|Words: {Words}",
        kTextMasks, kMetadataExtractor, 0x00010000, {.metadata = ExtractTextMetadata}, nullptr},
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
