// MP3 files tagged by other programs at test time, and their tags as those programs read them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "extract/ID3v2Tag.h"

namespace tag_peers {

struct Fixture {
    std::string name;
    std::string path;
    // The image file the tagger embedded as the front cover; empty for none.
    std::string cover;
};

// The same short encoded sine tagged by lame, id3v2 (ID3v2.3), eyeD3 (ID3v2.4 with a cover
// and a non-Latin-1 title, and the same converted to ID3v2.3) and ffmpeg (ID3v2.3 and 2.4).
// Fails the calling test when a tool is missing.
std::vector<Fixture> MakeFixtures(const std::string& folder);

// The tag's text, comment and picture frames as eyeD3 reads them, one line each
// ("TIT2\ttext", "TXXX\tdescription\ttext", "COMM\tlanguage\tdescription\ttext",
// "APIC\tMIME type\tpicture type\tdescription\thex bytes"), sorted, after a "version 2.x" line.
std::vector<std::string> EyeD3Frames(const std::string& path);
// The same lines from this module's reader.
std::vector<std::string> OwnFrames(const ID3v2Tag& tag);
// ffprobe's format tags (its "TAG:" lines) by key.
std::map<std::string, std::string> FFprobeTags(const std::string& path);
// ffmpeg's MD5 of the audio stream's packets.
std::string AudioPacketsMD5(const std::string& path);

std::string Hex(const std::vector<uint8>& bytes);

// Runs a program (no shell) and fails the calling test when it does not succeed.
void Run(const std::vector<std::string>& arguments);
std::vector<std::string> Lines(const std::string& text);
// The source tree, where the peers' helper scripts are.
std::string SourceDir();

} // namespace tag_peers
