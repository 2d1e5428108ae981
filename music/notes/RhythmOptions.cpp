// RhythmOptions: the chunk 'RhyO' (tag, version, density, kind, parameter, the two seed words,
// the modern parameter and three reserved words), the randomiser and the note count.
#include "music/notes/RhythmOptions.h"

#include "core/Saturate.h"
#include "music/notes/RecordHeader.h"

namespace {

// Write and Read must go through the same fields in the same order, reserved words included, since
// the chunk carries no field names or sizes. Read restores seed but leaves the working state
// random alone, and that state is what Randomize draws density and parameter from. GetNoteCount
// depends on density and its arguments only.
constexpr int32 kReservedWords = 3;

} // namespace

void RhythmOptions::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kChunkTag).AddInt32(kChunkVersion).AddFloat(density).AddInt32(kind);
    buffer.AddFloat(probabilisticParameter).AddUInt64(seed.s0).AddUInt64(seed.s1).AddInt32(modernParameter);
    for (int32 i = 0; i < kReservedWords; ++i)
        buffer.AddInt32(0);
}

status_t RhythmOptions::Read(PBuffer& buffer)
{
    const int32 version = ReadRecordVersion(buffer, kChunkTag, 1, kChunkVersion);
    if (version < 0)
        return P_ERROR;
    buffer.ReadFloat(density).ReadInt32(kind).ReadFloat(probabilisticParameter);
    if (version == 1) {
        uint32 high = 0;
        uint32 low = 0;
        buffer.ReadUInt32(high).ReadUInt32(low);
        // Widening high before the shift keeps its bits: halves 1 and 2 give 0x0000000100000002 in
        // both words.
        seed.s0 = seed.s1 = uint64(high) << 32 | low;
    } else {
        buffer.ReadUInt64(seed.s0).ReadUInt64(seed.s1);
    }
    buffer.ReadInt32(modernParameter);
    int32 reserved = 0;
    for (int32 i = 0; i < kReservedWords; ++i)
        buffer.ReadInt32(reserved);
    return P_OK;
}

void RhythmOptions::Randomize(float amount)
{
    if (amount >= 1.0f) {
        density = RandomFloat(0.0f, 1.0f, &random);
        // An even choice of 15 bits of the process-wide generator, not the own state.
        const float fraction = float(RandomUInt32() & 0x7FFF) / 32768.0f;
        // Draws 16384 to 32767 give a fraction of at least 0.5 and pick the probabilistic kind; 0
        // to 16383 pick the other.
        const bool probabilistic = fraction > 0.999f || int32(2.0f * fraction) == 1;
        kind = probabilistic ? kProbabilisticRhythm : kSubdivisionRandomWeighted;
        probabilisticParameter = RandomFloat(0.0f, 1.0f, &random);
        return;
    }
    density = RandomAround(density, amount, 0.0f, 1.0f, &random);
    probabilisticParameter = RandomAround(probabilisticParameter, amount, 0.0f, 1.0f, &random);
}

int32 RhythmOptions::GetNoteCount(int32 length, int32 mode) const
{
    const int32 quarters = length >> 8;
    const int32 base = mode == 1 ? (quarters & 1) + 3 * (quarters / 2) : 2 * quarters;
    // Adding 0.5 before truncating rounds to nearest: length 1280 is 5 quarters, base 10 (7 in
    // mode 1), and density 0.2 gives 2 notes (1 in mode 1).
    const int32 count = TruncateToInt32(float(base) * density + 0.5f);
    return count < 1 ? 1 : count;
}
