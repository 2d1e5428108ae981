// The notes of a standard MIDI file as chord recognition takes them: read with the MIDI file
// reader, ticks scaled to 256 a quarter note, each note's end its last tick, and the first
// time signature.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Signature.h"
#include "core/TArray.h"
#include "music/chords/ChordRecognition.h"
#include "music/song/midi/MidiFileRead.h"

// Reads a MIDI file held in memory by hooking callbacks into an MfReader, whose user pointer leads
// each callback to one shared context. Note-ons are queued as raw ticks per channel and key, and a
// note-off turns the oldest into a finished note with scaled ticks. Notes are therefore added in
// the order they end, and one that is never ended is not added.
struct MidiNotes {
    TArray<noteinfo> notes;
    Signature signature;
    int division = 256;
};

namespace midi_notes_detail {

struct Context {
    const std::string* bytes = nullptr;
    size_t position = 0;
    MidiNotes result;
    bool signatureSeen = false;
    // Note-on ticks of the sounding notes, by channel and key, oldest first.
    std::array<std::vector<int64>, 16 * 128> sounding;
};

inline Context* contextOf(MfReader* reader)
{
    return static_cast<Context*>(reader->Mf_user);
}

// Integer division rounds down: at 480 ticks a quarter, tick 100 becomes 53. A division of zero or
// less counts as 256, leaving ticks unchanged.
inline int64 scaled(const Context& context, int64 tick)
{
    return tick * 256 / (context.result.division > 0 ? context.result.division : 256);
}

inline bool isKey(int channel, int note)
{
    return channel >= 0 && channel < 16 && note >= 0 && note < 128;
}

inline int endNote(MfReader* reader, int channel, int note, int)
{
    if (!isKey(channel, note))
        return 0;
    Context* context = contextOf(reader);
    std::vector<int64>& starts = context->sounding[size_t(channel * 128 + note)];
    // A note-off with no sounding note is ignored.
    if (starts.empty())
        return 0;
    const int64 start = scaled(*context, starts.front());
    const int64 end = scaled(*context, reader->Mf_tick) - 1;
    starts.erase(starts.begin());
    // At division 480, a note from tick 0 to 480 becomes 0 to 255. One with no length would end
    // before its start, so its end is raised to the start.
    context->result.notes.Add(noteinfo{int32(start), int32(end < start ? start : end), note});
    return 0;
}

} // namespace midi_notes_detail

inline MidiNotes ReadMidiNotes(const std::string& bytes)
{
    using namespace midi_notes_detail;
    Context context;
    context.bytes = &bytes;
    MfReader reader;
    reader.Mf_user = &context;
    reader.Mf_getc = [](MfReader* r) {
        Context* c = contextOf(r);
        // The cast to uint8 keeps a 0xFF byte at 255, distinct from the -1 that marks the end.
        return c->position < c->bytes->size() ? int(uint8((*c->bytes)[c->position++])) : -1;
    };
    reader.Mf_inputsize = [](MfReader* r) { return int64(contextOf(r)->bytes->size()); };
    reader.Mf_onerror = [](MfReader*, const char*) { return 0; };
    reader.Mf_onheader = [](MfReader* r, int, int, int division) {
        contextOf(r)->result.division = division;
        return 0;
    };
    reader.Mf_ontimesignature = [](MfReader* r, int numerator, int denominatorPower, int, int) {
        Context* c = contextOf(r);
        // Powers stop at 6 because 1 << 7 is 128, too large for int8.
        if (!c->signatureSeen && denominatorPower >= 0 && denominatorPower < 7) {
            c->result.signature.numerator = int8(numerator);
            c->result.signature.denominator = int8(1 << denominatorPower);
            c->signatureSeen = true;
        }
        return 0;
    };
    reader.Mf_onnoteoff = endNote;
    reader.Mf_onnoteon = [](MfReader* r, int channel, int note, int velocity) {
        // A note-on with velocity 0 is a note-off in MIDI.
        if (velocity <= 0)
            return endNote(r, channel, note, velocity);
        if (isKey(channel, note))
            contextOf(r)->sounding[size_t(channel * 128 + note)].push_back(r->Mf_tick);
        return 0;
    };
    mfread(&reader);
    return std::move(context.result);
}
