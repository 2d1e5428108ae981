// A tag writer killed at random moments, in a child process, over a 100 MB file: the file is
// always either the original or the complete new one, byte for byte.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "TagBytes.h"
#include "extract/MP3MetadataWriter.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace tag_bytes;
namespace fs = std::filesystem;

constexpr size_t kAudioSize = 100 << 20;

void writeLargeFile(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << Tag(4, 0, Frame4("TIT2", std::string("\x03Old", 4)) + Frame4("TPE1", std::string("\x03" "Artist", 7)), 500);
    std::vector<uint64> block(1 << 17);
    uint64 state = 0x9E3779B97F4A7C15ull;
    for (size_t written = 0; written < kAudioSize; written += block.size() * 8) {
        for (uint64& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 8));
    }
}

// False also when either file is missing.
bool sameBytes(const std::string& a, const std::string& b)
{
    std::error_code errorA, errorB;
    if (fs::file_size(a, errorA) != fs::file_size(b, errorB) || errorA || errorB)
        return false;
    std::ifstream inA(a, std::ios::binary), inB(b, std::ios::binary);
    std::vector<char> blockA(1 << 20), blockB(1 << 20);
    while (inA && inB) {
        inA.read(blockA.data(), std::streamsize(blockA.size()));
        inB.read(blockB.data(), std::streamsize(blockB.size()));
        if (inA.gcount() != inB.gcount() || std::memcmp(blockA.data(), blockB.data(), size_t(inA.gcount())) != 0)
            return false;
    }
    return true;
}

void removeTemporaryFiles(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("."))
            fs::remove(entry.path());
    }
}

TEST(ID3v2Kill, AKilledWriterLeavesTheOldFileOrTheNewOne)
{
    testing_support::TempFolder folder;
    const std::string original = folder / "original.mp3";
    const std::string expected = folder / "expected.mp3";
    const std::string work = folder / "work.mp3";
    writeLargeFile(original);
    fs::copy_file(original, expected);
    MetadataValue title("Title", int64(0));
    title.type = 0;
    title.value.text = const_cast<char*>("Killed or kept");

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WriteMP3Metadata(expected.c_str(), &title), 0);
    const auto duration = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(sameBytes(original, expected));

    // A loaded machine can finish a write before the kill arrives: a round whose writer
    // got through shortens the window for the next ones, so the kills keep landing inside
    // the writing however busy the machine is.
    std::mt19937 random(30);
    int64 window = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    int killedWhileWriting = 0;
    int keptOriginal = 0;
    for (int round = 0; round < 60 && killedWhileWriting < 10; ++round) {
        fs::copy_file(original, work, fs::copy_options::overwrite_existing);
        const pid_t child = fork();
        if (child == 0)
            _exit(WriteMP3Metadata(work.c_str(), &title) == 0 ? 0 : 1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int64>(0, window)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status))
            ++killedWhileWriting;
        else
            window = std::max<int64>(window / 2, 1);
        const bool isOriginal = sameBytes(work, original);
        keptOriginal += isOriginal ? 1 : 0;
        EXPECT_TRUE(isOriginal || sameBytes(work, expected)) << "round " << round;
        removeTemporaryFiles(folder.Path());
    }
    // The moments fall inside the writing, not only before or after it.
    EXPECT_GE(killedWhileWriting, 10);
    EXPECT_GE(keptOriginal, 1);
}

} // namespace
