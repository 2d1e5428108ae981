// BasicChord: adding and removing a 7th, 9th, 11th or 13th, chosen through the scale, after
// which the chord takes the name of the chord type its notes make.
#include "music/chords/BasicChord.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"

namespace {

struct Extension {
    int32 number;
    int32 candidates[3];
};
constexpr Extension kExtensions[] = {
    {7, {10, 11, -1}},
    {9, {14, 13, 15}},
    {11, {17, 16, 18}},
    {13, {21, 20, 22}},
};

} // namespace

void BasicChord::SetExtension(int32 extension, bool on, const Scale* scale)
{
    const Extension* found = nullptr;
    for (const Extension& candidate : kExtensions) {
        if (candidate.number == extension)
            found = &candidate;
    }
    if (found == nullptr)
        return;
    if (!on) {
        for (int32 semitones : found->candidates) {
            while (semitones >= 0 && HasNote(semitones))
                RemoveNote(semitones);
        }
    } else {
        BasicChord resolved;
        resolvedCopy(scale, resolved);
        const bool withScale = scale != nullptr && scale->CountNotes() > 0;
        for (int32 semitones : found->candidates) {
            if (semitones < 0)
                continue;
            // Without a scale the usual extension: the minor 7th, the 9th, 11th and 13th.
            if (!withScale || scale->Contains(resolved.root + semitones)) {
                AddNote(semitones);
                break;
            }
        }
    }
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr)
        return;
    BasicChord identified;
    library->IdentifyChord(this, &identified, false, false);
    name = identified.name;
    shortNames = identified.shortNames;
    UpdateHarmony();
}
