// PhraseInstance: the text variables of a placed phrase for text templates, and its debug line.
#include "music/notes/TextVariables.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kPartDepth = 1;
constexpr int32 kLineDepth = 2;
constexpr int32 kNameStyles = 3;
// Indexed by the style number that is passed to GetName, so the order must match its styles and
// the count must stay equal to kNameStyles.
constexpr const char* kChordVariables[kNameStyles] = {"chords", "chordsr", "chordst"};

} // namespace

// Name and length are set even for a phrase without a track or song; the remaining variables need
// the song and are left untouched without one.
void PhraseInstance::FillTextVariables(TextVariables& variables)
{
    variables.Set("name", def.name.String());
    // The definition's own length in units of 256 ticks, rounded down: 1024 gives 4. The chord
    // search below uses GetLength() instead.
    variables.Set("length", PString::Format("%d", def.length >> 8).String());
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    if (song == nullptr)
        return;
    if (SongFragment* line = song->FragmentAtClamped(position, kLineDepth))
        variables.Set("line", line->GetLineName().String());
    if (SongFragment* part = song->FragmentAtClamped(position, kPartDepth))
        variables.Set("part", part->GetLineName().String());

    const int64 start = position;
    const int64 end = start + GetLength();
    TObjectList<BasicChord*> chords;
    song->CollectTopLevelChords(chords);
    PString names[kNameStyles];
    for (BasicChord* chord : chords) {
        const int64 chordStart = chord->position;
        // Together the two tests pick chords that overlap the phrase. For a phrase from 1000 to
        // 2000, a chord at 500 of length 500 ends too early, one at 500 of length 501 counts, one
        // at 1999 counts and one at 2000 does not.
        const bool phraseStartsInside = chordStart <= start && start < chordStart + chord->length;
        const bool startsInsidePhrase = chordStart > start && chordStart < end;
        if (!phraseStartsInside && !startsInsidePhrase)
            continue;
        const Scale* scale = song->GetScaleAt(chord->position);
        for (int32 style = 0; style < kNameStyles; ++style) {
            PString chordName;
            chord->GetName(chordName, style, scale, true, false);
            // The separator goes in only once a name is there, so the list neither starts nor ends
            // with it.
            if (!names[style].IsEmpty())
                names[style].Append(" - ");
            names[style].AppendString(chordName);
        }
    }
    // Set even when no chord overlaps; the variables then hold empty text.
    for (int32 style = 0; style < kNameStyles; ++style)
        variables.Set(kChordVariables[style], names[style].String());
}

PString& PhraseInstance::Dump(PString& out)
{
    // Replaces whatever out held, then hands the same string back for chaining.
    out = PString::Format("PhraseInstance[%p] : ID=%d  track=%p (id=%d)   ghostof=%p\n"
                          "   pos=0x%X  len=0x%X  resizedlen=0x%X\n",
        static_cast<void*>(this), id, static_cast<void*>(track), track != nullptr ? track->GetId() : 0,
        static_cast<void*>(ghostOf), uint32(position), uint32(def.length), uint32(GetLength()));
    return out;
}
