// The audio module's services: the waveform of an audio file for the folder caches and its
// stream values and tags for the file list.
#pragma once

#include <atomic>

#include "core/Types.h"

struct ExtractorOption;
struct MetadataValue;

// The options of "Audio Extractor" (static and writable; the settings page changes them):
// id 1, the number of points of every waveform (512 by default), then the end entry.
ExtractorOption* AudioExtractorOptions();

// The content function of "Audio Extractor": the file's waveform block ('PCMW' or 'PCMM', see
// BuildWaveformContent) with as many points as the option says. The first decoder of
// AudioExtractorDecoderOrder that opens the file is read to its end (or to cancel). 0 with
// the block handed out; -1 when the option is not 1..65535, the name has no audio extension
// or no decoder opens the file; -3 when memory runs out.
int32 ExtractAudioContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "Audio Metadata Extractor": the stream values (frames, rate,
// channels, bits, duration, format) and the tags of the file, read by the first decoder of
// AudioExtractorDecoderOrder that takes it. 0 with the values handed out (a malloc'd array;
// see FreeMetadataValues); -1 when no decoder takes the file; -3 when memory runs out.
int32 ExtractAudioMetadata(const char* path, MetadataValue** values, int32* count);
