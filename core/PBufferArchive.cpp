// PBuffer: the 'PBuf' archive record and the C-array dump for the debugger output.
#include <cstdlib>
#include <cstring>

#include "core/PBuffer.h"
#include "core/PString.h"
#include "platform/DebugOutput.h"

namespace {

// Unarchive compares the first word of a record with this value, so changing it makes records
// already stored unreadable.
constexpr uint32 kArchiveTag = 'PBuf';

} // namespace

void PBuffer::Archive(PBuffer& target) const
{
    // Only bytes before the position count as content: size 100 at position 40 stores the words
    // 100 and 40, then 40 bytes.
    int32 content = fPosition < fSize ? fPosition : fSize;
    if (content < 0 || fData == nullptr)
        content = 0;
    target.AddUInt32(kArchiveTag);
    target.AddInt32(fSize);
    target.AddInt32(content);
    target.AddUInt32(fBorrowed ? 1 : 0);
    if (content > 0)
        target.AddData(fData, content);
}

// Builds the copy before touching this buffer, so each failure leaves the old contents in place
// and the source back at the start of the record.
status_t PBuffer::Unarchive(PBuffer& source)
{
    const int32 start = source.fPosition;
    if (source.Remaining() <= 0)
        return P_ERROR;
    uint32 tag = 0;
    int32 storedSize = 0;
    int32 content = 0;
    uint32 borrowedWord = 0;
    source.ReadUInt32(tag);
    if (tag != kArchiveTag) {
        source.fPosition = start;
        return P_ERROR;
    }
    // The stored size and flag are read only to step past them to the content.
    source.ReadInt32(storedSize).ReadInt32(content).ReadUInt32(borrowedWord);
    if (content < 0 || content > source.Remaining()) {
        source.fPosition = start;
        return P_ERROR;
    }
    uint8* data = nullptr;
    if (content > 0) {
        data = static_cast<uint8*>(std::malloc(size_t(content)));
        if (data == nullptr) {
            source.fPosition = start;
            return P_ERROR;
        }
        std::memcpy(data, source.fData + source.fPosition, size_t(content));
    }
    // Whatever size and flag the record holds, the result owns exactly its content.
    freeData();
    fData = data;
    fSize = content;
    fCapacity = content;
    // The position goes to the end because Archive and FormatAsCArray take the bytes before it; at
    // 0 they would find none.
    fPosition = content;
    source.fPosition += content;
    return P_OK;
}

PString PBuffer::FormatAsCArray(const char* name, int32 bytesPerLine) const
{
    int32 count = fPosition < fSize ? fPosition : fSize;
    if (count < 0 || fData == nullptr)
        count = 0;
    if (bytesPerLine <= 0)
        bytesPerLine = 16;
    PString text = PString::Format("uint8 %s[%d]={\n", name != nullptr ? name : "", count);
    // Three bytes at two per line give "0x01,0x02," and then "0x03": the last byte gets no comma,
    // and one line break even when it also fills its line.
    for (int32 i = 0; i < count; ++i) {
        if (i % bytesPerLine == 0)
            text.AppendChar('\t');
        text.AppendString(PString::Format("0x%02X", fData[i]));
        if (i + 1 < count)
            text.AppendChar(',');
        if (i % bytesPerLine == bytesPerLine - 1 || i + 1 == count)
            text.AppendChar('\n');
    }
    text.Append("};\n");
    return text;
}

void PBuffer::PrintAsCArray(const char* name, int32 bytesPerLine) const
{
    // The temporary string lives until the call returns, so its pointer stays valid throughout.
    platform::WriteDebugOutput(FormatAsCArray(name, bytesPerLine).String());
}
