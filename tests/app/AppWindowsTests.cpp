// The application's windows over test editors on test windows: "last_state" read back and
// written at quit, folder windows placed and refused, windows found by what they show,
// cut marks and refreshes made on each window's thread, and the command-line folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppStartup.h"
#include "app/EditorWindows.h"
#include "app/PlimoApp.h"
#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "files/FileFlags.h"
#include "files/FileInfo.h"
#include "tests/app/AppRuns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/UIElement.h"
#include "ui/widgets/UILabel.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// What the application holds as an editor here: its tabs and frame, and a record of its
// own ('Tedt', frame, folders) standing for the editor's window state.
struct TestEditor {
    TabSet tabs;
    int32 frame[4] = {50, 50, 800, 500};
    UIWindowBase* window = nullptr;
};

class TestEditorWindows : public EditorWindows {
public:
    static TestEditor* Of(PlimoEditor* editor) { return reinterpret_cast<TestEditor*>(editor); }

    PlimoEditor* NewEditor() override { return reinterpret_cast<PlimoEditor*>(new TestEditor); }
    void DeleteEditor(PlimoEditor* editor) override
    {
        ++deleted;
        delete Of(editor);
    }
    void LeaveWindow(PlimoEditor* editor) override
    {
        if (Of(editor)->tabs.tabs.Count() > 0)
            note(Of(editor)->tabs.tabs.ItemAt(0)->folder.String() + std::string(" left"));
        delete Of(editor);
    }
    void SetFrame(PlimoEditor* editor, int32 left, int32 top, int32 width, int32 height) override
    {
        int32* frame = Of(editor)->frame;
        frame[0] = left, frame[1] = top, frame[2] = width, frame[3] = height;
    }
    PRect SavedFrame(PlimoEditor* editor) override
    {
        const int32* frame = Of(editor)->frame;
        return PRect(frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3]);
    }
    void SaveState(PlimoEditor* editor, PBuffer& buffer) override
    {
        if (Of(editor)->tabs.tabs.Count() > 0)
            note(Of(editor)->tabs.tabs.ItemAt(0)->folder.String() + std::string(" saved"));
        buffer.AddUInt32('Tedt');
        for (int32 value : Of(editor)->frame)
            buffer.AddInt32(value);
        buffer.AddInt32(Of(editor)->tabs.tabs.Count());
        for (int32 i = 0; i < Of(editor)->tabs.tabs.Count(); ++i)
            buffer.AddString(Of(editor)->tabs.tabs.ItemAt(i)->folder);
    }
    status_t RestoreState(PlimoEditor* editor, PBuffer& buffer) override
    {
        if (buffer.Size() - buffer.Position() < 24)
            return -1;
        uint32 tag = 0;
        int32 count = 0;
        buffer.ReadUInt32(tag);
        for (int32& value : Of(editor)->frame)
            buffer.ReadInt32(value);
        buffer.ReadInt32(count);
        if (tag != 'Tedt' || count < 0 || count > 100)
            return -1;
        for (int32 i = 0; i < count; ++i)
            Of(editor)->tabs.tabs.Add(new TabSet::TabInfo(buffer.ReadNewString().String()));
        return P_OK;
    }
    void OpenNewTab(PlimoEditor* editor, const char* path) override
    {
        Of(editor)->tabs.tabs.Add(new TabSet::TabInfo(path));
    }
    TabSet& Tabs(PlimoEditor* editor) override { return Of(editor)->tabs; }
    UIWindowBase* CreateWindow(PlimoEditor* editor, PApplication*) override
    {
        auto* window = new TestWindow(SavedFrame(editor));
        auto* root = new UIElement(2, "editor", 1, 0);
        root->SetUserData(editor);
        window->SetRootElement(root, false, true, false);
        Of(editor)->window = window;
        return window;
    }
    PRect NewTabButtonFrame(PlimoEditor*) override { return PRect(100, 4, 120, 24); }
    bool HasSettingsTab(PlimoEditor* editor) override
    {
        for (int32 i = 0; i < Of(editor)->tabs.tabs.Count(); ++i) {
            if (Of(editor)->tabs.tabs.ItemAt(i)->folder == "#settings")
                return true;
        }
        return false;
    }
    bool HasTab(PlimoEditor* editor, TabSet::TabInfo* tab) override
    {
        for (int32 i = 0; i < Of(editor)->tabs.tabs.Count(); ++i) {
            if (Of(editor)->tabs.tabs.ItemAt(i) == tab)
                return true;
        }
        return false;
    }
    void RefreshTabList(PlimoEditor*, TabSet::TabInfo* tab, bool reread, bool force) override
    {
        std::lock_guard<std::mutex> locker(mutex);
        refreshed.push_back(std::string(tab->folder.String()) + (reread && force ? "" : " (not reread)"));
    }

    std::vector<std::string> Refreshed()
    {
        std::lock_guard<std::mutex> locker(mutex);
        return refreshed;
    }

    // What happened on which thread, in order.
    struct Event {
        std::string what;
        std::thread::id thread;
        bool operator==(const Event&) const = default;
    };
    void note(const std::string& what)
    {
        std::lock_guard<std::mutex> locker(mutex);
        events.push_back({what, std::this_thread::get_id()});
    }
    std::vector<Event> TakeEvents()
    {
        std::lock_guard<std::mutex> locker(mutex);
        return std::exchange(events, {});
    }

    std::atomic<int32> deleted{0};
    std::mutex mutex;
    std::vector<std::string> refreshed;
    std::vector<Event> events;
};

// The folders of every window's tabs, window by window.
std::vector<std::vector<std::string>> folders(PlimoApp& app)
{
    std::vector<std::vector<std::string>> result;
    app.ForEachWindow([&](UIWindowBase* window) {
        auto* editor = TestEditorWindows::Of(static_cast<PlimoEditor*>(window->RootElement()->UserData()));
        std::vector<std::string> tabs;
        for (int32 i = 0; i < editor->tabs.tabs.Count(); ++i)
            tabs.emplace_back(editor->tabs.tabs.ItemAt(i)->folder.String());
        result.push_back(tabs);
    });
    return result;
}

std::string lastState(int32 count, const std::vector<std::string>& records, uint32 magic = 'PLIM')
{
    PBuffer buffer;
    buffer.AddUInt32(magic);
    buffer.AddInt32(1);
    buffer.AddInt32(count);
    std::string bytes(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

std::string record(const std::vector<std::string>& tabs, int32 left = 60, int32 top = 70)
{
    TestEditorWindows editors;
    PlimoEditor* editor = editors.NewEditor();
    editors.SetFrame(editor, left, top, 640, 480);
    for (const std::string& tab : tabs)
        editors.OpenNewTab(editor, tab.c_str());
    PBuffer buffer;
    editors.SaveState(editor, buffer);
    editors.DeleteEditor(editor);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

class AppWindows : public AppRuns {
protected:
    AppWindows() { PlimoApp::SetEditorWindows(&fEditors); }
    ~AppWindows() override { PlimoApp::SetEditorWindows(nullptr); }

    std::string lastStatePath() const { return settingsFolder() + "/last_state"; }

    TestEditorWindows fEditors;
    RecordingMessageBoxes fBoxes;
};

void collectLabels(const UIElement* element, std::vector<std::string>& texts)
{
    if (const auto* label = dynamic_cast<const UILabel*>(element))
        texts.emplace_back(label->Text());
    for (int32 i = 0; i < element->CountChildren(); ++i)
        collectLabels(element->ChildAt(i), texts);
}

// The texts of the layers (notifications, bubbles) shown on the application's first window.
std::vector<std::string> notifications(PlimoApp& app)
{
    std::vector<std::string> texts;
    UIWindowBase* window = app.GetFrontWindow();
    if (window == nullptr || !window->LockWindow())
        return texts;
    for (int32 i = 0; i < window->CountLayers(); ++i) {
        if (UIElement* panel = window->LayerInfoOf(window->LayerAt(i), nullptr, nullptr, nullptr, nullptr))
            collectLabels(panel, texts);
    }
    window->UnlockWindow();
    return texts;
}

bool tells(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(AppWindows, LastStateComesBackAndAnythingElseOpensTheDrives)
{
    const std::string damaged = "Junk" + record({"/a"}).substr(4, 6);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::vector<std::string>> windows;
        // Kept as "last_state.damaged", and the user told so.
        bool damaged;
    };
    const Case cases[] = {
        {"two windows", lastState(2, {record({"/a", "/b"}), record({"#favourite"})}), {{"/a", "/b"}, {"#favourite"}}, false},
        {"the second of three damaged", lastState(3, {record({"/a"}), damaged, record({"/c"})}), {{"/a"}}, true},
        {"the first damaged", lastState(1, {damaged}), {{"#drives"}}, true},
        {"another magic", lastState(1, {record({"/a"})}, 'XLIM'), {{"#drives"}}, true},
        {"a short file", lastState(1, {}).substr(0, 8), {{"#drives"}}, true},
        {"an empty file", "", {{"#drives"}}, true},
        {"a negative count", lastState(-1, {record({"/a"})}), {{"#drives"}}, true},
        {"no windows", lastState(0, {}), {{"#drives"}}, false},
    };
    const std::string kept = lastStatePath() + ".damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(settingsFolder());
        std::filesystem::remove(kept);
        WriteFile(lastStatePath(), c.bytes);
        run([&](PlimoApp& app, PApplication&) {
            EXPECT_EQ(folders(app), c.windows);
            EXPECT_EQ(tells(notifications(app), "The saved windows could not be read whole"), c.damaged);
            EXPECT_EQ(tells(notifications(app), kept), c.damaged);
        });
        EXPECT_EQ(testing_support::PathExists(kept), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(ReadFile(kept), c.bytes);
        }
        // What quitting wrote reads back as the same windows, and is whole.
        run([&](PlimoApp& app, PApplication&) {
            EXPECT_EQ(folders(app), c.windows);
            EXPECT_FALSE(tells(notifications(app), "could not be read whole"));
        });
    }
    std::filesystem::remove(lastStatePath());
    run([&](PlimoApp& app, PApplication&) { EXPECT_EQ(folders(app), (std::vector<std::vector<std::string>>{{"#drives"}})); });
    EXPECT_TRUE(fBoxes.Boxes().empty());
}

// A settings file cut, emptied or garbled: the program starts with what it held up to the
// damage, keeps a copy of it and says so once.
TEST_F(AppWindows, ADamagedSettingsFileIsKeptAndTold)
{
    run(); // the welcome is shown once, and remembered in the settings
    const std::string path = settingsFolder() + "/settings";
    const std::string whole = ReadFile(path);
    PBuffer file;
    file.AddData(whole.data(), int32(whole.size()));
    file.SetPosition(0);
    PBuffer form;
    ASSERT_EQ(form.Uncompress(file), P_OK);
    const std::string formBytes(reinterpret_cast<const char*>(form.Data()), size_t(form.Size()));
    // The form cut just after the remembered welcome (its header, name and value).
    const size_t welcome = formBytes.find(std::string("welcome_message_displayed") + '\0');
    ASSERT_NE(welcome, std::string::npos);
    const size_t afterWelcome = welcome + 28 + 4;
    PBuffer cutForm;
    cutForm.AddData(form.Data(), int32(afterWelcome));
    PBuffer cutBlock;
    cutForm.Compress(cutBlock, 'Sett');
    std::string garbled = whole;
    for (size_t i = whole.size() / 2; i < whole.size() / 2 + 8; ++i)
        garbled[i] = char(~garbled[i]);

    struct Case {
        const char* name;
        std::string bytes;
        bool welcomeKept;
    };
    const Case cases[] = {
        {"cut after a preference", std::string(reinterpret_cast<const char*>(cutBlock.Data()), size_t(cutBlock.Position())), true},
        {"cut in half", whole.substr(0, whole.size() / 2), false},
        {"emptied", "", false},
        {"garbled", garbled, false},
    };
    const std::string kept = path + ".damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(kept);
        WriteFile(path, c.bytes);
        run([&](PlimoApp& app, PApplication& application) {
            EXPECT_STREQ(application.DamagedSettingsCopy().String(), kept.c_str());
            EXPECT_TRUE(tells(notifications(app), "The settings could not be read whole. A copy of the file is kept as\n" + kept));
            if (c.welcomeKept) {
                EXPECT_EQ(app.Preferences().welcomeMessageDisplayed, 1);
            }
        });
        EXPECT_EQ(ReadFile(kept), c.bytes);
        // Quitting wrote a whole file: the next start reads it and says nothing.
        run([&](PlimoApp& app, PApplication& application) {
            EXPECT_TRUE(application.DamagedSettingsCopy().IsEmpty());
            EXPECT_FALSE(tells(notifications(app), "could not be read whole"));
        });
        EXPECT_EQ(ReadFile(kept), c.bytes);
    }
}

// A user library that did not read whole: the first window says which, how much of it was
// read and where its copy goes; nothing writes over it at start or quit.
TEST_F(AppWindows, ADamagedLibraryFileIsToldOnTheFirstWindow)
{
    const std::string folder = documents() + "/Plimo/DB";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/UserScales.tfSCAL";
    const std::string cut = "#Scale Database\r\nname=\"Mine\"; notes=0,2,4; \r\nname=\"Cut\"; notes=0,";
    WriteFile(path, cut);
    run([&](PlimoApp& app, PApplication&) {
        EXPECT_TRUE(tells(notifications(app), "The library file\n" + path + "\ncould not be read whole (1 record read).\nBefore it is written again, a copy is kept as\n" + path + ".damaged"));
    });
    EXPECT_EQ(ReadFile(path), cut);
    EXPECT_FALSE(testing_support::PathExists(path + ".damaged"));
}

TEST_F(AppWindows, LastStateKeepsFramesAndTheWelcomeIsShownOnce)
{
    std::filesystem::create_directories(settingsFolder());
    WriteFile(lastStatePath(), lastState(2, {record({"/a"}, 5, 60), record({"/b"}, 300, 200)}));
    PMessage first = run([&](PlimoApp& app, PApplication&) {
        std::vector<PRect> frames;
        app.ForEachWindow([&](UIWindowBase* window) { frames.push_back(window->ScreenFrame()); });
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0], PRect(5, 60, 645, 540));
        EXPECT_EQ(frames[1], PRect(300, 200, 940, 680));
        EXPECT_EQ(app.Preferences().welcomeMessageDisplayed, 1);
    });
    EXPECT_EQ(first.GetInt32("welcome_message_displayed"), 1);
    const std::string written = ReadFile(lastStatePath());
    EXPECT_EQ(written, lastState(2, {record({"/a"}, 5, 60), record({"/b"}, 300, 200)}));
}

// At the quit every editor leaves its window on the window's own thread, after what runs
// there, one editor after the other: a handler still busy with its editor when the quit
// begins (a file operation waiting for the answer of its box) ends with the editor whole,
// and the windows are saved. A window that closes on its own meanwhile lets its editor go
// itself, and the quit passes it over.
TEST_F(AppWindows, AtTheQuitEachEditorLeavesOnItsWindowsThreadAfterWhatRunsThere)
{
    struct Case {
        const char* what;
        bool secondClosesMeanwhile;
        std::vector<std::string> steps;
        std::vector<std::vector<std::string>> saved;
    };
    const Case cases[] = {
        {"both leave", false, {"/a busy ended", "/a saved", "/a left", "/b saved", "/b left"}, {{"/a"}, {"/b"}}},
        {"the second closes on its own meanwhile", true, {"/b closed on its own", "/a busy ended", "/a saved", "/a left"},
            {{"/a"}}},
    };
    std::filesystem::create_directories(settingsFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(lastStatePath(), lastState(2, {record({"/a"}), record({"/b"})}));
        fEditors.deleted = 0;
        fEditors.TakeEvents();
        run([&](PlimoApp& app, PApplication&) {
            std::vector<UIWindowBase*> windows;
            app.ForEachWindow([&](UIWindowBase* window) { windows.push_back(window); });
            ASSERT_EQ(windows.size(), 2u);
            UIWindowBase* busy = windows[0];
            UIWindowBase* second = windows[1];
            busy->PostLambda([this, &app, &c, busy, second] {
                TestEditor* editor = nullptr;
                if (busy->LockWindow()) {
                    editor = TestEditorWindows::Of(static_cast<PlimoEditor*>(busy->RootElement()->UserData()));
                    busy->UnlockWindow();
                }
                // Busy until the quit has begun and a while after, so that it gets as far as it can.
                EXPECT_TRUE(WaitUntil([] { return PlimoApp::ShuttingDown(); }));
                if (c.secondClosesMeanwhile) {
                    // As the window's own close does it: out of the lists, its editor gone, then
                    // the window.
                    second->PostLambda([this, &app, second] {
                        TestEditor* leaving = nullptr;
                        if (second->LockWindow()) {
                            leaving = TestEditorWindows::Of(static_cast<PlimoEditor*>(second->RootElement()->UserData()));
                            second->UnlockWindow();
                        }
                        EXPECT_TRUE(app.RemoveWindow(second));
                        fEditors.note(leaving->tabs.tabs.ItemAt(0)->folder.String() + std::string(" closed on its own"));
                        fEditors.DeleteEditor(reinterpret_cast<PlimoEditor*>(leaving));
                        PMessage close('_QRQ');
                        close.AddBool("quit", true);
                        second->PostMessage(close);
                    });
                    EXPECT_TRUE(WaitUntil([this] { return fEditors.deleted == 1; }));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                fEditors.note(editor->tabs.tabs.ItemAt(0)->folder.String() + std::string(" busy ended"));
            });
        });
        std::vector<std::string> steps;
        std::map<std::string, std::set<std::thread::id>> threads;
        for (const TestEditorWindows::Event& event : fEditors.TakeEvents()) {
            steps.push_back(event.what);
            threads[event.what.substr(0, 2)].insert(event.thread);
        }
        // One at a time: the editors write into one state tree as they go.
        EXPECT_EQ(steps, c.steps);
        ASSERT_EQ(threads["/a"].size(), 1u);
        ASSERT_EQ(threads["/b"].size(), 1u);
        EXPECT_NE(*threads["/a"].begin(), *threads["/b"].begin());
        EXPECT_EQ(threads["/a"].count(std::this_thread::get_id()), 0u);
        EXPECT_EQ(threads["/b"].count(std::this_thread::get_id()), 0u);
        EXPECT_EQ(fEditors.deleted.load(), c.secondClosesMeanwhile ? 1 : 0);
        run([&](PlimoApp& app, PApplication&) { EXPECT_EQ(folders(app), c.saved); });
    }
}

TEST_F(AppWindows, FolderWindowsArePlacedAndMissingFoldersOpenNothing)
{
    std::filesystem::create_directories(fTemp / "Samples");
    run([&](PlimoApp& app, PApplication&) {
        ASSERT_EQ(app.CountWindows(), 1);
        app.OpenFolderWindow((fTemp / "Samples").c_str(), PRect(-50, 10, 350, 310));
        app.OpenFolderWindow((fTemp / "missing").c_str(), PRect(0, 0, 100, 100));
        app.OpenFolderWindow(nullptr, PRect(0, 0, 100, 100));
        app.OpenTabInNewWindow(new TabSet::TabInfo("#settings"), PRect(100, 100, 500, 400));
        std::vector<PRect> frames;
        app.ForEachWindow([&](UIWindowBase* window) { frames.push_back(window->ScreenFrame()); });
        ASSERT_EQ(frames.size(), 3u);
        // Every window the application opened carries it, for the elements below it.
        app.ForEachWindow([&](UIWindowBase* window) { EXPECT_EQ(window->ApplicationData(), &app); });
        EXPECT_EQ(frames[1], PRect(0, 50, 400, 350)) << "x at least 0, y at least 50";
        EXPECT_EQ(frames[2], PRect(120, 120, 520, 420));
        EXPECT_EQ(folders(app)[1], std::vector<std::string>{fTemp / "Samples"});

        // The settings window is found again, with its editor; so is a tab's window.
        PlimoEditor* editor = nullptr;
        UIWindowBase* settings = app.GetSettingsWindow(&editor);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings, app.GetSettingsWindow());
        EXPECT_EQ(settings->RootElement()->UserData(), editor);
        TabSet::TabInfo* tab = TestEditorWindows::Of(editor)->tabs.tabs.ItemAt(0);
        EXPECT_EQ(app.GetSpecialTabWindow(tab), settings);
        TabSet::TabInfo stranger("#settings");
        EXPECT_EQ(app.GetSpecialTabWindow(&stranger), nullptr);

        // The element of a window is alive, a detached one is not.
        EXPECT_TRUE(app.IsElementAlive(settings->RootElement()));
        UIElement detached(2, "detached", 1, 0);
        EXPECT_FALSE(app.IsElementAlive(&detached));

        // A window closing alone leaves both lists; its editor stays with it.
        app.RemoveWindow(settings);
        EXPECT_EQ(app.CountWindows(), 2);
        EXPECT_EQ(app.GetSettingsWindow(), nullptr);
        EXPECT_EQ(settings->RootElement()->UserData(), nullptr);
        fEditors.DeleteEditor(editor);
        settings->PostWhat('_QRQ');
    });
    EXPECT_TRUE(fBoxes.Boxes().empty()) << "a missing folder shows nothing";
}

TEST_F(AppWindows, CutMarksAndRefreshesReachEveryWindowOnItsThread)
{
    run([&](PlimoApp& app, PApplication&) {
        app.OpenTabInNewWindow(new TabSet::TabInfo("#lastclosed"), PRect(0, 0, 300, 300));
        std::vector<FileInfo*> entries;
        app.ForEachWindow([&](UIWindowBase* window) {
            TestEditor* editor = TestEditorWindows::Of(static_cast<PlimoEditor*>(window->RootElement()->UserData()));
            for (int32 i = 0; i < 2; ++i)
                editor->tabs.tabs.ItemAt(0)->listing.Add(FileInfo());
            for (int32 i = 0; i < 2; ++i)
                entries.push_back(&editor->tabs.tabs.ItemAt(0)->listing[i]);
        });
        ASSERT_EQ(entries.size(), 4u);
        ChangeFileFlags(*entries[3], kFileCut, true);
        TList<FileInfo*> cut;
        cut.Add(entries[0]);
        cut.Add(entries[2]);
        app.MarkCutFiles(&cut);
        const auto marks = [&] {
            std::vector<bool> result;
            for (FileInfo* entry : entries)
                // Read while the windows write them, as a folder-size reader reads flags.
                result.push_back((LoadFileFlags(*entry) & kFileCut) != 0);
            return result;
        };
        EXPECT_TRUE(WaitUntil([&] { return marks() == std::vector<bool>{true, false, true, false}; }));
        app.MarkCutFiles(nullptr);
        EXPECT_TRUE(WaitUntil([&] { return marks() == std::vector<bool>(4, false); }));

        app.RefreshLastClosedTabs();
        app.RefreshFavouriteTabs();
        EXPECT_TRUE(WaitUntil([&] { return fEditors.Refreshed().size() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(fEditors.Refreshed(), std::vector<std::string>{"#lastclosed"});
    });
}

// A folder from the command line opens after the restored windows, over the last one at
// its size; one handed over while the program runs opens at once; an option opens nothing.
TEST_F(AppWindows, CommandLineFolderOpensAfterTheRestoredWindows)
{
    std::filesystem::create_directories(fTemp / "Samples");
    std::filesystem::create_directories(settingsFolder());
    WriteFile(lastStatePath(), lastState(1, {record({"/a"})}));
    fBeforeStart = [&](PApplication& application) { application.SetCommandLinePath((fTemp / "Samples").c_str()); };
    run([&](PlimoApp& app, PApplication& application) {
        const std::string samples = fTemp / "Samples";
        EXPECT_EQ(folders(app), (std::vector<std::vector<std::string>>{{"/a"}, {samples}}));
        std::vector<PRect> frames;
        app.ForEachWindow([&](UIWindowBase* window) { frames.push_back(window->ScreenFrame()); });
        // Over the last window, at its size: the new-window step and the application's own
        // step to the right and down.
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1], frames[0].OffsetByCopy(PPoint(24 + 20, 24 + 20)));
        EXPECT_TRUE(application.CommandLinePath().IsEmpty());
        for (const char* argument : {samples.c_str(), "-x"}) {
            PMessage arguments('_ARG');
            arguments.AddString("argv", "plimo");
            arguments.AddString("argv", argument);
            EXPECT_TRUE(AppMessageHandler(nullptr, &arguments));
        }
        EXPECT_EQ(app.CountWindows(), 3);

        // The quit rule's request: 'QWIT' to the application.
        EXPECT_FALSE(application.HasPendingMessage('QWIT'));
        app.QuitAllWindows();
        EXPECT_TRUE(application.HasPendingMessage('QWIT'));
    });
}

} // namespace
