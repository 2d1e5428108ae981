// ChordProgression: laying a progression onto a fragment of a song: the chords kept at their
// own lengths on the song's chord line, fitted to a length in whole beats of the fragment's
// time signature, or spread over the fragment's children; and applied to every child or
// grandchild. Defined here, beside the song it edits: only the song layer and above call it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/PString.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ProgressionPicks.h"
#include "music/song/ProgressionBeatPlan.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

// SpreadOverChildren counts a beat as this many ticks whatever the time signature, whereas
// AssignToSong takes its beat from the signature. The division is done per child and drops the
// remainder, so a child of 300 ticks counts as one beat and one of 200 as none.
constexpr int32 kBeatTicksForSpreading = 256;

// The children leave the tree; kept with the song, whose markers and phrases may name them.
void clearChildren(SongFragment* fragment)
{
    while (fragment->CountChildren() > 0) {
        // Taking index 0 shortens the list, which is what ends the loop. The child is out of the
        // tree before it is retired or deleted.
        SongFragment* child = fragment->TakeChildAt(0);
        if (fragment->song != nullptr)
            fragment->song->RetireFragment(child);
        else
            delete child;
    }
}

// The name carries the chord's index in the progression, so numbering starts at M0 and skips a
// chord that got no beats. The fragment holds the new child from here on, until clearChildren
// takes it out.
void addChordChild(SongFragment* fragment, const BasicChord& chord, int32 index, int32 length)
{
    auto* child = new SongFragment;
    child->chord.SetFromChordType(chord, false);
    child->length = length;
    child->tempo = -1.0f;
    child->SetName(PString::Format("M%d", index).String());
    fragment->AddChild(child);
}

// The priorities of the picks: the harmony values of the progression's own chords.
std::vector<float> harmonyValues(const ChordProgression& progression)
{
    // Value i belongs to chord i, so an index picked from this vector can be used directly as a
    // chord index.
    std::vector<float> values;
    for (int32 i = 0; i < progression.CountChords(); ++i)
        values.push_back(progression.GetChord(i)->harmony);
    return values;
}

void markChanged(SongFragment* fragment)
{
    if (fragment->song != nullptr)
        fragment->song->MarkTreeChanged();
}

} // namespace

// A negative length hands over to SpreadOverChildren and returns 0. Chords with lengths of their
// own go to the song's chord line, and the result is what InsertChords returns. Otherwise the
// children are replaced by one per placed chord, and the result is the number of whole beats. The
// two unnamed parameters have no effect.
int32 ChordProgression::AssignToSong(SongFragment* fragment, int32 length, int32, int32, bool redistribute)
{
    if (fragment == nullptr)
        return 0;
    if (length < 0) {
        SpreadOverChildren(fragment);
        return 0;
    }
    const int32 count = CountChords();
    // Only the first chord's length decides whether the progression keeps its own lengths. The
    // count is tested first because an empty progression has no chord 0.
    if (!redistribute && count > 0 && GetChord(0)->length > 0) {
        if (fragment->song == nullptr)
            return 0;
        UpdateStarts();
        TList<BasicChord*> chords;
        for (int32 i = 0; i < count; ++i)
            chords.Add(GetChord(i));
        return fragment->song->InsertChords(fragment->position, chords, -1.0f, nullptr);
    }

    Signature signature;
    fragment->GetTimeSignature(signature);
    if (!signature.IsValid())
        signature = Signature{4, 4};
    const int32 beatTicks = signature.GetDenominatorTicks();
    // Negative lengths have already returned, so 0 is the value that selects the fragment's own
    // length. A part beat is dropped: 1100 ticks at 256 to the beat give 4 beats.
    const int32 beats = (length >= 1 ? length : fragment->length) / beatTicks;
    // This comes before clearChildren, so an empty progression leaves the existing children in
    // place.
    if (count == 0)
        return beats;
    clearChildren(fragment);
    // One chord bypasses PlanBeats, whose reduction works on a chord and its neighbour. Its child
    // gets the fragment's full length, including any part beat, even when a length was passed.
    if (count == 1) {
        addChordChild(fragment, *GetChord(0), 0, fragment->length);
        markChanged(fragment);
        return beats;
    }
    const BeatPlan plan = PlanBeats(signature.numerator, beats, harmonyValues(*this));
    // A failed plan is reported but still placed below; the cap and the last chord's share make up
    // for counts that miss the total.
    if (plan.failed) {
        const PString text = PString::Format(
            "Progression '%s' could not be assigned!\nSignature:%d  Chords:%d  Beats:%d  LFI:%d  Remained:%d",
            GetName(), int32(signature.numerator), count, beats, length, plan.remained);
        ReportProgressionError(text.String());
    }
    // The last chord placed takes what is left of the beats; none runs past them.
    int32 placed = 0;
    // For 3 chords on 8 beats of 4/4 a plan of 2, 4, 2 is placed as it stands. With 2 beats for 3
    // chords the plan is 1, 1, 1, and the loop ends after the second chord, so the third gets no
    // child.
    for (int32 j = 0; j < count && placed < beats; ++j) {
        const bool last = j == count - 1;
        const int32 wanted = last ? beats - placed : std::min(plan.beats[size_t(j)], beats - placed);
        if (wanted <= 0)
            continue;
        addChordChild(fragment, *GetChord(j), j, wanted * beatTicks);
        placed += wanted;
    }
    markChanged(fragment);
    return beats;
}

void ChordProgression::SpreadOverChildren(SongFragment* fragment)
{
    if (fragment == nullptr || !fragment->children)
        return;
    const int32 children = fragment->CountChildren();
    const int32 count = CountChords();
    if (count == 0)
        return;
    // With enough chords, child i simply takes chord i and surplus chords go unused. Only the
    // children's chords change here, not their lengths.
    if (children <= count) {
        for (int32 i = 0; i < children; ++i)
            fragment->ChildAt(i)->chord.SetFromChordType(*GetChord(i), false);
        markChanged(fragment);
        return;
    }
    // Chord i takes a run of groupSize[i] consecutive children; each further child goes to
    // the first chord with the most beats.
    std::vector<int32> groupSize(size_t(count), 1);
    // The sums are recomputed for every extra child, because lengthening one run shifts all later
    // runs onto other children.
    auto beatSums = [&] {
        std::vector<int64> sums(size_t(count), 0);
        int32 child = 0;
        for (int32 i = 0; i < count; ++i) {
            for (int32 n = 0; n < groupSize[size_t(i)]; ++n)
                sums[size_t(i)] += fragment->ChildAt(child++)->length / kBeatTicksForSpreading;
        }
        return sums;
    };
    // max_element returns the first of equal sums, so ties go to the earlier chord. Five children
    // of 1024 ticks and 3 chords start at sums 4, 4, 4; chord 0 gets the first extra child, then
    // at 8, 4, 4 the second as well, giving runs of 3, 1, 1.
    for (int32 extra = children - count; extra > 0; --extra) {
        const std::vector<int64> sums = beatSums();
        const auto most = std::max_element(sums.begin(), sums.end());
        ++groupSize[size_t(most - sums.begin())];
    }
    int32 child = 0;
    for (int32 i = 0; i < count; ++i) {
        for (int32 n = 0; n < groupSize[size_t(i)]; ++n)
            fragment->ChildAt(child++)->chord.SetFromChordType(*GetChord(i), false);
    }
    markChanged(fragment);
}

void ChordProgression::AssignToSongParts(SongFragment* fragment, int32 length, bool whole, int32 x, int32 y,
    bool redistribute)
{
    if (fragment == nullptr || !fragment->children)
        return;
    const int32 children = fragment->CountChildren();
    // The caller's redistribute flag counts only here, where each child receives the whole
    // progression.
    if (whole) {
        for (int32 i = 0; i < children; ++i)
            AssignToSong(fragment->ChildAt(i), length, x, y, redistribute);
        return;
    }
    const int32 count = CountChords();
    if (count == 0 || children == 0)
        return;
    std::vector<float> shares(size_t(children), 1.0f);
    if (count < children) {
        // Each chord covers at least one child, and further children go to chords picked by
        // harmony value. With 2 chords on 3 children and the extra going to chord 0, the shares
        // are 0.5, 0.5, 1.
        std::vector<int32> childrenOf(size_t(count), 1);
        std::vector<float> harmony = harmonyValues(*this);
        for (int32 extra = children - count; extra > 0; --extra)
            ++childrenOf[size_t(PickHighestWeight(harmony.data(), count))];
        size_t next = 0;
        for (int32 i = 0; i < count; ++i) {
            for (int32 n = 0; n < childrenOf[size_t(i)]; ++n)
                shares[next++] = 1.0f / float(childrenOf[size_t(i)]);
        }
    } else if (count > children) {
        const int32 base = count / children;
        std::fill(shares.begin(), shares.end(), float(base));
        for (int32 left = count - children * base; left > 0; --left) {
            int32 child = 0;
            // Picks again until the child has no extra chord yet. This ends because fewer extras
            // than children are left over; the min keeps a fraction of 1 inside the range.
            do {
                child = std::min(int32(PickFraction() * float(children)), children - 1);
            } while (shares[size_t(child)] > float(base));
            shares[size_t(child)] += 1.0f;
        }
    }
    float sum = 0.0f;
    for (int32 l = 0; l < children; ++l) {
        // The small addition keeps a sum of fractions that rounds just below a whole number from
        // falling back to the previous chord. Shares 0.5, 0.5, 1 give first chords 0, 0, 1; shares
        // 2, 3, 2 give chords 0-1, 2-4 and 5-6.
        const int32 first = int32(sum + 0.01f);
        const int32 taken = int32(std::ceil(shares[size_t(l)]));
        ChordProgression scratch;
        // The name is carried over because AssignToSong prints it in its warning.
        scratch.SetName(GetName());
        for (int32 i = first; i < first + taken && i < count; ++i)
            scratch.InsertChord(GetChord(i), -1);
        sum += shares[size_t(l)];
        // Passing true keeps the part off the song's chord line, even if its chords have lengths.
        scratch.AssignToSong(fragment->ChildAt(l), length, 1, 16, true);
    }
}

// Goes one level deeper than AssignToSongParts: every grandchild gets the whole progression, and a
// child without a child list is skipped.
void ChordProgression::AssignToEveryLine(SongFragment* fragment, int32 length, int32 x, int32 y, bool redistribute)
{
    if (fragment == nullptr)
        return;
    for (int32 i = 0; i < fragment->CountChildren(); ++i)
        AssignToSongParts(fragment->ChildAt(i), length, true, x, y, redistribute);
}
