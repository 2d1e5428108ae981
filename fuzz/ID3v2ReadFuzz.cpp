// Fuzzes the ID3v2 tag reader: the buffer and file readers agree, no frame outgrows what its
// input allows, and every parsed text comes out as valid UTF-8.
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "ID3v2FuzzFrames.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Tag.h"
#include "extract/ID3v2Text.h"
#include "platform/TextEncoding.h"

namespace {

void checkUTF8(const std::string& text)
{
    if (platform::Utf16ToUtf8(platform::Utf8ToUtf16(text)) != text)
        __builtin_trap();
}

void parseFrames(const ID3v2Tag& tag, size_t inputSize)
{
    for (const ID3v2Frame& frame : tag.frames) {
        // UTF-8 texts rewritten as UTF-16 grow, an empty one from 1 byte to 4 (mark and
        // terminator); nothing grows more.
        if (size_t(frame.Size()) > 4 * inputSize + 16)
            __builtin_trap();
        if (auto text = ParseID3v2TextFrame(&frame))
            checkUTF8(text->Text());
        if (auto comment = ParseID3v2CommentFrame(&frame)) {
            checkUTF8(comment->Description());
            checkUTF8(comment->Comment());
        }
        if (auto picture = ParseID3v2PictureFrame(&frame)) {
            checkUTF8(picture->mimeType);
            if (picture->mimeType.size() > 58 || picture->picture.size() > size_t(frame.Size()))
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<ID3v2Tag> fromBuffer = LoadID3v2TagFromBuffer(data, int64(size));
    const std::unique_ptr<ID3v2Tag> fromFile = LoadID3v2Tag(FuzzInputFile(data, size, ".mp3").c_str());
    if (fromBuffer != nullptr && (fromFile == nullptr || !SameID3v2Frames(*fromBuffer, *fromFile)))
        __builtin_trap();
    if (fromFile != nullptr)
        parseFrames(*fromFile, size);

    // The bytes as a frame area of either version.
    for (int32 versionCode : {1, 2}) {
        int64 offset = 0;
        while (offset < int64(size)) {
            const int64 before = offset;
            const std::optional<ID3v2Frame> frame = ParseID3v2Frame(data, int64(size), offset, versionCode);
            if (offset <= before ? frame.has_value() : offset > int64(size))
                __builtin_trap();
            if (offset == before)
                break;
        }
    }
    if (size > 0) {
        for (uint8 encoding = 0; encoding < 5; ++encoding) {
            checkUTF8(ID3v2TextToUTF8(encoding, data + 1, int64(size) - 1));
            const int64 end = ID3v2TextEnd(encoding, data + 1, int64(size) - 1);
            if (end > int64(size) - 1)
                __builtin_trap();
        }
    }
    return 0;
}
