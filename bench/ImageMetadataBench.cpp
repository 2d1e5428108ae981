// The image metadata (size, format and EXIF values) of a folder of 1,000 EXIF JPEGs, beside
// one `exiftool -n -s` run over the same folder. The JPEGs are made and synced before timing;
// the sides alternate after one untimed round of each, and the figure is the median of the
// rounds' ratios (Plimo's time / exiftool's).
// Run: build/release/bench/image_metadata_bench [repetitions]
// (imagemagick and libimage-exiftool-perl from scripts/install-deps).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTiming.h"
#include "extract/ImageExtractors.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFiles = 1000;

std::vector<std::string> makeFolder(const testing_support::TempFolder& scratch, const std::string& folder)
{
    const std::string photo = scratch / "photo.jpg";
    RunOrExit({"convert", "-size", "640x480", "plasma:fractal", "-seed", "7", photo});
    RunOrExit({"exiftool", "-q", "-overwrite_original", "-Make=Canon", "-Model=EOS R5", "-ExposureTime=0.008",
        "-FNumber=5.6", "-ISO=400", "-FocalLength=50", "-EXIF:Flash#=25", "-LensInfo=24 70 2.8 4",
        "-DateTimeOriginal=2026:12:17 14:30:05", "-GPSLatitude=48 51 29.6", "-GPSLatitudeRef=N",
        "-GPSLongitude=2 17 40", "-GPSLongitudeRef=E", "-GPSAltitude=35", "-ExifImageWidth=640",
        "-ExifImageHeight=480", photo});
    std::filesystem::create_directory(folder);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(folder + "/photo" + std::to_string(i) + ".jpg");
        std::filesystem::copy_file(photo, files.back());
    }
    sync();
    return files;
}

void extractAll(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        MetadataValue* values = nullptr;
        int32 count = 0;
        if (ExtractImageMetadata(file.c_str(), &values, &count) != 0 || count < 20) {
            std::fprintf(stderr, "no EXIF values from %s\n", file.c_str());
            std::exit(1);
        }
        FreeMetadataValues(values, count);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder scratch;
    const std::string folder = scratch / "photos";
    const std::vector<std::string> files = makeFolder(scratch, folder);

    const std::vector<std::vector<double>> seconds = AlternatingRounds(repetitions, {
        [&] { extractAll(files); },
        [&] { RunOrExit({"exiftool", "-n", "-s", "-q", folder}); },
    });
    std::printf("%-28s %12s %12s\n", "metadata of 1,000 JPEGs", "median ms", "files/s");
    std::printf("%-28s %12.1f %12.0f\n", "plimo", 1000 * Median(seconds[0]), kFiles / Median(seconds[0]));
    std::printf("%-28s %12.1f %12.0f\n", "exiftool -n -s (one run)", 1000 * Median(seconds[1]),
        kFiles / Median(seconds[1]));
    std::printf("median ratio %.3f (plimo / exiftool, %d rounds; goal at most 1)\n",
        MedianRatio(seconds[0], seconds[1]), repetitions);
    return 0;
}
