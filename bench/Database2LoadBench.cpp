// Loading engine libraries beside `find DIR -type f -exec cat {} +` reading the same bytes,
// in one run: a folder tree of 2,000 files holding 20,000 records in nested groups, and one
// file of 20,000 record lines. The fixtures are made and synced first; each repetition
// times both sides back to back and the median ratio (Plimo's time / the peer's) is
// reported. Goal: at most 3.
// Run: build/release/bench/database2_load_bench [repetitions]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    testing_support::TempFolder folder;
    const std::string tree = folder / "tree";
    const std::string single = folder / "single";
    std::filesystem::create_directories(single);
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
    std::string text = kHeader;
    for (int i = 0; i < 20000; ++i)
        text += record(i);
    testing_support::WriteFile(single + "/All.tfCHRD", text);
    sync();
    std::printf("fixtures in %s: 2,000 files of 10 records, one file of 20,000 records (%zu bytes)\n",
        folder.Path().c_str(), text.size());

    // The library is made and freed outside the timed load.
    std::unique_ptr<TestLibrary> db;
    auto fresh = [&] { db = std::make_unique<TestLibrary>(); };
    ComparePeer("load 2,000 files, 20,000 records (Load | find+cat)", repetitions,
        [&] {
            db->Load(tree.c_str(), "*.tfCHRD", 0);
            return db->CountRecords() == 20000;
        },
        [&] { return RunPeerTool({"find", tree, "-type", "f", "-exec", "cat", "{}", "+"}, "/dev/null", "/dev/null"); },
        fresh);
    ComparePeer("load one file of 20,000 records (Load | find+cat)", repetitions,
        [&] {
            db->Load(single.c_str(), "*.tfCHRD", 0);
            return db->CountRecords() == 20000;
        },
        [&] { return RunPeerTool({"find", single, "-type", "f", "-exec", "cat", "{}", "+"}, "/dev/null", "/dev/null"); },
        fresh);
    return 0;
}
