// The program-wide default columns ("defheads" and the default tag columns), the default
// column sets of the folder sections and the default widths they use.
#include "files/FileHeaders.h"

#include <cstring>

#include "draw/FontManager.h"

// Supplies the columns that file lists start with. The widths here are starting values, which
// MeasureDefaultColumnWidths replaces with measured ones. The catalogue and the AddDefault
// functions copy the widths when they run, so measuring must come first to have an effect on them.
// The two shared header sets are guarded by DefaultHeadersLock, while the AddDefault functions
// append to the object they are called on, without clearing it or taking that lock.
int16 FileHeaders::DefaultTextWidth = 120;
int16 FileHeaders::DefaultNumberWidth = 80;
int16 FileHeaders::DefaultDateWidth = 120;
int16 FileHeaders::DefaultTypeWidth = 120;
int16 FileHeaders::DefaultElementRowWidth = 120;

namespace {

// Bars of size and count columns, labels of date columns.
constexpr uint8 kLinearBar = 1;
constexpr uint8 kLogarithmicBar = 2;
constexpr uint8 kFadingLabel = 2;
constexpr uint8 kRight = 1;

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536, and a
// negative width becomes 0.
int16 saturatedWidth(int32 width)
{
    return width > 32767 ? int16(32767) : (width < 0 ? int16(0) : int16(width));
}

// Doubles in 32 bits and then clamps, so 120 gives 240 and 20000 gives 32767.
int16 twice(int16 width)
{
    return saturatedWidth(int32(width) * 2);
}

} // namespace

// Built on first use, so it also works for code that runs during static initialisation.
PMutex& FileHeaders::DefaultHeadersLock()
{
    static PMutex lock;
    return lock;
}

// The reference is returned without locking. Hold DefaultHeadersLock for as long as the headers
// are used.
FileHeaders& FileHeaders::DefaultHeaders()
{
    static FileHeaders headers;
    return headers;
}

FileHeaders& FileHeaders::DefaultTagHeaders()
{
    static FileHeaders headers;
    return headers;
}

// The returned header stays in the shared set, and the lock ends with this call. A caller that
// goes on to use the pointer should hold the lock itself, as SetDefaultHeader does.
FileHeaders::FileHeader* FileHeaders::FindDefaultHeader(uint8 kind, const char* tagName)
{
    PMutexLocker locker(DefaultHeadersLock());
    const char* name = tagName != nullptr ? tagName : "";
    for (FileHeader* header : DefaultHeaders()) {
        // The tag name matters only for custom tags, and upper and lower case differ there. Any
        // other kind is found by its kind alone.
        if (header->kind == kind && (kind != kCustomTag || std::strcmp(header->tagName, name) == 0))
            return header;
    }
    return nullptr;
}

// Overwrites the matching header or adds a copy. FindDefaultHeader takes the same lock again, so
// this relies on PMutex letting its owner re-enter.
void FileHeaders::SetDefaultHeader(const FileHeader& header)
{
    PMutexLocker locker(DefaultHeadersLock());
    if (FileHeader* found = FindDefaultHeader(header.kind, header.tagName)) {
        // The caller may pass the very header that is stored in the set, and then there is nothing
        // to copy.
        if (found != &header)
            *found = header;
        return;
    }
    DefaultHeaders().fHeaders.Add(new FileHeader(header));
}

// Fills each shared set only if it is empty, so a second call changes nothing and headers already
// there are kept, even if they are only a few.
void FileHeaders::FillDefaultColumnCatalogue()
{
    PMutexLocker locker(DefaultHeadersLock());
    const int16 w1 = DefaultTextWidth;
    const int16 w2 = DefaultNumberWidth;
    const int16 w3 = DefaultDateWidth;
    const int16 w4 = DefaultTypeWidth;
    const int16 elementRow = DefaultElementRowWidth;

    // A local master for the tag columns. Both shared sets take copies, so changing a header in
    // one does not affect the other.
    FileHeaders tagColumns;
    tagColumns.fHeaders.Add(new FileHeader(kCustomTag, 0, w4, "Comment", 0, 0, 0x001));
    tagColumns.fHeaders.Add(new FileHeader(kCustomTag, 0, elementRow, "Rating", 0, 0, 0x322));
    tagColumns.fHeaders.Add(new FileHeader(kCustomTag, 0, elementRow, "Enabled", 2, 0, 0x332));

    FileHeaders& defaults = DefaultHeaders();
    if (defaults.CountHeaders() == 0) {
        defaults.appendNew(kName, w1, 1, 0, 1);
        defaults.appendNew(kPath, w1, 0, 0, 0);
        defaults.appendNew(kSize, w2, 0, kRight, kLogarithmicBar);
        defaults.appendNew(kCreated, w3, 0, 0, kFadingLabel);
        defaults.appendNew(kModified, w3, 0, 0, kFadingLabel);
        defaults.appendNew(kAccessed, w3, 0, 0, kFadingLabel);
        defaults.appendNew(kAttributes, elementRow, 0, 0, 0);
        defaults.appendNew(kType, w4, 0, 0, 0);
        defaults.appendNew(kInfo, 120, 0, 0, 0);
        defaults.appendNew(kContent, 320, 0, 0, 0);
        defaults.appendNew(kSizeOnDisk, w2, 0, kRight, kLogarithmicBar);
        defaults.appendNew(kFiles, w2, 0, kRight, kLogarithmicBar);
        defaults.appendNew(kFolders, w2, 0, kRight, kLogarithmicBar);
        for (const FileHeader* header : tagColumns)
            defaults.fHeaders.Add(new FileHeader(*header));
    }
    if (DefaultTagHeaders().CountHeaders() == 0)
        DefaultTagHeaders().CopyFrom(tagColumns);
}

// Each width is that of a sample text, some with extra room. A line height of 17.5 gives an
// element row of 105 + 16 = 121; a height of zero or less leaves that width unchanged.
void FileHeaders::MeasureDefaultColumnWidths(const std::function<int32(const char*)>& textWidth, float lineHeight)
{
    DefaultTextWidth = saturatedWidth(textWidth("VeryveryveryveryveryveryverylongFilename.ext") + 32);
    DefaultNumberWidth = saturatedWidth(textWidth("221024.00 MB"));
    DefaultDateWidth = saturatedWidth(textWidth("2021-02-26 10:00:000") + 16);
    DefaultTypeWidth = saturatedWidth(textWidth("Long file type document name"));
    // Six attribute buttons of about a line's width each, or five stars of a line each.
    if (lineHeight > 0)
        DefaultElementRowWidth = saturatedWidth(int32(6 * lineHeight) + 16);
}

void FileHeaders::MeasureDefaultColumnWidths(FontManager& fonts)
{
    // The line height of the default font itself: the manager's cached one may predate
    // the size settings.
    PFont* font = fonts.DefaultFont();
    // Without a default font the height is 0, so the element row keeps its width while the text
    // widths are still measured.
    const float lineHeight = font != nullptr ? fonts.LineHeight(nullptr, font) : 0;
    if (font != nullptr)
        font->Release();
    MeasureDefaultColumnWidths(
        [&fonts](const char* text) { return fonts.TextWidth(text, nullptr, nullptr, nullptr); }, lineHeight);
}

// Returns the stored header so that callers can set further fields. A custom tag column still
// needs its tag name and tag type after this call.
FileHeaders::FileHeader* FileHeaders::appendNew(uint8 kind, int16 width, uint8 sortOrder, uint8 justification,
    uint8 visualization)
{
    auto* header = new FileHeader(kind, sortOrder, width, nullptr, justification, visualization, 0);
    fHeaders.Add(header);
    return header;
}

void FileHeaders::AddDefaultGeneralColumns()
{
    appendNew(kName, DefaultTextWidth, 1, 0, 0);
    appendNew(kSize, DefaultNumberWidth, 0, kRight, kLogarithmicBar);
    appendNew(kModified, DefaultDateWidth, 0, 0, kFadingLabel);
    appendNew(kType, DefaultTypeWidth, 0, 0, 0);
}

void FileHeaders::AddDefaultFolderColumns()
{
    FileHeader* name = appendNew(kName, DefaultTextWidth, 1, 0, 0);
    name->hiddenFiles = 2;
    name->systemFiles = 2;
    appendNew(kSize, DefaultNumberWidth, 0, kRight, kLogarithmicBar)->displayFolderSizes = 1;
    appendNew(kInfo, DefaultDateWidth, 0, 0, 0);
    // Half a date column, 60 at the starting width of 120. The division yields an int, hence the
    // cast.
    appendNew(kFiles, int16(DefaultDateWidth / 2), 0, 0, 3);
    appendNew(kFolders, int16(DefaultDateWidth / 2), 0, 0, 3);
    appendNew(kType, DefaultTypeWidth, 0, 0, 0);
}

void FileHeaders::AddDefaultSystemFolderColumns()
{
    appendNew(kName, DefaultTextWidth, 1, 0, 0);
    appendNew(kPath, twice(DefaultTextWidth), 0, 0, 0);
    FileHeader* id = appendNew(kCustomTag, DefaultTextWidth, 0, 0, 0);
    // Must match the tag name that ListSystemFolders writes, or the column finds no value.
    id->SetTagName("ID");
    id->tagType = 0x8001;
}

void FileHeaders::AddDefaultLastClosedColumns()
{
    appendNew(kPath, twice(DefaultTextWidth), 0, 0, 0);
}

void FileHeaders::AddDefaultFavouriteColumns()
{
    appendNew(kPath, twice(DefaultTextWidth), 0, 0, 0);
}

void FileHeaders::AddDefaultDriveColumns()
{
    appendNew(kName, DefaultTextWidth, 1, 0, 0);
    appendNew(kSize, DefaultNumberWidth, 0, kRight, kLinearBar);
    // The same names that ApplyDriveEntries and UpdateDriveSpaceTags give their tags; change them
    // together.
    for (const char* name : {"Free Space", "Used Space"}) {
        FileHeader* space = appendNew(kCustomTag, DefaultNumberWidth, 0, kRight, kLinearBar);
        space->SetTagName(name);
        space->tagType = 0x8022;
    }
    appendNew(kPath, twice(DefaultTextWidth), 0, 0, 0);
    appendNew(kType, DefaultTypeWidth, 0, 0, 0);
}

void FileHeaders::AddDefaultRecycleBinColumns()
{
    appendNew(kName, DefaultTextWidth, 0, 0, 0);
    // Here sort order 1 goes to the original location, whereas the other sets with a name column
    // give it to the name. "Location" and "Date Deleted" are the tags AddRecycleBinEntry writes.
    FileHeader* location = appendNew(kCustomTag, DefaultTextWidth, 1, 0, 0);
    location->SetTagName("Location");
    location->tagType = 0x8051;
    FileHeader* deleted = appendNew(kCustomTag, DefaultDateWidth, 0, 0, 0);
    deleted->SetTagName("Date Deleted");
    deleted->tagType = 0x8032;
    appendNew(kSize, DefaultNumberWidth, 0, kRight, kLogarithmicBar);
    appendNew(kType, DefaultTypeWidth, 0, 0, 0);
    for (uint8 kind : {kModified, kCreated, kAccessed})
        appendNew(kind, DefaultDateWidth, 0, 0, kFadingLabel);
}

void FileHeaders::AddDefaultAllColumns()
{
    FileHeader* name = appendNew(kName, DefaultTextWidth, 1, 0, 0);
    name->hiddenFiles = 2;
    name->systemFiles = 2;
    appendNew(kPath, twice(DefaultTextWidth), 0, 0, 0);
    // Folder sizes are set to 0 here, while AddDefaultFolderColumns sets them to 1.
    appendNew(kSize, DefaultNumberWidth, 0, kRight, kLogarithmicBar)->displayFolderSizes = 0;
    appendNew(kFiles, int16(DefaultDateWidth / 2), 0, 0, 3);
    appendNew(kFolders, int16(DefaultDateWidth / 2), 0, 0, 3);
    appendNew(kType, DefaultTypeWidth, 0, 0, 0);
    for (uint8 kind : {kModified, kCreated, kAccessed})
        appendNew(kind, DefaultDateWidth, 0, 0, kFadingLabel);
}
