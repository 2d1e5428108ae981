// SoundfontInstrumentOutput: instruments on the soundfont synthesiser.
#include "audio/midi/SoundfontInstrumentOutput.h"

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/SoundfontSynth.h"

namespace {

// The process-wide synthesiser's settings when an instrument makes it, as the mixer does.
constexpr float kDefaultGain = 1.0f;
constexpr int32 kDefaultSampleRate = 48000;

} // namespace

SoundfontInstrumentOutput::SoundfontInstrumentOutput(SoundfontSynth* synth) : fSynth(synth)
{
}

SoundfontSynth* SoundfontInstrumentOutput::synth() const
{
    // A synthesiser given to the constructor serves every call. Otherwise the process-wide one is
    // asked for each time, and made if need be, whereas a SongPlayer uses only one that exists.
    if (fSynth != nullptr)
        return fSynth;
    return SoundfontSynth::Instance(kDefaultGain, false, false, nullptr, kDefaultSampleRate);
}

const PString* SoundfontInstrumentOutput::SoundfontFolderAt(int32 index) const
{
    return synth()->FolderAt(index);
}

int32 SoundfontInstrumentOutput::AddSoundfontFolder(const char* path, bool reportExisting)
{
    return synth()->AddSoundfontFolder(path, reportExisting);
}

int32 SoundfontInstrumentOutput::LoadSoundfontFromFolder(int32 folderIndex, const char* fileName)
{
    return synth()->LoadSoundfontFromFolder(folderIndex, fileName);
}

void SoundfontInstrumentOutput::UnloadSoundfont(int32 id)
{
    synth()->UnloadSoundfont(id);
}

int32 SoundfontInstrumentOutput::ProgramSelect(int32 soundfontId, int32 program, int32 bank, int32 channel)
{
    return synth()->ProgramSelect(soundfontId, program, bank, channel);
}

// Goes to the MIDI ports, not to the synthesiser, whose programs are chosen through ProgramSelect.
void SoundfontInstrumentOutput::SendProgramChange(int8 channel, int8 program, int8 bankMSB, int8 bankLSB, int32 port)
{
    // A negative part (0x80 and above as a byte) is one the instrument does not give.
    MIDIOutPorts::Instance()->SendProgramChange(uint8(channel), uint8(program), uint8(bankMSB), uint8(bankLSB), port);
}

void SoundfontInstrumentOutput::SetChannelParam(int32 channel, float volume)
{
    synth()->SetChannelParam(channel, volume);
}

void SoundfontInstrumentOutput::SetSynthPitchBendRange(int32 channel, int32 semitones)
{
    synth()->SetPitchBendRange(channel, semitones);
}

// The port form narrows channel and range to a byte, so both must lie in 0 to 255, while
// SetSynthPitchBendRange hands its numbers on unchanged.
void SoundfontInstrumentOutput::SetPortPitchBendRange(int32 channel, int32 semitones, int32 port)
{
    MIDIOutPorts::Instance()->SetPitchBendRange(uint8(channel), uint8(semitones), port);
}

int32 SoundfontInstrumentOutput::OpenOutputByName(const char* name)
{
    return MIDIOutPorts::Instance()->OpenOutputByName(name);
}

// Both pointers are written without a test, so neither may be null.
void SoundfontInstrumentOutput::GetChannelLevels(int32 channel, float* left, float* right)
{
    *left = synth()->ChannelPeakLeft(channel);
    *right = synth()->ChannelPeakRight(channel);
}

void SoundfontInstrumentOutput::InstallForProcess()
{
    // A static object lives until the process ends, so the pointer given to Install stays valid
    // until then, and a second call installs the same object again.
    static SoundfontInstrumentOutput output;
    Install(&output);
}
