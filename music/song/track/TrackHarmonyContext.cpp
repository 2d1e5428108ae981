// Track: the harmony context a phrase's generators and variations run against: the song's
// chords and scales (or scales that follow the chords), the metre and tempo where the phrase
// starts, and tags telling where the phrase ends in the song's form.
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

int32 endOf(const SongFragment* fragment)
{
    return fragment->position + fragment->length;
}

// One scale per chord from the chord holding the phrase's start up to the last chord starting
// before its end; none when no chord holds the start.
void addScalesFollowingChords(HarmonyContext& harmony, const TList<BasicChord*>& chords, int32 from, int32 to)
{
    auto holdsStart = [from](const BasicChord* chord) {
        return chord->position <= from && from < chord->position + chord->length;
    };
    int32 index = 0;
    while (index < chords.Count() && !holdsStart(chords.ItemAt(index)))
        index++;
    for (; index < chords.Count() && chords.ItemAt(index)->position < to; index++) {
        Scale* scale = new Scale();
        scale->FromChord(chords.ItemAt(index));
        harmony.AddScale(scale);
    }
}

void addFormTags(HarmonyContext& harmony, const SongFragment* start, int32 phraseEnd)
{
    const SongFragment* line = start->parent;
    if (line == nullptr || line->depth != SongFragment::kLineDepth || phraseEnd != endOf(line))
        return;
    harmony.AddTag(HarmonyContext::kEndsWithLine, 1);
    const SongFragment* part = line->parent;
    if (part == nullptr || endOf(line) != endOf(part))
        return;
    harmony.AddTag(HarmonyContext::kEndsWithPart, 1);
    const SongFragment* above = part->parent;
    if (above == nullptr || endOf(part) != endOf(above))
        return;
    harmony.AddTag(HarmonyContext::kEndsWithLevelAbove, 1);
}

} // namespace

void Track::PrepareHarmonyContext(SongFragment* start, SongFragment* /*end*/, PhraseInstance* phrase)
{
    harmony.Clear();
    if (song == nullptr || phrase == nullptr)
        return;
    if (song->chordListDirty)
        song->RebuildChordList();
    if (song->scaleListDirty)
        song->RebuildScaleList();
    harmony.SetChordList(&song->chordList);

    const int32 position = phrase->GetPosition();
    const int32 length = phrase->GetLength();
    if ((phrase->def.flags & PhraseDefFlags::ScaleFromChord) != 0) {
        // A phrase prepared before may have left the song's scales in force; the scales that
        // follow the chords are read only without them.
        harmony.SetScaleList(nullptr);
        addScalesFollowingChords(harmony, song->chordList, position, position + length);
    } else {
        harmony.SetScaleList(&song->scaleList);
    }

    harmony.AddTag(HarmonyContext::kGuitarTrack, voicingSource == 0 && voicingMode == 1 ? 1 : 0);

    SongFragment* fragment = start != nullptr ? start : song->GetRootFragment();
    if (fragment == nullptr)
        return;
    fragment->GetTimeSignature(harmony.TimeSignature);
    harmony.SignatureStart = song->GetSignatureStart(position);
    harmony.Tempo = fragment->GetTempo();
    harmony.PhrasePosition = position;
    harmony.PhraseLength = length;
    addFormTags(harmony, fragment, position + length);
}
