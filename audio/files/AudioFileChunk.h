// One node of the chunk tree of a RIFF (WAV) or IFF (AIFF) file. The file object that holds the
// tree owns every node and each node's data block (from malloc); the node frees nothing.
#pragma once

#include "core/Types.h"

// Well-known chunk data, set by the readers and writers.
enum AudioChunkKind : uint32 {
    kChunkKindNone = 0,
    kChunkKindWAVFormat = 5,
    kChunkKindAIFFCommon = 50,
    kChunkKindAIFFVersion = 51,
    kChunkKindAIFFSound = 52,
};

struct AudioFileChunk {
    AudioFileChunk() = default;
    AudioFileChunk(uint32 id, uint32 formType, uint32 size, int64 offset, AudioFileChunk* parent)
        : id(id), formType(formType), size(size), offset(offset), parent(parent)
    {
    }
    // Takes ownership of the data block.
    AudioFileChunk(uint32 id, uint32 formType, uint32 size, int64 offset, AudioFileChunk* parent, uint8* data)
        : id(id), formType(formType), size(size), offset(offset), parent(parent), data(data)
    {
    }

    // Four characters in file order (FourCC), the same in AIFF and WAV files.
    uint32 id = 0;
    // For "RIFF", "FORM" and "LIST": the type after the size ("WAVE", "AIFC", "INFO"); else 0.
    uint32 formType = 0;
    // Bytes after the 8-byte header, kept even by the readers; a container counts its type.
    uint32 size = 0;
    // File offset of the byte after the header (of the form type, for a container).
    int64 offset = 0;
    // The enclosing chunk; null for the root. Not owned.
    AudioFileChunk* parent = nullptr;
    bool headerDirty = false;
    // Number of ancestors; set by whoever adds the node to a tree.
    int32 depth = 0;
    bool dataDirty = false;
    uint32 kind = kChunkKindNone;
    // size bytes in file byte order, or null while the data stays in the file.
    uint8* data = nullptr;
};
