// The settings view of the real program on an Xvfb server, started as a user starts it
// ("plimo '#settings'" with a fresh home): each of its pages shown by a click on its tab;
// on Preferences and User Interface, xdotool clicks and typing whose effects reach the
// settings file when the program quits and the view of the next start. Screenshots are
// saved beside the test program (settings_*.png) for a person to look at.
//
// The points clicked are window points of the view as this program lays it out in a
// 1100 x 900 window on a 1280 x 1024 screen with the default theme and font size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/SettingsFile.h"
#include "draw/UIColorManager.h"
#include "tests/app/LargeSoundfont.h"
#include "tests/app/ProgramX11Test.h"

namespace {

constexpr int kWidth = 1100;
constexpr int kHeight = 900;
// The first start opens a window on the drives beside the one the argument asks for.
constexpr size_t kFirstStartWindows = 2;
// A later start without arguments brings back the settings window that was left.
constexpr size_t kRestartWindows = 1;

using Point = WindowPoint;

// The tabs of the settings view, in their order.
struct Tab {
    const char* name;
    Point at;
};
const Tab kTabs[] = {{"preferences", {45, 30}}, {"extractors", {123, 30}}, {"file_types", {195, 30}},
    {"audio", {255, 30}}, {"user_interface", {327, 30}}, {"keyboard_shortcuts", {437, 30}}, {"about", {523, 30}}};
constexpr int kPreferencesTab = 0;
constexpr int kUserInterfaceTab = 4;

// The Preferences page with every section expanded.
constexpr Point kCachingSectionTriangle{17, 78};
constexpr Point kAutoSIButton{276, 353};
constexpr Point kFolderWaitSelector{280, 490};
constexpr Point kHelpNoButton{242, 767};
constexpr Point kSoundfontField{400, 813};
constexpr Point kFfmpegField{400, 859};
// Beside the soundfont field, where its status line shows while a soundfont loads.
constexpr int kStatusLeft = 900, kStatusRight = 1075;
// Where the error message of the soundfont row shows.
constexpr int kMessageLeft = 400, kMessageTop = 420, kMessageRight = 700, kMessageBottom = 480;
// The page's list from its first row to its last.
constexpr int kListTop = 70, kListBottom = 880;

// The User Interface page with every section expanded, then with Colors collapsed.
constexpr Point kThemePopUp{270, 100};
constexpr Point kColorsSectionTriangle{17, 124};
// The rows of "Shapes And Other Properties" and "Font" once Colors is collapsed.
constexpr int kShapeRowsTop = 150, kShapeRowsBottom = 510;
constexpr Point kButtonRoundingPopUp{284, 238};
constexpr Point kFontSize16Button{564, 469};
constexpr uint32 kButtonRoundingToken = 0xB30000;

// Pixels of the rectangle where red stands out, as in the error messages.
int countReddish(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            const uint32_t pixel = picture.At(x, y);
            const int red = int(pixel >> 16), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
            count += red > green + 60 && red > blue + 60 ? 1 : 0;
        }
    }
    return count;
}

class SettingsViewOnX11 : public ProgramX11Test {
protected:
    void SetUp() override
    {
        ProgramX11Test::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(fProgram.Start({"#settings"}, kFirstStartWindows, kWidth, kHeight)) << "no settings window";
    }
};

TEST_F(SettingsViewOnX11, EveryPageShowsInARealWindow)
{
    for (int tab = 0; tab < int(std::size(kTabs)); tab++) {
        SCOPED_TRACE(kTabs[tab].name);
        if (tab != kPreferencesTab)
            click(kTabs[tab].at, "the page's tab");
        EXPECT_TRUE(fProgram.Screenshot(std::string("settings_") + kTabs[tab].name));
    }
    EXPECT_EQ(fProgram.Quit(), 0);
}

// Preferences changed by clicks and typing: the settings file holds the changes after
// quitting, and the next start shows the page as it was left.
TEST_F(SettingsViewOnX11, PreferencesClicksReachTheSettingsFileAndTheNextStart)
{
    click(kHelpNoButton, "\"No\" for popup help");
    // The wait is typed in milliseconds into the selector's own editor.
    typeInto(kFolderWaitSelector, "250");

    // A soundfont that cannot be loaded is named in a message over the page, which fades in
    // once the program has tried the file and goes by itself a few seconds later. The next
    // clicks wait until the page under it shows again: its fading would otherwise pass for
    // their effect.
    const WindowPicture page = fProgram.Grab();
    typeInto(kSoundfontField, "/nonexistent/bad.sf2");
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [](const WindowPicture& picture) {
        return countReddish(picture, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom) > 2000;
    })) << "no error message";
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_soundfont_error"));
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&page](const WindowPicture& picture) {
        return picture.CountDifferent(page, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom) == 0;
    })) << "the error message stays";
    typeInto(kFfmpegField, "/opt/ffmpeg/bin");
    click(kAutoSIButton, "\"Auto SI\" for the size format");
    click(kCachingSectionTriangle, "the Caching section's triangle");
    const WindowPicture left = fProgram.WaitForStill(fProgram.ProgramWindow());
    EXPECT_EQ(countReddish(left, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 0)
        << "the error message stays";
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_changed"));
    ASSERT_EQ(fProgram.Quit(), 0);

    const PMessage context = fProgram.StoredContext();
    EXPECT_EQ(context.GetInt32("pref_enable_help"), 0);
    int64 wait = 0;
    EXPECT_EQ(context.FindInt64("drag_over_folder_wait", &wait), P_OK);
    EXPECT_EQ(wait, 250000);
    EXPECT_STREQ(context.GetString("gm_soundfont"), "/nonexistent/bad.sf2");
    EXPECT_STREQ(context.GetString("ffmpeg_location"), "/opt/ffmpeg/bin");
    EXPECT_EQ(context.GetInt8("size_format"), 2) << "\"Auto SI\" counts in powers of 1000";
    EXPECT_EQ(context.GetInt32("misc_list_caching_state"), 0);
    EXPECT_EQ(context.GetInt32("misc_list_file_list_state"), 1);

    // The next start shows the page as it was left: Caching collapsed, popup help "No",
    // the wait of 250 milliseconds, "Auto SI".
    ASSERT_TRUE(fProgram.Start({}, kRestartWindows, kWidth, kHeight));
    // On a busy machine the page can hold still between the steps of its first drawing: it
    // is given time to come to the look it was left with before being compared.
    fProgram.WaitForPicture(fProgram.ProgramWindow(), [&left](const WindowPicture& picture) {
        return picture.CountDifferent(left, 0, kListTop, kWidth, kListBottom) == 0;
    });
    const WindowPicture restarted = fProgram.WaitForStill(fProgram.ProgramWindow());
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_after_restart"));
    EXPECT_EQ(restarted.CountDifferent(left, 0, kListTop, kWidth, kListBottom), 0);
}

// User Interface changed by clicks: a shape token from its pop-up's menu, the font size
// for the next start; the settings file holds them after quitting.
TEST_F(SettingsViewOnX11, UserInterfaceClicksReachTheSettingsFile)
{
    // No help bubble comes over the rows clicked next.
    click(kHelpNoButton, "\"No\" for popup help");
    click(kTabs[kUserInterfaceTab].at, "the User Interface tab");
    click(kColorsSectionTriangle, "the Colors section's triangle");
    const WindowPicture defaults = fProgram.WaitForStill(fProgram.ProgramWindow());
    // The shape pop-up's menu opens in a window of its own; the keys choose its last item.
    openMenu(kButtonRoundingPopUp);
    EXPECT_TRUE(fProgram.ScreenshotOfScreen("settings_user_interface_shape_menu"));
    chooseWithKeys({"End", "Return"});
    // "Default" of the theme menu brings the rounding back, and its pop-up shows it.
    openMenu(kThemePopUp);
    const WindowPicture rounder = chooseWithKeys({"Home", "Return"});
    EXPECT_EQ(rounder.CountDifferent(defaults, 0, kShapeRowsTop, kWidth, kShapeRowsBottom), 0)
        << "\"Default\" left the shapes as they were";
    openMenu(kButtonRoundingPopUp);
    chooseWithKeys({"End", "Return"});
    click(kFontSize16Button, "the 16 pt button");
    EXPECT_TRUE(fProgram.Screenshot("settings_user_interface_changed"));
    ASSERT_EQ(fProgram.Quit(), 0);

    const PMessage context = fProgram.StoredContext();
    EXPECT_EQ(context.GetInt32("ui_list_colors_state"), 0);
    EXPECT_EQ(context.GetInt32("ui_list_theme_state"), 1);
    float delta = 0;
    EXPECT_EQ(context.FindFloat("font_size_delta", &delta), P_OK);
    EXPECT_EQ(delta, 4.0f);
    PMessage settings;
    ASSERT_EQ(ReadSettingsFile(fProgram.SettingsFile().c_str(), settings), P_OK);
    UIColorManager theme(&settings, nullptr);
    EXPECT_EQ(theme.GetColor(kButtonRoundingToken), 8u) << "the last choice, \"8-Pixel Radius\"";

    // The next start draws with the larger font and rounder buttons.
    ASSERT_TRUE(fProgram.Start({}, kRestartWindows, kWidth, kHeight));
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_16pt"));
}

// A soundfont is read on a job thread while the page goes on drawing: a soundfont that is a
// pipe no program writes to yet holds its load up while "Loading soundfont..." shows beside
// the field and a section folds at a click; the pipe ended empty, the page tells that it
// could not be loaded. A soundfont of 30 MB then loads without a message.
TEST_F(SettingsViewOnX11, ASoundfontLoadsWhileThePageGoesOnDrawing)
{
    const std::string pipe = fProgram.Home() / "pipe.sf2";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string big = fProgram.Home() / "big.sf2";
    const bool haveBig = WriteLargeSoundfont(kInstalledSoundfont, big, size_t(30) << 20);

    fProgram.MoveTo(kWidth + 100, kHeight / 2);
    const WindowPicture page = fProgram.WaitForStill(fProgram.ProgramWindow());
    typeInto(kSoundfontField, pipe);
    fProgram.MoveTo(kWidth + 100, kHeight / 2);
    const WindowPicture loading = fProgram.WaitForStill(fProgram.ProgramWindow());
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_soundfont_loading"));
    EXPECT_GT(loading.CountDifferent(page, kStatusLeft, kSoundfontField.y - 10, kStatusRight, kSoundfontField.y + 10), 0)
        << "nothing says that the soundfont loads";
    // The section folds while the soundfont still loads: its rows go.
    const WindowPicture folded = click(kCachingSectionTriangle, "the Caching section's triangle");
    EXPECT_GT(folded.CountDifferent(loading, 0, kListTop, kWidth, kListBottom), 0);
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_soundfont_loading_folded"));
    EXPECT_EQ(countReddish(folded, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 0)
        << "a message came before the soundfont was read";
    click(kCachingSectionTriangle, "the Caching section's triangle");
    fProgram.MoveTo(kWidth + 100, kHeight / 2);
    const WindowPicture unfolded = fProgram.WaitForStill(fProgram.ProgramWindow());

    // Each opening of the pipe for writing, closed at once, ends a read of it empty.
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&pipe](const WindowPicture& picture) {
        const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        return countReddish(picture, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom) > 2000;
    })) << "no message that the soundfont could not be loaded";
    // The message goes by itself; the page under it shows again.
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&unfolded](const WindowPicture& picture) {
        return picture.CountDifferent(unfolded, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom) == 0;
    })) << "the error message stays";

    if (!haveBig)
        GTEST_SKIP() << "no General MIDI soundfont installed to make a big one from";
    typeInto(kSoundfontField, big);
    fProgram.MoveTo(kWidth + 100, kHeight / 2);
    // Loaded, the status beside the field is empty again: the row looks as it did before
    // anything was typed but for the path.
    EXPECT_TRUE(fProgram.WaitForPicture(fProgram.ProgramWindow(), [&](const WindowPicture& picture) {
        return picture.CountDifferent(page, kStatusLeft, kSoundfontField.y - 10, kStatusRight, kSoundfontField.y + 10) == 0;
    }, 60000)) << "the load never ended";
    const WindowPicture loaded = fProgram.WaitForStill(fProgram.ProgramWindow());
    EXPECT_TRUE(fProgram.Screenshot("settings_preferences_soundfont_loaded"));
    EXPECT_EQ(countReddish(loaded, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 0)
        << "the 30 MB soundfont was not taken";
    ASSERT_EQ(fProgram.Quit(), 0);
    EXPECT_STREQ(fProgram.StoredContext().GetString("gm_soundfont"), big.c_str());
}

} // namespace
