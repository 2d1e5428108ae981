// One column: construction, its 'Head' record, its title and the subtype it shows.
#include "files/FileHeaders.h"

#include <cstring>

#include "core/PBuffer.h"
#include "files/FileInfo.h"

namespace {

constexpr uint32 kHeadTag = 0x64616548; // "Head" in reading order
constexpr uint32 kHeadVersion = 1;

} // namespace

FileHeaders::FileHeader::FileHeader(uint8 infoKind, uint8 sort, int16 pixels, const char* name, uint8 justify,
    uint8 display, uint16 type)
    : kind(infoKind)
    , sortOrder(sort)
    , width(pixels)
    , tagType(type)
    , insertFolders(0xFF)
    , caseSensitiveSort(0xFF)
    , displayFolderSizes(0xFF)
    , hiddenFiles(0xFF)
    , systemFiles(0xFF)
    , displayIcons(0xFF)
    , useCommas(-1)
    , displayBytesUnit(-1)
    , justification(justify)
    , visualization(display)
    , dateFormat(0)
    , sizeFormat(0)
    , filterFlags(kFilterBetween)
{
    SetTagName(name);
}

void FileHeaders::FileHeader::SetTagName(const char* name)
{
    std::memset(tagName, 0, sizeof(tagName));
    CopyIntoField(tagName, int32(sizeof(tagName)), name);
}

void FileHeaders::FileHeader::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kHeadTag).AddUInt32(kHeadVersion);
    buffer.AddUInt8(kind).AddUInt8(sortOrder).AddInt16(width).AddUInt16(tagType);
    buffer.AddCString(tagName);
    buffer.AddUInt8(insertFolders).AddUInt8(caseSensitiveSort).AddUInt8(displayFolderSizes);
    buffer.AddUInt8(hiddenFiles).AddUInt8(systemFiles).AddUInt8(displayIcons);
    buffer.AddUInt8(justification).AddUInt8(visualization);
    buffer.AddInt8(useCommas).AddInt8(displayBytesUnit);
    buffer.AddUInt8(dateFormat).AddUInt8(sizeFormat);
    buffer.AddString(infoTemplate);
    buffer.AddUInt8(filterFlags);
    buffer.AddString(filterText);
    buffer.AddUInt64(intValue1).AddUInt64(intValue2);
    buffer.AddDouble(realValue1).AddDouble(realValue2);
    buffer.AddUInt8(0);
}

status_t FileHeaders::FileHeader::Read(PBuffer& buffer)
{
    if (buffer.Remaining() < 8)
        return P_ERROR;
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    if (tag != kHeadTag || version != kHeadVersion)
        return P_ERROR;

    buffer.ReadUInt8(kind).ReadUInt8(sortOrder).ReadInt16(width).ReadUInt16(tagType);
    SetTagName(buffer.ReadNewString().String());
    buffer.ReadUInt8(insertFolders).ReadUInt8(caseSensitiveSort).ReadUInt8(displayFolderSizes);
    buffer.ReadUInt8(hiddenFiles).ReadUInt8(systemFiles).ReadUInt8(displayIcons);
    buffer.ReadUInt8(justification).ReadUInt8(visualization);
    buffer.ReadInt8(useCommas).ReadInt8(displayBytesUnit);
    buffer.ReadUInt8(dateFormat).ReadUInt8(sizeFormat);
    buffer.ReadString(infoTemplate);
    buffer.ReadUInt8(filterFlags);
    buffer.ReadString(filterText);
    buffer.ReadUInt64(intValue1).ReadUInt64(intValue2);
    buffer.ReadDouble(realValue1).ReadDouble(realValue2);
    if (buffer.Remaining() > 0 && buffer.ByteAt(buffer.Position()) == 0)
        buffer.SetPosition(buffer.Position() + 1);
    return P_OK;
}

int32 FileHeaders::FileHeader::FlattenedSize() const
{
    return 63 + int32(std::strlen(tagName)) + infoTemplate.Length() + filterText.Length();
}

PString FileHeaders::FileHeader::GetName() const
{
    switch (kind) {
    case kCustomTag:
        return PString(tagName[0] != 0 ? tagName : "Tag");
    case kContent:
        return PString("Content");
    case kInfo:
        return PString("Info");
    case kName:
        return PString("Name");
    case kSize:
        return PString("Size");
    case kType:
        return PString("Type");
    case kPath:
        return PString("Path");
    case kAttributes:
        return PString("Attributes");
    case kCreated:
        return PString("Created");
    case kModified:
        return PString("Modified");
    case kAccessed:
        return PString("Accessed");
    case kSizeOnDisk:
        return PString("Size On Disk");
    case kFiles:
        return PString("Files");
    case kFolders:
        return PString("Folders");
    default:
        return PString("Error");
    }
}

uint16 FileHeaders::FileHeader::ValueSubtype() const
{
    switch (kind) {
    case kInfo:
    case kName:
    case kType:
    case kPath:
        return 1;
    case kSize:
    case kSizeOnDisk:
        return 0x20;
    case kCreated:
    case kModified:
    case kAccessed:
        return 0x30;
    case kFiles:
    case kFolders:
        return 0x10;
    case kCustomTag:
        return TagValueType() == 1 ? 1 : TagSubtype();
    default:
        return 0;
    }
}
