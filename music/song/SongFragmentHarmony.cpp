// SongFragment: chords over a subtree made absolute or scale-relative, snapped to a scale,
// transposed, and voiced one after the other.
#include <algorithm>
#include <initializer_list>

#include "music/chords/ChordTypeLibrary.h"
#include "music/song/SongFragment.h"

namespace {

// Rewrites the chords below a node through ForEach or recursion, taking the scale in force at each
// chord's own node. Conversion to degrees, snapping and transposing skip chords without a name,
// while voicing goes by depth and IsSet instead. Snapping reduces a chord to the intervals its
// scale holds and asks the chord library for a type with them. Voicing depends on order: it walks
// the tree depth first and hands the last voiced chord on to the next one.
bool hasChordName(const SongFragment* node)
{
    return !node->chord.name.IsEmpty();
}

// The chord's intervals, each moved to the nearest form the scale holds.
int32 intervalsInScale(const BasicChord& chord, const Scale& scale, uint8* list)
{
    const int32 root = chord.GetRootNote(&scale);
    // Intervals count from the chord's root, so the root is added before the scale is asked. With
    // root 4 and a scale holding 0, 2, 4, 5, 7, 9 and 11, interval 3 gives 7 and is held, while 4
    // gives 8 and is not.
    const auto inScale = [&](int32 interval) { return scale.Contains(root + interval); };
    int32 count = 0;
    const auto add = [&](int32 interval) { list[count++] = uint8(interval); };
    // The chord's own interval for the code when the scale holds it, else the first fallback
    // it holds.
    const auto ownOrFirst = [&](int32 code, std::initializer_list<int32> fallbacks) {
        int32 own = 0;
        if (!chord.HasInterval(code, &own))
            return;
        if (inScale(own)) {
            add(own);
            return;
        }
        for (int32 interval : fallbacks) {
            if (inScale(interval)) {
                add(interval);
                return;
            }
        }
    };
    // The root goes in without a scale test, so the list is never empty. The nine codes below add
    // at most one interval each, ten entries in all, which the caller's array of 16 must hold.
    add(0);
    const bool hasThird = chord.HasInterval(3, nullptr);
    // A second the scale lacks may become a third only if the chord has none, or the chord could
    // end up with two thirds. The fourth below follows the same rule.
    if (chord.HasInterval(2, nullptr)) {
        if (inScale(2))
            add(2);
        else if (!hasThird && inScale(3))
            add(3);
    }
    if (hasThird) {
        if (inScale(3))
            add(3);
        else if (inScale(4))
            add(4);
    }
    if (chord.HasInterval(4, nullptr)) {
        if (inScale(5))
            add(5);
        else if (!hasThird && inScale(4))
            add(4);
    }
    // If the chord's own fifth is 7 and the scale lacks it, 6 is tried and then 8. If no fallback
    // is held either, the fifth is dropped.
    ownOrFirst(5, {6, 7, 8});
    if (chord.HasInterval(6, nullptr) && inScale(9))
        add(9);
    ownOrFirst(7, {10, 11});
    ownOrFirst(9, {13, 14, 15});
    ownOrFirst(11, {16, 17, 18});
    ownOrFirst(13, {19, 20, 21});
    // unique removes only neighbouring duplicates, so the sort must come first. Two codes can land
    // on one interval, such as a sixth at 9 and a seventh whose own interval is 9.
    std::sort(list, list + count);
    return int32(std::unique(list, list + count) - list);
}

void snapChord(BasicChord& chord, const Scale& scale, const ChordTypeLibrary& library)
{
    uint8 intervals[16];
    const int32 count = intervalsInScale(chord, scale, intervals);
    BasicChord type;
    library.FindChord(intervals, count, &type, true, false);
    // The type brings its own root, bass and octave; the chord keeps where it stands.
    const int16 root = chord.root;
    const int16 bass = chord.bass;
    const int8 rootAlteration = chord.rootAlteration;
    const int8 bassAlteration = chord.bassAlteration;
    const bool scaleRelative = chord.scaleRelative;
    const int32 octave = chord.octave;
    chord.SetFromChordType(type, true);
    chord.root = root;
    chord.bass = bass;
    chord.rootAlteration = rootAlteration;
    chord.bassAlteration = bassAlteration;
    chord.scaleRelative = scaleRelative;
    chord.octave = octave;
}

void voiceLeadSubtree(SongFragment* node, int32 mode, BasicChord& lastVoiced)
{
    // Mode 2 starts afresh at each part and mode 3 at each line. Clearing has to precede the
    // descent, so that the first chord below has no predecessor.
    if ((node->depth == SongFragment::kPartDepth && mode == 2) || (node->depth == SongFragment::kLineDepth && mode == 3))
        lastVoiced.Clear();
    for (int32 i = 0; i < node->CountChildren(); ++i)
        voiceLeadSubtree(node->ChildAt(i), mode, lastVoiced);
    if (node->depth != SongFragment::kChordDepth || !node->chord.IsSet())
        return;
    // This may point to the thread's scratch scale, which a later GetScale call can overwrite, so
    // it is used up before another node is visited.
    const Scale* scale = node->GetScale();
    if (mode == 0) {
        if (lastVoiced.noteCount > 0)
            node->chord.ApplyVoicing(false, nullptr, scale);
        lastVoiced = node->chord;
        return;
    }
    if (lastVoiced.noteCount > 0) {
        node->chord.ApplyVoicing(true, &lastVoiced, scale);
        node->chord.UpdateAbsoluteNotes(scale);
        lastVoiced = node->chord;
    } else {
        // The first chord of a run keeps its voicing and only seeds the next one; its absolute
        // notes are refreshed in the copy, not in the node.
        lastVoiced = node->chord;
        lastVoiced.UpdateAbsoluteNotes(scale);
    }
}

} // namespace

int32 SongFragment::ResolveChordDegrees()
{
    ForEach([](SongFragment* node) {
        if (hasChordName(node))
            node->chord.ResolveDegree(node->GetScale(), false);
    });
    return 0;
}

int32 SongFragment::ConvertChordsToDegrees(bool octaveOption, int32* counter)
{
    ForEach([octaveOption, counter](SongFragment* node) {
        if (!hasChordName(node))
            return;
        // A copy: the scale in force may be the engine's shared default.
        Scale scaleInForce = *node->GetScale();
        scaleInForce.UpdateDegreeTable();
        // Failures are added to what the counter already holds, so it must start at 0 for the
        // result to speak of this call alone. Without a counter the result is 0.
        if (!node->chord.ConvertToScaleDegrees(&scaleInForce, octaveOption) && counter != nullptr)
            ++*counter;
    });
    return counter != nullptr && *counter >= 1 ? -1 : 0;
}

void SongFragment::SnapChordsToScale(const Scale* scaleToFit)
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (scaleToFit == nullptr || library == nullptr)
        return;
    ForEach([scaleToFit, library](SongFragment* node) {
        // Compares addresses, not contents: nodes that inherit this very scale object match, an
        // equal scale stored elsewhere does not.
        if (hasChordName(node) && node->GetScale() == scaleToFit)
            snapChord(node->chord, *scaleToFit, *library);
    });
}

void SongFragment::Transpose(int32 semitones, bool withScales)
{
    ForEach([semitones, withScales](SongFragment* node) {
        if (hasChordName(node)) {
            node->chord.TransposeRoot(semitones);
            node->chord.TransposeBass(semitones);
        }
        // Only nodes with a named scale of their own are moved; the others inherit the moved root.
        // Adding 120 keeps the sum from going negative: root 2 moved by -5 gives 117, and 117 % 12
        // is 9.
        if (withScales && !node->scale.Name().IsEmpty())
            node->scale.SetRoot(int32((int64(node->scale.GetRoot()) + semitones % 12 + 120) % 12));
    });
}

void SongFragment::ApplyVoiceLeading(int32 mode)
{
    // The chord left by an earlier run must go first, or this run's first chord would be voiced
    // against it.
    lastVoicedChord.Clear();
    voiceLeadSubtree(this, mode, lastVoicedChord);
    voiceLeading = mode;
}
