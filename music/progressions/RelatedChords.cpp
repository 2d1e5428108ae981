// Chords related to a chord in a key: its secondary dominant and the chromatic passing chords
// that lead into it, and its chromatic mediants.
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordSuggestions.h"
#include "music/progressions/SuggestionSupport.h"

namespace {

constexpr int32 kMediantCandidates = 8;
// Candidates 0-3 keep the chord's quality, 4-7 take the opposite one; the root moves are
// taken one after the other.
constexpr int32 kMediantRootSteps[4] = {3, 1, 4, 1};
constexpr const char* kMediantTags[kMediantCandidates] = {"+m3", "+M3", "-M3", "-m3", "+m3", "+M3", "-M3", "-m3"};
// By the number of notes a candidate shares with the chord: none, one, two.
constexpr const char* kMediantClasses[3] = {"Dbl.Chr. ", "Chromatic ", "Diatonic "};

bool isSecondaryDominantDegree(int32 degree)
{
    return degree >= 1 && degree <= 5;
}

bool isPassingChordDegree(int32 degree)
{
    return degree == 1 || degree == 2 || degree == 5 || degree == 6;
}

// The chord with its third moved to the other quality, its type looked up again from the
// notes, on the same root and bass.
BasicChord oppositeQuality(const BasicChord& absolute, bool major)
{
    BasicChord changed(absolute);
    if (major)
        changed.SetMinorThird();
    else
        changed.SetMajorThird();
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr)
        return changed;
    BasicChord identified;
    library->IdentifyChord(&changed, &identified, false, false);
    identified.root = changed.root;
    identified.bass = changed.bass;
    return identified;
}

// How many of the candidate's first three notes the chord holds.
int32 commonNotes(const BasicChord& candidate, const BasicChord& chord, const Scale* scale)
{
    int32 common = 0;
    for (int32 i = 0; i < 3 && i < candidate.noteCount; ++i) {
        if (chord.ContainsNote(PitchClassOf(candidate.root + candidate.notes[i]), scale, nullptr))
            ++common;
    }
    return common;
}

} // namespace

void GetSecondaryDominantAndPassingChords(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out)
{
    if (scale == nullptr)
        return;
    const BasicChord inDegrees = DegreeCopy(chord, scale);
    const BasicChord absolute = AbsoluteCopy(chord, scale);
    if (inDegrees.rootAlteration != 0)
        return;
    if (isSecondaryDominantDegree(inDegrees.root)) {
        // The same type a fifth higher: a minor chord gives a minor chord, no seventh is added.
        BasicChord dominant(absolute);
        dominant.SetRoot(PitchClassOf(absolute.root + 7));
        dominant.ConvertToScaleDegrees(scale, false);
        out.Add(new ChordInfo(DegreeName(dominant, scale).String(), kCommonSuggestion, "(Sec. Dominant)",
            "Secondary Dominant"));
    }
    if (isPassingChordDegree(inDegrees.root)) {
        const int32 below = PitchClassOf(absolute.root + 11);
        BasicChord diminished = ChordOnRootInDegrees(below, "dim", scale);
        out.Add(new ChordInfo(DegreeName(diminished, scale).String(), kCommonSuggestion, "(Chromatic)",
            "Chromatic Passing Chord (Diminished)"));
        BasicChord seventh = ChordOnRootInDegrees(below, "dim7", scale);
        out.Add(new ChordInfo(DegreeName(seventh, scale).String(), kCommonSuggestion, "(Chromatic)",
            "Chromatic Passing Chord (Diminished 7th)"));
    }
}

void GetChromaticMediantChords(const BasicChord& chord, const Scale* scale, TList<ChordInfo*>& out)
{
    const uint8 triad = chord.GetTriadKind();
    if (triad != BasicChord::kTriadMajor && triad != BasicChord::kTriadMinor)
        return;
    const BasicChord absolute = AbsoluteCopy(chord, scale);
    const BasicChord opposite = oppositeQuality(absolute, triad == BasicChord::kTriadMajor);
    BasicChord candidates[kMediantCandidates];
    for (int32 quality = 0; quality < 2; ++quality) {
        BasicChord moved(quality == 0 ? absolute : opposite);
        for (int32 step = 0; step < 4; ++step) {
            int32 root = moved.root + kMediantRootSteps[step];
            if (root >= 12)
                root -= 12;
            moved.root = int16(root);
            candidates[quality * 4 + step] = moved;
        }
    }
    for (int32 shared = 2; shared >= 0; --shared) {
        for (int32 i = 0; i < kMediantCandidates; ++i) {
            if (commonNotes(candidates[i], chord, scale) != shared)
                continue;
            const PString text = PString(kMediantClasses[shared]).Plus(kMediantTags[i]);
            out.Add(new ChordInfo(DegreeName(candidates[i], scale).String(), kCommonSuggestion, text.String(),
                text.String()));
        }
    }
}
