// Song: time edited on all tracks at once (inserted, removed, repeated, duplicated, swapped,
// cut and pasted), with the song's envelope moving along where time moves, and the compound
// copy, cut and paste of chords and phrases together.
#include <algorithm>

#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Each edit runs over all tracks in turn, and the song's own envelope follows only where time is
// inserted or removed. Cutting first fills the tracks' clipboards and then takes the time out.
// fragmentClipboardLength ties the two kinds of clipboard together: copying selected phrases sets
// it, and the pastes return it as the length pasted. The combined operations handle chord
// fragments before tracks.
constexpr int32 kEnvelopeSlot = 0;

} // namespace

void Song::ShiftTracks(int32 from, int32 amount)
{
    for (Track* track : tracks)
        track->InsertTime(from, amount);
    envelope.ShiftParamCurve(kEnvelopeSlot, from, amount);
}

void Song::RemoveTimeInTracks(int32 from, int32 amount)
{
    for (Track* track : tracks)
        track->DeleteTime(from, amount);
    envelope.RemoveParamCurveTime(kEnvelopeSlot, from, amount);
}

void Song::RepeatRangeAsGhosts(int32 from, int32 amount)
{
    for (Track* track : tracks)
        track->DuplicateRangeAsGhosts(from, amount);
}

void Song::DuplicateRange(int32 from, int32 amount)
{
    for (Track* track : tracks)
        track->DuplicateRange(from, amount);
}

void Song::SwapRanges(int32 firstStart, int32 firstLength, int32 secondStart, int32 secondLength)
{
    for (Track* track : tracks)
        track->ExchangeRanges(firstStart, firstLength, secondStart, secondLength);
}

void Song::CutTracks(int32 from, int32 amount)
{
    for (Track* track : tracks)
        track->CopyRangeToClipboard(from, amount);
    RemoveTimeInTracks(from, amount);
}

int32 Song::PasteTracks(int32 at)
{
    for (Track* track : tracks)
        track->PasteClipboardWithInsert(at);
    return fragmentClipboardLength;
}

void Song::Copy(int32 from, int32 length)
{
    CopyRange(from, length, nullptr);
    for (Track* track : tracks)
        track->CopyRangeToClipboard(from, length);
}

void Song::Cut(int32 from, int32 length)
{
    Copy(from, length);
    DeleteRange(from, length);
}

void Song::copySelectedPhrases(int32 flag)
{
    // -1 means that no track has reported a selection yet, because 0 is a valid start.
    int32 start = -1;
    int32 end = 0;
    for (const Track* track : tracks) {
        int32 from = 0;
        int32 to = 0;
        if (!track->GetSelectionRange(&from, &to))
            continue;
        // The range spans all selections: 512 to 1024 on one track and 256 to 768 on another give
        // 256 to 1024, a length of 768.
        start = start < 0 ? from : std::min(start, from);
        end = std::max(end, to);
    }
    // With nothing selected, the previous clipboard contents and length stay in place.
    if (start < 0)
        return;
    fragmentClipboardLength = end - start;
    // Tracks get the common start, not their own.
    for (Track* track : tracks)
        track->CopySelectionToClipboard(start, flag);
}

void Song::CopySelectedPhrases()
{
    copySelectedPhrases(1);
}

void Song::CopySelectedPhrasesKeep()
{
    copySelectedPhrases(0);
}

int32 Song::Paste(int32 at)
{
    PasteFragments(at);
    PasteTracks(at);
    return fragmentClipboardLength;
}

int32 Song::PasteOverwrite(int32 at)
{
    PasteFragmentsOverwrite(at, nullptr);
    // Unlike PasteTracks, this uses the track paste that does not insert time.
    for (Track* track : tracks)
        track->PasteClipboard(at);
    return fragmentClipboardLength;
}
