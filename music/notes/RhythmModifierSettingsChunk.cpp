// RhythmModifierSettings: the '!rhy' chunk, every field at its own width in the order of the
// record (accentOther not stored), ending in a 16-bit zero word. One field list serves both
// directions so that writing and reading cannot drift apart.
#include "core/PBuffer.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

struct FieldWriter {
    PBuffer& buffer;
    void operator()(uint8 value) { buffer.AddUInt8(value); }
    void operator()(int32 value) { buffer.AddInt32(value); }
    void operator()(uint32 value) { buffer.AddInt32(int32(value)); }
    void operator()(float value) { buffer.AddFloat(value); }
    void operator()(const rnd_context& state) { state.Archive(buffer); }
};

struct FieldReader {
    PBuffer& buffer;
    void operator()(uint8& value) { buffer.ReadUInt8(value); }
    void operator()(int32& value) { buffer.ReadInt32(value); }
    void operator()(uint32& value) { buffer.ReadUInt32(value); }
    void operator()(float& value) { buffer.ReadFloat(value); }
    void operator()(rnd_context& state) { state.Unarchive(buffer); }
};

// Settings is the record, const for writing.
template <typename Settings, typename Exchange>
void exchangeFields(Settings& s, Exchange&& field)
{
    field(s.offsetMode);
    field(s.keepPreNoteRest);
    field(s.applyToFirstNote);
    field(s.spareFlag1);

    field(s.randomOffsetAmount);
    field(s.randomOffsetRandom);
    field(s.randomOffsetMax);
    field(s.randomOffsetDirection);
    field(s.randomOffsetSnap);

    field(s.durationOffsetAmount);
    field(s.durationOffsetRandom);
    field(s.leftOffsets);
    field(s.rightOffsets);
    field(s.lengthAdjustFollowing);
    field(s.spareFlag2);

    field(s.lengthAmount);
    field(s.lengthRandom);
    field(s.lengthOffset);
    field(s.lengthSnap);
    field(s.lengthMode);
    field(s.restAdjustFollowing);
    field(s.spareFlag3);

    field(s.restAmount);
    field(s.restRandom);
    field(s.restOffset);
    field(s.restSnap);
    field(s.restMode);

    field(s.setRestAmount);
    field(s.setRestRandom);
    field(s.restChoices);

    field(s.breakAmount);
    field(s.breakRandom);
    field(s.breakDivision);
    field(s.breakOrder);

    field(s.joinAmount);
    field(s.joinRandom);
    field(s.joinOrder);

    field(s.swing);
    field(s.swingPeriod);
    field(s.accentQuarter);
    field(s.accentEighth);
    field(s.accentSixteenth);
    field(s.humanizeTiming);
    field(s.humanizeLength);
    field(s.humanizeVelocity);
    field(s.humanizeRandom);
}

} // namespace

void RhythmModifierSettings::Write(PBuffer& buffer) const
{
    buffer.AddInt32(kChunkTag).AddInt32(kChunkVersion);
    exchangeFields(*this, FieldWriter{buffer});
    buffer.AddUInt16(0);
}

status_t RhythmModifierSettings::Read(PBuffer& buffer)
{
    // Past the end both read as 0: no chunk at all fails on its tag.
    int32 tag = 0;
    int32 version = 0;
    buffer.ReadInt32(tag);
    if (tag != kChunkTag)
        return -1;
    buffer.ReadInt32(version);
    if (version != kChunkVersion)
        return -1;
    exchangeFields(*this, FieldReader{buffer});
    uint16 endWord = 0;
    buffer.ReadUInt16(endWord);
    return 0;
}
