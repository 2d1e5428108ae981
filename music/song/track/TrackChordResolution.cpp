// Track: the chord and scale a phrase renders against at a song fragment: the fragment's, or
// the phrase's own, or a scale that follows the chord; voiced by the phrase or by the track.
#include "music/phrases/PhraseDef.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// The song player renders its song while the phrase editor renders another one on the
// window's thread: each thread derives its scales in its own.
Scale& scratchScale()
{
    thread_local Scale scale;
    return scale;
}

void clearVoicing(BasicChord& chord)
{
    chord.SetInversionText("");
}

void makeRootAbsolute(BasicChord& chord, const Scale* fragmentScale)
{
    chord.MakeAbsolute(fragmentScale, nullptr);
    clearVoicing(chord);
}

} // namespace

void Track::ResolveChordAndScale(
    BasicChord& chord, const Scale*& scale, SongFragment* fragment, const PhraseInstance* phrase, bool applyVoicing)
{
    const BasicChord* fragmentChord = fragment != nullptr ? fragment->GetChord() : nullptr;
    if (fragmentChord != nullptr)
        chord = *fragmentChord;
    scale = fragment != nullptr ? fragment->GetScale() : nullptr;
    const Scale* fragmentScale = scale;
    if (phrase != nullptr) {
        if (phrase->useOwnScale != 0)
            scale = &phrase->scale;
        if (phrase->useOwnChord != 0)
            chord = phrase->chord;
        if ((phrase->def.flags & PhraseDefFlags::ScaleFromChord) != 0) {
            scratchScale().FromChord(&chord);
            scale = &scratchScale();
        }
        if (applyVoicing)
            applyPhraseVoicing(chord, fragmentScale, *phrase);
    }
    chord.UpdateAbsoluteNotes(scale);
}

void Track::applyPhraseVoicing(BasicChord& chord, const Scale* fragmentScale, const PhraseInstance& phrase) const
{
    if (phrase.voicingSource == 0) {
        if (phrase.voicingKind == 0)
            clearVoicing(chord);
        else if (phrase.voicingKind == 1)
            makeRootAbsolute(chord, fragmentScale);
        else if (phrase.voicingTextIsVoicing != 0)
            chord.SetVoicingText(phrase.voicingText.String());
        else
            chord.SetInversionText(phrase.voicingText.String());
        return;
    }
    if (phrase.voicingSource == 2 && voicingSource != 1) {
        if (voicingSource != 0)
            return;
        if (voicingMode == 0)
            clearVoicing(chord);
        else if (voicingMode == 1)
            makeRootAbsolute(chord, fragmentScale);
        else
            chord.SetInversionText(voicing.String());
        return;
    }
    if (kind == kKindChordRoot) {
        makeRootAbsolute(chord, fragmentScale);
    } else if (phrase.voicingTextIsVoicing != 0) {
        const PString name = chord.GetVoicingName();
        chord.SetVoicingText(name.String());
    }
}
