// FileCache: what the program knows about one file beyond its directory entry: its tags
// (FileCache::FileTagInfo) and the size and modification time they were extracted at.
// A FolderCache owns it, lends it the pool its tags live in and stores it as a 'TAGS'
// record.
//
// Locking: one process-wide recursive mutex, FileCache::TagMutex, guards every tag list
// and every tag value; each operation here takes it. Tags are never freed one by one:
// a pointer to a tag stays valid while its folder cache exists. Holders of a tag pointer
// read its name and value under the mutex (FormatValue copies the text out); a removed
// tag, or one whose file cache is gone, is marked stale and keeps empty texts.
#pragma once

#include <memory>
#include <vector>

#include "core/PMutex.h"
#include "core/PString.h"
#include "core/TList.h"
#include "core/Types.h"
#include "files/FileHeaders.h"
#include "files/PackedTime.h"
#include "files/TagTypes.h"

class ContentTagMemory;
class FolderCache;
class IconRepresentation;
class PBlockAllocator;
class PBuffer;
struct FileInfo;

class FileCache {
public:
    // One named value of a file: a plain 32-byte record from its folder's tag pool.
    struct FileTagInfo {
        FileCache* owner;
        // Owned when the type word has kTagOwnsName, else borrowed from the loaded record.
        const char* name;
        // By value type: text, integer, double, or a blob (a 32-bit length and the bytes).
        // Texts and blobs are owned with kTagOwnsValue, else borrowed from the record.
        union Value {
            const char* text;
            int64 integer;
            double real;
            const uint8* blob;
        } value;
        uint16 type;

        uint16 ValueType() const { return type & kTagValueTypeMask; }
        uint16 Subtype() const { return type & kTagSubtypeMask; }
        // The blob's bytes and length (0 without a blob).
        int32 BlobLength() const;
        const uint8* BlobData() const;

        // The display text of the value with a column's options (or none); a text is
        // cut to maxLength characters and its first line when maxLength is above 0.
        void FormatValue(PString& text, const FileHeaders::FileHeader* header, int32 maxLength) const;
        // Parses what a user typed and stores it through the owner's write operations;
        // message says why nothing was stored, and is empty otherwise.
        status_t SetValueFromText(const char* typed, PString& message);
        // The number typed text gives a tag of the type word, as SetValueFromText reads
        // it (thousands commas, unit suffixes, "1920x1080" resolutions), stored nowhere.
        // P_ERROR with the message for text that is no such number; kNotANumberTag for
        // text tags, and for dates and durations (which have editors of their own).
        struct TypedNumber {
            bool isDouble = false;
            int64 integer = 0;
            double real = 0;
        };
        static constexpr status_t kNotANumberTag = 1;
        static status_t ParseNumber(const char* typed, uint16 type, TypedNumber& number, PString& message);
        // Same value type and equal value; blobs and empty tags never compare equal.
        bool SameValue(const FileTagInfo& other) const;
        // Copies the source's value. With sameTypeOnly, nothing happens across value
        // types; a text tag takes a text through WriteStringTag; otherwise this tag takes
        // the source's type word and its own copy of the value.
        void CopyValue(const FileTagInfo& source, bool sameTypeOnly);
        // Release an owned value or name; texts then read as empty.
        void FreeValue();
        void FreeName();

    private:
        // Under TagMutex: this tag becomes a copy of the source's type and value.
        void takeValueOf(const FileTagInfo& source);
    };

    FileCache(FolderCache* folder, const char* name);
    ~FileCache();
    FileCache(const FileCache&) = delete;
    FileCache& operator=(const FileCache&) = delete;

    static PMutex& TagMutex();

    const PString& Name() const { return fName; }
    FolderCache* Folder() const { return fFolder; }
    // Set by the folder cache that takes the file cache over.
    void SetFolder(FolderCache* folder) { fFolder = folder; }
    void SetName(const char* name);

    // The 'TAGS' record at record, with available bytes left in the loaded buffer, whose
    // texts and blobs the tags then borrow. Returns the bytes consumed, or -1 for a
    // record that is foreign or runs past what is available (the tags read stay).
    int32 Read(const uint8* record, int32 available);
    // The tag loop alone: count tags from first up to end. -1 when one runs past end.
    status_t ReadTags(const uint8* first, const uint8* end, int32 count);
    void Write(PBuffer& buffer) const;
    int32 FlattenedSize() const;

    // Set a tag's value, adding the tag when the file has none of that name. The value
    // type bits of flags are ignored. SetStringTag and SetBlobTag refuse (null) a tag of
    // another value type; the number forms turn any tag into a number tag.
    FileTagInfo* SetStringTag(const char* name, uint16 flags, const char* text);
    FileTagInfo* SetIntegerTag(const char* name, uint16 flags, int64 value);
    FileTagInfo* SetFloatTag(const char* name, uint16 flags, double value);
    FileTagInfo* SetBlobTag(const char* name, uint16 flags, const void* data, int32 length);

    // A value the user gives a tag of this file: first written into the file itself by a
    // metadata writer when the folder's content cache has one (writerFound), then into
    // the tag, converted to the tag's own value type. -1 when the writer fails or the tag
    // cannot hold the value; the tag is then unchanged.
    status_t WriteIntegerTag(FileTagInfo* tag, int64 value, bool* writerFound);
    status_t WriteFloatTag(FileTagInfo* tag, double value, bool* writerFound);
    status_t WriteStringTag(FileTagInfo* tag, const char* text, bool* writerFound);

    FileTagInfo* FindTag(const char* name) const;
    // The tag of a custom tag column, added empty with the column's type when missing;
    // adding it does not mark the file changed.
    FileTagInfo* FindOrAddTag(const FileHeaders::FileHeader& header);

    bool RemoveTag(const char* name);
    bool RemoveTag(FileTagInfo* tag);
    void RemoveAllTags();
    void RemoveAllExtractedTags(bool metadata, bool content);
    void ResetTags(bool all);
    void MarkExtractedTagsStale(bool metadata, bool content);

    int32 CountTags() const;
    // Under TagMutex while the pointer is used.
    FileTagInfo* TagAt(int32 index) const;
    int32 CountExtractedTags() const;
    FileTagInfo* ExtractedTagAt(int32 index) const;
    int32 CountUserTags() const;
    FileTagInfo* UserTagAt(int32 index) const;

    // The file's path: the folder path, '/' and the name; in the special lists the
    // entry's target, else the "Path" tag's text, else the name.
    PString GetFullPath(const FileInfo* entry) const;

    // Sets changed and raises the folder cache's change counter, marking it dirty.
    void MarkChanged();

    // The "Content" value of a file in a folder cache is held by the folder's bound on
    // them (ContentTagMemory). An evicted value leaves with its tag; the file keeps the
    // first kContentHeadBytes bytes of its record (its kind and header) until a new
    // "Content" value is set. Its "_Vc" stamp stays in memory, so that listing the folder
    // again finds the file up to date, but is not stored: whoever reads the stored record,
    // this build or an earlier one, finds the content still to be extracted.
    static constexpr int32 kContentHeadBytes = 16;
    void EvictContent();
    bool ContentEvicted() const;
    // The head of the evicted record (after its 32-bit length); empty when the content
    // was not evicted.
    std::vector<uint8> EvictedContentHead() const;
    // A preview was made from the "Content" value: the folder keeps it longest.
    void NoteContentUsed() const;

    int64 size = -1;          // when the tags were extracted; -1 until known
    PackedTime modified = 0;  // when the tags were extracted; 0 until known
    bool changed = false;
    // The icon slots, used under the content cache's icon lock: the file's own icon
    // representation read from its "_Ic" tag (owned) once ownIconLookedAt is set, and its
    // file type's icon (not owned) as found while the file types had the generation
    // cachedIconGeneration (0: not looked for).
    IconRepresentation* iconRepresentation = nullptr;
    const void* cachedIcon = nullptr;
    bool ownIconLookedAt = false;
    uint32 cachedIconGeneration = 0;

private:
    FileTagInfo* newTag(const char* name, uint16 type);
    FileTagInfo* setNumberTag(const char* name, uint16 flags, uint16 valueType, FileTagInfo::Value value);
    template <typename Number>
    status_t writeNumber(FileTagInfo* tag, Number value, bool* writerFound);
    PBlockAllocator& tagPool();
    void retire(FileTagInfo* tag);
    template <typename Predicate>
    int32 countWhere(Predicate predicate) const;
    template <typename Predicate>
    FileTagInfo* nthWhere(int32 index, Predicate predicate) const;
    // The folder's bound on its "Content" values (made on first need with make); null
    // without a folder cache.
    ContentTagMemory* contentMemory(bool make) const;
    // Under TagMutex: the "Content" tag took a value of the length, or lost its value.
    void contentHeld(const FileTagInfo* tag);
    void contentGone();
    // The tags Write stores: all but "_Vc" once the content was evicted.
    bool storesTag(const FileTagInfo* tag) const;
    int32 countStoredTags() const;
    template <typename Visit>
    void forStoredTags(Visit visit) const;

    PString fName;
    FolderCache* fFolder; // the owner; null only while being built
    // Guarded by TagMutex; the tags live in the tag pool. A vector: most files of a big
    // folder have no tags, and those that have them many.
    std::vector<FileTagInfo*> fTags;
    // The pool of a file cache that has no folder cache.
    std::unique_ptr<PBlockAllocator> fOwnPool;
    // The head of an evicted "Content" record; null while the content was not evicted.
    std::unique_ptr<std::vector<uint8>> fEvictedContent;
};

static_assert(sizeof(FileCache::FileTagInfo) == 32, "tags are 32-byte records of the tag pool");
