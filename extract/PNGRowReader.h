// A PNG read row by row for a thumbnail: the chunks walked as far as the image data, which is
// inflated and unfiltered as the rows are asked for, so that the whole picture is never held.
// Only pictures that need no palette and no unpacking of small samples: non-interlaced
// 8- or 16-bit grey, grey and alpha, RGB and RGBA (libspng takes the rest). The chunks' CRCs
// and the data's Adler-32 are not checked, as a thumbnail needs no proof of the file's
// integrity: damaged data ends in an inflate error or shows as wrong pixels, never as a read
// outside the rows.
// Not locked: a reader is used by one thread at a time.
#pragma once

#include <memory>

#include "core/BufferedFileReader.h"
#include "core/Types.h"

struct z_stream_s;

class PNGRowReader {
public:
    enum State : int32 {
        kReady = 0,
        // A PNG this reader does not take (a palette, small samples, interlacing), or no
        // PNG at all.
        kUnsupported,
        // The file ends early or its data does not inflate or unfilter.
        kDamaged,
    };

    explicit PNGRowReader(const char* path);
    ~PNGRowReader();
    PNGRowReader(const PNGRowReader&) = delete;
    PNGRowReader& operator=(const PNGRowReader&) = delete;

    State Status() const { return fState; }
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    // Samples per pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
    int32 Channels() const { return fChannels; }
    // 1, or 2 for 16-bit samples (most significant byte first, as stored).
    int32 SampleBytes() const { return fSampleBytes; }
    // A tRNS chunk came before the data: one colour is meant to be transparent.
    bool HasTransparentColor() const { return fTransparentColor; }

    // The next row from the top (Width() pixels, valid until the next call), or null after
    // the last row and when the data ends early or is damaged (the state then says so).
    const uint8* NextRow();

private:
    void readHeader();
    bool nextChunk();
    bool fillInput();
    bool inflateRows(int32 count);

    BufferedFileReader fReader;
    State fState = kUnsupported;
    int32 fWidth = 0;
    int32 fHeight = 0;
    int32 fChannels = 0;
    int32 fSampleBytes = 1;
    bool fTransparentColor = false;
    size_t fRowBytes = 0;
    // Bytes of the current IDAT chunk not read yet.
    uint32 fChunkLeft = 0;
    std::unique_ptr<z_stream_s> fStream;
    std::unique_ptr<uint8[]> fInput;
    // Inflated rows, each its filter byte and fRowBytes of samples; fBatchRows of them,
    // fBatchNext the next to hand out. fPrevious holds the row above the batch's first.
    std::unique_ptr<uint8[]> fBatch;
    int32 fBatchCapacity = 0;
    int32 fBatchRows = 0;
    int32 fBatchNext = 0;
    std::unique_ptr<uint8[]> fPrevious;
    int32 fRowsRead = 0;
};
