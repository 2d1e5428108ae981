// StringSum32 and PString::Sum32.
#include "core/StringSum32.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/PString.h"

uint32 StringSum32(const char* text)
{
    if (text == nullptr)
        return 0;
    const auto* bytes = reinterpret_cast<const uint8*>(text);
    const size_t length = std::strlen(text);
    uint32 sum = 0;
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
        sum += ReadLittleEndian32(bytes + i);
    // The one to three bytes left over are packed low byte first: "abcde" adds 0x64636261 for the
    // whole word and 0x65 for the tail, giving 0x646362C6.
    uint32 tail = 0;
    for (size_t shift = 0; i < length; ++i, shift += 8)
        tail |= uint32(bytes[i]) << shift;
    return sum + tail;
}

uint32 PString::Sum32() const
{
    return StringSum32(String());
}
