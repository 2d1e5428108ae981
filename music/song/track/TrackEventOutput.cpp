// Track: what a rendered track hands to the player: the MIDI events of a tick range (the
// selected articulation at the song's start, the curves, the phrases' notes), the notes that
// sound now, and the mixed blocks of an audio track.
#include <algorithm>

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/song/Song.h"
#include "music/song/TickRange.h"
#include "music/song/track/Track.h"

namespace {

// MIDI status bytes with the channel bits left at zero.
constexpr uint8 kNoteOn = 0x90;
constexpr uint8 kNoteOff = 0x80;
constexpr uint8 kController = 0xB0;
constexpr int32 kKeySwitchLength = 32;
// What the articulation's events carry as their attribute.
constexpr int32 kArticulationAttribute = 100;
// The curve flag that makes the next render emit the curve's current value.
constexpr uint8 kCurveResend = 0x04;
// The gain controller's flag for one fixed value.
constexpr uint32 kFixedGain = 0x1;
constexpr int8 kMostSounding = 127;

} // namespace

void Track::RenderMIDIEvents(int32 from, int32 to, TFMIDIEventList* list, bool /*useSelectionFilter*/)
{
    emitEvents(from, to, list, false);
}

void Track::RenderSelectedMIDIEvents(int32 from, int32 to, TFMIDIEventList* list)
{
    emitEvents(from, to, list, true);
}

void Track::emitEvents(int32 from, int32 to, TFMIDIEventList* list, bool selectedOnly)
{
    // Remembered before RenderDirty runs, because the guitar conversion below is to know the state
    // from before the render.
    const bool wasDirty = dirty;
    // Changes outside the requested ticks are left for a later call, unless the phrases need
    // sorting, which the early break in the loop below depends on.
    if (needsSort || (dirty && TickRange(dirtyFrom, dirtyTo).Overlaps(TickRange(from, to))))
        RenderDirty();
    // The player's block does not wait while another track holds the guitar.
    convertGuitarAfterRender(wasDirty, false);
    // Without a list the call still brings the track up to date.
    if (list == nullptr)
        return;
    list->Clear();
    EmitCurveEvents(from, to, list);
    // Four bytes are packed here, lowest first: controller number, controller value, key switch
    // note and its velocity. A value or velocity of 128 or more means that part is not sent. For
    // example, 0x6424FF00 plays key 36 at velocity 100 and sends no controller. -1 means no
    // articulation.
    if (from == 0 && articulationEvent != -1) {
        const uint32 packed = uint32(articulationEvent);
        const uint8 controllerNumber = uint8(packed & 0xFF);
        const uint32 controllerValue = (packed >> 8) & 0xFF;
        const uint8 keySwitch = uint8((packed >> 16) & 0xFF);
        const uint32 keyVelocity = (packed >> 24) & 0xFF;
        if (keyVelocity < 128) {
            list->AddEvent(0, kKeySwitchLength, kNoteOn, uint8(keyVelocity), keySwitch, kArticulationAttribute, id);
            list->AddEvent(kKeySwitchLength, 0, kNoteOff, uint8(keyVelocity), keySwitch, kArticulationAttribute, id);
        }
        if (controllerValue < 128)
            list->AddEvent(0, 0, kController, uint8(controllerValue), controllerNumber, kArticulationAttribute, id);
    }
    for (PhraseInstance* phrase : phrases) {
        // Notes may start before their phrase, so a negative earliestStart moves the limit
        // forward: a phrase at 960 with -20 counts from 940. A positive value is ignored.
        if (phrase->GetPosition() + std::min(phrase->earliestStart, 0) >= to)
            break;
        if (selectedOnly && phrase->selected == 0)
            continue;
        // A phrase ending exactly at from is still asked for its events.
        if (phrase->GetPosition() + phrase->GetCachedLength() >= from)
            phrase->RenderMIDIEvents(from, to, list);
    }
}

void Track::EmitCurveEvents(int32 from, int32 to, TFMIDIEventList* list)
{
    if (curves != nullptr && list != nullptr)
        curves->ResampleAll(0, from, to, *list);
}

// Only sets a flag; the events go out with the next render of the curves.
void Track::ResendControllerValues()
{
    if (curves == nullptr)
        return;
    std::lock_guard<std::mutex> locker(curves->lock);
    for (MIDICCCurve* curve : *curves)
        curve->flags |= kCurveResend;
}

// Counts instead of storing on or off, so overlapping notes of one pitch work: after two note-ons
// and one note-off, the note still sounds. A surplus note-off stays at 0, and notes outside 0 to
// 127 are ignored.
void Track::SetNoteSounding(int32 note, bool on)
{
    if (note < 0 || note > 127)
        return;
    std::lock_guard<std::mutex> locker(noteLock);
    int8& count = soundingNotes[note];
    // A further note-on keeps the count at its top: wrapping to 0 would forget the note, and
    // its note-off would never go out.
    if (on)
        count = count < kMostSounding ? int8(count + 1) : kMostSounding;
    else
        count = count > 0 ? int8(count - 1) : 0;
}

// Appends to out without emptying it first.
void Track::CollectSoundingNotes(TArray<int16>& out)
{
    std::lock_guard<std::mutex> locker(noteLock);
    for (int16 note = 0; note < 128; ++note) {
        if (soundingNotes[note] > 0)
            out.Add(note);
    }
}

void Track::ClearSoundingNotes()
{
    std::lock_guard<std::mutex> locker(noteLock);
    std::fill(std::begin(soundingNotes), std::end(soundingNotes), int8(0));
}

void Track::ResetNoteMaps()
{
    for (TFMIDIEventList& list : eventLists)
        list.ResetNoteMap();
    ClearSoundingNotes();
}

void Track::RenderAudioBlock(int64 samplePos, float* out, int32 frames)
{
    const AudioPhraseRenderer renderer = GetAudioPhraseRenderer();
    if (renderer == nullptr || song == nullptr || out == nullptr || frames <= 0)
        return;
    // Read once, so both ends of the block use the same volume even if another thread changes it
    // meanwhile.
    const float trackVolume = volume.load();
    float startGain = trackVolume;
    float endGain = trackVolume;
    // The first controller in the list is taken as the gain. If the point of a fixed gain cannot
    // be read, the plain track volume stays in force.
    if (controllers.Count() > 0) {
        const PhraseController* gain = controllers.ItemAt(0);
        if ((gain->flags & kFixedGain) != 0) {
            int32 position = 0;
            float value = 1.0f;
            if (gain->GetParamCurvePointData(0, 0, &position, &value) == P_OK)
                startGain = endGain = trackVolume * value;
        } else {
            // The gain is taken at both edges of the block so the renderer gets a start and an end
            // value. With volume 0.5 and gains of 1.0 and 0.8, it receives 0.5 and 0.4.
            startGain = trackVolume * gain->GetParamValue(0, song->SampleToTick(samplePos));
            endGain = trackVolume * gain->GetParamValue(0, song->SampleToTick(samplePos + frames));
        }
    }
    const int64 blockEnd = samplePos + frames;
    float peaks[2] = {0.0f, 0.0f};
    for (PhraseInstance* phrase : phrases) {
        const PhraseInstance* source = phrase;
        // Follows the ghost links to the phrase that holds the audio, and stops if they lead back
        // to where they began. Place and length still come from the phrase itself.
        while (source->ghostOf != nullptr && source->ghostOf != phrase)
            source = source->ghostOf;
        const int64 startSample = song->TickToSample(phrase->GetPosition());
        const int64 endSample = song->TickToSample(phrase->GetPosition() + phrase->GetLength());
        if (startSample > blockEnd)
            break;
        if (endSample <= samplePos)
            continue;
        float left = 0.0f;
        float right = 0.0f;
        // The offset is negative when the phrase begins inside the block: a block at 1000 and a
        // phrase at 1200 give -200. Every phrase that overlaps the block gets the same out buffer.
        renderer(&source->def, samplePos - startSample, out, frames, startGain, endGain, &left, &right);
        peaks[0] = std::max(peaks[0], left);
        peaks[1] = std::max(peaks[1], right);
    }
    for (int32 side = 0; side < 2; ++side) {
        float held = levels[side].load();
        // Raises the shared level without a lock and never lowers it. A failed exchange reloads
        // held, so the loop tries again only while this peak is still the higher one.
        while (peaks[side] > held && !levels[side].compare_exchange_weak(held, peaks[side])) {
        }
    }
}
