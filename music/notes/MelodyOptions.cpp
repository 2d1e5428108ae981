// MelodyOptions: the defaults, the chord lookup, the chunk 'MelO' and the randomiser. The chunk
// is the tag, the version, the three probabilities, spare, the contour mode, the two seed
// words, the scale size, the start degrees, the chord flags, three reserved words, the leap
// table size and the up, down and degree weights.
#include "music/notes/MelodyOptions.h"

#include <algorithm>

#include "music/notes/RecordHeader.h"


namespace {

constexpr int32 kReservedWords = 3;
constexpr float kDefaultLeapWeights[MelodyOptions::kLeapSizes] = {1.0f, 0.6f, 0.2f};
constexpr float kDefaultDegreeWeights[MelodyOptions::kDegrees] = {
    1.0f, 0.5f, 0.9f, 0.5f, 1.0f, 0.6f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f};
// Randomize(1) draws repeat and return chances below this and keeps leaps of up to 2 to 6
// steps.
constexpr float kHighestDrawnRepeatChance = 0.7f;
constexpr int32 kDrawnLeapEntries = 6;

// Reads n stored floats into a table of kLeapSizes, dropping the ones it has no room for.
void readLeapTable(PBuffer& buffer, float* table, int32 stored)
{
    for (int32 i = 0; i < stored; ++i) {
        float value = 0.0f;
        buffer.ReadFloat(value);
        if (i < MelodyOptions::kLeapSizes)
            table[i] = value;
    }
}

} // namespace

MelodyOptions::MelodyOptions()
{
    std::copy(std::begin(kDefaultLeapWeights), std::end(kDefaultLeapWeights), upLeapWeights);
    std::copy(std::begin(kDefaultLeapWeights), std::end(kDefaultLeapWeights), downLeapWeights);
    std::copy(std::begin(kDefaultDegreeWeights), std::end(kDefaultDegreeWeights), degreeWeights);
}

const TArray<int16>* MelodyOptions::GetChordTonesAt(int32 tick, int16* root) const
{
    if (chordSpans == nullptr)
        return nullptr;
    if (chordSpans->IsEmpty()) {
        if (root != nullptr)
            *root = 0;
        return nullptr;
    }
    const MelodyChordSpan* found = &(*chordSpans)[chordSpans->Count() - 1];
    for (const MelodyChordSpan& span : *chordSpans) {
        if (span.start <= tick && int64(tick) < int64(span.start) + span.length) {
            found = &span;
            break;
        }
    }
    if (root != nullptr)
        *root = PackMelodyPitch(found->rootDegree, found->rootAlteration);
    return &found->tones;
}

void MelodyOptions::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kChunkTag).AddInt32(kChunkVersion);
    buffer.AddFloat(stepProbability).AddFloat(repeatProbability).AddFloat(returnProbability);
    buffer.AddInt32(spare).AddInt32(contourMode).AddUInt64(seed.s0).AddUInt64(seed.s1);
    buffer.AddInt32(scaleSize).AddInt32(startDegreeMask).AddInt32(chordFlags);
    for (int32 i = 0; i < kReservedWords; ++i)
        buffer.AddInt32(0);
    buffer.AddInt32(kLeapSizes);
    for (float weight : upLeapWeights)
        buffer.AddFloat(weight);
    for (float weight : downLeapWeights)
        buffer.AddFloat(weight);
    for (float weight : degreeWeights)
        buffer.AddFloat(weight);
}

status_t MelodyOptions::Read(PBuffer& buffer)
{
    const int32 version = ReadRecordVersion(buffer, kChunkTag, 1, kChunkVersion);
    if (version < 0)
        return P_ERROR;
    // Read into a copy, taken over only when the whole chunk is accepted.
    MelodyOptions read(*this);
    buffer.ReadFloat(read.stepProbability).ReadFloat(read.repeatProbability).ReadFloat(read.returnProbability);
    buffer.ReadInt32(read.spare).ReadInt32(read.contourMode);
    if (version == 1) {
        uint32 high = 0;
        uint32 low = 0;
        buffer.ReadUInt32(high).ReadUInt32(low);
        read.seed.s0 = read.seed.s1 = uint64(high) << 32 | low;
    } else {
        buffer.ReadUInt64(read.seed.s0).ReadUInt64(read.seed.s1);
    }
    buffer.ReadInt32(read.scaleSize).ReadInt32(read.startDegreeMask).ReadInt32(read.chordFlags);
    if (read.chordFlags == 0)
        read.chordFlags = kDefaultChordFlags;
    int32 reserved = 0;
    for (int32 i = 0; i < kReservedWords; ++i)
        buffer.ReadInt32(reserved);
    int32 leapSizes = 0;
    buffer.ReadInt32(leapSizes);
    // Two tables of that many floats must fit in what is left.
    if (leapSizes <= 0 || leapSizes > buffer.Remaining() / int32(2 * sizeof(float)))
        return P_ERROR;
    readLeapTable(buffer, read.upLeapWeights, leapSizes);
    readLeapTable(buffer, read.downLeapWeights, leapSizes);
    for (float& weight : read.degreeWeights)
        buffer.ReadFloat(weight);
    *this = read;
    return P_OK;
}

void MelodyOptions::Randomize(float amount)
{
    if (amount >= 1.0f) {
        stepProbability = RandomFloat(0.0f, 1.0f, &random);
        repeatProbability = RandomFloat(0.0f, kHighestDrawnRepeatChance, &random);
        returnProbability = RandomFloat(0.0f, kHighestDrawnRepeatChance, &random);
        // Below a sum of 1 the larger chance takes up the rest.
        if (repeatProbability + returnProbability < 1.0f) {
            float& larger = repeatProbability >= returnProbability ? repeatProbability : returnProbability;
            const float smaller = std::min(repeatProbability, returnProbability);
            larger = 1.0f - smaller;
        }
        contourMode = int32(RandomFloat(0.0f, kHighestContourMode + 0.99f, &random));
        for (int32 i = 0; i < kDrawnLeapEntries; ++i)
            upLeapWeights[i] = RandomFloat(0.0f, 1.0f, &random);
        for (int32 i = 0; i < kDrawnLeapEntries; ++i)
            downLeapWeights[i] = RandomFloat(0.0f, 1.0f, &random);
        // Leaps of up to h - 1 steps upward (l - 1 downward) keep a weight.
        const int32 h = int32(RandomFloat(3.0f, 7.99f, &random));
        const int32 l = int32(RandomFloat(3.0f, 7.99f, &random));
        std::fill(upLeapWeights + (h - 2), upLeapWeights + kLeapSizes, 0.0f);
        std::fill(downLeapWeights + (l - 2), downLeapWeights + kLeapSizes, 0.0f);
        return;
    }
    stepProbability = RandomAround(stepProbability, amount, 0.0f, 1.0f, &random);
    repeatProbability = RandomAround(repeatProbability, amount, 0.0f, 1.0f, &random);
    returnProbability = RandomAround(returnProbability, amount, 0.0f, 1.0f, &random);
    contourMode = int32(RandomAround(float(contourMode), amount, 0.0f, float(kHighestContourMode), &random));
    for (float& weight : upLeapWeights)
        weight = RandomAround(weight, amount, 0.0f, 1.0f, &random);
    for (float& weight : downLeapWeights)
        weight = RandomAround(weight, amount, 0.0f, 1.0f, &random);
}
