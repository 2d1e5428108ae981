// The columns of a file list: FileHeaders::FileHeader is one column (a kind of file
// information, its width, display options, sort state and filter), FileHeaders the
// owning list of a view's columns. Both are stored as 'Head' and 'Fhea' records.
#pragma once

#include <functional>

#include "core/PMutex.h"
#include "core/PString.h"
#include "core/TObjectList.h"
#include "core/Types.h"

class FolderCache;
class FontManager;
class PBuffer;
struct FileInfo;

class FileHeaders {
public:
    enum FileInfoKind : uint8 {
        kCustomTag = 0,
        kContent = 1,
        kInfo = 2,
        kName = 10,
        kSize = 11,
        kType = 12,
        kPath = 13,
        kAttributes = 20,
        kCreated = 21,
        kModified = 22,
        kAccessed = 23,
        kSizeOnDisk = 24,
        kFiles = 25,
        kFolders = 26,
    };

    // Filter modes, in the filter byte above its on bit.
    enum : uint8 {
        kFilterOn = 0x01,
        kFilterBetween = 2,
        kFilterNotBetween = 4,
        kFilterAtLeast = 6,
        kFilterAtMost = 8,
    };

    // An option byte with its top bit set follows its preference.
    static constexpr uint8 kUsePreference = 0x80;

    // A plain record: copies copy every field, the range included.
    class FileHeader {
    public:
        // A new column: every option follows its preference, both formats 0, no texts,
        // the filter off in mode "between", no range yet.
        explicit FileHeader(uint8 kind = kName, uint8 sortOrder = 1, int16 width = 120, const char* tagName = nullptr,
            uint8 justification = 0, uint8 visualization = 0, uint16 tagType = 0);

        void SetTagName(const char* name);

        // The 'Head' record.
        void Write(PBuffer& buffer) const;
        // -1 at the end of the buffer, on another tag or version; fields past the end
        // read as 0 and texts as empty.
        status_t Read(PBuffer& buffer);
        int32 FlattenedSize() const;

        // The column title: the kind's name, or the custom tag's name ("Tag" without one).
        PString GetName() const;
        // The subtype of the shown values: 1 for texts, 0x20 sizes, 0x30 dates, 0x10
        // counts, a custom tag's own subtype bits, else 0.
        uint16 ValueSubtype() const;
        bool IsCustomTag() const { return kind == kCustomTag; }
        uint8 TagValueType() const { return uint8(tagType & 0x000F); }
        uint16 TagSubtype() const { return uint16(tagType & 0x03F0); }

        // Recomputes the range of the column's tag over the folder's files, once per
        // change of the folder.
        void UpdateRange(FolderCache* folder);
        // True when the column's filter hides the entry.
        bool FiltersOut(const FileInfo& entry) const;

        uint8 kind;
        uint8 sortOrder;        // 0 none, 1 and 2 the two directions
        int16 width;            // pixels
        uint16 tagType;         // a custom tag column's tag type word
        char tagName[32];       // at most 31 characters
        int64 minInteger = 0;   // the range of the column's tag in the current folder (not stored)
        int64 maxInteger = 0;
        double minReal = 0;
        double maxReal = 0;
        int32 rangeStamp = -1;  // the folder change counter the range was computed for
        uint32 barColor = 0x40000; // not stored
        uint8 insertFolders;    // 0 first, 1 last, 2 among files
        uint8 caseSensitiveSort;
        uint8 displayFolderSizes;
        uint8 hiddenFiles;      // 0 hide, 1 show, 2 show in the hidden colour
        uint8 systemFiles;
        uint8 displayIcons;
        int8 useCommas;         // -1: "size_use_commas"
        int8 displayBytesUnit;  // -1: "size_use_b_for_bytes"
        uint8 justification;    // 0 left, 1 right, 2 centre
        // The display option: bars for sizes, counts and dates; unit bits of duration,
        // distance, frequency and bitrate tags; Content: bit 0 shows the overlay; Info:
        // bit 7 uses this template for all files, bit 6 shows one line.
        uint8 visualization;
        uint8 dateFormat;       // 0: "date_format"
        uint8 sizeFormat;       // 0: "size_format"
        PString infoTemplate;   // Info template, Content overlay template, or a tag's number template
        uint8 filterFlags;      // bit 0 on, the other bits the mode
        PString filterText;     // alternatives separated by ';', wildcards '*' and '?'
        uint64 intValue1 = 0;   // integer filter bounds; Content: overlay label and background colours
        uint64 intValue2 = 0;
        double realValue1 = 0;  // floating filter bounds; Content: overlay position 0 to 8
        double realValue2 = 0;
    };

    FileHeaders() = default;
    FileHeaders(const FileHeaders& other);
    FileHeaders& operator=(const FileHeaders& other);

    // Empties the list, then copies every column of the other.
    void CopyFrom(const FileHeaders& other);

    int32 CountHeaders() const { return fHeaders.Count(); }
    FileHeader* HeaderAt(int32 index) const { return fHeaders.ItemAt(index); }
    int32 IndexOfHeader(const FileHeader* header) const { return fHeaders.IndexOf(const_cast<FileHeader*>(header)); }
    // False when either index is out of range.
    bool SwapHeaders(int32 first, int32 second) { return fHeaders.SwapItems(first, second); }
    FileHeader** begin() const { return fHeaders.begin(); }
    FileHeader** end() const { return fHeaders.end(); }

    // The 'Fhea' record. Read empties the list first; a failing column is discarded and
    // the read fails with the columns before it kept.
    void Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);
    int32 FlattenedSize() const;

    // A copy of the stored default column of the kind (and tag name) when there is one,
    // else a new column; inserted first or appended.
    FileHeader* AddHeader(uint8 kind, const char* tagName, uint16 tagType, bool atFront);
    // Removes and deletes the column.
    void RemoveHeader(FileHeader* header);
    bool HasColumn(uint8 kind, const char* tagName) const;
    // The first column with a sort direction, or null.
    FileHeader* SortHeader() const;
    // A negative index clears every direction; a sorted column turns around; an unsorted
    // one becomes the only sorted column.
    void ToggleSort(int32 index);
    // The first Size column, or null.
    FileHeader* SizeHeader() const;
    // The folder-sizes option of the first Size column ("read_folders_sizes" when it
    // follows the preference), 0 without a Size column.
    uint8 ReadFolderSizesOption() const;
    // Which extracted tags the columns need: the metadata (Info and tag columns), the
    // content (Content columns). Shown: what the rows show; ordering: what the sort column
    // and the columns whose filter is on read of every entry.
    struct ExtractedTags {
        bool metadata = false;
        bool content = false;
        bool Any() const { return metadata || content; }
    };
    ExtractedTags ShownExtractedTags() const;
    ExtractedTags OrderingExtractedTags() const;
    // The first custom tag column named "Path" becomes a Path column.
    void ConvertPathTagColumn();
    // The titles joined with " | ".
    PString GetColumnNamesText() const;

    // The program-wide default columns ("defheads"), one per kind and custom tag name.
    // They are guarded by DefaultHeadersLock: AddHeader and SetDefaultHeader take it, and
    // a caller keeping a found column or walking the lists holds it.
    static PMutex& DefaultHeadersLock();
    static FileHeader* FindDefaultHeader(uint8 kind, const char* tagName);
    static void SetDefaultHeader(const FileHeader& header);
    // The default columns and the default tag columns; filled by the content cache's
    // constructor while they are empty (FillDefaultColumnCatalogue).
    static FileHeaders& DefaultHeaders();
    static FileHeaders& DefaultTagHeaders();
    static void FillDefaultColumnCatalogue();

    // The default column sets of the folder sections.
    void AddDefaultGeneralColumns();
    void AddDefaultFolderColumns();
    void AddDefaultSystemFolderColumns();
    void AddDefaultLastClosedColumns();
    void AddDefaultFavouriteColumns();
    void AddDefaultDriveColumns();
    void AddDefaultRecycleBinColumns();
    void AddDefaultAllColumns();

    // The default widths of name, size, date and type columns (120, 80, 120, 120 until
    // measured), and of the columns whose cells are a row of small elements (attribute
    // buttons, rating stars, a check box; 120 until measured). Set once at start-up,
    // before any window opens.
    static int16 DefaultTextWidth;
    static int16 DefaultNumberWidth;
    static int16 DefaultDateWidth;
    static int16 DefaultTypeWidth;
    static int16 DefaultElementRowWidth;
    // Measures the widths with a text-width function and the line height of the default font.
    static void MeasureDefaultColumnWidths(const std::function<int32(const char*)>& textWidth, float lineHeight);
    // The same with the default font as the font size settings have made it.
    static void MeasureDefaultColumnWidths(FontManager& fonts);

private:
    FileHeader* appendNew(uint8 kind, int16 width, uint8 sortOrder, uint8 justification, uint8 visualization);

    TObjectList<FileHeader*> fHeaders;
};
