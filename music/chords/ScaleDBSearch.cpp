// ScaleDB: the scales that fit a pitch-class histogram, a chord or a row of chords.
#include <memory>
#include <vector>

#include "music/chords/ScaleDB.h"

namespace {

// The weight of the pitch classes that the candidate leaves out.
int64 missingWeight(const Scale& candidate, const int64 weights[12])
{
    // Example: with weight 5 on pitch class 0, 3 on 4 and 2 on 6, a C major candidate leaves out
    // only 6, so the result is 2; a result of 0 means that every weighted pitch class lies in the
    // scale.
    int64 missing = 0;
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if (!candidate.Contains(pitchClass))
            missing += weights[pitchClass];
    }
    return missing;
}

// Calls visit with every library scale (in library order, up to a record without a scale)
// that passes the filter, on each root 0..11.
template <typename Visit>
void forEachCandidate(const ScaleDB& library, uint8 filter, Visit visit)
{
    for (int32 i = 0; i < library.CountScales(); ++i) {
        const Scale* scale = library.GetScaleAt(i);
        if (scale == nullptr)
            return;
        if (!scale->PassesKindFilter(filter))
            continue;
        // The library scale is const, so the root is changed on a copy. The one copy serves all
        // twelve roots, so a visitor that keeps a candidate has to copy it.
        Scale candidate(*scale);
        for (int32 root = 0; root < 12; ++root) {
            candidate.SetRoot(root);
            visit(candidate);
        }
    }
}

// The starting best missing weight: above any histogram of real pieces.
constexpr int64 kNoCandidate = int64(1) << 52;

// Scales are compared by name and root, not by address or intervals, because each search allocates
// its own objects.
bool sameScale(const Scale& a, const Scale& b)
{
    return a.Name().EqualsString(b.Name()) && a.GetRoot() == b.GetRoot();
}

} // namespace

// Keeps the one candidate with the least missing weight. On a tie with root counts, a later
// candidate wins only if its root count is strictly higher; without root counts, the last of the
// tied candidates stays. A null argument leaves out untouched, and if no candidate passes the
// filter out becomes a default Scale.
void ScaleDB::GuessScaleFromWeights(const int64 weights[12], Scale* out, uint8 filter, const int32 rootCounts[12]) const
{
    if (out == nullptr || weights == nullptr)
        return;
    std::unique_ptr<Scale> best;
    int64 bestMissing = kNoCandidate;
    forEachCandidate(*this, filter, [&](const Scale& candidate) {
        const int64 missing = missingWeight(candidate, weights);
        if (missing > bestMissing)
            return;
        if (missing == bestMissing && best != nullptr && rootCounts != nullptr
            && rootCounts[candidate.GetRoot()] <= rootCounts[best->GetRoot()])
            return;
        best = std::make_unique<Scale>(candidate);
        bestMissing = missing;
    });
    *out = best != nullptr ? *best : Scale();
}

// Every candidate of the least missing weight is kept, so the root counts, which only choose
// among equal candidates, change nothing here.
void ScaleDB::CollectScalesByWeights(const int64 weights[12], TObjectList<Scale*>& out, uint8 filter,
    const int32* /*rootCounts*/) const
{
    // The list is emptied before the weights are tested, so null weights give an empty result, not
    // the old content.
    out.MakeEmpty();
    if (weights == nullptr)
        return;
    std::vector<std::unique_ptr<Scale>> found;
    int64 bestMissing = kNoCandidate;
    forEachCandidate(*this, filter, [&](const Scale& candidate) {
        const int64 missing = missingWeight(candidate, weights);
        if (missing > bestMissing)
            return;
        // A strictly better candidate makes all earlier finds worthless; an equal one is added
        // after them, which keeps library order, then root order.
        if (missing < bestMissing)
            found.clear();
        bestMissing = missing;
        found.push_back(std::make_unique<Scale>(candidate));
    });
    // release() hands each scale over to the list, so the unique_ptr no longer deletes it.
    for (auto& scale : found)
        out.Add(scale.release());
}

// Appends a new Scale for each library scale and root that holds all the notes of the chord. What
// is already in the list stays, and a null chord adds nothing.
void ScaleDB::FindScalesForChord(const BasicChord* chord, TObjectList<Scale*>& out, bool majorMinorOnly,
    bool noneFallback) const
{
    if (chord == nullptr)
        return;
    // The fallback below depends on what this call added, not on whether the list is empty.
    const int32 before = out.Count();
    auto tryScale = [&](const Scale* scale) {
        Scale candidate(*scale);
        for (int32 root = 0; root < 12; ++root) {
            candidate.SetRoot(root);
            if (candidate.ContainsAllChordNotes(chord))
                out.Add(new Scale(candidate));
        }
    };
    if (majorMinorOnly) {
        for (const char* name : {"Major", "Minor"}) {
            if (const Scale* scale = GetScaleByName(name, false))
                tryScale(scale);
        }
    } else {
        for (int32 i = 0; i < CountScales(); ++i) {
            const Scale* scale = GetScaleAt(i);
            if (scale == nullptr)
                break;
            // Twelve-note scales and large scales built around a whole major or minor scale would
            // fit nearly any chord and crowd out the useful answers.
            if (scale->Name().Equals("None") || scale->Name().Equals("Chromatic") || scale->GetExtendedScaleBase() != 0)
                continue;
            tryScale(scale);
        }
    }
    if (out.Count() == before && noneFallback) {
        if (const Scale* none = GetScaleByName("None", false))
            out.Add(new Scale(*none));
    }
}

// Starts with the scales of the first chord and strikes out those that do not fit each later one.
// For C major then G major with majorMinorOnly and the usual scales, C major, G major, A minor and
// E minor remain. The row ends at count or at the first null chord.
void ScaleDB::FindScalesForProgression(const BasicChord* const* chords, int32 count, TObjectList<Scale*>& out,
    bool majorMinorOnly, bool noneFallback) const
{
    if (chords == nullptr || count <= 0 || chords[0] == nullptr)
        return;
    // The fallback stays off per chord, or a "None" scale would take part in the intersection as
    // if it had fitted.
    FindScalesForChord(chords[0], out, majorMinorOnly, false);
    for (int32 i = 1; i < count && chords[i] != nullptr; ++i) {
        TObjectList<Scale*> fitting;
        FindScalesForChord(chords[i], fitting, majorMinorOnly, false);
        out.RemoveIf([&](const Scale* scale) {
            for (const Scale* other : fitting) {
                if (sameScale(*scale, *other))
                    return false;
            }
            return true;
        });
    }
    if (out.IsEmpty() && noneFallback) {
        if (const Scale* none = GetScaleByName("None", false))
            out.Add(new Scale(*none));
    }
}
