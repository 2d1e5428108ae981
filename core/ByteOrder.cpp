// Array byte swap (the single-value swaps are inline in the header).
#include "core/ByteOrder.h"

void ByteSwap16Array(const uint16* source, uint16* destination, int64 count)
{
    if (source == nullptr || destination == nullptr)
        return;
    for (int64 i = 0; i < count; ++i)
        destination[i] = ByteSwap16(source[i]);
}
