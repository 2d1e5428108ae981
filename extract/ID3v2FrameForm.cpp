// ID3v2.4 frames in ID3v2.3 form. ID3v2.4 keeps its extra frame fields in the order group
// byte, encryption method, data length; ID3v2.3 in the order decompressed size, encryption
// method, group byte.
#include "extract/ID3v2FrameForm.h"

#include <cstring>
#include <string>

#include "extract/ID3v2Text.h"
#include "extract/ID3v2Writer.h"

namespace {

enum : uint8 {
    // ID3v2.4 status and format flags.
    kTagAlterDiscard4 = 0x40,
    kFileAlterDiscard4 = 0x20,
    kReadOnly4 = 0x10,
    kGrouped4 = 0x40,
    kCompressed4 = 0x08,
    kEncrypted4 = 0x04,
    kUnsynchronised4 = 0x02,
    kHasDataLength4 = 0x01,
};

struct DecodedText {
    std::string text;
    bool terminated;
};

// Rewrites, in the content of a plain frame, the texts that follow its encoding byte and
// skip bytes: textCount of them, or every one to the end for -1; what follows stays.
void rewriteTexts(std::vector<uint8>& content, size_t skip, int textCount)
{
    const uint8 encoding = content[0];
    if (encoding != 2 && encoding != 3)
        return;
    size_t position = 1 + skip;
    if (position > content.size())
        return;
    std::vector<DecodedText> texts;
    std::string all;
    while (position < content.size() && (textCount < 0 || int(texts.size()) < textCount)) {
        const uint8* at = content.data() + position;
        const int64 available = int64(content.size() - position);
        const int64 end = ID3v2TextEnd(encoding, at, available);
        texts.push_back({ID3v2TextToUTF8(encoding, at, available), end >= 0});
        all += texts.back().text;
        position = end >= 0 ? position + size_t(end) : content.size();
    }
    // A text announced but missing (an empty description at the very end) stays empty.
    while (textCount >= 0 && int(texts.size()) < textCount)
        texts.push_back({std::string(), true});

    const uint8 newEncoding = ID3v2EncodingFor(all);
    std::vector<uint8> out(content.begin(), content.begin() + std::ptrdiff_t(1 + skip));
    out[0] = newEncoding;
    for (const DecodedText& text : texts) {
        const std::vector<uint8> bytes = EncodeID3v2Text(text.text, newEncoding);
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (text.terminated)
            out.insert(out.end(), size_t(ID3v2TerminatorSize(newEncoding)), uint8(0));
    }
    out.insert(out.end(), content.begin() + std::ptrdiff_t(position), content.end());
    content = std::move(out);
}

// The frames whose layout is known: every text frame, comments and lyrics, pictures, links.
void rewriteFrameTexts(const char* id, std::vector<uint8>& content)
{
    if (content.empty())
        return;
    if (id[0] == 'T') {
        rewriteTexts(content, 0, -1);
    } else if (std::memcmp(id, "COMM", 4) == 0 || std::memcmp(id, "USLT", 4) == 0) {
        rewriteTexts(content, 3, 2);
    } else if (std::memcmp(id, "WXXX", 4) == 0) {
        rewriteTexts(content, 0, 1);
    } else if (std::memcmp(id, "APIC", 4) == 0) {
        // Encoding, Latin-1 MIME type and its zero, picture type, then the description.
        const uint8* mimeEnd = static_cast<const uint8*>(std::memchr(content.data() + 1, 0, content.size() - 1));
        if (mimeEnd != nullptr)
            rewriteTexts(content, size_t(mimeEnd - content.data()) + 1, 1);
    }
}

// How deep chapter frames inside chapter frames are converted; deeper ones stay as read.
constexpr int kEmbeddedDepthLimit = 2;
thread_local int sEmbeddedDepth = 0;

// Where the frames embedded in a chapter (CHAP: element id, four times) or a table of
// contents (CTOC: element id, flags, entry count, the entries' ids) begin; 0 when the frame
// is neither or too short.
size_t embeddedFramesStart(const char* id, const std::vector<uint8>& content)
{
    const auto textEnd = [&content](size_t at) -> size_t {
        const void* zero = at < content.size() ? std::memchr(content.data() + at, 0, content.size() - at) : nullptr;
        return zero != nullptr ? size_t(static_cast<const uint8*>(zero) - content.data()) + 1 : 0;
    };
    size_t at = textEnd(0);
    if (at == 0)
        return 0;
    if (std::memcmp(id, "CHAP", 4) == 0)
        return content.size() - at >= 16 ? at + 16 : 0;
    if (std::memcmp(id, "CTOC", 4) != 0 || content.size() - at < 2)
        return 0;
    const int entries = content[at + 1];
    at += 2;
    for (int i = 0; i < entries && at != 0; ++i)
        at = textEnd(at);
    return at;
}

// The frames embedded in a chapter or table of contents, in ID3v2.3 form like the tag's own:
// their sizes plain, their texts in the encodings ID3v2.3 has. What follows the last frame
// that reads (padding) stays.
void convertEmbeddedFrames(const char* id, std::vector<uint8>& content)
{
    const size_t start = embeddedFramesStart(id, content);
    if (start == 0 || start >= content.size() || sEmbeddedDepth >= kEmbeddedDepthLimit)
        return;
    ++sEmbeddedDepth;
    std::vector<uint8> out(content.begin(), content.begin() + std::ptrdiff_t(start));
    const uint8* area = content.data() + start;
    const int64 areaSize = int64(content.size() - start);
    int64 offset = 0;
    while (offset < areaSize) {
        const int64 before = offset;
        const std::optional<ID3v2Frame> frame = ParseID3v2Frame(area, areaSize, offset, 2);
        if (frame)
            WriteID3v2FrameTo(*frame, out);
        else if (offset == before)
            break;
    }
    out.insert(out.end(), area + offset, area + areaSize);
    content = std::move(out);
    --sEmbeddedDepth;
}

} // namespace

std::vector<uint8> ResynchronisedID3v2Bytes(const uint8* bytes, int64 count)
{
    std::vector<uint8> out;
    out.reserve(size_t(count));
    for (int64 i = 0; i < count; ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == 0xFF && i + 1 < count && bytes[i + 1] == 0x00)
            ++i;
    }
    return out;
}

bool BringID3v2FrameToVersion3(ID3v2Frame& frame, bool tagUnsynchronised)
{
    const uint8 status = frame.flags[0];
    const uint8 format = frame.flags[1];
    std::vector<uint8> data = (format & kUnsynchronised4) != 0 || tagUnsynchronised ? ResynchronisedID3v2Bytes(frame.data.data(), int64(frame.data.size()))
                                                                                    : std::move(frame.data);
    size_t position = 0;
    const auto take = [&](size_t count) -> const uint8* {
        if (data.size() - position < count)
            return nullptr;
        position += count;
        return data.data() + position - count;
    };
    const uint8* group = (format & kGrouped4) != 0 ? take(1) : nullptr;
    const uint8* method = (format & kEncrypted4) != 0 ? take(1) : nullptr;
    const uint8* dataLength = (format & kHasDataLength4) != 0 ? take(4) : nullptr;
    if (((format & kGrouped4) != 0 && group == nullptr) || ((format & kEncrypted4) != 0 && method == nullptr)
        || ((format & kHasDataLength4) != 0 && dataLength == nullptr))
        return false;
    const bool compressed = (format & kCompressed4) != 0;
    if (compressed && dataLength == nullptr)
        return false;

    std::vector<uint8> prefix;
    if (compressed) {
        const std::array<uint8, 4> size = BigEndianBytes(SyncsafeDecode(dataLength));
        prefix.insert(prefix.end(), size.begin(), size.end());
    }
    if (method != nullptr)
        prefix.push_back(*method);
    const uint8 groupByte = group != nullptr ? *group : 0;

    std::vector<uint8> content(data.begin() + std::ptrdiff_t(position), data.end());
    if (!compressed && method == nullptr) {
        rewriteFrameTexts(frame.id, content);
        convertEmbeddedFrames(frame.id, content);
    }

    frame.flags[0] = uint8(((status & kTagAlterDiscard4) != 0 ? kID3v2FrameTagAlterDiscard : 0)
        | ((status & kFileAlterDiscard4) != 0 ? kID3v2FrameFileAlterDiscard : 0)
        | ((status & kReadOnly4) != 0 ? kID3v2FrameReadOnly : 0));
    frame.flags[1] = uint8((compressed ? kID3v2FrameCompressed : 0) | (method != nullptr ? kID3v2FrameEncrypted : 0)
        | (group != nullptr ? kID3v2FrameGrouped : 0));
    frame.data = std::move(prefix);
    if (group != nullptr)
        frame.data.push_back(groupByte);
    frame.data.insert(frame.data.end(), content.begin(), content.end());
    return true;
}
