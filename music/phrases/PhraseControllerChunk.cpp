// PhraseController: the 'ctrl' chunk (version 3 written; 1 to 3 read) and Create. A nested
// chunk that is present but does not read fails the whole chunk: what follows it could not be
// found again. A chunk that simply ends early leaves the fields after its end at their values.
#include "core/PBuffer.h"
#include "core/Saturate.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/TickUnits.h"
#include "music/phrases/PhraseChunkGuards.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseLookups.h"

namespace {

// The random words of every version-1 controller.
constexpr rnd_context kVersion1Random = {0x1234567812345678ULL, 0xA123456781234567ULL};
// Version 1 counted patterns in quarter notes.
constexpr int32 kTicksPerQuarter = kTicksPerQuarterNote;
// A key's zero byte and a slot chunk's tag and version.
constexpr int32 kMinimumSlotBytes = 9;
// Room for the stored name in Read, which reads it only to get past it.
constexpr int32 kNameLength = 256;

// Writes 1 for present, which readPresence takes as positive and the pattern test in Read as
// nonzero.
void writeFlag(PBuffer& buffer, bool on)
{
    buffer.AddUInt8(on ? 1 : 0);
}

// Presence bytes count when positive.
bool readPresence(PBuffer& buffer)
{
    // A signed byte, so 0x80 and above come out negative and count as absent. The initial 0 makes
    // a chunk that has already ended read as absent too.
    int8 present = 0;
    buffer.ReadInt8(present);
    return present > 0;
}

// Older chunks named "division" of these two generators "interval".
bool renamesInterval(const PString& name)
{
    return name.Equals("Probabilistic Rhythm") || name.Equals("Simple Divisions");
}

} // namespace

// The order here is the format: Read takes the fields back in the same sequence, and optional
// parts follow a flag byte that says whether they are there. Slots go out with their keys, so
// readSlots can match them by key whatever their order.
status_t PhraseController::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kChunkTag));
    buffer.AddUInt8(kChunkVersion);
    buffer.AddString(name);
    buffer.AddUInt32(flags & PhraseControllerFlags::kSavedMask);
    buffer.AddInt32(patternLength);
    buffer.AddInt32(patternLengthOverride);
    buffer.AddUInt8(stretchToFit);
    buffer.AddInt32(fitParam1);
    buffer.AddInt32(fitParam2);
    random.Archive(buffer);
    writeFlag(buffer, patternNotes != nullptr);
    if (patternNotes != nullptr)
        patternNotes->Write(buffer);
    buffer.AddUInt8(0);
    buffer.AddInt32(params.Count());
    for (const Param& slot : params) {
        buffer.AddString(slot.key);
        slot.Write(buffer);
    }
    // The flag decides, not whether phraseList exists; writeContainer writes a count of 0 for a
    // null list.
    const bool isContainer = (flags & PhraseControllerFlags::Container) != 0;
    writeFlag(buffer, isContainer);
    if (isContainer)
        writeContainer(buffer);
    // An empty track list is stored like a missing one, with no 'PrcG' chunk at all.
    const bool hasPercussion = percussionTracks != nullptr && !percussionTracks->IsEmpty();
    writeFlag(buffer, hasPercussion);
    if (hasPercussion)
        WritePercussionTracks(buffer);
    writeFlag(buffer, sourceDef != nullptr);
    if (sourceDef != nullptr)
        sourceDef->Write(buffer);
    writeFlag(buffer, melodySettings != nullptr);
    if (melodySettings != nullptr)
        melodySettings->Write(buffer);
    buffer.AddInt16(0);
    return P_OK;
}

// Fields are overwritten as they are read, so a failure leaves the controller partly changed.
// Create copes by reading into a new copy and discarding it on error.
status_t PhraseController::Read(PBuffer& buffer)
{
    // Held until the call returns, because Read can reach itself again: ReadPercussionTracks reads
    // each track's generator through it.
    const PhraseChunkNesting nesting;
    if (nesting.TooDeep())
        return P_ERROR;
    int32 tag = 0;
    uint8 version = 0;
    buffer.ReadInt32(tag).ReadUInt8(version);
    if ((uint32(tag) != kChunkTag && uint32(tag) != kOldChunkTag) || version < 1 || version > kChunkVersion)
        return P_ERROR;
    // The stored name is dropped and the member stays as the definition set it. readSlots tests
    // that member, not this text.
    char storedName[kNameLength];
    buffer.ReadString(storedName, kNameLength);
    uint32 savedFlags = 0;
    buffer.ReadUInt32(savedFlags);
    // Bits outside the mask keep their present state and bits inside come from the chunk. Were the
    // mask 0x0F, flags of 0x35 and a saved 0xC2 would give 0x30 | 0x02 = 0x32.
    flags = (flags & ~PhraseControllerFlags::kSavedMask) | (savedFlags & PhraseControllerFlags::kSavedMask);
    buffer.ReadInt32(patternLength);
    if (version == 1) {
        // Multiplied in 64 bits, since a large count would overflow 32 bits before it could be
        // clamped.
        patternLength = SaturateToInt32(int64(patternLength) * kTicksPerQuarter);
        // Version 1 stored none of these five fields, so they are set here; otherwise the
        // definition's values would remain.
        patternLengthOverride = 0;
        random = kVersion1Random;
        stretchToFit = 0;
        fitParam1 = 0;
        fitParam2 = kDefaultFitPattern;
    } else {
        buffer.ReadInt32(patternLengthOverride).ReadUInt8(stretchToFit);
        buffer.ReadInt32(fitParam1).ReadInt32(fitParam2);
        random.Unarchive(buffer);
    }
    uint8 hasPattern = 0;
    buffer.ReadUInt8(hasPattern);
    // A flag that is the very last byte has no list behind it and is passed over instead of
    // failing the chunk.
    if (hasPattern != 0 && buffer.Remaining() > 0) {
        if (patternNotes == nullptr)
            patternNotes = std::make_unique<PhraseNoteList>();
        if (patternNotes->Read(buffer) != P_OK)
            return P_ERROR;
    }
    uint8 reserved = 0;
    buffer.ReadUInt8(reserved);
    if (readSlots(buffer) != P_OK)
        return P_ERROR;

    // Done whether or not a block follows, so no earlier phrases survive. readContainer counts on
    // it: for a count of 0 it returns without touching the lists.
    resetContainer();
    bool hasContainer = false;
    // Version 2 matches neither branch: it has no container block and no byte is consumed for one.
    if (version == 3) {
        hasContainer = readPresence(buffer);
    } else if (version == 1 && buffer.Remaining() > 0) {
        // No presence byte: a positive byte here already belongs to the block.
        hasContainer = int8(buffer.ByteAt(buffer.Position())) > 0;
        // A byte of 0 or below means no block and must be stepped over, or the percussion flag
        // would be read from it. A 0 at position 100 moves on to 101; a 5 there stays unread for
        // readContainer.
        if (!hasContainer)
            buffer.SetPosition(buffer.Position() + 1);
    }
    if (hasContainer && readContainer(buffer) != P_OK)
        return P_ERROR;
    if (readPresence(buffer) && ReadPercussionTracks(buffer) != P_OK)
        return P_ERROR;
    if (readPresence(buffer)) {
        // Read into a local first, so sourceDef is replaced only by a definition that read
        // completely.
        auto definition = std::make_unique<PhraseDef>();
        if (definition->Read(buffer) != P_OK)
            return P_ERROR;
        sourceDef = std::move(definition);
    }
    if (readPresence(buffer)) {
        auto settings = std::make_unique<MelodyEditorSettings>();
        if (settings->Read(buffer) != P_OK)
            return P_ERROR;
        melodySettings = std::move(settings);
    }
    int16 endMark = 0;
    buffer.ReadInt16(endMark);
    return P_OK;
}

// Matches stored slots to the definition's by key. Slots the chunk doesn't mention keep the
// definition's state.
status_t PhraseController::readSlots(PBuffer& buffer)
{
    int32 count = 0;
    buffer.ReadInt32(count);
    // The least a slot can take is 1 + 4 + 4 = 9 bytes, so ten slots need at least 90.
    if (!CountFitsBuffer(count, buffer, kMinimumSlotBytes))
        return P_ERROR;
    const bool renames = renamesInterval(name);
    const bool swapsDivision = name.Equals("Probabilistic Rhythm");
    for (int32 i = 0; i < count && buffer.Remaining() > 0; ++i) {
        PString key;
        buffer.ReadString(key);
        const bool wasInterval = renames && key.Equals("interval");
        if (wasInterval)
            key = "division";
        // Looked up after the renaming, so an old "interval" finds the "division" slot.
        Param* slot = findParam(key.String());
        Param dropped;
        if (slot == nullptr) {
            // An unknown slot is still read, into a scratch object, because only reading it moves
            // the buffer to the next key. The key is set first since Param::Read looks at it.
            dropped.key = key;
            slot = &dropped;
        }
        if (slot->Read(buffer) != P_OK)
            return P_ERROR;
        // "interval" numbered its first and third choices the other way round.
        if (wasInterval && swapsDivision) {
            // Must follow Read, which fills the value. The else keeps a 0 just turned into 2 from
            // being turned back; a stored 1 stays 1.
            if (slot->value == 0.0f)
                slot->value = 2.0f;
            else if (slot->value == 2.0f)
                slot->value = 0.0f;
        }
    }
    return P_OK;
}

// Builds a controller from a definition and a chunk. The caller owns the result; null means an
// unknown name or a chunk that failed.
PhraseController* PhraseController::Create(const char* name, PBuffer& buffer)
{
    const PString lookupName = name != nullptr ? PString(name) : PeekChunkName(buffer);
    const PhraseController* definition = FindVariationDefinition(lookupName.String());
    if (definition == nullptr)
        return nullptr;
    // Starts from a copy because the chunk holds only saved state: labels, ranges and control
    // kinds come from the definition.
    auto controller = std::make_unique<PhraseController>(*definition);
    const int32 start = buffer.Position();
    if (controller->Read(buffer) != P_OK) {
        // Back to the chunk's start, so a failed read consumes nothing.
        buffer.SetPosition(start);
        return nullptr;
    }
    return controller.release();
}
