// RecordArena: the memory of library records and their tag lists. A library load makes
// tens of thousands of them in a row; taking them one after the other from 64 KiB blocks
// costs a pointer bump instead of a malloc each and keeps a record beside its tag list.
// Each block counts its live objects and goes back to the heap when the last one is
// freed, so records can be freed one by one, in any order and on any thread. Each thread
// bumps through a block of its own: allocation takes no lock.
#pragma once

#include <cstddef>

#include "core/Types.h"

namespace RecordArena {

// Memory for one object (never null; throws std::bad_alloc).
void* Allocate(size_t size);
// Frees what Allocate gave (null does nothing).
void Free(void* object);
// Blocks not yet given back (the tests' view).
int64 CountBlocks();
// Gives up the calling thread's current block (it goes back once its objects are freed);
// a thread does so when it ends.
void ReleaseThreadBlock();

} // namespace RecordArena
