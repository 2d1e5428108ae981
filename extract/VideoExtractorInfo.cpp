// The video module's records: "Video Extractor" with its thumbnail height and time, and
// "Video Metadata Extractor".
#include "extract/ExtractorModules.h"
#include "extract/VideoExtractors.h"
#include "files/PlimoExtractorInfo.h"

namespace {

// Holds the static tables that describe the video module's two extractors. Both records share this
// mask list, and each carries the function that does its work. ExtractVideoContent reads the
// options from the same table on every run, so a changed value counts from the next run.
constexpr char kVideoMasks[] =
    "*.asf;*.avi;*.flv;*.gxf;*.mov;*.mp4;*.mkv;*.mpg;*.mpeg;*.m2p;*.m2t;*.m4v;*.mxf;*.ps;*.ts;*.tsv;*.wmv;*.aac";

// ExtractVideoContent takes entries by position, 0 as the height and 1 as the time; the values
// here give ffmpeg scale=-1:128 and 00:00:00.
ExtractorOption sVideoExtractorOptions[] = {
    {"VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines",
        "Select the vertical resolution of the cached thumbnail image.", 1, 1, kOptionInteger, {.integer = 128}},
    {"VALUEEDIT;Thumbnail time;0;300;1;1;%d;seconds", "Select the time offset for thumbnail extraction.", 2, 1,
        kOptionInteger, {.integer = 0}},
    {},
};

// The function member that is set has to match the kind named before it.
PlimoExtractorInfo sVideoExtractors[] = {
    {"Video Extractor", nullptr, "Extracts thumbnail image", nullptr, kVideoMasks, kContentExtractor, 0x00010000,
        {.content = ExtractVideoContent}, sVideoExtractorOptions},
    {"Video Metadata Extractor", nullptr,
        "Extracts {Video Format}, {Audio Format}, {Resolution}, {Width}, {Height}, {Duration}, {Sample Rate} and dozens "
        "of other metadata from video files",
        "Video: {Video Format}|Audio: {Audio Format}", kVideoMasks, kMetadataExtractor, 0x00010000,
        {.metadata = ExtractVideoMetadata}, nullptr},
    {},
};

} // namespace

ExtractorOption* VideoExtractorOptions()
{
    return sVideoExtractorOptions;
}

PlimoExtractorInfo* GetVideoExtractorInfo()
{
    return sVideoExtractors;
}
