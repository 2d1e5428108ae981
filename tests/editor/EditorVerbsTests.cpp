// The verbs of the file actions menu: which labels the file types give a selection, the
// desktop's "Open", running a verb (a recording program) without holding up the window,
// editing, removing and adding verbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "tests/editor/EditorActionsMenuFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

struct VerbSpec {
    std::string label;
    std::string command;
    uint8 condition = FileAction::kAnySelection;
};

void addType(ContentCache* cache, const char* masks, std::vector<VerbSpec> verbs, uint32 attributeMask = 0)
{
    auto type = std::make_unique<FileActionsAndIcon>();
    type->SetMasks(PString(masks));
    type->description = "test type";
    type->attributeMask = attributeMask;
    for (const VerbSpec& spec : verbs) {
        auto action = std::make_unique<FileAction>();
        action->label = spec.label.c_str();
        action->command = spec.command.c_str();
        action->arguments = "{file}";
        action->selectionCondition = spec.condition;
        type->actions.push_back(std::move(action));
    }
    std::lock_guard<std::recursive_mutex> locker(cache->FileTypesLock());
    cache->AddFileType(std::move(type));
    cache->FileTypesChanged();
}

// The verb entries of a menu: from the separator after "New folder" to the next one.
Strings verbEntries(ActionsMenuFixture& m, UIElement* menu)
{
    const Strings all = m.labels(menu);
    auto start = std::find(all.begin(), all.end(), "New folder");
    if (start == all.end() || start + 1 == all.end() || *(start + 1) != "-")
        return {};
    auto end = std::find(start + 2, all.end(), "-");
    return Strings(start + 2, end);
}

std::string helpOf(ActionsMenuFixture& m, UIElement* menu, const std::string& label)
{
    UIButton* button = m.entry(menu, label);
    return button != nullptr && button->HelpText() != nullptr ? button->HelpText() : "";
}

struct VerbListCase {
    const char* name;
    Strings selected;
    Strings expected;
};

// Labels of two types: one entry per label; "#" and "Drop" labels have none; the
// selection-count conditions; the desktop's "Open" where no type gives one.
TEST(ActionsMenuVerbsTest, VerbListsPerSelection)
{
    ActionsMenuFixture m;
    ContentCache* cache = m.f.cache;
    addType(cache, "*.wav", {{"Play", "aplay"}, {"Trim", "sox"}, {"Both", "x", 2}, {"#Hidden", "x"}, {"Drop", "x"}});
    addType(cache, "*", {{"Play", "mpv"}, {"Many", "x", FileAction::kAtLeast + 2}});
    const std::string folder = m.f.makeFolder("verbs", {"a.wav", "b.wav", "c.wav", "notes"});
    fs::create_directory(folder + "/sub");
    TabSet::TabInfo* tab = m.openTab(folder, 5);
    const std::vector<VerbListCase> cases = {
        {"one wav", {"a.wav"}, {"Play [x]", "Trim [x]", "Open", "Add verb..."}},
        {"two wavs", {"a.wav", "b.wav"}, {"Play", "Trim", "Both", "Many", "Open"}},
        {"three wavs", {"a.wav", "b.wav", "c.wav"}, {"Play", "Trim", "Many", "Open"}},
        {"a file without type", {"notes"}, {"Play [x]", "Open", "Add verb..."}},
        // The "*" type is for files and folders alike; a folder has no desktop "Open".
        {"a folder", {"sub"}, {"Play [x]", "Add verb..."}},
    };
    for (const VerbListCase& c : cases) {
        SCOPED_TRACE(c.name);
        m.select(tab, c.selected);
        UIElement* menu = m.openMenu(tab, false);
        EXPECT_EQ(verbEntries(m, menu), c.expected);
        if (c.selected.size() == 1 && c.selected[0] == "notes") {
            EXPECT_EQ(helpOf(m, menu, "Open"), "Open with the desktop's application for this kind of file (xdg-open)");
            EXPECT_EQ(helpOf(m, menu, "Play"), "Play\nRight-click to edit the verb.");
        }
        m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    }
}

// A text file without a type gets the desktop's "Open", run through xdg-open; a right
// click on it finds no verb to edit.
TEST(ActionsMenuVerbsTest, TheDesktopsOpenRunsXdgOpenAndCannotBeEdited)
{
    ActionsMenuFixture m;
    m.recordingProgram("xdg-open");
    const std::string folder = m.f.makeFolder("texts", {"readme"});
    TabSet::TabInfo* tab = m.openTab(folder, 1);
    m.select(tab, {"readme"});
    m.press(m.entry(m.openMenu(tab, false), "Open"), 2);
    EXPECT_TRUE(WaitUntil([&] {
        const Strings texts = m.f.notifications();
        return std::find(texts.begin(), texts.end(), "Verb not found(?)") != texts.end();
    }));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    m.press(m.entry(m.openMenu(tab, false), "Open"));
    ASSERT_TRUE(m.waitForStarts("xdg-open", 1));
    EXPECT_EQ(m.starts("xdg-open")[0], (Strings{"cwd=" + folder, folder + "/readme"}));
}

// A verb runs on a thread of its own: the window answers while the program runs, and the
// menu closes once it has been started.
TEST(ActionsMenuVerbsTest, TheWindowAnswersWhileAVerbRuns)
{
    ActionsMenuFixture m;
    const std::string release = m.sandbox / "release";
    m.recordingProgram("slow", "while [ ! -e '" + release + "' ]; do sleep 0.05; done");
    addType(m.f.cache, "*.wav", {{"Slow", m.bin + "/slow"}});
    const std::string folder = m.f.makeFolder("slowly", {"a.wav", "a b'; touch x; '.wav"});
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    m.select(tab, {"a b'; touch x; '.wav"});
    m.press(m.entry(m.openMenu(tab, false), "Slow"));
    ASSERT_TRUE(m.waitForStarts("slow", 1));
    EXPECT_TRUE(m.f.onLooper([] {}, 5000));
    EXPECT_EQ(m.starts("slow")[0], (Strings{"cwd=" + folder, folder + "/a b'; touch x; '.wav"}));
    std::ofstream(release) << "go";
    EXPECT_TRUE(WaitUntil([&] { return !m.menuOpen(); }, 20000));
    EXPECT_FALSE(fs::exists(folder + "/x"));
}

// "Remove" asks first: Cancel keeps the verb, OK deletes it and the menu is built again
// in its layer without it.
TEST(ActionsMenuVerbsTest, RemoveAsksFirst)
{
    ActionsMenuFixture m;
    addType(m.f.cache, "*.wav", {{"Play", "aplay"}, {"Trim", "sox"}});
    const std::string folder = m.f.makeFolder("remove", {"a.wav"});
    TabSet::TabInfo* tab = m.openTab(folder, 1);
    m.select(tab, {"a.wav"});
    UIElement* menu = m.openMenu(tab, false);
    auto removeButtonOf = [&](const char* label) {
        UIWindowLocker locker(m.f.window, false);
        UIButton* verb = m.entry(menu, label);
        return verb != nullptr ? static_cast<UIButton*>(verb->Parent()->ChildAt(1)) : nullptr;
    };
    m.f.window->QueueAnswer(1);
    m.press(removeButtonOf("Play"));
    EXPECT_EQ(verbEntries(m, menu), (Strings{"Play [x]", "Trim [x]", "Open", "Add verb..."}));
    m.f.window->QueueAnswer(0);
    m.press(removeButtonOf("Play"));
    EXPECT_EQ(m.shownMenu(), menu);
    EXPECT_EQ(verbEntries(m, menu), (Strings{"Trim [x]", "Open", "Add verb..."}));
    std::lock_guard<std::recursive_mutex> types(m.f.cache->FileTypesLock());
    EXPECT_EQ(m.f.cache->FindAction((folder + "/a.wav").c_str(), 0, "Play"), nullptr);
}

// "Add verb..." on a file without an extension makes the type "*" ("Any file") with the
// verb "New verb"; two Ctrl-clicks make one type for the very file with two verbs.
TEST(ActionsMenuVerbsTest, AddVerbMakesItsType)
{
    ActionsMenuFixture m;
    const std::string folder = m.f.makeFolder("add", {"notes", "take.wav"});
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    m.select(tab, {"notes"});
    UIElement* menu = m.openMenu(tab, false);
    m.press(m.entry(menu, "Add verb..."));
    {
        std::lock_guard<std::recursive_mutex> types(m.f.cache->FileTypesLock());
        FileActionsAndIcon* type = m.f.cache->FindFileTypeByMasks("*");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(std::string(type->description.String()), "Any file");
        ASSERT_EQ(type->actions.size(), 1u);
        EXPECT_EQ(std::string(type->actions[0]->label.String()), "New verb");
        EXPECT_EQ(std::string(type->actions[0]->arguments.String()), "{file}");
    }
    // The action editor opened over the menu; once it closes the menu shows the verb.
    m.f.onLooper([&] { m.f.window->CloseTopLayer(true); });
    EXPECT_EQ(verbEntries(m, m.shownMenu()), (Strings{"New verb [x]", "Open", "Add verb..."}));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });

    const std::string take = folder + "/take.wav";
    m.select(tab, {"take.wav"});
    for (int32 i = 0; i < 2; i++) {
        m.press(m.entry(m.openMenu(tab, false), "Add verb..."), 1, 2);
        m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    }
    std::lock_guard<std::recursive_mutex> types(m.f.cache->FileTypesLock());
    int32 ownTypes = 0;
    for (int32 i = 0; i < m.f.cache->CountFileTypes(); i++)
        ownTypes += m.f.cache->FileTypeAt(i)->masks.Equals(take.c_str()) ? 1 : 0;
    EXPECT_EQ(ownTypes, 1);
    FileActionsAndIcon* own = m.f.cache->FindFileTypeByMasks(take.c_str());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->actions.size(), 2u);
    const auto calls = m.f.services.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "action added " + take + " New verb"), 2);
}

// A right click on a verb of several selected files does not edit it; on one file it
// opens the action editor of the verb it finds.
TEST(ActionsMenuVerbsTest, RightClickEditsTheVerbOfOneFile)
{
    ActionsMenuFixture m;
    addType(m.f.cache, "*.wav", {{"Play", "aplay"}});
    const std::string folder = m.f.makeFolder("edit", {"a.wav", "b.wav"});
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    m.select(tab, {"a.wav", "b.wav"});
    m.press(m.entry(m.openMenu(tab, false), "Play"), 2);
    EXPECT_TRUE(WaitUntil([&] {
        const Strings texts = m.f.notifications();
        return std::find(texts.begin(), texts.end(),
                   "Editing a verb is not possible for multiple selection:\nthe same verb could mean a different "
                   "action for different file types.")
            != texts.end();
    }));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    m.select(tab, {"a.wav"});
    m.press(m.entry(m.openMenu(tab, false), "Play"), 2);
    const auto calls = m.f.services.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "edit action Play"), calls.end());
}

} // namespace
