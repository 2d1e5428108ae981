// Loading engine libraries beside the tools that read the same bytes, in one run: a folder
// tree of 2,000 files holding 20,000 records in nested groups beside
// `find DIR -type f -exec cat {} +` (goal: at most 1), and one file of 20,000 record lines
// beside the same command on its folder (goal: at most 3) and beside `cat FILE` alone; then
// single files of 10,000, 100,000 and 1,000,000 lines beside both, to show how the cost
// grows. The fixtures are made and synced first; each repetition times both sides back to
// back and the median ratio (Plimo's time / the peer's) is reported.
// Run: build/release/bench/database2_load_bench [repetitions] [largest single file's records]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/PeerCompare.h"
#include "tests/databases/TestLibrary.h"
#include "tests/support/TempFolder.h"

namespace {

// A library line of about 100 bytes.
std::string record(int i)
{
    return "name=\"Chord " + std::to_string(i) + "\"; notes=0," + std::to_string(3 + i % 2) + ",7,"
        + std::to_string(10 + i % 2) + "; tempo=" + std::to_string(60 + i % 120) + "; @mood=calm; style=\"Swing "
        + std::to_string(i % 7) + "\"; \r\n";
}

const char* const kHeader =
    "#This is a library file. Feel free to edit it in a text editor as long as you know what you are doing.\r\n";

std::string libraryOf(int records)
{
    std::string text = kHeader;
    for (int i = 0; i < records; ++i)
        text += record(i);
    return text;
}

// One round of a load beside its peer; the library is made and freed outside the timing.
void compareLoad(const char* name, int repetitions, const std::string& folder, int records,
    std::vector<std::string> peer)
{
    std::unique_ptr<TestLibrary> db;
    ComparePeer(name, repetitions,
        [&] {
            db->Load(folder.c_str(), "*.tfCHRD", 0);
            return db->CountRecords() == records;
        },
        [&] { return RunPeerTool(peer, "/dev/null", "/dev/null"); },
        [&] { db = std::make_unique<TestLibrary>(); });
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int largest = argc > 2 ? std::max(10000, std::atoi(argv[2])) : 1000000;
    testing_support::TempFolder folder;
    const std::string tree = folder / "tree";
    // 2,000 files of 10 records in 5 x 8 x 5 nested group folders.
    int next = 0;
    for (int file = 0; file < 2000; ++file) {
        const std::string dir = tree + "/Style " + std::to_string(file % 5) + "/Set " + std::to_string(file / 5 % 8)
            + "/Part " + std::to_string(file / 40 % 5);
        std::filesystem::create_directories(dir);
        std::string text = kHeader;
        for (int i = 0; i < 10; ++i)
            text += record(next++);
        testing_support::WriteFile(dir + "/Lib " + std::to_string(file) + ".tfCHRD", text);
    }
    std::vector<int> sizes = {20000};
    for (int size = 10000; size <= largest; size *= 10)
        sizes.push_back(size);
    for (int size : sizes) {
        const std::string single = folder / ("single" + std::to_string(size));
        std::filesystem::create_directories(single);
        testing_support::WriteFile(single + "/All.tfCHRD", libraryOf(size));
    }
    sync();
    std::printf("fixtures in %s: 2,000 files of 10 records; single files of 10,000 to %d records\n",
        folder.Path().c_str(), largest);

    compareLoad("load 2,000 files, 20,000 records (Load | find+cat)", repetitions, tree, 20000,
        {"find", tree, "-type", "f", "-exec", "cat", "{}", "+"});
    for (int size : sizes) {
        const std::string single = folder / ("single" + std::to_string(size));
        const std::string records = "load one file of " + std::to_string(size) + " records";
        // The largest files take long enough that fewer rounds give a steady median.
        const int rounds = size >= 1000000 ? std::min(repetitions, 5) : repetitions;
        compareLoad((records + " (Load | find+cat)").c_str(), rounds, single, size,
            {"find", single, "-type", "f", "-exec", "cat", "{}", "+"});
        compareLoad((records + " (Load | cat)").c_str(), rounds, single, size, {"cat", single + "/All.tfCHRD"});
    }
    return 0;
}
