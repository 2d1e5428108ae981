// TagList: the property list of a library record, an ordered list of tags "key=value; "
// parsed from and written back to record-line field text. Tags are 16-bit spans over one
// text that edits append to; Compact rewrites it with only the live tags. Keys are runs of
// A-Z, a-z, 0-9, "-", "@" and "_" and compare ignoring ASCII case; "@key" is a user tag
// (found also as "key"), "_key" a hidden property.
// Not locked: a record's list is used under its database's rules.
#pragma once

#include <string_view>

#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/RecordArena.h"
#include "music/databases/RecordLineFields.h"
#include "music/databases/TagSpans.h"
#include "music/databases/TagText.h"

class TagList {
public:
    // Offsets are 16-bit: the text, with all its edits, stays within this many bytes. An
    // edit that would pass it compacts first and is refused when it still does not fit.
    static constexpr int32 kMaxTextLength = 65535;
    static constexpr uint16 kNoValue = 0xFFFF;

    explicit TagList(const char* text = nullptr);
    ~TagList() = default;
    // A record's list comes from the record arena beside its record.
    static void* operator new(size_t size) { return RecordArena::Allocate(size); }
    static void operator delete(void* list) { RecordArena::Free(list); }

    // Replaces the text by a copy and rebuilds the tags (null changes nothing). Malformed
    // text ends the parse; a text past kMaxTextLength keeps the tags that lie within it.
    void Parse(const char* text);
    // The same for length bytes of text (which need not end with a zero).
    void Parse(const char* text, int32 length);
    // The tags of a record line in the written form, from its fields (RecordLineFields.h),
    // as Parse of the line and then Compact give them. False, with the list unchanged, for a
    // line that may not fit the 16-bit offsets: Parse decides what of it is kept.
    bool ParseWrittenFields(const char* line, int32 length, const RecordLineField* fields, int32 count);
    // Removes every tag; the text stays.
    void Clear() { fTags.Clear(); }
    void Compact();
    // "key=value; " per tag ("key; " for a tag without value).
    PString ToText() const;
    int32 TextLength() const;
    // The canonical text of all tags, of those whose key neither begins with "_" nor is
    // "name" or "group", and of the user tags, cut to outSize - 1 bytes and a zero. The
    // length written.
    int32 WriteText(char* out, int32 outSize) const;
    int32 WriteVisibleTags(char* out, int32 outSize) const;
    int32 WriteUserTags(char* out, int32 outSize) const;

    int32 CountTags() const { return fTags.Count(); }
    // The index-th tag's key, viewing the list's text (valid until the next edit); empty
    // outside 0 to CountTags() - 1.
    std::string_view KeyAt(int32 index) const
    {
        if (index < 0 || index >= fTags.Count())
            return {};
        return std::string_view(keyOf(fTags[index]), size_t(keyLength(fTags[index])));
    }
    bool GetTag(int32 index, PString* key, PString* value) const;
    // The first tag whose whole key equals the given one ignoring case (a stored "@key"
    // also answers to "key"); -1 when none.
    int32 FindTag(const char* key) const;
    bool Contains(const char* key) const { return FindTag(key) >= 0; }
    // The tag exists and has a value, possibly empty.
    bool HasValue(const char* key) const;
    // Empty when the tag is absent or has no value.
    PString GetValue(const char* key) const;

    // Sets or adds a tag (an empty value on a new tag gives a tag without value). False
    // when the text would grow past kMaxTextLength (the list is then unchanged).
    bool SetValue(const char* key, const char* value);
    bool SetInt(const char* key, int32 value);
    // Renames a tag and sets its value, keeping its place; adds it when absent and the
    // value is not empty. False when nothing was added or the text would not fit.
    bool Rename(const char* key, const char* newKey, const char* value);
    void Remove(const char* key);
    void RemoveUserTags();

    // The value holds the item as a whole word (between the value's ends, spaces, double
    // quotes and commas).
    bool ValueContainsItem(const char* key, const char* item) const;
    // The value equals the text ignoring case; a value in double quotes is compared
    // without them. False for an absent or empty value.
    bool ValueEquals(const char* key, const char* text) const;

    // Null for a valid tag text "key" or "key=value", else a message in a buffer of the
    // calling thread, valid until its next call.
    static const char* ValidateTag(const char* tag);
    // The part before the first "=" and the part after it (empty when there is none), each
    // cut to its buffer's size.
    static void SplitTag(const char* tag, char* keyOut, int32 keySize, char* valueOut, int32 valueSize);

    // A debug text: the list's text, each tag, and the canonical text.
    void Dump(PString* out, const char* name) const;

private:
    using Span = TagSpan;

    const char* keyOf(const Span& span) const { return fText.String() + span.keyStart; }
    int32 keyLength(const Span& span) const { return span.keyEnd - span.keyStart; }
    bool hasValue(const Span& span) const { return span.valueStart != kNoValue; }
    int32 valueLength(const Span& span) const { return hasValue(span) ? span.valueEnd - span.valueStart : 0; }
    // Rebuilds the spans from fText.
    void parseText();
    // The bound is the most bytes the canonical text can take.
    bool canonicalParsesBack(int32* bound) const;
    // True when extra bytes still fit the text, compacting it first when needed.
    bool fitsAfterCompacting(int32 extra);
    // Appends bytes (which fitsAfterCompacting allowed); their offset.
    int32 appendText(const char* bytes, int32 count);
    PString canonicalText(bool (*keep)(const char* key, int32 length)) const;
    // Compact of a text that is canonical but for the pieces of removed tags.
    void dropRemovedPieces();

    // The text comes last: the room that a short text leaves unused then lies at the end of
    // the list, where a load never touches it.
    TagSpans fTags;
    // Every span came from parsing the text (or from Compact, which checked them): keys of
    // key characters, values without a byte that stops a parse. Edits that append text
    // clear it.
    bool fSpansAsParsed = true;
    // The text holds each tag's canonical piece ("key=value; ") in list order, with only the
    // pieces of removed tags between them: Compact then only drops those. Set by
    // ParseWrittenFields; Parse and edits that append text clear it.
    bool fTextCanonical = false;
    TagText fText;
};
