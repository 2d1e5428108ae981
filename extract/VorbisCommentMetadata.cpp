// Vorbis comments as values: the rules of Ogg Vorbis files and those of FLAC files, whose
// comment block also carries the artists of a multi-artist file; and FLAC cue sheets.
#include "extract/VorbisCommentMetadata.h"

#include <cstring>

#include "core/PString.h"
#include "extract/FLACMetadata.h"
#include "extract/MetadataValueList.h"

namespace {

// Turns the comments of Ogg Vorbis and FLAC files, and FLAC cue sheets, into entries of a
// MetadataValueList. Both comment paths split the text with splitComment, settle the name, then
// add an integer for tracks and years or a text for the rest. The Ogg path adds values as it meets
// them, while the FLAC path also leaves some comments out and holds one back until its loop is
// done.
struct Comment {
    PString name;
    PString value;
};

Comment splitComment(const char* text, int32 length)
{
    // The length is passed along because FLAC entries are counted; a null text becomes an empty
    // name and value.
    const PString whole(text != nullptr ? text : "", text != nullptr ? length : 0);
    return Comment{whole.BeforeChar('='), whole.AfterChar('=')};
}

const char* flacName(const PString& capitalized)
{
    // The name arrives capitalized, so TRACKNUMBER is matched here as "Tracknumber".
    if (capitalized.Equals("Tracknumber"))
        return "Track";
    if (capitalized.Equals("Albumartist"))
        return "Album artist";
    // This points into the argument's own text, so the caller must keep that string alive while it
    // uses the name.
    return capitalized.String();
}

void addFLACComments(MetadataValueList& values, const FLAC__StreamMetadata_VorbisComment& block)
{
    values.AddText("Vendor", std::string_view(reinterpret_cast<const char*>(block.vendor_string.entry),
                                 block.vendor_string.entry != nullptr ? block.vendor_string.length : 0));
    // The last ARTISTS value waits here and is added as "Artist" after the loop, unless an Artist
    // comment comes later and clears it. With ARTISTS=A, B followed by ARTIST=A, only A is added.
    PString artists;
    for (FLAC__uint32 i = 0; i < block.num_comments; ++i) {
        const FLAC__StreamMetadata_VorbisComment_Entry& entry = block.comments[i];
        const Comment comment = splitComment(reinterpret_cast<const char*>(entry.entry), int32(entry.length));
        if (comment.name.Equals("ARTISTS")) {
            artists = comment.value;
            continue;
        }
        if (comment.name.Equals("COVERART") || comment.name.Equals("COVERARTMIME") || comment.name.Equals("METADATA_BLOCK_PICTURE"))
            continue;
        // Kept in a named local because name may point into it for the rest of the pass.
        const PString capitalized = comment.name.ReplaceChar('_', ' ').Capitalized();
        const char* name = flacName(capitalized);
        // One date gives two values: 2004-05-17 is added whole as "Date", and as 2004 under
        // "Year".
        if (std::strcmp(name, "Date") == 0) {
            values.AddText("Date", comment.value.String());
            values.AddInteger("Year", LeadingDecimal(comment.value.String()));
        } else if (std::strcmp(name, "Track") == 0) {
            values.AddInteger("Track", LeadingDecimal(comment.value.String()));
        } else {
            values.AddText(name, comment.value.String());
        }
        if (std::strcmp(name, "Artist") == 0)
            artists = PString();
    }
    if (!artists.IsEmpty())
        values.AddText("Artist", artists.String());
}

} // namespace

void AddOggCommentValues(char* const* comments, int32 count, MetadataValueList& values)
{
    for (int32 i = 0; comments != nullptr && i < count; ++i) {
        // A null entry is read as an empty comment, since strlen needs a terminated string.
        const char* text = comments[i] != nullptr ? comments[i] : "";
        const Comment comment = splitComment(text, int32(std::strlen(text)));
        // Comment names are compared ignoring case: oggenc writes "tracknumber", as FLAC's
        // rename table takes any case of it.
        PString name = comment.name.EqualsIgnoreCase(PString("TRACKNUMBER")) ? PString("Track") : comment.name;
        // This runs before the test for "Track", so a comment named TRACK is stored as an integer
        // too, and 3/12 gives 3.
        if (!name.Equals("ISRC"))
            name = name.Capitalized();
        if (name.Equals("Track")) {
            values.AddInteger("Track", LeadingDecimal(comment.value.String()));
        } else {
            values.AddText(name.String(), comment.value.String());
            // The year of the date, as FLAC files give it from the same comment.
            if (name.Equals("Date"))
                values.AddInteger("Year", LeadingDecimal(comment.value.String()));
        }
    }
}

void OnFLACMetadata(MetadataValueList& values, const FLAC__StreamMetadata* block)
{
    if (block == nullptr)
        return;
    // The type tells which member of the data union is valid, so it is tested before either is
    // read; blocks of other types add nothing.
    if (block->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
        addFLACComments(values, block->data.vorbis_comment);
    } else if (block->type == FLAC__METADATA_TYPE_CUESHEET) {
        const FLAC__StreamMetadata_CueSheet& cueSheet = block->data.cue_sheet;
        // The catalog number is a fixed-size array, so its size bounds the view instead of a
        // search for a terminator.
        values.AddText("Catalog", std::string_view(cueSheet.media_catalog_number, sizeof cueSheet.media_catalog_number));
        values.AddInteger("IsCD", cueSheet.is_cd ? 1 : 0);
        values.AddInteger("Tracks", cueSheet.num_tracks);
    }
}
