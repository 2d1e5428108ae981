// ChordTypeLibrary: lookups by pitch-class mask and the collections of chords that contain
// some notes or fit a scale. The stored types are never written: masks are computed for a
// root and rotated, results are copies.
#include <algorithm>
#include <cstring>

#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"

namespace {

// The highest of the twelve bits is C. A major triad on root 2 holds classes 2, 6 and 9, so bits
// 9, 5 and 2 are set, giving 0x224. Doubled notes set the same bit once.
int32 maskAtRoot(const BasicChord& type, int32 root)
{
    int32 mask = 0;
    for (int32 i = 0; i < type.noteCount; ++i)
        mask |= 1 << (11 - PitchClassOf(root + type.notes[i]));
    return mask;
}

// The new chord passes to the caller. Its absolute notes are not worked out here; a collection
// that needs them has to call UpdateAbsoluteNotes after this.
BasicChord* copyOnRoot(const BasicChord& type, int32 root)
{
    BasicChord* chord = new BasicChord;
    *chord = type;
    chord->root = int16(root);
    return chord;
}

// Goes by the exact name, so a basic type stored under any other name is not skipped.
bool isBasicType(const BasicChord& type)
{
    return type.name.Equals("Major") || type.name.Equals("Minor") || type.name.Equals("5th");
}

} // namespace

// The mask must be equal, not just contained. A given root is tried first with every type; if none
// fits, the search goes on over all roots, so out->root can differ from the root asked for. An
// augmented triad on C, E and G sharp comes back on 4 when asked at 4, but on 0 when asked with
// -1.
int32 ChordTypeLibrary::FindChordByMaskAtRoot(int32 mask, int32 root, BasicChord* out) const
{
    if (root >= 0) {
        for (int32 i = 0; i < CountChordTypes(); ++i) {
            const BasicChord* type = ChordTypeAt(i);
            if (type == nullptr)
                break;
            if (maskAtRoot(*type, root % 12) == mask) {
                *out = *type;
                out->root = int16(root % 12);
                return 0;
            }
        }
    }
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        int32 rotated = maskAtRoot(*type, 0);
        // At the top of each pass, rotated is the type's mask on root r, which saves working it
        // out from the notes twelve times. Types are the outer loop, so an earlier type on a high
        // root beats a later type on C.
        for (int32 r = 0; r < 12; ++r) {
            if (rotated == mask) {
                *out = *type;
                out->root = int16(r);
                return 0;
            }
            rotated = RotateMaskUp(rotated);
        }
    }
    return -1;
}

// Types on the given root take precedence: the other roots are searched only when none of those
// holds the mask, even if a simpler chord exists elsewhere. best points into the library, which
// must therefore not change during the call.
int32 ChordTypeLibrary::FindSimplestChordByMaskIncludingNotes(int32 mask, int32 root, BasicChord* out) const
{
    // The first candidate of the least simplicity, in the order they are met; only the winner
    // is copied.
    const BasicChord* best = nullptr;
    int32 bestRoot = 0;
    uint32 bestSimplicity = 0;
    auto consider = [&](const BasicChord& type, int32 typeMask, int32 typeRoot) {
        // True when the type lacks one of the wanted notes. C and G are 0x810; C major, 0x890,
        // keeps both bits and passes.
        if ((mask & typeMask) != mask)
            return;
        const uint32 simplicity = type.GetSimplicity();
        if (best == nullptr || simplicity < bestSimplicity) {
            best = &type;
            bestRoot = typeRoot;
            bestSimplicity = simplicity;
        }
    };
    if (root >= 0) {
        for (int32 i = 0; i < CountChordTypes(); ++i) {
            const BasicChord* type = ChordTypeAt(i);
            if (type == nullptr)
                break;
            consider(*type, maskAtRoot(*type, root % 12), root % 12);
        }
    }
    if (best == nullptr) {
        for (int32 i = 0; i < CountChordTypes(); ++i) {
            const BasicChord* type = ChordTypeAt(i);
            if (type == nullptr)
                break;
            int32 rotated = maskAtRoot(*type, 0);
            for (int32 r = 0; r < 12; ++r) {
                consider(*type, rotated, r);
                rotated = RotateMaskUp(rotated);
            }
        }
    }
    if (best == nullptr)
        return -1;
    *out = *best;
    out->root = int16(bestRoot);
    return 0;
}

// Adds to out without clearing it. A symmetric type appears once for each root that fits, so an
// augmented triad containing the mask is added on three roots.
void ChordTypeLibrary::CollectChordsContainingMask(int32 mask, std::vector<BasicChord*>& out, bool skipBasic) const
{
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        if (skipBasic && isBasicType(*type))
            continue;
        int32 rotated = maskAtRoot(*type, 0);
        for (int32 r = 0; r < 12; ++r) {
            if ((rotated & mask) == mask) {
                BasicChord* chord = copyOnRoot(*type, r);
                chord->UpdateAbsoluteNotes(nullptr);
                out.push_back(chord);
            }
            rotated = RotateMaskUp(rotated);
        }
    }
}

void ChordTypeLibrary::CollectChordsFittingScale(const Scale* scale, std::vector<BasicChord*>& out) const
{
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        for (int32 root = 0; root < 12; ++root) {
            // The test runs on a local copy with the root already set; a heap copy is made only
            // for the chords that fit.
            BasicChord candidate = *type;
            candidate.root = int16(root);
            if (scale == nullptr || scale->ContainsAllChordNotes(&candidate))
                out.push_back(copyOnRoot(*type, root));
        }
    }
}

// Any pitch will do as root, since only its pitch class is used; a negative value does not mean
// "any root" here, as it does in the lookups by mask.
void ChordTypeLibrary::CollectChordsFittingScaleAtRoot(const Scale* scale, int32 root,
    std::vector<BasicChord*>& out) const
{
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        BasicChord candidate = *type;
        candidate.root = int16(PitchClassOf(root));
        if (scale == nullptr || scale->ContainsAllChordNotes(&candidate))
            out.push_back(copyOnRoot(*type, PitchClassOf(root)));
    }
}

// Places each type so that its last stored note falls on topNote, which relies on that note being
// the highest. For topNote 72 a major triad spans 7, so its bottom is 65 and the chord is F major
// with C on top.
void ChordTypeLibrary::CollectChordsWithTopNoteFittingScale(const Scale* scale, int32 topNote,
    std::vector<BasicChord*>& out) const
{
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        // A type without notes has no top note to place.
        if (type->noteCount == 0)
            continue;
        const int32 bottom = topNote - (type->notes[type->noteCount - 1] - type->notes[0]);
        BasicChord* candidate = new BasicChord;
        *candidate = *type;
        candidate->octave = -1;
        // Near the bottom of the range the root can fall below 0: topNote 5 with a span of 7 gives
        // -2, and the chord then gets just the pitch class, 10.
        if (bottom >= 0)
            candidate->SetRoot(bottom);
        else
            candidate->root = int16(PitchClassOf(bottom));
        // The candidate is either handed to the caller through out or deleted here.
        if (scale == nullptr || scale->ContainsAllChordNotes(candidate))
            out.push_back(candidate);
        else
            delete candidate;
    }
}
