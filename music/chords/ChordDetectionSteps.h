// The steps that the two methods of chord recognition share.
#pragma once

#include <memory>
#include <vector>

#include "music/chords/ChordRecognition.h"

using Sections = std::vector<std::unique_ptr<chordsection>>;

// No section grows beyond this (about three weeks at 120 beats a minute), so that every
// chord's length stays a 32-bit value and the chords tile the range whatever its size.
inline constexpr int64 kMaxSectionLength = int64(1) << 30;

// The end of the analysed range: the latest note end, lowered to an end argument above 0.
int64 RecognitionLimit(const RecognitionNotes& notes, int32 end);
// Looks the weighed section's chord up under the options and marks it detected when found:
// too few pitch classes stay undetected; with a drop level, four or more are thinned and
// looked up only when three remain.
void SettleChord(chordsection& section, uint32 options, const int64* weights);
// The simplest chord type that holds the section's pitch classes, else C major.
void SettleLastResort(chordsection& section);
// Appends copies of the chord over the range, as many as 32-bit lengths need.
void EmitChord(const BasicChord& chord, int64 start, int64 length, TObjectList<BasicChord*>& out);
// Replaces the list's contents by copies of the sections' chords with their ranges.
void EmitChords(const Sections& sections, TObjectList<BasicChord*>& out);
