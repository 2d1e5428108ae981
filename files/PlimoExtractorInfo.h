// The records through which the extractor modules offer their services to the content cache:
// PlimoExtractorInfo with its options, the contracts of the three kinds of function, the
// content blocks they hand back, and the rules the cache applies to the records (the
// effective version that makes cached data stale, the masks that pick the files).
#pragma once

#include <atomic>

#include "core/Types.h"

struct MetadataValue;

// Content extractor (kind 0). path: the file's full path as UTF-8. On 0, *content holds a
// block from malloc (the caller frees it) and *size its length in bytes; any other status
// leaves both untouched. cancel may be null; when it points to a byte that becomes non-zero,
// the caller has abandoned the work: the extractor may stop early (it still returns what it
// made) and the caller frees and drops what comes back.
using ExtractContentFunc = int32 (*)(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);
// Metadata extractor (kind 1). On 0, *values holds *count values in one malloc'd array; the
// caller frees the array and every owned text (kind 1) in it (FreeMetadataValues). Any other
// status hands out nothing.
using ExtractMetadataFunc = int32 (*)(const char* path, MetadataValue** values, int32* count);
// Metadata writer (kind 2): puts one edited value (kind 0 text, 2 integer or 3 double; a text
// stays the caller's) into the file. 0 and -4 count as done, anything else as a failure.
using WriteMetadataFunc = int32 (*)(const char* path, const MetadataValue* value);

enum ExtractorKind : uint8 {
    kContentExtractor = 0,
    kMetadataExtractor = 1,
    kMetadataWriter = 2,
};

// The settings page changes an option's value while extractors run on the folders' worker
// threads: read and change values through the functions below, which make every access
// atomic, so that a call sees either the old or the new value.
struct ExtractorOption {
    // How the settings page shows the option: "VALUEEDIT;label;min;max;step;increment;format;unit",
    // "CHECKBOX;label;off;on", "MENU;label;choice[=value]...", "TEXT;label;;format". Null ends
    // an option array.
    const char* descriptor;
    const char* help;
    // Names the option within its record; its saved value is matched by this number.
    uint32 id;
    // Starts at 1; raised by one with every change of the value while above 0. Part of the
    // record's effective version, so that a changed option makes older results stale.
    int32 revision;
    // kOptionInteger or kOptionDouble.
    uint16 valueType;
    union {
        int64 integer;
        double real;
    } value;
};

enum : uint16 {
    kOptionInteger = 2,
    kOptionDouble = 3,
};

// The function of a record; which member is meant follows from the record's kind.
union ExtractorFunction {
    ExtractContentFunc content;   // kContentExtractor
    ExtractMetadataFunc metadata; // kMetadataExtractor
    WriteMetadataFunc writer;     // kMetadataWriter
};

// One service of an extractor module. A module publishes a static, writable array of records
// ended by one whose fields are all zero (name null). Records have no constructor.
struct PlimoExtractorInfo {
    // Display name; also names the record's settings file. Null ends an array.
    const char* name;
    // Null for the built-in records.
    const char* provider;
    // One line for the settings page; may be null.
    const char* description;
    // Metadata extractors: the default file-information template ("Duration: {Duration}|...").
    const char* infoTemplate;
    // Wildcard patterns separated by ';'. The content cache may point it at its own copy of
    // the user's text; it does so before extraction starts or while none runs.
    const char* fileMasks;
    // ExtractorKind.
    uint8 kind;
    // Major in bits 16-31, minor 8-15, patch 0-7.
    uint32 version;
    ExtractorFunction function;
    // Ended by an option whose descriptor is null; null when the record has none. Not owned.
    ExtractorOption* options;
};

// The option's value, read atomically.
int64 ExtractorOptionInteger(const ExtractorOption& option);
double ExtractorOptionDouble(const ExtractorOption& option);
// Stores a new value atomically; when it differs from the old one, counted is set and the
// revision is above 0, raises the revision by one. True when the value changed.
bool ChangeExtractorOption(ExtractorOption& option, int64 integer, bool counted = true);
bool ChangeExtractorOption(ExtractorOption& option, double real, bool counted = true);

// The sum of the revisions of the record's options (up to the one without a descriptor),
// modulo 2^32; 0 for a record without options or a null record.
uint32 ExtractorOptionSum(const PlimoExtractorInfo* info);
// What the content cache stores beside a result ("_Vm", "_Vc") and compares to tell whether
// it is current: (version AND 0xFFFF0000) OR ExtractorOptionSum. 0 for a null record.
uint32 ExtractorEffectiveVersion(const PlimoExtractorInfo* info);
// True when one of the record's masks (fileMasks split at ';') matches the file name by
// MatchWildcard: '*' and '?', ASCII letters ignoring case, '?' never matching '.'.
bool ExtractorAppliesTo(const PlimoExtractorInfo* info, const char* fileName);

// Content blocks. Every block begins with its tag: one of the system's multi-character codes
// ('PCMW' is 0x50434D57), stored as a little-endian 32-bit integer, so the block's first bytes
// read "WMCP". They are not FourCC chunk ids, whose first character is the lowest byte.
enum ContentTag : uint32 {
    // int16 width, int16 height, then width x height pixels of red, green, blue bytes, rows
    // from the top. Every producer writes this order; readers take the first byte as red.
    kContentTagRGB = 'RGB ',
    // int16 width, int16 height, then a complete JPEG file.
    kContentTagJPG = 'JPG ',
    // uint32 length, then that many bytes: the MIDI content record ('MIDf').
    kContentTagMIDI = 'MIDI',
    // The text itself.
    kContentTagUTF8 = 'UTF8',
    // uint16 points P, uint16 channels C, then P x C int16 means (files of up to 8192 frames).
    kContentTagWaveform = 'PCMW',
    // uint16 points P, uint16 channels C, then P x C pairs of int16 peak and RMS.
    kContentTagEnvelope = 'PCMM',
};

// The tag of a block, 0 when it is shorter than a tag.
uint32 ContentBlockTag(const void* block, uint32 size);

// The 8-byte header of 'RGB ' and 'JPG ' blocks.
struct ImageContentHeader {
    uint32 tag = 0;
    int16 width = 0;
    int16 height = 0;
};
// The 8-byte header of 'PCMW' and 'PCMM' blocks.
struct WaveformContentHeader {
    uint32 tag = 0;
    uint16 points = 0;
    uint16 channels = 0;
};
constexpr uint32 kContentHeaderSize = 8;

// Read from and written to the first kContentHeaderSize bytes of a block; reading fails for a
// shorter block.
bool ReadContentHeader(const void* block, uint32 size, ImageContentHeader* header);
bool ReadContentHeader(const void* block, uint32 size, WaveformContentHeader* header);
void WriteContentHeader(void* block, const ImageContentHeader& header);
void WriteContentHeader(void* block, const WaveformContentHeader& header);
