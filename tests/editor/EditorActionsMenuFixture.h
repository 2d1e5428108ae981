// An editor window whose file actions menu the tests open, read and press: a private home
// (its trash), runtime folder and program folder on PATH where the tests put recording
// programs (a terminal, gio, xdg-open, verbs) that write down how they were started.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/editor/EditorWindowFixture.h"

class UIButton;
class UIElement;

struct ActionsMenuFixture {
    ActionsMenuFixture();
    ~ActionsMenuFixture();

    // A program in the private program folder that records each start as a file of lines
    // in the record folder: "cwd=<working folder>", then its arguments (argv[0] left out).
    // extra runs after the recording (shell text of the test's own).
    void recordingProgram(const std::string& name, const std::string& extra = "");
    // The starts of a recording program so far, oldest first.
    std::vector<std::vector<std::string>> starts(const std::string& name) const;
    // Waits until the program was started count times.
    bool waitForStarts(const std::string& name, size_t count) const;

    // Opens a tab on the folder (current) and waits for its rows (-1: any number).
    TabSet::TabInfo* openTab(const std::string& folder, int32 rows);
    // Selects exactly the rows of these names.
    void select(TabSet::TabInfo* tab, const std::vector<std::string>& names);
    // Right click on the row of that name (Shift with shift): the list selects it when it
    // is not selected, as a user's click does. The window hears of it after the pointer
    // moved away and the keys went up. The point pressed.
    PPoint rightClickRow(TabSet::TabInfo* tab, const std::string& name, bool shift = false);
    // Opens the menu of the selected rows, or of the tab's folder, as a right click does;
    // returns the menu element (null when none opened).
    UIElement* openMenu(TabSet::TabInfo* tab, bool folderItself);
    // The menu of the window's topmost layer, null when it is no actions menu.
    UIElement* shownMenu() const;
    bool menuOpen() const { return shownMenu() != nullptr; }
    // The entries of a menu: each button's label (" (off)" appended when disabled; a verb
    // with its remove button: label + " [x]"), "-" for a separator, a label's text.
    std::vector<std::string> labels(UIElement* menu) const;
    UIButton* entry(UIElement* menu, const std::string& label) const;
    // Presses an entry as a click would: buttons 1 left, 2 right; modifiers 2 Ctrl.
    void press(UIButton* button, int32 buttons = 1, uint32 modifiers = 0);

    testing_support::TempFolder sandbox;
    std::string bin;
    std::string records;
    std::string runtime;

private:
    std::vector<std::unique_ptr<testing_support::ScopedEnv>> fEnvironment;

public:
    std::unique_ptr<EditorWindowFixture> window;
    EditorWindowFixture& f;
};
