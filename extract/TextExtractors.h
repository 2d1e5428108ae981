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
// line feed at an even offset whose other byte is zero; else UTF-8 when the bytes are
// well-formed UTF-8 (more: the file goes on after them, so a sequence cut at their end still
// counts), and Windows-1252 (Latin-1's superset) when they are not.
enum class TextForm : uint8 { kUTF8, kWindows1252, kUTF16LittleEndian, kUTF16BigEndian };
TextForm DetectTextForm(const uint8* bytes, size_t count, bool more = false);

// The text of a file's first bytes as UTF-8, keeping only the whole characters that fit in
// limit bytes, without its byte-order mark. UTF-16 is converted up to its first zero
// character, Windows-1252 converted, UTF-8 kept. more: as for DetectTextForm; a UTF-8
// sequence cut at the end is left out.
std::string TextBeginning(const uint8* bytes, size_t count, size_t limit, bool more = false);

// Lines and words of a text read in pieces, counted on its characters as wc counts them in
// a UTF-8 locale: UTF-16 by 16-bit units (its byte-order mark not counted), UTF-8 by the
// characters it encodes, Windows-1252 by bytes. A character above 32 begins or continues a
// word, unless it is one of the spaces wc also puts between words (no-break spaces, the
// ideographic space, U+2000 to U+200A ...); any other character ends one. Bytes of broken
// UTF-8 do neither. A carriage return
// and line feed count as one line break, a final carriage return that no line feed follows
// ends no line.
class TextCounter {
public:
    explicit TextCounter(TextForm form = TextForm::kUTF8) : fForm(form) {}
    void Add(const uint8* bytes, size_t count);
    // At least 1.
    int64 Lines() const { return fLines != 0 ? fLines : 1; }
    int64 Words() const { return fWords; }

private:
    enum BreakState : uint8 { kNone, kAfterCR, kAfterLF };
    struct Counts;

    void addUTF8(const uint8* bytes, size_t count, Counts& counts);
    void addUnits(const uint8* bytes, size_t count, Counts& counts);

    TextForm fForm;
    // UTF-16: the byte of a unit that the last piece cut in two, and whether one is held.
    uint8 fHeldByte = 0;
    bool fHoldsByte = false;
    bool fAtStart = true;
    // UTF-8: the sequence begun and not ended yet, its length so far and the length its first
    // byte announces.
    uint8 fSequence[4] = {};
    uint8 fSequenceLength = 0;
    uint8 fSequenceNeeds = 0;
    int64 fLines = 0;
    int64 fWords = 0;
    BreakState fState = kNone;
    bool fInWord = false;
};
