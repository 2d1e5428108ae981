// The tempo and metre of a song built from a MIDI import: the root starts with the tempo and
// signature in force at the file's start, and the line's chord fragments are cut wherever a
// later one takes over, each carrying what is in force over it, so that the song's tempo map
// follows the file's.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/Saturate.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/TempoMath.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/midi/MIDIImportTicks.h"

namespace {


bool isPlayableSignature(const MIDIImportSignature& change)
{
    return Signature{int8(change.numerator), int8(change.denominator)}.IsValid();
}

float tempoOf(const MIDIImportTempo& change)
{
    return midiimport::PlayableTempo(float(60000000.0 / double(change.microsecondsPerQuarter)));
}

// A change at its song tick (256 a quarter).
template <typename Change>
struct Timed {
    int32 at;
    const Change* change;
};

template <typename Change>
std::vector<Timed<Change>> timed(const TArray<Change>& changes, int32 division)
{
    std::vector<Timed<Change>> list;
    list.reserve(size_t(changes.Count()));
    for (const Change& change : changes)
        list.push_back({FileTicksToQuarterTicks(change.tick, division), &change});
    return list;
}

// What is in force from a tick on.
struct TimingState {
    float tempo;
    Signature signature;
};

struct TimedState {
    int32 at;
    TimingState state;
};

// The ticks inside the song at which the tempo or the playable signature in force changes from
// what is in force before, with what is then in force, in time order: the changes of one tick
// taken together, those at tick 0 or before left to the root.
std::vector<TimedState> timingChanges(const MIDIFileImport& import, TimingState inForce, int32 songLength)
{
    const auto tempos = timed(import.tempoChanges, import.division);
    const auto signatures = timed(import.signatureChanges, import.division);
    std::vector<TimedState> changes;
    size_t t = 0, s = 0;
    while ((t < tempos.size() || s < signatures.size()) && changes.size() < midiimport::kMaxTimingChanges) {
        const int32 at = std::min(t < tempos.size() ? tempos[t].at : INT32_MAX, s < signatures.size() ? signatures[s].at : INT32_MAX);
        if (at >= songLength)
            break;
        TimingState state = inForce;
        for (; t < tempos.size() && tempos[t].at == at; ++t)
            state.tempo = tempoOf(*tempos[t].change);
        for (; s < signatures.size() && signatures[s].at == at; ++s) {
            if (isPlayableSignature(*signatures[s].change))
                state.signature = Signature{int8(signatures[s].change->numerator), int8(signatures[s].change->denominator)};
        }
        if (at > 0 && (state.tempo != inForce.tempo || state.signature != inForce.signature))
            changes.push_back({at, state});
        inForce = state;
    }
    return changes;
}

// The last change at or before the tick; null when none is.
template <typename Change>
const Change* inForceAt(const std::vector<Timed<Change>>& list, int32 tick)
{
    const Change* found = nullptr;
    for (const Timed<Change>& entry : list) {
        if (entry.at > tick)
            break;
        found = entry.change;
    }
    return found;
}

} // namespace

namespace midiimport {

StartTiming TimingAtStart(const MIDIFileImport& import)
{
    StartTiming start{import.tempo, import.numerator, import.denominator};
    if (import.division <= 0)
        return start;
    // A record without change lists keeps the one tempo and signature it holds.
    if (!import.tempoChanges.IsEmpty()) {
        const MIDIImportTempo* tempo = inForceAt(timed(import.tempoChanges, import.division), 0);
        start.tempo = tempo != nullptr ? float(60000000.0 / double(tempo->microsecondsPerQuarter)) : tempo_math::kDefaultTempo;
    }
    if (!import.signatureChanges.IsEmpty()) {
        const MIDIImportSignature* signature = inForceAt(timed(import.signatureChanges, import.division), 0);
        start.numerator = signature != nullptr ? signature->numerator : 4;
        start.denominator = signature != nullptr ? signature->denominator : 4;
    }
    return start;
}

void SplitAtTimingChanges(Song* song, SongFragment* line, const MIDIFileImport& import, int32 songLength)
{
    if (import.division <= 0 || (import.tempoChanges.IsEmpty() && import.signatureChanges.IsEmpty()))
        return;
    SongFragment* root = song->GetRootFragment();
    TimingState state{root->GetTempo(), Signature{}};
    root->GetTimeSignature(state.signature);
    const TimingState rootState = state;
    const std::vector<TimedState> changes = timingChanges(import, state, songLength);
    if (changes.empty())
        return;

    // The line's chord fragments taken out, cut where a change falls inside one, and put back
    // with the tempo and signature in force over each piece: one walk over both lists.
    std::vector<SongFragment*> chords;
    while (line->CountChildren() > 0)
        chords.push_back(line->TakeChildAt(0));
    size_t next = 0;
    TimingState inForce = rootState;
    const auto place = [&](SongFragment* piece) {
        while (next < changes.size() && changes[next].at <= piece->position)
            inForce = changes[next++].state;
        piece->tempo = inForce.tempo != rootState.tempo ? inForce.tempo : -1.0f;
        piece->timeSignature = inForce.signature != rootState.signature ? inForce.signature : Signature{0, 0};
        line->AddChild(piece);
    };
    size_t cut = 0;
    for (SongFragment* chord : chords) {
        const int64 end = int64(chord->position) + chord->length;
        for (; cut < changes.size() && changes[cut].at < end; ++cut) {
            if (changes[cut].at <= chord->position)
                continue;
            auto* rest = new SongFragment;
            *rest = *chord;
            rest->position = changes[cut].at;
            rest->length = SaturateToInt32(end - rest->position);
            chord->length = rest->position - chord->position;
            place(chord);
            chord = rest;
        }
        place(chord);
    }
    song->MarkTreeChanged();
    song->UpdateTree();
}

} // namespace midiimport
