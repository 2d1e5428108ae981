// SF2Roster: the soundfonts the program knows, kept by the synthesiser in three parallel lists
// (path, the soundfont's file name, an information text), and the instrument lists (".tfINST"
// record lines, one instrument per preset) that make a soundfont's presets instruments of the
// instrument library.
//
// Threads: the interface thread only, like the synthesiser's roster lists it changes.
// Progress goes to the application's progress callback (skipped while its lock is bound to
// another thread).
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class InstrumentDB;
class PMessage;
class SoundfontSynth;

struct SoundfontPreset {
    PString name;
    int32 bank = 0;
    int32 program = 0;
};

class SF2Roster {
public:
    // The library gives the default folder of generated lists and takes the imports; it may be
    // null (no default folder, nothing imported). Neither is owned.
    SF2Roster(SoundfontSynth& synth, InstrumentDB* instruments);

    // Loads the soundfont, records it with "<n> preset(s) in <path>" and makes sure it has an
    // instrument list (an existing one, beside it or in the default folder, is kept). The
    // preset count; 0 when the path is in the roster already or cannot be loaded. An entry of
    // the same file name in another folder is replaced. Paths compare exactly.
    int32 AddNewSoundfont(const char* path);
    // The first entry of the path, from all three lists.
    void RemoveSoundfont(const char* path);
    // Every path, name and info as repeated "path", "name" and "info" strings; the info count.
    int32 WriteSettings(PMessage* settings) const;
    // Adds the soundfonts of the "Soundfonts" folder beside the default folder (three levels
    // deep), then imports every entry's list; an entry whose import fails, or one of the old
    // program's own soundfonts, leaves the roster.
    void ScanSoundfontFolder();
    using FolderProgress = void (*)(int32 total, int32 done, void* userData);
    // Adds the soundfonts of the folder (three levels deep): progress (files, 0) first, then
    // (files, presets so far) after each; every path added is appended to added. Both may be
    // null.
    void AddSoundfontsFromFolder(const char* folder, std::vector<PString>* added, FolderProgress progress,
        void* userData);
    // Appends folder + "/" + name of every file ending in ".sf2", ".SF2" or ".Sf2" that
    // begins with "RIFF", in name order; searches sub-folders not beginning with '.' while
    // depth is above 0, each with depth - 1.
    static void FindSoundfontFiles(std::vector<PString>* out, const char* folder, int32 depth);

    // The instrument list of a loaded soundfont, titled as made in memory: what the
    // application loads for its General MIDI soundfont. Empty without a synthesiser.
    static PString GenerateInstrumentList(int32 soundfontId, const char* path);
    // Writes the list beside the soundfont when its folder is named "Soundfonts", else into the
    // default folder, through a temporary file renamed into place. A failure is not reported.
    void GenerateInstrumentFile(int32 soundfontId, const char* path);
    // The list text: the title line, the format line and one record per preset, "\r\n" ended,
    // each naming the soundfont's path. A name an earlier preset's record has, once cleaned,
    // gets " (2)", " (3)"... so that every preset reads back as an instrument.
    static PString InstrumentListText(const std::vector<SoundfontPreset>& presets, const char* path,
        const char* title);
    // The presets of a loaded soundfont in its order; none for an id that is not loaded.
    static std::vector<SoundfontPreset> ListPresets(SoundfontSynth& synth, int32 soundfontId);

private:
    const char* defaultFolder() const;
    void removeAt(size_t index);

    SoundfontSynth& fSynth;
    InstrumentDB* fInstruments;
};
