// PhraseInstance: construction from a definition, copies and assignment, destruction.
#include "music/phrases/PhraseInstance.h"

#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// The instance's own chord and scale as a new instance has them.
void setDefaultHarmony(BasicChord& chord, Scale& scale)
{
    chord.SetMajorTriad();
    scale.SetMajor();
}

} // namespace

PhraseInstance::PhraseInstance(const PhraseDef* definition)
{
    // Without a definition def keeps its defaults and resizedLength stays at kDefaultLength.
    if (definition != nullptr) {
        def.CopyFrom(*definition, true);
        resizedLength = definition->length;
    }
    setDefaultHarmony(chord, scale);
    if (def.name.Equals("Piano Chord Pattern Generator"))
        outOfScaleMode = 1;
    // This goes by the generator's name, while the test above goes by the definition's. The notes
    // are taken from def, so they must be copied after CopyFrom.
    if (def.generator != nullptr && def.generator->name.Equals("Rhythm Mapper"))
        mapperNotes = def.notes;
}

PhraseInstance::PhraseInstance(const PhraseInstance& other, bool withHistory)
{
    setDefaultHarmony(chord, scale);
    ghostOf = other.ghostOf;
    def.CopyFrom(other.def, true);
    workingNotes = other.workingNotes;
    baseNotes = other.baseNotes;
    // Sets track, which copyVariation reads to find the reference track, so it has to come before
    // copyVariationsFrom.
    copyPlacementFrom(other);
    // Taken over even without the history; the index may then lie outside the empty list, where
    // the entry operations do nothing and a save appends.
    historyIndex = other.historyIndex;
    if (withHistory)
        copyHistoryFrom(other);
    copyVariationsFrom(other);
    copyVoicingFrom(other);
}

PhraseInstance& PhraseInstance::operator=(const PhraseInstance& other)
{
    // Assigning to itself would otherwise empty the history and the variations before they are
    // read.
    if (&other == this)
        return *this;
    ghostOf = other.ghostOf;
    // The target counts as unnumbered again, so that two instances do not share an id.
    id = 0;
    def.CopyFrom(other.def, true);
    workingNotes = other.workingNotes;
    copyPlacementFrom(other);
    // copyHistoryFrom only appends, so the old entries must go first. The index is set after the
    // clearing, which therefore cannot disturb it.
    ClearDefinitionHistory();
    historyIndex = other.historyIndex;
    copyHistoryFrom(other);
    variations.MakeEmpty();
    copyVariationsFrom(other);
    copyVoicingFrom(other);
    return *this;
}

PhraseInstance::~PhraseInstance()
{
    ClearDefinitionHistory();
    variations.MakeEmpty();
}

void PhraseInstance::copyPlacementFrom(const PhraseInstance& other)
{
    position = other.position;
    resizedLength = other.resizedLength;
    noteKind = other.noteKind;
    autoTransposeMode = other.autoTransposeMode;
    baseTranspose = other.baseTranspose;
    track = other.track;
    transposeAmount = other.transposeAmount;
    transposeMode = other.transposeMode;
    noteRanges[0] = other.noteRanges[0];
    noteRanges[1] = other.noteRanges[1];
    articulation = other.articulation;
    controllerSet = other.controllerSet;
    articulationGroup = other.articulationGroup;
    articulationId = other.articulationId;
    outOfScaleMode = other.outOfScaleMode;
    // Not copied but reset: an extent of 0 makes GetCachedLength compute it again.
    extent = 0;
    earliestStart = 0;
}

void PhraseInstance::copyVoicingFrom(const PhraseInstance& other)
{
    selected = other.selected;
    voicingKind = other.voicingKind;
    voicingSource = other.voicingSource;
    voicingText = other.voicingText;
    voicingTextIsVoicing = other.voicingTextIsVoicing;
    muted = other.muted;
    useOwnChord = other.useOwnChord;
    useOwnScale = other.useOwnScale;
    chord = other.chord;
    scale = other.scale;
    mapperNotes = other.mapperNotes;
}

void PhraseInstance::copyHistoryFrom(const PhraseInstance& other)
{
    // Both locks are held to the end of the loop, so neither list changes under it for others that
    // take historyLock.
    std::lock_guard<std::recursive_mutex> sourceLocker(other.historyLock);
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    for (const PhraseDef* entry : other.history) {
        auto* copy = new PhraseDef;
        // Each entry gets generators of its own, and the order is kept, so historyIndex names the
        // same state in both instances.
        copy->Assign(*entry);
        history.Add(copy);
    }
}

void PhraseInstance::copyVariationsFrom(const PhraseInstance& other)
{
    for (const PhraseController* variation : other.variations)
        variations.Add(copyVariation(*variation));
}

PhraseController* PhraseInstance::copyVariation(const PhraseController& variation) const
{
    auto* copy = new PhraseController;
    *copy = variation;
    // The guard on the count is needed because the track id is written into parameter 0 below.
    if ((copy->flags & PhraseControllerFlags::TrackReference) == 0 || copy->CountParams() == 0)
        return copy;
    const Track* reference = nullptr;
    if (track != nullptr && track->GetSong() != nullptr)
        reference = track->GetSong()->FindReferenceTrack(track);
    // When no track, song or reference track is found, the copy keeps the id it had in the source.
    if (reference != nullptr)
        copy->params[0].layoutHint = reference->GetId();
    return copy;
}

void PhraseInstance::ClearRenderedNotes()
{
    const int32 length = workingNotes.len;
    workingNotes.Clear();
    workingNotes.len = length;
}
