// Song: the chords and scales over time: the chord list (one chord per leaf), the scale list
// (one scale per run of leaves), the chords of a range, and the chord and scale at a tick.
#include "core/Saturate.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// Flattens the song's tree into timed chords and scales. The shared path is withSongLeaves, which
// locks, updates the tree and passes its leaves to the caller's function. chordList and scaleList
// are kept between calls: the rebuild methods clear their dirty flags, and the readers here
// rebuild a list first when its flag is set. Some methods call others that lock again while they
// hold the lock, so the same thread must be able to retake it.
BasicChord timedCopy(const BasicChord& chord, int32 position, int32 length)
{
    BasicChord copy;
    copy = chord;
    copy.position = position;
    copy.length = length;
    return copy;
}

// Gives a new object on each call, timed by the leaf rather than by the chord's own position and
// length; the song's tree keeps no pointer to it.
BasicChord* newLeafChord(SongFragment* leaf)
{
    auto* chord = new BasicChord;
    *chord = timedCopy(*leaf->GetChord(), leaf->position, leaf->length);
    return chord;
}

bool isAutoScaleAt(SongFragment* leaf)
{
    // Stays null when no fragment supplies the scale, and such a leaf counts as not "Auto".
    SongFragment* source = nullptr;
    leaf->GetScale(&source);
    return source != nullptr && source->scale.Name().Equals("Auto");
}

// One scale per run of leaves with the same scale in force; the run's first leaf gives it.
void appendScaleRuns(const TList<SongFragment*>& leaves, TObjectList<Scale*>& list)
{
    // Points to the scale added last. Leaves are compared with this scale, taken from the run's
    // first leaf, and not with the leaf before them.
    Scale* run = nullptr;
    bool runIsAuto = false;
    for (SongFragment* leaf : leaves) {
        const bool isAuto = isAutoScaleAt(leaf);
        const Scale* scale = leaf->GetScale();
        // Scales derived from the chords ("Auto") all count as one.
        if (run != nullptr && ((isAuto && runIsAuto) || scale->Equals(run)))
            continue;
        // A run ends where the next begins. Leaves at 0, 480 and 960, each 480 long, with the
        // first two sharing a scale, give runs of 0 to 960 and 960 to 1440.
        if (run != nullptr)
            run->length = SaturateToInt32(int64(leaf->position) - run->position);
        run = new Scale(*scale);
        run->position = leaf->position;
        run->length = leaf->length;
        runIsAuto = isAuto;
        list.Add(run);
    }
    // With no leaves there is no run, and Last() must not be asked for. Otherwise the final run
    // reaches the end of the last leaf.
    if (run != nullptr) {
        SongFragment* last = leaves.Last();
        run->length = SaturateToInt32(int64(last->position) + last->length - run->position);
    }
}

} // namespace

// The default chord is recognised by its address and replaced by the song's own defaultChord, so
// that callers writing to the result do not change the default shared through DefaultSongChord().
BasicChord* Song::writableChordInForce(SongFragment* leaf)
{
    const BasicChord* chord = leaf->GetChord();
    if (chord == &DefaultSongChord())
        return &defaultChord;
    return const_cast<BasicChord*>(chord);
}

// When the lock is refused, use is not called at all, so whatever it would fill keeps its
// contents. The leaf list is local and valid only during the call.
template <typename Use>
void Song::withSongLeaves(Use use)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    TList<SongFragment*> leaves;
    collectSongLeaves(leaves);
    use(leaves);
}

void Song::RebuildChordList()
{
    withSongLeaves([this](const TList<SongFragment*>& leaves) {
        chordList.MakeEmpty();
        for (SongFragment* leaf : leaves)
            chordList.Add(newLeafChord(leaf));
        // Cleared inside the function, so a refused lock leaves the list marked for another
        // rebuild.
        chordListDirty = false;
    });
}

void Song::RebuildScaleList()
{
    // Locked here as well as in CollectScales, so that the old list is emptied only once the lock
    // is held and nobody holding it sees the list half built.
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    scaleList.MakeEmpty();
    CollectScales(scaleList);
    scaleListDirty = false;
}

// Appends without emptying the list first, which is why RebuildScaleList empties its own.
void Song::CollectScales(TObjectList<Scale*>& list)
{
    withSongLeaves([&list](const TList<SongFragment*>& leaves) { appendScaleRuns(leaves, list); });
}

void Song::GetChordsInRange(int32 fromTick, int32 toTick, ChordProgression* progression, bool relative)
{
    if (progression == nullptr)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    if (chordListDirty)
        RebuildChordList();
    progression->Clear();
    for (const BasicChord* chord : chordList) {
        // Widened to 64 bits so that start plus length cannot overflow.
        const int64 start = chord->position;
        const int64 end = start + chord->length;
        // Ranges exclude their end. Equal ticks ask for the chord sounding at that point: at 480,
        // a chord from 0 to 480 is left out and one starting at 480 is taken.
        const bool overlaps = fromTick == toTick ? start <= fromTick && fromTick < end
                                                 : start < toTick && fromTick < end;
        if (!overlaps)
            continue;
        const int64 clippedStart = start > fromTick ? start : fromTick;
        const int64 clippedEnd = end < toTick ? end : toTick;
        // Zero must pass, because a chord found for a single tick is clipped to length 0. A
        // reversed range is dropped here: from 300 to 200 inside a chord from 0 to 480 gives -100.
        if (clippedEnd - clippedStart >= 0)
            progression->AddChord(chord, int32(clippedStart), int32(clippedEnd - clippedStart));
    }
    // Moves the first chord to 0 and the rest by the same amount; the count check guards
    // GetChord(0).
    if (relative && progression->CountChords() > 0)
        progression->ShiftStarts(-progression->GetChord(0)->position);
}

PString Song::DumpChordsAndScales()
{
    PString text;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return text;
    UpdateTree();
    if (chordListDirty)
        RebuildChordList();
    if (scaleListDirty)
        RebuildScaleList();
    text = "\nChords:\n";
    for (BasicChord* chord : chordList) {
        PString chordName;
        chord->GetName(chordName, 15, nullptr, true, false);
        // Times are printed in hexadecimal, so position 480 reads 0x1E0; a negative one shows as
        // its unsigned 32-bit pattern.
        text.Append(PString::Format("{pos=0x%X len=0x%X ", unsigned(chord->position), unsigned(chord->length)).String());
        text.AppendString(chordName);
        text.Append("} ");
    }
    text.Append("\nScales:\n");
    for (const Scale* scale : scaleList) {
        PString scaleName;
        scale->FormatName(scaleName);
        text.Append(PString::Format("{pos=0x%X len=0x%X ", unsigned(scale->position), unsigned(scale->length)).String());
        text.AppendString(scaleName);
        text.Append("} ");
    }
    text.Append("\n");
    return text;
}

void Song::CollectLeafChords(TList<BasicChord*>& list)
{
    withSongLeaves([&list](const TList<SongFragment*>& leaves) {
        for (SongFragment* leaf : leaves)
            list.Add(newLeafChord(leaf));
    });
}

void Song::CollectTopLevelChords(TList<BasicChord*>& list)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    UpdateTree();
    // Takes the root's direct children instead of the leaves, so each chord spans a whole child.
    for (int32 i = 0; i < rootFragment->CountChildren(); ++i)
        list.Add(newLeafChord(rootFragment->ChildAt(i)));
}

void Song::CollectChordsIntoProgression(ChordProgression* progression)
{
    if (progression == nullptr)
        return;
    withSongLeaves([progression](const TList<SongFragment*>& leaves) {
        progression->Clear();
        for (SongFragment* leaf : leaves) {
            // InsertChord receives no separate start and length, unlike AddChord, so the copy has
            // to carry the leaf's times.
            const BasicChord chord = timedCopy(*leaf->GetChord(), leaf->position, leaf->length);
            progression->InsertChord(&chord, -1);
        }
    });
}

void Song::CollectMarkedChordsIntoProgression(ChordProgression* progression, bool packed)
{
    if (progression == nullptr)
        return;
    withSongLeaves([progression, packed](const TList<SongFragment*>& leaves) {
        progression->Clear();
        // Sums the lengths of marked leaves only, closing the gaps between them. Marked leaves at
        // 480 (length 480) and 1920 start at 0 and 480 when packed, and keep 480 and 1920
        // otherwise.
        int64 packedStart = 0;
        for (SongFragment* leaf : leaves) {
            if (!leaf->marked)
                continue;
            const int32 start = packed ? SaturateToInt32(packedStart) : leaf->position;
            progression->AddChord(leaf->GetChord(), start, leaf->length);
            packedStart += leaf->length;
        }
    });
}

void Song::CollectChordsInForce(TList<BasicChord*>& list)
{
    withSongLeaves([this, &list](const TList<SongFragment*>& leaves) {
        for (SongFragment* leaf : leaves) {
            // Adds the chord in force itself, not a copy as CollectLeafChords does, and writes the
            // leaf's times into it. The receiver must not delete these chords.
            BasicChord* chord = writableChordInForce(leaf);
            chord->position = leaf->position;
            chord->length = leaf->length;
            list.Add(chord);
        }
    });
}

// Recomputes the notes in place, each chord against the scale in force at its leaf.
void Song::RefreshChordNotes()
{
    withSongLeaves([this](const TList<SongFragment*>& leaves) {
        for (SongFragment* leaf : leaves)
            writableChordInForce(leaf)->UpdateAbsoluteNotes(leaf->GetScale());
    });
}

const Scale* Song::GetScaleAt(int32 tick)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    // Null comes back both for a refused lock and when no fragment is found, so callers must
    // check; GetChordAt behaves the same.
    SongFragment* fragment = FragmentAtClamped(tick, -1);
    return fragment != nullptr ? fragment->GetScale() : nullptr;
}

const BasicChord* Song::GetChordAt(int32 tick)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    SongFragment* fragment = FragmentAtClamped(tick, -1);
    return fragment != nullptr ? fragment->GetChord() : nullptr;
}
