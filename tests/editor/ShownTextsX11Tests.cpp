// The texts that name what runs on this system, as the real program draws them on an Xvfb
// server: the actions menu's consoles and desktop menu, the help of the desktop's "Open",
// the Trash and the Standard Folders in the tab strip and their menus, the sections in the
// column presets panel, the Preferences and Keyboard Shortcuts rows and the Audio page's
// host APIs. Each step is one row of a table: what the user does, the texts the window then
// shows and the texts of the last version it no longer shows; a screenshot of each step is
// saved beside the test program (shown_texts_*.png) for a person to look at.
//
// The program starts from the files the last version left: a settings file that chose
// "WASAPI Exclusive Mode" and its device, presets of the Standard Folders' and the Trash's
// sections under their stored names ("Windows special folders.columns", "Recycle bin
// items.columns") and a window whose tabs are those lists. The same device and sections are
// chosen, and after quitting the files keep those names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/SettingsFile.h"
#include "files/FolderSettings.h"
#include "platform/AudioOutput.h"
#include "tests/app/DrawnTexts.h"
#include "tests/app/ProgramX11Session.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;
using editor_tests::LastStateFile;
using editor_tests::StateRecord;
using testing_support::WriteFile;

constexpr int kWidth = 1100;
constexpr int kHeight = 760;
constexpr int kPatience = 60000;
constexpr const char* kStoredHostApi = "WASAPI Exclusive Mode";

// A program that only says it ran: a terminal, sudo or pwsh the menu looks for; an opener
// that finds no application (xdg-open's exit status 3).
void writeProgram(const std::string& path, int exitStatus)
{
    WriteFile(path, "#!/bin/sh\nexit " + std::to_string(exitStatus) + "\n");
    chmod(path.c_str(), 0755);
}

// A section's columns as the last version stored them: Name and a tag column of its own.
void writeSectionPreset(const std::string& folder, const char* section, const char* tag)
{
    fs::create_directories(folder);
    FolderSettings preset(section);
    preset.headers.AddHeader(FileHeaders::kName, nullptr, 0, false)->width = 220;
    preset.headers.AddHeader(FileHeaders::kCustomTag, tag, 0x01, false)->width = 120;
    PBuffer buffer;
    preset.Write(buffer);
    ASSERT_EQ(buffer.WriteToFile((folder + "/" + section + ".columns").c_str()), P_OK);
}

// The tag columns of a stored preset, in order.
std::vector<std::string> presetTags(const std::string& path)
{
    PBuffer buffer;
    std::vector<std::string> tags;
    FolderSettings preset;
    if (buffer.ReadFromFile(path.c_str()) != P_OK || preset.Read(buffer) != P_OK)
        return tags;
    for (const FileHeaders::FileHeader* column : preset.headers)
        if (column->kind == FileHeaders::kCustomTag)
            tags.emplace_back(column->tagName);
    return tags;
}

// The name of the audio device the program finds first, as the settings store it.
std::string firstAudioDevice()
{
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    platform::SetAudioOutput(nullptr);
    platform::AudioDeviceInfo info;
    const bool found = platform::AudioOutput().OutputCount() > 0 && platform::AudioOutput().OutputInfo(0, &info);
    return found ? info.name : std::string();
}

struct ShownStep {
    const char* name;                  // the screenshot's name
    std::function<bool()> act;         // what the user does; false when it could not be done
    bool inMenuWindow;                 // the texts show in a pop-up menu's own window
    std::vector<std::string> shown;    // texts now drawn
    std::vector<std::string> notShown; // the last version's texts, drawn no more
    // Texts drawn instead of all of shown, where the machine decides (a Trash with items
    // on other volumes, or none).
    std::vector<std::string> orShown = {};
};

class ShownTextsOnX11 : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fProgram.Started())
            GTEST_SKIP() << "Xvfb could not be started";
        fDevice = firstAudioDevice();
        ASSERT_FALSE(fDevice.empty()) << "no audio device to choose";
        fs::create_directories(fHome + "/bin");
        for (const char* program : {"x-terminal-emulator", "sudo", "pwsh"})
            writeProgram(fHome + "/bin/" + program, 0);
        writeProgram(fHome + "/bin/xdg-open", 3);
        fs::create_directories(fSamples + "/Kits");
        WriteFile(fSamples + "/notes.txt", "take 3 was the one\n");

        PMessage context('ACTX');
        context.AddString("hostapi", kStoredHostApi);
        context.AddString("audiodevice", fDevice.c_str());
        // The fonts at their base size, as the texts are looked for.
        context.AddInt32("auto_set_font_size", 0);
        context.AddFloat("font_size_delta", 0);
        PMessage settings('Sett');
        settings.AddMessage("app_context", context);
        ASSERT_EQ(WriteSettingsFile(fProgram.SettingsFile().c_str(), settings), P_OK);
        writeSectionPreset(Presets(), "Windows special folders", "Studio");
        writeSectionPreset(Presets(), "Recycle bin items", "Rack");
        WriteFile(fProgram.DataFolder() + "/Settings/last_state",
            LastStateFile({StateRecord({40, 60, kWidth, kHeight, false, {fSamples, "#system", "#trash", "#settings"}})}));
        fProgram.SetEnvironment({"PATH=" + fHome + "/bin:/usr/bin:/bin", "XDG_DATA_HOME=" + fHome + "/.local/share"});
    }

    std::string Presets() const { return fProgram.DataFolder() + "/ColumnsPresets"; }

    testing_support::WindowPicture picture(bool inMenuWindow)
    {
        if (!inMenuWindow)
            return fProgram.Grab();
        const std::vector<Window> menus = fProgram.ShownWindows("menu");
        return menus.empty() ? testing_support::WindowPicture() : fProgram.Grab(menus.back());
    }
    bool showsAll(const testing_support::WindowPicture& now, const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            if (!FindDrawnText(now, text).found)
                return false;
        return true;
    }
    // Where the window draws the text now; waits for it.
    DrawnText place(const std::string& text)
    {
        DrawnText found;
        fProgram.WaitForPicture(fProgram.ProgramWindow(), [&](const testing_support::WindowPicture& now) {
            found = FindDrawnText(now, text);
            return found.found;
        }, kPatience);
        EXPECT_TRUE(found.found) << "\"" << text << "\" is not drawn";
        return found;
    }
    bool clickText(const std::string& text, int button = 1)
    {
        const DrawnText found = place(text);
        return found.found && fProgram.Click(found.CentreX(), found.CentreY(), button);
    }
    bool hoverText(const std::string& text)
    {
        const DrawnText found = place(text);
        return found.found && fProgram.MoveTo(found.CentreX(), found.CentreY());
    }
    // Turns the wheel over the page until it shows the text.
    bool scrollTo(const std::string& text)
    {
        for (int notches = 0; notches < 60; notches += 3) {
            if (FindDrawnText(fProgram.WaitForStill(fProgram.ProgramWindow()), text).found)
                return true;
            fProgram.MoveTo(kWidth / 2, kHeight / 2);
            fProgram.ClickHere(5, 3);
        }
        return false;
    }
    bool escape()
    {
        fProgram.Key("Escape");
        fProgram.WaitForStill(fProgram.ProgramWindow());
        return true;
    }

    void runStep(const ShownStep& step)
    {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.act()) << "the step could not be taken";
        testing_support::WindowPicture now;
        const std::vector<std::string>* drawn = &step.shown;
        const bool shown = WaitUntil([&] {
            now = picture(step.inMenuWindow);
            if (now.pixels.empty())
                return false;
            if (showsAll(now, step.shown))
                return true;
            const bool instead = !step.orShown.empty() && showsAll(now, step.orShown);
            drawn = instead ? &step.orShown : &step.shown;
            return instead;
        }, kPatience);
        if (step.inMenuWindow)
            fProgram.ScreenshotOfScreen(std::string("shown_texts_") + step.name);
        else
            fProgram.Screenshot(std::string("shown_texts_") + step.name);
        for (const std::string& text : *drawn)
            EXPECT_TRUE(FindDrawnText(now, text).found) << "\"" << text << "\" is not drawn";
        EXPECT_TRUE(shown);
        for (const std::string& text : step.notShown)
            EXPECT_FALSE(FindDrawnText(now, text).found) << "\"" << text << "\" is still drawn";
    }

    ProgramX11Session fProgram{"1280x1024x24"};
    std::string fHome = fProgram.Home().Path();
    std::string fSamples = fHome + "/Samples";
    std::string fDevice;
};

TEST_F(ShownTextsOnX11, TheTextsNameWhatRunsAndTheLastVersionsSettingsChooseAlike)
{
    ASSERT_TRUE(fProgram.Start({}, 1, kWidth, kHeight)) << "no window";

    // The list's empty area, below its rows.
    const int emptyX = 500, emptyY = kHeight - 120;
    const std::vector<ShownStep> folderSteps = {
        {"tabs", [] { return true; }, false, {"Standard Folders", "Trash", "Settings"},
            {"Windows Special Folders", "Recycle Bin"}},
        {"folder_menu", [&] { return fProgram.Click(emptyX, emptyY, 3); }, false,
            {"Open terminal here", "Open root terminal here", "Open PowerShell here", "Open root PowerShell here",
                "Open desktop menu"},
            {"Open PowerShell in elevated mode", "Open command prompt", "Open Explorer menu"}},
        {"root_terminal_help", [&] { return hoverText("Open root terminal here"); }, false,
            {"Start a root shell through sudo in x-terminal-emulator"}, {"Run cmd.exe as an administrator"}},
        {"file_menu_open_help", [&] { return escape() && clickText("notes.txt", 3) && hoverText("Open"); }, false,
            {"Open with the desktop's application"}, {"Open (Windows verb)"}},
    };
    for (const ShownStep& step : folderSteps)
        runStep(step);

    // The desktop's "Open" of a file no application is set for: the opener's failure in a box
    // of the platform's own drawing (its words are the verbs' tests' to check), to look at.
    ASSERT_TRUE(clickText("Open"));
    ASSERT_TRUE(fProgram.WaitForShown("Error", 1, kPatience)) << "no box";
    fProgram.WaitForStill(fProgram.Screen());
    fProgram.ScreenshotOfScreen("shown_texts_no_application");
    const std::vector<Window> boxes = fProgram.ShownWindows("Error");
    ASSERT_FALSE(boxes.empty());
    // Its one button, "OK", sits in the middle of its foot.
    XWindowAttributes box{};
    XGetWindowAttributes(fProgram.XDisplay(), boxes.back(), &box);
    fProgram.MoveTo(boxes.back(), box.width / 2, box.height - 42);
    fProgram.ClickHere(1);
    EXPECT_TRUE(fProgram.WaitForShown("Error", 0, kPatience));
    fProgram.WaitForStill(fProgram.ProgramWindow());

    const std::vector<ShownStep> listAndSettingsSteps = {
        {"standard_folders", [&] { return escape() && clickText("Standard Folders"); }, false, {"Studio"}, {}},
        {"column_presets", [&] {
             const DrawnText name = place("Name");
             return name.found && fProgram.Click(name.left - 17, name.CentreY());
         }, false, {"Standard folders", "Trash items"}, {"Windows special folders", "Recycle bin items"}},
        {"trash_menu", [&] { return escape() && clickText("Trash") && fProgram.Click(emptyX, emptyY, 3); }, false,
            {"Rack", "Restore all files", "Empty Trash ("}, {"Recycle Bin is empty!", "Empty Recycle Bin"},
            {"Rack", "Trash is empty!"}},
        {"preferences", [&] { return escape() && clickText("Settings") && scrollTo("Display 'Open desktop menu' menu item:"); },
            false, {"Display 'Open terminal here' menu items:", "Display 'Open desktop menu' menu item:"},
            {"Display 'Open Powershell/command prompt' menu items:", "Display 'Open Explorer menu' menu item:"}},
        {"shortcuts", [&] { return clickText("Keyboard Shortcuts") && scrollTo("Open desktop menu"); }, false,
            {"Open desktop menu"}, {"Open Explorer menu"}},
        {"audio", [&] { return clickText("Audio") && hoverText("SDL2, preferred buffer size"); }, false,
            {"SDL2, preferred buffer size", "Select how the audio is sent."},
            {"WASAPI Exclusive Mode", "Select audio API. ASIO is recommended"}},
        {"audio_api_menu", [&] { return clickText("SDL2, preferred buffer size") && fProgram.WaitForShown("menu", 1); },
            true, {"SDL2, buffer in 256-frame steps", "SDL2, fixed 10 ms buffer", "SDL2, preferred buffer size"},
            {"Windows MME", "WASAPI Shared Mode", "WASAPI Exclusive Mode"}},
        // The stored host and device start the engine.
        {"audio_running", [&] { return escape() && clickText("Start audio engine!"); }, false,
            {"The audio engine is running.", "SDL2, preferred buffer size"}, {}},
    };
    for (const ShownStep& step : listAndSettingsSteps)
        runStep(step);
    EXPECT_TRUE(clickText("Stop audio engine!"));
    EXPECT_TRUE(place("The audio engine is NOT running.").found);

    ASSERT_EQ(fProgram.Quit(), 0);
    const PMessage stored = fProgram.StoredContext();
    EXPECT_STREQ(stored.GetString("hostapi"), kStoredHostApi);
    EXPECT_STREQ(stored.GetString("audiodevice"), fDevice.c_str());
    EXPECT_EQ(presetTags(Presets() + "/Windows special folders.columns"), std::vector<std::string>{"Studio"});
    EXPECT_EQ(presetTags(Presets() + "/Recycle bin items.columns"), std::vector<std::string>{"Rack"});
    EXPECT_FALSE(fs::exists(Presets() + "/Standard folders.columns"));
    EXPECT_FALSE(fs::exists(Presets() + "/Trash items.columns"));
}

} // namespace
