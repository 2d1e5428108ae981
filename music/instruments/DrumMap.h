// drummap: the names of a percussion instrument's notes: for each drum sound its MIDI note,
// its name and whether it is shown. A percussion track stores its map as the chunk 'drm0'
// (bytes "0mrd"); the note view asks it for a note's position among the shown sounds.
// Threads: a map belongs to its track or library record and is used by one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "core/Types.h"

class PBuffer;

struct drumpreset {
    static constexpr int32 kNameSize = 64;
    // At most 63 characters and a terminating zero.
    char name[kNameSize] = {};
    int16 note = 0;
    // Non-zero: listed in the visible-note index.
    int16 show = 0;

    void SetName(const char* text);
};

class drummap {
public:
    static constexpr uint32 kChunkTag = 0x64726D30; // 'drm0'
    static constexpr int32 kNameSize = 64;
    // The visible-note index keeps the first this many shown presets.
    static constexpr int32 kVisibleLimit = 128;
    // The fewest bytes a stored preset takes: note, show and the name's zero byte.
    static constexpr int32 kMinPresetBytes = 9;

    void SetName(const char* text);
    const char* Name() const { return name; }
    // The other map's name and copies of its presets; the index rebuilt.
    void CopyFrom(const drummap& other);

    // Builds the index when it is not built yet; the list position of the first shown
    // preset whose note equals the note (compared as bytes), or -1.
    int32 IndexOfNote(int32 note);
    void UpdateVisibleIndex();
    int32 VisibleCount() const { return visibleCount; }

    // Appends the chunk; 0.
    int32 WriteChunk(PBuffer* buffer) const;
    // Reads a chunk at the buffer's position; 0, or -1 (the map unchanged) when no data is
    // left or another tag stands there. A chunk cut short gives presets with zero or empty
    // fields; a count beyond what the bytes left can hold reads no more presets than fit.
    int32 ReadChunk(PBuffer* buffer);

    char name[kNameSize] = {};
    std::vector<std::unique_ptr<drumpreset>> presets;

private:
    // -1: not built.
    int32 visibleCount = -1;
    uint8 visibleNotes[kVisibleLimit] = {};
    // A preset's position can pass 255 where hidden presets come before it.
    int32 visiblePositions[kVisibleLimit] = {};
};

// The General MIDI drum name of a note 35 to 81; null for any other note.
const char* GetGeneralMIDIDrumName(int32 note);
