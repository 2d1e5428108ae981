// RecordFile: the one pass over a line in the written form (RecordLineFields.h). A library
// load asks each line for several keys, most of them absent, and parses the same line into
// the record's tag list: one table of its fields answers both.
#include <cstring>

#include "music/databases/RecordByteClasses.h"
#include "music/databases/RecordFile.h"
#include "music/databases/ShortBytes.h"

namespace {

// What ends a value of the written form, and what it may not hold: the line's end, bytes
// below 0x20 and from 0x80 up, a double quote, ";" and a backslash.
bool endsWrittenValue(char byte)
{
    return IsRecordByte(byte, kTagValueStopByte);
}

// A key's bit in the written fields' key bits: its first byte (none for an empty key) and its
// length.
uint64 keyBit(const char* key, size_t length)
{
    const uint32 first = length > 0 ? uint8(key[0]) : 0;
    return uint64(1) << ((first * 7 + length) & 63);
}

} // namespace

void RecordFile::scanWrittenFields() const
{
    startLineWalk();
    const char* const line = fPosition;
    const char* const lineEnd = GetLineEnd();
    // The loops below stop at the byte at the line's end without looking at the bound: it must
    // be a CR, LF or zero, which every one of them stops at.
    if (lineEnd >= fEnd && !fZeroAtEnd)
        return;
    const auto offset = [line](const char* p) { return uint32(p - line); };
    const char* p = line;
    while (*p == ' ')
        ++p;
    // Each step takes one field and its ";" or leaves the rest of the line to the walk, which
    // goes on from the field's start as if it had walked the fields before.
    while (p != lineEnd) {
        const char* const key = p;
        while (IsRecordByte(*p, kKeyByte))
            ++p;
        if (p == key)
            return;
        RecordLineField field{offset(key), offset(p), RecordLineField::kNoValue, 0, false};
        if (*p == '=') {
            // The key answers as written and, after a "_", without it.
            const size_t length = size_t(p - key);
            const uint64 bits = keyBit(key, length) | (*key == '_' ? keyBit(key + 1, length - 1) : 0);
            ++p;
            if (*p == '"') {
                const char* const value = ++p;
                for (;; ++p) {
                    while (!endsWrittenValue(*p))
                        ++p;
                    if (*p != ';')
                        break;
                    field.needsQuotes = true;
                }
                if (*p != '"')
                    return;
                if (p > value && *value == ' ')
                    field.needsQuotes = true;
                field.valueStart = offset(value);
                field.valueEnd = offset(p);
                ++p;
            } else {
                // A value that begins with a blank or a brace, or an empty one at the line's end,
                // reads otherwise in a tag list.
                if (p == lineEnd || *p == ' ' || *p == '\t' || *p == '{')
                    return;
                const char* const value = p;
                for (;; ++p) {
                    while (!endsWrittenValue(*p))
                        ++p;
                    if (*p != '\\')
                        break;
                }
                field.valueStart = offset(value);
                field.valueEnd = offset(p);
            }
            if (p != lineEnd && *p != ';')
                return;
            fWrittenKeyBits |= bits;
        } else if (*p != ';') {
            // A key alone at the line's end is no tag, and blanks after a key are left to the walk.
            return;
        }
        fWrittenFields.push_back(field);
        if (p == lineEnd)
            break;
        fWalkAt = ++p;
        while (*p == ' ' || *p == '\t')
            ++p;
    }
    fWalkAt = nullptr;
    fLineInWrittenForm = true;
}

// As keyMatchesAt: the key as written or behind a "_", followed by "=". A key of key bytes
// only is a whole key of the table; another one may run on over the "=" into a value.
const RecordLineField* RecordFile::findWrittenField(const char* key, size_t keyLength, size_t plainLength) const
{
    // A key that holds other bytes can match only a field whose key is its first plain bytes.
    if ((fWrittenKeyBits & keyBit(key, plainLength)) == 0)
        return nullptr;
    if (plainLength < keyLength) {
        for (const RecordLineField& field : fWrittenFields) {
            if (keyMatchesAt(fPosition + field.keyStart, key, keyLength))
                return &field;
        }
        return nullptr;
    }
    for (const RecordLineField& field : fWrittenFields) {
        if (field.valueStart == RecordLineField::kNoValue)
            continue;
        const char* stored = fPosition + field.keyStart;
        size_t length = field.keyEnd - field.keyStart;
        if (*stored == '_' && (keyLength == 0 || key[0] != '_')) {
            ++stored;
            --length;
        }
        if (length == keyLength && (length == 0 || (*stored == key[0] && SameShortBytes(stored, key, length))))
            return &field;
    }
    return nullptr;
}

const char* RecordFile::FindField(const char* key, int32 offset) const
{
    return findField(key, offset).key;
}

RecordFile::FoundField RecordFile::findField(const char* key, int32 offset) const
{
    if (key == nullptr)
        return FoundField{nullptr, nullptr};
    // The key's bytes up to the first that no key holds: a field of the written form can only
    // begin with those.
    size_t plainLength = 0;
    while (IsRecordByte(key[plainLength], kKeyByte))
        ++plainLength;
    const size_t keyLength = key[plainLength] == 0 ? plainLength : plainLength + std::strlen(key + plainLength);
    // A writer's text changes under it, and a search from an offset may start inside a
    // value: those walk the line.
    if (fWriting || offset != 0)
        return FoundField{findFieldWalking(key, keyLength, offset), nullptr};
    if (fFieldsLine != fPosition)
        scanWrittenFields();
    // Most keys a load asks for are on no line of its library: those are told by their bit
    // alone when the table holds the whole line.
    const bool walked = fFieldStarts.empty() && fWalkAt == nullptr;
    if ((fWrittenKeyBits & keyBit(key, plainLength)) == 0 && walked)
        return FoundField{nullptr, nullptr};
    if (const RecordLineField* field = findWrittenField(key, keyLength, plainLength))
        return FoundField{fPosition + field->keyStart, field};
    // The walk's part of the line is looked at in calls of their own, which most lookups of a
    // load never make.
    if (walked)
        return FoundField{nullptr, nullptr};
    return FoundField{findFieldAfterWritten(key, keyLength), nullptr};
}

const std::vector<RecordLineField>* RecordFile::WrittenFormFields() const
{
    if (fWriting)
        return nullptr;
    if (fFieldsLine != fPosition)
        scanWrittenFields();
    return fLineInWrittenForm ? &fWrittenFields : nullptr;
}
