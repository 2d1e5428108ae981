// Time in microseconds: the wall clock since 1601-01-01 UTC, sleeping, a seconds counter
// since first use, and the atomic counters reference counts use.
#pragma once

#include "core/Types.h"

// Microseconds between 1601-01-01 and 1970-01-01, both 00:00 UTC.
constexpr int64 kUnixEpochInSystemTime = 11644473600000000LL;

// Microseconds since 1601-01-01 00:00 UTC.
int64 SystemTime();

// Sleeps microseconds / 1000 whole milliseconds; under 1000 it only yields. Answers 0.
status_t Snooze(int64 microseconds);
// Sleeps until a SystemTime; a time in the past returns at once. Answers 0.
status_t SleepUntil(int64 time);

// Seconds since the first call, which answers 0.0. Thread-safe.
double ElapsedSeconds();
// The next ElapsedSeconds starts again at 0.0.
void ResetElapsedSeconds();

// Sequentially consistent; they answer the new value.
int32 AtomicIncrement(int32* counter);
int32 AtomicDecrement(int32* counter);
