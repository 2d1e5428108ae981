// Songs for the tests: a song's tree built from chord lengths per line per part, and reads of
// what the song made of it.
#pragma once

#include <string>
#include <vector>

#include "core/TList.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

// Chord lengths of each line of each part.
using SongShape = std::vector<std::vector<std::vector<int32>>>;

// Appends unnamed parts, lines and chords (no chord, scale or tempo of their own) and marks
// the tree changed; the next lookup lays it out.
inline void BuildSong(Song& song, const SongShape& shape)
{
    SongFragment* root = song.GetRootFragment();
    for (const auto& lines : shape) {
        auto* part = new SongFragment;
        root->AddChild(part);
        for (const auto& lengths : lines) {
            auto* line = new SongFragment;
            part->AddChild(line);
            for (int32 length : lengths) {
                auto* chord = new SongFragment;
                chord->length = length;
                line->AddChild(chord);
            }
        }
    }
    song.MarkTreeChanged();
}

inline SongFragment* ChordOf(Song& song, int part, int line, int chord)
{
    return song.GetRootFragment()->ChildAt(part)->ChildAt(line)->ChildAt(chord);
}

inline std::vector<SongFragment*> LeavesOf(Song& song)
{
    TList<SongFragment*> leaves;
    song.CollectLeaves(leaves, nullptr);
    return std::vector<SongFragment*>(leaves.begin(), leaves.end());
}

// "position+length" of each leaf.
inline std::vector<std::string> LeafSpans(Song& song)
{
    std::vector<std::string> spans;
    for (SongFragment* leaf : LeavesOf(song))
        spans.push_back(std::to_string(leaf->position) + "+" + std::to_string(leaf->length));
    return spans;
}
