// PhraseController: the parts single generators own in the chunk: the container block (the
// phrases of a "Phrase Container" and those it made last) and the 'PrcG' percussion tracks.
#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/phrases/PhraseChunkGuards.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// A 'PDef' or 'phrs' chunk's tag and version byte.
constexpr int32 kMinimumPhraseBytes = 5;
// Five words, the separator, and the generator's 'ctrl' tag and version.
constexpr int32 kMinimumPercussionTrackBytes = 27;

// The generator a stored percussion track names, before its state is read into it.
std::unique_ptr<PhraseController> percussionGenerator(const PString& name)
{
    // A name that matches nothing leaves an empty controller. Its Read still gets through the
    // chunk, dropping each stored slot for want of a matching key. A template is copied, so
    // reading the track's state doesn't alter the shared one.
    auto generator = std::make_unique<PhraseController>();
    if (name.EqualsIgnoreCase(PString("Manual Editing")))
        InitializeManualEditing(generator.get(), nullptr);
    else if (const PhraseController* generatorTemplate = FindGeneratorController(name.String()))
        *generator = *generatorTemplate;
    return generator;
}

} // namespace

// Puts the block's lists, random state and keys back to their starting state; transposition is not
// touched.
void PhraseController::resetContainer()
{
    phraseList.reset();
    phraseCache.reset();
    RandomSeed(&cacheRandom);
    for (int32& key : cacheKey)
        key = -1;
}

void PhraseController::writeContainer(PBuffer& buffer) const
{
    cacheRandom.Archive(buffer);
    for (int32 key : cacheKey)
        buffer.AddInt32(key);
    buffer.AddInt32(transposition);
    const int32 count = phraseList != nullptr ? phraseList->Count() : 0;
    buffer.AddInt32(count);
    // Nothing follows a count of 0, not even the number of cached phrases. readContainer returns
    // at the same point, and the two must stay in step.
    if (count == 0)
        return;
    for (const PhraseDef* definition : *phraseList)
        definition->Write(buffer);
    // Once there are definitions this count is always written, as 0 for a null cache, because the
    // reader expects it.
    buffer.AddInt32(phraseCache != nullptr ? phraseCache->Count() : 0);
    if (phraseCache != nullptr) {
        for (const PhraseInstance* instance : *phraseCache)
            instance->Write(buffer);
    }
}

// Expects resetContainer to have run, as it has in Read. On failure the lists keep what was read
// so far.
status_t PhraseController::readContainer(PBuffer& buffer)
{
    const PhraseChunkNesting nesting;
    if (nesting.TooDeep())
        return P_ERROR;
    cacheRandom.Unarchive(buffer);
    for (int32& key : cacheKey)
        buffer.ReadInt32(key);
    buffer.ReadInt32(transposition);
    int32 count = 0;
    buffer.ReadInt32(count);
    // Leaves both lists null, as resetContainer made them.
    if (count == 0)
        return P_OK;
    // A phrase takes at least 4 + 1 = 5 bytes, so a count of 20 needs 100.
    if (!CountFitsBuffer(count, buffer, kMinimumPhraseBytes))
        return P_ERROR;
    phraseList = std::make_unique<TObjectList<PhraseDef*>>();
    phraseCache = std::make_unique<TObjectList<PhraseInstance*>>();
    for (int32 i = 0; i < count && buffer.Remaining() > 0; ++i) {
        // Held by a local until it has read completely, so a failed phrase is freed and never
        // enters the list.
        auto definition = std::make_unique<PhraseDef>();
        if (definition->Read(buffer) != P_OK)
            return P_ERROR;
        phraseList->Add(definition.release());
    }
    // Stays 0 if the chunk ends after the definitions, which then simply leaves the cache empty.
    int32 cached = 0;
    buffer.ReadInt32(cached);
    if (!CountFitsBuffer(cached, buffer, kMinimumPhraseBytes))
        return P_ERROR;
    for (int32 i = 0; i < cached && buffer.Remaining() > 0; ++i) {
        auto instance = std::make_unique<PhraseInstance>(nullptr);
        if (instance->Read(buffer) != P_OK)
            return P_ERROR;
        phraseCache->Add(instance.release());
    }
    return P_OK;
}

// Copes with a null list by itself, writing a count of 0, although Write calls it only when there
// are tracks.
void PhraseController::WritePercussionTracks(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kPercussionTag));
    buffer.AddInt32(kPercussionVersion);
    buffer.AddInt32(percussionTracks != nullptr ? percussionTracks->Count() : 0);
    if (percussionTracks != nullptr) {
        for (const PercussionTrackInfo* track : *percussionTracks) {
            // Each track starts with five 32-bit words and a 16-bit separator, 22 bytes. With the
            // 5 bytes that open its generator's chunk, that makes the 27 ReadPercussionTracks
            // counts on as a minimum.
            buffer.AddInt32(track->muted ? 1 : 0);
            buffer.AddInt32(track->locked ? 1 : 0);
            buffer.AddInt32(track->marked ? 1 : 0);
            buffer.AddInt32(track->note);
            buffer.AddInt32(track->offset);
            buffer.AddInt16(0);
            // A track always reads a generator back: one without writes an empty controller.
            if (track->generator != nullptr)
                track->generator->Write(buffer);
            else
                PhraseController().Write(buffer);
        }
    }
    buffer.AddInt16(0);
}

// Replaces the present tracks with the stored ones. Just one version is accepted here, unlike the
// 'ctrl' chunk around it.
status_t PhraseController::ReadPercussionTracks(PBuffer& buffer)
{
    // Counts as a level of its own, on top of the one Read holds while it calls this.
    const PhraseChunkNesting nesting;
    if (nesting.TooDeep())
        return P_ERROR;
    int32 tag = 0;
    int32 version = 0;
    int32 count = 0;
    buffer.ReadInt32(tag).ReadInt32(version).ReadInt32(count);
    if (uint32(tag) != kPercussionTag || version != kPercussionVersion)
        return P_ERROR;
    if (!CountFitsBuffer(count, buffer, kMinimumPercussionTrackBytes))
        return P_ERROR;
    if (percussionTracks == nullptr)
        percussionTracks = std::make_unique<PercussionTrackList>();
    // Emptied only after the header and count have passed, so a chunk refused by those checks
    // leaves the old tracks in place.
    percussionTracks->MakeEmpty();
    for (int32 i = 0; i < count && buffer.Remaining() > 0; ++i) {
        int32 muted = 0;
        int32 locked = 0;
        int32 marked = 0;
        int32 note = 0;
        int32 offset = 0;
        int16 separator = 0;
        buffer.ReadInt32(muted).ReadInt32(locked).ReadInt32(marked).ReadInt32(note).ReadInt32(offset);
        buffer.ReadInt16(separator);
        auto track = std::make_unique<PercussionTrackInfo>();
        track->muted = muted != 0;
        track->locked = locked != 0;
        track->marked = marked != 0;
        track->note = int16(note);
        track->offset = offset;
        // The generator must have its slots and name before Read: Read matches stored slots by key
        // against those already there and doesn't take over the stored name. The separator has to
        // be consumed by now, so that the buffer stands at the generator's chunk.
        track->generator = percussionGenerator(PeekChunkName(buffer));
        if (track->generator->Read(buffer) != P_OK)
            return P_ERROR;
        // The list takes the track over only once its generator has read; on the error return
        // above, the local frees it.
        percussionTracks->Add(track.release());
    }
    int16 endMark = 0;
    buffer.ReadInt16(endMark);
    return P_OK;
}
