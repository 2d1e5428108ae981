// Thumbnails of 200 photographs of 2 to 12 megapixels (100 JPEG, 100 PNG) at the default
// height of 128 beside `vipsthumbnail` making the same thumbnails (fit into 512 x 128) of the
// same files in one run, both on one thread (VIPS_CONCURRENCY=1). The pictures are made by
// ImageMagick (fractal plasma, softened like a photograph) and synced before timing; the
// sides alternate after one untimed round of each, and the figure is the median ratio
// (Plimo's time / vipsthumbnail's, below 1 is faster), also for the JPEGs alone.
// Run: build/release/bench/thumbnail_bench [rounds] (imagemagick and libvips-tools from
// scripts/install-deps).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTiming.h"
#include "extract/ImageExtractors.h"
#include "tests/support/TempFolder.h"

namespace {

// Sizes of 2, 4, 6, 8 and 12 megapixels in 4:3.
constexpr int kSizes[][2] = {{1632, 1224}, {2304, 1728}, {2832, 2124}, {3264, 2448}, {4000, 3000}};
constexpr int kCopies = 20;

std::vector<std::string> makePhotos(const testing_support::TempFolder& scratch, const std::string& folder,
    const char* extension)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    for (const auto& size : kSizes) {
        const std::string geometry = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        const std::string source = scratch / ("photo-" + geometry + extension);
        RunOrExit({"convert", "-size", geometry, "-seed", std::to_string(size[0]), "plasma:fractal", "-blur", "0x1.5",
            "-quality", "90", source});
        for (int copy = 0; copy < kCopies; ++copy) {
            files.push_back(folder + "/" + geometry + "-" + std::to_string(copy) + extension);
            std::filesystem::copy_file(source, files.back());
        }
    }
    return files;
}

void thumbnailsOf(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        void* content = nullptr;
        uint32 size = 0;
        if (ExtractImageContent(file.c_str(), &content, &size, nullptr) != 0) {
            std::fprintf(stderr, "no thumbnail of %s\n", file.c_str());
            std::exit(1);
        }
        std::free(content);
    }
}

// vipsthumbnail writes each thumbnail in its own uncompressed format beside the scratch.
void vipsThumbnails(const std::vector<std::string>& files, const std::string& output)
{
    std::vector<std::string> command = {"vipsthumbnail", "--size", "512x128", "-o", output + "/%s.v"};
    command.insert(command.end(), files.begin(), files.end());
    RunOrExit(command);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    setenv("VIPS_CONCURRENCY", "1", 1);
    testing_support::TempFolder scratch;
    const std::vector<std::string> jpegs = makePhotos(scratch, scratch / "jpeg", ".jpg");
    const std::vector<std::string> pngs = makePhotos(scratch, scratch / "png", ".png");
    std::vector<std::string> all = jpegs;
    all.insert(all.end(), pngs.begin(), pngs.end());
    const std::string output = scratch / "vips";
    std::filesystem::create_directories(output);
    sync();

    const struct {
        const char* what;
        const std::vector<std::string>& files;
    } sets[] = {{"200 photographs (100 JPEG, 100 PNG)", all}, {"100 JPEGs alone", jpegs}, {"100 PNGs alone", pngs}};
    for (const auto& set : sets) {
        const std::vector<std::vector<double>> seconds = AlternatingRounds(rounds, {
            [&] { thumbnailsOf(set.files); },
            [&] { vipsThumbnails(set.files, output); },
        });
        std::printf("%-38s plimo %9.1f ms   vipsthumbnail %9.1f ms   ratio %.3f (median of %d rounds; goal at most 1)\n",
            set.what, 1000 * Median(seconds[0]), 1000 * Median(seconds[1]), MedianRatio(seconds[0], seconds[1]), rounds);
    }
    return 0;
}
