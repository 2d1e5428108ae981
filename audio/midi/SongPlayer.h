// SongPlayer: plays one song in real time as a source of the mixer. Render cuts the song
// into windows of 256 ticks, has the song render each window's MIDI events, places them on
// the mix clock through the tempo map and hands those of the block to the synthesiser
// (soundfont tracks) or the sequencer (MIDI tracks); AfterRender mixes the audio tracks.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "audio/devices/AudioSource.h"
#include "audio/files/AudioBufferFloat.h"

class BasicChord;
class RTSequencer;
class Song;
class SoundfontSynth;
class Track;
struct RTEventSlot;

// Render and AfterRender run on the render thread under the mixer's engine lock; the other
// operations are called from the interface thread, under the same lock when the player is in
// a mixer (they take it). The render thread never waits for a song lock: it tries it and
// renders no new window that block. Callbacks run on the render thread and must not block.
class SongPlayer final : public AudioSource {
public:
    using PositionCallback = void (*)(int32 tick, float tempo, void* userData);
    using EndCallback = void* (*)(void* userData);
    using LoopHook = std::function<void(SongPlayer*)>;

    static constexpr int32 kWindowTicks = 256;
    static constexpr int32 kTailFrames = 256;

    SongPlayer(Song* song, bool ownsSong, bool retireWhenStopped, bool callbacksEnabled);
    ~SongPlayer() override;

    // endTick -1: the root fragment's length. The pass starts with the next block.
    void Play(int32 startTick, int32 loopStartTick, int32 endTick, bool loop);
    // A queued chord or song plays on from tick 0; otherwise the player stops and the end
    // callback is told. False.
    bool Stop(bool atEnd) override;
    void Pause();
    bool StopAndRetire();
    int64 SetEndAndLoop(int32 endTick, bool loop);
    int64 SetRange(int32 passStartTick, int32 endTick);
    void SetPosition(int32 tick);
    int32 CapturePosition();
    int64 ResumeFromCapturedPosition();
    int64 GetPosition() const { return fPlayHead; }
    // Each output only when given.
    void GetPositionInfo(int64 mixTime, float* tempo, uint16* signature, int32* tick, int64* songSample);
    Song* GetSong() const { return fSong; }
    Song* GetLatestSong() const;
    void SetSong(Song* song);
    void SetPendingSong(Song* song) { fPendingSong = song; }
    void TakePendingSong();
    // Takes the song.
    void QueueSong(Song* song);
    void QueueChord(const BasicChord& chord);
    void SetRetireWhenStopped(bool retire) { fRetireWhenStopped = retire; }
    void SetCallbacks(PositionCallback position, EndCallback end, void* userData);
    void SetLoopHook(LoopHook hook) { fLoopHook = std::move(hook); }
    // Loop restart at a time in microseconds on the sequencer's base, for a player driven by
    // the sequencer's clock.
    void ScheduleLoopRestart(int64 time);
    // A sequencer callback whose data is a player: its position callback.
    static void ReportPositionEvent(RTEventSlot* slot);

    void Render(int64 position, int32 frames, float* stereo, float* monoA, float* monoB) override;
    void AfterRender(int64 position, int32 frames, float* stereo) override;

    // For the transport information.
    int32 PassStartTick() const { return fPassStartTick; }
    int32 LoopStartTick() const { return fLoopStartTick; }
    int32 EndTick() const { return fEndTick; }
    bool Loops() const { return fLoop; }
    int64 OriginSongSample() const { return fOriginSongSample; }
    int64 OriginMixTime() const { return fOriginMixTime; }
    // Swaps the playing state last reported for the current one; answers the old one.
    bool ExchangeWasPlaying(bool now) { return fWasPlaying.exchange(now); }

private:
    RTSequencer* sequencer() const;
    SoundfontSynth* synth() const;
    void recomputeEndSample();
    int32 songLength() const;
    float tempoOfFragmentAt(int32 tick);
    // Silences at the mix time; sequencerForAllButSoundfont: the loop restart's form, which
    // sends "VSTI" tracks through the sequencer too.
    void silence(Track* track, int64 mixTime, bool sequencerForAllButSoundfont);
    // What a stop sends with the block after it: every played track silenced.
    void silencePlayedTracks(int64 mixTime);
    void requestNewPass(int32 tick);
    void restartLoop(int64 mixTime, int32 frames, int64* p, int64* q);
    // Chooses the window of the song sample; false when the song lock was taken elsewhere.
    bool chooseWindow(int64 sample);
    void sendEvents(int64 mixTime, int32 frames, bool recompute);

    Song* fSong;
    Song* fPendingSong = nullptr;
    int32 fWindowStartTick = -1;
    int64 fWindowStartSample = -1;
    int64 fWindowEndSample = 0;
    int64 fOriginSongSample = 0;
    int64 fPlayHead = 0;
    int64 fLastBlockTime = 0;
    int64 fSeekSample = -1;
    int32 fCapturedTick = 0;
    bool fCaptured = false;
    int32 fPassStartTick = 0;
    int32 fEndTick = -1;
    int64 fEndSample = 0;
    int32 fLoopStartTick = 0;
    bool fLoop = false;
    int64 fOriginMixTime = 0;
    int64 fAudioOriginMixTime = 0;
    int32 fAudioStartTick = 0;
    bool fAudioFreshStart = false;
    std::atomic<bool> fAudioRestart{false};
    bool fResendControllers = false;
    std::atomic<bool> fResync{false};
    bool fRetireWhenStopped;
    std::atomic<bool> fWasPlaying{false};
    std::atomic<bool> fStopRequest{false};
    std::atomic<bool> fAudioFlush{false};
    bool fOwnsSong;
    std::vector<Song*> fSongQueue;                        // at most one; owned
    std::vector<std::unique_ptr<BasicChord>> fChordQueue; // owned copies
    bool fCallbacksEnabled;
    PositionCallback fPositionCallback = nullptr;
    EndCallback fEndCallback = nullptr;
    void* fUserData = nullptr; // not owned
    LoopHook fLoopHook;
    AudioBufferFloat fTail;
    // Tracks whose event list was locked elsewhere, with the mix time of the first block they
    // missed: their next block sends from there, so no note-off is lost. Render thread only.
    std::vector<std::pair<const Track*, int64>> fMissed;
};
