// A test of the real program on a private Xvfb server (1600 x 1000) with a window manager,
// so that windows get title bars and can be maximised, and a "Music" folder with a "Loops"
// folder in the program's home. Tests without a server are skipped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/ProgramX11Session.h"

class ProgramOnX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fProgram.Started())
            GTEST_SKIP() << "Xvfb could not be started";
        ASSERT_TRUE(fProgram.StartWindowManager()) << "openbox did not come up";
        fMusic = fProgram.Home() / "Music";
        std::filesystem::create_directories(fMusic + "/Loops");
    }

    ProgramX11Session fProgram{"1600x1000x24"};
    std::string fMusic;
};
