// The Tags and Metadata pages of an information panel in a window of its own beside an
// editor window, on a private Xvfb server, driven by xdotool: "Add tag..." adds a
// "Rating (0-5, integer)" tag to two selected WAVs, a click on the fourth star rates both,
// the eye shows a Rating column, and the eye of "Content" on the Metadata page of one WAV
// adds a column of waveforms. Screenshots of both windows are saved beside the test program
// for a person to look at (info-pages-*.png).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UIRating.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "editor/PlimoEditor.h"
#include "extract/ExtractorModules.h"
#include "files/ContentCache.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderCache.h"
#include "tests/app/SettingsPageWindow.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/editor/InfoPanelX11Scene.h"
#include "tests/editor/RecordingServices.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/platform/MenuProvider.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UITabView.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using TypeChooser = UIUniversalControllerT<unsigned short>;

// The editor window over a folder of two WAVs, and the panel window of its selection (the
// panel of one WAV asks for its values and waveform, which the extractors cache).
struct TagScene : InfoPanelScene {
    using InfoPanelScene::InfoPanelScene;

    FileCache* fileOf(const char* name)
    {
        UIWindowLocker locker(window, false);
        FileInfo* entry = tab->FindFileInfo(name);
        return entry != nullptr ? entry->file_cache : nullptr;
    }
    bool hasContent(const char* name)
    {
        FileCache* file = fileOf(name);
        return file != nullptr && file->FindTag("Content") != nullptr;
    }
    int32 rowCount()
    {
        UIWindowLocker locker(window, false);
        return tab->fileList != nullptr ? tab->fileList->CountItems() : 0;
    }

    void openEditor()
    {
        OpenEditor(PRect(10, 20, 900, 360), {GetAudioExtractorInfo()});
        ASSERT_TRUE(WaitUntil([this] { return rowCount() == 2; }, 10000));
    }

    // Selects the rows of these names on the editor's looper, as clicks would.
    void select(const std::vector<std::string>& names)
    {
        std::atomic<bool> done{false};
        editor->PostToWindow([this, names, &done](PlimoEditor&) {
            UIWindowLocker locker(window);
            UIList* list = tab->fileList;
            list->DeselectAll();
            for (int32 i = 0; i < list->CountItems(); i++) {
                auto* row = static_cast<UIFileListItem*>(list->ItemAt(i));
                for (const std::string& name : names) {
                    if (name == row->Entry()->name.String())
                        list->SelectItemAt(i, true);
                }
            }
            list->SendPendingChange();
            done.store(true);
        });
        ASSERT_TRUE(WaitUntil([&done] { return done.load(); }));
    }

    void openPanel() { OpenPanel(PRect(10, 420, 610, 780)); }

    // The centre of the element's frame in the window, read under the window's lock.
    template <class Find> PPoint centreOf(UIWindowSDL* in, Find find)
    {
        UIWindowLocker locker(in, false);
        UIElement* element = find();
        return element != nullptr ? element->Frame().Center() : PPoint(-1, -1);
    }
    bool click(UIWindowSDL* in, PPoint point)
    {
        return point.x >= 0 && Xdotool(app, {MoveTo(in, point), {"click", "1"}}) == 0;
    }
    // The point of a page's tab in the panel's tab view.
    PPoint pageTab(const char* title)
    {
        UIWindowLocker locker(info, false);
        std::vector<UITabView*> views = AllOf<UITabView>(Panel());
        if (views.empty())
            return PPoint(-1, -1);
        for (int32 i = 0; i < views[0]->CountTabs(); i++) {
            if (views[0]->TabAt(i)->title.Equals(title))
                return views[0]->TabAt(i)->place.Center() + views[0]->Frame().LeftTop();
        }
        return PPoint(-1, -1);
    }
    int32 currentPage()
    {
        UIWindowLocker locker(info, false);
        std::vector<UITabView*> views = AllOf<UITabView>(Panel());
        return views.empty() ? -1 : views[0]->CurrentTab();
    }
    UIButton* buttonLabelled(UIElement* tree, const char* label)
    {
        for (UIButton* button : AllOf<UIButton>(tree)) {
            if (button->Label() != nullptr && std::string(button->Label()) == label && !button->IsHidden())
                return button;
        }
        return nullptr;
    }
    // The row of a list page whose label reads label; its eye and its editor.
    UIElement* rowNamed(const char* label)
    {
        for (UILabelGroup* row : AllOf<UILabelGroup>(Panel())) {
            if (std::string(row->Label()) == label && !row->IsHidden())
                return row->Parent();
        }
        return nullptr;
    }
    UIElement* topLayer()
    {
        return info->CountLayers() > 0 ? info->LayerAt(info->CountLayers() - 1)->element : nullptr;
    }
    std::vector<std::string> heads()
    {
        UIWindowLocker locker(window, false);
        std::vector<std::string> names;
        for (int32 i = 0; i < tab->columnHeader->CountHeads(); i++)
            names.emplace_back(tab->columnHeader->HeadAt(i).name.String());
        return names;
    }

};

void addRatingTag(TagScene& scene)
{
    X11Application& app = scene.app;

    ASSERT_TRUE(scene.click(scene.info, scene.pageTab("Tags")));
    ASSERT_TRUE(WaitUntil([&] { return scene.currentPage() == 1; }));
    ASSERT_TRUE(scene.click(scene.info, scene.centreOf(scene.info, [&] { return scene.buttonLabelled(scene.Panel(), "Add tag..."); })));
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        return scene.topLayer() != nullptr && !AllOf<TypeChooser>(scene.topLayer()).empty();
    }));
    Snooze(300000);

    // The name, typed into its field.
    PPoint box;
    {
        UIWindowLocker locker(scene.info, false);
        box = AllOf<UITextControl>(scene.topLayer())[0]->TextBox().Center();
    }
    ASSERT_TRUE(scene.click(scene.info, box));
    ASSERT_TRUE(WaitUntil([&] { return scene.info->FlyingTextControl() != nullptr; }));
    EXPECT_EQ(Xdotool(app, {{"type", "--delay", "30", "Rating"}}), 0);
    EXPECT_EQ(Xdotool(app, {{"sleep", "0.2"}, {"key", "Return"}}), 0);
    ASSERT_TRUE(WaitUntil([&] { return scene.info->FlyingTextControl() == nullptr; }));

    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Selection properties", "info-pages-layer"));
    // The type, from the chooser's menu by keys: "Rating (0-5, integer)" is the eighth
    // choice that can be chosen.
    PPoint face;
    {
        UIWindowLocker locker(scene.info, false);
        std::vector<TypeChooser*> choosers = AllOf<TypeChooser>(scene.topLayer());
        ASSERT_FALSE(choosers.empty());
        face = MenuFaceRect(*choosers[0]->PopUp()).Center();
    }
    ASSERT_EQ(Xdotool(app, {MoveTo(scene.info, face), {"sleep", "0.3"}, {"mousedown", "1"}, {"sleep", "0.2"}, {"mouseup", "1"}}), 0);
    ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^menu$"}), 0);
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Selection properties", "info-pages-type-menu"));
    EXPECT_EQ(Xdotool(app, {{"key", "--delay", "60", "Home", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
                      "Return"}}),
        0);
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        UIElement* layer = scene.topLayer();
        return layer != nullptr && !AllOf<UIRating>(layer).empty();
    })) << "the menu chose another type";
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot("Selection properties", "info-pages-add-tag"));
    ASSERT_TRUE(scene.click(scene.info, scene.centreOf(scene.info, [&] { return scene.buttonLabelled(scene.topLayer(), "Add"); })));
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        return scene.info->CountLayers() == 0;
    }));
}

void runScene(X11Application& app, const std::string& music)
{
    TagScene scene(app, music);
    scene.openEditor();
    if (::testing::Test::HasFatalFailure())
        return;
    scene.select({"kick.wav", "snare.wav"});
    scene.openPanel();
    addRatingTag(scene);
    if (::testing::Test::HasFatalFailure())
        return;
    for (const char* name : {"kick.wav", "snare.wav"}) {
        FileCache::FileTagInfo* rating = scene.fileOf(name)->FindTag("Rating");
        ASSERT_NE(rating, nullptr) << name;
        EXPECT_EQ(rating->type & 0x3ff, 0x322) << name;
    }

    // The fourth star of the new row rates both files, once the row is laid out.
    PPoint star(-1, -1);
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        UIElement* row = scene.rowNamed("Rating:");
        std::vector<UIRating*> stars = row != nullptr ? AllOf<UIRating>(row) : std::vector<UIRating*>();
        if (stars.empty() || stars[0]->Frame().Width() < 10)
            return false;
        const PRect frame = stars[0]->Frame();
        star = PPoint(frame.left + frame.Height() * 3.5f, frame.top + frame.Height() / 2);
        return true;
    })) << "the new row is laid out";
    ASSERT_TRUE(scene.click(scene.info, star));
    EXPECT_TRUE(WaitUntil([&] {
        return scene.fileOf("kick.wav")->FindTag("Rating")->value.integer == 4
            && scene.fileOf("snare.wav")->FindTag("Rating")->value.integer == 4;
    }));

    // Its eye adds the Rating column.
    ASSERT_TRUE(scene.click(scene.info, scene.centreOf(scene.info, [&]() -> UIElement* {
        UIElement* row = scene.rowNamed("Rating:");
        return row != nullptr ? AllOf<UIButton>(row)[0] : nullptr;
    })));
    EXPECT_TRUE(WaitUntil([&] { return scene.heads().back() == "Rating"; }));
    Snooze(600000);
    EXPECT_TRUE(app.Screenshot("Selection properties", "info-pages-tags"));
    EXPECT_TRUE(app.Screenshot(scene.window->Title(), "info-pages-rating-column"));

    // One WAV: the panel follows; the eye of "Content" on its Metadata page.
    scene.select({"kick.wav"});
    ASSERT_TRUE(WaitUntil([&] { return scene.pageTab("Metadata").x >= 0; }));
    Snooze(300000);
    ASSERT_TRUE(scene.click(scene.info, scene.pageTab("Metadata")));
    ASSERT_TRUE(WaitUntil([&] { return scene.currentPage() == 1; }));
    // Its values come in once the extractors have read the file the panel asked for.
    ASSERT_TRUE(WaitUntil([&] { return scene.hasContent("kick.wav"); }, 20000));
    ASSERT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(scene.info, false);
        return scene.rowNamed("Content:") != nullptr;
    }, 20000));
    ASSERT_TRUE(scene.click(scene.info, scene.centreOf(scene.info, [&]() -> UIElement* {
        UIElement* row = scene.rowNamed("Content:");
        return row != nullptr ? AllOf<UIButton>(row)[0] : nullptr;
    })));
    EXPECT_TRUE(WaitUntil([&] { return scene.heads().back() == "Content"; }));
    Snooze(1000000);
    EXPECT_TRUE(app.Screenshot("Selection properties", "info-pages-metadata"));
    EXPECT_TRUE(app.Screenshot(scene.window->Title(), "info-pages-content-column"));
}

TEST(InfoPagesOnX11, TagsAddedThroughThePanelShowInTheFileList)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 video could not be started";
    testing_support::TempFolder folder;
    const std::string music = folder / "music";
    std::filesystem::create_directories(music);
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", music + "/kick.wav", "synth", "0.5", "sine", "60",
        "fade", "0", "0.5", "0.45"});
    audio_fixtures::Sox({"-n", "-r", "44100", "-c", "2", "-b", "16", music + "/snare.wav", "synth", "1", "pinknoise",
        "tremolo", "4", "80"});
    InstallDrawnMenus();
    app.Run([&app, &music] { runScene(app, music); });
    SetMenuProvider(nullptr);
}

} // namespace
