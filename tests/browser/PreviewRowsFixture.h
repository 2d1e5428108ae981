// File list rows of a memory-bitmap test window whose Content cells are the previews the
// content-view table makes of the files' extracted blocks: the audio preview for ".wav"
// files, the MIDI preview for the others.
#pragma once

#include <string>
#include <vector>

#include "tests/browser/FileListRowFixture.h"

class UIAudioContents;
class UIMIDIContents;

struct PreviewRows : FileListFixture {
    // The window's size, the Content column's width and the rows' vertical zoom.
    struct Layout {
        int32 width;
        int32 height;
        int16 contentWidth;
        int32 zoom;
    };

    // One row per file of the folder, its Content cell the preview of the file's kind.
    PreviewRows(const std::string& folder, const std::vector<std::string>& names, Layout layout);
    ~PreviewRows();

    // The view of the row at the index as that kind of preview; null when it is another.
    UIAudioContents* audio(size_t index) const;
    UIMIDIContents* midi(size_t index) const;
    // Runs the window at the layout's size (not at the root's preferred size) and draws it.
    void start();

    std::vector<UIElement*> views;
    bool running = false;

private:
    Layout fLayout;
};
