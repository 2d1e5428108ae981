// The standard MIDI file reader: a push parser that takes its bytes from a hook and hands the
// header, track starts and ends, channel messages, system-exclusive packets and meta events to
// the hooks a client sets. It keeps no model of the file.
//
// All state of one parse lives in its MfReader, so separate readers may parse at the same time
// on different threads; one MfReader is used by one thread at a time.
#pragma once

#include "core/Types.h"

struct MfReader;

// Every hook is optional (a null hook is not called); their results are ignored.
struct MfReader {
    MfReader() = default;
    MfReader(const MfReader&) = delete;
    MfReader& operator=(const MfReader&) = delete;
    ~MfReader();

    // The next byte 0..255, or -1 at the end of the input.
    int (*Mf_getc)(MfReader* reader) = nullptr;
    // The size of the whole input in bytes; chunk lengths must stay below it.
    int64 (*Mf_inputsize)(MfReader* reader) = nullptr;
    // Input in memory (not owned), read in place of Mf_getc and Mf_inputsize when Mf_data is
    // set: Mf_datasize bytes. A file held whole in memory is parsed without a call per byte.
    const uint8* Mf_data = nullptr;
    int64 Mf_datasize = 0;
    // The bytes the reader has taken so far, from either source.
    int64 Mf_dataposition = 0;
    // Set once a byte was asked for past the end of the input.
    bool Mf_inputended = false;
    int (*Mf_onheader)(MfReader* reader, int format, int tracks, int division) = nullptr;
    int (*Mf_ontrackstart)(MfReader* reader) = nullptr;
    int (*Mf_ontrackend)(MfReader* reader) = nullptr;
    // Channel messages: channel 0..15 and the data bytes. A message that the end of the input
    // cuts is not delivered.
    int (*Mf_onnoteon)(MfReader* reader, int channel, int note, int velocity) = nullptr;
    int (*Mf_onnoteoff)(MfReader* reader, int channel, int note, int velocity) = nullptr;
    int (*Mf_onkeypressure)(MfReader* reader, int channel, int note, int pressure) = nullptr;
    int (*Mf_oncontroller)(MfReader* reader, int channel, int controller, int value) = nullptr;
    int (*Mf_onpitchbend)(MfReader* reader, int channel, int low, int high) = nullptr;
    int (*Mf_onprogram)(MfReader* reader, int channel, int program) = nullptr;
    int (*Mf_onchannelpressure)(MfReader* reader, int channel, int pressure) = nullptr;
    // The buffer begins with the 0xF0 byte.
    int (*Mf_onsysex)(MfReader* reader, int length, const uint8* buffer) = nullptr;
    int (*Mf_onmeta)(MfReader* reader, int type, int length, const uint8* buffer) = nullptr;
    int (*Mf_onsequencerspecific)(MfReader* reader, int length, const uint8* buffer) = nullptr;
    int (*Mf_onsequencenumber)(MfReader* reader, int number) = nullptr;
    int (*Mf_ontext)(MfReader* reader, int type, int length, const uint8* buffer) = nullptr;
    int (*Mf_onendoftrack)(MfReader* reader) = nullptr;
    int (*Mf_ontimesignature)(MfReader* reader, int numerator, int denominator, int clocks, int notated32nds) = nullptr;
    int (*Mf_onsmpteoffset)(MfReader* reader, int hours, int minutes, int seconds, int frames, int fractions) = nullptr;
    int (*Mf_ontempo)(MfReader* reader, int32 microsecondsPerQuarter) = nullptr;
    int (*Mf_onkeysignature)(MfReader* reader, int sharpsFlats, int minor) = nullptr;
    int (*Mf_onescape)(MfReader* reader, int length, const uint8* buffer) = nullptr;
    // Without this hook, messages go to standard output.
    int (*Mf_onerror)(MfReader* reader, const char* message) = nullptr;

    // The client's own data for its hooks; not owned.
    void* Mf_user = nullptr;
    // When set, a system-exclusive message split into packets is delivered joined.
    int Mf_joinsysex = 0;

    // Time of the current event in ticks from the start of the current track chunk.
    int64 Mf_tick = 0;
    // Bytes left in the current chunk; every byte taken, even a failed read, counts.
    int32 Mf_bytesleft = 0;
    // The current track chunk claims more bytes than the input has left: it is read to the
    // end of the input, and an event that the end cuts is not delivered.
    bool Mf_chunkcut = false;

    // The data bytes of the current meta event or system-exclusive packet.
    uint8* Mf_msgbuff = nullptr;
    int32 Mf_msgsize = 0;
    int32 Mf_msgindex = 0;
};

// Reads one complete file through Mf_getc (or from Mf_data), calling the hooks as it goes.
void mfread(MfReader* reader);

// Tempo in microseconds per quarter note; a division of 0 or below is SMPTE timing.
float mf_ticks_to_seconds(uint32 ticks, int division, uint32 tempo);
uint32 mf_seconds_to_ticks(float seconds, int division, uint32 tempo);
