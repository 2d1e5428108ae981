// A one-line information label for a MIDI, WAV or AIFF file.
#pragma once

class UILabel;

// "MIDI 120.00 BPM, 4/4, 2 tracks" for a valid MIDI file, else the WAV or AIFF description,
// in the label colour 0xF9 at alpha 0xA0. Null for any other file or one that does not read.
// The file type comes from the name's extension in exactly these spellings: ".mid", ".MID",
// ".midi", ".MIDI", ".smf", ".SMF"; ".wav", ".WAV", ".wave", ".WAVE", ".bwf", ".BWF"; ".aif",
// ".AIF", ".aiff", ".AIFF". The caller owns the label.
UILabel* MakeMediaInfoLabel(const char* path);
