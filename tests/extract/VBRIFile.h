// Test helper: an MP3 file with a Fraunhofer VBRI information frame, which no Debian tool
// writes, made from a file lame wrote with a Xing frame.
#pragma once

#include <string>

// Copies the lame file (MPEG-1 stereo, no tag before its first frame) to path with the Xing
// frame's fields rewritten as a VBRI frame of the same length: the same frames and bytes.
void MakeVBRIFile(const std::string& xingFile, const std::string& path);
