// The fingering search: every combination of in-window candidates per string, one base fret at a
// time, with what a hand cannot play or what misses a note removed. The filters are applied while
// the combinations are built, so a branch that can no longer pass them is never walked: on a
// twelve-string tuning the unfiltered combinations run to tens of millions.
#include <unordered_set>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/guitar/GuitarFingering.h"

namespace {

// What a fingering must do to be kept.
struct Demands {
    // Distinct notes (or pitch classes) to sound, in the order asked for.
    std::vector<int32> targets;
    bool pitchClasses = false;
    int32 minSounding = 1;
    // Semitones any two sounding strings must differ by (0: any).
    int32 minInterval = 0;
    int32 maxFingers = 4;
    // The lowest and the highest string may not both be silent.
    bool needsOuterString = false;
    // Extra runs leave the lowest strings silent: from string 1 below 6, 2 below 5, 3 below 4.
    int32 extraRunKey = 6;
};

struct FingeringKey {
    int8 frets[kGuitarMaxStrings];
    bool operator==(const FingeringKey& other) const = default;
};

struct FingeringKeyHash {
    size_t operator()(const FingeringKey& key) const
    {
        size_t hash = 1469598103934665603ull;
        for (int8 fret : key.frets)
            hash = (hash ^ uint8(fret)) * 1099511628211ull;
        return hash;
    }
};

class FingeringEnumerator {
public:
    FingeringEnumerator(const guitar_tuning& tuning, int32 fromFret, int32 toFret, int32 maxStretch,
        const Demands& demands);
    void Run(GuitarFingeringList& out);

private:
    struct Candidate {
        int8 fret;
        int32 note;
        uint32 target;  // the bit of the target it sounds
    };

    void prepareWindow(int32 base);
    void enumerate(int32 string);
    bool intervalsAllowed(const Candidate& candidate) const;
    bool restCanPass(int32 nextString) const;
    void acceptLeaf();

    const guitar_tuning& fTuning;
    const Demands& fDemands;
    int32 fStringCount;
    int32 fLowestFret;
    int32 fToFret;
    int32 fMaxStretch;
    uint32 fAllTargets = 0;
    std::vector<Candidate> fCandidates[kGuitarMaxStrings];
    // The window of the current base fret: candidates [begin, end) of each string, and from each
    // string up: how many strings have one (they must sound) and which targets they reach.
    int32 fWindowBegin[kGuitarMaxStrings];
    int32 fWindowEnd[kGuitarMaxStrings];
    int32 fStringsWithCandidates[kGuitarMaxStrings + 1];
    uint32 fReachable[kGuitarMaxStrings + 1];
    // The combination being built.
    guitar_fingering fWorking;
    int32 fSoundingNotes[kGuitarMaxStrings];
    int32 fSoundingCount = 0;
    uint32 fCovered = 0;
    std::unordered_set<FingeringKey, FingeringKeyHash> fSeen;
    GuitarFingeringList* fOut = nullptr;
};

FingeringEnumerator::FingeringEnumerator(const guitar_tuning& tuning, int32 fromFret, int32 toFret,
    int32 maxStretch, const Demands& demands)
    : fTuning(tuning), fDemands(demands), fToFret(toFret), fMaxStretch(maxStretch)
{
    fStringCount = tuning.stringCount < 0 ? 0 : std::min<int32>(tuning.stringCount, kGuitarMaxStrings);
    // No string sounds below the capo.
    fLowestFret = std::max<int32>({fromFret, tuning.capo, 0});
    fWorking.count = int8(fStringCount);
    // Each string sounds one note: more targets than strings can never pass.
    if (demands.targets.empty() || demands.targets.size() > size_t(fStringCount))
        return;
    fAllTargets = (1u << demands.targets.size()) - 1;
    for (int32 string = 0; string < fStringCount; ++string) {
        for (int32 fret = fLowestFret; fret <= fToFret; ++fret) {
            const int32 note = tuning.openNotes[string] + fret;
            const int32 sounded = demands.pitchClasses ? PitchClassOf(note) : note;
            for (size_t i = 0; i < demands.targets.size(); ++i) {
                if (demands.targets[i] == sounded) {
                    fCandidates[string].push_back(Candidate{int8(fret), note, 1u << i});
                    break;
                }
            }
        }
    }
}

void FingeringEnumerator::Run(GuitarFingeringList& out)
{
    fOut = &out;
    if (fAllTargets == 0)
        return;
    const int32 firstStrings[] = {0, 1, 2, 3};
    const int32 runs = 1 + (fDemands.extraRunKey < 6) + (fDemands.extraRunKey < 5) + (fDemands.extraRunKey < 4);
    for (int32 base = fLowestFret; base <= fToFret; ++base) {
        prepareWindow(base);
        for (int32 run = 0; run < runs && firstStrings[run] < fStringCount; ++run) {
            for (int32 string = 0; string < firstStrings[run]; ++string)
                fWorking.positions[string] = guitar_position{int8(string), -1, 255, 0};
            fSoundingCount = 0;
            fCovered = 0;
            if (restCanPass(firstStrings[run]))
                enumerate(firstStrings[run]);
        }
    }
}

void FingeringEnumerator::prepareWindow(int32 base)
{
    fStringsWithCandidates[fStringCount] = 0;
    fReachable[fStringCount] = 0;
    for (int32 string = fStringCount - 1; string >= 0; --string) {
        const std::vector<Candidate>& candidates = fCandidates[string];
        int32 begin = 0;
        while (begin < int32(candidates.size()) && candidates[begin].fret < base)
            ++begin;
        int32 end = begin;
        uint32 reach = 0;
        while (end < int32(candidates.size()) && candidates[end].fret <= base + fMaxStretch)
            reach |= candidates[end++].target;
        fWindowBegin[string] = begin;
        fWindowEnd[string] = end;
        fStringsWithCandidates[string] = fStringsWithCandidates[string + 1] + (end > begin ? 1 : 0);
        fReachable[string] = fReachable[string + 1] | reach;
    }
}

// Whether the strings from nextString on can still complete a fingering that passes: every one
// of them with a candidate will sound, so the count and the notes they add are known.
bool FingeringEnumerator::restCanPass(int32 nextString) const
{
    if (fSoundingCount + fStringsWithCandidates[nextString] < fDemands.minSounding)
        return false;
    return ((fCovered | fReachable[nextString]) & fAllTargets) == fAllTargets;
}

bool FingeringEnumerator::intervalsAllowed(const Candidate& candidate) const
{
    for (int32 i = 0; i < fSoundingCount; ++i) {
        const int32 distance = fSoundingNotes[i] - candidate.note;
        if ((distance < 0 ? -distance : distance) < fDemands.minInterval)
            return false;
    }
    return true;
}

void FingeringEnumerator::enumerate(int32 string)
{
    if (string == fStringCount) {
        acceptLeaf();
        return;
    }
    guitar_position& entry = fWorking.positions[string];
    const int32 begin = fWindowBegin[string];
    const int32 end = fWindowEnd[string];
    if (begin == end) {
        // A gap once something sounded: every later string with a candidate must sound.
        if (fSoundingCount > 0 && fStringsWithCandidates[string + 1] > 0)
            return;
        entry = guitar_position{int8(string), -1, 255, 0};
        enumerate(string + 1);
        return;
    }
    for (int32 i = begin; i < end; ++i) {
        const Candidate& candidate = fCandidates[string][i];
        if (!intervalsAllowed(candidate))
            continue;
        const uint32 covered = fCovered;
        entry = guitar_position{int8(string), candidate.fret, 255,
            uint8(fDemands.pitchClasses ? PitchClassOf(candidate.note) : candidate.note)};
        fSoundingNotes[fSoundingCount++] = candidate.note;
        fCovered |= candidate.target;
        // The strings above hold no fret yet, and placing more never lowers the fingers.
        if (restCanPass(string + 1) && fWorking.CountFingers() <= fDemands.maxFingers)
            enumerate(string + 1);
        fCovered = covered;
        --fSoundingCount;
        entry.fret = -1;
    }
}

void FingeringEnumerator::acceptLeaf()
{
    if (fSoundingCount == 0 || fSoundingCount < fDemands.minSounding || fCovered != fAllTargets)
        return;
    if (fDemands.needsOuterString && fWorking.positions[0].fret < 0
        && fWorking.positions[fStringCount - 1].fret < 0)
        return;
    fWorking.fingers = int8(fWorking.CountFingers());
    if (fWorking.fingers > fDemands.maxFingers)
        return;
    FingeringKey key{};
    for (int32 i = 0; i < kGuitarMaxStrings; ++i)
        key.frets[i] = i < fStringCount ? fWorking.positions[i].fret : int8(-1);
    if (fSeen.insert(key).second)
        fOut->Add(fWorking);
}

int32 clampedMaxFingers(int32 maxFingers, int32 largest)
{
    return maxFingers < 1 || maxFingers > largest ? 4 : maxFingers;
}

int32 clampedMinNotes(int32 minNotes)
{
    return minNotes < 3 || minNotes > 6 ? 6 : minNotes;
}

GuitarFingeringList newResultList()
{
    GuitarFingeringList list;
    list.SetGrowthStep(128);
    return list;
}

} // namespace

void FindPossibleFingeringsForAbsoluteNotes(const TArray<int32>& notes, GuitarFingeringList& out,
    const guitar_tuning& tuning, int8 fromFret, int8 toFret, int8 maxStretch, int8 maxFingers,
    guitar_fingering_sorting sorting)
{
    GuitarFingeringList found = newResultList();
    Demands demands;
    bool repeated = false;
    for (int32 note : notes) {
        for (int32 earlier : demands.targets)
            repeated = repeated || earlier == note;
        demands.targets.push_back(note);
    }
    demands.minSounding = notes.Count();
    demands.maxFingers = clampedMaxFingers(maxFingers, 4);
    demands.extraRunKey = notes.Count();
    // A repeated note's second copy is never marked as sounded, so nothing passes.
    if (!repeated) {
        FingeringEnumerator enumerator(tuning, fromFret, toFret, maxStretch, demands);
        enumerator.Run(found);
    }
    if (sorting >= kFingeringsLowestFretFirst && sorting <= kFingeringsMostStringsFirst)
        SortFingerings(found, FingeringOrder(sorting));
    out = std::move(found);
}

guitar_error_t FindPossibleFingerings2(const TArray<int32>& notes, GuitarFingeringList& out,
    const guitar_tuning& tuning, int8 fromFret, int8 toFret, int8 maxStretch, int8 maxFingers,
    guitar_fingering_sorting sorting, int8 minNotes, int8 minInterval)
{
    Demands demands;
    demands.pitchClasses = true;
    for (int32 note : notes) {
        const int32 pitchClass = PitchClassOf(note);
        bool seen = false;
        for (int32 earlier : demands.targets)
            seen = seen || earlier == pitchClass;
        if (!seen)
            demands.targets.push_back(pitchClass);
    }
    guitar_error_t result = kGuitarNoError;
    const int32 strings = tuning.stringCount < 0 ? 0 : std::min<int32>(tuning.stringCount, kGuitarMaxStrings);
    if (int32(demands.targets.size()) > strings) {
        result = kGuitarTooManyNotes;
        demands.targets.resize(strings);
    }
    demands.minSounding = clampedMinNotes(minNotes);
    demands.extraRunKey = demands.minSounding;
    demands.minInterval = minInterval;
    demands.maxFingers = clampedMaxFingers(maxFingers, 5);
    demands.needsOuterString = true;
    GuitarFingeringList found = newResultList();
    FingeringEnumerator enumerator(tuning, fromFret, toFret, maxStretch, demands);
    enumerator.Run(found);
    if (sorting >= kFingeringsLowestFretFirst && sorting <= kFingeringsBestScoreFirst)
        SortFingerings(found, FingeringOrder(sorting));
    out = std::move(found);
    return out.IsEmpty() ? guitar_error_t(kGuitarNoFingering) : result;
}
