// Fuzzes the drum-map chunk reader: any bytes read as a 'drm0' chunk (a track's stored map)
// must leave a map whose presets fit the bytes, whose index answers every note, and which
// writes and reads back the same.
#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/instruments/DrumMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    drummap map;
    if (map.ReadChunk(&input) != 0)
        return 0;
    FuzzCheck(map.presets.size() <= size / drummap::kMinPresetBytes + 1);
    for (int32 note = -1; note < 257; ++note) {
        const int32 position = map.IndexOfNote(note);
        FuzzCheck(position >= -1 && position < int32(map.presets.size()));
    }
    PBuffer written;
    map.WriteChunk(&written);
    PBuffer again;
    again.SetView(written.Data(), written.Position());
    drummap copy;
    FuzzCheck(copy.ReadChunk(&again) == 0);
    FuzzCheck(std::strcmp(copy.Name(), map.Name()) == 0 && copy.presets.size() == map.presets.size());
    for (size_t i = 0; i < map.presets.size(); ++i) {
        FuzzCheck(copy.presets[i]->note == map.presets[i]->note && copy.presets[i]->show == map.presets[i]->show);
        FuzzCheck(std::strcmp(copy.presets[i]->name, map.presets[i]->name) == 0);
    }
    return 0;
}
