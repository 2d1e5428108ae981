// Writing one edited value into an MP3 file's ID3v2 tag.
#include "extract/MP3MetadataWriter.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "extract/ID3v2Edit.h"
#include "extract/ID3v2Text.h"
#include "extract/ID3v2Writer.h"
#include "files/MetadataValue.h"

namespace {

struct NamedFrame {
    const char* name;
    const char* frameId;
    bool takesInteger;
};

constexpr NamedFrame kNamedFrames[] = {
    {"Artist", "TPE1", false},
    {"Album", "TALB", false},
    {"Album artist", "TPE2", false},
    {"Title", "TIT2", false},
    {"Genre", "TCON", false},
    {"Composer", "TCOM", false},
    {"Disc number", "TPOS", false},
    {"Comment", "COMM", false},
    {"Track", "TRCK", true},
    {"Year", "TYER", true},
};

constexpr int32 kNotWritten = -4;

} // namespace

int32 WriteMP3Metadata(const char* path, const MetadataValue* value)
{
    // One handle for the tag read and the audio copied: a file replaced meanwhile never gets
    // the old file's tag.
    ID3v2FileEdit edit(path);
    std::unique_ptr<ID3v2Tag> tag = edit.LoadTag();
    if (tag == nullptr)
        return -1;
    if (value == nullptr)
        return kNotWritten;
    const int32 kind = value->type & 0xF;
    for (const NamedFrame& named : kNamedFrames) {
        if (std::strcmp(value->name, named.name) != 0)
            continue;
        // Text values are kind 0 (not owned) or 1 (owned); a null text clears the frame.
        if (kind == 0 || kind == MetadataValue::kText) {
            const char* text = value->value.text != nullptr ? value->value.text : "";
            SetID3v2TextFrame(named.frameId, text, ID3v2EncodingFor(text), tag.get());
        } else if (kind == MetadataValue::kInteger && named.takesInteger) {
            char number[24];
            std::snprintf(number, sizeof number, "%" PRIu64, uint64(value->value.integer));
            SetID3v2TextFrame(named.frameId, number, 0, tag.get());
        } else {
            return kNotWritten;
        }
        return edit.WriteTag(tag.get()) == 0 ? 0 : -1;
    }
    return kNotWritten;
}
