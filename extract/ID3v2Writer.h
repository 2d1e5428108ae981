// Writing an ID3v2 tag into an MP3 file, and taking it out. The file is never changed in
// place: the new file is written beside it, synced and renamed over it, so the original
// stays whole, byte for byte, until the complete new file replaces it.
#pragma once

#include <vector>

#include "extract/ID3v2Tag.h"

constexpr int32 kID3v2Padding = 2048;

// The sum over the tag's frames of their size + 10.
int64 ID3v2FramesSize(const ID3v2Tag& tag);
// The 10-byte header with its size synchsafe; a frame as id, big-endian size, flags, data.
void WriteID3v2HeaderTo(const ID3v2Header& header, std::vector<uint8>& out);
void WriteID3v2FrameTo(const ID3v2Frame& frame, std::vector<uint8>& out);

// Puts the tag at the start of the file in place of the tag there (or in front of the file's
// bytes when it has none) as ID3v2.3, revision 0, no flags, the frames in list order and
// 2048 bytes of padding; the tag's header becomes that header. 0 done; -2 no tag; -1 the
// file cannot be opened for update, its tag claims more bytes than it holds, the tag is too
// large for an ID3v2 size, or the new file cannot be made, written or put in place (the file
// is then as it was).
int32 WriteID3v2Tag(const char* path, ID3v2Tag* tag);

// Takes the ID3v2 tag (of any version) off the start of the file. 0 done or no tag there;
// -1 as for WriteID3v2Tag.
int32 RemoveID3v2Tag(const char* path);
