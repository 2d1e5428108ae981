// Songs for the editing tests: a tree of named parts, lines and chords built from chord
// lengths, and a compact text of what the song's lines hold after an edit.
#pragma once

#include <string>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/song/SongTrees.h"

// As BuildSong, each node named as the song names a new child ("Part n", "Line n", A, B, ...),
// and laid out.
inline void BuildNamedSong(Song& song, const SongShape& shape)
{
    SongFragment* root = song.GetRootFragment();
    for (const auto& lines : shape) {
        auto* part = new SongFragment;
        part->name = root->NextChildName();
        root->AddChild(part);
        for (const auto& lengths : lines) {
            auto* line = new SongFragment;
            line->name = part->NextChildName();
            part->AddChild(line);
            for (int32 length : lengths) {
                auto* chord = new SongFragment;
                chord->name = line->NextChildName();
                chord->length = length;
                line->AddChild(chord);
            }
        }
    }
    song.MarkTreeChanged();
    song.UpdateTree();
}

// "A0+256 B256+768 | A1024+1024 || ..." after a tree update: each line's chords as name,
// position and length; lines apart by " | ", parts by " || ".
inline std::string DescribeLines(Song& song)
{
    song.MarkTreeChanged();
    song.UpdateTree();
    std::string text;
    SongFragment* root = song.GetRootFragment();
    for (int32 p = 0; p < root->CountChildren(); ++p) {
        if (p > 0)
            text += " || ";
        SongFragment* part = root->ChildAt(p);
        for (int32 l = 0; l < part->CountChildren(); ++l) {
            if (l > 0)
                text += " | ";
            SongFragment* line = part->ChildAt(l);
            for (int32 c = 0; c < line->CountChildren(); ++c) {
                const SongFragment* chord = line->ChildAt(c);
                if (c > 0)
                    text += " ";
                text += std::string(chord->name.String()) + std::to_string(chord->position) + "+" +
                    std::to_string(chord->length);
            }
        }
    }
    return text;
}

// A chord fragment of the length with a chord of the root, for placing.
inline SongFragment* NewChordFragment(int32 length, int32 root = 0)
{
    auto* fragment = new SongFragment;
    fragment->chord.SetTriad(root, false);
    fragment->length = length;
    fragment->tempo = -1.0f;
    return fragment;
}
