// RecordFile: the reader and writer of record-line text, the format of every engine
// library. One record per line, each field "key=value; ", values of quoted, braced
// (nested record) or plain items separated by ",", "#" comment lines. A reader holds a
// whole file (plain, packed as a "TFCD" block, or scrambled) or borrows a range of memory
// and walks it line by line; a writer builds a whole file in memory and saves it (through
// a temporary file renamed into place) when it is destroyed.
// Not locked: a RecordFile belongs to one thread at a time. Readers over memory and line
// readers share their source's bytes, which must outlive them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/PBuffer.h"
#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/RecordLineFields.h"

class RecordFile {
public:
    static constexpr int32 kWriterCapacity = 200000;
    // A growing writer keeps this much room beyond its need.
    static constexpr int32 kGrowthSpare = 65536;
    // A line copy gets this much room beyond the line.
    static constexpr int32 kLineCopySpare = 128;
    // The first bytes of a packed file.
    static constexpr uint32 kPackedTag = FourCC("TFCD");
    // Packed blocks above this raw or compressed size are refused (100 MiB).
    static constexpr uint32 kMaxPackedSize = PBuffer::kMaxBlockSize;
    // The head check looks at this many bytes.
    static constexpr int32 kHeadCheckLength = 32;

    // Read mode reads the file whole (status -1 when it cannot be read, unpacked or its
    // head holds a byte below TAB or from 0x80 up); write mode starts an empty text that
    // is saved, packed when asked, when the object is destroyed (a writer without path,
    // as for nested records, saves nothing).
    RecordFile(const char* path, bool write, bool packed = false);
    // An empty reader, to be set to a line or a nested record.
    RecordFile();
    // A reader over bytes the caller keeps alive and unchanged. Scrambled bytes (first
    // byte 0x80 or above) are unscrambled into a copy the reader owns.
    RecordFile(const char* start, const char* end);
    // The reader set to the other's current line (see SetToLine).
    RecordFile(const RecordFile& other, bool copy);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Without copy this reader shares the other's text from its current line on; with
    // copy it owns a copy of that line alone.
    void SetToLine(const RecordFile& other, bool copy);
    void SetToRange(const char* start, const char* end);
    status_t GetStatus() const { return fStatus; }
    // False for a file that did not read whole: a packed block that does not inflate whole,
    // an empty file, a plain text that does not end with a line break (the writer ends every
    // line with one) or holds a zero byte before its end, and a head the check refuses. The
    // reader then holds the whole lines before the damage: a line cut short is left out.
    // True for readers over memory.
    bool ReadWhole() const { return fReadWhole; }
    const char* GetCurrentLine() const { return fPosition; }
    // The first CR or LF from the current line on, or the end of the text or range.
    const char* GetLineEnd() const
    {
        // A writer's text changes under its position, so only readers keep the answer, which
        // the getters ask for again and again.
        if (!fWriting && fCachedLineStart == fPosition && fCachedLineEnd != nullptr)
            return fCachedLineEnd;
        return findLineEnd();
    }
    // 0 at the next record line (comment lines are passed over, blank lines are not);
    // -1 at the end, where the current line is then empty.
    int32 NextLine();
    // Empties a writer's text and leaves write mode: nothing is saved.
    void DiscardText();
    bool IsWriting() const { return fWriting; }
    // A writer's whole text.
    const char* Text() const { return fText; }
    int32 TextLength() const { return int32(fEnd - fText); }

    // Getters on the current line: 0, or -1 when the field or item is absent (the output
    // is then left as it was; GetPString empties it). Keys are given without a leading
    // "_"; a field written as "_key" answers to "key" and "_key". An item's count goes on
    // in a repeated field of the same key. Copies into caller buffers are cut to
    // outSize - 1 bytes and a zero.
    status_t GetIntList(const char* key, int32* out, int32 index = 0) const;
    status_t GetFloat(const char* key, float* out, int32 index = 0) const;
    status_t GetString(const char* key, char* out, int32 outSize, int32 index = 0) const;
    status_t GetPString(const char* key, PString* out, int32 index = 0) const;
    // The item with its escapes undone (see UnescapeRecordText).
    status_t GetStringListItem(const char* key, char* out, int32 outSize, int32 index = 0) const;
    // Points the sub-reader at the text inside the index-th braced item.
    status_t GetSubRecord(const char* key, RecordFile* sub, int32 index = 0) const;
    // The item decoded from hexadecimal into a buffer of this reader, valid until the next
    // call.
    status_t GetBinary(const char* key, const char** data, int32* count, int32 index = 0) const;

    // Setters of a writer: a key the record being written already holds gets the value as
    // a further item of that field. A string's double quotes are written as "'" and its CR
    // and LF as spaces, so that it always reads back as one item on one line.
    status_t SetInt(const char* key, int32 value);
    status_t SetFloat(const char* key, float value);
    status_t SetString(const char* key, const char* value);
    status_t SetStringEscaped(const char* key, const char* value);
    status_t SetBinary(const char* key, const uint8* data, int32 length);
    status_t SetSubRecord(const char* key, const RecordFile& nested);
    // The current local time as a string: form 0 date, 1 date and minutes, 2 date and
    // seconds, 3 minutes, 4 seconds; any other form an empty string.
    status_t SetCurrentTime(const char* key, int32 form);
    static PString FormatStamp(int32 form, int64 secondsSince1970);
    status_t AppendText(const char* text);
    // Removes the field with its value and the "; " after it from the current record.
    status_t RemoveField(const char* key);
    status_t EndRecord();
    // "#", the text and CR LF before the current record.
    status_t AddComment(const char* text);
    // Room for the size (and the growth spare); -1 when memory runs out.
    status_t Reserve(int32 size);

    // The scanning steps. FindField answers the position of the key of the field on the
    // current line (from the offset on), or null; SkipField the ";" or end after the field
    // whose key is at the position, or null for a malformed field; FindValueEnd the
    // position after the field's first item; FindClosingBrace the "}" that closes the "{"
    // at the position, or the end of the line. A quote or brace never closed ends with its
    // line: a record is one line, and nothing of the next one is read for it.
    const char* FindField(const char* key, int32 offset = 0) const;
    const char* SkipField(const char* position) const;
    const char* FindValueEnd(const char* position) const;
    const char* FindClosingBrace(const char* position) const;
    // The current line's fields when the whole line is in the written form
    // (RecordLineFields.h), in line order; null for other lines and for a writer.
    const std::vector<RecordLineField>* WrittenFormFields() const;

    // Scrambles the whole text in place.
    void ScrambleText();
    // Replaces a packed text held by the reader by its unpacked text; -1 (and an empty,
    // unusable reader) when it cannot be unpacked.
    status_t UnpackText();

private:
    struct IntListCache {
        PString name;
        std::vector<int32> values;
    };
    // Where an item lies: the item's first byte and the end of the field's value area (null
    // for the first item found for a text getter, which does not read it).
    struct ItemPlace {
        const char* item;
        const char* limit;
        // The field of the written form that holds the item as its first one, or null.
        const RecordLineField* written;
    };
    // A field's key, and its entry in the table of the written form, if it is one of those.
    struct FoundField {
        const char* key;
        const RecordLineField* written;
    };

    const char* findLineEnd() const;
    bool atEnd(const char* position) const { return position >= fEnd || *position == 0; }
    bool atLineEnd(const char* position) const
    {
        return atEnd(position) || *position == '\r' || *position == '\n';
    }
    const char* skipBlanks(const char* position) const;
    const char* skipQuoted(const char* position) const;
    const char* valueStart(const char* field) const;
    bool findItem(const char* key, int32 index, bool quoteAware, ItemPlace& place) const;
    // An item's bytes without its quotes (escapes not undone).
    struct ItemText {
        const char* start;
        const char* end;
    };
    ItemText itemBytes(const ItemPlace& place) const;
    // The bytes of the index-th item of a text getter, as findItem and itemBytes find them.
    bool findTextItem(const char* key, int32 index, ItemText& item) const;
    // The item at place copied (without quotes) into a string, its escapes undone.
    void copyUnescapedItem(const ItemPlace& place, std::string& out) const;
    const std::vector<int32>* intList(const char* key) const;

    void freeText();
    void adoptText(char* text, int32 length, int32 capacity);
    void readFile(const char* path);
    // The file's bytes in a block from std::malloc, ended by a zero byte.
    static status_t readWholeFile(const char* path, char** text, int64* size);
    void unpackWhatInflates();
    // Takes the unpacked bytes up to their first zero as the text.
    status_t adoptUnpacked(const uint8* data, int32 size);
    bool endsWithLineBreak() const;
    void unscrambleIfNeeded();
    void skipLeadingCommentsAndBlanks();
    void resetCaches();
    // Forgets what was found on the current line (its end and its fields).
    void forgetLineEnd() const
    {
        fCachedLineStart = fCachedLineEnd = nullptr;
        fFieldsLine = nullptr;
    }
    // The places where a field may begin on a reader's current line, found by one walk per
    // line that goes only as far as the keys asked for so far needed: the next place, or
    // null once the walk has reached the line's end.
    const char* walkToNextFieldStart() const;
    // Forgets the fields found so far: the walk starts again from the current line's start.
    void startLineWalk() const;
    // Starts a line's walk: the fields of the written form from the line's start on are
    // found in one pass, and the walk goes on after them.
    void scanWrittenFields() const;
    // The field of the written form that a key (whose first plainLength bytes are key bytes)
    // names, as keyMatchesAt finds it.
    const RecordLineField* findWrittenField(const char* key, size_t keyLength, size_t plainLength) const;
    FoundField findField(const char* key, int32 offset) const;
    // The fields after those of the written form.
    const char* findFieldAfterWritten(const char* key, size_t keyLength) const;

    // Whether the line from where the walk stands holds the key's bytes: a field of that key
    // can only begin where they do, so a key the rest does not hold needs no walk.
    bool restOfLineHolds(const char* key, size_t keyLength) const;
    const char* findFieldWalking(const char* key, size_t keyLength, int32 offset) const;
    bool keyMatchesAt(const char* at, const char* key, size_t keyLength) const;

    status_t ensureRoom(int64 extra);
    status_t insertAt(char* position, const char* bytes, int32 count);
    // A new field "key=" value "; " at the end, or value as a further item.
    status_t setField(const char* key, const std::string& newValue, const std::string& furtherItem);
    void save();

    bool fWriting = false;
    bool fPacked = false;
    char* fText = nullptr;
    int32 fCapacity = 0;
    bool fOwnsText = false;
    // Reader: the current line. Writer: the start of the record being written.
    char* fPosition = nullptr;
    // The end of the text or of the range; a zero byte before it also ends the text.
    char* fEnd = nullptr;
    PString fPath;
    status_t fStatus = P_OK;
    bool fReadWhole = true;
    // A reader's line end, found once per line (getters ask for it several times).
    mutable const char* fCachedLineStart = nullptr;
    mutable const char* fCachedLineEnd = nullptr;
    // A reader's field starts found so far on the line at fFieldsLine (null when not walked
    // yet) after those of the written form, and where the walk goes on (null at the line's
    // end): the loaders ask every line for several keys.
    mutable const char* fFieldsLine = nullptr;
    mutable const char* fWalkAt = nullptr;
    mutable std::vector<const char*> fFieldStarts;
    // The fields of the written form the scan found from the line's start, and whether they
    // are all of the line.
    mutable std::vector<RecordLineField> fWrittenFields;
    // One bit per first byte and length of those fields' keys that have values (see
    // RecordFileWrittenForm.cpp): most keys a line is asked for are not on it.
    mutable uint64 fWrittenKeyBits = 0;
    mutable bool fLineInWrittenForm = false;
    // The byte at fEnd is a zero of the text (the reader's own text, or one it was set to a
    // line of); a range held by the caller may end without one.
    bool fZeroAtEnd = true;

    mutable std::vector<char> fScratch;
    // The first fIntListCount entries belong to the current line; the others keep their
    // storage for the next lines' lists.
    mutable std::vector<IntListCache> fIntLists;
    mutable size_t fIntListCount = 0;
};
