// The video module's services, through the FFmpeg project's programs: a frame of a video as
// its thumbnail (ffmpeg) and the streams' metadata (ffprobe). Both programs are taken from
// the ffmpeg folder when it holds them, else from PATH, and run from argument vectors with a
// time limit; each thumbnail run writes into a folder of its own.
#pragma once

#include <atomic>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class MetadataValueList;
struct ExtractorOption;
struct MetadataValue;

// The options of "Video Extractor" (static and writable): id 1 the thumbnail height (128),
// id 2 the thumbnail time in seconds (0), then the end entry.
ExtractorOption* VideoExtractorOptions();

// How long one run of ffmpeg or ffprobe may take before its process group is killed.
constexpr int32 kVideoRunMilliseconds = 60 * 1000;

// The content function of "Video Extractor": a 'JPG ' block of the frame ffmpeg grabbed at
// the option's time, scaled to the option's height (at least 32). 0 with the block handed
// out; -1 when ffmpeg cannot be started, runs past the time limit, is cancelled, fails, or
// writes no JPEG that fits the block's 16-bit sides.
int32 ExtractVideoContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "Video Metadata Extractor": ffprobe's values (AddFfprobeValues).
// 0 with the values handed out; -1 when ffprobe cannot be started, runs past the time
// limit, fails or prints nothing; -3 when memory runs out.
int32 ExtractVideoMetadata(const char* path, MetadataValue** values, int32* count);

// ffmpeg's arguments: the frame at the time (seconds, shown as 00:MM:SS) of the file, scaled
// to the height, written to the output path.
std::vector<PString> FfmpegFrameArguments(const char* path, int64 seconds, int64 height, const char* output);
// ffprobe's arguments: the file's format and streams in the flat format.
std::vector<PString> FfprobeArguments(const char* path);
// The thumbnail height as the command line gets it: the option's value, at least 32.
int64 VideoThumbnailHeight(int64 option);

// The values of ffprobe's flat output: every line of the format and of the first video and
// audio streams (up to stream 7) that the key rules keep, then the summaries.
void AddFfprobeValues(const char* output, MetadataValueList& values);
