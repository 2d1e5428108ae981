// Track: the 'trki' record of the generation settings, 4-byte aligned inside the 'trak'
// record, with a length field patched once the record is written.
#include <cmath>
#include <cstring>
#include <memory>

#include "core/PBuffer.h"
#include "music/song/track/Track.h"

namespace {

constexpr char kGenerationTag[4] = {'t', 'r', 'k', 'i'};
constexpr int32 kGenerationVersion = 1;
// As in the 'trak' record: no listed record is shorter.
constexpr int32 kSmallestRecord = 5;
constexpr int32 kReservedTextCapacity = 17;

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: 13 becomes 16, and 16
// stays.
int32 alignedUp(int32 position)
{
    return (position + 3) & ~3;
}

// Zero bytes up to the next multiple of 4.
void padToFour(PBuffer& out)
{
    while (out.Position() % 4 != 0)
        out.AddUInt8(0);
}

// Rejects a negative count and one the remaining bytes cannot hold: with 100 bytes left, at most
// 20 records pass. This bounds the reading loops before anything is built.
bool readCount(PBuffer& in, int32& count)
{
    count = 0;
    in.ReadInt32(count);
    return count >= 0 && count <= in.Remaining() / kSmallestRecord;
}

} // namespace

// The order of fields must match ReadGenerationRecord exactly, since nothing but position
// identifies them. Constant zeros fill reserved places, which the reader reads and drops.
status_t Track::WriteGenerationRecord(PBuffer& out)
{
    padToFour(out);
    const int32 lengthPosition = out.Position();
    // Holds the place of the length until the end is known.
    out.AddInt32(0);
    out.AddData(kGenerationTag, 4);
    out.AddInt32(kGenerationVersion).AddInt32(generationMode).AddInt32(0);
    out.AddInt32(phraseCount).AddInt32(formIndex).AddInt32(rhythmCount).AddInt32(variationCount);
    out.AddFloat(variationDensity).AddInt32(autoTransposeMode).AddString(formText).AddFloat(0.0f);
    out.AddInt32(instanceMode).AddInt32(0).AddInt32(0).AddInt32(0);
    out.AddInt32(harmonizeMode).AddString(harmonizeRule);
    out.AddInt32(harmonizeSectioning).AddInt32(harmonizeVariation).AddInt32(harmonizeSevenths);
    out.AddInt32(harmonizeSeventhsAlt).AddInt32(harmonizeSpare).AddInt32(harmonizeOptions);
    out.AddInt32(harmonizeOptionsExtra);
    out.AddInt32(distributeVariations).AddInt32(rhythmMappingMode).AddInt32(keepVariationOrder);
    out.AddInt32(keepDrawOrder).AddInt32(randomPhraseChoice).AddInt32(consumePhrases);
    out.AddCString("");
    // The three counts precede all the lists, so the reader can check them before it gives up its
    // old pools.
    out.AddInt32(generationPhrases.Count()).AddInt32(generationDefs.Count()).AddInt32(generationControllers.Count());
    for (const PhraseInstance* phrase : generationPhrases)
        phrase->Write(out);
    for (const PhraseDef* definition : generationDefs)
        definition->Write(out);
    for (const PhraseController* controller : generationControllers)
        controller->Write(out);
    padToFour(out);
    const int32 end = out.Position();
    out.SetPosition(lengthPosition);
    // The length covers its own field, the tag and the closing padding: a record from 100 to 240
    // stores 140. The position then returns to the end so that later data follows the record.
    out.AddInt32(end - lengthPosition);
    out.SetPosition(end);
    return P_OK;
}

// Settings go straight into the track as they are read, so an error after the version check can
// leave some of them changed. The old pools are kept until the counts have passed.
status_t Track::ReadGenerationRecord(PBuffer& in)
{
    const int32 start = alignedUp(in.Position());
    // Needs 8 bytes, for the length and the tag, before the tag is compared.
    if (start < in.Position() || int64(start) + 8 > in.Size())
        return P_ERROR;
    // Compared in place, so the position of the buffer has not moved when another record is found
    // here.
    if (std::memcmp(in.Data() + start + 4, kGenerationTag, 4) != 0)
        return P_ERROR;
    in.SetPosition(start + 8);
    int32 version = 0;
    int32 reserved = 0;
    float reservedValue = 0.0f;
    in.ReadInt32(version);
    if (version != kGenerationVersion)
        return P_ERROR;
    in.ReadInt32(generationMode).ReadInt32(reserved);
    in.ReadInt32(phraseCount).ReadInt32(formIndex).ReadInt32(rhythmCount).ReadInt32(variationCount);
    float density = 0.0f;
    in.ReadFloat(density);
    // A NaN or an infinity from the stored data becomes 0.5 and does not reach the track.
    variationDensity = std::isfinite(density) ? density : 0.5f;
    in.ReadInt32(autoTransposeMode).ReadString(formText).ReadFloat(reservedValue);
    in.ReadInt32(instanceMode).ReadInt32(reserved).ReadInt32(reserved).ReadInt32(reserved);
    in.ReadInt32(harmonizeMode).ReadString(harmonizeRule);
    in.ReadInt32(harmonizeSectioning).ReadInt32(harmonizeVariation).ReadInt32(harmonizeSevenths);
    in.ReadInt32(harmonizeSeventhsAlt).ReadInt32(harmonizeSpare).ReadInt32(harmonizeOptions);
    in.ReadInt32(harmonizeOptionsExtra);
    in.ReadInt32(distributeVariations).ReadInt32(rhythmMappingMode).ReadInt32(keepVariationOrder);
    in.ReadInt32(keepDrawOrder).ReadInt32(randomPhraseChoice).ReadInt32(consumePhrases);
    char reservedText[kReservedTextCapacity];
    in.ReadString(reservedText, kReservedTextCapacity);
    int32 phraseTotal = 0;
    int32 definitionTotal = 0;
    int32 controllerTotal = 0;
    if (!readCount(in, phraseTotal) || !readCount(in, definitionTotal) || !readCount(in, controllerTotal))
        return P_ERROR;
    // The three lists together must fit the bytes left as well.
    if (int64(phraseTotal) + definitionTotal + controllerTotal > in.Remaining() / kSmallestRecord)
        return P_ERROR;
    // The old pools go only now, after the counts are accepted; from here on an error leaves the
    // entries read so far.
    deleteGenerationPools();
    for (int32 i = 0; i < phraseTotal; ++i) {
        // Held by a unique_ptr until the read succeeds, so a failed phrase is freed; release then
        // hands it to the pool.
        auto phrase = std::make_unique<PhraseInstance>(nullptr);
        if (phrase->Read(in) != P_OK)
            return P_ERROR;
        // Pool phrases are added to the list directly, so their track is set by hand.
        phrase->track = this;
        generationPhrases.Add(phrase.release());
    }
    for (int32 i = 0; i < definitionTotal; ++i) {
        auto definition = std::make_unique<PhraseDef>();
        if (definition->Read(in) != P_OK)
            return P_ERROR;
        generationDefs.Add(definition.release());
    }
    for (int32 i = 0; i < controllerTotal; ++i) {
        PhraseController* controller = PhraseController::Create(nullptr, in);
        if (controller == nullptr)
            return P_ERROR;
        generationControllers.Add(controller);
    }
    // Skips the closing padding, so the next read starts where the writer ended.
    in.SetPosition(alignedUp(in.Position()));
    return P_OK;
}
