// InstrumentDB: the library of instrument presets, a Database2 over the record-line files
// "*.tfINST": the two General MIDI lists and the "MIDI_*" and "Custom*" lists shipped in
// "DB/Instruments" beside the program (read-only), the user's "MIDI_*" and "Custom*" lists
// in the data folder's "DB/Instruments" (its default folder, where imports and generated
// lists go), and the preset lists of soundfonts (the soundfont's file name with ".tfINST"
// appended), which come in through ImportPath. Each record's object is its Instrument.
//
// A record's file title is its library file's name without folder and extension: the list
// of the soundfont "X.sf2" ("X.sf2.tfINST") has the title "X.sf2". Lookups by title and by
// name compare exactly, and fall back to the first record: only an empty library gives null.
//
// Threads: one engine library, reached through Engine(); no operation takes a lock, and the
// resume point of FindNthInFile and the text of GetFileTitle are shared by every caller, so
// the library is used by one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/Database2.h"
#include "music/instruments/Instrument.h"

class InstrumentDB : public Database2 {
public:
    static constexpr const char* kExtension = "tfINST";
    static constexpr const char* kGeneralMIDIFile = "GeneralMIDI.tfINST";
    static constexpr const char* kGeneralMIDIPercussionFile = "GeneralMIDIPercussion.tfINST";
    static constexpr const char* kGeneralMIDITitle = "GeneralMIDI";
    static constexpr const char* kGeneralMIDIPercussionTitle = "GeneralMIDIPercussion";
    // The load options of the lists loaded by name.
    static constexpr int32 kNamedListOptions = 3;

    // A plug-in file declared by a "vstiplugin" line.
    struct PluginDeclaration {
        PString fileName;
        PString path;
        PString libraryFile;
        PString line;
    };

    // A null folder gives an empty library without default folder or extension. Otherwise
    // loads the folder's "GeneralMIDI.tfINST", "GeneralMIDIPercussion.tfINST", "MIDI_*"
    // and "Custom*" lists, then the user folder's "MIDI_*" and "Custom*" lists; the user
    // folder (else the folder) is the default folder.
    explicit InstrumentDB(const char* folder, const char* userFolder = nullptr);
    // Saves the dirty records.
    ~InstrumentDB() override;

    // The engine's instrument library (not owned), or null.
    static InstrumentDB* Engine();
    static void SetEngine(InstrumentDB* library);

    int8 ParseRecord(Record2* record, RecordFile* line) override;
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;
    // "instkind": "1" MIDI, "2" soundfont, "4" VSTi, "8" VST3.
    bool GetColumnText(Record2* record, const char* key, PString* out) override;
    // The instrument's own keys leave the record's property tags, so none is written twice.
    virtual void RemoveInstrumentTags(Record2* record);
    // The instrument's keys into the record's property tags.
    virtual void WriteInstrumentTags(Record2* record);

    // Lookups.
    Instrument* FindInstrument(const char* title, const char* name) const;
    // The n-th (from 0) instrument of the file title, with its record; null (and a null
    // record) when there is none. Walking n = 0, 1, 2 ... over one title costs one pass.
    Instrument* FindNthInFile(const char* title, int32 n, Record2** record) const;
    Instrument* GetDefaultInstrument() const;
    void CopyDefaultInstrument(Instrument* out) const;
    Instrument* FindGeneralMIDIProgram(int32 program) const;
    // Makes out a plain MIDI preset of the program with its General MIDI name.
    static void SetGeneralMIDIProgram(int32 program, Instrument* out);
    Instrument* FindProgramInFile(int32 program, const char* title) const;
    Instrument* FindPercussionPreset(const char* title) const;
    Instrument* GetDefaultPercussionInstrument() const;
    Instrument* GetPluginOutputInstrument() const;
    // "GeneralUser GS-TF.sf2" when its list is loaded, else the title of the first
    // soundfont list of at least 128 presets; empty when none.
    PString FindGeneralMIDISoundfontName() const;

    // Counts and titles.
    int32 CountRecordsInSameFile(const Instrument* instrument) const;
    int32 CountRecordsOfFileTitle(const char* title) const;
    // The distinct library files of the records, in record order.
    int32 CountFiles();
    // Null for a negative index; past the end, the last title. Valid until the next call.
    const char* GetFileTitle(int32 index);
    PString GetRecordFileTitle(const Record2* record) const;

    // Imports. ImportFile loads a list; ImportPath the list of a soundfont file, beside it
    // or in the default folder (false when there is none). With refresh the list view is
    // rebuilt (its window locked by the caller).
    void ImportFile(const char* path, bool refresh);
    bool ImportPath(const char* path, bool refresh);
    bool HasInstrumentListFor(const char* path) const;
    // Removes the soundfont presets of the soundfont file; the record count afterwards.
    int32 RemoveSoundfontInstruments(const char* path);

    // The first declaration of the plug-in file name (ignoring case); null when none.
    const char* GetPluginLine(const char* fileName) const;
    const char* GetPluginPath(const char* fileName) const;
    const char* GetPluginLibraryFile(const char* fileName) const;

private:
    const PluginDeclaration* findPlugin(const char* fileName) const;
    // The soundfont path of a kind 2 instrument as written: folder, "/" and file, or the
    // bare file when its folder is not in the output's list.
    PString soundfontPath(const Instrument& instrument) const;
    Instrument* instrumentAt(int32 index) const;
    // The first instrument of the title (with the name, when given) that passes the test.
    template <typename Test>
    Instrument* firstOfTitle(const char* title, Test test) const;
    Instrument* findNamed(const char* name, const char* title) const;
    Instrument* firstRecordInstrument() const;

    std::vector<std::unique_ptr<PluginDeclaration>> fPlugins;
    std::vector<int32> fDistinctFiles;
    int32 fDistinctFilesCount = -1;
    PString fFileTitle;
};

// The text after the last backslash, else after the last slash; the whole path when there
// is neither (FileNamePart), or null (FileNamePartOrNull).
const char* FileNamePart(const char* path);
const char* FileNamePartOrNull(const char* path);
