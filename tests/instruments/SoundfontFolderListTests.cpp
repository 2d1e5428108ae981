// The soundfont folder list of the built-in silent output (and of the synthesiser) from
// several threads at once: every folder gets one index whoever adds it first, and a folder
// looked up early stays where it was while the list grows.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "music/instruments/InstrumentOutput.h"

TEST(SoundfontFolderList, ThreadsAddingAndLookingUpAgreeOnEveryIndex)
{
    SilentInstrumentOutput output;
    const int32 first = output.AddSoundfontFolder("/sf/0", false);
    ASSERT_EQ(first, 0);
    const PString* firstFolder = output.SoundfontFolderAt(first);
    ASSERT_NE(firstFolder, nullptr);

    constexpr int kThreads = 4;
    constexpr int kFolders = 300;
    std::vector<std::vector<int32>> indexes(kThreads, std::vector<int32>(kFolders, -2));
    std::vector<int> wrongLookups(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            // Each thread adds the same folders, half of them in the opposite order.
            for (int n = 0; n < kFolders; n++) {
                const int folder = t % 2 == 0 ? n : kFolders - 1 - n;
                const std::string path = "/sf/" + std::to_string(folder);
                const int32 index = output.AddSoundfontFolder(path.c_str(), false);
                indexes[size_t(t)][size_t(folder)] = index;
                const PString* listed = output.SoundfontFolderAt(index);
                if (listed == nullptr || path != listed->String())
                    wrongLookups[size_t(t)]++;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<bool> taken(kFolders, false);
    for (int folder = 0; folder < kFolders; folder++) {
        const int32 index = indexes[0][size_t(folder)];
        ASSERT_GE(index, 0);
        ASSERT_LT(index, kFolders);
        EXPECT_FALSE(taken[size_t(index)]) << "two folders got index " << index;
        taken[size_t(index)] = true;
        for (int t = 1; t < kThreads; t++)
            EXPECT_EQ(indexes[size_t(t)][size_t(folder)], index) << "folder " << folder;
    }
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(wrongLookups[size_t(t)], 0) << "thread " << t;
    EXPECT_EQ(output.SoundfontFolderAt(kFolders), nullptr);
    EXPECT_EQ(output.AddSoundfontFolder("/sf/7", true), -1);
    // The first folder was never moved by the growth.
    EXPECT_EQ(output.SoundfontFolderAt(first), firstFolder);
    EXPECT_STREQ(firstFolder->String(), "/sf/0");
}
