// Track: chords detected in a phrase written into the song, a definition given to a whole ghost
// chain, and one phrase generated again.
#include "core/Signature.h"
#include "core/TickGrid.h"
#include "music/chords/BasicChord.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Carries out edits that reach from a phrase into the song or into its ghosts. Chord detection
// writes fragments into the song's tree and then describes the phrase's notes against them. Giving
// a definition to ghosts walks the ghostOf links of the track's phrases and fits each member's
// length. Regenerating prepares the harmony around one phrase and renders it at once.
constexpr int32 kQuarterGrid = 256;
constexpr float kInheritTempo = -1.0f;
constexpr int32 kCutToOldLength = 1;
constexpr int32 kScaleToOldLength = 2;

// Follows the ghost sources from the phrase; true when the walk reaches the root. A damaged
// chain that comes back on itself ends the walk.
bool chainLeadsTo(const PhraseInstance* phrase, const PhraseInstance* root, int32 phraseCount)
{
    // A sound chain has no more links than there are phrases, so the count bounds the walk.
    for (int32 steps = 0; phrase != nullptr && steps <= phraseCount; ++steps) {
        if (phrase == root)
            return true;
        phrase = phrase->ghostOf;
    }
    return false;
}

} // namespace

void Track::DetectChordsIntoSong(int32 kind, PhraseInstance* phrase, int32 option, ChordDB* database)
{
    if (phrase == nullptr || song == nullptr)
        return;
    // Stands in when no fragment is found or its signature is not valid.
    Signature signature{4, 4};
    if (SongFragment* atStart = song->FragmentAtClamped(phrase->GetPosition(), -1)) {
        Signature inForce;
        atStart->GetTimeSignature(inForce);
        if (inForce.IsValid())
            signature = inForce;
    }
    // The beat within the bar, with bars counted from tick 0: at 256 ticks a beat in 4/4, position
    // 1280 is beat 5, which gives 1.
    const int32 startBeat = (phrase->GetPosition() / signature.GetDenominatorTicks()) % signature.numerator;
    TObjectList<BasicChord*> chords;
    phrase->DetectChords(signature, startBeat, database, chords, true, int16(option));
    // Comes before any fragment is placed, so that the tracks are tied to the lines as they stood;
    // ReplaceTracksFromLines uses those ties after the change.
    song->AnchorTracksToLines();
    // Position 600 gives an origin of 512, to which the chords' own positions are added.
    const int32 origin = FloorTickToGrid(phrase->GetPosition(), kQuarterGrid);
    for (const BasicChord* chord : chords) {
        auto* fragment = new SongFragment;
        fragment->depth = SongFragment::kChordDepth;
        fragment->song = song;
        fragment->chord = *chord;
        fragment->length = chord->length;
        fragment->tempo = kInheritTempo;
        song->PlaceFragment(origin + chord->position, fragment);
    }
    song->MarkTreeChanged();
    song->ReplaceTracksFromLines();
    // Last, because the notes are to be described by the chords just placed.
    ConvertPhraseNotes(kind, phrase);
}

void Track::ApplyDefinitionToGhosts(PhraseInstance* phrase, const PhraseDef* definition, bool clearHistory,
    int32 lengthMode)
{
    if (phrase == nullptr || definition == nullptr)
        return;
    // Goes one link up, so a call on a ghost also updates its source and the other ghosts of that
    // source.
    PhraseInstance* root = phrase->ghostOf != nullptr ? phrase->ghostOf : phrase;
    const int32 definitionLength = definition->notes.len;
    for (PhraseInstance* member : phrases) {
        if (!chainLeadsTo(member, root, phrases.Count()))
            continue;
        const int32 oldLength = member->GetLength();
        // An empty definition length falls back to the member's own, which also keeps zero from
        // being the base of the scaling.
        const int32 from = definitionLength != 0 ? definitionLength : oldLength;
        member->SetDefinition(definition);
        int32 newLength = from;
        // For a 1024 tick definition on a 768 tick member, cutting drops what lies from 768 on,
        // scaling shrinks the times to three quarters, and any other mode lengthens the member to
        // 1024.
        switch (lengthMode & 0xFF) {
        case kCutToOldLength:
            if (oldLength < from) {
                member->def.notes.RemoveFrom(oldLength);
                member->def.notes.len = oldLength;
            }
            newLength = oldLength;
            break;
        case kScaleToOldLength:
            member->def.notes.ScaleTimes(from, oldLength);
            member->def.notes.len = oldLength;
            newLength = oldLength;
            break;
        default:
            break;
        }
        member->SetLength(newLength);
        if (clearHistory)
            member->ClearDefinitionHistory();
        else
            member->SaveDefinitionToHistory();
        // Repeated for each member reached.
        InvalidateAll(true);
    }
    ValidatePhrases();
}

void Track::RegeneratePhrase(PhraseInstance* phrase)
{
    if (phrase == nullptr || phrase->GetTrack() == nullptr || song == nullptr)
        return;
    phrase->def.Invalidate(true, true, false);
    const int32 start = phrase->GetPosition();
    const int32 length = phrase->GetLength();
    SongFragment* first = song->FragmentAtClamped(start, -1);
    // The last tick inside the phrase: the end itself would already belong to the next fragment.
    SongFragment* last = song->FragmentAtClamped(start + length - 1, -1);
    PrepareHarmonyContext(first, last, phrase);
    phrase->Regenerate(&harmony);
    BasicChord chord;
    const Scale* scale = nullptr;
    if (first != nullptr) {
        scale = first->GetScale();
        if (const BasicChord* inForce = first->GetChord())
            chord = *inForce;
    }
    // The whole length is rendered with the chord and scale found at the start; without a fragment
    // there, a default chord and no scale are passed.
    phrase->Render(0, length, &chord, scale, true, false, false);
    phrase->GetTrack()->InvalidateAll(true);
}
