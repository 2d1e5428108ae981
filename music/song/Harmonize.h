// The two harmonisers of a melody's sections: by degree rules with controlled randomness, and
// by a search of the chord database for the simplest chord holding a section's notes. Each
// fills the chord of every section; writing the chords into a song is the caller's.
#pragma once

#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/Types.h"
#include "music/song/HarmonySections.h"

class Scale;
struct rnd_context;

// Bits of the harmonisation options word; other bits are ignored.
enum : int32 {
    kHarmonizeStartOnI = 0x1,
    kHarmonizeStartOnV = 0x2,
    kHarmonizeStartOnIOrV = 0x4,
    kHarmonizeEndOnI = 0x80,
    kHarmonizeEndIVI = 0x200,
    kHarmonizeEndIIVI = 0x400,
};

// Voicing modes of the harmonisers.
enum : int32 {
    kHarmonyVoicingNone = 0,
    kHarmonyVoicingByTopNote = 1,
    kHarmonyVoicingClosest = 2,
    kHarmonyVoicingByBass = 3,
    kHarmonyVoicingByTop = 4,
};

// Where the harmonisers take their uniform draws in [0, 1) from: RandomDouble of the caller's
// state unless a test scripts them.
class HarmonyDrawSource {
public:
    explicit HarmonyDrawSource(rnd_context* random) : fRandom(random) {}
    virtual ~HarmonyDrawSource() = default;
    virtual double Draw();

private:
    // Not owned; null draws from the process-wide state.
    rnd_context* fRandom;
};

// The degrees (0 = I .. 6 = VII) that usually follow the previous degree in the scale's kind:
// "Major" in the name, "Harmonic Minor", "Melodic Minor", else the natural minor. Empty for
// a previous degree outside 0..6.
TArray<int32> GetFollowingDegrees(const Scale& scale, int32 previousDegree);

// The chord name of a scale degree: its roman numeral and the suffix of the scale's triad on
// it ("IIm", "VIIdim").
PString DegreeChordName(const Scale& scale, int32 degree);

// The display name of a chord found by its notes, a trailing "5add7" read as "7" when the
// scale holds the major third above the root, else as "m7" when it holds the minor third.
PString FoundChordName(BasicChord& chord, const Scale& scale);

// Fills every section's chord by the degree rules; variation and sevenths are the pressures
// of change and of seventh chords (a quarter per section). The report is not written.
// draws may be null (the state's own draws).
void HarmonizeMelodyByRules(const Scale& scale, TList<note_section_harm*>& sections, rnd_context* random,
    int32 options, int32 variation, int32 sevenths, int32 voicing, PString& report,
    HarmonyDrawSource* draws = nullptr);

// A chord of the database that holds a mask, with its rank (lower is better).
struct RankedHarmonyChord {
    std::unique_ptr<BasicChord> chord;
    float score = 0;
};
// Every chord type on every root whose mask holds the mask, without those of fewer than
// three notes and, when inScale, those with a pitch class outside the scale; scored by
// simplicity + 8 per note - 24, 3 less when the root's degree is allowed, and sorted by score
// with equal scores in database order, then root order (C to B).
std::vector<RankedHarmonyChord> RankChordCandidates(int32 mask, bool inScale, const Scale& scale,
    const TArray<int32>& allowed);

// Fills every section's chord with the best-ranked chord of the database that holds its
// notes, preferring degrees that follow the previous chord. A section whose candidates all
// fail gets no chord and keeps the previous degree. Draws nothing; the options, variation,
// sevenths and report are unused.
void HarmonizeMelodyAdaptive(const Scale& scale, TList<note_section_harm*>& sections, rnd_context* random,
    int32 options, int32 variation, int32 sevenths, int32 voicing, PString& report);

// The section's chord voiced by the mode: by the main note's pitch, or against the chord of
// the previous section with notes (index - 1, or index - 2 when that one is empty).
void VoiceSectionChord(const Scale& scale, TList<note_section_harm*>& sections, int32 index, int32 voicing,
    const harm_note* mainNote);
