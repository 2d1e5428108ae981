// The text module's services: the beginning of a text file (as UTF-8 when the file is UTF-16)
// for the information panel, and its line and word counts for the file list.
#pragma once

#include <atomic>
#include <string>

#include "core/Types.h"

struct ExtractorOption;
struct MetadataValue;

// The options of "Text Extractor" (static and writable): id 1, the number of bytes to cache
// (256 by default; 0 turns the content off), then the end entry.
ExtractorOption* TextExtractorOptions();

// The content function of "Text Extractor": a 'UTF8' block of the tag, N text bytes and a
// zero byte, N the option's value or the file's size when smaller. 0 with the block handed
// out; -1 when the option is not positive, the file cannot be opened or is a folder; -3
// when memory is refused. It does not look at cancel.
int32 ExtractTextContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "Text Metadata Extractor": "Lines" and "Words". 0 with the values
// handed out; -1 when the file cannot be opened or read, or is a folder; -3 when memory
// runs out.
int32 ExtractTextMetadata(const char* path, MetadataValue** values, int32* count);

// The text of a file's first bytes: UTF-16 (told by a byte-order mark, or by a line feed
// whose other byte is zero) becomes UTF-8 up to its first zero character, keeping only the
// whole characters that fit in limit bytes; any other text is its bytes as they are.
std::string TextBeginning(const uint8* bytes, size_t count, size_t limit);

// Lines and words of a text read in pieces. A byte above 32 begins or continues a word, any
// other byte ends one; a carriage return and line feed count as one line break, a final
// carriage return that no line feed follows ends no line.
class TextCounter {
public:
    void Add(const uint8* bytes, size_t count);
    // At least 1.
    int64 Lines() const { return fLines != 0 ? fLines : 1; }
    int64 Words() const { return fWords; }

private:
    enum BreakState : uint8 { kNone, kAfterCR, kAfterLF };

    int64 fLines = 0;
    int64 fWords = 0;
    BreakState fState = kNone;
    bool fInWord = false;
};
