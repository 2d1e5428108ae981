// A placed phrase transposed so that its highest rendered note comes nearest a target pitch:
// over the whole phrase, or over the notes of a range of it.
#include <functional>
#include <optional>

#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

struct Candidate {
    int32 amount = 0;
    int32 note = 0;
};

// From the highest note at amount 0, a semitone at a time towards the target until the
// highest note reaches or passes it or the bound is hit. The candidates on either side of the
// target compete; a tie goes to the one above. Nothing when a try sounds no note.
std::optional<int32> searchHighestNote(float target, int32 firstHighest, int32 bound,
    const std::function<int32(int32)>& highestAt)
{
    Candidate below;
    Candidate above;
    if (firstHighest >= target) {
        above = {0, firstHighest};
        for (int32 amount = -1; amount >= -bound; --amount) {
            const int32 highest = highestAt(amount);
            if (highest == 0)
                return std::nullopt;
            if (highest > target) {
                above = {amount, highest};
            } else {
                below = {amount, highest};
                break;
            }
        }
    } else {
        below = {0, firstHighest};
        for (int32 amount = 1; amount <= bound; ++amount) {
            const int32 highest = highestAt(amount);
            if (highest == 0)
                return std::nullopt;
            if (highest < target) {
                below = {amount, highest};
            } else {
                above = {amount, highest};
                break;
            }
        }
    }
    return target - float(below.note) >= float(above.note) - target ? above.amount : below.amount;
}

constexpr int32 kWholePhraseBound = 60;
constexpr int32 kRangeBound = 48;

} // namespace

void PhraseInstance::renderForSearch(const BasicChord* chordInForce, const Scale* scaleInForce)
{
    Render(0, GetLength(), chordInForce, scaleInForce, true, false, false);
}

SongFragment* PhraseInstance::startHighestNoteSearch(int32 tick, int32 mode)
{
    if (workingNotes.IsEmpty())
        return nullptr;
    transposeAmount = 0;
    if (mode >= 0)
        transposeMode = mode;
    if (track != nullptr)
        track->InvalidateAll(false);
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    return song != nullptr ? song->FragmentAt(tick, -1) : nullptr;
}

int32 PhraseInstance::AutoTranspose(float target, int32 mode)
{
    SongFragment* fragment = startHighestNoteSearch(position, mode);
    if (fragment == nullptr)
        return 0;
    const BasicChord* chordInForce = fragment->GetChord();
    const Scale* scaleInForce = fragment->GetScale();
    auto highestAt = [&](int32 amount) {
        transposeAmount = amount;
        // The track's context may have been prepared for another phrase last.
        if ((def.flags & PhraseDefFlags::NeedsRegeneration) != 0) {
            Song* song = track->GetSong();
            track->PrepareHarmonyContext(fragment, song->FragmentAtClamped(position + GetLength() - 1, -1), this);
            Regenerate(&track->harmony);
        }
        renderForSearch(chordInForce, scaleInForce);
        return int32(workingNotes.HighestNote());
    };
    const std::optional<int32> found = searchHighestNote(target, highestAt(0), kWholePhraseBound, highestAt);
    if (!found)
        return 0;
    transposeAmount = *found;
    return *found;
}

int32 PhraseInstance::AutoTransposeInRange(int32 from, int32 length, float target, int32 mode)
{
    SongFragment* fragment = startHighestNoteSearch(position + from, mode);
    if (fragment == nullptr)
        return 0;
    const BasicChord* chordInForce = fragment->GetChord();
    const Scale* scaleInForce = fragment->GetScale();
    auto highestAt = [&](int32 amount) {
        transposeAmount = amount;
        Render(from, length, chordInForce, scaleInForce, true, false, false);
        return int32(workingNotes.HighestNoteInRange(from, length));
    };
    const int32 firstHighest = highestAt(0);
    if (firstHighest == 0)
        return 0;
    return searchHighestNote(target, firstHighest, kRangeBound, highestAt).value_or(0);
}
