// Song: chord lists written into the song's lines: a progression laid from a tick, the chords
// given to the existing leaves in order, or chord fragments appended to one line.
#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

constexpr int32 kDefaultChordLength = 1024;
constexpr int32 kChordGrid = 32;
constexpr int32 kChordStartGrid = 256;
constexpr float kInheritTempo = -1.0f;

int32 endOf(const SongFragment* fragment)
{
    return SaturateToInt32(int64(fragment->position) + fragment->length);
}

// The leaf at the tick, the tree brought up to date; null at or past the song's end.
SongFragment* leafInsideSong(Song& song, int32 tick)
{
    song.UpdateTree();
    if (tick >= endOf(song.GetRootFragment()))
        return nullptr;
    return song.FragmentAt(tick, -1);
}

int32 lengthOrDefault(const BasicChord& chord)
{
    return chord.length > 0 ? chord.length : kDefaultChordLength;
}

// The chord kept the way the song keeps its chords: as scale degrees when the root asks for
// them (mode 1), absolute otherwise.
void fitToChordMode(BasicChord& chord, int32 chordDegreeMode, const Scale* scaleInForce)
{
    if (scaleInForce == nullptr)
        return;
    // A copy: the scale in force may be the engine's shared default or a derived scratch.
    Scale scale = *scaleInForce;
    if (chordDegreeMode == 1) {
        scale.UpdateDegreeTable();
        chord.ConvertToScaleDegrees(&scale, false);
    } else {
        chord.ResolveDegree(&scale, false);
    }
}

} // namespace

int32 Song::InsertChords(int32 tick, const TList<BasicChord*>& chords, float tempo, const Scale* scale)
{
    const int32 start = tick < 0 ? 0 : tick;
    SongFragment* leaf = chords.Count() > 0 ? leafInsideSong(*this, start) : nullptr;
    if (leaf == nullptr)
        return 0;
    if (leaf->position != start)
        leaf->SplitAt(start - leaf->position, nullptr);
    rootFragment->ClearMarks(nullptr);

    int32 running = start;
    for (const BasicChord* source : chords) {
        if (source == nullptr)
            continue;
        SongFragment* at = FragmentAt(running, -1);
        if (at == nullptr)
            break;
        const int32 length = lengthOrDefault(*source);
        auto* fragment = new SongFragment;
        fragment->chord = *source;
        fitToChordMode(fragment->chord, rootFragment->chordDegreeMode, at->GetScale());
        fragment->length = length;
        if (scale != nullptr)
            fragment->scale = *scale;
        fragment->tempo = tempo;
        fragment->song = this;
        fragment->depth = SongFragment::kChordDepth;
        PlaceFragment(FloorTickToGrid(running, kChordGrid), fragment);
        running = SaturateToInt32(int64(running) + length);
    }
    {
        PMutexLocker locker(lock);
        if (locker.IsLocked()) {
            treeChanged = true;
            layoutChanged = true;
            currentFragment = nullptr;
        }
    }
    InvalidateTracks(0, kWholeSong, true);
    UpdateTree();
    return running;
}

int32 Song::InsertProgression(int32 tick, const ChordProgression* progression, float tempo, const Scale* scale)
{
    if (progression == nullptr)
        return 0;
    TList<BasicChord*> chords;
    for (int32 i = 0; i < progression->CountChords(); ++i)
        chords.Add(progression->GetChord(i));
    return InsertChords(tick, chords, tempo, scale);
}

void Song::SetChords(const TList<BasicChord*>& chords)
{
    AnchorTracksToLines();
    for (const BasicChord* chord : chords) {
        if (chord == nullptr)
            continue;
        auto* fragment = new SongFragment;
        fragment->chord = *chord;
        fragment->length = chord->length;
        fragment->tempo = kInheritTempo;
        PlaceFragment(FloorTickToGrid(chord->position, kChordStartGrid), fragment);
    }
    MarkTreeChanged();
    ReplaceTracksFromLines();
}

int32 Song::AssignChordsToLeaves(int32 tick, const TList<BasicChord*>& chords)
{
    const int32 start = tick < 0 ? 0 : tick;
    SongFragment* leaf = chords.Count() > 0 ? leafInsideSong(*this, start) : nullptr;
    if (leaf == nullptr)
        return 0;
    rootFragment->ClearMarks(nullptr);
    int32 end = start;
    for (const BasicChord* chord : chords) {
        if (leaf == nullptr)
            break;
        if (chord != nullptr) {
            leaf->chord = *chord;
            leaf->chord.position = leaf->position;
            leaf->chord.length = leaf->length;
        }
        end = endOf(leaf);
        leaf = FragmentAt(end, -1);
    }
    // The leaves hear other chords now: the lists and the tracks over them follow.
    chordListDirty = true;
    scaleListDirty = true;
    InvalidateTracks(start, end, true);
    return end;
}

int32 Song::AppendChordFragments(SongFragment* line, const TList<BasicChord*>& chords, int32 maximumLength)
{
    if (line == nullptr)
        return 0;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return 0;
    int64 sum = 0;
    for (const BasicChord* chord : chords) {
        if (maximumLength > 0 && sum >= maximumLength)
            break;
        // A chord of no length or a negative one would break the line's tiling.
        if (chord == nullptr || chord->length <= 0)
            continue;
        int32 length = chord->length;
        if (maximumLength > 0 && sum + length > maximumLength)
            length = SaturateToInt32(maximumLength - sum);
        auto* fragment = new SongFragment;
        fragment->chord = *chord;
        fragment->tempo = kInheritTempo;
        fragment->length = length;
        line->AddChild(fragment);
        sum += length;
    }
    treeChanged = true;
    layoutChanged = true;
    currentFragment = nullptr;
    return chords.Count();
}
