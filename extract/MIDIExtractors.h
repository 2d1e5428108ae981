// The MIDI module's services: the content record of a standard MIDI file, from which the
// preview rebuilds its notes without parsing the file again, and the values the file list
// shows of it (tempo, time signature, scale, tracks, format, duration, bars and markers).
#pragma once

#include <atomic>

#include "core/PString.h"
#include "core/Types.h"

class MIDIFileImport;
class MetadataValueList;
struct MetadataValue;

// The content function of "MIDI Extractor": a 'MIDI' block (the tag, the record's length L,
// then the import's 'MIDf' record of L bytes) of a file loaded and classified. 0 with the
// block handed out; -1 when the file does not load as a MIDI file with a tempo and ticks per
// quarter note (a file with SMPTE timing has none), when cancel is set once the file is
// read, or when memory is refused.
int32 ExtractMIDIContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "MIDI Metadata Extractor": "Signature", "Tempo", "Tracks",
// "Format", "Scale", "Duration", "Bars.Beats", "Bars.Beats.Ticks" and, when the file has
// markers, "Markers". The harmony analysis always detects the chords from the notes. 0 with
// the values handed out; -1 when the file does not load as for the content; -3 when memory
// runs out.
int32 ExtractMIDIMetadata(const char* path, MetadataValue** values, int32* count);

// The file at path loaded into the fresh import: true when it holds a tempo and ticks per
// quarter note. The reader hands the header's division over as an unsigned number, so a
// division with its top bit set (SMPTE frames and ticks per frame) is refused here.
bool LoadMIDIForExtraction(MIDIFileImport& import, const char* path);

// The values of an import whose tracks were classified and harmony analysed, in the order
// of ExtractMIDIMetadata.
void AddMIDIMetadataValues(const MIDIFileImport& import, MetadataValueList& values);

// "bar.beat" of the position just after the end and "bar.beat.ticks" of the end itself, both
// counted from 1, with the beat the time signature's note value (a numerator above 16 counts
// quarters). length and division in the file's ticks; division above 0.
PString MIDIBarsBeats(int64 length, int32 division, uint8 numerator, uint8 denominator);
PString MIDIBarsBeatsTicks(int64 length, int32 division, uint8 numerator, uint8 denominator);
