// What the information panel's X11 tests share: an editor window with one tab on a folder,
// and the panel of its selection in a window of its own beside it, both in an
// X11Application; closed as the application closes them.
#pragma once

#include <string>
#include <vector>

#include "editor/PlimoEditor.h"
#include "files/ContentCache.h"
#include "files/FileOperationsHandler.h"
#include "tests/editor/RecordingServices.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/X11Application.h"
#include "ui/platform/UIWindowSDL.h"

struct InfoPanelScene {
    X11Application& app;
    testing_support::TempFolder data;
    std::string music;
    ContentCache* cache = nullptr;
    FileOperationsHandler operations;
    RecordingServices services;
    PlimoEditor* editor = nullptr;
    UIWindowSDL* window = nullptr;
    UIWindowSDL* info = nullptr;
    TabSet::TabInfo* tab = nullptr;

    InfoPanelScene(X11Application& application, std::string folder) : app(application), music(std::move(folder)) {}
    // A scene that failed half-way is closed too.
    ~InfoPanelScene() { Close(); }

    // Shows the editor window at the frame with one tab on the folder, its folder tree
    // closed; the content cache runs the extractors.
    void OpenEditor(PRect frame, const std::vector<PlimoExtractorInfo*>& extractors = {});
    // Builds the panel of the tab's selection on the editor's looper (the drive panel in
    // "#drives") and shows it at the frame in a window titled "Selection properties".
    void OpenPanel(PRect frame);
    // The panel: the last child of its window's root.
    UIElement* Panel();
    void Close();
};
