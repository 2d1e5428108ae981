// The standard MIDI file writer: format 1 files at 96 ticks a quarter with a conductor track
// (name, time signature, tempo, then the song's tempo and signature changes) and one chunk per
// track that a caller's track writer fills through the event writers below.
//
// All state of one write lives in its MfWriter, so a drag-out on one window and a phrase
// export on another write at once. Chunks go to the writer's memory buffer, their lengths
// patched in place, and the whole file is written at the end: to a temporary file beside the
// path, renamed over it when complete, so a failed write leaves no partial file and a link
// planted at the name is replaced, never followed.
#pragma once

#include <vector>

#include "core/Types.h"

class Song;
struct MfWriter;

// Writes the events of track `index` (0 for the first track after the conductor) and returns
// the delta, in the file's ticks, to put before the track's end-of-track meta.
using MIDITrackWriter = int (*)(MfWriter* writer, int index, void* userData);

struct MfWriter {
    MfWriter() = default;
    MfWriter(const MfWriter&) = delete;
    MfWriter& operator=(const MfWriter&) = delete;

    // Writes one byte and returns it (0..255), or -1 on failure. WriteMIDIFile installs one
    // that appends to `bytes` when none is set.
    int (*Mf_putc)(MfWriter* writer, int byte) = nullptr;
    // The events of track n (0 the conductor) and the delta before its end-of-track meta.
    int (*Mf_writetrack)(MfWriter* writer, int track) = nullptr;
    // Without this hook, messages go to standard output.
    int (*Mf_onerror)(MfWriter* writer, const char* message) = nullptr;
    // The client's own data for its error hook; not owned.
    void* Mf_user = nullptr;

    // Bytes written since the current track's length placeholder.
    int32 Mf_byteswritten = 0;
    // The file being built.
    std::vector<uint8> bytes;
    // Set by any byte that could not be written and by a number the file cannot hold: the
    // file is then not written.
    bool failed = false;

    // The parameters of the current WriteMIDIFile call.
    int bpm = 120;
    MIDITrackWriter trackWriter = nullptr;
    void* trackUserData = nullptr;
    // Its chord fragments' tempo and signature changes within its export range go into the
    // conductor track; may be null.
    Song* song = nullptr;
    const char* conductorName = "";
    // Kept with the parameters, never written into the file.
    const char* comment = "";
    int numerator = 4;
    int denominator = 4;
};

// Writes a format 1 file of trackCount tracks besides the conductor, at 96 ticks a quarter.
// With a mask, the header counts includedCount + 1 tracks and track i (from 0) is written
// only when includeMask[i] is not 0. `reserved` is not read. A tempo below 1 BPM is written
// as 1. Returns 0, or -1 when a byte or a number could not be written or the file could not
// be written whole (nothing is left at the path then, and an earlier file stays).
int WriteMIDIFile(const char* path, int reserved, int trackCount, int bpm, MIDITrackWriter trackWriter,
    void* userData, Song* song, const char* conductorName, const char* comment, int numerator, int denominator,
    int includedCount, const uint8* includeMask);
// The same through a writer whose error hook the caller has set; its bytes hold the file
// afterwards. A null path builds the bytes only.
int WriteMIDIFile(MfWriter* writer, const char* path, int trackCount, int bpm, MIDITrackWriter trackWriter,
    void* userData, Song* song, const char* conductorName, const char* comment, int numerator, int denominator,
    int includedCount, const uint8* includeMask);

// The header and every track chunk, through the writer's hooks.
void mf_write(MfWriter* writer, int format, int trackCount, int division, int includedCount,
    const uint8* includeMask);
// Returns length, or -1 when a byte could not be written (the rest is not written then).
int mf_write_meta_event(MfWriter* writer, int delta, int type, const char* data, int length);
// status is the high nibble form (0x80..0xE0); a channel of 16 or more is reported and its
// low four bits used. Every event carries its status byte. Returns length.
int mf_write_midi_event(MfWriter* writer, int delta, int status, int channel, const char* data, int length);
// A tempo meta at delta 0; a value outside 1..0xFFFFFF microseconds is clamped into it.
void mf_write_tempo(MfWriter* writer, int microsecondsPerQuarter);
// 0..0x0FFFFFFF in one to four bytes; anything else is refused with -1 and fails the write.
int mf_write_varlen(MfWriter* writer, int value);
int mf_write_byte(MfWriter* writer, int byte);
void mf_write_track(MfWriter* writer, int index);
// The track hook WriteMIDIFile installs: the conductor for track 0, the track writer after.
int mywritetracklist(MfWriter* writer, int track);
// The tempo word of a tempo in beats per minute: below 1 BPM counts as 1, and the result is
// at most 0xFFFFFF.
int32 MIDITempoWord(double bpm);
