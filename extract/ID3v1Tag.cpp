// Reading ID3v1 and ID3v1.1 tags, and the values they add where an ID3v2 tag gave none.
#include "extract/ID3v1Tag.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/FileFunctions.h"
#include "extract/GenreNames.h"
#include "extract/MetadataValueList.h"
#include "platform/TextEncoding.h"

namespace {

// Reads the fixed block at the end of a file and offers its fields as metadata values.
// LoadID3v1Tag fetches the bytes, ParseID3v1Tag cuts them at fixed offsets into an ID3v1Tag, and
// AddID3v1TagValues puts the fields that are set into a list. A name already in the list wins, so
// values from a preferred source must be added before that last step.
constexpr size_t kTagSize = 128;

std::string fieldText(const uint8* bytes, size_t width)
{
    std::string_view field(reinterpret_cast<const char*>(bytes), width);
    // The cut at the first zero comes before the blanks are stripped, so "Abc", two blanks, a zero
    // and leftover bytes give "Abc". A field filled to its full width has no zero and is taken
    // whole.
    field = field.substr(0, std::min(field.size(), field.find('\0')));
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    return platform::IsValidUtf8(field) ? std::string(field) : platform::Windows1252ToUtf8(field);
}

bool hasValue(const MetadataValueList& values, const char* name)
{
    for (int32 i = 0; i < values.Count(); ++i) {
        if (std::strcmp(values[i].name, name) == 0)
            return true;
    }
    return false;
}

void addText(MetadataValueList& values, const char* name, const std::string& text)
{
    if (!text.empty() && !hasValue(values, name))
        values.AddText(name, text, kMetadataTagText);
}

} // namespace

std::optional<ID3v1Tag> ParseID3v1Tag(const uint8* bytes, size_t count)
{
    // The length is tested before the compare, which reads three bytes; the offsets below then all
    // lie within the 128.
    if (bytes == nullptr || count < kTagSize || std::memcmp(bytes, "TAG", 3) != 0)
        return std::nullopt;
    ID3v1Tag tag;
    tag.title = fieldText(bytes + 3, 30);
    tag.artist = fieldText(bytes + 33, 30);
    tag.album = fieldText(bytes + 63, 30);
    tag.year = fieldText(bytes + 93, 4);
    // ID3v1.1: a zero byte before the comment's last byte makes that byte the track.
    const bool hasTrack = bytes[125] == 0 && bytes[126] != 0;
    // With a track the comment is bytes 97 to 124, 125 is the zero and 126 the track number.
    // Without one it may run on to byte 126.
    tag.comment = fieldText(bytes + 97, hasTrack ? 28 : 30);
    tag.track = hasTrack ? bytes[126] : 0;
    tag.genre = bytes[127];
    return tag;
}

std::optional<ID3v1Tag> LoadID3v1Tag(const char* path)
{
    const int32 handle = OpenFileUTF8(path, kFileRead, 0);
    if (handle < 0)
        return std::nullopt;
    uint8 bytes[kTagSize];
    // A failed seek skips the read, and a short read counts as failure, so the uninitialised
    // buffer is parsed only when completely filled. The result is kept in a variable so that the
    // handle is closed either way.
    const bool read = SeekFile(handle, -int64(kTagSize), 2) >= 0 && ReadFileData(handle, bytes, kTagSize) == int64(kTagSize);
    CloseFile(handle);
    return read ? ParseID3v1Tag(bytes, kTagSize) : std::nullopt;
}

void AddID3v1TagValues(const ID3v1Tag& tag, MetadataValueList& values)
{
    addText(values, "Title", tag.title);
    addText(values, "Artist", tag.artist);
    addText(values, "Album", tag.album);
    if (const int64 year = LeadingDecimal(tag.year.c_str()); year > 0 && !hasValue(values, "Year"))
        values.AddInteger("Year", year, kMetadataTagInteger);
    // Unlike the texts above, this one is added without kMetadataTagText, so addText cannot stand
    // in here.
    if (!tag.comment.empty() && !hasValue(values, "Comment"))
        values.AddText("Comment", tag.comment);
    if (tag.track > 0 && !hasValue(values, "Track"))
        values.AddInteger("Track", tag.track, kMetadataTagInteger);
    // A number outside the genre list, such as 255, gives null and adds no value.
    if (const char* genre = GenreName(tag.genre))
        addText(values, "Genre", genre);
}
