// A small context tree with bound preferences, built the same way by the settings test
// and by the reader it runs as a fresh process: "app" over the settings message, its
// child "browser" and the grandchild "tree".
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Context.h"
#include "core/PString.h"
#include "core/PRect.h"

class BrowserPrefs : public Context {
public:
    explicit BrowserPrefs(Context* parent) : Context(parent, "browser", false, 50)
    {
        BindInt32(&maxTabWidth, 4, "max_tab_width", 180);
        BindInt32(columns, int32(sizeof(columns)), "columns", 0);
        BindFloat(&zoom, "zoom", 1.0f);
        BindString(&soundfont, "gm_soundfont", "");
        BindCharArray(ffmpeg, int32(sizeof(ffmpeg)), "ffmpeg_location", "/usr/bin/ffmpeg");
        BindByte(&sortTagged, 1, "sort_non_tagged_files_among_tagged_files", 0);
        BindRect(frames, int32(sizeof(frames)), "frame", PRect(0, 0, 99, 99));
        // Bindings made after the base was built are loaded here.
        LoadValues(*this);
    }

    std::string Describe() const
    {
        char text[1024];
        std::snprintf(text, sizeof(text),
            "max_tab_width=%d\ncolumns=%d,%d,%d\nzoom=%.3f\ngm_soundfont=%s\nffmpeg_location=%s\n"
            "sort=%d\nframe_0=%g,%g,%g,%g\nframe_1=%g,%g,%g,%g\n",
            maxTabWidth, columns[0], columns[1], columns[2], double(zoom), soundfont.String(), ffmpeg,
            sortTagged, double(frames[0].left), double(frames[0].top), double(frames[0].right),
            double(frames[0].bottom), double(frames[1].left), double(frames[1].top),
            double(frames[1].right), double(frames[1].bottom));
        return text;
    }

    int32 maxTabWidth = 0;
    int32 columns[3] = {};
    float zoom = 0;
    PString soundfont;
    char ffmpeg[64] = {};
    int8 sortTagged = 0;
    PRect frames[2];
};

class TreePrefs : public Context {
public:
    explicit TreePrefs(Context* parent) : Context(parent, "tree", false, 50)
    {
        BindInt64(&lastVisit, 8, "last_visit", -1);
        BindString(&folder, "folder", "/");
        LoadValues(*this);
    }

    std::string Describe() const
    {
        return "last_visit=" + std::to_string(lastVisit) + "\nfolder=" + folder.String() + "\n";
    }

    int64 lastVisit = 0;
    PString folder;
};
