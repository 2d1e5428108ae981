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

// The content function of "Text Extractor": a 'UTF8' block of the tag, the UTF-8 text of the
// first N bytes of the file (TextBeginning) and a zero byte, N the option's value or the
// file's size when smaller; a text shorter than N bytes is followed by zeros up to N, a
// longer one (grown by the conversion) makes the block longer. 0 with the block handed out;
// -1 when the option is not positive, the file cannot be opened or is a folder; -3 when
// memory is refused. It does not look at cancel.
int32 ExtractTextContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "Text Metadata Extractor": "Lines" and "Words". 0 with the values
// handed out; -1 when the file cannot be opened or read, or is a folder; -3 when memory
// runs out.
int32 ExtractTextMetadata(const char* path, MetadataValue** values, int32* count);

// How a text file's bytes make characters: UTF-16 told by a byte-order mark, or by the first
// line feed at an even offset whose other byte is zero; else bytes (UTF-8 or 8-bit text).
enum class TextForm : uint8 { kBytes, kUTF16LittleEndian, kUTF16BigEndian };
TextForm DetectTextForm(const uint8* bytes, size_t count);

// The text of a file's first bytes as UTF-8, keeping only the whole characters that fit in
// limit bytes. UTF-16 is converted up to its first zero character, its byte-order mark
// dropped. Bytes that are UTF-8 stay as they are; any other 8-bit text is Windows-1252
// (Latin-1's superset) and converted. more: the file goes on after these bytes, so a UTF-8
// sequence cut at their end still counts as UTF-8.
std::string TextBeginning(const uint8* bytes, size_t count, size_t limit, bool more = false);

// Lines and words of a text read in pieces, counted on its characters: UTF-16 by 16-bit
// units (its byte-order mark not counted), any other text by bytes, which gives the counts
// of the text in UTF-8 too. A character above 32 begins or continues a word, any other one
// ends one; a carriage return and line feed count as one line break, a final carriage
// return that no line feed follows ends no line.
class TextCounter {
public:
    explicit TextCounter(TextForm form = TextForm::kBytes) : fForm(form) {}
    void Add(const uint8* bytes, size_t count);
    // At least 1.
    int64 Lines() const { return fLines != 0 ? fLines : 1; }
    int64 Words() const { return fWords; }

private:
    enum BreakState : uint8 { kNone, kAfterCR, kAfterLF };

    template <typename Character>
    void count(const Character* characters, size_t count);
    void addUnits(const uint8* bytes, size_t count);

    TextForm fForm;
    // UTF-16: the byte of a unit that the last piece cut in two, and whether one is held.
    uint8 fHeldByte = 0;
    bool fHoldsByte = false;
    bool fAtStart = true;
    int64 fLines = 0;
    int64 fWords = 0;
    BreakState fState = kNone;
    bool fInWord = false;
};
