// The process's freed memory given back to the system.
#pragma once

namespace platform {

// Returns the pages of the heap that hold only freed blocks to the system, so that the
// resident size falls after a large structure went (a big folder's queued jobs). Costs a
// walk over the heap's free blocks: call it after such work, not in a loop.
void ReturnFreedMemory();

} // namespace platform
