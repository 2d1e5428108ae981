// The Audio page: the sample-rate and buffer menus as tables, and the page over the engine
// on SDL's disk driver: the texts while it runs, choices locked while it runs, the buffer
// pop-up of WASAPI's shared mode, and a page closed while the engine runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AudioSettingsMenus.h"
#include "audio/devices/AudioRenderer.h"
#include "platform/AudioOutput.h"
#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageFixture.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// The items' labels, the marked ones in brackets; separators as "-".
std::string menuText(UIPopUp* menu)
{
    // Separator bars go between items only, so an empty menu gives an empty string and each
    // expected text below is one exact comparison of order, labels and marks.
    std::string text;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        UIMenuItem* item = menu->ItemAt(i);
        if (!text.empty())
            text += "|";
        text += item->IsMarked() ? "[" + std::string(item->Label()) + "]" : std::string(item->Label());
    }
    return text;
}

TEST(AudioSettingsMenus, BufferLengthsAndRates)
{
    // The part of the list that the buffer cases share. It ends with a bar, so each case goes on
    // from "50 msec", where its own differences begin.
    const std::string lengths = "2 msec|3 msec|4 msec|5 msec|6 msec|7 msec|8 msec|9 msec|10 msec|12 msec|14 msec|"
                                "16 msec|18 msec|20 msec|25 msec|30 msec|35 msec|40 msec|45 msec|";
    // A current length of 0 stands for the default item, which is then the marked one. A default
    // length of 0 means it is not known, and the item reads plain "Default".
    struct Case {
        int32 current;
        int32 defaultMilliseconds;
        std::string text;
    };
    // A length missing from the list is put in at its sorted place and marked: 60 lands between 50
    // and 100, and 300 goes after 200. The 100 already listed is marked where it stands, not added
    // twice. A length of 1, below the shortest entry, is not added and leaves no item marked.
    for (const Case& c : std::vector<Case>{
             {0, 10, "[Default (10 msec, 480 smpl)]|-|" + lengths + "50 msec|100 msec|150 msec|200 msec"},
             {60, 0, "Default|-|" + lengths + "50 msec|[60 msec]|100 msec|150 msec|200 msec"},
             {300, 0, "Default|-|" + lengths + "50 msec|100 msec|150 msec|200 msec|[300 msec]"},
             {100, 0, "Default|-|" + lengths + "50 msec|[100 msec]|150 msec|200 msec"},
             {1, 0, "Default|-|" + lengths + "50 msec|100 msec|150 msec|200 msec"},
         }) {
        SCOPED_TRACE(c.current);
        UIPopUp menu;
        // The 480 frames are passed in each case, yet they show only beside a known default
        // length: 10 msec gives "(10 msec, 480 smpl)", 0 gives no brackets.
        FillBufferSizeMenu(&menu, c.current, c.defaultMilliseconds, 480);
        EXPECT_EQ(menuText(&menu), c.text);
    }
    struct RateCase {
        int32 current;
        int32 defaultRate;
        std::string text;
    };
    // Unlike the buffer lengths, the rates are a fixed list: 22050 is neither inserted nor marked.
    for (const RateCase& c : std::vector<RateCase>{
             {0, 48000, "[Default (48000 Hz)]|-|44100 Hz|48000 Hz|88200 Hz|96000 Hz|176400 Hz|192000 Hz"},
             {96000, 0, "Default|-|44100 Hz|48000 Hz|88200 Hz|[96000 Hz]|176400 Hz|192000 Hz"},
             {22050, 0, "Default|-|44100 Hz|48000 Hz|88200 Hz|96000 Hz|176400 Hz|192000 Hz"},
         }) {
        SCOPED_TRACE(c.current);
        UIPopUp menu;
        FillSampleRateMenu(&menu, c.current, c.defaultRate);
        EXPECT_EQ(menuText(&menu), c.text);
    }
}

// Returns null when no field has exactly this caption, so callers have to check the result before
// using it.
UIMenuField* popUp(SettingsPageFixture& page, const char* caption)
{
    for (UIMenuField* field : page.all<UIMenuField>()) {
        if (std::string(field->Caption()) == caption)
            return field;
    }
    return nullptr;
}

UILabel* actualSize(SettingsPageFixture& page)
{
    // A label may have no name, and building a std::string from null is undefined, so the null
    // test has to come first.
    for (UILabel* label : page.all<UILabel>()) {
        if (label->Name() != nullptr && std::string(label->Name()) == "SActualSize")
            return label;
    }
    return nullptr;
}

TEST_F(AppRuns, AudioPageFollowsTheEngineOnTheDiskDriver)
{
    // SDL's disk driver writes the samples to the named file, so the test needs no sound hardware.
    // Both variables have to be in place before SDL opens its audio.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing_support::ScopedEnv file("SDL_DISKAUDIOFILE", fTemp / "out.raw");
    platform::SetAudioOutput(nullptr);
    RecordingMessageBoxes boxes;
    run([](PlimoApp& app, PApplication&) {
        // On the heap because the page has to be deleted in the middle of the run, while the
        // engine is still going.
        auto* page = new SettingsPageFixture(app, app.PrepareAudioSettings());
        UIMenuField* api = popUp(*page, "Audio API:");
        UIMenuField* device = popUp(*page, "Audio device:");
        UIMenuField* buffer = popUp(*page, "Preferred buffer size:");
        UIMenuField* rate = popUp(*page, "Sample rate:");
        UIButton* engine = page->button("Start audio engine!");
        // A failed ASSERT leaves only this lambda, but that is enough to keep the lines below from
        // using a null widget.
        ASSERT_TRUE(api != nullptr && device != nullptr && buffer != nullptr && rate != nullptr && engine != nullptr);
        EXPECT_STREQ(api->Label(), "SDL2, buffer in 256-frame steps");
        EXPECT_TRUE(page->button("Test audio (440 Hz sine wave @ -6 dB)") != nullptr);
        EXPECT_FALSE(page->button("Test audio (440 Hz sine wave @ -6 dB)")->IsEnabled());
        EXPECT_STREQ(actualSize(*page)->Text(), "-");
        EXPECT_TRUE(page->button("Open ASIO control panel")->IsHidden());

        // Stopped, a device choice is stored.
        app.Preferences().audiodevice.SetTo("none chosen");
        // Device names differ between machines, so the test plants a text that no menu offers and
        // checks only that choosing item 0 replaced it.
        page->onWindow([&] { ChooseFromMenu(page->window, device, 0); });
        EXPECT_STRNE(app.Preferences().audiodevice.String(), "none chosen");

        Click(engine);
        // The start also posts a refresh to the page's window.
        page->settle();
        ASSERT_TRUE(app.IsAudioEngineRunning()) << platform::AudioOutput().LastError();
        EXPECT_STREQ(engine->Label(), "Stop audio engine!");
        // The device's own block: its length in frames and in milliseconds at its rate.
        const int32 frames = app.Renderer()->BlockFrames();
        const int32 deviceRate = app.Renderer()->SampleRate();
        ASSERT_EQ(deviceRate, 48000);
        EXPECT_STREQ(buffer->Menu()->ItemAt(0)->Label(),
            PString::Format("Default (%d msec, %d smpl)", frames * 1000 / deviceRate, frames).String());
        EXPECT_STREQ(rate->Menu()->ItemAt(0)->Label(), "Default (48000 Hz)");
        EXPECT_STREQ(actualSize(*page)->Text(),
            PString::Format("%d samples, %.2f msec", frames, frames * 1000.0 / deviceRate).String());
        EXPECT_FALSE(api->IsEnabled());
        EXPECT_FALSE(buffer->IsEnabled());
        EXPECT_TRUE(page->button("Test audio (440 Hz sine wave @ -6 dB)")->IsEnabled());

        // Choices of API and device are ignored while the engine runs.
        const PString chosen = app.Preferences().audiodevice;
        app.Preferences().audiodevice.SetTo("kept");
        page->onWindow([&] {
            ChooseFromMenu(page->window, device, 0);
            // Item 1 exists only where more than one API is offered; with a single one there is
            // nothing else to choose.
            if (api->Menu()->CountItems() > 1)
                ChooseFromMenu(page->window, api, 1);
        });
        EXPECT_STREQ(app.Preferences().hostapi.String(), "Windows MME");
        EXPECT_STREQ(app.Preferences().audiodevice.String(), "kept");
        app.Preferences().audiodevice = chosen;

        // A page closed while the engine runs is left alone by later starts and stops.
        delete page;
        app.StopAudioEngine();
        app.SetAudioDevice();
        app.StopAudioEngine();

        // Stopped, WASAPI's shared mode takes no buffer length.
        app.Preferences().hostapi.SetTo("WASAPI Shared Mode");
        SettingsPageFixture shared(app, app.PrepareAudioSettings());
        UIMenuField* sharedBuffer = popUp(shared, "Preferred buffer size:");
        // Whether the shared mode is on offer depends on the platform, so the label that the page
        // really shows decides which state the buffer field must have.
        if (std::string(popUp(shared, "Audio API:")->Label()) == "SDL2, fixed 10 ms buffer")
            EXPECT_FALSE(sharedBuffer->IsEnabled());
        else
            EXPECT_TRUE(sharedBuffer->IsEnabled());
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
