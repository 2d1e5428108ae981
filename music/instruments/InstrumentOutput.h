// InstrumentOutput: what instruments need of the soundfont synthesiser and the MIDI output
// ports: the soundfont folder list, loading and unloading soundfonts by reference, selecting
// a soundfont preset on a channel and sending a program change. The audio engine installs
// the output that reaches its synthesiser (audio/midi/SoundfontInstrumentOutput.h); until
// one is installed, instruments use a silent output: soundfonts do not load (id -1) and
// program changes go nowhere.
// Threads: the installed output is set on the interface thread before instruments are used;
// the output guards its own state.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "music/instruments/SoundfontFolderList.h"

class InstrumentOutput {
public:
    virtual ~InstrumentOutput() = default;

    // The soundfont folder at an index of the list; null out of range.
    virtual const PString* SoundfontFolderAt(int32 index) const = 0;
    // The folder's index, appending it when it is not in the list; with reportExisting -1
    // for a folder already there.
    virtual int32 AddSoundfontFolder(const char* path, bool reportExisting) = 0;
    // The soundfont file in the folder of that index: one more reference and its id when
    // it is loaded, else loaded with one reference; -1 when it cannot be loaded.
    virtual int32 LoadSoundfontFromFolder(int32 folderIndex, const char* fileName) = 0;
    // Drops one reference; the last one unloads the soundfont.
    virtual void UnloadSoundfont(int32 id) = 0;
    // Selects bank and program of the soundfont on a channel below 64; 0, or -1 when the
    // channel or the preset does not exist.
    virtual int32 ProgramSelect(int32 soundfontId, int32 program, int32 bank, int32 channel) = 0;
    // On the port (-1 the default one): controller 0 with the MSB and 32 with the LSB when
    // each is not negative, then the program change when the program is not negative.
    virtual void SendProgramChange(int8 channel, int8 program, int8 bankMSB, int8 bankLSB, int32 port) = 0;

    // The installed output, or the built-in silent one.
    static InstrumentOutput* Current();
    // Not owned; it must outlive its use. Null goes back to the built-in output.
    static void Install(InstrumentOutput* output);
};

// An output without synthesiser: it keeps the folder list, so that library files keep their
// soundfont paths, but plays nothing: no soundfont loads and no program change is sent.
class SilentInstrumentOutput : public InstrumentOutput {
public:
    const PString* SoundfontFolderAt(int32 index) const override { return fFolders.At(index); }
    int32 AddSoundfontFolder(const char* path, bool reportExisting) override
    {
        return fFolders.Add(path, reportExisting);
    }
    int32 LoadSoundfontFromFolder(int32, const char*) override { return -1; }
    void UnloadSoundfont(int32) override {}
    int32 ProgramSelect(int32, int32, int32, int32) override { return -1; }
    void SendProgramChange(int8, int8, int8, int8, int32) override {}

private:
    SoundfontFolderList fFolders;
};
