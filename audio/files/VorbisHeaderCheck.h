// A check of an Ogg Vorbis file's comment header before stb_vorbis reads it: that decoder
// trusts the lengths and the count in that header, reads past its packet, and frees
// uninitialised pointers when an allocation for them fails (a crash on a crafted file).
#pragma once

// True when the file's second packet (pages in file order) is a comment header whose vendor
// text, comment count and comment lengths all fit in the packet (or is no comment header at
// all, which the decoder refuses by itself). False for anything it cannot read.
bool HasSaneVorbisCommentHeader(const char* path);
