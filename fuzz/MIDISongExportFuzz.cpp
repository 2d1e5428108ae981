// Fuzzes the song export: any bytes imported as a MIDI file, made a song, rendered for the
// player and written as a MIDI file into a scratch folder. The written file must load again
// as a valid import at 96 ticks a quarter. Seeds: the midi_import corpus's small files and
// damaged ones, a file whose notes start together and overlap on one pitch, with a program
// change and a drum note, and a file of note-ons at tick 0 alone, whose song has no tick to
// place its phrase at.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "FuzzScales.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"

namespace {

std::string& scratchFolder()
{
    static std::string folder;
    return folder;
}

void removeScratchFolder()
{
    std::remove((scratchFolder() + "/song.mid").c_str());
    rmdir(scratchFolder().c_str());
}

const std::string& exportPath()
{
    static std::string path;
    if (path.empty()) {
        char pattern[] = "/tmp/plimo-fuzz-export-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        scratchFolder() = pattern;
        std::atexit(removeScratchFolder);
        path = scratchFolder() + "/song.mid";
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    InstallBuiltinScales();
    MIDIFileImport import;
    import.LoadFromMemory(data, int64(size));
    if (!import.IsValid())
        return 0;
    import.ClassifyTracks();
    std::unique_ptr<Song> song(import.CreateSong(size % 2 == 1));
    if (song == nullptr)
        return 0;
    song->RenderMIDIEvents(0, song->GetRootFragment()->length + 1, 0, false);
    const std::string& path = exportPath();
    FuzzCheck(song->ExportMIDIFile(path.c_str(), 0, -1, size % 3 == 0) == 0);
    MIDIFileImport written(path.c_str());
    FuzzCheck(written.IsValid() && written.division == 96);
    return 0;
}
