// The chunk tree of a RIFF or IFF file: a flat list of nodes in file order (root first, each
// container followed by its whole subtree), read from a file, laid out, and written back.
// AIFF and WAV differ only in the ChunkFormat they give it. Used by one thread at a time.
#pragma once

#include <array>

#include "audio/files/AudioFileChunk.h"
#include "core/TList.h"

struct ChunkFormat {
    bool bigEndian;
    uint32 formId;                     // "FORM" or "RIFF"
    std::array<uint32, 2> formTypes;   // accepted form types
    std::array<uint32, 3> containers;  // ids laid out as containers; 0 = unused
    std::array<uint32, 6> alwaysLoaded;
    std::array<uint32, 3> kindIds;     // ids that get kinds[i]
    std::array<uint32, 3> kinds;
};

class ChunkTree {
public:
    // Hostile files cannot make the tree deep or large without bound.
    static constexpr int32 kMaxDepth = 8;
    static constexpr int32 kMaxChunks = 65536;
    // Larger chunks stay in the file even when they would be loaded.
    static constexpr uint32 kMaxLoadedSize = 16 * 1024 * 1024;

    explicit ChunkTree(const ChunkFormat& format);
    ChunkTree(const ChunkTree&) = delete;
    ChunkTree& operator=(const ChunkTree&) = delete;
    ~ChunkTree();

    // Deletes every node and its data.
    void MakeEmpty();

    // Reads the chunks of the open file (handle not owned) and returns the form chunk, or
    // null when the file does not begin with one of the accepted forms. Every read and seek is
    // checked; sizes past the end of the file are cut to it.
    AudioFileChunk* ReadChunkTree(int32 handle, int64 fileSize);

    // Opens the file for the mode (1 creates it, 2 reads and writes, others read) and, unless
    // it was created, reads its tree. Returns 0, -1 (cannot open) or -2 (no accepted form).
    int32 OpenFile(const char* path, int32 mode, int32* handle);
    // Readies a file for its first frames at firstSample: a created file gets zeros up to it; an
    // opened one keeps its bytes and is written only while its layout is its own.
    bool StartFrameWrite(int32 handle, int32 mode, int64 firstSample) const;
    // Whether writing may reach 'end' in the sound chunk: an opened file's sound data grows past
    // 'limit' (what it held) only when no chunk follows it.
    bool SoundMayReach(int32 mode, const AudioFileChunk* sound, int64 end, int64 limit) const;

    // Adds a node at the end of the parent's subtree (or before 'before') and lays out the tree.
    AudioFileChunk* AddChunk(uint32 id, uint32 formType, uint32 size, AudioFileChunk* parent, uint32 kind,
        uint8* data, AudioFileChunk* before = nullptr);
    void Relayout();

    int32 CountChunks() const { return fChunks.Count(); }
    AudioFileChunk* ChunkAt(int32 index) const { return fChunks.ItemAt(index); }
    uint32 RootSize() const;
    int32 IndexOfChunkId(uint32 id) const;
    AudioFileChunk* FindChunk(uint32 id) const;
    bool IsContainer(uint32 id) const;

    // size bytes at the node's offset; -1 on failure.
    int64 ReadChunkData(int32 handle, int32 index, void* buffer) const;
    // The node's header and then the buffer (size bytes); clears headerDirty.
    int64 WriteChunkData(int32 handle, int32 index, const void* buffer);
    // Writes every node whose header or data changed; false when a write failed.
    bool WriteDirtyChunks(int32 handle);
    // The size field of the chunk's header as it stood when the tree was read, cut to the
    // file's end (the node's size carries the pad byte of odd chunks); -1 when unreadable.
    int64 DeclaredSize(int32 handle, const AudioFileChunk* chunk) const;

    // False when the file holds bytes the tree does not describe (between or inside chunks),
    // so that rewriting headers at the laid-out offsets would damage it.
    bool LayoutMatchesFile() const { return fLayoutMatchesFile; }

private:
    AudioFileChunk* readListChunk(AudioFileChunk* parent, bool load);
    bool readChunk(AudioFileChunk* parent, bool load);
    bool readHeader(uint32& id, uint32& size);
    bool readAt(int64 position, void* buffer, int64 n) const;
    int64 layoutContainer(int32& index);
    bool isLaidOutAsContainer(const AudioFileChunk& chunk) const;
    uint32 kindOf(uint32 id) const;
    bool alwaysLoaded(uint32 id) const;
    uint32 sizeFromFile(const uint8* bytes) const;
    void sizeToFile(uint8* bytes, uint32 size) const;

    const ChunkFormat& fFormat;
    TList<AudioFileChunk*> fChunks;
    // While reading: the handle, the file's size and the position of the next read.
    int32 fHandle = -1;
    int64 fFileSize = 0;
    // The file's first bytes, read at once: the headers of most files lie within them, so
    // reading a tree takes one read instead of two calls per chunk.
    static constexpr int64 kHeadSize = 4096;
    uint8 fHead[kHeadSize];
    int64 fHeadLength = 0;
    int64 fPosition = 0;
    bool fLayoutMatchesFile = true;
};
