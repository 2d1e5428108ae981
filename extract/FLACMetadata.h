// FLAC files' metadata through libFLAC: a stream decoder that responds to every metadata block
// and stops where the audio frames begin. The stream info gives the stream values; the Vorbis
// comment and cue sheet blocks give their values through OnFLACMetadata.
#pragma once

#include <FLAC/format.h>

#include "core/Types.h"

class MetadataValueList;

struct FLACStreamValues {
    uint64 frames = 0;
    uint32 sampleRate = 0;
    uint32 channels = 0;
    uint32 bitsPerSample = 0;
};

// The values of one metadata block, appended: the Vorbis comment block's "Vendor" and
// comments, the cue sheet's "Catalog", "IsCD" and "Tracks"; other blocks give nothing.
void OnFLACMetadata(MetadataValueList& values, const FLAC__StreamMetadata* block);

// Reads the metadata blocks of a FLAC file (from the "fLaC" mark, which may follow an ID3v2
// tag). True when the stream info was read; the blocks read until the first damaged one have
// then given their values. False for anything else, with nothing appended.
bool ReadFLACMetadata(const char* path, MetadataValueList& values, FLACStreamValues* stream);
// The same for a stream in memory.
bool ReadFLACMetadata(const uint8* bytes, size_t size, MetadataValueList& values, FLACStreamValues* stream);

// A FLAC file's values: its four stream values at the positions 0 to 3 before the block
// values, then "Format" and "Duration". False when the file is no FLAC file.
bool AddFLACMetadata(const char* path, MetadataValueList& values);
