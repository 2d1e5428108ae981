// Standard MIDI file writing: bytes, variable-length numbers, events and track chunks into
// the writer's memory buffer, and the whole file written at once.
#include "music/song/midi/MidiFileWrite.h"

#include <algorithm>
#include <cstdio>

#include "core/FileFunctions.h"

namespace {

// Serialises a whole MIDI file into memory and stores it in one go. WriteMIDIFile fills the writer
// with the song's settings, and mf_write emits the header and then each selected track, whose
// content comes from the Mf_writetrack hook. The bytes pass through mf_write_byte to Mf_putc,
// which appends to the writer's buffer unless the client has set its own. An error there sets the
// failed flag, which stays set until the next WriteMIDIFile, so callers in between may ignore
// single results.
constexpr int kMaxVarlen = 0x0FFFFFFF;
constexpr int kMaxTempoWord = 0xFFFFFF;
constexpr int kFileFormat = 1;
// Tied to the three-eighths scaling in the conductor's collectChanges: change both together or the
// tempo changes drift away from the notes.
constexpr int kDivision = 96;
constexpr int kChunkHeaderSize = 8;

void mf_error(MfWriter* writer, const char* message)
{
    if (writer->Mf_onerror != nullptr)
        writer->Mf_onerror(writer, message);
    else
        std::printf("MIDI read/write error : %s\n", message);
}

int appendToBuffer(MfWriter* writer, int byte)
{
    writer->bytes.push_back(uint8(byte));
    // The mask keeps a written 0xFF at 255, apart from the -1 that means failure, and lets
    // mf_write_meta_event compare the result with the byte it sent.
    return byte & 0xFF;
}

void writeNumber(MfWriter* writer, uint32 value, int byteCount)
{
    // Goes from the highest byte down: 96 in two bytes is 00 60.
    for (int shift = (byteCount - 1) * 8; shift >= 0; shift -= 8)
        mf_write_byte(writer, int((value >> shift) & 0xFF));
}

void writeText(MfWriter* writer, const char* text)
{
    for (; *text != 0; ++text)
        mf_write_byte(writer, uint8(*text));
}

}  // namespace

int mf_write_byte(MfWriter* writer, int byte)
{
    if (writer->Mf_putc == nullptr) {
        mf_error(writer, "Mf_putc undefined");
        writer->failed = true;
        return -1;
    }
    const int result = writer->Mf_putc(writer, byte);
    if (result == -1) {
        mf_error(writer, "error writing");
        writer->failed = true;
    }
    // Counts a byte whose write failed as well, but not one refused above for want of a hook.
    ++writer->Mf_byteswritten;
    return result;
}

// Writes seven bits a byte, highest group first, with the top bit set on all but the last. 200
// needs two groups and becomes 81 48; 0 still takes one byte. Four groups hold 28 bits, hence the
// upper limit. Returns 0 on success, not the count of bytes.
int mf_write_varlen(MfWriter* writer, int value)
{
    if (value < 0 || value > kMaxVarlen) {
        mf_error(writer, "number too large for a variable-length quantity");
        writer->failed = true;
        return -1;
    }
    int groups = 1;
    while (groups < 4 && (value >> (7 * groups)) > 0)
        ++groups;
    for (int group = groups - 1; group >= 0; --group) {
        const int bits = (value >> (7 * group)) & 0x7F;
        if (mf_write_byte(writer, group > 0 ? bits | 0x80 : bits) == -1)
            return -1;
    }
    return 0;
}

int mf_write_meta_event(MfWriter* writer, int delta, int type, const char* data, int length)
{
    // A delta out of range is refused before any byte of the event is out.
    if (mf_write_varlen(writer, delta) == -1)
        return -1;
    mf_write_byte(writer, 0xFF);
    mf_write_byte(writer, type & 0xFF);
    if (mf_write_varlen(writer, length) == -1)
        return -1;
    for (int i = 0; i < length; ++i) {
        const int byte = uint8(data[i]);
        if (mf_write_byte(writer, byte) != byte)
            return -1;
    }
    return length;
}

int mf_write_midi_event(MfWriter* writer, int delta, int status, int channel, const char* data, int length)
{
    mf_write_varlen(writer, delta);
    if (channel >= 16) {
        mf_error(writer, "error: MIDI channel greater than 16");
        // Reduced to its low four bits, so 17 becomes 1 and cannot spill into the status bits.
        // This is reported but does not set failed.
        channel &= 0x0F;
    }
    mf_write_byte(writer, (status | channel) & 0xFF);
    for (int i = 0; i < length; ++i)
        mf_write_byte(writer, uint8(data[i]));
    return length;
}

int32 MIDITempoWord(double bpm)
{
    // Written as a negation so that NaN also ends up at 1.
    if (!(bpm >= 1.0))
        bpm = 1.0;
    const double microseconds = 60000000.0 / bpm;
    // The result must fit the three bytes of a tempo event, so tempos below about 3.58 bpm share
    // the largest word. The fraction is dropped: 130 bpm gives 461538.
    return microseconds >= kMaxTempoWord ? kMaxTempoWord : std::max(1, int32(microseconds));
}

void mf_write_tempo(MfWriter* writer, int microsecondsPerQuarter)
{
    if (microsecondsPerQuarter < 1)
        microsecondsPerQuarter = 1;
    if (microsecondsPerQuarter > kMaxTempoWord)
        microsecondsPerQuarter = kMaxTempoWord;
    // Delta 0, meta event, tempo type and three data bytes: the tempo takes effect where the
    // previous event stands.
    for (const int byte : {0x00, 0xFF, 0x51, 0x03})
        mf_write_byte(writer, byte);
    writeNumber(writer, uint32(microsecondsPerQuarter), 3);
}

void mf_write_track(MfWriter* writer, int index)
{
    // An offset and not a pointer, since the buffer may move as it grows.
    const size_t start = writer->bytes.size();
    writeText(writer, "MTrk");
    writeNumber(writer, 0, 4);
    // Reset after the chunk header, so that the count covers the events and the end-of-track event
    // but not the eight bytes before them.
    writer->Mf_byteswritten = 0;
    const int delta = writer->Mf_writetrack != nullptr ? writer->Mf_writetrack(writer, index) : 0;
    mf_write_varlen(writer, delta);
    for (const int byte : {0xFF, 0x2F, 0x00})
        mf_write_byte(writer, byte);
    const uint32 length = uint32(writer->Mf_byteswritten);
    if (writer->bytes.size() < start + kChunkHeaderSize) {
        // The placeholder is not in the buffer to patch: the length follows the chunk.
        mf_error(writer, "error seeking during final stage of write");
        writeText(writer, "MTrk");
        writeNumber(writer, length, 4);
        return;
    }
    // Replaces the zero placeholder, highest byte first: a length of 300 becomes 00 00 01 2C.
    for (int i = 0; i < 4; ++i)
        writer->bytes[start + 4 + i] = uint8(length >> (24 - 8 * i));
}

// The mask has one entry for each track after track 0, which is always written. includedCount must
// equal the mask's nonzero entries, because the header states the count before any track is out.
// With four tracks, a mask of 1, 0, 1 and a count of 2, the header says 3 and tracks 0, 1 and 3
// follow under their own indices.
void mf_write(MfWriter* writer, int format, int trackCount, int division, int includedCount,
    const uint8* includeMask)
{
    if (writer->Mf_putc == nullptr)
        mf_error(writer, "mf_write() called without setting Mf_putc");
    if (writer->Mf_writetrack == nullptr)
        mf_error(writer, "mf_write() called without setting Mf_writetrack");
    writeText(writer, "MThd");
    writeNumber(writer, kChunkHeaderSize - 2, 4);
    writeNumber(writer, uint32(format), 2);
    writeNumber(writer, uint32(includeMask != nullptr ? includedCount + 1 : trackCount), 2);
    writeNumber(writer, uint32(division), 2);
    for (int i = 0; i < trackCount; ++i) {
        if (includeMask == nullptr || i == 0 || includeMask[i - 1] != 0)
            mf_write_track(writer, i);
    }
}

// Returns 0 on success and -1 on failure. With a null path nothing is stored, and the result stays
// in the writer's buffer for the caller.
int WriteMIDIFile(MfWriter* writer, const char* path, int trackCount, int bpm, MIDITrackWriter trackWriter,
    void* userData, Song* song, const char* conductorName, const char* comment, int numerator, int denominator,
    int includedCount, const uint8* includeMask)
{
    writer->bpm = bpm < 1 ? 1 : bpm;
    writer->trackWriter = trackWriter;
    writer->trackUserData = userData;
    writer->song = song;
    writer->conductorName = conductorName != nullptr ? conductorName : "";
    writer->comment = comment != nullptr ? comment : "";
    writer->numerator = numerator;
    writer->denominator = denominator;
    if (writer->Mf_putc == nullptr)
        writer->Mf_putc = appendToBuffer;
    writer->Mf_writetrack = mywritetracklist;
    writer->Mf_byteswritten = 0;
    writer->failed = false;
    writer->bytes.clear();
    // trackCount leaves out the conductor, so one is added for it.
    mf_write(writer, kFileFormat, trackCount + 1, kDivision, includedCount, includeMask);
    // Checked before the file is touched, so a failed build does not replace what is at the path.
    if (writer->failed)
        return -1;
    if (path == nullptr)
        return 0;
    const int64 size = int64(writer->bytes.size());
    return WriteWholeFile(path, writer->bytes.data(), size) == size ? 0 : -1;
}

int WriteMIDIFile(const char* path, int /*reserved*/, int trackCount, int bpm, MIDITrackWriter trackWriter,
    void* userData, Song* song, const char* conductorName, const char* comment, int numerator, int denominator,
    int includedCount, const uint8* includeMask)
{
    // Refused here because the local writer, and the buffer with it, is gone on return.
    if (path == nullptr)
        return -1;
    MfWriter writer;
    return WriteMIDIFile(&writer, path, trackCount, bpm, trackWriter, userData, song, conductorName, comment,
        numerator, denominator, includedCount, includeMask);
}
