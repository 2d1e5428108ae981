// Fuzzes composition-file loading: the bytes packed into a 'Sng5' block, as a body stored as
// it is, and scrambled as older files store it, each loaded by Song::Load with the shipped
// General MIDI instrument lists and the built-in variations. A song that loads writes a body
// that reads back and writes the same bytes again (the time of writing aside).
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "FuzzTrackLibraries.h"
#include "core/PBuffer.h"
#include "music/databases/RecordText.h"
#include "music/song/Song.h"

namespace {

// The body with the six words of the time it was written cleared; they follow the two names.
PBuffer bodyWithoutTime(Song& song)
{
    PBuffer body;
    FuzzCheck(song.FlattenBinary(&body) == 0);
    int32 at = 8;
    for (int32 names = 0; names < 2; ++names) {
        while (at < body.Position() && body.Data()[at] != 0)
            ++at;
        ++at;
    }
    FuzzCheck(at + 24 <= body.Position());
    std::memset(body.Data() + at, 0, 24);
    return body;
}

void checkWritesBack(Song& song)
{
    const PBuffer first = bodyWithoutTime(song);
    Song again;
    PBuffer in;
    in.SetView(first.Data(), first.Position());
    FuzzCheck(again.UnflattenBinary(&in) == 0);
    const PBuffer second = bodyWithoutTime(again);
    FuzzCheck(second.Position() == first.Position());
    FuzzCheck(std::memcmp(first.Data(), second.Data(), size_t(first.Position())) == 0);
}

void load(const uint8_t* data, size_t size, const char* suffix)
{
    Song song;
    const std::string& path = FuzzInputFile(data, size, suffix);
    const int32 result = song.Load(path.c_str());
    FuzzCheck(result == 0 || result == -1 || result == Song::kLegacyCompositionFile);
    // Only a file that loaded whole becomes the song's file.
    FuzzCheck((song.GetFilePath() != nullptr) == (result == 0));
    if (result == 0)
        checkWritesBack(song);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallTrackLibraries();
    PBuffer input;
    input.SetView(data, int32(size));
    input.SetPosition(int32(size));
    PBuffer block;
    if (input.Compress(block, 'Sng5') == P_OK)
        load(block.Data(), size_t(block.Position()), ".packed");
    load(data, size, ".body");
    PBuffer scrambled(input);
    UnscrambleLegacyBody(reinterpret_cast<char*>(scrambled.Data()), scrambled.Size());
    load(scrambled.Data(), size_t(scrambled.Size()), ".scrambled");
    return 0;
}
