// PhraseInstance: the 'phrs' chunk (version 1) and its 'hist' block. A ghost stores no
// definition of its own, only its name; an instance read as a ghost whose master is not found
// yet (ghostOfId) is written as a ghost again.
#include "core/PBuffer.h"
#include "music/phrases/PhraseChunkGuards.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/PhraseLookups.h"

namespace {

// The trailer word: bit 0 autoRegeneration follows, bit 1 a name, bit 2 the forwarding ids.
constexpr int16 kTrailerRegeneration = 0x1;
constexpr int16 kTrailerName = 0x2;
constexpr int16 kTrailerForwarding = 0x4;
// A 'ctrl' or 'PDef' chunk's tag and version byte.
constexpr int32 kMinimumChunkBytes = 5;

} // namespace

// Read takes the same items in the same order, so a change here needs its counterpart there. The
// zeros among the fields fill slots that Read loads into a throwaway variable.
status_t PhraseInstance::Write(PBuffer& buffer) const
{
    const bool isGhost = ghostOf != nullptr || ghostOfId != 0;
    // A master that is present gives its current id; otherwise the id read earlier is written
    // back, so the link survives loading and saving without the master.
    const int32 masterId = ghostOf != nullptr ? ghostOf->id : ghostOfId;
    buffer.AddInt32(int32(kChunkTag));
    buffer.AddUInt8(kChunkVersion);
    const int32 fields[] = {position, resizedLength, 0, 0, transposeAmount, transposeMode, id, masterId,
        controllerSet, articulationGroup, articulationId, int32(articulation), noteKind, autoTransposeMode,
        baseTranspose, muted, 0, 0, outOfScaleMode, ghostFollowsSource, 0, voicingKind, voicingSource,
        voicingTextIsVoicing};
    for (int32 field : fields)
        buffer.AddInt32(field);
    buffer.AddString(voicingText);
    buffer.AddInt32(useOwnChord);
    buffer.AddInt32(useOwnScale);
    chord.WriteChunk(buffer);
    scale.Write(buffer);
    buffer.AddUInt8(isGhost ? 0 : 1);
    if (!isGhost)
        def.Write(buffer);
    buffer.AddInt32(variations.Count());
    for (const PhraseController* variation : variations)
        variation->Write(buffer);
    const bool hasMapperNotes = !mapperNotes.IsEmpty();
    buffer.AddUInt8(hasMapperNotes ? 1 : 0);
    if (hasMapperNotes)
        mapperNotes.Write(buffer);
    WriteDefinitionHistory(buffer);
    // A ghost writes 7 and other phrases write 5; the items follow in the order of the bits,
    // lowest first.
    buffer.AddInt16(isGhost ? kTrailerRegeneration | kTrailerName | kTrailerForwarding
                            : kTrailerRegeneration | kTrailerForwarding);
    buffer.AddUInt32(autoRegeneration);
    if (isGhost)
        buffer.AddString(def.name);
    buffer.AddInt32(forwardTrackId);
    buffer.AddInt32(forwardPhraseId);
    return P_OK;
}

// Restores what Write stored. On an error the members read so far keep their new values, so a
// failed instance is partly filled.
status_t PhraseInstance::Read(PBuffer& buffer)
{
    const PhraseChunkNesting nesting;
    uint8 version = 0;
    // The depth is tested first, so a chunk nested too deep is refused before this call reads a
    // byte of it.
    if (nesting.TooDeep() || !ReadChunkHead(buffer, kChunkTag, version) || version != kChunkVersion)
        return P_ERROR;
    int32 unused = 0;
    int32 packedArticulation = 0;
    int32* const fields[] = {&position, &resizedLength, &unused, &unused, &transposeAmount, &transposeMode, &id,
        &ghostOfId, &controllerSet, &articulationGroup, &articulationId, &packedArticulation, &noteKind,
        &autoTransposeMode, &baseTranspose, &muted, &unused, &unused, &outOfScaleMode, &ghostFollowsSource,
        &unused, &voicingKind, &voicingSource, &voicingTextIsVoicing};
    for (int32* field : fields)
        buffer.ReadInt32(*field);
    articulation = uint32(packedArticulation);
    buffer.ReadString(voicingText);
    buffer.ReadInt32(useOwnChord).ReadInt32(useOwnScale);
    if (buffer.Remaining() > 0)
        chord.ReadChunk(buffer);
    if (buffer.Remaining() > 0)
        scale.Read(buffer);

    uint8 hasDefinition = 0;
    buffer.ReadUInt8(hasDefinition);
    if (hasDefinition != 0) {
        if (def.Read(buffer) != P_OK)
            return P_ERROR;
        // Edited and base notes start out equal; a ghost has no stored notes to copy.
        baseNotes = def.notes;
    }
    int32 count = 0;
    buffer.ReadInt32(count);
    // Tested before the loop because count comes from the data: nine variations need at least 45
    // bytes.
    if (!CountFitsBuffer(count, buffer, kMinimumChunkBytes))
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        // Only peeks at the name, since the variation's own Read takes its chunk from the
        // beginning. The name selects the definition the new variation is copied from, and an
        // unknown one ends the reading.
        const PhraseController* definition = FindVariationDefinition(PeekChunkName(buffer).String());
        if (definition == nullptr)
            return P_ERROR;
        auto* variation = new PhraseController(*definition);
        variations.Add(variation);
        if (variation->Read(buffer) != P_OK)
            return P_ERROR;
    }
    uint8 hasMapperNotes = 0;
    buffer.ReadUInt8(hasMapperNotes);
    if (hasMapperNotes != 0)
        mapperNotes.Read(buffer);

    if (ReadDefinitionHistory(buffer) != P_OK)
        return P_ERROR;
    // Data without the trailer word is accepted, and autoRegeneration, the name and the forwarding
    // ids keep their values.
    if (buffer.Remaining() == 0)
        return P_OK;
    int16 trailer = 0;
    buffer.ReadInt16(trailer);
    if ((trailer & kTrailerRegeneration) != 0)
        buffer.ReadUInt32(autoRegeneration);
    if ((trailer & kTrailerName) != 0) {
        PString storedName;
        // Read even when it will not be used, or the forwarding ids would be taken from the wrong
        // place.
        buffer.ReadString(storedName);
        // The name is a ghost's, which stores no definition. A phrase that stored its own keeps
        // the definition's name: an empty name or "Dummy" on a generated definition would make
        // the next reading replace its generator with the Dummy.
        if (hasDefinition == 0)
            def.name = storedName;
    }
    if ((trailer & kTrailerForwarding) != 0)
        buffer.ReadInt32(forwardTrackId).ReadInt32(forwardPhraseId);
    return P_OK;
}

void PhraseInstance::WriteDefinitionHistory(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kHistoryTag));
    buffer.AddUInt8(kHistoryVersion);
    // A definition that is not a generator stores no entries, even if history holds some.
    if (!def.IsGenerator()) {
        buffer.AddInt32(0);
        return;
    }
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    // With a count of 0 no index follows; ReadDefinitionHistory returns at that point too.
    buffer.AddInt32(history.Count());
    if (history.IsEmpty())
        return;
    buffer.AddInt32(historyIndex);
    for (const PhraseDef* entry : history)
        entry->Write(buffer);
}

status_t PhraseInstance::ReadDefinitionHistory(PBuffer& buffer)
{
    // Held from the clearing to the last entry, so code that takes the same lock does not meet a
    // half-read history.
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    // Comes before the header check, so a wrong tag or version leaves the history empty.
    ClearDefinitionHistory();
    uint8 version = 0;
    if (!ReadChunkHead(buffer, kHistoryTag, version) || version != kHistoryVersion)
        return P_ERROR;
    if (buffer.Remaining() == 0)
        return P_OK;
    int32 count = 0;
    buffer.ReadInt32(count);
    if (count <= 0)
        return P_OK;
    buffer.ReadInt32(historyIndex);
    if (!CountFitsBuffer(count, buffer, kMinimumChunkBytes))
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        auto* entry = new PhraseDef;
        // history gets the entry only once it has been read; a failed one is freed here.
        if (entry->Read(buffer) == P_OK)
            history.Add(entry);
        else
            delete entry;
    }
    return P_OK;
}
