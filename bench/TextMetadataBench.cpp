// The lines and words of a 100 MB text beside `wc -l -w` (LC_ALL=C) on the same file. The
// text is written and synced before timing; the sides alternate after one untimed round of
// each, and the figure is the median of the rounds' ratios (Plimo's time / wc's).
// Run: build/release/bench/text_metadata_bench [repetitions]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTiming.h"
#include "extract/TextExtractors.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr size_t kTextBytes = 100u * 1000 * 1000;

// Lines of words of varying length, some indented with tabs, some with CR LF breaks.
void writeText(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    std::string line;
    uint32 seed = 12345;
    size_t written = 0;
    while (written < kTextBytes) {
        line.clear();
        if (seed % 7 == 0)
            line += '\t';
        const int words = 3 + int(seed % 11);
        for (int w = 0; w < words; ++w) {
            seed = seed * 1103515245u + 12345u;
            line.append(1 + (seed >> 16) % 9, char('a' + (seed >> 8) % 26));
            line += ' ';
        }
        line += seed % 5 == 0 ? "\r\n" : "\n";
        out << line;
        written += line.size();
    }
}

int64 linesOf(const std::string& path)
{
    MetadataValue* values = nullptr;
    int32 count = 0;
    if (ExtractTextMetadata(path.c_str(), &values, &count) != 0) {
        std::fprintf(stderr, "no counts from %s\n", path.c_str());
        std::exit(1);
    }
    const int64 lines = values[0].value.integer;
    FreeMetadataValues(values, count);
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder scratch;
    const std::string path = scratch / "text.txt";
    writeText(path);
    sync();

    const std::vector<std::vector<double>> seconds = AlternatingRounds(repetitions, {
        [&] { linesOf(path); },
        [&] { RunOrExit({"env", "LC_ALL=C", "wc", "-l", "-w", path}); },
    });
    std::printf("%-28s %12s %12s\n", "lines and words of 100 MB", "median ms", "MB/s");
    std::printf("%-28s %12.1f %12.0f\n", "plimo", 1000 * Median(seconds[0]), 100 / Median(seconds[0]));
    std::printf("%-28s %12.1f %12.0f\n", "wc -l -w", 1000 * Median(seconds[1]), 100 / Median(seconds[1]));
    std::printf("median ratio %.3f (plimo / wc, %d rounds; goal at most 1)\n", MedianRatio(seconds[0], seconds[1]),
        repetitions);
    return 0;
}
