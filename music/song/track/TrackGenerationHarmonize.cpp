// Track: harmonising the track's phrases over a fragment of the song into a new line of chords.
#include <memory>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/SongHarmonize.h"
#include "music/song/track/Track.h"

namespace {

// Those starting in the span, and those starting before it that end inside it.
TList<PhraseInstance*> phrasesOver(const TList<PhraseInstance*>& phrases, const SongFragment& span)
{
    const int64 from = span.position;
    const int64 to = int64(span.position) + span.length;
    TList<PhraseInstance*> found;
    for (PhraseInstance* phrase : phrases) {
        const int64 start = phrase->GetPosition();
        const int64 end = start + phrase->GetLength();
        if ((from <= start && start < to) || (from < end && end <= to))
            found.Add(phrase);
    }
    return found;
}

// The children leave the tree; kept with the song, whose markers and phrases may name them.
void retireChildren(SongFragment& fragment, Song& song)
{
    while (fragment.CountChildren() > 0)
        song.RetireFragment(fragment.TakeChildAt(0));
}

} // namespace

void Track::HarmonizeTrack(SongFragment* source, SongFragment* target, PString& report)
{
    if (source == nullptr || target == nullptr || song == nullptr || !LockSong())
        return;
    const TList<PhraseInstance*> melodyPhrases = phrasesOver(phrases, *source);
    if (melodyPhrases.IsEmpty()) {
        UnlockSong();
        report = PString::Format("No phrases found to harmonize in track '%s'!\n", GetChannelName()->String());
        return;
    }
    const std::unique_ptr<PhraseInstance> melody(MergePhraseInstances(melodyPhrases));
    retireChildren(*target, *song);
    auto* chordLine = new SongFragment;
    chordLine->position = target->position;
    chordLine->length = target->length;
    target->AddChild(chordLine);
    const int32 sevenths = harmonizeMode == 0 ? harmonizeSevenths
        : harmonizeMode == 1                  ? harmonizeSeventhsAlt
                                              : harmonizeSeventhsOther;
    constexpr int32 kNoVoicing = 0;
    HarmonizeMelodyIntoSong(song, harmonizeMode, source->GetScale(), harmonizeRule, melody.get(),
        harmonizeOptions | harmonizeOptionsExtra, harmonizeSectioning, kNoVoicing, harmonizeVariation, sevenths,
        harmonizeSpare, chordLine, report);
    song->MarkTreeChanged();
    song->UpdateTree();
    song->RefreshChordNotes();
    UnlockSong();
}
