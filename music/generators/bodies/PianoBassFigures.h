// The one-bar bass figures of the piano chord patterns (bass patterns -10 to -27).
#pragma once

#include "core/Types.h"

class PhraseNoteList;

// The chord's bass note, not picked by the editor.
constexpr uint32 kBassNoteFlags = 0x880;
// A chord note (root, third, fifth), not picked by the editor.
constexpr uint32 kFigureChordFlags = 0x801;

struct BassFigureFrame {
    // The bass velocity (0..127).
    uint8 velocity = 90;
    // The upper and lower bass octaves.
    int32 high = -2;
    int32 low = -3;
    // Ticks of one bar; bars follow each other from 0 while they start before the length, the
    // last one cut there.
    int32 barLength = 1024;
    int32 length = 0;
};

// Appends the figure of the bass pattern in every bar; nothing for a pattern without a figure.
// A note whose length comes out 0 or less, or that would start at or after the length, is not
// written.
void WriteBassFigures(int32 pattern, const BassFigureFrame& frame, PhraseNoteList& generated);
