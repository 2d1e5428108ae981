// Note, interval, key, mode and roman-numeral names: writing and reading pitches, intervals and
// scale degrees as text, under naming options that are fixed in this system. Every function
// may be called from any thread.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class Scale;

// The naming options.
// Note names may use the signs "♯" and "♭" where a caller asks for them.
inline constexpr int32 NoteNameSignsEnabled = 1;
// 0: black keys spelled after the key of a given scale; 1: always sharps; 2 or more: flats.
inline constexpr int32 AccidentalPreference = 0;
// The octave number of MIDI notes 0 to 11 (note 60 is C4).
inline constexpr int32 BaseOctave = -1;
// 0: alterations as accidentals; otherwise as "m" and "A" (1 also writes the flat fifth "d5").
inline constexpr int32 IntervalNamingStyle = 0;

inline constexpr int32 kKeyNameCount = 12;
inline constexpr int32 kIntervalNameCount = 23;
inline constexpr int32 kRomanNumeralCount = 24;
inline constexpr int32 kModeNameCount = 7;

// Name lists (static, never changing).
const char* const* GetKeyNamesSharp();
const char* const* GetKeyNamesFlat();
const char* const* GetKeyNamesSharpSigns();
const char* const* GetKeyNamesFlatSigns();
const char* const* GetKeyNamesBoth();
const char* const* GetKeyNamesBothSigns();
const char* const* GetIntervalNamesSharpFifth();
const char* const* GetIntervalNamesFlatSixth();
const char* const* GetIntervalNamesSharpFifthSigns();
const char* const* GetIntervalNamesFlatSixthSigns();
const char* const* GetRomanNumerals();
const char* const* GetRomanNumeralsUnicode();
const char* const* GetModeNames();
const char* const* GetModeNamesWithAliases();
const char* const* GetModeNamesGreek();

// The octave number of a pitch: pitch / 12 (toward zero) + BaseOctave.
int32 OctaveNumberOf(int32 pitch);
void GetNoteName(PString& out, int32 pitch, bool withOctave, const Scale* scale, bool signs);
// Without a scale these spell black keys with flats. out holds at least 16 bytes.
char* GetNoteNameWithOctave(int32 pitch, char* out, const Scale* scale, bool signs);
char* GetNoteNameWithoutOctave(int32 pitch, char* out, const Scale* scale, bool signs);
char* GetOctaveText(int32 pitch, char* out);
void GetOctaveString(PString& out, int16 pitch);
// "C4" is 60 (octave 4); an unknown letter reads as C.
int16 ParseNoteName(const char* text, int8* octave);
bool IsValidNoteName(const char* text);
// The note letters of pattern texts; anything but A to G gives 60.
int16 NoteLetterToPitch(const char* text);
void FormatIntervalName(PString& out, uint8 degree, int8 alteration, bool signs);
// 1 for "I" up to 24 for "XXIV"; 0 for anything else.
int16 ParseRomanNumeral(const char* text);
// "bb", "b", "#", "##" (with signs "♭♭", "♭", "♯", "♯♯") for -2, -1, 1, 2; empty otherwise.
const char* AlterationSigns(int32 alteration, bool signs);
void FormatRomanNumeral(PString& out, int32 degreeIndex, int8 accidental, bool unicode);
bool IsBlackKey(int16 pitch);
