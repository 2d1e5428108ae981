// The song player's controls from the interface thread: play, stop, the queues, positions.
// Rendering is in SongPlayerRender.cpp, the audio tracks in SongPlayerAudio.cpp.
#include "audio/midi/SongPlayer.h"

#include "audio/devices/AudioMixer.h"
#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTSequencer.h"
#include "audio/midi/SoundfontSynth.h"
#include "music/chords/BasicChord.h"
#include "music/instruments/Instrument.h"
#include "music/song/RendererSampleRate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

PMutex* engineLockOf(AudioMixer* mixer)
{
    return mixer != nullptr ? &mixer->EngineLock() : nullptr;
}

constexpr int32 kWholeSong = 0x7FFFFF;

} // namespace

SongPlayer::SongPlayer(Song* song, bool ownsSong, bool retireWhenStopped, bool callbacksEnabled)
    : fSong(song), fRetireWhenStopped(retireWhenStopped), fOwnsSong(ownsSong),
      fCallbacksEnabled(callbacksEnabled), fTail(kTailFrames, 2, 48000)
{
    // Room for one queued song and 64 missed tracks is taken now, so QueueSong's assign and the
    // first 64 entries noted on the render thread allocate nothing.
    fSongQueue.reserve(1);
    fMissed.reserve(64);
}

SongPlayer::~SongPlayer()
{
    // Stopping every song deletes the players at once, before the block after their stop:
    // their notes would sound on (a sustained one for good) over the next song. The song
    // lives until then, as that block would need it too.
    if (fStopRequest.exchange(false))
        silencePlayedTracks(fLastBlockTime);
    if (fOwnsSong) {
        delete fSong;
        for (Song* queued : fSongQueue)
            delete queued;
    }
}

RTSequencer* SongPlayer::sequencer() const
{
    return mixer != nullptr ? mixer->Sequencer() : nullptr;
}

SoundfontSynth* SongPlayer::synth() const
{
    // HasInstance is asked first so that a player uses only a synthesiser already there and does
    // not bring one into being; without one, soundfont events are dropped.
    return SoundfontSynth::HasInstance() ? SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000) : nullptr;
}

int32 SongPlayer::songLength() const
{
    return fSong != nullptr && fSong->GetRootFragment() != nullptr ? fSong->GetRootFragment()->length : 0;
}

// The end is converted through the tempo map and then kept, so this must run again after a change
// of end tick, song or map.
void SongPlayer::recomputeEndSample()
{
    if (fSong == nullptr) {
        fEndSample = 0;
        return;
    }
    fEndSample = fSong->TickToSample(fEndTick >= 0 ? fEndTick : songLength());
}

float SongPlayer::tempoOfFragmentAt(int32 tick)
{
    SongFragment* fragment = fSong != nullptr ? fSong->FragmentAtNoUpdate(tick, -1) : nullptr;
    return fragment != nullptr ? fragment->GetTempo() : 120.0f;
}

void SongPlayer::Play(int32 startTick, int32 loopStartTick, int32 endTick, bool loop)
{
    {
        PMutexLocker lock(engineLockOf(mixer));
        if (fSong != nullptr) {
            for (int32 index = 0; index < fSong->CountTracks(); ++index) {
                Track* track = fSong->GetTrack(index);
                if (track != nullptr && track->GetKind() != Track::kKindFolder)
                    track->ResetNoteMaps();
            }
            fSong->ComputeTempoMapSamples(nullptr, GetRendererSampleRate());
        }
    }
    // Outside the engine lock: the render thread must not wait while the song renders.
    if (fSong != nullptr)
        fSong->RenderMIDIEvents(0, kWindowTicks, 0, false);
    {
        // The pass is set as a whole under the engine lock, which Render also runs under, so a
        // block sees either the old pass or the new one. The fresh start drops the audio tail, and
        // controllers are resent rather than notes silenced.
        PMutexLocker lock(engineLockOf(mixer));
        skip.store(false);
        fPassStartTick = startTick;
        fLoopStartTick = loopStartTick;
        fEndTick = endTick;
        recomputeEndSample();
        fAudioStartTick = startTick;
        fLoop = loop;
        fAudioFreshStart = true;
        fAudioRestart.store(true);
        fResendControllers = true;
        fResync.store(true);
        playing.store(true);
    }
    if (fPositionCallback != nullptr && fCallbacksEnabled)
        fPositionCallback(startTick, tempoOfFragmentAt(startTick), fUserData);
}

// Needs the engine lock already held, as Stop does. This continues from sounding music:
// fAudioFreshStart false keeps the audio tail for a blend, and fResendControllers false makes
// Render silence the old notes.
void SongPlayer::requestNewPass(int32 tick)
{
    fPassStartTick = tick;
    fEndTick = -1;
    recomputeEndSample();
    fAudioFreshStart = false;
    fAudioRestart.store(true);
    fResendControllers = false;
    fResync.store(true);
    fAudioStartTick = tick;
}

// Chords go before a song, one for each stop: with two chords and a song queued, the first stop
// starts the first chord's pass, the second the second's, the third the new song, and the fourth
// really stops. Render calls this with the engine lock held, so the lock must allow nesting on one
// thread.
bool SongPlayer::Stop(bool)
{
    PMutexLocker lock(engineLockOf(mixer));
    if (!fChordQueue.empty() && fSong != nullptr && fSong->GetRootFragment() != nullptr) {
        fSong->GetRootFragment()->chord = *fChordQueue.front();
        if (fSong->CountTracks() > 0 && fSong->GetTrack(0) != nullptr)
            fSong->GetTrack(0)->InvalidateRange(0, kWholeSong, false);
        fChordQueue.erase(fChordQueue.begin());
        requestNewPass(0);
        return false;
    }
    if (!fSongQueue.empty()) {
        Song* previous = fSong;
        fSong = fSongQueue.front();
        fSongQueue.clear();
        fPendingSong = nullptr;
        requestNewPass(0);
        if (fOwnsSong && previous != fSong)
            delete previous;
        return false;
    }
    playing.store(false);
    // The next Render consumes fStopRequest and silences the notes; the next AfterRender consumes
    // fAudioFlush and renders one more block of the audio tracks.
    fStopRequest.store(true);
    fAudioFlush.store(true);
    if (fEndCallback != nullptr && fCallbacksEnabled)
        fEndCallback(fUserData);
    return false;
}

// The flags are atomic, so no lock is taken. The queues and the end callback are passed over, but
// a player set to retire when stopped is still marked finished by the next Render.
void SongPlayer::Pause()
{
    playing.store(false);
    fStopRequest.store(true);
    fAudioFlush.store(true);
}

bool SongPlayer::StopAndRetire()
{
    PMutexLocker lock(engineLockOf(mixer));
    if (!Stop(false)) {
        // The mixer retires a finished player without rendering it again: the silencing
        // that the block after the stop would have sent goes out now.
        if (fStopRequest.exchange(false))
            silencePlayedTracks(fLastBlockTime);
        finished.store(true);
    }
    return false;
}

int64 SongPlayer::SetEndAndLoop(int32 endTick, bool loop)
{
    PMutexLocker lock(engineLockOf(mixer));
    fEndTick = endTick;
    fLoop = loop;
    // The loop returns to where the current pass began, not to the loop start given to Play.
    if (loop)
        fLoopStartTick = fPassStartTick;
    recomputeEndSample();
    return fEndSample;
}

// No resync is asked for: a running pass keeps its origin and only meets the new end, while the
// new start waits for the next resync, unless a loop restart replaces it first.
int64 SongPlayer::SetRange(int32 passStartTick, int32 endTick)
{
    PMutexLocker lock(engineLockOf(mixer));
    fPassStartTick = passStartTick;
    fEndTick = endTick;
    recomputeEndSample();
    return fEndSample;
}

void SongPlayer::SetPosition(int32 tick)
{
    {
        PMutexLocker lock(engineLockOf(mixer));
        fPassStartTick = tick;
        fAudioStartTick = tick;
        fAudioFreshStart = false;
        fAudioRestart.store(true);
        fResendControllers = false;
        fResync.store(true);
    }
    if (playing.load() && fPositionCallback != nullptr)
        fPositionCallback(tick, tempoOfFragmentAt(tick), fUserData);
}

int32 SongPlayer::CapturePosition()
{
    PMutexLocker lock(engineLockOf(mixer));
    // The place is that of the last block rendered while playing. With song sample 48000 placed at
    // mix time 100000 and a last block at 148000, it is sample 96000.
    fCapturedTick = fSong != nullptr ? fSong->SampleToTick(fLastBlockTime + fOriginSongSample - fOriginMixTime) : 0;
    fCaptured = true;
    return fCapturedTick;
}

int64 SongPlayer::ResumeFromCapturedPosition()
{
    PMutexLocker lock(engineLockOf(mixer));
    // Render takes this at the resync in place of the sample of fPassStartTick; -1 means no seek.
    // The place was held as a tick, so it is converted with the present tempo map.
    fSeekSample = fSong != nullptr ? fSong->TickToSample(fCapturedTick) : 0;
    recomputeEndSample();
    fAudioFreshStart = true;
    fAudioRestart.store(true);
    fResendControllers = true;
    fResync.store(true);
    return fEndSample;
}

void SongPlayer::GetPositionInfo(int64 mixTime, float* tempo, uint16* signature, int32* tick, int64* songSample)
{
    const int64 sample = mixTime + fOriginSongSample - fOriginMixTime;
    const int32 at = fSong != nullptr ? fSong->SampleToTick(sample) : 0;
    if (songSample != nullptr)
        *songSample = sample;
    if (tick != nullptr)
        *tick = at;
    if (tempo != nullptr)
        *tempo = fSong != nullptr ? fSong->GetTempoAt(at) : 120.0f;
    if (signature != nullptr) {
        // The numerator goes into the high byte: 6/8 gives 0x0608.
        const Signature value = fSong != nullptr ? fSong->GetSignatureAt(at) : Signature{};
        *signature = uint16(uint8(value.numerator) << 8 | uint8(value.denominator));
    }
}

Song* SongPlayer::GetLatestSong() const
{
    return fPendingSong != nullptr ? fPendingSong : fSong;
}

// Only the pointers change: neither the replaced song nor a pending one is deleted here.
void SongPlayer::SetSong(Song* song)
{
    PMutexLocker lock(engineLockOf(mixer));
    fSong = song;
    fPendingSong = nullptr;
}

// The replaced song is deleted, so no track or fragment pointer of it may be kept across this
// call. The last test covers a pending song that is already the current one.
void SongPlayer::TakePendingSong()
{
    if (fPendingSong == nullptr)
        return;
    Song* replaced = fSong;
    fSong = fPendingSong;
    fPendingSong = nullptr;
    if (fEndTick < 0)
        recomputeEndSample();
    if (replaced != fSong)
        delete replaced;
}

void SongPlayer::QueueSong(Song* song)
{
    PMutexLocker lock(engineLockOf(mixer));
    for (Song* queued : fSongQueue)
        delete queued;
    fSongQueue.assign(1, song);
}

void SongPlayer::QueueChord(const BasicChord& chord)
{
    PMutexLocker lock(engineLockOf(mixer));
    fChordQueue.push_back(std::make_unique<BasicChord>(chord));
}

void SongPlayer::SetCallbacks(PositionCallback position, EndCallback end, void* userData)
{
    PMutexLocker lock(engineLockOf(mixer));
    fPositionCallback = position;
    fEndCallback = end;
    fUserData = userData;
}

void SongPlayer::ScheduleLoopRestart(int64 time)
{
    TakePendingSong();
    if (fLoopHook)
        fLoopHook(this);
    RTSequencer* events = sequencer();
    // fSong is tested only now because the pending song and the hook, which gets the player, can
    // both change it.
    if (fSong == nullptr || events == nullptr)
        return;
    for (int32 index = 0; index < fSong->CountTracks(); ++index) {
        Track* track = fSong->GetTrack(index);
        if (track == nullptr || track->GetKind() == Track::kKindFolder)
            continue;
        track->ResetNoteMaps();
        if (!track->IsEffectivelyMuted() && track->GetInstrument()->kind == Instrument::kKindMIDI)
            events->ScheduleEventMicros(time, true, &MIDIOutPorts::DispatchEvent, MIDIOutPorts::Instance(), 0xB0,
                uint8(track->GetChannel() & 0x0F), 123, 0, track->GetInstrument()->Port());
    }
    // Due one microsecond ahead of the restart. The callback reports fPassStartTick as it stands
    // at dispatch, not the value passed here, and the player must still exist then.
    events->ScheduleEventMicros(time - 1, true, &SongPlayer::ReportPositionEvent, this, 0, 0, 0, 0, fPassStartTick);
    fSong->ResendControllerValues();
    // The start tick moves first because the origin sample is derived from it. The two -1 values
    // leave no current window.
    fPassStartTick = fLoopStartTick;
    fWindowStartTick = -1;
    fOriginSongSample = fSong->TickToSample(fPassStartTick);
    fWindowStartSample = -1;
    fOriginMixTime = time;
}

void SongPlayer::ReportPositionEvent(RTEventSlot* slot)
{
    auto* player = static_cast<SongPlayer*>(slot->data);
    if (player != nullptr && player->fPositionCallback != nullptr)
        player->fPositionCallback(player->fPassStartTick, player->tempoOfFragmentAt(player->fPassStartTick), player->fUserData);
}
