// A test of the plimo program on a private Xvfb server (see ProgramX11Session) with the
// steps the settings tests take: clicks and typing that wait until the window shows their
// effect, and menus opened by a click and chosen from with keys. The points are window
// points of the program's window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ProgramX11Session.h"

struct WindowPoint {
    int x, y;
};

class ProgramX11Test : public testing::Test {
protected:
    // Skips the test when the server could not start; a derived SetUp returns when
    // IsSkipped() after calling this one.
    void SetUp() override
    {
        if (!fProgram.Started())
            GTEST_SKIP() << "Xvfb could not be started";
    }
    void TearDown() override
    {
        if (fProgram.ProgramWindow() != 0)
            fProgram.Quit();
    }

    // Clicks and waits until the window shows the effect; the picture then. The pointer
    // comes first and the window is let settle, so that what the pointer's arrival redraws
    // (a hovered look, a help bubble) does not pass for the click's effect.
    WindowPicture click(WindowPoint at, const char* what)
    {
        EXPECT_TRUE(fProgram.MoveTo(at.x, at.y));
        const WindowPicture before = fProgram.WaitForStill(fProgram.ProgramWindow());
        EXPECT_TRUE(fProgram.ClickHere(1));
        WindowPicture after = fProgram.WaitForChange(before);
        EXPECT_FALSE(after.pixels.empty()) << what << " changed nothing";
        return after;
    }
    // Clicks a field, replaces its text with the typed one and ends the edit with Return;
    // the picture once the field has taken it.
    WindowPicture typeInto(WindowPoint field, const std::string& text)
    {
        click(field, "a click on the field");
        EXPECT_TRUE(fProgram.Key("ctrl+a"));
        EXPECT_TRUE(fProgram.Type(text));
        const WindowPicture typed = fProgram.WaitForStill(fProgram.ProgramWindow());
        EXPECT_TRUE(fProgram.Key("Return"));
        WindowPicture after = fProgram.WaitForChange(typed);
        EXPECT_FALSE(after.pixels.empty()) << "Return in the field changed nothing";
        return after;
    }
    // Opens a menu by a click and waits until its window is drawn.
    void openMenu(WindowPoint at)
    {
        ASSERT_TRUE(fProgram.Click(at.x, at.y));
        ASSERT_TRUE(fProgram.WaitForShown("menu", 1)) << "no menu";
        fProgram.WaitForStill(fProgram.Screen());
    }
    // Sends keys to the open menu, the last choosing; the picture once the window shows the
    // choice.
    WindowPicture chooseWithKeys(const std::vector<std::string>& keys)
    {
        const WindowPicture before = fProgram.Grab();
        for (const std::string& key : keys)
            EXPECT_TRUE(fProgram.Key(key));
        EXPECT_TRUE(fProgram.WaitForShown("menu", 0)) << "the menu stays";
        WindowPicture after = fProgram.WaitForChange(before);
        EXPECT_FALSE(after.pixels.empty()) << "the choice changed nothing";
        return after;
    }

    ProgramX11Session fProgram;
};
