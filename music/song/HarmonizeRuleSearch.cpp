// The candidates of a rule-driven harmonisation search: the rule's successors of the chord
// before, filtered by extensions and the section's main note, then placed by the options or
// ordered by the order mode.
#include "music/song/HarmonizeRuleSearch.h"

#include <algorithm>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordProgressionRule.h"

namespace {

enum : int32 { kDegreeI = 0, kDegreeII = 1, kDegreeV = 4 };
// Differs from -1, the cached answer for a section without notes, so that such a section is not
// searched again.
constexpr int32 kNotFound = -2;

} // namespace

// The pitch cache gets its size here from the section count, so sections must not be added to the
// list while the harmoniser is in use.
RuleHarmonizer::RuleHarmonizer(const ChordProgressionRule* rule, const Scale* scale,
    TList<note_section_harm*>* sections, rnd_context* random, int32 options, int32 extensionMode, int32 orderMode,
    bool keepPrevious, HarmonyDrawSource* draws)
    : fRule(rule), fScale(scale), fSections(sections), fOptions(options), fExtensionMode(extensionMode),
      fOrderMode(orderMode), fKeepPrevious(keepPrevious), fOwnDraws(random),
      fDraws(draws != nullptr ? draws : &fOwnDraws),
      fMainPitches(size_t(sections != nullptr ? sections->Count() : 0), kNotFound)
{
}

int32 RuleHarmonizer::mainPitchOf(int32 index)
{
    // A reference into the cache, so the assignment below stores the result. GetMainNote
    // multiplies weights in place, and a second call could settle on another note.
    int32& pitch = fMainPitches[size_t(index)];
    if (pitch == kNotFound) {
        const harm_note* main = fSections->ItemAt(index)->GetMainNote();
        pitch = main != nullptr ? main->pitch : -1;
    }
    return pitch;
}

// Chords with a 9th, 11th or 13th are refused in every mode. What remains must fit the mode and
// contain the main note, whose test comes after the absolute notes are brought up to date for the
// scale.
bool RuleHarmonizer::keeps(BasicChord& chord, int32 mainPitch) const
{
    chord.UpdateAbsoluteNotes(fScale);
    if (chord.HasInterval(9, nullptr) || chord.HasInterval(11, nullptr) || chord.HasInterval(13, nullptr))
        return false;
    // Mode 1 admits sixths only, mode 2 sevenths only, and from 3 upwards both. A plain >= 1 would
    // let sixths into mode 2.
    const bool sixthsAllowed = fExtensionMode == kSixthsAllowed || fExtensionMode >= kSixthsAndSevenths;
    const bool seventhsAllowed = fExtensionMode >= kSeventhsAllowed;
    if (chord.HasInterval(6, nullptr) && !sixthsAllowed)
        return false;
    if (chord.HasInterval(7, nullptr) && !seventhsAllowed)
        return false;
    return chord.ContainsNote(mainPitch, fScale, nullptr);
}

void RuleHarmonizer::GenerateCandidates(int32 index, const BasicChord* previous, TList<void*>& out)
{
    if (fSections == nullptr || index < 0 || index >= fSections->Count() || fRule == nullptr)
        return;
    const int32 mainPitch = mainPitchOf(index);
    // A section without notes gets no candidates, which ends the search's path there unless it is
    // the last level.
    if (mainPitch < 0)
        return;
    TList<cprule*> rules;
    // The start rules also serve a later section when no previous chord is given.
    if (index > 0 && previous != nullptr) {
        // Named through a copy; the chord itself belongs to the candidates one level up.
        BasicChord named(*previous);
        PString name;
        named.GetName(name, 1, fScale, false, false);
        fRule->CollectRulesForChord(name.String(), rules, true);
    } else {
        fRule->CollectStartRules(rules, true);
    }
    // Positions in out of the first I, II and V that pass the filter, or -1. They are not
    // positions in rules, because refused chords leave no gap in out.
    int32 iIndex = -1;
    int32 iiIndex = -1;
    int32 vIndex = -1;
    for (const cprule* rule : rules) {
        auto* chord = new BasicChord(rule->next);
        if (!keeps(*chord, mainPitch)) {
            delete chord;
            continue;
        }
        const int32 at = out.Count();
        if (chord->root == kDegreeI && iIndex < 0)
            iIndex = at;
        else if (chord->root == kDegreeII && iiIndex < 0)
            iiIndex = at;
        else if (chord->root == kDegreeV && vIndex < 0)
            vIndex = at;
        out.Add(chord);
    }
    if (out.IsEmpty()) {
        // When the rule offers nothing usable, the previous chord may be held if it contains the
        // main note. It has to be a copy, since out's entries are deleted with their own level;
        // the extension mode is not applied to it.
        if (fKeepPrevious && previous != nullptr) {
            BasicChord* again = CopyChord(previous);
            again->UpdateAbsoluteNotes(fScale);
            if (again->ContainsNote(mainPitch, fScale, nullptr))
                out.Add(again);
            else
                delete again;
        }
        return;
    }
    // A chord placed by an option settles the order, so orderByMode runs, and takes its draw, only
    // when nothing was placed.
    if (!placeByOptions(index, out, iIndex, iiIndex, vIndex))
        orderByMode(out);
}

// Moves at most one chord to the front, where the search tries it first. The others stay behind it
// as fallbacks, so the options express a preference and do not exclude chords.
bool RuleHarmonizer::placeByOptions(int32 index, TList<void*>& out, int32 iIndex, int32 iiIndex, int32 vIndex)
{
    const int32 count = fSections->Count();
    // The move shifts other entries and makes the remaining indices stale, which is why each use
    // returns at once.
    auto toFront = [&](int32 at) {
        out.MoveItem(at, 0);
        return true;
    };
    const bool endBit = (fOptions & (kHarmonizeEndOnI | kHarmonizeEndIVI | kHarmonizeEndIIVI)) != 0;
    if (index == count - 1 && endBit && iIndex >= 0)
        return toFront(iIndex);
    if (index == count - 2 && (fOptions & (kHarmonizeEndIVI | kHarmonizeEndIIVI)) != 0 && vIndex >= 0)
        return toFront(vIndex);
    if (index == count - 3) {
        if ((fOptions & kHarmonizeEndIVI) != 0 && iIndex >= 0)
            return toFront(iIndex);
        if ((fOptions & kHarmonizeEndIIVI) != 0 && iiIndex >= 0)
            return toFront(iiIndex);
    }
    // In melodies of up to three sections, index 0 has already passed a cadence test above; the
    // start options apply only if that placed nothing.
    if (index != 0)
        return false;
    if ((fOptions & kHarmonizeStartOnI) != 0 && iIndex >= 0)
        return toFront(iIndex);
    if ((fOptions & kHarmonizeStartOnV) != 0 && vIndex >= 0)
        return toFront(vIndex);
    if ((fOptions & kHarmonizeStartOnIOrV) != 0) {
        if (iIndex >= 0)
            return toFront(vIndex >= 0 && fDraws->Draw() >= 0.5 ? vIndex : iIndex);
        if (vIndex >= 0)
            return toFront(vIndex);
    }
    return false;
}

void RuleHarmonizer::orderByMode(TList<void*>& out)
{
    // Drawn before the early return, so one call uses one draw however many candidates there are.
    const double g = fDraws->Draw();
    const int32 count = out.Count();
    if (count <= 1 || fOrderMode == 0)
        return;
    // Puts either of the first two in front with even chances.
    if (fOrderMode == 1 || count == 2) {
        if (g < 0.5)
            out.SwapItems(0, 1);
    } else if (fOrderMode == 2 || count == 3) {
        // Brings the last to the front, then half the time swaps it with the second: a b c becomes
        // c b a, or b c a when g is below 0.5.
        out.SwapItems(0, count - 1);
        if (g < 0.5)
            out.SwapItems(0, 1);
    } else if (fOrderMode == 3) {
        // The first two go to the end, in their order.
        for (int32 moved = 0; moved < 2; ++moved)
            out.Add(out.RemoveItemAt(0));
        // Picks the front among those that were not moved. Four candidates a b c d are now c d a
        // b; g = 0.7 gives int(1.4) = 1, hence d c a b. The min keeps the index in that group even
        // if g reaches 1.
        out.SwapItems(0, std::min(int32((count - 2) * g), count - 3));
    } else {
        // Any candidate can come to the front: with five and g = 0.5 it is index 2.
        out.SwapItems(0, std::min(int32(count * g), count - 1));
    }
}

void RuleHarmonizer::ReleaseChordList(TList<void*>& list)
{
    // The cast matters: deleting through void* would not run BasicChord's destructor.
    for (void* chord : list)
        delete static_cast<BasicChord*>(chord);
    list.MakeEmpty();
}

BasicChord* RuleHarmonizer::CopyChord(const BasicChord* chord)
{
    return chord != nullptr ? new BasicChord(*chord) : nullptr;
}

// The search's depth is used directly as the section index, and user must be the RuleHarmonizer
// itself.
void RuleHarmonizer::GenerateCallback(void* user, int32 depth, void* previous, TList<void*>& candidates)
{
    static_cast<RuleHarmonizer*>(user)->GenerateCandidates(depth, static_cast<const BasicChord*>(previous),
        candidates);
}

// Serves candidate lists and the search's path copies alike, which works because both hold chords
// made with new.
void RuleHarmonizer::ReleaseCallback(void*, TList<void*>& candidates)
{
    ReleaseChordList(candidates);
}

void* RuleHarmonizer::CopyCallback(void*, void* candidate)
{
    return CopyChord(static_cast<const BasicChord*>(candidate));
}
