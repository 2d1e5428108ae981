// The texts sliders show their values in: a printf format that may hold one placeholder of
// the sliders' own ("%s" a note name, "%8s" a length in beats, "%+32S" thirty-seconds,
// "%0F" a percentage, "%0R" the complement, "%.0f" rounded, "%0dB" decibels, ...), turned
// into text, and a typed text read back into a value.
#pragma once

#include <cstddef>

// Writes the value's text into buffer (size bytes, always terminated when size > 0, cut on
// a character boundary). Each conversion is formatted with the argument type it expects;
// a conversion with nothing to format ("%n", a second one) is written as it stands.
void FormatSliderValue(char* buffer, size_t size, const char* format, float value);
// The same for a range: the format holds the placeholder twice, the first end goes into the
// first, the second end into the second.
void FormatSliderRange(char* buffer, size_t size, const char* format, float first,
    float second);
// The value of a text typed for the format; a null format reads a plain number. A text
// without a number reads as 0.
float ParseSliderValue(const char* text, const char* format);
