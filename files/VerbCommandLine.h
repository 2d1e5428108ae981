// VerbCommandLine: a verb's command line as an argument vector. The arguments text is split
// into words first; then "{file}" and its relatives and the file's tag names are put into
// each word as literal values, so that no file name or tag is ever read as syntax, split
// or expanded a second time, and no shell sees any of it.
#pragma once

#include <functional>
#include <vector>

#include "core/PString.h"

struct CommandWord {
    PString text;
    bool quoted = false;  // written with double quotes (so it stays even when empty)
};

// Blanks separate words; double quotes group (they are dropped, and quoted and bare parts
// of one word join); a backslash before a double quote gives the quote itself. Every other
// backslash stays as it is.
std::vector<CommandWord> SplitCommandWords(const char* text);
std::vector<PString> SplitCommandLine(const char* text);
// One text that SplitCommandLine turns back into exactly these words: the one shown to the
// user who edits a command line, and the one logged.
PString JoinCommandLine(const std::vector<PString>& words);

// "{files}" anywhere in the text, in any case: the verb runs once for all its files.
bool HasFilesPlaceholder(const char* text);

// The value of a file placeholder for the path (any case: "file", "filenoext", "filename",
// "filenamenoext", "filepath"; "files" is the path too); false for any other name. For
// /x/a.wav: /x/a.wav, /x/a, a.wav, a, /x. The extension is cut at the last '.' of the last
// component only.
bool FilePlaceholderValue(const PString& name, const PString& path, PString& value);

// A tag value of the file at path for the tag name; false when the file has no such tag.
using VerbTagLookup = std::function<bool(const PString& path, const PString& name, PString& value)>;

// The argument vector of one run over files (at least one). A word that holds "{files}",
// or "{file}" when allFiles is set, is repeated once per file, each copy with that file's
// values; every other word takes the first file's. A tag that the file lacks gives the
// empty text, and a word written without quotes that ends up empty is left out. Without any
// word the path of the first file is the one argument.
std::vector<PString> BuildVerbArguments(const char* argumentsText, const std::vector<PString>& files, bool allFiles,
    const VerbTagLookup& tags);
