// The float buffer's files: decoding a file into float samples at a target rate, writing a
// 32-bit float WAV, and the text dumps.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "audio/files/AudioBufferFloat.h"
#include "audio/files/AudioResample.h"
#include "audio/files/WAVFile.h"
#include "platform/FileIO.h"

// Fills the float buffer from a decoded file and writes it out again as a float WAV or as text.
// LoadFile takes rate and channel count from a decoder and then goes one of two ways: files of up
// to two channels that need another rate go through loadResampled block by block; the rest are
// decoded whole, cut to two channels and resampled afterwards if asked. Both ways read through
// ReadDecoder16, which gives 0 for null or empty requests, and hand the finished array to
// replaceData. A failed load shows in status and message, a failed write in the result.
int64 AudioBufferFloat::ReadDecoder16(AudioDecoder* decoder, int64 count, int16* samples)
{
    if (decoder == nullptr || count <= 0 || samples == nullptr)
        return 0;
    return decoder->Read16(samples, count);
}

// Needs channels and sourceRate set. The buffer's own fields change only once the conversion has
// succeeded, so after false LoadFile just has to seek back and decode the file whole.
bool AudioBufferFloat::loadResampled(AudioDecoder* decoder, int64 count, int32 targetRate)
{
    if (count <= 0)
        return false;
    const int64 capacity = ResampledCapacity(count, sourceRate, targetRate);
    std::unique_ptr<float[]> resampled(new (std::nothrow) float[size_t(capacity * channels)]);
    if (resampled == nullptr)
        return false;
    int64 left = count;
    // The resampler pulls its input through the callback, which stops at count even if the decoder
    // could go on: with 100 frames left and 4096 wanted it asks for 100, and once those are
    // delivered it returns 0.
    const int64 converted = ResampleInterleaved16(
        [&](int16* samples, int64 wanted) {
            const int64 got = left > 0 ? ReadDecoder16(decoder, std::min(wanted, left), samples) : 0;
            left -= got;
            return got;
        },
        channels, sourceRate, targetRate, resampled.get(), capacity);
    if (converted <= 0)
        return false;
    replaceData(resampled.release(), true);
    frames = int32(std::min<int64>(converted, INT32_MAX));
    sampleRate = targetRate;
    return true;
}

void AudioBufferFloat::LoadFile(const char* path, int32 targetRate, int32 startFrame, int32 frameCount)
{
    status = 0;
    message.SetTo(nullptr);
    // Dropped before anything can fail, so that a failed load does not leave the previous file's
    // samples behind.
    replaceData(nullptr, true);
    frames = 0;
    std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoder(path);
    decoderKind = decoder != nullptr ? decoder->Kind() : kAudioDecoderNone;
    if (decoder == nullptr) {
        status = -1;
        message.SetTo("Unsupported audio format");
        channels = 0;
        filledFrames = 0;
        return;
    }
    channels = decoder->Channels();
    const int64 length = std::clamp<int64>(decoder->Frames(), 0, INT32_MAX);
    filledFrames = uint32(length);
    sampleRate = sourceRate = decoder->SampleRate();
    if (startFrame > 0)
        decoder->Seek(startFrame);
    // No more than the frames after the start: the count may ask for more than the file has.
    const int64 wanted = frameCount > 0 ? frameCount : length;
    // With 1000 frames, a start of 900 and a count of 300 this is min(300, 100) = 100; a start
    // past the end gives 0.
    const int64 room = std::min(wanted, length - std::clamp<int64>(startFrame, 0, length));
    // Decoded block by block into the resampler; read again whole should that fail.
    if (targetRate > 0 && targetRate != sourceRate && channels <= 2) {
        if (loadResampled(decoder.get(), room, targetRate))
            return;
        // The failed attempt may have read from the decoder, so it goes back to the start; a
        // negative start counts as 0.
        decoder->Seek(std::max(startFrame, 0));
    }
    std::unique_ptr<int16[]> decoded(new (std::nothrow) int16[size_t(std::max<int64>(room, 1) * channels)]);
    if (decoded == nullptr) {
        status = -1;
        message.SetTo("Out of memory");
        return;
    }
    frames = int32(ReadDecoder16(decoder.get(), room, decoded.get()));
    const int32 kept = std::min(channels, 2);
    float* samples = new (std::nothrow) float[size_t(std::max<int64>(int64(frames) * kept, 1))];
    if (samples == nullptr) {
        status = -1;
        message.SetTo("Out of memory");
        frames = 0;
        return;
    }
    // Files of more than two channels keep their first two.
    for (int64 frame = 0; frame < frames; ++frame) {
        // The source steps by the file's channels, the target by the kept ones: frame 2 of a
        // six-channel file is read from 12 and 13 and written to 4 and 5. The scale maps -32768 to
        // -1.0.
        for (int32 c = 0; c < kept; ++c)
            samples[frame * kept + c] = float(decoded[frame * channels + c]) * (1.0f / 32768.0f);
    }
    // Set after the loop, which still needs the file's count as its stride, and before the
    // resampling, which chooses its function by it.
    channels = kept;
    replaceData(samples, true);
    if (targetRate != 0 && targetRate != sourceRate) {
        int64 converted = 0;
        std::vector<float> resampled = channels == 1
            ? ResampleMono(data, frames, float(sourceRate), float(targetRate), &converted)
            : ResampleInterleavedStereo(data, frames, float(sourceRate), float(targetRate), &converted);
        float* copy = new (std::nothrow) float[size_t(std::max<int64>(converted * channels, 1))];
        // Without memory for the copy the samples stay at the source rate, which sampleRate still
        // names.
        if (copy != nullptr) {
            std::copy(resampled.begin(), resampled.begin() + converted * channels, copy);
            replaceData(copy, true);
            frames = int32(std::min<int64>(converted, INT32_MAX));
            sampleRate = targetRate;
        }
    }
}

// Writes a temporary file beside the target and renames it into place, so that a failure before
// the rename leaves an existing file as it was. A buffer without frames gives a file with just its
// format.
int32 AudioBufferFloat::WriteFloatWAV(const char* path) const
{
    // The channel count has to fit the 16-bit field of AudioFormat.
    if (path == nullptr || channels <= 0 || channels > INT16_MAX || (data == nullptr && frames > 0))
        return -1;
    char tempPath[4096];
    const int handle = platform::CreateTempFileBeside(path, tempPath, sizeof tempPath);
    if (handle < 0)
        return -1;
    bool ok = platform::GiveReplacementAttributes(path, handle);
    // The handle stays open, and so locked, until the file is in place: another writer of the
    // file, clearing leftovers, must not take the temporary for one.
    if (ok) {
        WAVFile file(tempPath, 1);
        AudioFormat format;
        format.code = kAudioFormatFloat;
        format.channels = int16(channels);
        format.bits = 32;
        format.sampleRate = sampleRate;
        ok = file.Status() == kAudioFileOK && file.SetFormat(format) == 0 &&
            (frames == 0 || file.WriteFrames(data, frames) == 0);
        // Status is asked again after Finish, so that an error recorded there also prevents the
        // rename. The block then ends the WAVFile before the file is moved.
        file.Finish();
        ok = ok && file.Status() == kAudioFileOK;
    }
    ok = ok && platform::RenameFile(tempPath, path);
    if (!ok)
        platform::RemoveFile(tempPath);
    // CloseFile stands first in the condition so that it runs after a failure too.
    ok = platform::CloseFile(handle) && ok;
    return ok ? 0 : -1;
}

PString AudioBufferFloat::Dump() const
{
    PString text = PString::Format("AudioBufferFloat(%p): frames=%d  channels=%d  samplerate=%d\n",
        static_cast<const void*>(this), frames, channels, sampleRate);
    if (data != nullptr && channels > 0)
        text.AppendString(DumpSampleRows(data, channels, frames, 0));
    return text;
}

// One line per row, labelled from firstRow on; a negative firstRow leaves the labels out.
PString DumpSampleRows(const float* values, int32 width, int32 height, int32 firstRow)
{
    PString text;
    if (values == nullptr)
        return text;
    for (int32 row = 0; row < height; ++row) {
        if (firstRow >= 0)
            text.AppendString(PString::Format("[%d]: ", firstRow + row));
        for (int32 column = 0; column < width; ++column)
            text.AppendString(PString::Format("%.5f  ", double(values[int64(row) * width + column])));
        text.Append("\n");
    }
    return text;
}
