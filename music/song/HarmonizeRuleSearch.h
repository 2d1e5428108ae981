// RuleHarmonizer: the callbacks of a TimedDepthFirstSearch that harmonises a melody's sections
// by a progression rule. A level is a section; its candidates are the chords the rule allows
// after the chord chosen for the section before that hold the section's main note, placed by
// the cadence and start options and ordered by the order mode.
// Not locked: it belongs to the thread that runs its search.
#pragma once

#include <vector>

#include "core/TList.h"
#include "core/Types.h"
#include "music/song/Harmonize.h"

class BasicChord;
class ChordProgressionRule;
class Scale;
struct rnd_context;

class RuleHarmonizer {
public:
    // Extension modes: which extended chords the rule may offer.
    enum : int32 { kTriadsOnly = 0, kSixthsAllowed = 1, kSeventhsAllowed = 2, kSixthsAndSevenths = 3 };

    // Not owned: the rule, the scale, the sections and the random state outlive the
    // harmoniser; draws may be null (RandomDouble of the state).
    RuleHarmonizer(const ChordProgressionRule* rule, const Scale* scale, TList<note_section_harm*>* sections,
        rnd_context* random, int32 options, int32 extensionMode, int32 orderMode, bool keepPrevious,
        HarmonyDrawSource* draws = nullptr);

    // The candidate chords (new, the list's) for the section at index after previous (may
    // be null).
    void GenerateCandidates(int32 index, const BasicChord* previous, TList<void*>& out);
    static void ReleaseChordList(TList<void*>& list);
    static BasicChord* CopyChord(const BasicChord* chord);

    // The three callbacks of TimedDepthFirstSearch::SetCallbacks with this as user data.
    static void GenerateCallback(void* user, int32 depth, void* previous, TList<void*>& candidates);
    static void ReleaseCallback(void* user, TList<void*>& candidates);
    static void* CopyCallback(void* user, void* candidate);

private:
    // The section's main note's pitch, or -1 without notes; found once per section, since
    // finding it weights the notes again.
    int32 mainPitchOf(int32 index);
    bool keeps(BasicChord& chord, int32 mainPitch) const;
    bool placeByOptions(int32 index, TList<void*>& out, int32 iIndex, int32 iiIndex, int32 vIndex);
    void orderByMode(TList<void*>& out);

    const ChordProgressionRule* fRule;
    const Scale* fScale;
    TList<note_section_harm*>* fSections;
    int32 fOptions;
    int32 fExtensionMode;
    int32 fOrderMode;
    bool fKeepPrevious;
    HarmonyDrawSource fOwnDraws;
    HarmonyDrawSource* fDraws;
    // -2: not found yet.
    std::vector<int32> fMainPitches;
};
