// Small text helpers that belong with the ID3v2 module: UTF-16 marks, copies and printing,
// and the folder part of a path.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"

// True for the byte-order marks 0xFEFF and 0xFFFE.
bool HasUTF16ByteOrderMark(uint16 value);
// A buffer of 2n bytes whose first n bytes are a copy of the n bytes (the rest zero).
std::vector<uint8> CopyUTF16Text(const uint8* bytes, int32 n);
// Prints the characters after the byte-order mark to the standard output (as UTF-8), at most
// n of them (no limit when n <= 0) and up to a zero, then a line break.
void PrintUTF16Text(const char16_t* text, int32 n);
// The path up to and including its last '/', empty when it has none.
std::string PathFolderPart(const char* path);
