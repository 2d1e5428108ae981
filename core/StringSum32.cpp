// StringSum32 and PString::Sum32.
#include "core/StringSum32.h"

#include "core/PString.h"

uint32 StringSum32(const char* text)
{
    if (text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    uint32 sum = 0;
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
        sum += ReadLittleEndian32(text + i);
    switch (length - i) {
    case 3:
        sum += ReadLittleEndian24(text + i);
        break;
    case 2:
        sum += ReadLittleEndian16(text + i);
        break;
    case 1:
        sum += ReadLittleEndian8(text + i);
        break;
    default:
        break;
    }
    return sum;
}

uint32 PString::Sum32() const
{
    return StringSum32(String());
}
