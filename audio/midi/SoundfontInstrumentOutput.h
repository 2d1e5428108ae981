// SoundfontInstrumentOutput: the instruments' way to the soundfont synthesiser: soundfont
// folders, loading by reference, preset selection, channel volumes, pitch-bend ranges and
// channel levels go to a SoundfontSynth (the process's one by default, made on first use).
// Program changes and pitch-bend ranges for MIDI ports go nowhere and no port opens until the
// program has MIDI output ports.
// Threads: as the synthesiser's folder list and loaded soundfonts, the interface thread; channel
// volumes and levels are the synthesiser's atomics, set and read on any thread.
#pragma once

#include "music/instruments/InstrumentOutput.h"

class SoundfontSynth;

class SoundfontInstrumentOutput final : public InstrumentOutput {
public:
    // Null: the process-wide synthesiser. Otherwise not owned; it outlives this output.
    explicit SoundfontInstrumentOutput(SoundfontSynth* synth = nullptr);

    const PString* SoundfontFolderAt(int32 index) const override;
    int32 AddSoundfontFolder(const char* path, bool reportExisting) override;
    int32 LoadSoundfontFromFolder(int32 folderIndex, const char* fileName) override;
    void UnloadSoundfont(int32 id) override;
    int32 ProgramSelect(int32 soundfontId, int32 program, int32 bank, int32 channel) override;
    void SendProgramChange(int8 channel, int8 program, int8 bankMSB, int8 bankLSB, int32 port) override;
    void SetChannelParam(int32 channel, float volume) override;
    void SetSynthPitchBendRange(int32 channel, int32 semitones) override;
    void SetPortPitchBendRange(int32 channel, int32 semitones, int32 port) override;
    int32 OpenOutputByName(const char* name) override;
    void GetChannelLevels(int32 channel, float* left, float* right) override;

    // Installs an output on the process-wide synthesiser for every instrument.
    static void InstallForProcess();

private:
    SoundfontSynth* synth() const;

    SoundfontSynth* fSynth; // not owned; null for the process-wide one
};
