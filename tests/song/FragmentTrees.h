// Song fragment trees for the tests: a root "Composition" with parts, lines and chords named as
// the song names them, each chord one bar long.
#pragma once

#include <memory>

#include "music/song/SongFragment.h"

inline SongFragment* AddNamedChild(SongFragment& parent)
{
    auto* child = new SongFragment;
    child->name = parent.NextChildName();
    parent.AddChild(child);
    return child;
}

inline std::unique_ptr<SongFragment> MakeFragmentTree(int parts, int linesPerPart, int chordsPerLine)
{
    auto root = std::make_unique<SongFragment>();
    root->name = "Composition";
    for (int p = 0; p < parts; ++p) {
        SongFragment* part = AddNamedChild(*root);
        for (int l = 0; l < linesPerPart; ++l) {
            SongFragment* line = AddNamedChild(*part);
            for (int c = 0; c < chordsPerLine; ++c)
                AddNamedChild(*line)->length = 1024;
        }
    }
    return root;
}
