// The settings view and its Preferences page over a running application: the pages in
// their order, what each kind of row stores, the waits in milliseconds, the popup help in
// every window, section states kept across rebuilds, the ffmpeg folder and the soundfont
// loaded on a job thread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "extract/FfmpegFolder.h"
#include "files/ContentCache.h"
#include "files/DisplayPreferences.h"
#include "core/SystemTime.h"
#include "tests/app/AppRuns.h"
#include "tests/app/LargeSoundfont.h"
#include "tests/app/SettingsPageFixture.h"
#include "tests/support/WaitUntil.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/widgets/UITabView.h"

namespace {

using IntController = UIUniversalControllerT<int>;
using ByteController = UIUniversalControllerT<int8>;

std::vector<std::string> tabTitles(UITabView* view)
{
    std::vector<std::string> titles;
    for (int32 i = 0; i < view->CountTabs(); i++)
        titles.push_back(view->TabAt(i)->title.String());
    return titles;
}

TEST_F(AppRuns, TheSettingsViewHoldsThePagesInOrder)
{
    run([](PlimoApp& app, PApplication&) {
        std::unique_ptr<UIElement> view(app.PrepareSettingsElement());
        EXPECT_EQ(tabTitles(static_cast<UITabView*>(view.get())),
            (std::vector<std::string>{"Preferences", "Extractors", "File Types", "Audio", "User Interface",
                "Keyboard Shortcuts", "About"}));
    });
}

TEST_F(AppRuns, PreferencesRowsStoreWhatTheUserPicks)
{
    run([this](PlimoApp& app, PApplication&) {
        PlimoPreferences& p = app.Preferences();
        SettingsPageFixture page(app, app.PreparePreferencesSettings());

        // A default the file lists read is stored through its published form.
        auto* caseSort = page.control<ByteController>("Case sensitive sort:");
        ASSERT_NE(caseSort, nullptr);
        Pick(page.window, caseSort, 1);
        EXPECT_EQ(p.sortCaseSensitive, 1);
        EXPECT_EQ(GetDisplayPreferences().sortCaseSensitive.load(), 1);

        // Size format 2 counts in thousands and 3 in 1024s; the labels say so.
        auto* sizes = page.control<ByteController>("Size format:");
        ASSERT_NE(sizes, nullptr);
        ASSERT_GE(sizes->CountChoices(), 3);
        EXPECT_STREQ(sizes->ChoiceAt(1)->text.String(), "Auto SI");
        EXPECT_EQ(sizes->ChoiceAt(1)->value, 2);
        EXPECT_STREQ(sizes->ChoiceAt(2)->text.String(), "Auto non-SI");
        EXPECT_EQ(sizes->ChoiceAt(2)->value, 3);
        Pick(page.window, sizes, 2);
        EXPECT_EQ(GetDisplayPreferences().sizeFormat.load(), 3);

        // The waits show milliseconds and store microseconds; the menus' one reaches the menus.
        auto* folderWait = page.control<UIValueSelector<int>>("Drag over folders wait time:");
        ASSERT_NE(folderWait, nullptr);
        EXPECT_EQ(folderWait->Value(), 1000);
        TypeValue(page.window, folderWait, "250");
        EXPECT_EQ(p.dragOverFolderWait, 250000);
        auto* menusWait = page.control<UIValueSelector<int>>("Drag over menus wait time:");
        ASSERT_NE(menusWait, nullptr);
        EXPECT_EQ(menusWait->Value(), 500);
        TypeValue(page.window, menusWait, "1200");
        EXPECT_EQ(p.dragOverMenusWait, 1200000);
        EXPECT_EQ(MenuDragOverDelay(), 1200000);

        // The content font's preview takes the chosen size.
        auto* font = dynamic_cast<UIValueSelector<int>*>(page.row("Content font size:")->ChildAt(0)->ChildAt(0));
        ASSERT_NE(font, nullptr);
        TypeValue(page.window, font, "20");
        EXPECT_EQ(p.contentFontSize, 20);

        // The cache folder moves to the typed path.
        const std::string cache = documents() + "/OtherCache";
        TypeInto(page.control<UITextControl>("Cache location:"), cache.c_str());
        EXPECT_STREQ(p.defaultCentralCacheFolder.String(), cache.c_str());
        EXPECT_STREQ(app.GetContentCache()->CacheFolder().String(), cache.c_str());
    });
}

TEST_F(AppRuns, PopupHelpReachesEveryWindow)
{
    run([](PlimoApp& app, PApplication&) {
        PlimoPreferences& p = app.Preferences();
        // Help off shows "No" whatever delay is kept.
        p.prefEnableHelp = 0;
        p.prefHelpDelay = 2;
        SettingsPageFixture page(app, app.PreparePreferencesSettings());
        SettingsPageFixture other(app, new UIElement(2, "other", 0, 0));
        auto* help = page.control<IntController>("Show popup help:");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Value(), -1);

        Pick(page.window, help, 3);
        EXPECT_EQ(p.prefEnableHelp, 1);
        EXPECT_EQ(p.prefHelpDelay, 2);
        EXPECT_EQ(HelpDelay(), 1024);
        EXPECT_EQ(page.window->HelpMode(), 2);
        EXPECT_EQ(other.window->HelpMode(), 2);

        Pick(page.window, help, 0);
        EXPECT_EQ(p.prefEnableHelp, 0);
        EXPECT_EQ(p.prefHelpDelay, 2);
        EXPECT_EQ(other.window->HelpMode(), 0);
    });
}

UIListItem* sectionOf(UIList* list, int32* state)
{
    for (int32 i = 0; i < list->CountItems(); i++) {
        if (list->ItemAt(i)->boundExpandedFlag == state)
            return list->ItemAt(i);
    }
    return nullptr;
}

TEST_F(AppRuns, ACollapsedSectionStaysCollapsedInARebuiltPage)
{
    run([](PlimoApp& app, PApplication&) {
        {
            SettingsPageFixture page(app, app.PreparePreferencesSettings());
            UIList* list = page.list();
            ASSERT_NE(list, nullptr);
            UIListItem* section = sectionOf(list, &app.Preferences().miscListUiState);
            ASSERT_NE(section, nullptr);
            EXPECT_TRUE(section->IsExpanded());
            list->SetItemExpanded(section, false);
            EXPECT_EQ(app.Preferences().miscListUiState, 0);
            // Expand All opens it again, Collapse All closes every section.
            Click(page.button("expand_all_button_"));
            EXPECT_EQ(app.Preferences().miscListUiState, 1);
            Click(page.button("collapse_all_button_"));
            EXPECT_EQ(app.Preferences().miscListCachingState, 0);
            Click(page.button("expand_all_button_"));
            list->SetItemExpanded(section, false);
        }
        SettingsPageFixture rebuilt(app, app.PreparePreferencesSettings());
        UIList* list = rebuilt.list();
        int32 collapsed = 0;
        for (int32 i = 0; i < list->CountItems(); i++) {
            UIListItem* row = list->ItemAt(i);
            if (row->ParentItem() == nullptr && !row->IsExpanded()) {
                collapsed++;
                EXPECT_EQ(row->boundExpandedFlag, &app.Preferences().miscListUiState);
            }
        }
        EXPECT_EQ(collapsed, 1);
    });
}

TEST_F(AppRuns, TheFfmpegFolderFollowsTheTypedLocation)
{
    run([this](PlimoApp& app, PApplication&) {
        SettingsPageFixture page(app, app.PreparePreferencesSettings());
        auto* field = page.control<UITextControl>("FFmpeg location:");
        ASSERT_NE(field, nullptr);
        TypeInto(field, "/opt/ffmpeg/bin");
        EXPECT_STREQ(FfmpegFolder().String(), "/opt/ffmpeg/bin");
        TypeInto(field, "bin");
        EXPECT_STREQ(FfmpegFolder().String(), (fTemp / "program/bin").c_str());
        EXPECT_STREQ(app.Preferences().ffmpegLocation.String(), "bin");
    });
}

TEST_F(AppRuns, ASoundfontThatCannotLoadIsToldOnce)
{
    run([this](PlimoApp& app, PApplication&) {
        SettingsPageFixture page(app, app.PreparePreferencesSettings());
        UILabelGroup* row = page.row("GM soundfont for MIDI playback:");
        ASSERT_NE(row, nullptr);
        auto* field = dynamic_cast<UITextControl*>(row->ChildAt(0)->ChildAt(1));
        ASSERT_NE(field, nullptr);
        const std::string missing = fTemp / "missing.sf2";
        const int32 layers = page.window->CountLayers();
        TypeInto(field, missing.c_str());
        EXPECT_STREQ(app.Preferences().gmSoundfont.String(), missing.c_str());
        // The load runs on a job thread; its error comes back to the window.
        ASSERT_TRUE(WaitUntil([&] {
            UIWindowLocker locker(page.window, false);
            return page.window->CountLayers() == layers + 1;
        }, 20000));
        // The same path again loads nothing and tells nothing.
        TypeInto(field, missing.c_str());
        page.settle();
        EXPECT_EQ(page.window->CountLayers(), layers + 1);
        // The gain is taken in hundredths.
        auto* gain = page.control<UISliderControl>("Soundfont gain:");
        ASSERT_NE(gain, nullptr);
        EXPECT_FLOAT_EQ(gain->Value(), 30);
    });
}

// The Preferences page with its soundfont row's field and the status line beside it, and
// the window's layers before anything was typed.
struct SoundfontPage {
    explicit SoundfontPage(PlimoApp& app) : page(app, app.PreparePreferencesSettings())
    {
        if (UILabelGroup* row = page.row("GM soundfont for MIDI playback:")) {
            field = dynamic_cast<UITextControl*>(row->ChildAt(0)->ChildAt(1));
            status = dynamic_cast<UILabel*>(row->ChildAt(0)->ChildAt(2));
        }
        layers = page.window->CountLayers();
    }
    SettingsPageFixture page;
    UITextControl* field = nullptr;
    UILabel* status = nullptr;
    int32 layers = 0;
};

// Runs the work on the window's thread; false when the thread did not get to it within the
// time (it may still run it later: it holds nothing of the caller's).
bool onWindowWithin(UIWindowBase* window, std::function<void()> work, int32 milliseconds)
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    window->PostLambda([ran, work = std::move(work)] {
        work();
        ran->store(true);
    });
    return WaitUntil([&] { return ran->load(); }, milliseconds);
}

// A soundfont of 30 MB is read on a job thread: the page says so beside the field and the
// window goes on taking its work meanwhile; the line is cleared when it is loaded.
TEST_F(AppRuns, ATypedSoundfontLoadsWhileTheWindowStaysLive)
{
    if (!std::filesystem::exists(kInstalledSoundfont))
        GTEST_SKIP() << "no General MIDI soundfont installed";
    const std::string soundfont = fTemp / "big.sf2";
    ASSERT_TRUE(WriteLargeSoundfont(kInstalledSoundfont, soundfont, size_t(30) << 20));
    run([&](PlimoApp& app, PApplication&) {
        SoundfontPage sp(app);
        ASSERT_TRUE(sp.field != nullptr && sp.status != nullptr);
        sp.page.onWindow([&] {
            TypeInto(sp.field, soundfont.c_str());
            EXPECT_STREQ(sp.status->Text(), "Loading soundfont...");
        });
        ASSERT_TRUE(WaitUntil([&] {
            bool loaded = false;
            sp.page.onWindow([&] { loaded = std::string(sp.status->Text()).empty(); });
            return loaded;
        }, 60000)) << "the load never ended";
        EXPECT_EQ(sp.page.window->CountLayers(), sp.layers) << "the soundfont was not taken";
        EXPECT_STREQ(app.Preferences().gmSoundfont.String(), soundfont.c_str());
        EXPECT_EQ(app.EnsureGMSoundfont(), 0);
    });
}

// However long the file takes to read, the window draws and takes its work: a soundfont
// that is a pipe no program writes to yet holds its load up, while the page keeps saying
// "Loading soundfont..." and draws; once the pipe ends empty, the page tells that the
// soundfont could not be loaded.
TEST_F(AppRuns, TheWindowDrawsWhileASoundfontIsRead)
{
    const std::string pipe = fTemp / "pipe.sf2";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    run([&](PlimoApp& app, PApplication&) {
        SoundfontPage sp(app);
        ASSERT_TRUE(sp.field != nullptr && sp.status != nullptr);
        ChoosingWindow* window = sp.page.window;
        UITextControl* field = sp.field;
        UILabel* status = sp.status;
        EXPECT_TRUE(onWindowWithin(window, [field, &pipe] { TypeInto(field, pipe.c_str()); }, 10000))
            << "typing the path held the window up";
        auto shown = std::make_shared<std::string>();
        for (int32 pass = 0; pass < 3; pass++) {
            EXPECT_TRUE(onWindowWithin(window, [window, status, shown] {
                *shown = status->Text();
                window->Update();
                window->DrawPass();
            }, 10000)) << "the window did not draw while the soundfont was read";
            Snooze(100000);
        }
        // Still reading: nothing has been written to the pipe.
        EXPECT_EQ(*shown, "Loading soundfont...");
        EXPECT_EQ(window->CountLayers(), sp.layers);
        // Each opening of the pipe for writing, closed at once, ends a read of it empty.
        auto loading = [&] {
            auto still = std::make_shared<std::atomic<bool>>(true);
            onWindowWithin(window, [status, still] { still->store(!std::string(status->Text()).empty()); }, 1000);
            return still->load();
        };
        EXPECT_TRUE(WaitUntil([&] {
            const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
            return !loading();
        }, 20000)) << "the load never ended";
        EXPECT_TRUE(WaitUntil([&] { return window->CountLayers() == sp.layers + 1; }, 10000))
            << "no message that the soundfont could not be loaded";
    });
}

} // namespace
