// A placed phrase's rendered notes as the MIDI events of a song tick range: note-ons and
// note-offs with their articulations and key switches, and the controller curves of the
// definition and of each note.
#include <algorithm>

#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"

namespace {

constexpr uint8 kNoteOn = 0x90;
constexpr uint8 kNoteOff = 0x80;
constexpr uint8 kController = 0xB0;
constexpr int32 kKeySwitchLength = 32;

// The velocity of an expression. The small addition undoes float error, so a level that went
// through level / 127 comes back as itself (90 would otherwise play as 89).
uint8 velocityOf(float expression)
{
    return uint8(std::clamp(int32(expression * 127.0f + 0.001f), 0, 127));
}

int32 attributesOf(const PhraseNoteEvent& event)
{
    return int32(uint32(event.note_class) | uint32(event.class_index) << 8 | uint32(event.interval_degree) << 16
        | uint32(event.interval_accidental) << 24);
}

// Lowest byte first: controller value, controller number, key-switch velocity, key-switch
// note; -1 none, a number or note of 128 and up sends nothing of its part.
void emitArticulation(uint32 word, int32 tick, int32 attributes, int32 trackId, TFMIDIEventList& list)
{
    if (word == 0xFFFFFFFF)
        return;
    const uint8 value = uint8(word);
    const uint8 controller = uint8(word >> 8);
    const uint8 keyVelocity = uint8(word >> 16);
    const uint8 keyNote = uint8(word >> 24);
    if (keyNote < 128) {
        list.AddEvent(tick, kKeySwitchLength, kNoteOn, keyVelocity, keyNote, attributes, trackId);
        list.AddEvent(tick + kKeySwitchLength, 0, kNoteOff, 0, keyNote, attributes, trackId);
    }
    if (controller < 128)
        list.AddEvent(tick, 0, kController, value, controller, attributes, trackId);
}

} // namespace

void PhraseInstance::RenderMIDIEvents(int32 from, int32 to, TFMIDIEventList* list)
{
    if (muted != 0 || list == nullptr)
        return;
    if (def.curves)
        def.curves->ResampleAll(position, from, to, *list);
    const int32 trackId = track != nullptr ? track->GetId() : 0;
    const bool spansMoreThanATick = int64(to) - from > 1;
    for (int32 index = 0; index < workingNotes.events.Count(); ++index) {
        const PhraseNoteEvent& event = workingNotes.events[index];
        const int32 t = position + event.start;
        if (t >= to)
            break;
        // A MIDI data byte holds neither a silent (negative) note nor one above 127.
        if (event.note_rendered < 0 || event.note_rendered > 127)
            continue;
        const uint8 velocity = velocityOf(event.expr);
        if (velocity != 0) {
            const uint8 note = uint8(event.note_rendered);
            const int32 attributes = attributesOf(event);
            if (t >= from && spansMoreThanATick) {
                if (index == 0)
                    emitArticulation(articulation, t, attributes, trackId, *list);
                emitArticulation(uint32(event.articulation_bytes), t, attributes, trackId, *list);
                emitArticulation(uint32(event.articulation2_bytes), t, attributes, trackId, *list);
                list->AddEvent(t, event.length, kNoteOn, velocity, note, attributes, trackId);
            }
            const int64 end = int64(t) + event.length;
            if (end >= from && end < to)
                list->AddEvent(int32(end), 0, kNoteOff, velocity, note, attributes, trackId);
        }
        if (event.curves)
            event.curves->ResampleAll(t, from, to, *list);
    }
}
