// InstrumentOutput: what instruments and tracks need of the soundfont synthesiser and the MIDI
// output ports: the soundfont folder list, loading and unloading soundfonts by reference,
// selecting a soundfont preset on a channel, a channel's volume, pitch-bend range and output
// levels, sending a program change or a pitch-bend range to a port, and opening a port by
// name. The audio engine installs the output that reaches its synthesiser
// (audio/midi/SoundfontInstrumentOutput.h); until one is installed, instruments use a silent
// output: soundfonts do not load (id -1), levels are 0 and nothing goes to a port.
// Threads: the installed output is set on the interface thread before instruments are used;
// the output guards its own state. Levels are read on any thread.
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

    // The synthesiser channel's volume (a gain factor); channels outside 0..63 are ignored.
    virtual void SetChannelParam(int32 channel, float volume) = 0;
    // The synthesiser channel's pitch-bend range in semitones; channels outside 0..63 are
    // ignored.
    virtual void SetSynthPitchBendRange(int32 channel, int32 semitones) = 0;
    // Registered parameter 0 on the channel of the port (-1 the default one); nothing while
    // MIDI output is disabled.
    virtual void SetPortPitchBendRange(int32 channel, int32 semitones, int32 port) = 0;
    // The device id of the MIDI output of that name, -1 for an empty or unknown name.
    virtual int32 OpenOutputByName(const char* name) = 0;
    // The highest left and right output levels the synthesiser channel reached lately; 0 and 0
    // outside 0..63.
    virtual void GetChannelLevels(int32 channel, float* left, float* right) = 0;

    // The installed output, or the built-in silent one.
    static InstrumentOutput* Current();
    // Not owned; it must outlive its use. Null goes back to the built-in output.
    static void Install(InstrumentOutput* output);
};

// An output without synthesiser or ports: it keeps the folder list, so that library files keep
// their soundfont paths, but plays nothing: no soundfont loads, nothing is sent, no port opens
// and every level is 0.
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
    void SetChannelParam(int32, float) override {}
    void SetSynthPitchBendRange(int32, int32) override {}
    void SetPortPitchBendRange(int32, int32, int32) override {}
    int32 OpenOutputByName(const char*) override { return -1; }
    void GetChannelLevels(int32, float* left, float* right) override
    {
        *left = 0;
        *right = 0;
    }

private:
    SoundfontFolderList fFolders;
};
