// Song: the small structures the engine builds by default: a new part of one line and one
// chord, and a line reset to a single chord.
#include "music/chords/Scale.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

constexpr float kInheritTempo = -1.0f;

// A major triad of the length that sets nothing else: it inherits scale, tempo and signature.
SongFragment* newMajorTriadFragment(Song* song, int32 length)
{
    auto* chord = new SongFragment;
    chord->chord.SetMajorTriad();
    chord->length = length;
    chord->depth = SongFragment::kChordDepth;
    chord->song = song;
    chord->tempo = kInheritTempo;
    return chord;
}

} // namespace

SongFragment* Song::AppendPart(int32 length, const Scale* scale)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    auto* part = new SongFragment;
    rootFragment->AddChild(part);
    auto* line = new SongFragment;
    part->AddChild(line);

    rootFragment->tempo = SongFragment::kDefaultTempo;
    rootFragment->timeSignature = Signature{4, 4};
    if (scale != nullptr)
        rootFragment->scale = *scale;
    else
        rootFragment->scale.SetMajor();
    rootFragment->scale.GetTonicChord(rootFragment->chord);

    line->AddChild(newMajorTriadFragment(this, length));
    MarkTreeChanged();
    UpdateTree();
    return line;
}

void Song::ResetLine(SongFragment* line, int32 length)
{
    if (line == nullptr || line->depth != SongFragment::kLineDepth)
        return;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    SongFragment* chord = newMajorTriadFragment(this, length);
    // The old chords leave the tree but stay allocated: markers and placed phrases may name
    // them.
    while (line->CountChildren() > 0)
        RetireFragment(line->TakeChildAt(0));
    line->AddChild(chord);
    MarkTreeChanged();
    UpdateTree();
}
