// Cutting a frame stream into the waveform's buckets and writing their means, or peaks and
// RMS values.
#include "extract/WaveformBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "core/ByteOrder.h"
#include "extract/EnvelopeKernel.h"
#include "files/PlimoExtractorInfo.h"

namespace {

int16 clampTo16(double value)
{
    // Clamping comes first because converting a double outside the int16 range is undefined. The
    // cast then drops the fraction: -20.7 becomes -20.
    return int16(std::clamp(value, -32768.0, 32767.0));
}

// One pass over the stream; owns nothing (the block belongs to the caller).
class BucketWalk {
public:
    BucketWalk(uint8* pointArea, int32 points, int32 kept, int32 stride, uint64 totalFrames, bool envelope)
        : fPointArea(pointArea), fPoints(points), fKept(kept), fStride(stride), fTotal(totalFrames), fEnvelope(envelope)
    {
        // Set in the body because endOf reads the point and frame counts, which must be in place
        // by then.
        fEnd = endOf(0);
    }

    // Cuts the delivered frames at the bucket borders. One call can close many buckets, and one
    // bucket can stretch over many calls, since the open bucket's sums stay in the members in
    // between.
    void Add(const int16* frames, int64 count)
    {
        while (count > 0) {
            // A full bucket is written only when a further frame arrives, so the one open at the
            // stream's end is left to Finish. emit places its values by fPoint and must therefore
            // run before the increment.
            if (fFrame == fEnd) {
                emit();
                fEnd = endOf(++fPoint);
            }
            // The run is at least one frame, as endOf rises with each point; the loop therefore
            // moves on and no bucket is written empty.
            const int64 run = int64(std::min<uint64>(uint64(count), fEnd - fFrame));
            if (fEnvelope)
                accumulateEnvelope(frames, run);
            else
                accumulateSums(frames, run);
            frames += run * fStride;
            count -= run;
            fFrame += uint64(run);
            fCount += run;
        }
    }

    // The bucket still open when the stream ends holds frames too.
    void Finish()
    {
        if (fCount > 0)
            emit();
    }

private:
    // The frame that ends the point's bucket; the last point never ends.
    uint64 endOf(int32 point) const
    {
        // This also keeps fPoint from passing the last point, and with it emit from writing behind
        // the block.
        if (point >= fPoints - 1)
            return std::numeric_limits<uint64>::max();
        // With 3 frames for 10 points, the frames fill points 0 to 2. An unknown count of 0 takes
        // this way too.
        if (fTotal < uint64(fPoints))
            return uint64(point) + 1;
        // The product can exceed 64 bits, hence the wider type. Adding the point count less one
        // rounds the division up: 10 frames over 4 points end the first three buckets at 3, 5 and
        // 8, and the last takes the other two.
        const unsigned __int128 scaled = static_cast<unsigned __int128>(point + 1) * fTotal;
        return uint64((scaled + uint64(fPoints) - 1) / uint64(fPoints));
    }

    void accumulateSums(const int16* frames, int64 run)
    {
        // The step from frame to frame is the full channel count, so channels past the kept ones
        // are skipped over.
        for (int32 c = 0; c < fKept; ++c) {
            int64 sum = 0;
            for (int64 f = 0; f < run; ++f)
                sum += frames[f * fStride + c];
            fSums[c] += sum;
        }
    }

    void accumulateEnvelope(const int16* frames, int64 run)
    {
        // One, two or four channels, all kept: the lanes take whole frames at a time.
        if (fStride == fKept && kEnvelopeLanes % fStride == 0) {
            accumulateEnvelopeInLanes(frames, run * fStride);
            return;
        }
        // A stride known at compile time lets the compiler vectorise the common layouts.
        for (int32 c = 0; c < fKept; ++c) {
            if (fStride == 1)
                envelopeOfChannel<1>(frames + c, run, fPeaks[c], fSquares[c]);
            else if (fStride == 2)
                envelopeOfChannel<2>(frames + c, run, fPeaks[c], fSquares[c]);
            else
                envelopeOfChannel<0>(frames + c, run, fPeaks[c], fSquares[c]);
        }
    }

    void accumulateEnvelopeInLanes(const int16* samples, int64 count)
    {
        // Only whole groups of lanes go to the kernel. As the stride divides the lane count, a
        // lane stays with one channel: with two channels, the even lanes belong to the first.
        const int64 inLanes = count / kEnvelopeLanes * kEnvelopeLanes;
        const EnvelopeLanes lanes = EnvelopeOfSamples(samples, inLanes);
        for (int32 i = 0; i < kEnvelopeLanes; ++i) {
            const int32 c = i % fStride;
            // The lowest sample counts by its magnitude: -32768 gives a peak of 32768, which fits
            // here and is capped in emit.
            fPeaks[c] = std::max({fPeaks[c], int32(lanes.high[i]), -int32(lanes.low[i])});
            fSquares[c] += lanes.squares[i];
        }
        // The rest starts on a frame, as the lanes hold whole frames.
        for (int64 i = inLanes; i < count; ++i) {
            const int32 c = int32(i % fStride);
            const int32 sample = samples[i];
            fPeaks[c] = std::max(fPeaks[c], sample < 0 ? -sample : sample);
            fSquares[c] += uint32(sample * sample);
        }
    }

    // Stride 0 stands for the walk's own stride.
    template <int32 Stride>
    void envelopeOfChannel(const int16* samples, int64 run, int32& peak, uint64& squares) const
    {
        // For the fixed strides this is a constant; only the instance for 0 reads the member.
        const int64 stride = Stride != 0 ? Stride : fStride;
        // The peak goes on from the bucket's earlier runs, while the squares start at 0 and are
        // added at the end. Both ways a bucket spread over several calls comes out right.
        int32 highest = peak;
        uint64 sum = 0;
        for (int64 f = 0; f < run; ++f) {
            const int32 sample = samples[f * stride];
            highest = std::max(highest, sample < 0 ? -sample : sample);
            // The largest square, of -32768, is 1073741824 and still fits an int32.
            sum += uint32(sample * sample);
        }
        peak = highest;
        squares += sum;
    }

    // Writes the open bucket's values at its point and clears the sums for the next. It divides by
    // fCount, so the bucket must hold a frame; Add and Finish both see to that.
    void emit()
    {
        const int32 valuesPerChannel = fEnvelope ? 2 : 1;
        // Each value takes two bytes: point 3 of a two-channel envelope starts 3 * 2 * 2 * 2 = 24
        // bytes into the point area.
        uint8* out = fPointArea + int64(fPoint) * fKept * valuesPerChannel * 2;
        for (int32 c = 0; c < fKept; ++c) {
            if (fEnvelope) {
                WriteLittleEndian16(out, uint16(std::min(fPeaks[c], 32767)));
                // Rounding to float lifts a root that falls a hair short of a whole number:
                // 999.99999 becomes 1000, where the truncation in clampTo16 would otherwise leave
                // 999.
                const double rms = float(std::sqrt(double(fSquares[c]) / double(fCount)));
                WriteLittleEndian16(out + 2, uint16(clampTo16(rms)));
                out += 4;
            } else {
                // A true division: a level of -20000 over 82 frames stays -20000.
                WriteLittleEndian16(out, uint16(clampTo16(double(fSums[c]) / double(fCount))));
                out += 2;
            }
            fSums[c] = 0;
            fSquares[c] = 0;
            fPeaks[c] = 0;
        }
        // Cleared after the loop, as every channel divides by it.
        fCount = 0;
    }

    uint8* fPointArea; // not owned
    int32 fPoints;
    int32 fKept;
    int32 fStride;
    uint64 fTotal;
    bool fEnvelope;
    int32 fPoint = 0;
    // Frames taken since the stream began, compared with fEnd, the frame at which the open bucket
    // closes.
    uint64 fFrame = 0;
    uint64 fEnd = 0;
    // Frames in the open bucket alone, the divisor for its mean and RMS.
    int64 fCount = 0;
    int64 fSums[kWaveformMaxChannels] = {};
    uint64 fSquares[kWaveformMaxChannels] = {};
    int32 fPeaks[kWaveformMaxChannels] = {};
};

} // namespace

int32 BuildWaveformContent(void** data, uint32* size, int32 points, int32 channels, uint64 totalFrames,
    const std::atomic<uint8>* cancel, const AudioFrameSource& source)
{
    // The header stores the point count in 16 bits, hence the upper limit.
    if (data == nullptr || size == nullptr || points <= 0 || points > 0xFFFF || channels <= 0)
        return -1;
    const int32 kept = std::min(channels, kWaveformMaxChannels);
    // The announced count decides, not what the source delivers, because the block's size must be
    // known before the first read. An unknown count of 0 gives means.
    const bool envelope = totalFrames > kWaveformMaxSampleFrames;
    const uint32 blockSize = kContentHeaderSize + uint32(points) * uint32(kept) * (envelope ? 4u : 2u);
    // The zeros from calloc are what points without frames keep. The size cannot overflow: 65535
    // points of 4 channels at 4 bytes are about a megabyte.
    uint8* block = static_cast<uint8*>(std::calloc(blockSize, 1));
    // The source delivers all the file's channels, so the buffer is sized by channels and not by
    // kept.
    std::unique_ptr<int16[]> frames(new (std::nothrow) int16[size_t(kWaveformRequestFrames) * size_t(channels)]());
    if (block == nullptr || frames == nullptr) {
        // Either allocation may have failed; free accepts null, and the frames free themselves.
        std::free(block);
        return -3;
    }
    WriteContentHeader(block, WaveformContentHeader{envelope ? kContentTagEnvelope : kContentTagWaveform, uint16(points),
        uint16(kept)});

    BucketWalk walk(block + kContentHeaderSize, points, kept, channels, totalFrames, envelope);
    // Cancelling is not an error: the loop ends, the open bucket is still written and the partial
    // block is handed out with 0.
    while (cancel == nullptr || cancel->load(std::memory_order_relaxed) == 0) {
        // Capped so that a source reporting more than it was asked for cannot send the walk past
        // the buffer.
        const int64 delivered = std::min(source(frames.get(), kWaveformRequestFrames), kWaveformRequestFrames);
        if (delivered <= 0)
            break;
        walk.Add(frames.get(), delivered);
    }
    walk.Finish();
    *data = block;
    *size = blockSize;
    return 0;
}
