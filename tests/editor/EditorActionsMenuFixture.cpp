// The actions menu tests' window with its private folders and recording programs.
#include "tests/editor/EditorActionsMenuFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/UIFileListItem.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIBorder.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowGuards.h"

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

namespace {

// Runs an editor window in a sandbox and drives its actions menu as a user would. The environment
// points home, data and runtime folders into the sandbox and puts its bin folder first in PATH, so
// that scripts written by recordingProgram are found before installed programs; each start leaves
// a numbered record that starts reads back. The other methods open tabs, select rows, open the
// menu, read its entries and press them. They take the window lock while they walk the element
// tree, and the mouse methods let go of it before they hand over a click.
std::vector<std::unique_ptr<ScopedEnv>> privateEnvironment(const testing_support::TempFolder& sandbox)
{
    for (const char* folder : {"bin", "records", "runtime", "home/.local/share"})
        fs::create_directories(sandbox / folder);
    chmod((sandbox / "runtime").c_str(), 0700);
    const char* path = std::getenv("PATH");
    std::vector<std::unique_ptr<ScopedEnv>> environment;
    environment.push_back(std::make_unique<ScopedEnv>("HOME", sandbox / "home"));
    environment.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", sandbox / "home/.local/share"));
    environment.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", sandbox / "runtime"));
    environment.push_back(std::make_unique<ScopedEnv>("TERMINAL", ""));
    environment.push_back(
        std::make_unique<ScopedEnv>("PATH", (sandbox / "bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin")));
    return environment;
}

UIElement* findNamed(UIElement* element, const char* name)
{
    if (element == nullptr)
        return nullptr;
    // Depth first, the element before its children, so the outermost match wins. A name may be
    // null, which std::string must not be built from.
    if (element->Name() != nullptr && std::string(element->Name()) == name)
        return element;
    for (int32 i = 0; i < element->CountChildren(); i++)
        if (UIElement* found = findNamed(element->ChildAt(i), name))
            return found;
    return nullptr;
}

std::string buttonText(UIButton* button)
{
    std::string text = button->Label();
    // Puts the state into the text, so that one comparison of strings checks both label and
    // enabled state.
    if (!button->IsEnabled())
        text += " (off)";
    return text;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. The class
// has to keep the sandbox first and the environment before the window, so that the window starts
// with the private folders in place.
ActionsMenuFixture::ActionsMenuFixture()
    : bin(sandbox / "bin"), records(sandbox / "records"), runtime(sandbox / "runtime"),
      fEnvironment(privateEnvironment(sandbox)), window(std::make_unique<EditorWindowFixture>()), f(*window)
{
    f.open();
}

ActionsMenuFixture::~ActionsMenuFixture()
{
    // Ends the window while the environment and the sandbox folders still exist, without relying
    // on the order in which members are destroyed.
    window.reset();
}

void ActionsMenuFixture::recordingProgram(const std::string& name, const std::string& extra)
{
    const std::string file = bin + "/" + name;
    // mkdir either creates a folder or fails, so programs started at the same moment claim
    // different numbers: the second start of "foo" finds foo.0.d and takes foo.1.d. The lines are
    // written inside that folder and then moved to foo.1, so a reader never meets a half-written
    // record. The full paths of mkdir and mv keep them apart from recording programs in PATH. The
    // extra commands run once the record is in place.
    std::ofstream(file) << "#!/bin/sh\n"
                        << "dir='" << records << "'\n"
                        << "n=0\n"
                        << "while ! /bin/mkdir \"$dir/" << name << ".$n.d\" 2>/dev/null; do n=$((n+1)); done\n"
                        << "{ printf 'cwd=%s\\n' \"$PWD\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$dir/"
                        << name << ".$n.d/lines\"\n"
                        << "/bin/mv \"$dir/" << name << ".$n.d/lines\" \"$dir/" << name << ".$n\"\n"
                        << extra << "\n";
    // The stream above was a temporary and is closed by now; a script still open for writing could
    // not be started.
    chmod(file.c_str(), 0755);
}

std::vector<std::vector<std::string>> ActionsMenuFixture::starts(const std::string& name) const
{
    std::vector<std::vector<std::string>> all;
    // Numbers are claimed without gaps, so the first missing folder ends the search.
    for (int32 n = 0; fs::exists(records + "/" + name + "." + std::to_string(n) + ".d"); n++) {
        std::ifstream in(records + "/" + name + "." + std::to_string(n));
        // Claimed but not yet moved into place: the start is left out for now and appears in a
        // later call.
        if (!in)
            continue;
        std::vector<std::string> lines;
        // The first line is the working folder as "cwd=...", then follows one line for each
        // argument. An argument that contains a line break would take up several.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        all.push_back(lines);
    }
    return all;
}

bool ActionsMenuFixture::waitForStarts(const std::string& name, size_t count) const
{
    // Waits for at least this many; a test that allows no further start has to check the exact
    // number itself.
    return WaitUntil([&] { return starts(name).size() >= count; }, 20000);
}

TabSet::TabInfo* ActionsMenuFixture::openTab(const std::string& folder, int32 rows)
{
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* opened = nullptr;
    WaitUntil([&] {
        UIWindowLocker locker(f.window, false);
        // The tab list is read under the lock. With several tabs on the same folder the last one
        // is taken.
        for (TabSet::TabInfo* tab : f.editor->tabs.tabs)
            if (tab->folder.Equals(folder.c_str()))
                opened = tab;
        return opened != nullptr;
    });
    // A negative row count skips the wait for the list to fill. The returned tab is null if it did
    // not appear in time.
    if (opened != nullptr && rows >= 0)
        WaitUntil([&] { return f.rowNames(opened).size() == size_t(rows); }, 20000);
    return opened;
}

void ActionsMenuFixture::select(TabSet::TabInfo* tab, const std::vector<std::string>& names)
{
    f.onLooper([&] {
        // The drives list grows under the window lock when its network drives come in.
        UIWindowLocker locker(f.window, false);
        UIList* list = tab->fileList;
        // Clears first, so that only the given names end up selected. Names that are not in the
        // list are passed over without a failure.
        list->DeselectAll();
        for (int32 i = 0; i < list->CountItems(); i++) {
            auto* row = static_cast<UIFileListItem*>(list->ItemAt(i));
            for (const std::string& name : names)
                if (row->Entry() != nullptr && name == row->Entry()->name.String())
                    list->SelectItemAt(i, true);
        }
    });
}

PPoint ActionsMenuFixture::rightClickRow(TabSet::TabInfo* tab, const std::string& name, bool shift)
{
    PPoint point;
    {
        UIWindowLocker locker(f.window, false);
        // Draws once before the row frames are read, and the lock ends with this block, before the
        // click is handled.
        f.window->DrawPass();
        for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
            auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
            if (row->Entry() != nullptr && name == row->Entry()->name.String())
                point = PPoint(row->Frame().left + 40, row->Frame().Center().y);
        }
    }
    // Handled as the window's mouse thread may come to it on a busy machine: the pointer has
    // moved on and the keys are up; the press alone says where it was and what was held.
    f.window->SetModifiers(0);
    f.window->SetMouse(PPoint(3, 3), 0);
    const int32 modifiers = shift ? 1 : 0;
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), 1, 2, modifiers});
    // The third value tells the direction: 1 for the press, with the buttons held, and -1 for the
    // release, with none.
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
    return point;
}

UIElement* ActionsMenuFixture::openMenu(TabSet::TabInfo* tab, bool folderItself)
{
    f.onLooper([&] {
        // As a press on the window would: under the window lock, which the drives list's
        // network drives are added under.
        UIWindowLocker locker(f.window, false);
        TObjectList<FilenameAndInfo*>* selection;
        if (folderItself) {
            selection = new TObjectList<FilenameAndInfo*>(true);
            selection->Add(new FilenameAndInfo{tab->folder, nullptr});
        } else {
            // Gives up the unique_ptr's ownership. The list goes to the editor as a raw pointer in
            // both branches and is not deleted here.
            selection = f.editor->GetSelectedItems(tab).release();
        }
        f.editor->OpenFileInfoActionsMenu(tab, selection, folderItself, PPoint(200, 150));
    });
    f.window->DrawPass();
    return shownMenu();
}

UIElement* ActionsMenuFixture::shownMenu() const
{
    UIWindowLocker locker(f.window, false);
    // Notifications may stand above the menu.
    for (int32 i = f.window->CountLayers() - 1; i >= 0; i--)
        if (UIElement* menu = findNamed(f.window->LayerAt(i)->element, "file_actions_menu"))
            return menu;
    return nullptr;
}

std::vector<std::string> ActionsMenuFixture::labels(UIElement* menu) const
{
    std::vector<std::string> texts;
    UIWindowLocker locker(f.window, false);
    for (int32 i = 0; menu != nullptr && i < menu->CountChildren(); i++) {
        UIElement* child = menu->ChildAt(i);
        // Other children are recognised by type; a row of exactly two children counts as a button
        // with a second control beside it. A disabled "Open" in such a row reads "Open (off) [x]".
        // Children that match no branch are left out, and a null menu gives an empty list.
        if (auto* button = dynamic_cast<UIButton*>(child)) {
            texts.push_back(buttonText(button));
        } else if (dynamic_cast<UIBorder*>(child) != nullptr) {
            texts.push_back("-");
        } else if (auto* label = dynamic_cast<UILabel*>(child)) {
            texts.push_back(label->Text());
        } else if (child->CountChildren() == 2) {
            auto* verb = dynamic_cast<UIButton*>(child->ChildAt(0));
            texts.push_back((verb != nullptr ? buttonText(verb) : std::string("?")) + " [x]");
        }
    }
    return texts;
}

UIButton* ActionsMenuFixture::entry(UIElement* menu, const std::string& label) const
{
    UIWindowLocker locker(f.window, false);
    for (int32 i = 0; menu != nullptr && i < menu->CountChildren(); i++) {
        UIElement* child = menu->ChildAt(i);
        // In a two-part row the first child is the entry itself.
        if (child->CountChildren() == 2)
            child = child->ChildAt(0);
        if (auto* button = dynamic_cast<UIButton*>(child))
            if (label == button->Label())
                return button;
    }
    return nullptr;
}

void ActionsMenuFixture::press(UIButton* button, int32 buttons, uint32 modifiers)
{
    // Lets a test pass the result of entry directly: a missing entry is reported as a failure
    // instead of being dereferenced.
    if (button == nullptr) {
        ADD_FAILURE() << "no such entry";
        return;
    }
    PPoint point;
    {
        UIWindowLocker locker(f.window, false);
        f.window->DrawPass();
        point = button->Frame().Center();
    }
    // Unlike in rightClickRow, the window's own mouse and key state agrees with the record of the
    // press.
    f.window->SetModifiers(modifiers);
    f.window->SetMouse(point, buttons);
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), 1, buttons, int32(modifiers)});
    f.window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
    // Otherwise the keys would still count as held in the test's next step.
    f.window->SetModifiers(0);
}
