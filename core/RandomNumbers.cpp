// xoroshiro128+ with the constants 24, 16 and 37, its unit and range draws, seeding and
// archiving.
#include "core/RandomNumbers.h"

#include <mutex>

#include "core/PBuffer.h"
#include "core/SystemTime.h"

namespace {

// Any pair but (0, 0); fixed so that draws from the process-wide state repeat per run.
// sGlobalLock guards it: objects made on worker threads seed from it.
rnd_context sGlobalState = {0x9E3779B97F4A7C15ULL, 0xD1B54A32D192ED03ULL};
std::mutex sGlobalLock;

// bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined for a 64-bit
// value.
uint64 rotateLeft(uint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

// Returns the sum of the old state words, wrapping at 64 bits, and then advances the state. From
// (1, 2) it returns 3, t is 3, and the new state is (0x1030003, 0x6000000000). A state of (0, 0)
// would stay there and give only zeros.
uint64 step(rnd_context& state)
{
    const uint64 s0 = state.s0;
    const uint64 s1 = state.s1;
    const uint64 result = s0 + s1;
    const uint64 t = s0 ^ s1;
    state.s0 = rotateLeft(s0, 24) ^ t ^ (t << 16);
    state.s1 = rotateLeft(t, 37);
    return result;
}

uint64 stepGlobal()
{
    std::lock_guard<std::mutex> lock(sGlobalLock);
    return step(sGlobalState);
}

// Only the process-wide state is locked; a state passed in is stepped without one, so threads must
// not share it unguarded.
uint64 stepStateOrGlobal(rnd_context* state)
{
    return state != nullptr ? step(*state) : stepGlobal();
}

// 31 bits fit a double exactly, so the largest answer is 2147483647 / 2147483648, just below 1.
double exactUnitFromRaw(uint64 raw)
{
    return double((raw >> 32) & 0x7FFFFFFF) * (1.0 / 2147483648.0);
}

// A float keeps 24 significant bits, so the top 64 of the 2^31 possible values round up to 1.0.
float unitFromRaw(uint64 raw)
{
    return float(exactUnitFromRaw(raw));
}

} // namespace

void rnd_context::Archive(PBuffer& target) const
{
    target.AddUInt64(s0).AddUInt64(s1);
}

void rnd_context::Unarchive(PBuffer& source)
{
    source.ReadUInt64(s0).ReadUInt64(s1);
}

uint64 RandomNext64(rnd_context* state)
{
    return stepStateOrGlobal(state);
}

uint32 RandomNext32(rnd_context* state)
{
    return uint32(stepStateOrGlobal(state) >> 32);
}

uint64 RandomUInt64()
{
    return stepGlobal();
}

uint32 RandomUInt32()
{
    return uint32(stepGlobal() >> 32);
}

float RandomUnitFloat(rnd_context* state)
{
    return unitFromRaw(stepStateOrGlobal(state));
}

double RandomDouble(rnd_context* state)
{
    return exactUnitFromRaw(stepStateOrGlobal(state));
}

float RandomUnitFloatGlobal()
{
    return unitFromRaw(stepGlobal());
}

float RandomFloat(float a, float b, rnd_context* state)
{
    return RandomUnitFloat(state) * (b - a) + a;
}

float RandomFloatWith(rnd_context* state, float a, float b)
{
    return RandomFloat(a, b, state);
}

int32 RandomInt(int32 a, int32 b, rnd_context* state)
{
    // The width is taken in 64 bits so that a range wider than int32 does not overflow.
    const float width = float(int64(b) - int64(a));
    // With a = -3, b = 3 and a draw of 0.25, 1.5 - 3 = -1.5 becomes -1.
    return int32(RandomUnitFloat(state) * width + float(a));
}

int32 RandomIntWith(rnd_context* state, int32 a, int32 b)
{
    return RandomInt(a, b, state);
}

int32 IndexFromFraction(int32 count, double fraction)
{
    // Written as a negation so that a NaN, which fails every comparison, also lands here.
    if (!(fraction >= 0))
        return 0;
    // Without this a fraction of 1.0 would give count itself, one past the last index.
    if (fraction > 0.99)
        return count - 1;
    return int32(double(count) * fraction);
}

float RandomAround(float centre, float fraction, float minimum, float maximum, rnd_context* state)
{
    // For centre 95, fraction 0.2 and limits 0 to 100, spread is 10 and the draw runs from 85 to
    // 105; whatever exceeds 100 becomes 100.
    const float spread = (maximum - minimum) * (fraction * 0.5f);
    const float low = centre - spread;
    float value = low + RandomUnitFloat(state) * ((centre + spread) - low);
    if (!(value > minimum))
        value = minimum;
    if (!(value < maximum))
        value = maximum;
    return value;
}

float RandomAroundWith(rnd_context* state, float centre, float fraction, float minimum, float maximum)
{
    return RandomAround(centre, fraction, minimum, maximum, state);
}

void RandomSeed(rnd_context* state)
{
    if (state == nullptr)
        return;
    const uint64 time = uint64(SystemTime());
    const uint64 reversed = __builtin_bswap64(time);
    // Held over both steps so that no other draw falls between them. step() is called directly
    // because stepGlobal() would lock this non-recursive mutex again.
    std::lock_guard<std::mutex> lock(sGlobalLock);
    const rnd_context first = sGlobalState;
    step(sGlobalState);
    state->s0 = reversed + first.s0 + first.s1 + time;
    const rnd_context second = sGlobalState;
    step(sGlobalState);
    // Uses the s0 just written, so the two assignments cannot change places.
    state->s1 = reversed + second.s1 + second.s0 + state->s0;
}

void CopyGlobalRandomState(rnd_context* target)
{
    if (target == nullptr)
        return;
    std::lock_guard<std::mutex> lock(sGlobalLock);
    *target = sGlobalState;
}

void SetGlobalRandomState(const rnd_context* source)
{
    if (source == nullptr)
        return;
    std::lock_guard<std::mutex> lock(sGlobalLock);
    // Putting back a state saved with CopyGlobalRandomState() makes the process-wide draws repeat
    // from that point.
    sGlobalState = *source;
}

void CopyRandomState(rnd_context* target, const rnd_context* source)
{
    if (target == nullptr)
        return;
    // Copying between two caller-held states takes no lock; only the process-wide source below
    // needs it.
    if (source != nullptr) {
        *target = *source;
        return;
    }
    std::lock_guard<std::mutex> lock(sGlobalLock);
    *target = sGlobalState;
}
