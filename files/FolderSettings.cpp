// Folder settings: copies and the 'Fset' record.
#include "files/FolderSettings.h"

#include "core/PBuffer.h"

namespace {

constexpr uint32 kFsetTag = 0x74657346; // "Fset" in reading order
// Read accepts this exact number only, so raising it makes every record stored with 1 unreadable.
constexpr uint32 kFsetVersion = 1;

// Moves forward by count bytes, stopping at the end.
void skip(PBuffer& buffer, int32 count)
{
    // With 3 bytes left, a count of 4 moves by 3, so a short record never puts the position past
    // the end.
    const int32 step = count < buffer.Remaining() ? count : buffer.Remaining();
    buffer.SetPosition(buffer.Position() + step);
}

} // namespace

FolderSettings::FolderSettings(const char* settingsName) : name(settingsName)
{
}

FolderSettings::~FolderSettings() = default;

FolderSettings& FolderSettings::Assign(const FolderSettings& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    headers.CopyFrom(other.headers);
    displayFlags = other.displayFlags;
    // Copied between objects although Write leaves it out, so a stored and reread object keeps its
    // own value.
    listingKind = other.listingKind;
    verticalZoom = other.verticalZoom;
    return *this;
}

void FolderSettings::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kFsetTag).AddUInt32(kFsetVersion);
    buffer.AddString(name);
    // Two placeholder values that Read steps over; they must stay as long as it skips 4 bytes
    // twice.
    buffer.AddInt32(0).AddInt32(0);
    buffer.AddInt32(displayFlags).AddFloat(verticalZoom);
    headers.Write(buffer);
}

status_t FolderSettings::Read(PBuffer& buffer)
{
    if (buffer.Remaining() < 8)
        return P_ERROR;
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    if (tag != kFsetTag || version != kFsetVersion)
        return P_ERROR;
    // From here on members are overwritten, so a failure in the columns leaves the name, flags and
    // zoom already replaced.
    buffer.ReadString(name);
    skip(buffer, 4);
    skip(buffer, 4);
    buffer.ReadInt32(displayFlags).ReadFloat(verticalZoom);
    // The negated test also catches NaN, which compares false with everything: -2.5 and NaN both
    // become 0.
    if (!(verticalZoom >= 0))
        verticalZoom = 0;
    return headers.Read(buffer);
}

int32 FolderSettings::FlattenedSize() const
{
    // The six four-byte values in Write make up 24 of the 37, so a field added there must be
    // counted here.
    int32 size = 37 + name.Length();
    for (const FileHeaders::FileHeader* header : headers)
        size += header->FlattenedSize();
    return size;
}

bool FolderSettings::HasActiveFilter() const
{
    for (const FileHeaders::FileHeader* header : headers) {
        if ((header->filterFlags & FileHeaders::kFilterOn) != 0)
            return true;
    }
    return false;
}

PString FolderSettings::GetDumpText() const
{
    PString text = PString::Format("FolderSettings[%p]: %d headers:\n", static_cast<const void*>(this),
        int(headers.CountHeaders()));
    for (int32 i = 0; i < headers.CountHeaders(); ++i) {
        const FileHeaders::FileHeader* header = headers.HeaderAt(i);
        text.AppendString(PString::Format("  [%d]: FileHeader %p  info_kind=%d\n", int(i),
            static_cast<const void*>(header), int(header->kind)));
    }
    return text;
}
