// The tempo and metre of a song built from a MIDI import: the root starts with the tempo and
// signature in force at the file's start, and the line's chord fragments are cut wherever a
// later one takes over, each carrying what is in force over it, so that the song's tempo map
// follows the file's.
#include <algorithm>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/midi/MIDIImportTicks.h"

namespace {

constexpr float kDefaultTempo = 120.0f;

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
        start.tempo = tempo != nullptr ? float(60000000.0 / double(tempo->microsecondsPerQuarter)) : kDefaultTempo;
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
    const auto tempos = timed(import.tempoChanges, import.division);
    std::vector<Timed<MIDIImportSignature>> signatures;
    for (const Timed<MIDIImportSignature>& entry : timed(import.signatureChanges, import.division)) {
        if (isPlayableSignature(*entry.change))
            signatures.push_back(entry);
    }
    bool split = false;
    const auto splitAt = [&](int32 at) {
        if (at > 0 && at < songLength) {
            line->SplitChildAt(at);
            split = true;
        }
    };
    for (const auto& entry : tempos)
        splitAt(entry.at);
    for (const auto& entry : signatures)
        splitAt(entry.at);
    if (!split)
        return;

    SongFragment* root = song->GetRootFragment();
    const float rootTempo = root->GetTempo();
    Signature rootSignature;
    root->GetTimeSignature(rootSignature);
    for (int32 i = 0; i < line->CountChildren(); ++i) {
        SongFragment* fragment = line->ChildAt(i);
        const MIDIImportTempo* tempo = inForceAt(tempos, fragment->position);
        const float bpm = tempo != nullptr ? tempoOf(*tempo) : kDefaultTempo;
        fragment->tempo = bpm != rootTempo ? bpm : -1.0f;
        const MIDIImportSignature* signature = inForceAt(signatures, fragment->position);
        Signature own{0, 0};
        if (signature != nullptr) {
            own.numerator = int8(signature->numerator);
            own.denominator = int8(signature->denominator);
        } else {
            own = rootSignature;
        }
        fragment->timeSignature = own != rootSignature ? own : Signature{0, 0};
    }
    song->MarkTreeChanged();
    song->UpdateTree();
}

} // namespace midiimport
