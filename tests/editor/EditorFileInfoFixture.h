// An editor window with one folder tab and a second test window that shows information
// panels built for the tab, the way a "fileinfo" window holds one: as the last child of
// its root. Panels are built on the editor window's looper, as the editor builds them.
#pragma once

#include <string>
#include <vector>

#include "tests/app/SettingsPageWindow.h"
#include "tests/editor/EditorWindowFixture.h"
#include "ui/widgets/UILabel.h"

struct InfoPanelFixture {
    InfoPanelFixture();
    ~InfoPanelFixture();
    InfoPanelFixture(const InfoPanelFixture&) = delete;
    InfoPanelFixture& operator=(const InfoPanelFixture&) = delete;

    // Opens the editor window with one tab on the folder (or special list) and waits for
    // its rows.
    TabSet::TabInfo* openTab(const std::string& folder, size_t rows);
    // Selects exactly the rows of these names, as clicks would (the list notifies).
    void select(const std::vector<std::string>& names);
    // Builds the tab's panel for its selection (the tab's own folder when nothing is
    // selected) and shows it in the information window; the title is kept in title.
    UIElement* showPanel();
    // Makes the folder the only favourite, opens a "#favourite" tab, selects its row and
    // shows its panel; the favourites are empty again afterwards.
    UIElement* showFavouritePanel(const std::string& folder);
    // The information window's panel (its root's last child), read under its lock.
    UIElement* panel();
    // The text of the value label of a labelled row of the panel; "<none>" without one.
    std::string rowText(const char* label);
    // Whether a label of the panel reads exactly the text.
    bool panelShows(const std::string& text);
    // Waits until the row shows the text.
    bool waitForRow(const char* label, const std::string& text, int32 milliseconds = 10000);
    // Runs on the information window's looper and waits for it.
    bool onInfoLooper(const std::function<void()>& work);

    EditorWindowFixture f;
    TabSet::TabInfo* tab = nullptr;
    TestWindow* info = nullptr;
    std::string title;
};
