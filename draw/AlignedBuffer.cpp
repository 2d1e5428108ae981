// Aligned blocks of doubles over the C allocator.
#include "draw/AlignedBuffer.h"

#include <cstdint>
#include <cstdlib>

void AlignedBuffer::Allocate(int32 count, int32 alignmentBytes)
{
    if (count < 0)
        count = 0;
    if (alignmentBytes < 0)
        alignmentBytes = 0;
    size_t bytes = size_t(count) * sizeof(double) + size_t(alignmentBytes);
    raw = std::malloc(bytes > 0 ? bytes : 1);
    if (raw == nullptr)
    {
        data = nullptr;
        capacity = 0;
        alignment = 0;
        return;
    }
    if (alignmentBytes == 0)
        data = static_cast<double*>(raw);
    else
    {
        // Always advance at least one byte, so the step is 1 .. alignment bytes.
        uintptr_t address = reinterpret_cast<uintptr_t>(raw);
        address = (address / uintptr_t(alignmentBytes) + 1) * uintptr_t(alignmentBytes);
        data = reinterpret_cast<double*>(address);
    }
    capacity = count;
    alignment = alignmentBytes;
}

void AlignedBuffer::Release()
{
    std::free(raw);
    raw = nullptr;
    data = nullptr;
    capacity = 0;
    alignment = 0;
}
