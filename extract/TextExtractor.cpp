// Text beginnings and text counts of files opened for reading.
#include "extract/TextExtractors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/PFile.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"

namespace {

// The block's size is a 32-bit count.
constexpr int64 kMaxTextBytes = INT32_MAX;
constexpr size_t kReadSize = 64 * 1024;
// UTF-8 takes at most three bytes for a Windows-1252 byte and for a UTF-16 unit.
constexpr size_t kMaxGrowth = 3;

bool openText(PFile& file, const char* path)
{
    file.SetTo(path, PFile::kModeRead);
    return file.InitCheck() == P_OK && file.IsFile();
}

} // namespace

int32 ExtractTextContent(const char* path, void** content, uint32* size, const std::atomic<uint8>*)
{
    const int64 limit = ExtractorOptionInteger(TextExtractorOptions()[0]);
    if (limit <= 0 || limit > kMaxTextBytes)
        return -1;
    PFile file;
    if (!openText(file, path))
        return -1;
    const int64 fileSize = file.Size();
    if (fileSize < 0)
        return -1;
    const size_t count = size_t(std::min(limit, fileSize));
    // Zeros behind the bytes read end a UTF-16 text even when the file shrank meanwhile.
    std::vector<uint8> bytes(count + 4, 0);
    if (file.Read(bytes.data(), int64(count)) < 0)
        return -1;
    // Converted to UTF-8 the text may need more bytes than were read (an accented Latin-1
    // letter takes two, a CJK character three for UTF-16's two): the block then grows to hold
    // every character read, so that the end of a short file is not cut.
    const std::string text = TextBeginning(bytes.data(), count, kMaxGrowth * count, int64(count) < fileSize);
    const size_t textBytes = std::max(count, text.size());
    if (textBytes > size_t(kMaxTextBytes))
        return -1;
    auto* block = static_cast<uint8*>(std::calloc(textBytes + 5, 1));
    if (block == nullptr)
        return -3;
    WriteLittleEndian32(block, kContentTagUTF8);
    std::memcpy(block + 4, text.data(), text.size());
    *content = block;
    *size = uint32(textBytes + 5);
    return 0;
}

int32 ExtractTextMetadata(const char* path, MetadataValue** values, int32* count)
{
    PFile file;
    if (!openText(file, path))
        return -1;
    std::vector<uint8> piece(kReadSize);
    int64 got = file.Read(piece.data(), int64(piece.size()));
    // The first piece tells the form for the whole file.
    TextCounter counter(
        got > 0 ? DetectTextForm(piece.data(), size_t(got), size_t(got) == piece.size()) : TextForm::kUTF8);
    for (; got > 0; got = file.Read(piece.data(), int64(piece.size())))
        counter.Add(piece.data(), size_t(got));
    if (got < 0)
        return -1;
    MetadataValueList list;
    list.AddInteger("Lines", counter.Lines());
    list.AddInteger("Words", counter.Words());
    return list.HandOut(values, count);
}
