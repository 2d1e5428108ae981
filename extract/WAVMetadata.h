// WAV files' metadata, read with the chunk reader: the stream values of the 'fmt ' chunk, then
// the values of the sampler ('smpl'), instrument ('inst'), loop ('acid') and Broadcast Wave
// ('bext') chunks and of the RIFF INFO texts, in file order; and the names of format tags.
#pragma once

#include "core/Types.h"

class MetadataValueList;

// The name of the format tag's low 16 bits ("PCM", "IEEE FLOAT", "MPEGLAYER3"), "Unknown" for
// a tag without one (0xFFFE, the extensible format, among them).
const char* WaveFormatTagName(uint32 formatTag);

// When the file is a RIFF WAVE file with a 'fmt ' chunk of at least 16 bytes and a 'data'
// chunk, appends its values and returns true; else appends nothing.
bool AddWAVMetadata(const char* path, MetadataValueList& values);

// The values of one chunk inside the RIFF form (id as FourCC, its bytes as declared); a chunk
// shorter than its fields, or of another id, gives nothing.
void AddWAVChunkValues(uint32 chunkId, const uint8* data, uint32 size, MetadataValueList& values);
// The value of one text inside a LIST 'INFO' chunk; ids without a name give nothing.
void AddWAVInfoValue(uint32 infoId, const uint8* data, uint32 size, MetadataValueList& values);
// One text value for every line of a Broadcast Wave description that holds a name, '=' and a
// value ("sSPEED=048.000"); lines end at carriage returns and line feeds, quoted stretches
// stay whole.
void AddBWFDescriptionValues(const char* description, MetadataValueList& values);
