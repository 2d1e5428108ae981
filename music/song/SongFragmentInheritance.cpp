// SongFragment: the chord, scale, tempo, time signature and text in force at a node.
#include "music/song/SongFragment.h"

// Finds the value in force at a node by climbing from it towards the root until a node sets one,
// with a default or an unset value at the end. Tempo and time signature also know a mark that ends
// the climb early and selects the default. An "Auto" scale is worked out from the chord lookup, so
// it depends on both climbs.
const Scale* SongFragment::GetScale(SongFragment** source)
{
    SongFragment* node = this;
    while (node != nullptr && !node->scale.IsValid())
        node = node->parent;
    // The default comes back without touching *source, so a caller must initialise it to tell this
    // case apart.
    if (node == nullptr)
        return &DefaultSongScale();
    if (source != nullptr)
        *source = node;
    if (!node->scale.Name().Equals("Auto"))
        return &node->scale;
    // Readers on several threads ask at once; each derives into its own scratch scale.
    thread_local Scale derived;
    derived = node->scale;
    // The chord is looked up from this node, not from the one holding the "Auto" scale, so one
    // such scale on the root can differ from chord to chord. The result holds until this thread
    // next derives one.
    derived.FromChord(GetChord());
    return &derived;
}

float SongFragment::GetTempo(SongFragment** source)
{
    for (SongFragment* node = this; node != nullptr; node = node->parent) {
        if (node->tempo > 0) {
            if (source != nullptr)
                *source = node;
            return node->tempo;
        }
        // Other values that are not positive mean "inherit" and let the climb go on.
        if (node->tempo == kDefaultTempoMark)
            break;
    }
    return kDefaultTempo;
}

Signature SongFragment::GetTimeSignature(Signature& out, SongFragment** source)
{
    out = Signature{4, 4};
    for (SongFragment* node = this; node != nullptr; node = node->parent) {
        if (node->timeSignature.IsValid()) {
            if (source != nullptr)
                *source = node;
            out = node->timeSignature;
            break;
        }
        if (IsDefaultSignatureMark(node->timeSignature))
            break;
    }
    return out;
}

const BasicChord* SongFragment::GetChord()
{
    for (SongFragment* node = this; node != nullptr; node = node->parent) {
        if (node->chord.IsSet())
            return &node->chord;
    }
    return &DefaultSongChord();
}

int32 SongFragment::GetChordDegreeMode() const
{
    for (const SongFragment* node = this; node != nullptr; node = node->parent) {
        // 0 is a real mode and ends the climb; only negative values inherit.
        if (node->chordDegreeMode >= 0)
            return node->chordDegreeMode;
    }
    return -1;
}

void SongFragment::GetText(PString& out, SongFragment** source)
{
    SongFragment* node = this;
    for (;; node = node->parent) {
        if (!node->text.IsEmpty()) {
            out = node->text;
            break;
        }
        // Stopping here keeps node non-null, so *source is the root when no text is found.
        if (node->parent == nullptr) {
            out = "";
            break;
        }
    }
    if (source != nullptr)
        *source = node;
}
