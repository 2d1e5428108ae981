// The metadata writer of MP3 files: one edited value of the file list goes into the file's
// ID3v2 tag.
#pragma once

#include "core/Types.h"

struct MetadataValue;

// Writes the value into the file's tag: "Artist", "Album", "Album artist", "Title", "Genre",
// "Composer", "Disc number" and "Comment" take a text; "Track" and "Year" a text or an
// integer. Names are compared exactly. 0 written; -4 a name (or a kind of value) it does
// not write, nothing written; -1 the file has no readable ID3v2.3 or ID3v2.4 tag or the tag
// cannot be written (the file is then as it was).
int32 WriteMP3Metadata(const char* path, const MetadataValue* value);
