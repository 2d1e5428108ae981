// Hand-assembled controller chunks.
#include "ControllerChunkFixtures.h"

// Writes controller chunks field by field: a head, then a slot count and a key before each slot
// chunk, then closing fields. The order and width of the appended fields are the format, so one
// that is moved, widened or left out shifts everything behind it. DefineTestGenerator and
// TestPattern fill objects in memory instead of bytes.
ChunkBytes ControllerHeadBytes(const ControllerHead& head, const char (&tag)[5], uint8 version)
{
    ChunkBytes bytes;
    bytes.Tag(tag).U8(version).Str(head.name).U32(head.savedFlags).I32(head.patternLength);
    bytes.I32(head.patternLengthOverride).U8(head.stretchToFit).I32(head.fitParam1).I32(head.fitParam2);
    bytes.U64(head.random.s0).U64(head.random.s1);
    return bytes;
}

ChunkBytes SlotBytes(const PhraseController::Param& slot)
{
    ChunkBytes bytes;
    // Only the two lowest flag bits are stored; higher bits of slot.flags are dropped.
    bytes.Tag("p_ct").I32(3).I32(int32(slot.flags & 3)).U64(slot.random.s0).U64(slot.random.s1);
    for (float shown : slot.displayValues)
        bytes.F32(shown);
    bytes.I32(slot.layoutHint).F32(slot.value).F32(slot.value2).F32(slot.value3).I32(slot.controlKind);
    // The leading byte tells whether a string follows, so kinds without one still write a 0. Kind
    // 19 stores texts[0], kinds 32 and 36 store format, and no kind stores both.
    if (slot.controlKind == 19)
        bytes.U8(1).Str(slot.texts[0].String());
    else
        bytes.U8(0);
    if (slot.controlKind == 32 || slot.controlKind == 36)
        bytes.U8(1).Str(slot.format.String());
    else
        bytes.U8(0);
    bytes.Written(slot.curve).I16(0);
    return bytes;
}

ChunkBytes ControllerChunkOfSlots(const char* name, std::initializer_list<StoredSlot> slots)
{
    ControllerHead head;
    head.name = name;
    ChunkBytes bytes = ControllerHeadBytes(head);
    bytes.U8(0).U8(0).I32(int32(slots.size()));
    for (const StoredSlot& stored : slots) {
        PhraseController::Param slot;
        slot.flags = stored.flags;
        slot.value = stored.value;
        slot.value3 = stored.value3;
        // The key goes before the chunk because SlotBytes does not write it.
        bytes.Str(stored.key).Append(SlotBytes(slot));
    }
    bytes.U8(0).U8(0).U8(0).U8(0).I16(0);
    return bytes;
}

void DefineTestGenerator(PhraseController& controller)
{
    controller.name = "Test Generator";
    PhraseController::Param* fixed = controller.AddParam(-1);
    fixed->key = "fixed";
    fixed->flags = PhraseController::Param::kFixed;
    fixed->controlKind = 19;
    fixed->texts[0] = "Groove";
    fixed->value = 3;
    PhraseController::Param* automated = controller.AddParam(-1);
    automated->key = "automated";
    // Kind 32 makes SlotBytes store the format string; displayFlags, set below, has no place in
    // its chunk.
    automated->controlKind = 32;
    automated->format = "#1,#2,#3";
    automated->displayFlags = 0x39;
    automated->curve.InsertPoint(0, 0.25f, 1.0f, 0, false);
    automated->curve.InsertPoint(512, 0.75f, 1.0f, 0, false);
}

PhraseNoteList TestPattern()
{
    PhraseNoteList pattern(512);
    pattern.AppendEvent(PhraseNoteEvent(0, 128, 60, 255));
    pattern.AppendEvent(PhraseNoteEvent(256, 64, 60, 253));
    return pattern;
}
