// The song player's block on the render thread: passes, loop restarts, windows of 256 ticks
// and the events of the block to the synthesiser or the sequencer.
#include "audio/midi/SongPlayer.h"

#include <algorithm>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTSequencer.h"
#include "audio/midi/SoundfontSynth.h"
#include "music/instruments/Instrument.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

bool isPlayedTrack(const Track* track)
{
    return track != nullptr && track->GetKind() != Track::kKindFolder && !track->IsEffectivelyMuted();
}

} // namespace

void SongPlayer::silence(Track* track, int64 mixTime, bool sequencerForAllButSoundfont)
{
    const int32 kind = track->GetInstrument()->kind;
    // MIDI ports have 16 channels while the synthesiser gets the whole number: track channel 17 is
    // 17 there and 1 on a port.
    const uint8 channel = uint8(track->GetChannel() & 0x0F);
    if (kind == Instrument::kKindSoundfont) {
        if (SoundfontSynth* soundfont = synth())
            soundfont->ScheduleEvent(mixTime, 0xB0, uint8(track->GetChannel()), 123, 0);
        return;
    }
    if (kind == Instrument::kKindVSTi && !sequencerForAllButSoundfont)
        return;
    if (RTSequencer* events = sequencer()) {
        // At the sequencer's clock, absolute: due at once.
        events->ReleaseChannel(events->ClockValue(), true, &MIDIOutPorts::DispatchEvent, MIDIOutPorts::Instance(), channel,
            track->GetInstrument()->Port());
    }
}

// Makes mixTime the moment at which the loop start sounds and gives back the song samples of a
// block from there. A pending song is taken first, so that the tracks walked are those of the new
// song.
void SongPlayer::restartLoop(int64 mixTime, int32 frames, int64* p, int64* q)
{
    TakePendingSong();
    if (fLoopHook)
        fLoopHook(this);
    for (int32 index = 0; index < fSong->CountTracks(); ++index) {
        Track* track = fSong->GetTrack(index);
        if (track == nullptr || track->GetKind() == Track::kKindFolder)
            continue;
        track->ResetNoteMaps();
        if (!track->IsEffectivelyMuted())
            silence(track, mixTime, true);
    }
    fPassStartTick = fLoopStartTick;
    fOriginMixTime = mixTime;
    fWindowStartTick = -1;
    fOriginSongSample = fSong->TickToSample(fPassStartTick);
    *p = fOriginSongSample;
    *q = *p + frames;
    fWindowStartSample = -1;
    fSong->ResendControllerValues();
    if (fPositionCallback != nullptr && fCallbacksEnabled)
        fPositionCallback(fPassStartTick, fSong->GetTempoAt(fPassStartTick), fUserData);
}

// Steps to the following window when the sample lies in it, else rounds the tick down to a
// multiple of 256: tick 700 gives 512. The window start thus stays such a multiple.
bool SongPlayer::chooseWindow(int64 sample)
{
    if (fWindowStartTick >= 0 && fSong->SampleInTickRange(sample, fWindowStartTick + kWindowTicks, fWindowStartTick + 2 * kWindowTicks))
        fWindowStartTick += kWindowTicks;
    else
        fWindowStartTick = fSong->SampleToTick(sample) & ~0xFF;
    fWindowStartSample = fSong->TickToSample(fWindowStartTick);
    fWindowEndSample = fSong->TickToSample(fWindowStartTick + kWindowTicks);
    // An end tick inside the window cuts the rendering short: with window 512 to 768 and end 700,
    // the range ends at 700.
    int32 renderEnd = fWindowStartTick + kWindowTicks;
    if (fEndTick >= 0 && fEndTick <= renderEnd)
        renderEnd = fEndTick;
    // The render thread never waits for the song: a song locked elsewhere renders no new
    // window this block, and the window is chosen again at the next one.
    if (!fSong->TryLock()) {
        fWindowStartSample = -1;
        return false;
    }
    fSong->RenderMIDIEvents(fWindowStartTick, renderEnd, 0, false);
    fSong->Unlock();
    return true;
}

void SongPlayer::sendEvents(int64 mixTime, int32 frames, bool recompute)
{
    SoundfontSynth* soundfont = synth();
    RTSequencer* events = sequencer();
    MIDIOutPorts* ports = MIDIOutPorts::Instance();
    for (int32 index = 0; index < fSong->CountTracks(); ++index) {
        Track* track = fSong->GetTrack(index);
        if (!isPlayedTrack(track))
            continue;
        TFMIDIEventList* list = track->GetEventList();
        auto missed = std::find_if(fMissed.begin(), fMissed.end(), [track](const auto& entry) { return entry.first == track; });
        if (list == nullptr || !list->Lock()) {
            // Only the first missed block is noted, so a list locked for several blocks catches up
            // from the earliest.
            if (missed == fMissed.end())
                fMissed.emplace_back(track, mixTime);
            continue;
        }
        // A block missed while the list was locked elsewhere is sent now.
        int64 from = mixTime;
        // With a block of 480 frames missed at 10000, the block at 10480 sends from 10000 up to
        // 10960.
        if (missed != fMissed.end()) {
            from = std::min(from, missed->second);
            fMissed.erase(missed);
        }
        const int32 kind = track->GetInstrument()->kind;
        const uint8 channel = uint8(track->GetChannel());
        const int32 port = track->GetInstrument()->Port();
        for (int32 at = 0; at < list->CountEvents(); ++at) {
            TFMIDIEvent* event = list->EventAt(at);
            // Song samples become mix times through the pass's origin pair: with song sample 96000
            // at mix time 10000, an event at 96240 falls at 10240. The stored times serve until
            // the window or the origin changes.
            if (recompute) {
                event->startSample = uint64(fSong->TickToSample(event->tick) + fOriginMixTime - fOriginSongSample);
                event->endSample = uint64(fSong->TickToSample(int32(event->tick + event->length)) + fOriginMixTime - fOriginSongSample);
            }
            // An event before the origin can have a negative mix time, which the cast back from
            // uint64 restores.
            const int64 start = int64(event->startSample);
            // The end is exclusive: an event at mixTime + frames belongs to the next block.
            if (start < from || start >= mixTime + frames || kind == Instrument::kKindVSTi)
                continue;
            // Status 0 becomes note on and 1 note off. The event in the list itself is changed, so
            // a second look finds it converted.
            if (event->status == 0)
                event->status = 0x90;
            else if (event->status == 1)
                event->status = 0x80;
            if (kind == Instrument::kKindSoundfont) {
                if (soundfont != nullptr)
                    soundfont->ScheduleEvent(start, event->status, channel, event->data1, event->data2);
            } else if (events != nullptr) {
                // The sequencer gets an offset from the start of the block, below zero for an
                // event caught up from a missed block; the synthesiser gets the absolute mix time.
                events->ScheduleEvent(start - mixTime, false, &MIDIOutPorts::DispatchEvent, ports, event->status,
                    uint8(channel & 0x0F), event->data1, event->data2, port);
            }
        }
        list->Unlock();
    }
}

void SongPlayer::silencePlayedTracks(int64 mixTime)
{
    if (fSong != nullptr) {
        for (int32 index = 0; index < fSong->CountTracks(); ++index) {
            Track* track = fSong->GetTrack(index);
            if (isPlayedTrack(track) && track->GetInstrument()->kind != Instrument::kKindVSTi)
                silence(track, mixTime, false);
        }
    }
    if (RTSequencer* events = sequencer())
        events->ScheduleEvent(0, false, nullptr, nullptr, 0, 0, 0, 0, 0);
}

void SongPlayer::Render(int64 t, int32 n, float*, float*, float*)
{
    TakePendingSong();
    // Handled before the playing test, since after a stop playing is already false and the notes
    // still need silencing. If Play came in between, the block goes on with the new pass.
    if (fStopRequest.exchange(false)) {
        silencePlayedTracks(t);
        if (!playing.load()) {
            if (fRetireWhenStopped)
                finished.store(true);
            return;
        }
    }
    if (!playing.load() || fSong == nullptr)
        return;
    fLastBlockTime = t;
    if (fResync.exchange(false)) {
        // A fresh start or a resume sends the controller values again; a jump resets the note maps
        // and silences what sounds.
        if (fResendControllers) {
            fSong->ResendControllerValues();
        } else {
            for (int32 index = 0; index < fSong->CountTracks(); ++index) {
                Track* track = fSong->GetTrack(index);
                if (track == nullptr || track->GetKind() == Track::kKindFolder)
                    continue;
                track->ResetNoteMaps();
                if (!track->IsEffectivelyMuted() && track->GetInstrument()->kind != Instrument::kKindVSTi)
                    silence(track, t, false);
            }
        }
        fOriginMixTime = t;
        fOriginSongSample = fSong->TickToSample(fPassStartTick);
        if (fSeekSample >= 0) {
            fOriginSongSample = fPlayHead = fSeekSample;
            fSeekSample = -1;
            fCaptured = false;
        }
        fWindowStartSample = -1;
        if (SoundfontSynth* soundfont = synth())
            soundfont->SetClock(fOriginMixTime);
        fWindowStartTick = -1;
    }
    int64 p = fOriginSongSample + t - fOriginMixTime;
    fPlayHead = p;
    int64 q = p + n;
    if (p >= fEndSample) {
        // Stop may delete fSong and ask for a queued pass, so the block ends here and the new pass
        // begins with the next one.
        if (!fLoop) {
            Stop(true);
            return;
        }
        restartLoop(t, n, &p, &q);
        fPlayHead = p;
    }
    bool recompute = false;
    if (fWindowStartSample < 0 || p < fWindowStartSample || p >= fWindowEndSample) {
        if (!chooseWindow(p))
            return;
        recompute = true;
    }
    sendEvents(t, n, recompute);
    // The block reaches past the window, so another is rendered and the rest of the block sent
    // from it. Only one more is looked at, so a block must not be longer than a window.
    if (q > fWindowEndSample) {
        if (q >= fEndSample) {
            if (!fLoop) {
                Stop(true);
                return;
            }
            int64 loopP = 0, loopQ = 0;
            // The loop starts inside the block, at the mix time where the window ends: with t
            // 10000, p 95800 and window end 96000 it is 10200. The block still starts at t, so the
            // returned positions are not used.
            restartLoop(t + fWindowEndSample - p, n, &loopP, &loopQ);
            if (!chooseWindow(fOriginSongSample))
                return;
        } else if (!chooseWindow(q)) {
            return;
        }
        sendEvents(t, n, true);
    }
    TakePendingSong();
}
