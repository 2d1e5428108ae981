// Storage, assignment, appending, comparison, UTF-16 conversion and formatting of PString.
#include "core/PString.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/TArray.h"
#include "platform/TextEncoding.h"

namespace {

char* allocateBuffer(size_t bytes)
{
    return static_cast<char*>(std::malloc(bytes));
}

bool isByteOrderMark(char16_t unit)
{
    return unit == 0xFEFF || unit == 0xFFFE;
}

int32 lengthWithin(const char* text, int32 length)
{
    if (length < 0)
        return int32(std::strlen(text));
    return int32(strnlen(text, size_t(length)));
}

int foldedByte(char byte)
{
    const int value = static_cast<signed char>(byte);
    return (value >= 'a' && value <= 'z') ? value - 'a' + 'A' : value;
}

} // namespace

int StrNCaseCmp(const char* a, const char* b, int32 n)
{
    for (int32 i = 0; i < n; ++i, ++a, ++b) {
        const int x = foldedByte(*a);
        const int y = foldedByte(*b);
        if (x != y) {
            // A text that ends first is the smaller; otherwise the signed byte values decide.
            if (*a == 0)
                return -1;
            if (*b == 0)
                return 1;
            return x < y ? -1 : 1;
        }
        if (*a == 0)
            return 0;
    }
    return 0;
}

int StrCaseCmp(const char* a, const char* b)
{
    return StrNCaseCmp(a, b, INT32_MAX);
}

// --- construction -----------------------------------------------------------------------

PString::PString()
{
    std::memset(this, 0, sizeof(PString));
}

PString::PString(uint8 extraBlocks)
{
    std::memset(this, 0, sizeof(PString));
    fFlags = extraBlocks & kExtraBlocksMask;
}

PString::PString(const char* text, int32 length) : PString()
{
    SetChars(text, length);
}

PString::PString(const std::string& text) : PString()
{
    SetChars(text.c_str(), -1);
}

PString::PString(const PString& other, int32 index) : PString()
{
    const int32 length = other.Length();
    if (index < 0)
        index = 0;
    if (index > length)
        index = length;
    SetChars(other.String() + index, -1);
}

PString::PString(const char16_t* text, int32 length) : PString()
{
    if (text == nullptr) {
        setWide(u"", 0);
        return;
    }
    if (isByteOrderMark(text[0]) && length != 0) {
        ++text;
        if (length > 0)
            --length;
    }
    if (length < 0) {
        length = int32(platform::Utf16Length(text));
    } else {
        // A given length never reads past a terminating zero.
        for (int32 i = 0; i < length; ++i) {
            if (text[i] == 0) {
                length = i;
                break;
            }
        }
    }
    setWide(text, length);
}

PString::PString(int32 count, const char* text) : PString()
{
    if (count <= 0)
        return;
    char* buffer = allocateBuffer(size_t(count) + 1);
    const int32 length = text ? lengthWithin(text, count) : 0;
    std::memcpy(buffer, text ? text : "", size_t(length));
    buffer[length] = 0;
    adoptHeapBuffer(buffer, uint32(count) + 1, kHeap);
}

PString::PString(const PString& other) : PString()
{
    SetChars(other.String(), -1);
}

PString::PString(PString&& other) noexcept : PString()
{
    TakeOverOrCopy(other, true);
}

PString::~PString()
{
    releaseBuffer();
}

// --- private helpers --------------------------------------------------------------------

void PString::releaseBuffer()
{
    if (OwnsBuffer())
        std::free(fText);
}

// Empty and inline; keeps the extra-block count and the unused bit.
void PString::resetToEmpty()
{
    const uint8 kept = fFlags & (kExtraBlocksMask | kUnused);
    std::memset(reinterpret_cast<char*>(this) + 1, 0, 15);
    fFlags = kept;
}

void PString::adoptHeapBuffer(char* buffer, uint32 capacity, uint8 kindFlags)
{
    resetToEmpty();
    fFlags |= kindFlags;
    fCapacity = capacity;
    fText = buffer;
}

void PString::setWide(const char16_t* text, int32 length)
{
    const size_t bytes = (size_t(length) + 1) * sizeof(char16_t);
    auto* buffer = reinterpret_cast<char16_t*>(allocateBuffer(bytes));
    std::memcpy(buffer, text, size_t(length) * sizeof(char16_t));
    buffer[length] = 0;
    releaseBuffer();
    adoptHeapBuffer(reinterpret_cast<char*>(buffer), uint32(bytes), kHeap | kWide);
}

bool PString::pointsIntoInline(const char* text) const
{
    const char* start = inlineText();
    return text >= start && text < start + InlineSize();
}

// A string that does not own its text copies it before the first change.
char* PString::writableText()
{
    MakeOwned();
    return (fFlags & kHeap) ? fText : inlineText();
}

// Moves the text into a new heap buffer of the given capacity (length bytes are kept).
void PString::growTo(int32 length, uint32 capacity)
{
    char* buffer = allocateBuffer(capacity);
    std::memcpy(buffer, String(), size_t(length));
    buffer[length] = 0;
    releaseBuffer();
    adoptHeapBuffer(buffer, capacity, kHeap);
}

// --- assignment -------------------------------------------------------------------------

PString& PString::SetChars(const char* text, int32 length)
{
    // Text that lies in our own inline room would be wiped by the reset below.
    if (text != nullptr && IsInline() && pointsIntoInline(text)) {
        const int32 taken = lengthWithin(text, length);
        std::memmove(inlineText(), text, size_t(taken));
        inlineText()[taken] = 0;
        return *this;
    }

    if (OwnsBuffer() && !(fFlags & kWide) && text != nullptr) {
        if (text >= fText && text < fText + fCapacity) {
            const int32 taken = lengthWithin(text, length);
            std::memmove(fText, text, size_t(taken));
            fText[taken] = 0;
            return *this;
        }
    }

    releaseBuffer();
    resetToEmpty();
    if (text == nullptr)
        return *this;

    const int32 taken = lengthWithin(text, length);
    if (taken < InlineSize()) {
        std::memcpy(inlineText(), text, size_t(taken));
        inlineText()[taken] = 0;
    } else {
        char* buffer = allocateBuffer(size_t(taken) + 1);
        std::memcpy(buffer, text, size_t(taken));
        buffer[taken] = 0;
        adoptHeapBuffer(buffer, uint32(taken) + 1, kHeap);
    }
    return *this;
}

PString& PString::SetTo(const char* text)
{
    return SetChars(text, -1);
}

PString& PString::Assign(const PString& other)
{
    if (&other != this)
        SetChars(other.String(), -1);
    return *this;
}

void PString::TakeOverOrCopy(PString& other, bool keepBorrowed)
{
    if (&other == this)
        return;
    if (other.IsBorrowed() && keepBorrowed) {
        releaseBuffer();
        adoptHeapBuffer(other.fText, 0, kBorrowed | (other.fFlags & kWide));
    } else if (other.OwnsBuffer()) {
        releaseBuffer();
        adoptHeapBuffer(other.fText, other.fCapacity, other.fFlags & (kHeap | kWide));
    } else {
        SetChars(other.String(), -1);
    }
    other.resetToEmpty();
}

PString& PString::MoveAssign(PString& other)
{
    TakeOverOrCopy(other, true);
    return *this;
}

void PString::CopyKeepingCapacity(const PString& other)
{
    if (other.OwnsBuffer() && !other.IsWide()) {
        char* buffer = allocateBuffer(other.fCapacity);
        std::memcpy(buffer, other.fText, other.fCapacity);
        releaseBuffer();
        adoptHeapBuffer(buffer, other.fCapacity, kHeap);
    } else {
        Assign(other);
    }
}

PString& PString::SetFromWide(const char16_t* text)
{
    if (text == nullptr)
        return SetTo(nullptr);
    if (isByteOrderMark(text[0]))
        ++text;
    const size_t units = platform::Utf16Length(text);
    const std::string utf8 = platform::Utf16ToUtf8(std::u16string_view(text, units));
    if (utf8.empty())
        return SetTo(nullptr);
    // The buffer is sized for the worst case of the conversion; the capacity records its
    // real size so that appends and self-assignments stay inside it.
    const size_t bytes = 4 * units + 4;
    char* buffer = allocateBuffer(bytes);
    std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
    releaseBuffer();
    adoptHeapBuffer(buffer, uint32(bytes), kHeap);
    return *this;
}

PString& PString::Borrow(const char* text)
{
    releaseBuffer();
    resetToEmpty();
    if (text != nullptr) {
        fFlags |= kBorrowed;
        fText = const_cast<char*>(text);
    }
    return *this;
}

PString& PString::BorrowWide(const char16_t* text)
{
    releaseBuffer();
    resetToEmpty();
    if (text != nullptr) {
        fFlags |= kBorrowed | kWide;
        fText = reinterpret_cast<char*>(const_cast<char16_t*>(text));
    }
    return *this;
}

PString& PString::MakeOwned()
{
    if ((fFlags & kBorrowed) || ((fFlags & kHeap) && fCapacity == 0)) {
        const char* text = fText;
        fFlags &= ~(kBorrowed | kHeap);
        fText = nullptr;
        SetChars(text, -1);
    }
    return *this;
}

// --- appending and cutting --------------------------------------------------------------

PString& PString::Append(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return *this;
    MakeOwned();
    const int32 length = Length();
    const int32 added = int32(std::strlen(text));
    const bool fits = (fFlags & kHeap) ? length + added < int32(fCapacity) : length + added < InlineSize();
    if (!fits) {
        // The text may be our own: copy it into the new buffer before the old one goes.
        char* buffer = allocateBuffer(size_t(length) + size_t(added) + 1);
        std::memcpy(buffer, String(), size_t(length));
        std::memcpy(buffer + length, text, size_t(added));
        buffer[length + added] = 0;
        releaseBuffer();
        adoptHeapBuffer(buffer, uint32(length + added + 1), kHeap);
        return *this;
    }
    char* target = writableText();
    std::memmove(target + length, text, size_t(added));
    target[length + added] = 0;
    return *this;
}

PString& PString::AppendString(const PString& other)
{
    if (other.IsEmpty())
        return *this;
    MakeOwned();
    const int32 length = Length();
    const int32 added = other.Length();
    if (IsInline() && length + added < InlineSize()) {
        std::memmove(inlineText() + length, other.String(), size_t(added));
        inlineText()[length + added] = 0;
        return *this;
    }
    char* buffer = allocateBuffer(size_t(length) + size_t(added) + 1);
    std::memcpy(buffer, String(), size_t(length));
    std::memcpy(buffer + length, other.String(), size_t(added));
    buffer[length + added] = 0;
    releaseBuffer();
    adoptHeapBuffer(buffer, uint32(length + added + 1), kHeap);
    return *this;
}

PString& PString::AppendChar(char byte)
{
    MakeOwned();
    const int32 length = Length();
    const bool fits = (fFlags & kHeap) ? length + 1 < int32(fCapacity) : length + 1 < InlineSize();
    if (!fits)
        growTo(length, uint32(length) + 129); // room for the byte, the zero and 127 more
    char* target = writableText();
    target[length] = byte;
    target[length + 1] = 0;
    return *this;
}

PString& PString::RemoveLast(int32 count)
{
    if (count <= 0)
        return *this;
    char* text = writableText();
    const int32 length = int32(std::strlen(text));
    text[count >= length ? 0 : length - count] = 0;
    return *this;
}

PString& PString::RemoveFirstChar()
{
    char* text = writableText();
    if (text[0] != 0)
        std::memmove(text, text + 1, std::strlen(text));
    return *this;
}

PString& PString::DropSuffixLength(const char* text)
{
    if (text == nullptr)
        return *this;
    return RemoveLast(int32(std::strlen(text)));
}

PString PString::WithoutLast(int32 count) const
{
    const int32 length = Length();
    if (count >= length)
        return PString();
    return PString(String(), length - (count > 0 ? count : 0));
}

PString& PString::Join(const TArray<PString>& items, const char* separator)
{
    PString joined;
    const bool withSeparator = separator != nullptr && separator[0] != 0;
    for (int32 i = 0; i < items.Count(); ++i) {
        joined.AppendString(items[i]);
        if (withSeparator)
            joined.Append(separator);
    }
    return MoveAssign(joined);
}

// --- concatenation ----------------------------------------------------------------------

PString PString::Concat(const PString& other) const
{
    return Plus(other.String());
}

PString PString::Plus(const char* text) const
{
    const int32 length = Length();
    const int32 added = text ? int32(std::strlen(text)) : 0;
    PString result;
    if (length + added == 0)
        return result;
    char* buffer = allocateBuffer(size_t(length) + size_t(added) + 1);
    std::memcpy(buffer, String(), size_t(length));
    if (added > 0)
        std::memcpy(buffer + length, text, size_t(added));
    buffer[length + added] = 0;
    result.adoptHeapBuffer(buffer, uint32(length + added + 1), kHeap);
    return result;
}

// --- queries ----------------------------------------------------------------------------

const char* PString::String() const
{
    return (fFlags & (kHeap | kBorrowed)) ? fText : inlineText();
}

int32 PString::Length() const
{
    return int32(std::strlen(String()));
}

bool PString::Equals(const char* text) const
{
    return std::strcmp(String(), text ? text : "") == 0;
}

bool PString::EqualsString(const PString& other) const
{
    return std::strcmp(String(), other.String()) == 0;
}

bool PString::LessThan(const PString& other) const
{
    return std::strcmp(String(), other.String()) < 0;
}

bool PString::LessThanIgnoreCase(const PString& other) const
{
    return StrCaseCmp(String(), other.String()) == -1;
}

int PString::Compare(const PString& other, bool matchCase) const
{
    return matchCase ? std::strcmp(String(), other.String()) : StrCaseCmp(String(), other.String());
}

int PString::CompareIgnoreCase(const PString& other) const
{
    return StrCaseCmp(String(), other.String());
}

bool PString::EqualsIgnoreCase(const PString& other) const
{
    return StrCaseCmp(String(), other.String()) == 0;
}

int32 PString::CommonPrefixLength(const PString& other, bool matchCase) const
{
    const char* a = String();
    const char* b = other.String();
    int32 count = 0;
    while (a[count] != 0 && b[count] != 0) {
        const bool same = matchCase ? a[count] == b[count] : foldedByte(a[count]) == foldedByte(b[count]);
        if (!same)
            break;
        ++count;
    }
    return count;
}

bool PString::HasPrefix(const PString& prefix) const
{
    return StartsWith(prefix.String());
}

bool PString::HasSuffix(const PString& suffix) const
{
    return EndsWith(suffix.String());
}

bool PString::StartsWith(const char* text) const
{
    if (text == nullptr || text[0] == 0)
        return false;
    return std::strncmp(String(), text, std::strlen(text)) == 0;
}

bool PString::EndsWith(const char* text) const
{
    if (text == nullptr || text[0] == 0)
        return false;
    const size_t length = size_t(Length());
    const size_t suffixLength = std::strlen(text);
    return suffixLength <= length && std::memcmp(String() + length - suffixLength, text, suffixLength) == 0;
}

bool PString::StartsWithString(const PString& prefix, bool matchCase) const
{
    if (prefix.IsEmpty())
        return false;
    if (matchCase)
        return StartsWith(prefix.String());
    return StrNCaseCmp(String(), prefix.String(), prefix.Length()) == 0;
}

bool PString::EndsWithString(const PString& suffix, bool matchCase) const
{
    if (suffix.IsEmpty())
        return false;
    if (matchCase)
        return EndsWith(suffix.String());
    const int32 length = Length();
    const int32 suffixLength = suffix.Length();
    return suffixLength <= length && StrCaseCmp(String() + length - suffixLength, suffix.String()) == 0;
}

bool PString::Contains(const char* text) const
{
    return text != nullptr && std::strstr(String(), text) != nullptr;
}

bool PString::ContainsText(const PString& other) const
{
    return std::strstr(String(), other.String()) != nullptr;
}

bool PString::ContainsString(const PString& other, bool matchCase) const
{
    if (matchCase)
        return ContainsText(other);
    if (other.IsEmpty())
        return true;
    const int32 otherLength = other.Length();
    for (const char* p = String(); *p != 0; ++p) {
        if (StrNCaseCmp(p, other.String(), otherLength) == 0)
            return true;
    }
    return false;
}

bool PString::HasChar(char byte) const
{
    return std::strchr(String(), byte) != nullptr;
}

bool PString::ContainsChar(char byte, bool matchCase) const
{
    if (IsEmpty())
        return false;
    if (matchCase)
        return std::strchr(String(), byte) != nullptr;
    const char needle[2] = {byte, 0};
    for (const char* p = String(); *p != 0; ++p) {
        if (StrNCaseCmp(p, needle, 1) == 0)
            return true;
    }
    return false;
}

const char* PString::CharPtrAt(int32 index) const
{
    const int32 length = Length();
    if (index < 0)
        index = 0;
    if (index >= length)
        index = length > 0 ? length - 1 : 0;
    return String() + index;
}

// --- UTF-16 -----------------------------------------------------------------------------

const char16_t* PString::ToWide()
{
    if (IsWide())
        return reinterpret_cast<const char16_t*>(fText);
    const int32 length = Length();
    const std::u16string wide = platform::Utf8ToUtf16(std::string_view(String(), size_t(length)));
    const size_t bytes = (size_t(length) + 1) * sizeof(char16_t);
    auto* buffer = reinterpret_cast<char16_t*>(allocateBuffer(bytes));
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
    buffer[wide.size()] = 0;
    releaseBuffer();
    adoptHeapBuffer(reinterpret_cast<char*>(buffer), uint32(bytes), kHeap | kWide);
    return buffer;
}

const char* PString::ToUTF8()
{
    if (!IsWide())
        return String();
    const auto* wide = reinterpret_cast<const char16_t*>(fText);
    const size_t units = platform::Utf16Length(wide);
    const std::string utf8 = platform::Utf16ToUtf8(std::u16string_view(wide, units));
    const size_t bytes = 4 * units + 4;
    char* buffer = allocateBuffer(bytes);
    std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
    releaseBuffer();
    adoptHeapBuffer(buffer, uint32(bytes), kHeap);
    return buffer;
}

// --- formatting -------------------------------------------------------------------------

namespace {

PString formatList(const char* format, va_list arguments)
{
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0)
        return PString();
    char* buffer = allocateBuffer(size_t(length) + 16);
    std::vsnprintf(buffer, size_t(length) + 16, format, arguments);
    PString result(buffer, length);
    std::free(buffer);
    return result;
}

} // namespace

PString PString::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PString result = formatList(format, arguments);
    va_end(arguments);
    return result;
}

PString PString::FormatWide(const char16_t* format, ...)
{
    PString utf8Format;
    utf8Format.SetFromWide(format);
    va_list arguments;
    va_start(arguments, format);
    PString result = formatList(utf8Format.String(), arguments);
    va_end(arguments);
    return result;
}
