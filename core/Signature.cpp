// Signature: stored form, texts, denominator codes, the tick measures and bar lines.
#include "core/Signature.h"

#include "core/PBuffer.h"
#include "core/PString.h"
#include "core/Saturate.h"

bool Signature::IsValid() const
{
    if (numerator < 1 || numerator > 16)
        return false;
    switch (denominator) {
    case 1: case 2: case 4: case 8: case 16:
        return true;
    default:
        return false;
    }
}

void Signature::Write(PBuffer& buffer) const
{
    // Any negative denominator is stored as 0xFF, which Read turns into -1. A 4/4 signature gives
    // the word 0x01000404.
    const uint32 denominatorByte = denominator < 0 ? 0xFF : uint32(denominator);
    buffer.AddUInt32(uint32(uint8(numerator)) | denominatorByte << 8 | uint32(kStoredMarker) << 24);
}

status_t Signature::Read(PBuffer& buffer)
{
    uint32 word = 0;
    buffer.ReadUInt32(word);
    // A word of 0, as read past the end, has no marker and is refused here before either field is
    // assigned.
    if ((word >> 24) != kStoredMarker)
        return P_ERROR;
    numerator = int8(uint8(word));
    denominator = int8(uint8(word >> 8));
    return P_OK;
}

void Signature::ToText(PString& text) const
{
    text = IsValid() ? PString::Format("%d/%d", numerator, denominator) : PString("-/-");
}

void Signature::NumeratorText(PString& text) const
{
    text = IsValid() ? PString::Format("%d", numerator) : PString("-");
}

void Signature::DenominatorText(PString& text) const
{
    text = IsValid() ? PString::Format("%d", denominator) : PString("-");
}

// Looks at the denominator alone, so 32 has a code here although IsValid refuses it.
int32 Signature::GetDenominatorCode() const
{
    switch (denominator) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    default: return 2;
    }
}

int32 Signature::GetDenominatorTicks() const
{
    // IsValid lets through only powers of two up to 16, so the division is exact and never by
    // zero: 8 gives 128.
    return IsValid() ? 1024 / denominator : 256;
}

int32 Signature::GetTicksPerBar() const
{
    return IsValid() ? numerator * GetDenominatorTicks() : 256;
}

int32 Signature::RoundToBar(Signature signature, int32 position, int32 origin)
{
    if (!signature.IsValid())
        return origin;
    const int64 bar = signature.GetTicksPerBar();
    // The division drops the part bar, in 64 bits so that the subtraction cannot overflow. In 4/4
    // a bar is 1024 ticks: position 2500 from origin 100 gives 2400 / 1024 = 2 bars, and the
    // result is 2148.
    const int64 bars = (int64(position) - origin) / bar;
    return SaturateToInt32(origin + bars * bar);
}

int32 LowestFlagIndex(uint32 flags)
{
    for (int32 index = 0; index < 4; ++index) {
        if (flags & (1u << index))
            return index;
    }
    return -1;
}
