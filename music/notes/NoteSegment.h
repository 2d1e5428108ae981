// NoteSegment: one stretch of a phrase note list that the segment transforms move, repeat,
// mute or swap as a whole, with the events drawn in it; and the drawing of segments in an
// order. A plain record that owns its index array: copies are deep, moves take the array over.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"

class PhraseNoteList;

struct NoteSegment {
    // Its position in the segment array once merged.
    int32 id = 0;
    int32 start = 0;
    int32 length = 0;
    // SwapSegments keeps a segment holding a locked event in its place.
    uint8 locked = 0;
    // The source events drawn in it.
    TArray<int32> eventIndices;
};

// Order entries: a segment id in the low 16 bits, and marks.
constexpr uint32 kSegmentIdMask = 0xFFFF;
// The segment's time passes in silence.
constexpr uint32 kSegmentMuted = 0x80000000;
// In an order handed to RearrangeSegments: the entry keeps its segment when orders are merged.
constexpr uint32 kSegmentKept = 0x40000000;

// A new empty segment (all numbers 0, no indices) inserted at the index (appended for a
// negative index or one past the count); the later segments move up with their arrays.
NoteSegment& InsertNew(TArray<NoteSegment>& segments, int32 index);

// The destination takes the source's length and, for each order entry in turn, the source
// events of its segment (the id kept within the segments) placed from a running position on:
// moved with the segment, raised to the position, cut at the segment's end. A muted entry
// draws nothing; every entry advances the position by its segment's length. Indices outside
// the source are passed over.
void RenderSegmentOrder(const PhraseNoteList& source, const TArray<NoteSegment>& segments, const TArray<int32>& order,
    PhraseNoteList& destination);
