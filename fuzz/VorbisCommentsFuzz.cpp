// Fuzzes the name and value rules of Vorbis comments: the input, cut at zero bytes, is a list
// of comments given both to the Ogg rules and, as a FLAC comment block, to OnFLACMetadata.
#include <FLAC/metadata.h>

#include <cstring>
#include <string>
#include <vector>

#include "extract/FLACMetadata.h"
#include "extract/MetadataValueList.h"
#include "extract/VorbisCommentMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> comments;
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t start = 0; start <= size;) {
        const void* zero = std::memchr(text + start, 0, size - start);
        const size_t end = zero != nullptr ? size_t(static_cast<const char*>(zero) - text) : size;
        comments.emplace_back(text + start, end - start);
        start = end + 1;
    }

    std::vector<char*> pointers;
    for (std::string& comment : comments)
        pointers.push_back(comment.data());
    MetadataValueList oggValues;
    AddOggCommentValues(pointers.data(), int32(pointers.size()), oggValues);
    // One value per comment, and a date's year beside it.
    if (oggValues.Count() < int32(comments.size()) || oggValues.Count() > 2 * int32(comments.size()))
        __builtin_trap();

    FLAC__StreamMetadata* block = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    if (block == nullptr)
        return 0;
    for (std::string& comment : comments) {
        FLAC__StreamMetadata_VorbisComment_Entry entry{FLAC__uint32(comment.size()), reinterpret_cast<FLAC__byte*>(comment.data())};
        FLAC__metadata_object_vorbiscomment_append_comment(block, entry, true);
    }
    MetadataValueList flacValues;
    OnFLACMetadata(flacValues, block);
    FLAC__metadata_object_delete(block);
    // The vendor, at most two values per comment (a date gives "Date" and "Year") and the artists.
    if (flacValues.Count() > 2 + 2 * int32(comments.size()))
        __builtin_trap();
    return 0;
}
