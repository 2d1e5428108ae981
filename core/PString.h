// PString: the system's string. 16 bytes that hold a short UTF-8 text inline, a longer
// one in an owned heap buffer, or a borrowed pointer that is copied before the first change.
// PString32/64/128 add inline room after the same first 16 bytes.
#pragma once

#include <string>

#include "core/Types.h"

template <typename T>
class TArray;
template <typename T>
class TList;

// Case-insensitive comparison of zero-terminated byte texts: ASCII letters compare as
// upper case, bytes as signed values (so 0x80 and above sort before ASCII). -1, 0 or 1.
int StrCaseCmp(const char* a, const char* b);
// The same over at most n bytes; n of 0 or less gives 0.
int StrNCaseCmp(const char* a, const char* b, int32 n);

class PString {
public:
    enum : uint8 {
        kHeap = 0x80,     // text lives in a heap buffer (owned when the capacity is not 0)
        kWide = 0x40,     // text is UTF-16, only around a call that needs it
        kBorrowed = 0x20, // text belongs to somebody else
        kUnused = 0x10,   // not used; assignments keep it
        kExtraBlocksMask = 0x0F,
    };

    PString();
    PString(const char* text, int32 length = -1);
    PString(const std::string& text);
    // The other's text from the index on (a negative index counts as 0).
    PString(const PString& other, int32 index);
    // UTF-16 text, kept as UTF-16 (wide) until converted; a leading U+FEFF or U+FFFE is skipped.
    PString(const char16_t* text, int32 length = -1);
    // A heap buffer of count + 1 bytes holding at most count bytes of the text.
    PString(int32 count, const char* text);
    PString(const PString& other);
    PString(PString&& other) noexcept;
    ~PString();

    PString& operator=(const PString& other) { return Assign(other); }
    PString& operator=(PString&& other) noexcept { return MoveAssign(other); }
    PString& operator=(const char* text) { return SetTo(text); }

    // Assignment
    PString& SetChars(const char* text, int32 length);
    PString& SetTo(const char* text);
    PString& Assign(const PString& other);
    PString& MoveAssign(PString& other);
    PString& SetFromWide(const char16_t* text);
    PString& Borrow(const char* text);
    PString& BorrowWide(const char16_t* text);
    PString& MakeOwned();

    // Appending and cutting
    PString& Append(const char* text);
    PString& AppendString(const PString& other);
    PString& AppendChar(char byte);
    PString& RemoveLast(int32 count);
    PString& RemoveFirstChar();
    PString& DropSuffixLength(const char* text);
    PString WithoutLast(int32 count) const;
    PString& Join(const TArray<PString>& items, const char* separator);

    // Concatenation
    PString Concat(const PString& other) const;
    PString Plus(const char* text) const;
    PString PlusText(const char* text) const { return Plus(text); }

    // Queries
    const char* String() const;
    int32 Length() const;
    bool IsEmpty() const { return String()[0] == 0; }
    bool Equals(const char* text) const;
    bool NotEquals(const char* text) const { return !Equals(text); }
    bool EqualsString(const PString& other) const;
    bool NotEqualsString(const PString& other) const { return !EqualsString(other); }
    bool LessThan(const PString& other) const;
    bool LessThanIgnoreCase(const PString& other) const;
    int Compare(const PString& other, bool matchCase) const;
    int CompareIgnoreCase(const PString& other) const;
    bool EqualsIgnoreCase(const PString& other) const;
    int32 CommonPrefixLength(const PString& other, bool matchCase) const;
    bool HasPrefix(const PString& prefix) const;
    bool HasSuffix(const PString& suffix) const;
    bool StartsWith(const char* text) const;
    bool EndsWith(const char* text) const;
    bool StartsWithString(const PString& prefix, bool matchCase) const;
    bool EndsWithString(const PString& suffix, bool matchCase) const;
    bool Contains(const char* text) const;
    bool ContainsText(const PString& other) const;
    bool ContainsString(const PString& other, bool matchCase) const;
    bool HasChar(char byte) const;
    bool ContainsChar(char byte, bool matchCase) const;
    const char* CharPtrAt(int32 index) const;
    // StringSum32 of the text (core/StringSum32.h).
    uint32 Sum32() const;

    // Searching; positions are byte indexes, -1 when absent.
    int32 IndexOf(const PString& other) const;
    int32 IndexAfter(const PString& other) const;
    int32 IndexOfChar(char byte) const;
    int32 LastIndexOfChar(char byte) const;
    int32 CountChar(char byte) const;
    char LastChar() const;
    // The first part of the text that matches the pattern: '#' a digit, '$' a letter, 'A'
    // upper case, 'a' lower case, 'n' digits, 'N' signed digits, '+' a sign, '?' any byte,
    // 'W' blanks, '\' the next pattern byte literally. Nothing is retried once taken.
    PString FindPattern(const PString& pattern) const;
    // Accented Latin letters replaced by their base letters (see AccentFolding.h).
    PString WithoutAccents() const;

    // Cutting around a byte, a text or a byte set
    PString BeforeChar(char byte, bool include = false, bool emptyWhenAbsent = false) const;
    PString BeforeLastChar(char byte, bool include = false, bool emptyWhenAbsent = false) const;
    PString AfterChar(char byte, bool include = false, bool emptyWhenAbsent = false) const;
    PString AfterLastChar(char byte, bool include = false, bool emptyWhenAbsent = false) const;
    PString BeforeString(const PString& other, bool wholeWhenAbsent = false) const;
    PString AfterString(const PString& other, bool wholeWhenAbsent = false) const;
    PString BeforeAnyOf(const TArray<char>& bytes, int32* length = nullptr) const;
    PString SkipAnyOf(const TArray<char>& bytes) const;
    PString Mid(int32 index) const;

    // Trimming (bytes 1 to 32) and shortening at a byte position
    PString TrimLeft() const;
    PString TrimRight() const;
    PString SkipToAlnum() const;
    PString Ellipsized(int32 count, bool cutAtLineBreak, bool addEllipsis) const;
    PString EllipsizedStart(int32 count, bool addEllipsis) const;

    // Splitting. A field that starts with a double quote runs to its closing quote (\"
    // does not close it). The TList forms add new strings that the caller owns.
    void Split(TList<PString*>& fields, char separator) const;
    void SplitInto(TArray<PString>& fields, char separator) const;
    TArray<PString> SplitArray(char separator) const;
    void SplitAtEither(TList<PString*>& fields, char first, char second) const;
    TArray<PString> SplitAtAnyOf(const TArray<char>& separators) const;
    TArray<PString> SplitAtString(const PString& separator) const;
    void SplitPlain(TList<PString*>& fields, char separator) const;

    // Bracketed parts: '[' closes with ']', '(' with ')', '{' with '}', '<' with '>', any
    // other opening byte with ']'.
    void BracketedPartsInto(TArray<PString>& parts, char opening) const;
    TArray<PString> BracketedParts(char opening) const;
    bool FindBrackets(char opening, int32* start, int32* end, bool nested) const;
    PString ReplaceBrackets(char opening, const char* openingText, const char* closingText) const;

    // Character classes
    bool IsNumber() const;
    bool IsInteger() const;
    enum : uint32 { kLowerCase = 1, kUpperCase = 2, kDigits = 4, kSpace = 8 };
    bool ConsistsOf(uint32 classes) const;

    // Replacing and removing; only ReplaceAllChars changes the string itself.
    PString ReplaceChar(char from, char to) const;
    PString ReplaceCharByString(char byte, const char* text) const;
    PString ReplaceAll(const PString& find, const PString& put) const;
    PString& ReplaceAllChars(const char* find, const char* put);
    PString WithoutChar(char byte) const;
    PString WithoutFirst(char byte) const;
    PString WithoutString(const PString& other) const;
    PString Erase(int32 index, int32 count) const;
    PString Inserted(const char* text, int32 index) const;
    PString& AppendChars(const char* text, int32 count);
    PString& EnsureSuffix(const char* text);

    // ASCII case
    const char* ToLowerInPlace();
    const char* ToUpperInPlace();
    PString ToLower() const;
    PString ToUpper() const;
    PString Capitalized() const;

    // Numbers (C library conversions; 0 when none can be read)
    int32 ToInt32() const;
    int64 ToInt64() const;
    float ToFloat() const;
    double ToDouble() const;

    // Tokenizer: the Take operations remove what they return and keep the rest.
    PString TakeToken(bool unescape, bool bareWords);
    int32 TakeInteger();
    float TakeFloat();
    PString SkipBlanks(bool anyControl = false) const;
    PString NextLine() const;

    // Paths and file names: pure text, nothing here asks the file system. The separator is
    // '/', a path beginning with "//" is a network path, the backslash is a name character.
    // "/" is the parent of what lies in the root, and its own parent.
    PString ParentPath() const;
    PString LeafName() const;
    PString PathRoot() const;
    static PString PathSeparator();
    bool IsAbsolutePath() const;
    // Both mean "/" alone: the one root Linux has in place of drive roots.
    bool IsTopLevelPath() const;
    bool IsDriveRoot() const;
    // A network path: it begins with "//".
    bool IsRootPath() const;
    bool IsLocalPath() const { return !IsRootPath(); }
    // True when this path is the folder itself or lies inside it (whole components only).
    bool IsPathInside(const PString& folder) const;
    // When found is given it receives the characters found, quoted and separated by ", ".
    bool HasIllegalFileNameChars(PString* found = nullptr) const;
    bool HasIllegalPathChars(PString* found = nullptr) const;
    PString SafeFileName() const;
    PString EncodeFileNameChars() const;
    PString EncodeAllFileNameChars() const;
    PString DecodeFileNameChars() const;
    PString Unquoted() const;
    // Makes this path one that does not exist yet: "name(1).ext", "name(2).ext", ...
    // A path is taken when anything exists there. -1 when no free name was found.
    status_t MakeUniqueFileName();

    // UTF-16 conversion in place
    const char16_t* ToWide();
    const char* ToUTF8();

    // printf-style formatting; never truncates. A format the C library rejects gives "".
    static PString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static PString FormatWide(const char16_t* format, ...);

    // Storage inspection
    bool IsInline() const { return (fFlags & (kHeap | kBorrowed)) == 0; }
    bool IsBorrowed() const { return (fFlags & kBorrowed) != 0; }
    bool IsWide() const { return (fFlags & kWide) != 0; }
    bool OwnsBuffer() const { return (fFlags & kHeap) && fCapacity != 0; }
    // Size in bytes of the owned heap buffer, terminator included; 0 when inline or borrowed.
    uint32 Capacity() const { return (fFlags & kHeap) ? fCapacity : 0; }
    // Bytes of inline room, terminator included: 15, 31, 63 or 127.
    int32 InlineSize() const { return (fFlags & kExtraBlocksMask) * 16 + 15; }

    bool operator==(const PString& other) const { return EqualsString(other); }
    bool operator==(const char* text) const { return Equals(text); }
    bool operator<(const PString& other) const { return LessThan(other); }

protected:
    // An empty string with the given extra-block count (the variants' inline room).
    explicit PString(uint8 extraBlocks);

    // Copy and move with the variants' rules (see PStringSized).
    void CopyKeepingCapacity(const PString& other);
    // Takes over an owned heap buffer (and, when asked, a borrowed pointer); copies otherwise.
    void TakeOverOrCopy(PString& other, bool keepBorrowed);

private:
    char* inlineText() { return reinterpret_cast<char*>(this) + 1; }
    const char* inlineText() const { return reinterpret_cast<const char*>(this) + 1; }
    char* writableText();
    void releaseBuffer();
    void resetToEmpty();
    void adoptHeapBuffer(char* buffer, uint32 capacity, uint8 kindFlags);
    void growTo(int32 length, uint32 capacity);
    void setWide(const char16_t* text, int32 length);
    bool pointsIntoInline(const char* text) const;

    // Inline text begins at the byte after fFlags and runs over the following fields.
    uint8 fFlags;
    uint8 fInlineHead[3];
    uint32 fCapacity;
    char* fText;
};

static_assert(sizeof(PString) == 16, "PString is a 16-byte value");

// PString with n × 16 more bytes of inline room: 30, 62 or 126 characters inline.
template <uint8 ExtraBlocks>
class PStringSized : public PString {
public:
    PStringSized() : PString(ExtraBlocks) {}
    PStringSized(const char* text, int32 length = -1) : PString(ExtraBlocks) { SetChars(text, length); }
    PStringSized(const std::string& text) : PString(ExtraBlocks) { SetChars(text.c_str(), -1); }
    PStringSized(const PString& other, int32 index) : PString(ExtraBlocks)
    {
        SetChars(PString(other, index).String(), -1);
    }
    PStringSized(const char16_t* text, int32 length = -1) : PString(ExtraBlocks)
    {
        PString wide(text, length);
        TakeOverOrCopy(wide, false);
    }
    PStringSized(const PString& other) : PString(ExtraBlocks) { Assign(other); }
    PStringSized(const PStringSized& other) : PString(ExtraBlocks) { CopyKeepingCapacity(other); }
    PStringSized(PString&& other) noexcept : PString(ExtraBlocks) { TakeOverOrCopy(other, false); }
    PStringSized(PStringSized&& other) noexcept : PString(ExtraBlocks) { TakeOverOrCopy(other, false); }

    PStringSized& operator=(const PString& other) { return Assign(other); }
    PStringSized& operator=(const PStringSized& other) { return Assign(other); }
    PStringSized& operator=(PString&& other) noexcept { return MoveAssign(other); }
    PStringSized& operator=(PStringSized&& other) noexcept { return MoveAssign(other); }
    PStringSized& operator=(const char* text) { return SetTo(text); }

    PStringSized& Assign(const PString& other)
    {
        PString::Assign(other);
        return *this;
    }
    PStringSized& MoveAssign(PString& other)
    {
        TakeOverOrCopy(other, false);
        return *this;
    }
    PStringSized& SetTo(const char* text)
    {
        PString::SetTo(text);
        return *this;
    }

private:
    char fExtra[ExtraBlocks * 16] = {};
};

using PString32 = PStringSized<1>;
using PString64 = PStringSized<3>;
using PString128 = PStringSized<7>;

static_assert(sizeof(PString32) == 32 && sizeof(PString64) == 64 && sizeof(PString128) == 128);
