// The small pseudo-random generator (xoroshiro128+) behind every random decision: a state
// per object that needs reproducible draws, and one process-wide state used for null.
// The process-wide state takes a lock (objects made on worker threads seed from it); objects
// that draw often on worker threads keep their own.
#pragma once

#include "core/Types.h"

class PBuffer;

struct rnd_context {
    uint64 s0 = 0;
    uint64 s1 = 0;

    // s0 then s1, 8 little-endian bytes each.
    void Archive(PBuffer& target) const;
    // A word past the end of the buffer reads as 0.
    void Unarchive(PBuffer& source);
};

// Every function taking a state uses the process-wide state when it is null, and steps
// the generator exactly once.
uint64 RandomNext64(rnd_context* state);
uint32 RandomNext32(rnd_context* state);
uint64 RandomUInt64();
uint32 RandomUInt32();

// u in [0, 1]: bits 32-62 of the raw output times 2^-31, rounded to float; 1.0 happens.
float RandomUnitFloat(rnd_context* state);
// The same bits times 2^-31 as an exact double in [0, 1): never 1.0.
double RandomDouble(rnd_context* state);
float RandomUnitFloatGlobal();

// u * (b - a) + a. The integer form truncates toward zero, so it may answer b when u is
// 1.0: callers that use it as an index clamp it.
float RandomFloat(float a, float b, rnd_context* state);
float RandomFloatWith(rnd_context* state, float a, float b);
int32 RandomInt(int32 a, int32 b, rnd_context* state);
int32 RandomIntWith(rnd_context* state, int32 a, int32 b);

// An index 0..count-1 from a fraction: 0 for a fraction below 0 or not a number, count - 1
// above 0.99, else count times the fraction truncated (so a count of 0 gives 0, or -1 above 0.99).
int32 IndexFromFraction(int32 count, double fraction);

// A value within centre +- (maximum - minimum) * fraction / 2, kept in [minimum, maximum].
float RandomAround(float centre, float fraction, float minimum, float maximum, rnd_context* state);
float RandomAroundWith(rnd_context* state, float centre, float fraction, float minimum, float maximum);

// Seeds from the clock and two steps of the process-wide state, so two states seeded in
// the same microsecond still differ. Nothing for null.
void RandomSeed(rnd_context* state);

// Each does nothing when the state to write is null (or, for SetGlobalRandomState, the
// source); a null source of CopyRandomState is the process-wide state.
void CopyGlobalRandomState(rnd_context* target);
void SetGlobalRandomState(const rnd_context* source);
void CopyRandomState(rnd_context* target, const rnd_context* source);
