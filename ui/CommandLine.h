// The quote-aware command-line splitter: cuts a command line into the program path and its
// arguments, and the '_ARG' message that hands them to the application.
#pragma once
#include <string_view>
#include <vector>
#include "core/PString.h"

class PMessage;

struct CommandLineToken {
    std::u16string_view text; // without an opening quote at its start
    size_t end;               // index of the character that ended the token, or the length
};

// A space outside quotes ends the token; a double (single) quote opens a level, and the
// matching one ends the token when the other kind is not open. An opening quote at the
// token's start is not part of it; other quotes stay. Nothing is unescaped.
CommandLineToken NextCommandLineToken(std::u16string_view text, size_t start);

struct ParsedCommandLine {
    PString programPath;
    PString programFolder;
    PString argumentsText;          // the text after the program path, leading spaces skipped
    std::vector<PString> arguments; // program path first; empty when no '_ARG' is due
};

// '_ARG' is due only when the program path was ended by a space or quote, so a bare path
// alone gives none and a quoted one alone gives the path.
ParsedCommandLine ParseCommandLine(std::u16string_view commandLine);

// '_ARG' with one "argv" string per argument and "argc".
void BuildArgumentsMessage(const std::vector<PString>& arguments, PMessage& message);
