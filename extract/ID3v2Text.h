// Texts inside ID3v2 frames. A frame's encoding byte says how its texts are stored:
// 0 Latin-1, 1 UTF-16 with a byte-order mark, 2 UTF-16 big-endian, 3 UTF-8; each text ends
// at a terminator of its encoding (one zero byte, or a 16-bit zero for UTF-16) or at the end
// of the frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

// The first text of the bytes as UTF-8. Broken sequences become U+FFFD; byte-order marks
// are dropped; an unknown encoding gives an empty text.
std::string ID3v2TextToUTF8(uint8 encoding, const uint8* bytes, int64 count);

// Where the bytes after the first text's terminator start, or -1 when there is none.
int64 ID3v2TextEnd(uint8 encoding, const uint8* bytes, int64 count);

// The encoding this module writes a text in: 0 when every character is Latin-1, else 1.
uint8 ID3v2EncodingFor(std::string_view utf8);
// The UTF-8 text in the encoding, without a terminator: 0 Latin-1 (only for a text
// ID3v2EncodingFor gives 0 for), 1 a byte-order mark and UTF-16 little-endian.
std::vector<uint8> EncodeID3v2Text(std::string_view utf8, uint8 encoding);
// The terminator of a text in the encoding: one or two zero bytes.
int32 ID3v2TerminatorSize(uint8 encoding);
