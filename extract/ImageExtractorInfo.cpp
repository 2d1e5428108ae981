// The image module's records: "Image Extractor" with its thumbnail height, and "Image
// Metadata Extractor".
#include "extract/ExtractorModules.h"
#include "extract/ImageExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

constexpr char kImageMasks[] = "*.jpg;*.jpeg;*.png;*.tga;*.bmp;*.psd;*.gif;*.hdr;*.pic;*.pnm";

ExtractorOption sImageExtractorOptions[] = {
    {"VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines",
        "Select the vertical resolution of the cached thumbnail image.", 1, 1, kOptionInteger, {.integer = 128}},
    {},
};

// Versions 2.0.0: thumbnails written by 1.0.0 were not turned upright by the photo's EXIF
// orientation, and an empty EXIF make or model was joined with " - ". Older stamps are extracted again.
PlimoExtractorInfo sImageExtractors[] = {
    {"Image Extractor", nullptr, "Extracts thumbnail image", nullptr, kImageMasks, kContentExtractor, 0x00020000,
        {.content = ExtractImageContent}, sImageExtractorOptions},
    {"Image Metadata Extractor", nullptr,
        "Extracts {Format}, {Resolution}, {Width}, {Height}, {Channels} from image files, and all EXIF data from JPEGs",
        "Resolution: {Resolution}|Color Channels: {Channels}", kImageMasks, kMetadataExtractor, 0x00020000,
        {.metadata = ExtractImageMetadata}, nullptr},
    {},
};

} // namespace

ExtractorOption* ImageExtractorOptions()
{
    return sImageExtractorOptions;
}

PlimoExtractorInfo* GetImageExtractorInfo()
{
    return sImageExtractors;
}
