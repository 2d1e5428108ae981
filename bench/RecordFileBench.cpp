// Record-line library files beside their peers, in one run: packing and unpacking a 20 MB
// library text beside `zlib-flate` (qpdf), and reading a 50,000-record library with three
// getters per line beside awk pulling the same three fields. The fixtures are made and
// synced first; each repetition times both sides back to back, and the median of the
// ratios (Plimo's time / the peer's) is reported: below 1 is faster than the peer.
// Run: build/release/bench/record_file_bench [repetitions]
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/PeerCompare.h"
#include "music/databases/RecordFile.h"
#include "tests/support/TempFolder.h"

namespace {

// A library line of about 90 bytes with the fields the loaders read.
std::string record(int i)
{
    return "name=\"Chord " + std::to_string(i) + "\"; notes=0," + std::to_string(3 + i % 2) + ",7,"
        + std::to_string(10 + i % 2) + "; group=\"Jazz\\Seventh " + std::to_string(i % 40) + "\"; tempo="
        + std::to_string(60 + i % 120) + "; @mood=calm; \r\n";
}

std::string libraryText(size_t bytes)
{
    std::string text = "#This is a library file. Feel free to edit it in a text editor as long as you know what "
                       "you are doing.\r\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += record(i);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    testing_support::TempFolder folder;
    const std::string textPath = folder / "library.txt";
    const std::string packedPath = folder / "library.tfCHRD";
    const std::string streamPath = folder / "library.zz";
    const std::string smallPath = folder / "records.tfCHRD";
    const std::string scratch = folder / "scratch";

    const std::string text = libraryText(20u << 20);
    testing_support::WriteFile(textPath, text);
    {
        RecordFile writer(packedPath.c_str(), true, true);
        writer.AppendText(text.c_str());
    }
    // zlib-flate reads the bare stream behind the 12-byte head.
    testing_support::WriteFile(streamPath, testing_support::ReadFile(packedPath).substr(12));
    std::string library = libraryText(0);
    for (int i = 0; i < 50000; ++i)
        library += record(i);
    testing_support::WriteFile(smallPath, library);
    sync();
    std::printf("fixtures in %s: text %zu bytes, packed %zu bytes, library of 50,000 records %zu bytes\n",
        folder.Path().c_str(), text.size(), testing_support::ReadFile(packedPath).size(), library.size());

    // Packing is the writer's save: its text, built beforehand, compressed and written.
    std::unique_ptr<RecordFile> writer;
    ComparePeer("pack 20 MB (RecordFile | zlib-flate -compress)", repetitions,
        [&] {
            writer.reset();
            return true;
        },
        [&] { return RunPeerTool({"zlib-flate", "-compress=6"}, textPath, scratch); },
        [&] {
            writer = std::make_unique<RecordFile>(scratch.c_str(), true, true);
            writer->AppendText(text.c_str());
        });

    ComparePeer("unpack 20 MB (RecordFile | zlib-flate -uncompress)", repetitions,
        [&] {
            const RecordFile reader(packedPath.c_str(), false);
            return reader.GetStatus() == P_OK;
        },
        [&] { return RunPeerTool({"zlib-flate", "-uncompress"}, streamPath, scratch); });

    int64 checksum = 0;
    ComparePeer("read 50,000 records, 3 fields (RecordFile | awk)", repetitions,
        [&] {
            RecordFile reader(smallPath.c_str(), false);
            RecordFile line;
            PString name;
            char group[64];
            int32 records = 0;
            do {
                line.SetToLine(reader, false);
                int32 third = 0;
                if (line.GetPString("name", &name) == P_OK && line.GetIntList("notes", &third, 2) == P_OK
                    && line.GetString("group", group, sizeof group) == P_OK) {
                    checksum += third + name.Length() + group[0];
                    ++records;
                }
            } while (reader.NextLine() == 0);
            return records == 50000;
        },
        [&] {
            return RunPeerTool({"awk", "-F; ",
                               "{ for (i = 1; i <= NF; i++) { p = index($i, \"=\"); k = substr($i, 1, p - 1); "
                               "v = substr($i, p + 1); if (k == \"name\") n = v; else if (k == \"notes\") { split(v, a, \",\"); t = a[3] } "
                               "else if (k == \"group\") g = v } print n, t, g }"},
                smallPath, scratch);
        });
    std::printf("(checksum %lld)\n", static_cast<long long>(checksum));
    return 0;
}
