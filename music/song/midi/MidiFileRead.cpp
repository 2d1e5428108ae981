// Standard MIDI file reading: chunks, variable-length numbers, running status, system
// exclusive joining and meta dispatch. Hostile input is bounded: numbers have at most four
// bytes, event lengths stop at the chunk's end, chunk lengths at the input's, and unknown
// chunks are skipped.
#include "music/song/midi/MidiFileRead.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kEnd = -1;
constexpr int kMaxVarlenBytes = 4;

// Rare: kept out of the event loop's way.
[[gnu::cold, gnu::noinline]] void mf_error(MfReader* reader, const char* message)
{
    if (reader->Mf_onerror != nullptr)
        reader->Mf_onerror(reader, message);
    else
        std::printf("MIDI read/write error : %s\n", message);
}

bool hasInput(const MfReader* reader)
{
    return reader->Mf_data != nullptr || reader->Mf_getc != nullptr;
}

// The byte readers run for every byte of a file: inlined into the event loop.
[[gnu::always_inline]] inline int nextByte(MfReader* reader)
{
    if (reader->Mf_data != nullptr) {
        if (reader->Mf_dataposition < reader->Mf_datasize)
            return reader->Mf_data[reader->Mf_dataposition++];
    } else {
        const int c = reader->Mf_getc(reader);
        if (c != kEnd) {
            ++reader->Mf_dataposition;
            return c;
        }
    }
    reader->Mf_inputended = true;
    return kEnd;
}

[[gnu::always_inline]] inline int egetc(MfReader* reader)
{
    const int c = nextByte(reader);
    --reader->Mf_bytesleft;
    return c;
}

int64 inputSize(MfReader* reader)
{
    if (reader->Mf_data != nullptr)
        return reader->Mf_datasize;
    return reader->Mf_inputsize != nullptr ? reader->Mf_inputsize(reader) : INT64_MAX;
}

// The bytes of the input not taken yet; INT64_MAX when its size is not known.
int64 inputLeft(MfReader* reader)
{
    const int64 size = inputSize(reader);
    return size == INT64_MAX ? INT64_MAX : size - reader->Mf_dataposition;
}

uint32 mf_read_number(MfReader* reader, int bytes)
{
    uint32 value = 0;
    for (int i = 0; i < bytes; ++i) {
        int c = egetc(reader);
        if (c == kEnd) {
            mf_error(reader, "premature EOF");
            c = 0xFF;
        }
        value = (value << 8) | uint32(c);
    }
    return value;
}

uint32 mf_read_u32(MfReader* reader)
{
    return mf_read_number(reader, 4);
}

int mf_read_u16(MfReader* reader)
{
    return int(mf_read_number(reader, 2));
}

struct Varlen {
    int32 value;
    bool tooLong;
};

// At the end of the input the value is -1; a fifth byte is never read.
[[gnu::always_inline]] inline Varlen mf_read_varlen(MfReader* reader)
{
    int c = egetc(reader);
    if (c == kEnd) {
        mf_error(reader, "premature EOF");
        mf_error(reader, "premature EOF");
        return {-1, false};
    }
    int32 value = c & 0x7F;
    for (int count = 1; c & 0x80; ++count) {
        if (count == kMaxVarlenBytes) {
            mf_error(reader, "variable-length number longer than four bytes");
            return {-1, true};
        }
        c = egetc(reader);
        if (c == kEnd) {
            mf_error(reader, "premature EOF");
            return {-1, false};
        }
        value = (value << 7) + (c & 0x7F);
    }
    return {value, false};
}

void mf_buffer_byte(MfReader* reader, int c)
{
    if (reader->Mf_msgindex >= reader->Mf_msgsize) {
        const int32 newSize = reader->Mf_msgsize < 128 ? 128 : reader->Mf_msgsize * 2;
        uint8* grown = newSize > reader->Mf_msgsize ? static_cast<uint8*>(std::realloc(reader->Mf_msgbuff, size_t(newSize))) : nullptr;
        if (grown == nullptr) {
            mf_error(reader, "malloc error!");
            return;
        }
        reader->Mf_msgbuff = grown;
        reader->Mf_msgsize = newSize;
    }
    reader->Mf_msgbuff[reader->Mf_msgindex++] = uint8(c);
}

// Reads an event's data bytes into the message buffer. A length beyond the chunk's end is cut
// to it, so a forged length cannot make the reader spin or allocate past the file. In a chunk
// read to the end of the input that end is the input's: the event is cut there.
int32 readEventBody(MfReader* reader, int32 length)
{
    const bool cutByInputEnd = length > reader->Mf_bytesleft && reader->Mf_chunkcut;
    if (length > reader->Mf_bytesleft) {
        if (!cutByInputEnd)
            mf_error(reader, "corrupted MIDI file?");
        length = reader->Mf_bytesleft;
    }
    for (int32 i = 0; i < length; ++i) {
        int c = egetc(reader);
        if (c == kEnd) {
            mf_error(reader, "premature EOF");
            c = 0xFF;
        }
        mf_buffer_byte(reader, c);
    }
    if (cutByInputEnd) {
        mf_error(reader, "premature EOF");
        reader->Mf_inputended = true;
    }
    return length < 0 ? 0 : length;
}

int metaByte(const MfReader* reader, int index)
{
    return index < reader->Mf_msgindex ? reader->Mf_msgbuff[index] : 0;
}

void mf_meta_event(MfReader* reader, int type)
{
    const int length = reader->Mf_msgindex;
    const uint8* buffer = reader->Mf_msgbuff;
    switch (type) {
    case 0x00:
        if (reader->Mf_onsequencenumber != nullptr)
            reader->Mf_onsequencenumber(reader, (metaByte(reader, 0) << 8) + metaByte(reader, 1));
        break;
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08:
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F:
        if (reader->Mf_ontext != nullptr)
            reader->Mf_ontext(reader, type, length, buffer);
        break;
    case 0x20:
        break;
    case 0x2F:
        if (reader->Mf_onendoftrack != nullptr)
            reader->Mf_onendoftrack(reader);
        break;
    case 0x51:
        if (reader->Mf_ontempo != nullptr)
            reader->Mf_ontempo(reader, (metaByte(reader, 0) << 16) + (metaByte(reader, 1) << 8) + metaByte(reader, 2));
        break;
    case 0x54:
        if (reader->Mf_onsmpteoffset != nullptr)
            reader->Mf_onsmpteoffset(reader, metaByte(reader, 0), metaByte(reader, 1), metaByte(reader, 2),
                metaByte(reader, 3), metaByte(reader, 4));
        break;
    case 0x58:
        if (reader->Mf_ontimesignature != nullptr)
            reader->Mf_ontimesignature(reader, metaByte(reader, 0), metaByte(reader, 1), metaByte(reader, 2),
                metaByte(reader, 3));
        break;
    case 0x59:
        if (reader->Mf_onkeysignature != nullptr)
            reader->Mf_onkeysignature(reader, metaByte(reader, 0), metaByte(reader, 1));
        break;
    case 0x7F:
        if (reader->Mf_onsequencerspecific != nullptr)
            reader->Mf_onsequencerspecific(reader, length, buffer);
        break;
    default:
        if (reader->Mf_onmeta != nullptr)
            reader->Mf_onmeta(reader, type, length, buffer);
        break;
    }
}

void mf_channel_message(MfReader* reader, int status, int c1, int c2)
{
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80:
        if (reader->Mf_onnoteoff != nullptr)
            reader->Mf_onnoteoff(reader, channel, c1, c2);
        break;
    case 0x90:
        if (reader->Mf_onnoteon != nullptr)
            reader->Mf_onnoteon(reader, channel, c1, c2);
        break;
    case 0xA0:
        if (reader->Mf_onkeypressure != nullptr)
            reader->Mf_onkeypressure(reader, channel, c1, c2);
        break;
    case 0xB0:
        if (reader->Mf_oncontroller != nullptr)
            reader->Mf_oncontroller(reader, channel, c1, c2);
        break;
    case 0xE0:
        if (reader->Mf_onpitchbend != nullptr)
            reader->Mf_onpitchbend(reader, channel, c1, c2);
        break;
    case 0xC0:
        if (reader->Mf_onprogram != nullptr)
            reader->Mf_onprogram(reader, channel, c1);
        break;
    case 0xD0:
        if (reader->Mf_onchannelpressure != nullptr)
            reader->Mf_onchannelpressure(reader, channel, c1);
        break;
    }
}

[[gnu::always_inline]] inline int dataByte(MfReader* reader)
{
    const int c = egetc(reader);
    if (c == kEnd)
        mf_error(reader, "premature EOF");
    return c;
}

// Reads the four id bytes of the next chunk; false at the end of the input.
bool readChunkId(MfReader* reader, char id[4])
{
    for (int i = 0; i < 4; ++i) {
        const int c = nextByte(reader);
        if (c == kEnd)
            return false;
        id[i] = char(c);
    }
    return true;
}

// Skips a chunk that is not a track, as readers of the format must; the skip ends at the end
// of the input whatever length the chunk claims. False when the input ends inside its header.
bool skipChunk(MfReader* reader)
{
    uint32 length = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = nextByte(reader);
        if (c == kEnd)
            return false;
        length = (length << 8) | uint32(c);
    }
    for (uint32 i = 0; i < length; ++i) {
        if (nextByte(reader) == kEnd)
            return false;
    }
    return true;
}

enum class EventResult { Next, TrackBroken, InputEnded };

// One event of a track chunk. An event that the end of the input cuts is not delivered: its
// bytes so far are all the file holds of it.
EventResult mf_read_event(MfReader* reader, int& runningStatus, bool& sysexOpen)
{
    const Varlen delta = mf_read_varlen(reader);
    if (delta.tooLong)
        return EventResult::TrackBroken;
    if (reader->Mf_inputended)
        return EventResult::InputEnded;
    reader->Mf_tick += delta.value;

    const int c = egetc(reader);
    if (c == kEnd) {
        mf_error(reader, "premature EOF");
        return EventResult::InputEnded;
    }
    if (sysexOpen && c != 0xF7)
        mf_error(reader, "didn't find expected continuation of a sysex");

    if ((c & 0x80) == 0 || c < 0xF0) {
        int status = c;
        int c1;
        if ((c & 0x80) == 0) {
            if (runningStatus == 0) {
                mf_error(reader, "unexpected running status");
                return EventResult::Next;
            }
            status = runningStatus;
            c1 = c;
        } else {
            runningStatus = c;
            c1 = dataByte(reader);
        }
        const int high = status & 0xF0;
        const int c2 = high == 0xC0 || high == 0xD0 || reader->Mf_inputended ? 0 : dataByte(reader);
        if (reader->Mf_inputended)
            return EventResult::InputEnded;
        mf_channel_message(reader, status, c1, c2);
        return EventResult::Next;
    }

    if (c == 0xFF || c == 0xF0 || c == 0xF7) {
        const int type = c == 0xFF ? dataByte(reader) : 0;
        if (reader->Mf_inputended)
            return EventResult::InputEnded;
        const Varlen length = mf_read_varlen(reader);
        if (length.tooLong)
            return EventResult::TrackBroken;
        if (reader->Mf_inputended)
            return EventResult::InputEnded;
        if (c != 0xF7 || !sysexOpen)
            reader->Mf_msgindex = 0;
        if (c == 0xF0)
            mf_buffer_byte(reader, 0xF0);
        const int32 before = reader->Mf_msgindex;
        readEventBody(reader, length.value);
        if (reader->Mf_inputended)
            return EventResult::InputEnded;
        const bool endsWithF7 = reader->Mf_msgindex > before && reader->Mf_msgbuff[reader->Mf_msgindex - 1] == 0xF7;
        if (c == 0xFF) {
            mf_meta_event(reader, type);
        } else if (c == 0xF0) {
            if (endsWithF7 || reader->Mf_joinsysex == 0) {
                if (reader->Mf_onsysex != nullptr)
                    reader->Mf_onsysex(reader, reader->Mf_msgindex, reader->Mf_msgbuff);
            } else {
                sysexOpen = true;
            }
        } else if (!sysexOpen) {
            if (reader->Mf_onescape != nullptr)
                reader->Mf_onescape(reader, reader->Mf_msgindex, reader->Mf_msgbuff);
        } else if (endsWithF7) {
            if (reader->Mf_onsysex != nullptr)
                reader->Mf_onsysex(reader, reader->Mf_msgindex, reader->Mf_msgbuff);
            sysexOpen = false;
        }
        return EventResult::Next;
    }

    char text[32];
    std::snprintf(text, sizeof text, "unexpected byte: 0x%02x", c);
    mf_error(reader, text);
    return EventResult::Next;
}

// Reads one track chunk (skipping chunks of other types before it). 1 when a track was read,
// 0 when reading ends.
int mf_read_track(MfReader* reader)
{
    if (!hasInput(reader))
        return 0;
    char id[4];
    for (;;) {
        if (!readChunkId(reader, id))
            return 0;
        if (std::memcmp(id, "MTrk", 4) == 0)
            break;
        if (!skipChunk(reader))
            return 0;
    }

    // The length's own bytes count against no chunk: whatever a damaged header left in the
    // count could run below the smallest int32.
    reader->Mf_bytesleft = 0;
    const int64 claimed = mf_read_u32(reader);
    if (reader->Mf_inputended)
        return 0;
    // A chunk longer than the rest of the file is a file cut short or a length written wrong:
    // its events up to the end of the file are read, as far as each is whole.
    const int64 left = inputLeft(reader);
    reader->Mf_chunkcut = claimed > left;
    if (reader->Mf_chunkcut)
        mf_error(reader, "corrupted MIDI file?");
    reader->Mf_bytesleft = int32(std::min<int64>(std::min(claimed, left), INT32_MAX));
    reader->Mf_tick = 0;
    if (reader->Mf_ontrackstart != nullptr)
        reader->Mf_ontrackstart(reader);

    int runningStatus = 0;
    bool sysexOpen = false;
    while (reader->Mf_bytesleft > 0) {
        const EventResult result = mf_read_event(reader, runningStatus, sysexOpen);
        if (result == EventResult::InputEnded) {
            if (reader->Mf_ontrackend != nullptr)
                reader->Mf_ontrackend(reader);
            return 0;
        }
        if (result == EventResult::TrackBroken) {
            // The rest of the chunk cannot be parsed; skip it and go on with the next chunk.
            while (reader->Mf_bytesleft > 0 && egetc(reader) != kEnd) {
            }
            break;
        }
    }
    if (reader->Mf_ontrackend != nullptr)
        reader->Mf_ontrackend(reader);
    return 1;
}

} // namespace

MfReader::~MfReader()
{
    std::free(Mf_msgbuff);
}

void mfread(MfReader* reader)
{
    if (!hasInput(reader)) {
        mf_error(reader, "mfread() called without setting Mf_getc");
        return;
    }
    bool isMidi = true;
    for (const char expected : {'M', 'T', 'h', 'd'}) {
        const int c = nextByte(reader);
        if (c != uint8(expected)) {
            isMidi = false;
            break;
        }
    }
    if (isMidi) {
        const int64 length = int32(mf_read_u32(reader));
        reader->Mf_bytesleft = int32(length);
        if (length < 0 || length >= inputSize(reader)) {
            mf_error(reader, "corrupted MIDI file?");
        } else {
            const int format = mf_read_u16(reader);
            const int tracks = mf_read_u16(reader);
            const int division = mf_read_u16(reader);
            if (reader->Mf_onheader != nullptr)
                reader->Mf_onheader(reader, format, tracks, division);
            while (reader->Mf_bytesleft > 0) {
                if (egetc(reader) == kEnd)
                    mf_error(reader, "premature EOF");
            }
        }
    }
    // A file that does not begin with a header has no track chunks to look for.
    if (!isMidi)
        return;
    while (mf_read_track(reader)) {
    }
}

float mf_ticks_to_seconds(uint32 ticks, int division, uint32 tempo)
{
    if (division > 0)
        return float(ticks) * float(tempo) / (float(division) * 1000000.0f);
    const float framesPerSecond = float(-int8(division >> 8));
    const float ticksPerFrame = float(division & 0xFF);
    return float(ticks) / (framesPerSecond * ticksPerFrame);
}

uint32 mf_seconds_to_ticks(float seconds, int division, uint32 tempo)
{
    if (division > 0)
        return uint32(float(division) * seconds * 1000000.0f / float(tempo) + 0.5f);
    const float framesPerSecond = float(-int8(division >> 8));
    const float ticksPerFrame = float(division & 0xFF);
    return uint32(seconds * framesPerSecond * ticksPerFrame + 0.5f);
}
