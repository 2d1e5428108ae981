// Changing the frames of an ID3v2 tag: texts, comments and the front-cover picture.
// Frames are made in the ID3v2.3 form they are written in. The encoding argument asks for
// encoding 0 (Latin-1), which is used when every character of the text is Latin-1; any
// other text, and any other encoding asked for, is written as encoding 1 (UTF-16 with a
// byte-order mark), since ID3v2.3 knows no other.
#pragma once

#include "extract/ID3v2Tag.h"

// Sets the first frame with the id (a text frame, 'T...') to the UTF-8 text, or appends one
// with flags 0; for "COMM" the user's comment (ID3v2Tag::FindComment), so that comments of
// other programs stay as they are. A replaced frame keeps its status flags. False for another id.
bool SetID3v2TextFrame(const char* frameId, const char* text, uint8 encoding, ID3v2Tag* tag);

// Sets the APIC frame to the image, a front cover. From a file, the MIME type follows its
// name (PictureMimeType); a file that cannot be read leaves the tag unchanged (false).
bool SetID3v2PictureFromFile(const char* imagePath, ID3v2Tag* tag);
void SetID3v2Picture(const uint8* image, const char* mimeType, int64 size, ID3v2Tag* tag);

// Fill a frame the same way: an encoding byte and the text without terminator; an encoding
// byte, "eng", an empty description and the text; encoding 0, the MIME type and its zero,
// picture type 3, an empty description and the image bytes.
void MakeID3v2TextFrame(const char* text, uint8 encoding, const char* frameId, ID3v2Frame& frame);
void MakeID3v2CommentFrame(const char* text, uint8 encoding, ID3v2Frame& frame);
void MakeID3v2PictureFrame(const uint8* image, const char* mimeType, int64 size, ID3v2Frame& frame);

// "image/png" when the text after the name's last '.' is exactly "png", else "image/jpeg".
const char* PictureMimeType(const char* fileName);
