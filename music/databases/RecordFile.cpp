// RecordFile: construction, reading files (plain, packed, scrambled), line navigation.
#include "music/databases/RecordFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/PFile.h"
#include "music/databases/ByteScan.h"
#include "music/databases/RecordText.h"
#include "platform/FileSystem.h"

namespace {

// What an empty reader points at; never written.
char gEmptyText[1] = {0};

bool isLineBreak(char byte)
{
    return byte == '\r' || byte == '\n';
}

// A path from the root whose parts are neither empty nor "." nor "..".
bool namesItsFile(const char* path)
{
    if (path[0] != '/')
        return false;
    for (const char* part = path + 1;; ) {
        const char* end = std::strchr(part, '/');
        const size_t length = end != nullptr ? size_t(end - part) : std::strlen(part);
        if (length == 0 || (part[0] == '.' && (length == 1 || (length == 2 && part[1] == '.'))))
            return false;
        if (end == nullptr)
            return true;
        part = end + 1;
    }
}

// Larger files are refused; the text and its growth spare must fit a 32-bit size.
constexpr int64 kMaxFileSize = INT32_MAX - RecordFile::kGrowthSpare - 1;

} // namespace

RecordFile::RecordFile()
{
    resetCaches();
    adoptText(nullptr, 0, 0);
}

RecordFile::RecordFile(const char* path, bool write, bool packed) : fWriting(write), fPacked(packed), fPath(path)
{
    adoptText(nullptr, 0, 0);
    if (write) {
        char* text = static_cast<char*>(std::malloc(kWriterCapacity));
        if (text == nullptr) {
            fWriting = false;
            fStatus = P_ERROR;
            return;
        }
        adoptText(text, 0, kWriterCapacity);
        return;
    }
    if (path == nullptr) {
        fStatus = P_ERROR;
        return;
    }
    readFile(path);
}

RecordFile::RecordFile(const char* start, const char* end)
{
    adoptText(nullptr, 0, 0);
    if (start == nullptr)
        return;
    SetToRange(start, end != nullptr ? end : start + std::strlen(start));
    skipLeadingCommentsAndBlanks();
}

RecordFile::RecordFile(const RecordFile& other, bool copy)
{
    adoptText(nullptr, 0, 0);
    SetToLine(other, copy);
}

RecordFile::~RecordFile()
{
    if (fWriting)
        save();
    freeText();
}

void RecordFile::freeText()
{
    if (fOwnsText)
        std::free(fText);
    fText = nullptr;
    fOwnsText = false;
    fCapacity = 0;
}

// Takes an owned, zero-terminated text of the length (null: the empty text, not owned).
void RecordFile::adoptText(char* text, int32 length, int32 capacity)
{
    freeText();
    if (text == nullptr) {
        fText = gEmptyText;
    } else {
        fText = text;
        fText[length] = 0;
        fOwnsText = true;
        fCapacity = capacity;
    }
    fPosition = fText;
    fEnd = fText + (text != nullptr ? length : 0);
    fZeroAtEnd = true;
    forgetLineEnd();
}

void RecordFile::resetCaches()
{
    fIntListCount = 0;
    forgetLineEnd();
}

void RecordFile::readFile(const char* path)
{
    char* text = nullptr;
    int64 size = 0;
    if (readWholeFile(path, &text, &size) != P_OK) {
        fStatus = P_ERROR;
        return;
    }
    adoptText(text, int32(size), int32(size) + 1);
    const bool packed = size >= 4 && ReadU32Raw(text) == kPackedTag;
    if (packed) {
        unpackWhatInflates();
        if (fStatus != P_OK)
            return;
    }
    unscrambleIfNeeded();
    for (const char* p = fText; p < fText + kHeadCheckLength && !atEnd(p); ++p) {
        const uint8 byte = uint8(*p);
        if ((byte >= 0x01 && byte <= 0x08) || byte >= 0x80) {
            fStatus = P_ERROR;
            fReadWhole = false;
            return;
        }
    }
    // The writer ends every line with a line break, and a library always holds its header
    // line: an empty file was emptied, one that ends inside a line was cut there, and that
    // line is left out as in a block that does not inflate whole.
    if (!packed && !endsWithLineBreak()) {
        fReadWhole = false;
        char* end = fText + std::strlen(fText);
        while (end > fText && !isLineBreak(end[-1]))
            --end;
        *end = 0;
        fEnd = end;
    }
    skipLeadingCommentsAndBlanks();
}

// A library load reads many small files: a path that names its file as it stands (from the
// root, without "." or ".." parts or doubled slashes, as the folder scan makes them) is read
// in four system calls, any other as PFile resolves it.
status_t RecordFile::readWholeFile(const char* path, char** text, int64* size)
{
    if (namesItsFile(path))
        return platform::ReadWholeRegularFile(path, kMaxFileSize, text, size) == 0 ? P_OK : P_ERROR;
    PFile file(path, PFile::kModeRead);
    *size = file.IsFile() ? file.Size() : -1;
    if (*size < 0 || *size > kMaxFileSize)
        return P_ERROR;
    *text = static_cast<char*>(std::malloc(size_t(*size) + 1));
    if (*text == nullptr || (*size > 0 && file.Read(*text, *size) != *size)) {
        std::free(*text);
        *text = nullptr;
        return P_ERROR;
    }
    return P_OK;
}

// Also false for a zero byte before the end: what follows it is never read.
bool RecordFile::endsWithLineBreak() const
{
    const size_t length = size_t(fEnd - fText);
    const char* end = static_cast<const char*>(std::memchr(fText, 0, length));
    if (end != nullptr && end != fEnd - 1)
        return false;
    if (end == nullptr)
        end = fEnd;
    return end > fText && isLineBreak(end[-1]);
}

// As the settings file: a block that does not inflate whole gives what it held before the
// damage. Only whole lines are kept: a record cut short would read as another record.
void RecordFile::unpackWhatInflates()
{
    PBuffer packed;
    packed.SetView(fText, int32(fEnd - fText));
    PBuffer raw;
    if (raw.Uncompress(packed) == P_OK) {
        adoptUnpacked(raw.Data(), raw.Size());
        return;
    }
    fReadWhole = false;
    packed.SetPosition(0);
    const int32 produced = raw.UncompressReadable(packed);
    int32 kept = produced > 0 ? produced : 0;
    const void* zero = kept > 0 ? std::memchr(raw.Data(), 0, size_t(kept)) : nullptr;
    if (zero != nullptr)
        kept = int32(static_cast<const uint8*>(zero) - raw.Data()) + 1;
    else
        while (kept > 0 && !isLineBreak(char(raw.Data()[kept - 1])))
            --kept;
    // Not one whole line: nothing to read.
    if (kept == 0 || adoptUnpacked(raw.Data(), kept) != P_OK) {
        adoptText(nullptr, 0, 0);
        fStatus = P_ERROR;
    }
}

status_t RecordFile::adoptUnpacked(const uint8* data, int32 size)
{
    // The text ends at its first zero byte (normally the stored terminator).
    const void* zero = size > 0 ? std::memchr(data, 0, size_t(size)) : nullptr;
    const int32 textLength = zero != nullptr ? int32(static_cast<const uint8*>(zero) - data) : size;
    char* text = static_cast<char*>(std::malloc(size_t(textLength) + 1));
    if (text == nullptr)
        return P_ERROR;
    if (textLength > 0)
        std::memcpy(text, data, size_t(textLength));
    adoptText(text, textLength, textLength + 1);
    return P_OK;
}

status_t RecordFile::UnpackText()
{
    const int64 length = fEnd - fText;
    if (length < 4 || ReadU32Raw(fText) != kPackedTag)
        return P_ERROR;
    PBuffer packed;
    packed.SetView(fText, int32(length));
    PBuffer raw;
    if (raw.Uncompress(packed) != P_OK || adoptUnpacked(raw.Data(), raw.Size()) != P_OK) {
        adoptText(nullptr, 0, 0);
        fStatus = P_ERROR;
        return P_ERROR;
    }
    return P_OK;
}

void RecordFile::unscrambleIfNeeded()
{
    if (atEnd(fText) || uint8(fText[0]) < 0x80)
        return;
    const int32 length = int32(fEnd - fText);
    if (!fOwnsText) {
        char* copy = static_cast<char*>(std::malloc(size_t(length) + 1));
        if (copy == nullptr) {
            adoptText(nullptr, 0, 0);
            fStatus = P_ERROR;
            return;
        }
        std::memcpy(copy, fText, size_t(length));
        adoptText(copy, length, length + 1);
    }
    UnscrambleLegacyBody(fText, length);
    forgetLineEnd();
}

void RecordFile::ScrambleText()
{
    if (!fOwnsText) {
        const int32 length = int32(fEnd - fText);
        char* copy = static_cast<char*>(std::malloc(size_t(length) + 1));
        if (copy == nullptr)
            return;
        std::memcpy(copy, fText, size_t(length));
        const int32 offset = int32(fPosition - fText);
        adoptText(copy, length, length + 1);
        fPosition = fText + offset;
    }
    UnscrambleLegacyBody(fText, int32(std::strlen(fText)));
    forgetLineEnd();
}

void RecordFile::skipLeadingCommentsAndBlanks()
{
    while (!atEnd(fPosition) && (isLineBreak(*fPosition) || *fPosition == '#')) {
        if (NextLine() != 0)
            break;
    }
}

void RecordFile::SetToLine(const RecordFile& other, bool copy)
{
    resetCaches();
    if (&other == this)
        return;
    fWriting = false;
    fStatus = other.fStatus;
    if (!copy) {
        freeText();
        fText = other.fPosition;
        fEnd = other.fEnd;
        fZeroAtEnd = other.fZeroAtEnd;
        fPosition = fText;
        // Both end the line at the same byte: the reader finds it once for the two of them.
        if (!other.fWriting) {
            fCachedLineStart = fPosition;
            fCachedLineEnd = other.GetLineEnd();
        }
        return;
    }
    const int32 length = int32(other.GetLineEnd() - other.fPosition);
    if (fOwnsText && fCapacity >= length + 1 && (other.fPosition < fText || other.fPosition >= fText + fCapacity)) {
        std::memmove(fText, other.fPosition, size_t(length));
        fText[length] = 0;
        fPosition = fText;
        fEnd = fText + length;
        fZeroAtEnd = true;
        return;
    }
    char* line = static_cast<char*>(std::malloc(size_t(length) + kLineCopySpare));
    if (line == nullptr) {
        adoptText(nullptr, 0, 0);
        fStatus = P_ERROR;
        return;
    }
    std::memcpy(line, other.fPosition, size_t(length));
    adoptText(line, length, length + kLineCopySpare);
}

void RecordFile::SetToRange(const char* start, const char* end)
{
    resetCaches();
    fWriting = false;
    fStatus = P_OK;
    fReadWhole = true;
    freeText();
    if (start == nullptr || end < start)
        end = start;
    // Borrowed bytes are only read: a scrambled range is copied before it is unscrambled.
    fText = const_cast<char*>(start != nullptr ? start : gEmptyText);
    fEnd = const_cast<char*>(start != nullptr ? end : gEmptyText);
    fZeroAtEnd = start == nullptr;
    fPosition = fText;
    unscrambleIfNeeded();
}

const char* RecordFile::findLineEnd() const
{
    const char* p = FindLineEnd(fPosition, fEnd > fPosition ? fEnd : fPosition);
    if (!fWriting) {
        fCachedLineStart = fPosition;
        fCachedLineEnd = p;
    }
    return p;
}

int32 RecordFile::NextLine()
{
    // Integer lists belong to one line.
    fIntListCount = 0;
    for (;;) {
        char* p = const_cast<char*>(GetLineEnd());
        if (atEnd(p)) {
            fPosition = p;
            return -1;
        }
        char* next = p + 1;
        if (!atEnd(next) && isLineBreak(*next) && *next != *p)
            ++next;
        fPosition = next;
        if (atEnd(next) || *next != '#')
            return 0;
    }
}

void RecordFile::DiscardText()
{
    fWriting = false;
    resetCaches();
    if (fOwnsText) {
        fText[0] = 0;
        fPosition = fEnd = fText;
    } else {
        adoptText(nullptr, 0, 0);
    }
}
