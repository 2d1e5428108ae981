// BasicChord: the searches that pick an octave and an inversion preset (for a top note, a
// bass line, a top voice or the smoothest voice leading), and the voice-leading distance.
#include <cstdlib>
#include <functional>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/chords/Voicing.h"

namespace {

// Combinations tried by the distance of lists of different sizes; 64 notes against 32 would
// be about 10^18 of them.
constexpr int64 kDistanceBudget = 200000;

using Measure = std::function<bool(const BasicChord& chord, int32& measure)>;

// Selects the last candidate offered to chords of more than four notes.
enum class FourthVariant { search, preset4 };

// The order matters, since searchVoicing keeps the earlier candidate on a tie; the empty text,
// meaning no voicing, therefore comes first. Five notes with thirds give 3 + 2 + 1 + 1 = 7
// candidates, or 56 tries over the eight octaves.
std::vector<const char*> candidateVoicings(int32 noteCount, bool thirds, FourthVariant fourth)
{
    std::vector<const char*> voicings = {"", kInversionPresets[0], kInversionPresets[1]};
    if (thirds) {
        voicings.push_back(kThirdUpVoicing);
        voicings.push_back(kDropThirdVoicing);
    }
    if (noteCount > 3)
        voicings.push_back(kInversionPresets[2]);
    if (noteCount > 4)
        voicings.push_back(fourth == FourthVariant::preset4 ? kInversionPresets[3] : kSearchFourthInversion);
    return voicings;
}

// True when the chord sounds and lies within 48 to 72, both included. The count is tested first
// because the last note is read at renderedCount - 1.
bool inRange(const BasicChord& chord)
{
    return chord.renderedCount > 0 && chord.renderedNotes[0] >= 48
        && chord.renderedNotes[chord.renderedCount - 1] <= 72;
}

// Tries every octave 0..7 with every candidate; the chord ends on the best octave and preset,
// or, when no try qualified, with its octave unset and no voicing.
void searchVoicing(BasicChord& chord, const Scale* scale, const std::vector<const char*>& voicings,
    const Measure& measure, bool* found = nullptr)
{
    chord.ClearVoicing();
    int32 bestMeasure = 0;
    int32 bestOctave = -1;
    // A null pointer marks that nothing qualified; the empty text cannot, being a candidate
    // itself.
    const char* bestVoicing = nullptr;
    for (int32 octave = 0; octave <= 7; ++octave) {
        for (const char* voicing : voicings) {
            chord.SetOctave(octave);
            chord.SetVoicingText(voicing);
            // The measure reads the rendered notes, so they are updated after the octave and
            // voicing of this try are set.
            chord.UpdateAbsoluteNotes(scale);
            int32 value = 0;
            if (!measure(chord, value))
                continue;
            // Ties keep the earlier try, hence the lower octave and then the earlier candidate:
            // measures 3, 1, 1 keep the second.
            if (bestVoicing == nullptr || value < bestMeasure) {
                bestMeasure = value;
                bestOctave = octave;
                bestVoicing = voicing;
            }
        }
    }
    if (found != nullptr)
        *found = bestVoicing != nullptr;
    if (bestVoicing == nullptr) {
        // The chord still carries the settings of the last try, which must not remain when none
        // qualified.
        chord.ClearOctave();
        chord.ClearVoicing();
    } else {
        chord.SetOctave(bestOctave);
        // The tries use the full steps of SetVoicingText; the chosen voicing is stored split into
        // main steps and additions.
        chord.SetInversionText(bestVoicing);
    }
    chord.UpdateAbsoluteNotes(scale);
}

// Like highest, this needs at least one rendered note; callers check the count first.
int32 lowest(const BasicChord& chord)
{
    return chord.renderedNotes[0];
}

int32 highest(const BasicChord& chord)
{
    return chord.renderedNotes[chord.renderedCount - 1];
}

} // namespace

// Minimises the gap between the highest rendered note and the given one, without the 48 to 72
// limit: a top of 64 against 67 measures 3.
void BasicChord::ChooseVoicingForTopNote(int32 note, const Scale* scale)
{
    searchVoicing(*this, scale, candidateVoicings(noteCount, false, FourthVariant::search),
        [note](const BasicChord& chord, int32& measure) {
            if (chord.renderedCount == 0)
                return false;
            measure = std::abs(highest(chord) - note);
            return true;
        });
}

// Matches the lowest notes of the two chords within 48 to 72. If the other chord is null or has no
// rendered notes, every try is refused and this chord ends without octave or voicing.
void BasicChord::ChooseVoicingForBass(BasicChord* other, const Scale* scale)
{
    const bool usable = other != nullptr && other->renderedCount > 0;
    // The target is read once, before the search starts changing this chord.
    const int32 target = usable ? lowest(*other) : 0;
    searchVoicing(*this, scale, candidateVoicings(noteCount, false, FourthVariant::preset4),
        [usable, target](const BasicChord& chord, int32& measure) {
            if (!usable || !inRange(chord))
                return false;
            measure = std::abs(lowest(chord) - target);
            return true;
        });
}

// The counterpart of ChooseVoicingForBass for the highest notes, with the same range and the same
// result for an unusable chord.
void BasicChord::ChooseVoicingForTop(BasicChord* other, const Scale* scale)
{
    const bool usable = other != nullptr && other->renderedCount > 0;
    const int32 target = usable ? highest(*other) : 0;
    searchVoicing(*this, scale, candidateVoicings(noteCount, false, FourthVariant::search),
        [usable, target](const BasicChord& chord, int32& measure) {
            if (!usable || !inRange(chord))
                return false;
            measure = std::abs(highest(chord) - target);
            return true;
        });
}

// Picks the in-range try with the smallest VoiceLeadingDistance. Against a chord without rendered
// notes each distance is 0, so the first in-range try wins.
void BasicChord::ChooseVoicingClosestTo(BasicChord* other, const Scale* scale)
{
    searchVoicing(*this, scale, candidateVoicings(noteCount, true, FourthVariant::search),
        [other](const BasicChord& chord, int32& measure) {
            if (other == nullptr || !inRange(chord))
                return false;
            measure = chord.VoiceLeadingDistance(*other, nullptr);
            return true;
        });
}

// Switches the voice-leading choice on or off, with savedOctave telling which state holds.
// Repeating the same state does nothing, so a second "on" cannot overwrite the saved settings with
// searched ones.
void BasicChord::ApplyVoicing(bool on, BasicChord* other, const Scale* scale)
{
    const bool saved = savedOctave > kNothingSaved;
    if (on && !saved) {
        // Both values are taken before the search, which overwrites them.
        const int32 keptOctave = octave;
        const PString keptText = voicingText;
        searchVoicing(*this, scale, candidateVoicings(noteCount, true, FourthVariant::search),
            [other](const BasicChord& chord, int32& measure) {
                // Only a null chord is refused here; the range is not limited as in
                // ChooseVoicingClosestTo.
                if (other == nullptr)
                    return false;
                measure = chord.VoiceLeadingDistance(*other, nullptr);
                return true;
            });
        savedOctave = keptOctave;
        savedVoicingText = keptText;
    } else if (!on && saved) {
        octave = savedOctave;
        const PString text = savedVoicingText;
        SetInversionText(text.String());
        savedOctave = kNothingSaved;
        savedVoicingText = "";
    }
}

// The signed sum is positive when the other chord lies higher overall.
int32 BasicChord::VoiceLeadingDistance(const BasicChord& other, int32* signedSum) const
{
    return NoteArrayDistance(renderedNotes, renderedCount, other.renderedNotes, other.renderedCount, signedSum);
}

// Renders the full voicing to learn its lowest note, derives the bass from that, then stores the
// voicing in its split form and updates the notes with the new bass.
void BasicChord::RefreshVoicing(const Scale* scale)
{
    if (!IsVoicingOptionEnabled())
        return;
    const PString text = voicingText;
    SetVoicingText(text.String());
    UpdateAbsoluteNotes(scale);
    if (renderedCount > 0) {
        const int32 lowestClass = PitchClassOf(renderedNotes[0]);
        // A bass of -1 means the root is lowest. Otherwise a scale-relative chord stores a scale
        // degree with its accidental, and an absolute one stores the pitch class. A scale-relative
        // chord without a scale keeps its bass unless the root is lowest.
        if (scaleRelative) {
            if (lowestClass == PitchClassOf(GetRootNote(scale))) {
                bass = -1;
                bassAlteration = 0;
            } else if (scale != nullptr) {
                int8 accidental = 0;
                bass = int16(scale->DegreeOf(lowestClass, &accidental));
                bassAlteration = accidental;
            }
        } else {
            bass = int16(lowestClass == PitchClassOf(root) ? -1 : lowestClass);
            bassAlteration = 0;
        }
    }
    SetInversionText(text.String());
    UpdateAbsoluteNotes(scale);
}

// Sums the absolute moves between two note lists, with signedSum, if given, receiving the sum of b
// minus a. Lists of equal length are paired by index, so both should be in the same order.
int32 NoteArrayDistance(const int16* a, int32 countA, const int16* b, int32 countB, int32* signedSum)
{
    int32 total = 0;
    int32 sum = 0;
    if (countA == countB) {
        for (int32 i = 0; i < countA; ++i) {
            total += std::abs(b[i] - a[i]);
            sum += b[i] - a[i];
        }
        if (signedSum != nullptr)
            *signedSum = sum;
        return total;
    }
    const bool aIsLarger = countA > countB;
    const int16* larger = aIsLarger ? a : b;
    const int16* smaller = aIsLarger ? b : a;
    const int32 n = aIsLarger ? countA : countB;
    const int32 k = aIsLarger ? countB : countA;
    // Holds rising indexes into the larger list, one for each note of the smaller. An empty
    // smaller list leaves one empty combination, with distance 0.
    std::vector<int32> chosen(k);
    for (int32 i = 0; i < k; ++i)
        chosen[i] = i;
    bool first = true;
    for (int64 tried = 0; tried < kDistanceBudget; ++tried) {
        int32 candidateTotal = 0;
        int32 candidateSum = 0;
        for (int32 i = 0; i < k; ++i) {
            // The roles are swapped back so that the sign stays b minus a whichever list is
            // larger. For a = 60, 64, 67 and b = 60, 67, indexes 0, 1 give moves 0 and 3, while 0,
            // 2 give 0 and 0.
            const int32 fromA = aIsLarger ? larger[chosen[i]] : smaller[i];
            const int32 fromB = aIsLarger ? smaller[i] : larger[chosen[i]];
            candidateTotal += std::abs(fromB - fromA);
            candidateSum += fromB - fromA;
        }
        if (first || (candidateTotal <= total && std::abs(candidateSum) < std::abs(sum))) {
            total = candidateTotal;
            sum = candidateSum;
            first = false;
        }
        // The next combination in lexicographic order.
        int32 i = k - 1;
        // Finds the rightmost index that can still grow; position i ends at n - k + i. With n = 4
        // and k = 2, after 0, 3 comes 1, 2.
        while (i >= 0 && chosen[i] == n - k + i)
            --i;
        // All indexes are at their ends, so every combination has been tried.
        if (i < 0)
            break;
        ++chosen[i];
        for (int32 j = i + 1; j < k; ++j)
            chosen[j] = chosen[j - 1] + 1;
    }
    if (signedSum != nullptr)
        *signedSum = sum;
    return total;
}
