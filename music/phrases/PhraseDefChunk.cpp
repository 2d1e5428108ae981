// PhraseDef: the 'PDef' chunk. A generated phrase is set up from the phrase library (or as the
// "Dummy" generator) before its stored state is read into it, so it gets its generator's slots.
#include "core/PBuffer.h"
#include "core/Saturate.h"
#include "music/generators/bodies/DummyGenerator.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/phrases/PhraseChunkGuards.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseLookups.h"

namespace {

// The content word: bit 0 the notes follow, bit 1 the rhythm settings.
constexpr int16 kContentNotes = 0x1;
constexpr int16 kContentRhythmSettings = 0x2;
// The trailer word: bit 0 the tags follow (always), bit 1 the curve set.
constexpr int16 kTrailerTags = 0x1;
constexpr int16 kTrailerCurves = 0x2;
// Version 1 kept twenty words of its own after the rhythm part.
constexpr int32 kVersion1Words = 20;
// A 'PhNo' block's tag and version.
constexpr int32 kMinimumEventBytes = 8;

// The phrase library's names of generators older chunks name otherwise.
PString libraryGeneratorName(const PString& stored)
{
    if (stored.Equals("Melody Editor"))
        return PString("Motive Generator");
    if (stored.Equals("Markov Generator"))
        return PString("MIDI Transformer");
    return stored;
}

PString currentRhythmGeneratorName(const PString& stored)
{
    if (stored.Equals("Simple Intervals"))
        return PString("Simple Divisions");
    if (stored.Equals("Toggle Intervals"))
        return PString("Toggle Divisions");
    if (stored.Equals("Bass Rhythm"))
        return PString("Retro Rhythm");
    return stored;
}

// The "Simple Divisions" division an old "Simple Intervals" interval choice stands for.
constexpr float kIntervalToDivision[] = {19, 1, 3, 6, 9, 12, 15, 18, 8, 8, 11, 11, 14, 14};
constexpr int32 kIntervalChoices = int32(sizeof(kIntervalToDivision) / sizeof(kIntervalToDivision[0]));

void convertSimpleIntervals(PhraseController& rhythm)
{
    if (rhythm.CountParams() == 0)
        return;
    int32 choice = TruncateToInt32(rhythm.GetParamFixedValue(0));
    choice = choice < 0 ? 0 : (choice >= kIntervalChoices ? kIntervalChoices - 1 : choice);
    rhythm.SetParamValue(0, kIntervalToDivision[choice]);
}

} // namespace

status_t PhraseDef::Write(PBuffer& buffer) const
{
    buffer.AddInt32(int32(kChunkTag));
    buffer.AddUInt8(kChunkVersion);
    buffer.AddString(name);
    buffer.AddString(group);
    buffer.AddInt32(length);
    buffer.AddUInt32(flags);
    if (IsGenerator()) {
        if (generator != nullptr)
            generator->Write(buffer);
        if ((flags & PhraseDefFlags::HasRhythm) != 0) {
            buffer.AddUInt8(rhythmGenerator != nullptr ? 1 : 0);
            if (rhythmGenerator != nullptr)
                rhythmGenerator->Write(buffer);
            else
                rhythmNotes.Write(buffer);
        }
        buffer.AddInt16(kContentNotes | kContentRhythmSettings);
        notes.Write(buffer);
        rhythmSettings.Write(buffer);
    } else if ((flags & PhraseDefFlags::AudioPhrase) != 0) {
        buffer.AddFloat(tempo);
        buffer.AddString(audioName);
    } else {
        notes.Write(buffer);
    }
    const bool withCurves = curves != nullptr && !curves->IsEmpty();
    buffer.AddInt16(withCurves ? kTrailerTags | kTrailerCurves : kTrailerTags);
    buffer.AddString(tags);
    if (withCurves)
        curves->Write(buffer);
    return P_OK;
}

status_t PhraseDef::Read(PBuffer& buffer)
{
    const PhraseChunkNesting nesting;
    uint8 version = 0;
    if (nesting.TooDeep() || !ReadChunkHead(buffer, kChunkTag, version) || (version != 1 && version != 2))
        return P_ERROR;
    // What an earlier state held belongs to this definition and goes.
    generator.reset();
    rhythmGenerator.reset();
    curves.reset();
    notes.Clear();
    rhythmNotes.Clear();
    PString readName;
    buffer.ReadString(readName).ReadString(group);
    buffer.ReadInt32(length).ReadUInt32(flags);
    name = readName;

    status_t status = P_OK;
    if (IsGenerator())
        status = readGenerated(buffer, version, readName);
    else if ((flags & PhraseDefFlags::AudioPhrase) != 0)
        buffer.ReadFloat(tempo).ReadString(audioName);
    else
        status = readPlainNotes(buffer);
    if (status != P_OK)
        return status;
    if (notes.len == 0 && length > 0)
        notes.len = length;

    // Curves come from the chunk alone, not from a library record taken over above.
    curves.reset();
    int16 trailer = 0;
    buffer.ReadInt16(trailer);
    if ((trailer & kTrailerTags) != 0)
        buffer.ReadString(tags);
    if ((trailer & kTrailerCurves) != 0) {
        curves = std::make_unique<MIDICCCurveSet>();
        curves->Read(buffer);
    }
    return P_OK;
}

status_t PhraseDef::readGenerated(PBuffer& buffer, uint8 version, const PString& storedName)
{
    PString readName = storedName;
    const PString generatorName = PeekChunkName(buffer);
    if (readName.IsEmpty() || readName.Equals("Dummy") || generatorName.Equals("Dummy")) {
        if (readName.IsEmpty() || readName.Equals("Dummy"))
            readName = "Dummy";
        generator = std::make_unique<PhraseController>();
        InitializeDummyGenerator(generator.get());
    } else {
        const PString32 readGroup = group;
        const int32 readLength = length;
        const uint32 readFlags = flags;
        const int32 notesLength = notes.len;
        const int32 rhythmLength = rhythmNotes.len;
        if (LoadLibraryPhrase(libraryGeneratorName(generatorName).String(), kGeneratorGroup, this) != P_OK)
            return P_ERROR;
        // The record gives the generators; what it stored of itself does not survive.
        group = readGroup;
        length = readLength;
        flags = readFlags;
        notes.Clear();
        notes.len = notesLength;
        rhythmNotes.Clear();
        rhythmNotes.len = rhythmLength;
    }
    name = readName;
    if (generator == nullptr)
        generator = std::make_unique<PhraseController>();
    if (generator->Read(buffer) != P_OK)
        return P_ERROR;
    if ((flags & PhraseDefFlags::HasRhythm) != 0 && readRhythmPart(buffer) != P_OK)
        return P_ERROR;
    if (version == 1) {
        for (int32 i = 0; i < kVersion1Words && buffer.Remaining() > 0; ++i) {
            int32 unused = 0;
            buffer.ReadInt32(unused);
        }
    }
    int16 content = 0;
    buffer.ReadInt16(content);
    if ((content & kContentNotes) != 0) {
        notes.Read(buffer);
        if (notes.len == 0 && length > 0)
            notes.len = length;
    } else {
        flags |= PhraseDefFlags::NeedsRegeneration;
    }
    if ((content & kContentRhythmSettings) != 0)
        rhythmSettings.Read(buffer);
    return P_OK;
}

status_t PhraseDef::readRhythmPart(PBuffer& buffer)
{
    uint8 hasGenerator = 0;
    buffer.ReadUInt8(hasGenerator);
    if (hasGenerator == 0) {
        rhythmNotes.Read(buffer);
        return P_OK;
    }
    const PString storedName = PeekChunkName(buffer);
    const PString rhythmName = currentRhythmGeneratorName(storedName);
    if (rhythmName.EqualsIgnoreCase(PString("Manual Editing"))) {
        // Defined afresh, so that a library rhythm generator's slots are not added twice.
        if (rhythmGenerator == nullptr)
            rhythmGenerator = std::make_unique<PhraseController>();
        else
            *rhythmGenerator = PhraseController();
        InitializeManualEditing(rhythmGenerator.get(), nullptr);
    } else {
        rhythmGenerator = std::make_unique<PhraseController>();
        if (const PhraseController* generatorTemplate = FindGeneratorController(rhythmName.String()))
            *rhythmGenerator = *generatorTemplate;
    }
    if (rhythmGenerator->Read(buffer) != P_OK)
        return P_ERROR;
    if (storedName.Equals("Simple Intervals"))
        convertSimpleIntervals(*rhythmGenerator);
    return P_OK;
}

status_t PhraseDef::readPlainNotes(PBuffer& buffer)
{
    const int32 start = buffer.Position();
    int32 first = 0;
    buffer.ReadInt32(first);
    if (uint32(first) == PhraseNoteList::kChunkTag) {
        buffer.SetPosition(start);
        return notes.Read(buffer) == P_OK ? P_OK : P_ERROR;
    }
    // The older form: an event count and that many 'PhNo' blocks.
    const int32 count = first < 0 ? 0 : first;
    if (!CountFitsBuffer(count, buffer, kMinimumEventBytes))
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent event;
        if (event.Read(buffer) == P_OK)
            notes.AppendEvent(event);
    }
    notes.len = length;
    return P_OK;
}
