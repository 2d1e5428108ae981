// Audio fixtures for the decoder, float buffer, filter and player tests: files made by sox and
// ffmpeg at test time, and what sox and ffmpeg say about files.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"

namespace audio_fixtures {

// Runs sox with the arguments; fails the calling test when sox fails.
void Sox(const std::vector<std::string>& arguments);
// Runs ffmpeg (quiet, overwriting) with the arguments.
void Ffmpeg(const std::vector<std::string>& arguments);
// A file of a seconds-long sine per channel (440 Hz, 660 Hz, ... up the channels) at half
// scale, written by sox with the extra output options (bits, encoding) before the path.
void SoxTones(const std::string& path, int rate, int channels, double seconds, const std::vector<std::string>& options);
// Encodes a file with ffmpeg's codec ("libmp3lame", "libvorbis", "flac").
void Encode(const std::string& source, const std::string& path, const std::string& codec);

// soxi's answer for the option ("-c", "-r", "-s") as a number.
int64 Soxi(const std::string& path, const char* option);
// ffprobe's duration of the first audio stream in seconds.
double ProbedDuration(const std::string& path);
// The file decoded by sox to signed 16-bit samples without dither.
std::vector<int16> SoxSamples16(const std::string& path);
// The "Rough frequency" that `sox FILE -n stat` reports of the first channel, after the
// effects (a low-pass keeps a rich sound's harmonics from counting as crossings).
double SoxRoughFrequency(const std::string& path, const std::vector<std::string>& effects = {});
// Any value of `sox FILE -n stat` of the first channel by its label ("Maximum amplitude").
double SoxStat(const std::string& path, const std::string& label, const std::vector<std::string>& effects = {});

} // namespace audio_fixtures
