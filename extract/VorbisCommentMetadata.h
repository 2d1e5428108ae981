// The user comments of Ogg Vorbis files ("ARTIST=Name") as values. FLAC files' comments follow
// their own rules (OnFLACMetadata, FLACMetadata.h).
#pragma once

#include "core/Types.h"

class MetadataValueList;

// One value per comment, in order. The name is the text before the first '=' and the value
// the text after it (a comment without '=' gives its whole text as both); "TRACKNUMBER"
// in any case becomes "Track" and every name but "ISRC" is capitalized ("ARTIST" gives "Artist"); "Track"
// holds the leading decimal integer of its value, every other name a text; "Date" is followed
// by "Year", the leading decimal integer of the date.
void AddOggCommentValues(char* const* comments, int32 count, MetadataValueList& values);
