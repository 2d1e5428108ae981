// Building standard MIDI files in memory for the benchmarks: variable-length numbers, track
// chunks and the 20 MB file of the reader and writer benchmarks.
#pragma once

#include <cstdint>
#include <vector>

inline void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int count = 0;
    do {
        bytes[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        const uint8_t byte = bytes[--count];
        out.push_back(count > 0 ? byte | 0x80 : byte);
    }
}

// An "MTrk" chunk of the body, which ends with its end-of-track event.
inline void AppendTrackChunk(std::vector<uint8_t>& file, const std::vector<uint8_t>& body)
{
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(uint8_t(body.size() >> shift));
    file.insert(file.end(), body.begin(), body.end());
}

// The reader and writer benchmarks' file: four tracks of note pairs, controllers and a text
// every 64 notes, about 20 MB.
inline std::vector<uint8_t> MakeLargeMidiFile()
{
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 4, 0x01, 0xE0};
    for (int track = 0; track < 4; ++track) {
        std::vector<uint8_t> body;
        for (int i = 0; i < 620000; ++i) {
            const uint8_t note = uint8_t(36 + i % 48);
            body.insert(body.end(), {0x10, uint8_t(0x90 | track), note, 100, 0x81, 0x00, note, 0x00});
            if (i % 64 == 0)
                body.insert(body.end(), {0x00, uint8_t(0xB0 | track), 7, 90, 0x00, 0xFF, 0x01, 4, 'T', 'e', 'x', 't'});
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        AppendTrackChunk(file, body);
    }
    return file;
}

// The preview benchmarks' file: tracks of three-note chords, one every quarter note at 480
// ticks a quarter, each track on its own channel (the eighth on the percussion channel),
// about notes notes in all.
inline std::vector<uint8_t> MakeChordTracksMidiFile(int notes, int tracks)
{
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks), 0x01, 0xE0};
    const int chordsPerTrack = notes / tracks / 3 + 1;
    for (int track = 0; track < tracks; ++track) {
        std::vector<uint8_t> body = {0x00, 0xFF, 0x03, 5, 'P', 'a', 'r', 't', uint8_t('1' + track)};
        const uint8_t status = uint8_t(0x90 | (track == 7 ? 9 : track));
        for (int chord = 0; chord < chordsPerTrack; ++chord) {
            const uint8_t root = uint8_t(36 + (chord * 5 + track * 7) % 48);
            const uint8_t chordNotes[3] = {root, uint8_t(root + 4), uint8_t(root + 7)};
            for (const uint8_t note : chordNotes)
                body.insert(body.end(), {0x00, status, note, 100});
            // A quarter later the three end (note-ons of velocity 0).
            for (int i = 0; i < 3; ++i) {
                AppendVariableLength(body, i == 0 ? 480 : 0);
                body.insert(body.end(), {status, chordNotes[i], 0});
            }
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        AppendTrackChunk(file, body);
    }
    return file;
}
