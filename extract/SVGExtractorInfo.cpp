// The SVG module's records: "SVG Extractor" with its thumbnail height, and "SVG Metadata
// Extractor".
#include "extract/ExtractorModules.h"
#include "extract/SVGExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

ExtractorOption sSVGExtractorOptions[] = {
    {"VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines",
        "Select the vertical resolution of the cached thumbnail image.", 1, 1, kOptionInteger, {.integer = 128}},
    {},
};

// The metadata record's version 2.0.0: sizes written by 1.0.0 ignored units and percentages
// ("2in" gave 2). Older stamps are extracted again; the thumbnails did not change.
PlimoExtractorInfo sSVGExtractors[] = {
    {"SVG Extractor", nullptr, "Extracts thumbnail image", nullptr, "*.svg", kContentExtractor, 0x00010000,
        {.content = ExtractSVGContent}, sSVGExtractorOptions},
    {"SVG Metadata Extractor", nullptr, "Extracts {Width}, {Height}, {Version} from scalable vector graphics files",
        "Width: {Width}|Height: {Height}", "*.svg", kMetadataExtractor, 0x00020000, {.metadata = ExtractSVGMetadata},
        nullptr},
    {},
};

} // namespace

ExtractorOption* SVGExtractorOptions()
{
    return sSVGExtractorOptions;
}

PlimoExtractorInfo* GetSVGExtractorInfo()
{
    return sSVGExtractors;
}
