// SoundfontSynth: the process-wide front end of the SoundFont synthesiser (FluidSynth): 64
// MIDI channels each on its own stereo output, reverb and chorus returns, soundfonts loaded
// with reference counts, soundfont folders, presets, notes now or time-stamped on the
// engine's sample clock, and one rendered block per mixer call summed to stereo with a gain
// per channel.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <fluidsynth/types.h>

#include "audio/midi/SynthEventQueue.h"
#include "core/PString.h"
#include "music/instruments/SoundfontFolderList.h"

class PMessage;
struct FluidSynthLibrary;

struct LoadedSoundfont {
    int32 id;
    PString path;
    int32 references;
};

// Threads: Render on the render thread (under the mixer's engine lock); ScheduleEvent,
// SetClock, ClearEvents* from the render thread and the interface thread (the queue under
// its own mutex, the recorded clock pair under fClockLock); notes and controllers also from the MIDI
// input thread (the library locks its voices). The loaded list changes under fLoadedLock
// (a soundfont may load on a job thread while a window's thread loads another); the
// folders and the roster change on the interface thread only. Channel gains and peaks are atomics shared by the
// interface and the render thread; the render buffers belong to the render thread.
class SoundfontSynth {
public:
    static constexpr int32 kChannels = 64;
    static constexpr int32 kBufferFrames = 6000;

    // Made with these arguments by the first call, kept until the process ends.
    static SoundfontSynth* Instance(float gain, bool reverb, bool chorus, const PMessage* settings, int32 sampleRate);
    // Forgets the process-wide instance without destroying it.
    static void ForgetInstance();
    static bool HasInstance();

    SoundfontSynth(float gain, bool reverb, bool chorus, const PMessage* settings, int32 sampleRate);
    virtual ~SoundfontSynth();
    SoundfontSynth(const SoundfontSynth&) = delete;
    SoundfontSynth& operator=(const SoundfontSynth&) = delete;

    bool IsUsable() const { return fSynth != nullptr; }
    int32 SetSampleRate(int32 rate);
    // The rate the synthesiser renders at.
    int32 SampleRate() const { return fSampleRate.load(); }
    int32 SetReverb(bool on);
    int32 SetChorus(bool on);
    int32 SetGain(float gain);

    // Paths compare byte for byte; an existing folder gives its index, or -1 with
    // reportExisting.
    int32 AddSoundfontFolder(const char* path, bool reportExisting) { return fFolders.Add(path, reportExisting); }
    const PString* FolderAt(int32 index) const { return fFolders.At(index); }
    // The id, or -1. The same path again adds a reference and gives the same id.
    int32 LoadSoundfont(const char* path);
    int32 LoadSoundfontFromFolder(int32 folderIndex, const char* fileName);
    // At the last reference the soundfont leaves the synthesiser.
    void UnloadSoundfont(int32 id);
    // The record stays valid until the soundfont is unloaded.
    const LoadedSoundfont* FindLoaded(int32 id) const;

    // Channels 0..63; a channel of 64 or more is not touched and is returned.
    int32 ProgramSelect(int32 soundfontId, int32 program, int32 bank, int32 channel);
    int32 SetPitchBendRange(int32 channel, int32 semitones);
    void SetChannelParam(int32 channel, float gain);
    void NoteOn(int32 channel, int32 note, int32 velocity);
    void NoteOff(int32 channel, int32 note);
    void SendControlChange(int32 channel, int32 controller, int32 value);
    void PitchBend(int32 channel, int32 value);
    void ChannelPressure(int32 channel, int32 value);
    // All notes off, reset all controllers and all sound off.
    void ResetChannel(int32 channel);
    // The controllers a fresh synthesiser's channel has (General MIDI levels: volume 100,
    // pan and balance centred, expression full, no effect sends, bank 0, bend centred over
    // 2 semitones), which reset all controllers leaves alone in part. Notes and the
    // channel's preset stay.
    void RestoreChannelDefaults(int32 channel);

    // Queues an event for the mix time on the clock of the last SetClock; false when the
    // queue was full (the event is counted and dropped).
    bool ScheduleEvent(int64 mixTime, uint8 status, uint8 channel, uint8 data1, uint8 data2);
    void ClearEventsAfter(int64 mixTime);
    void ClearEvents();
    // Records that the mix time corresponds to the synthesiser's clock now.
    void SetClock(int64 mixTime);
    int64 RefusedEvents() const { return fEvents.Refused(); }

    // frames stereo frames into the interleaved mix, written (not added), in 64-frame steps
    // that each begin with the events then due. Silence while a soundfont loads: the clock
    // goes on, and the events due meanwhile sound at the first step after the load.
    void Render(float* mix, int32 frames);
    void DecayChannelPeaks();
    float PeakLeft() const { return fPeakLeft.load(std::memory_order_relaxed); }
    float PeakRight() const { return fPeakRight.load(std::memory_order_relaxed); }
    float ChannelPeakLeft(int32 channel) const;
    float ChannelPeakRight(int32 channel) const;

    int32 PresetIterationStart(int32 id);
    bool NextPreset(int32 id, PString* name, int32* bank, int32* program);
    int32 CountPresets(int32 id);
    // The file name without its folder; "" and null for an id that is not loaded.
    const char* SoundfontFileName(int32 id, PString* text) const;

    // Asked for every queued event before it is played; true skips it.
    virtual bool FilterEvent(const SynthEvent& event);

    const std::vector<PString>& RosterPaths() const { return fRosterPaths; }
    const std::vector<PString>& RosterNames() const { return fRosterNames; }
    const std::vector<PString>& RosterInfos() const { return fRosterInfos; }

private:
    // The roster keeps its three lists here.
    friend class SF2Roster;

    bool validChannel(int32 channel) const { return fSynth != nullptr && channel >= 0 && channel < kChannels; }
    // Sends a message that may start voices (a note-off can, on a legato channel).
    template <typename Message>
    void sendStartingVoices(int32 channel, Message message);
    int64 synthTimeOf(int64 mixTime);
    void applyEvent(const SynthEvent& event);
    // Bits of the channels with a voice playing; all of them when the list is too long to tell.
    uint64 playingChannels();
    void renderPiece(float* mix, int32 frames);
    // Sums the effect returns and the channels' pairs with their gains into the reverb
    // returns, raising the channels' peaks.
    void mixChannels(uint64 channels, int32 frames);
    static void raise(std::atomic<float>& peak, float value);

    const FluidSynthLibrary* fFluid = nullptr; // the process's; null when the library is missing
    fluid_synth_t* fSynth = nullptr;       // owned; null when the settings could not be made
    fluid_settings_t* fSettings = nullptr; // owned
    float fGain = 1.0f;
    std::atomic<int32> fSampleRate;
    mutable std::mutex fLoadedLock; // guards fLoaded; held across a load, so loads run one at a time
    std::vector<std::unique_ptr<LoadedSoundfont>> fLoaded;
    SoundfontFolderList fFolders;
    std::vector<PString> fRosterPaths, fRosterNames, fRosterInfos;
    std::atomic<float> fPeakLeft{0}, fPeakRight{0};
    std::atomic<float> fChannelPeaksLeft[kChannels] = {}, fChannelPeaksRight[kChannels] = {};
    std::atomic<float> fChannelGains[kChannels];
    // 64 left buffers, then 64 right, then reverb left, chorus left, reverb right, chorus
    // right; kBufferFrames each.
    std::vector<float> fBuffers;
    // Only the channels that may sound are rendered and summed. A message that may start
    // voices holds this lock and marks its channel in fMessagedChannels; a step chooses its
    // channels and renders under it, so no voice starts unseen between the two. The render
    // thread only tries the lock: when it is busy, the step renders every channel.
    std::mutex fVoiceStartLock;
    uint64 fMessagedChannels = 0; // under fVoiceStartLock
    uint64 fLastStepChannels = 0;  // the render thread's
    // A superset of the channels with voices playing, and the pieces since the library's
    // voice list was last walked for it; the render thread's.
    uint64 fKnownChannels = 0;
    uint32 fPiecesSinceVoiceList = 0;
    SynthEventQueue fEvents;
    // Frames rendered so far: the synthesiser's sample clock (written by the render thread).
    std::atomic<int64> fSynthClock{0};
    // Held across the library's load of a soundfont. The library holds its own lock for most
    // of a load, and the render thread's calls into it would wait that long, with the device
    // left without blocks (the first MIDI preview loads the GM soundfont while the device
    // plays): the render thread only tries this one and renders silence while a load runs.
    // The clock counts those frames, the library does not: its 64-frame blocks begin where
    // the clock less the skipped frames is a multiple of 64 (the render thread's).
    std::mutex fLibraryLoadLock;
    int64 fFramesSkipped = 0;
    // The pair recorded by SetClock.
    std::mutex fClockLock;
    int64 fOriginMixTime = 0;
    int64 fOriginSynthClock = 0;
};
