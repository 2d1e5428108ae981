// Song: small walks over the tracks and their phrases: solo, automatic regeneration, the
// song-wide selection, stored track values and heights, and stepping between tracks of a kind.
#include "music/song/Song.h"
#include "music/song/track/Track.h"

// Walks the song's tracks in list order, and for some calls each track's phrases, to test, change
// or collect their state. Regeneration hangs on a bit in each phrase's autoRegeneration word,
// which one function clears and another tests before stepping the phrase. The two functions that
// step between tracks work on list indices and pass over tracks of other kinds.
bool Song::HasSoloTrack() const
{
    return tracks.FindFrom([](const Track* track) { return track->GetSolo(); }, 0) >= 0;
}

void Song::CopyPhraseFlagByte()
{
    for (Track* track : tracks) {
        for (PhraseInstance* phrase : track->phrases) {
            const uint32 word = phrase->autoRegeneration;
            // Bits 8 to 15 are copied over bits 24 to 31 and the rest stay: 0x00001234 becomes
            // 0x12001234.
            phrase->autoRegeneration = (word & 0x00FFFFFFu) | ((word & 0x0000FF00u) << 16);
        }
    }
}

void Song::DisableAutoRegeneration()
{
    for (Track* track : tracks) {
        for (PhraseInstance* phrase : track->phrases)
            phrase->autoRegeneration &= ~PhraseInstance::AutoRegeneration::Enabled;
    }
}

bool Song::StepAutoRegeneration(bool atLoopEnd)
{
    bool regenerated = false;
    for (Track* track : tracks) {
        for (PhraseInstance* phrase : track->phrases) {
            // The step stands left of the || so that it runs for each enabled phrase; the other
            // way round, the first true result would keep later phrases from stepping.
            if ((phrase->autoRegeneration & PhraseInstance::AutoRegeneration::Enabled) != 0)
                regenerated = phrase->StepAutoRegeneration(atLoopEnd) || regenerated;
        }
    }
    return regenerated;
}

void Song::CollectSelectedPhrases(TList<PhraseInstance*>& out, bool includeGhosts) const
{
    out.MakeEmpty();
    for (const Track* track : tracks)
        track->AddSelectedPhrasesTo(out, includeGhosts);
}

void Song::ResetTrackValues()
{
    for (Track* track : tracks) {
        track->editorViewZoom = -1.0f;
        track->editorViewSetting1 = -1;
    }
}

void Song::StoreTrackHeights(bool store)
{
    for (Track* track : tracks) {
        if (store)
            track->savedHeight = track->height;
        else
            track->height = track->savedHeight;
    }
}

int32 Song::CountTrackStepsOfKind(const Track* a, const Track* b) const
{
    const int32 indexA = tracks.IndexOf(const_cast<Track*>(a));
    const int32 indexB = tracks.IndexOf(const_cast<Track*>(b));
    if (indexA < 0 || indexB < 0 || indexA == indexB)
        return 0;
    const int32 wantedKind = a->GetKind();
    // The range takes in a and leaves out b. With a at 5 and b at 2 it is 3 to 5 and the result is
    // positive; with a at 2 and b at 5 it is 2 to 4 and the result is negative.
    const int32 low = indexA > indexB ? indexB + 1 : indexA;
    const int32 high = indexA > indexB ? indexA : indexB - 1;
    int32 steps = 0;
    for (int32 i = low; i <= high; ++i)
        steps += tracks.ItemAt(i)->GetKind() == wantedKind ? 1 : 0;
    return indexA > indexB ? steps : -steps;
}

Track* Song::FindTrackOfKindByOffset(Track* track, int32 offset) const
{
    int32 index = tracks.IndexOf(track);
    if (index < 0)
        return nullptr;
    const int32 direction = offset > 0 ? 1 : -1;
    for (int32 remaining = offset > 0 ? offset : -offset; remaining > 0; --remaining) {
        int32 next = index + direction;
        while (next >= 0 && next < tracks.Count() && tracks.ItemAt(next)->GetKind() != track->GetKind())
            next += direction;
        // No further track of this kind: the last one reached is returned, so too large an offset
        // stops at the outermost match.
        if (next < 0 || next >= tracks.Count())
            break;
        index = next;
    }
    return tracks.ItemAt(index);
}

PString& EmptyText(void*, PString& text)
{
    text = "";
    return text;
}
