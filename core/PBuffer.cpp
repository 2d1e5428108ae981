// PBuffer: storage, typed appends and bounded reads.
#include "core/PBuffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/PString.h"

PBuffer::PBuffer() = default;

PBuffer::PBuffer(const PBuffer& first, const PBuffer& second)
{
    Assign(first);
    AppendBuffer(second);
}

PBuffer::PBuffer(const PBuffer& other)
{
    Assign(other);
}

PBuffer::PBuffer(PBuffer&& other) noexcept
{
    MoveAssign(other);
}

PBuffer::PBuffer(PBuffer* sourceBlock)
{
    if (sourceBlock != nullptr)
        Uncompress(*sourceBlock, false);
}

PBuffer::~PBuffer()
{
    freeData();
}

void PBuffer::freeData()
{
    if (!fBorrowed)
        std::free(fData);
    fData = nullptr;
    fSize = 0;
    fCapacity = 0;
    fPosition = 0;
    fBorrowed = false;
}

PBuffer& PBuffer::Assign(const PBuffer& other)
{
    if (&other == this) {
        // Taking ownership of a view of borrowed memory.
        if (fBorrowed && fData != nullptr) {
            const PBuffer view(*this);
            Assign(view);
        }
        return *this;
    }
    if (other.fData == nullptr) {
        freeData();
        return *this;
    }
    const int32 size = other.fSize > 0 ? other.fSize : 0;
    auto* data = static_cast<uint8*>(std::malloc(size_t(size > 0 ? size : 1)));
    if (data == nullptr)
        return *this;
    if (size > 0)
        std::memcpy(data, other.fData, size_t(size));
    freeData();
    fData = data;
    fSize = size;
    fCapacity = size > 0 ? size : 1;
    fPosition = other.fPosition;
    return *this;
}

PBuffer& PBuffer::MoveAssign(PBuffer& other)
{
    if (&other == this)
        return *this;
    freeData();
    fData = other.fData;
    fSize = other.fSize;
    fCapacity = other.fCapacity;
    fPosition = other.fPosition;
    fBorrowed = other.fBorrowed;
    other.fData = nullptr;
    other.fBorrowed = false;
    other.freeData();
    return *this;
}

PBuffer& PBuffer::SetView(const void* data, int32 size)
{
    freeData();
    fData = static_cast<uint8*>(const_cast<void*>(data));
    fSize = data != nullptr && size > 0 ? size : 0;
    fCapacity = fSize;
    fBorrowed = true;
    return *this;
}

status_t PBuffer::Reserve(int32 count, int32 step)
{
    if (count < 0 || step < 0)
        return P_ERROR;
    if (count == 0) {
        if (fData == nullptr) {
            fData = static_cast<uint8*>(std::malloc(1));
            if (fData == nullptr)
                return P_ERROR;
            fCapacity = 1;
            fBorrowed = false;
        }
        fSize = 0;
        fPosition = 0;
        return P_OK;
    }
    if (fData != nullptr && fSize >= count)
        return P_OK;
    if (count > INT32_MAX - step)
        return P_ERROR;
    const int32 newSize = count + step;
    if (fData != nullptr && !fBorrowed && fCapacity >= newSize) {
        std::memset(fData + fSize, 0, size_t(newSize - fSize));
        fSize = newSize;
        return P_OK;
    }
    auto* data = static_cast<uint8*>(std::malloc(size_t(newSize)));
    if (data == nullptr)
        return P_ERROR;
    const int32 kept = fData != nullptr ? fSize : 0;
    if (kept > 0)
        std::memcpy(data, fData, size_t(kept));
    std::memset(data + kept, 0, size_t(newSize - kept));
    if (fData == nullptr)
        fPosition = 0;
    if (!fBorrowed)
        std::free(fData);
    fData = data;
    fSize = newSize;
    fCapacity = newSize;
    fBorrowed = false;
    return P_OK;
}

PBuffer& PBuffer::AddData(const void* bytes, int32 count)
{
    if (count <= 0 || bytes == nullptr || fPosition < 0 || fPosition > INT32_MAX - count)
        return *this;
    // The bytes may lie inside this buffer, which growing may move.
    const auto* source = static_cast<const uint8*>(bytes);
    const bool inside = fData != nullptr && source >= fData && source < fData + fCapacity;
    const ptrdiff_t offset = inside ? source - fData : 0;
    if (Reserve(fPosition + count, kGrowthStep) != P_OK)
        return *this;
    if (inside)
        source = fData + offset;
    std::memmove(fData + fPosition, source, size_t(count));
    fPosition += count;
    return *this;
}

template <typename T>
PBuffer& PBuffer::addValue(T value)
{
    return AddData(&value, sizeof(T));
}

PBuffer& PBuffer::AddInt8(int8 value) { return addValue(value); }
PBuffer& PBuffer::AddUInt8(uint8 value) { return addValue(value); }
PBuffer& PBuffer::AddInt16(int16 value) { return addValue(value); }
PBuffer& PBuffer::AddUInt16(uint16 value) { return addValue(value); }
PBuffer& PBuffer::AddInt32(int32 value) { return addValue(value); }
PBuffer& PBuffer::AddUInt32(uint32 value) { return addValue(value); }
PBuffer& PBuffer::AddInt64(int64 value) { return addValue(value); }
PBuffer& PBuffer::AddUInt64(uint64 value) { return addValue(value); }
PBuffer& PBuffer::AddFloat(float value) { return addValue(value); }
PBuffer& PBuffer::AddDouble(double value) { return addValue(value); }

PBuffer& PBuffer::AddCString(const char* text)
{
    if (text == nullptr)
        text = "";
    return AddData(text, int32(std::strlen(text)) + 1);
}

PBuffer& PBuffer::AddString(const PString& text)
{
    return AddCString(text.String());
}

PBuffer& PBuffer::AddRect(const PRect& rect)
{
    return AddFloat(rect.left).AddFloat(rect.top).AddFloat(rect.right).AddFloat(rect.bottom);
}

PBuffer& PBuffer::AddChunk(const PBuffer& other)
{
    const int32 count = other.fPosition < other.fSize ? other.fPosition : other.fSize;
    AddInt32(count > 0 ? count : 0);
    if (count > 0)
        AddData(other.fData, count);
    return *this;
}

PBuffer& PBuffer::AppendBuffer(const PBuffer& other)
{
    const int32 count = other.fPosition < other.fSize ? other.fPosition : other.fSize;
    if (count <= 0 || other.fData == nullptr || fPosition < 0 || fPosition > INT32_MAX - count)
        return *this;
    const PBuffer* source = &other;
    PBuffer selfCopy;
    if (&other == this) {
        selfCopy.Assign(other);
        source = &selfCopy;
    }
    if (Reserve(fPosition + count, 0) != P_OK)
        return *this;
    std::memcpy(fData + fPosition, source->fData, size_t(count));
    fPosition += count;
    return *this;
}

// A value that would run past the size reads as 0 and consumes the rest, so loops over
// a truncated buffer end.
template <typename T>
PBuffer& PBuffer::readValue(T& value)
{
    value = T{};
    if (fPosition < 0 || fPosition >= fSize)
        return *this;
    if (fSize - fPosition < int32(sizeof(T))) {
        fPosition = fSize;
        return *this;
    }
    std::memcpy(&value, fData + fPosition, sizeof(T));
    fPosition += int32(sizeof(T));
    return *this;
}

PBuffer& PBuffer::ReadInt8(int8& value) { return readValue(value); }
PBuffer& PBuffer::ReadUInt8(uint8& value) { return readValue(value); }
PBuffer& PBuffer::ReadInt16(int16& value) { return readValue(value); }
PBuffer& PBuffer::ReadUInt16(uint16& value) { return readValue(value); }
PBuffer& PBuffer::ReadInt32(int32& value) { return readValue(value); }
PBuffer& PBuffer::ReadUInt32(uint32& value) { return readValue(value); }
PBuffer& PBuffer::ReadInt64(int64& value) { return readValue(value); }
PBuffer& PBuffer::ReadUInt64(uint64& value) { return readValue(value); }
PBuffer& PBuffer::ReadFloat(float& value) { return readValue(value); }
PBuffer& PBuffer::ReadDouble(double& value) { return readValue(value); }

PBuffer& PBuffer::ReadRect(PRect& rect)
{
    return ReadFloat(rect.left).ReadFloat(rect.top).ReadFloat(rect.right).ReadFloat(rect.bottom);
}

PBuffer& PBuffer::ReadString(PString& text)
{
    text.SetTo("");
    if (fPosition < 0 || fPosition >= fSize)
        return *this;
    const auto* start = reinterpret_cast<const char*>(fData + fPosition);
    const auto* zero = static_cast<const char*>(std::memchr(start, 0, size_t(fSize - fPosition)));
    // A text without its zero before the size ends at the size.
    const int32 length = zero != nullptr ? int32(zero - start) : fSize - fPosition;
    text.SetChars(start, length);
    fPosition += zero != nullptr ? length + 1 : length;
    return *this;
}

PString PBuffer::ReadNewString()
{
    PString text;
    ReadString(text);
    return text;
}

PBuffer& PBuffer::ReadString(char* text, int32 capacity)
{
    if (text != nullptr && capacity > 0)
        text[0] = 0;
    if (fPosition < 0 || fPosition >= fSize)
        return *this;
    const auto* start = reinterpret_cast<const char*>(fData + fPosition);
    const auto* zero = static_cast<const char*>(std::memchr(start, 0, size_t(fSize - fPosition)));
    const int32 length = zero != nullptr ? int32(zero - start) : fSize - fPosition;
    if (text != nullptr && capacity > 0) {
        const int32 copied = length < capacity - 1 ? length : capacity - 1;
        std::memcpy(text, start, size_t(copied));
        text[copied] = 0;
    }
    fPosition += zero != nullptr ? length + 1 : length;
    return *this;
}

status_t PBuffer::ReadChunk(PBuffer& target)
{
    if (fPosition < 0 || fPosition >= fSize)
        return P_ERROR;
    uint32 count = 0;
    if (fSize - fPosition < 4) {
        fPosition = fSize;
        return P_ERROR;
    }
    ReadUInt32(count);
    if (count > uint32(fSize - fPosition)) {
        fPosition = fSize;
        return P_ERROR;
    }
    target.AddData(fData + fPosition, int32(count));
    fPosition += int32(count);
    return P_OK;
}

void PBuffer::CopyRestTo(PBuffer& target)
{
    CopyTo(target, Remaining());
}

void PBuffer::CopyTo(PBuffer& target, int32 count)
{
    if (fPosition < 0)
        return;
    if (count > Remaining())
        count = Remaining();
    if (count <= 0)
        return;
    target.AddData(fData + fPosition, count);
    fPosition += count;
}

uint8 PBuffer::ByteAt(int32 index) const
{
    if (fData == nullptr || fSize <= 0)
        return 0;
    if (index < 0)
        index = 0;
    if (index >= fSize)
        index = fSize - 1;
    return fData[index];
}

void PBuffer::SkipTo(uint32 value)
{
    if (fPosition < 0)
        fPosition = 0;
    while (fPosition < fSize - 4) {
        uint32 word = 0;
        std::memcpy(&word, fData + fPosition, sizeof(word));
        if (word == value)
            return;
        ++fPosition;
    }
}

bool PBuffer::IsEqual(const PBuffer& other) const
{
    if (fSize != other.fSize)
        return false;
    return fSize <= 0 || std::memcmp(fData, other.fData, size_t(fSize)) == 0;
}

bool PBuffer::IsLess(const PBuffer& other) const
{
    if (fSize != other.fSize)
        return fSize < other.fSize;
    return fSize > 0 && std::memcmp(fData, other.fData, size_t(fSize)) < 0;
}
