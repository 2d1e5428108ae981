// The 'ExSe' file of one extractor: the user's file masks and option values, written by
// the content cache and read back into the extractor's record at the next start.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class PBuffer;
struct PlimoExtractorInfo;

// "ExSe", version 1 (16-bit), the masks with their zero, a 16-bit option count, then per
// option its id, the low byte of its value type, its revision and its 8-byte value.
void WriteExtractorSettings(const PlimoExtractorInfo& extractor, PBuffer& buffer);

// Applies the options of the file to the record (matched by id; unknown ids skipped) and
// hands back the masks it holds. False, with the record unchanged, for a file that is
// foreign, of another version or without a whole masks text. Reads stay within size.
bool ReadExtractorSettings(PlimoExtractorInfo& extractor, const uint8* data, int64 size, PString& masks);

// The file name: the extractor's name made safe (SafeFileName) and ".settings".
PString ExtractorSettingsFileName(const char* extractorName);
