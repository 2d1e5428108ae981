// Song: the markers on chord fragments where the scale, tempo or time signature in force
// changes, which track rendering reads.
#include "music/chords/Scale.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// The walk of one property over the chords: the source marked last and the previous chord's
// source.
struct ChangeWalk {
    bool anyMarked = false;
    SongFragment* markedSource = nullptr;
    SongFragment* previousSource = nullptr;
    bool hasPrevious = false;

    // A lookup that fell back to the default keeps the previous chord's source.
    SongFragment* sourceOf(SongFragment* found) const { return found != nullptr ? found : previousSource; }

    // The first chord marks; later ones mark when both the source and the value change.
    void visit(SongFragment* source, bool valueDiffers, SongFragment*& markerSource, bool& changed)
    {
        if (!anyMarked || (source != markedSource && (!hasPrevious || valueDiffers))) {
            markerSource = source;
            changed = true;
            markedSource = source;
            anyMarked = true;
        }
        previousSource = source;
        hasPrevious = true;
    }
};

} // namespace

void Song::ComputeChangeMarkers()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    ChangeWalk scales, tempos, signatures;
    Scale previousScale;
    bool previousDerived = false;
    float previousTempo = 0;
    Signature previousSignature{0, 0};
    for (int32 p = 0; p < rootFragment->CountChildren(); ++p) {
        SongFragment* part = rootFragment->ChildAt(p);
        for (int32 l = 0; l < part->CountChildren(); ++l) {
            SongFragment* line = part->ChildAt(l);
            for (int32 c = 0; c < line->CountChildren(); ++c) {
                SongFragment* chord = line->ChildAt(c);
                chord->scaleSource = chord->tempoSource = chord->signatureSource = nullptr;
                chord->scaleChanged = chord->tempoChanged = chord->signatureChanged = false;

                SongFragment* found = nullptr;
                const Scale scale = *chord->GetScale(&found);
                // Two scales derived from the chords ("Auto") count as equal.
                const bool derived = found != nullptr && found->scale.Name().Equals("Auto");
                scales.visit(scales.sourceOf(found), !(derived && previousDerived) && !scale.Equals(&previousScale),
                    chord->scaleSource, chord->scaleChanged);
                previousScale = scale;
                previousDerived = derived;

                found = nullptr;
                const float tempo = chord->GetTempo(&found);
                tempos.visit(tempos.sourceOf(found), tempo != previousTempo, chord->tempoSource, chord->tempoChanged);
                previousTempo = tempo;

                found = nullptr;
                Signature signature;
                chord->GetTimeSignature(signature, &found);
                signatures.visit(signatures.sourceOf(found), signature != previousSignature, chord->signatureSource,
                    chord->signatureChanged);
                previousSignature = signature;
            }
        }
    }
}
