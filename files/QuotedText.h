// The quoted texts of the file-type text form: a double quote inside is written as a
// backslash and the quote, and reading drops that backslash again.
#pragma once

#include "core/PString.h"

// Appends '"', the escaped text, '"' and a space.
void AppendQuoted(PString& line, const PString& text);

// One line of the text form being read: tokens and numbers are taken from its front.
class TextFormLine {
public:
    // The line at text (without its line break); next is moved to the following line.
    static PString TakeLine(const char*& text);

    explicit TextFormLine(const PString& line) : fRest(line) {}

    // Drops the keyword ("Type:") when the line begins with it.
    bool TakeKeyword(const char* keyword);
    // A quoted text with its escapes undone; empty (nothing taken) when no quote follows.
    PString TakeQuoted();
    // A quoted text or a bare word, unescaped.
    PString TakeWord();
    int32 TakeInteger();
    float TakeFloat();
    // True when a printable character is left.
    bool HasMore();

private:
    void skipBlanks();

    PString fRest;
};
