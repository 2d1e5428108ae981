// PBuffer: the growable byte buffer behind every binary file and record. Values are
// appended little-endian at the position and read back in the same order; reads never
// pass the size (a value there reads as 0, a text as the empty text).
// Not locked: a buffer is used by one thread at a time.
#pragma once

#include "core/Types.h"
// Only the inline value parts of the rectangle are used here.
#include "core/PRect.h"

class PString;

class PBuffer {
public:
    // Appends reserve this much beyond their need, so chunk writers rarely reallocate.
    static constexpr int32 kGrowthStep = 16384;
    // Largest raw or compressed size of a compressed block (100 MiB).
    static constexpr uint32 kMaxBlockSize = 0x6400000;
    // The tag of a block written without one; such blocks are masked.
    static constexpr uint32 kDefaultBlockTag = 'enc0';

    PBuffer();
    // A copy of the first buffer (its size bytes and position) with the second buffer's
    // bytes up to its position appended.
    PBuffer(const PBuffer& first, const PBuffer& second);
    PBuffer(const PBuffer& other);
    PBuffer(PBuffer&& other) noexcept;
    // Uncompresses the block at the source's position (tag present).
    explicit PBuffer(PBuffer* sourceBlock);
    virtual ~PBuffer();
    PBuffer& operator=(const PBuffer& other) { return Assign(other); }
    PBuffer& operator=(PBuffer&& other) noexcept { return MoveAssign(other); }

    // A copy of the other's size bytes and position; the result owns its data.
    PBuffer& Assign(const PBuffer& other);
    PBuffer& MoveAssign(PBuffer& other);
    // Makes this buffer a read-only view of memory it does not own (position 0).
    PBuffer& SetView(const void* data, int32 size);

    // The 'PBuf' record: tag, size, position, borrowed flag, then the content.
    virtual void Archive(PBuffer& target) const;
    // -1 when the source holds no 'PBuf' record or one that runs past its end; the
    // buffer is then unchanged.
    virtual status_t Unarchive(PBuffer& source);

    const uint8* Data() const { return fData; }
    uint8* Data() { return fData; }
    int32 Size() const { return fSize; }
    int32 Position() const { return fPosition; }
    void SetPosition(int32 position) { fPosition = position; }
    bool IsBorrowed() const { return fBorrowed; }
    // Bytes left to read.
    int32 Remaining() const { return fPosition < fSize ? fSize - fPosition : 0; }

    // Room for n bytes (n + step allocated when it must grow); 0 empties the buffer but
    // keeps its memory. -1 when memory runs out (the buffer is then unchanged).
    status_t Reserve(int32 count, int32 step);

    // Appending at the position.
    PBuffer& AddInt8(int8 value);
    PBuffer& AddUInt8(uint8 value);
    PBuffer& AddInt16(int16 value);
    PBuffer& AddUInt16(uint16 value);
    PBuffer& AddInt32(int32 value);
    PBuffer& AddUInt32(uint32 value);
    PBuffer& AddInt64(int64 value);
    PBuffer& AddUInt64(uint64 value);
    PBuffer& AddFloat(float value);
    PBuffer& AddDouble(double value);
    // The text and its terminating zero.
    PBuffer& AddCString(const char* text);
    PBuffer& AddString(const PString& text);
    PBuffer& WriteString(const PString& text) { return AddString(text); }
    PBuffer& AddRect(const PRect& rect);
    PBuffer& AddData(const void* bytes, int32 count);
    // The other buffer's position as a 32-bit count, then that many of its bytes.
    PBuffer& AddChunk(const PBuffer& other);
    // The other buffer's bytes up to its position.
    PBuffer& AppendBuffer(const PBuffer& other);

    // Reading at the position.
    PBuffer& ReadInt8(int8& value);
    PBuffer& ReadUInt8(uint8& value);
    PBuffer& ReadInt16(int16& value);
    PBuffer& ReadUInt16(uint16& value);
    PBuffer& ReadInt32(int32& value);
    PBuffer& ReadUInt32(uint32& value);
    PBuffer& ReadInt64(int64& value);
    PBuffer& ReadUInt64(uint64& value);
    PBuffer& ReadFloat(float& value);
    PBuffer& ReadDouble(double& value);
    PBuffer& ReadRect(PRect& rect);
    PBuffer& ReadString(PString& text);
    PBuffer& ReadPString(PString& text) { return ReadString(text); }
    PString ReadNewString();
    // Copies at most capacity - 1 bytes, always terminated; the position moves past the
    // whole stored text.
    PBuffer& ReadString(char* text, int32 capacity);
    // A 32-bit count, then that many bytes appended to the target. -1 at the end of the
    // buffer or when the count runs past it (the position then moves to the end).
    status_t ReadChunk(PBuffer& target);

    // Appends the bytes from the position (at most count of them) to the target; both
    // positions advance.
    void CopyRestTo(PBuffer& target);
    void CopyTo(PBuffer& target, int32 count);

    // The byte at the index clamped to the buffer; 0 without data.
    uint8 ByteAt(int32 index) const;
    // Moves the position forward to the first place holding the 32-bit value.
    void SkipTo(uint32 value);
    bool IsEqual(const PBuffer& other) const;
    bool IsNotEqual(const PBuffer& other) const { return !IsEqual(other); }
    bool IsLess(const PBuffer& other) const;

    // Compressed blocks. Compress writes this buffer's bytes up to its position as one
    // block at the target's position (tag 0: 'enc0', masked) and leaves the target's
    // position after it; -1 for content above kMaxBlockSize. Uncompress reads the block
    // at the source's position into this buffer (sized exactly to the raw size, position
    // 0) and moves the source past it; -1 for a size above kMaxBlockSize, a block that
    // runs past the source (the source then ends) or one that does not inflate to its
    // raw size (the buffer is then unchanged). Without the tag, the caller has read it
    // and the block is taken as unmasked.
    status_t Compress(PBuffer& target, uint32 tag) const;
    PBuffer* Compressed() const;
    status_t Uncompress(PBuffer& source, bool withoutTag = false);
    // For a block that does not read whole (cut short, or damaged on the way): the bytes
    // its stream gives before it ends or breaks, at most its raw size, into this buffer
    // (position 0). Their count, or -1 for a header that is refused (a size above
    // kMaxBlockSize, nothing read); the source then ends.
    int32 UncompressReadable(PBuffer& source);

    // Whole files. ReadFromFile replaces the content with the file's bytes (and a zero
    // byte after them, inside the size, when asked) and sets the position to 0; -1 when
    // the file cannot be opened or read. WriteToFile writes the bytes up to the position
    // to a temporary file beside the path, flushes it and renames it over the path, so a
    // failure leaves the old file whole; -1 then.
    status_t ReadFromFile(const char* path, bool zeroTerminate = false);
    status_t WriteToFile(const char* path) const;

    // The bytes up to the position as a C array, for the debugger output.
    PString FormatAsCArray(const char* name, int32 bytesPerLine) const;
    void PrintAsCArray(const char* name, int32 bytesPerLine) const;

private:
    template <typename T>
    PBuffer& addValue(T value);
    template <typename T>
    PBuffer& readValue(T& value);
    void freeData();

    uint8* fData = nullptr;
    int32 fSize = 0;
    int32 fPosition = 0;
    bool fBorrowed = false;
    // Bytes actually allocated; at least fSize, larger after Reserve(0).
    int32 fCapacity = 0;
};
