// The conductor track of a written MIDI file: its name, time signature and tempo, then the
// tempo and signature changes of the song's chord fragments within its export range.
#include <algorithm>
#include <vector>

#include "core/Signature.h"
#include "core/TList.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MidiFileWrite.h"

namespace {

// Builds track 0 of the file and routes the other tracks to the client's writer. writeConductor
// puts the name, signature and tempo at tick 0, then the changes that collectChanges finds in the
// song. Those carry absolute ticks until they are written, when each becomes a distance from the
// event before it.
constexpr int kTrackNameMeta = 0x03;
constexpr int kTempoMeta = 0x51;
constexpr int kTimeSignatureMeta = 0x58;
constexpr int kClocksPerClick = 24;
constexpr int kNotated32ndsPerQuarter = 8;

// The tick is absolute, and length says how many bytes of data are in use: four for a signature,
// three for a tempo.
struct ConductorEvent {
    int32 tick = 0;
    int32 type = 0;
    int32 length = 0;
    char data[4] = {};
};

// The power of two of the note value; any value but 1, 2, 4, 8, 16 counts as a quarter.
int denominatorExponent(int denominator)
{
    switch (denominator) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    default: return 2;
    }
}

bool isNoteValue(int denominator)
{
    // Must accept the same values as denominatorExponent, so that the fallback to 4 in
    // collectChanges matches the quarter written there.
    return denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
}

ConductorEvent signatureEvent(int32 tick, int numerator, int denominator)
{
    ConductorEvent event{tick, kTimeSignatureMeta, 4, {}};
    // A 6/8 signature gives the bytes 6, 3, 24, 8, since 8 is two to the third power.
    event.data[0] = char(numerator);
    event.data[1] = char(denominatorExponent(denominator));
    event.data[2] = char(kClocksPerClick);
    event.data[3] = char(kNotated32ndsPerQuarter);
    return event;
}

ConductorEvent tempoEvent(int32 tick, float bpm)
{
    const int32 word = MIDITempoWord(bpm);
    ConductorEvent event{tick, kTempoMeta, 3, {}};
    // Highest byte first: 120 bpm is 500000 microseconds, 0x07A120, stored as 07 A1 20.
    event.data[0] = char(word >> 16);
    event.data[1] = char(word >> 8);
    event.data[2] = char(word);
    return event;
}

// The tempo and signature changes of the chord fragments that touch the export range, at 96
// ticks a quarter from its start.
std::vector<ConductorEvent> collectChanges(MfWriter* writer)
{
    Song* song = writer->song;
    song->UpdateTree();
    TList<SongFragment*> fragments;
    song->GetRootFragment()->CollectByDepth(fragments, SongFragment::kChordDepth, SongFragment::kChordDepth);
    // Tempo and signature start from the writer's settings, which writeConductor has already put
    // at tick 0, so a fragment that agrees with them adds no event.
    float tempo = float(writer->bpm);
    Signature current;
    current.numerator = int8(writer->numerator < 1 ? 4 : writer->numerator);
    current.denominator = int8(isNoteValue(writer->denominator) ? writer->denominator : 4);
    std::vector<ConductorEvent> events;
    events.reserve(128);
    for (SongFragment* fragment : fragments) {
        const int64 end = int64(fragment->position) + fragment->length;
        // A fragment that ends exactly at exportFrom still passes; one that starts at exportTo
        // does not.
        if (end < song->exportFrom || fragment->position >= song->exportTo)
            continue;
        // Three eighths turns 256 ticks a quarter into 96: a fragment 1024 ticks into the range
        // lands on 384. One that began before the range is moved to tick 0, so its tempo and
        // signature hold from the start.
        const int32 tick = int32((int64(std::max(0, fragment->position - song->exportFrom)) * 3) >> 3);
        const float fragmentTempo = fragment->GetTempo();
        if (fragmentTempo != tempo) {
            events.push_back(tempoEvent(tick, fragmentTempo));
            tempo = fragmentTempo;
        }
        Signature signature;
        fragment->GetTimeSignature(signature);
        if (signature.numerator != current.numerator || signature.denominator != current.denominator) {
            events.push_back(signatureEvent(tick, signature.numerator, signature.denominator));
            current = signature;
        }
    }
    // Deltas need ascending ticks, because mf_write_varlen refuses a negative number. The stable
    // sort keeps events on one tick in the order they were collected, so the later fragment's
    // value still comes last.
    std::stable_sort(events.begin(), events.end(),
        [](const ConductorEvent& a, const ConductorEvent& b) { return a.tick < b.tick; });
    return events;
}

int writeConductor(MfWriter* writer)
{
    const char* name = writer->conductorName;
    mf_write_meta_event(writer, 0, kTrackNameMeta, name, int(std::char_traits<char>::length(name)));
    const ConductorEvent signature = signatureEvent(0, writer->numerator, writer->denominator);
    mf_write_meta_event(writer, 0, signature.type, signature.data, signature.length);
    mf_write_tempo(writer, MIDITempoWord(writer->bpm));
    if (writer->song == nullptr)
        return 0;
    int32 previous = 0;
    for (const ConductorEvent& event : collectChanges(writer)) {
        // Ticks 384, 384 and 768 are written as deltas 384, 0 and 384.
        mf_write_meta_event(writer, event.tick - previous, event.type, event.data, event.length);
        previous = event.tick;
    }
    return 0;
}

}  // namespace

int mywritetracklist(MfWriter* writer, int track)
{
    // Track 0 is the conductor, so the client's tracks count from 0 again. The result is the delta
    // that mf_write_track puts before the end-of-track event.
    if (track == 0)
        return writeConductor(writer);
    return writer->trackWriter != nullptr ? writer->trackWriter(writer, track - 1, writer->trackUserData) : 0;
}
