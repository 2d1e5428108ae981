// A context tree with bound preferences is saved to a settings file and read back by a
// fresh process, which loads the same values.
#include <gtest/gtest.h>

#include <string>

#include "core/PMessage.h"
#include "core/SettingsFile.h"
#include "tests/core/SettingsTreeFixture.h"
#include "tests/support/TempFolder.h"

TEST(ContextSettings, BoundPreferencesSurviveASettingsFileAndAFreshProcess)
{
    testing_support::TempFolder temp;
    const std::string path = temp / "Settings/settings";
    std::string written;
    {
        PMessage settings;
        auto* app = new Context(&settings, "app", false, 50);
        auto* browser = new BrowserPrefs(app);
        auto* tree = new TreePrefs(browser);
        // Defaults first, then the user's changes.
        EXPECT_EQ(browser->maxTabWidth, 180);
        EXPECT_STREQ(tree->folder.String(), "/");
        browser->maxTabWidth = 240;
        browser->columns[0] = 3;
        browser->columns[1] = -7;
        browser->columns[2] = 1 << 20;
        browser->zoom = 1.25f;
        browser->soundfont.SetTo("/usr/share/sounds/sf2/FluidR3_GM.sf2");
        std::snprintf(browser->ffmpeg, sizeof(browser->ffmpeg), "%s", "/opt/ffmpeg/bin/ffmpeg");
        browser->sortTagged = 1;
        browser->frames[0] = PRect(10, 20, 630, 470);
        browser->frames[1] = PRect(-5, 0, 5, 8);
        tree->lastVisit = 1LL << 45;
        tree->folder.SetTo("/home/me/Samples/Drums");
        app->SaveState(&settings);
        ASSERT_EQ(WriteSettingsFile(path.c_str(), settings), P_OK);
        written = browser->Describe() + tree->Describe();
        app->ReleaseReference();
    }
    EXPECT_NE(written.find("max_tab_width=240\n"), std::string::npos);

    int status = -1;
    const std::string read = testing_support::RunCommand({PLIMO_SETTINGS_TREE_READER, path}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, written);

    // A file that is not there gives the reader nothing to build on.
    testing_support::RunCommand({PLIMO_SETTINGS_TREE_READER, temp / "missing"}, &status);
    EXPECT_NE(status, 0);
}
