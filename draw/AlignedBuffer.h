// A block of 8-byte elements whose first element sits on a chosen power-of-two boundary;
// the owner releases it (it has no destructor so records can hold it by value).
#pragma once

#include "core/Types.h"

struct AlignedBuffer
{
    void* raw = nullptr;        // what the allocator returned; the one pointer to free
    double* data = nullptr;     // first element, inside raw
    int32 capacity = 0;         // elements
    int32 alignment = 0;        // bytes; 0 = the allocator's own

    // Does not free a block already held. A refused allocation leaves the buffer empty
    // (null pointers, capacity 0) rather than claiming elements it does not have.
    void Allocate(int32 count, int32 alignmentBytes);
    void Release();
};
