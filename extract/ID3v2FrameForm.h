// Bringing frames read from ID3v2.4 tags into the ID3v2.3 form this module keeps and writes,
// and undoing unsynchronisation.
#pragma once

#include "extract/ID3v2Tag.h"

// Undoes unsynchronisation: every 0xFF 0x00 pair stands for 0xFF.
std::vector<uint8> ResynchronisedID3v2Bytes(const uint8* bytes, int64 count);

// The frame as read from an ID3v2.4 tag (flags and data as in the file) becomes an ID3v2.3
// frame: unsynchronisation undone (the frame's flag, or the tag's), the data length
// indicator dropped, a compressed frame's decompressed size put in front in ID3v2.3's plain
// form, the flags moved to the ID3v2.3 bits, and texts in UTF-16BE or UTF-8 (which ID3v2.3
// lacks) rewritten as this module writes texts. False when the frame cannot be: it is
// shorter than the fields its flags announce, or compressed without its decompressed size.
bool BringID3v2FrameToVersion3(ID3v2Frame& frame, bool tagUnsynchronised);
