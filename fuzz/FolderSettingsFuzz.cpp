// Fuzzes the column records: any bytes read as a 'Fset', 'Fhea' or 'Head' record or fail
// cleanly; what reads is written back to the same bytes, and its columns filter and
// format an entry without harm (number templates and filter texts come from the record).
#include <cstdint>
#include <cstring>
#include <string>

#include "core/PBuffer.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderSettings.h"

namespace {

template <typename Record>
std::string writtenBytes(const Record& record)
{
    PBuffer buffer;
    record.Write(buffer);
    if (buffer.Position() != record.FlattenedSize())
        __builtin_trap();
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

// What reads must write the same bytes after one more read.
template <typename Record>
void roundTrip(const Record& record)
{
    const std::string first = writtenBytes(record);
    PBuffer buffer;
    buffer.SetView(first.data(), int32(first.size()));
    Record again;
    if (again.Read(buffer) != P_OK || writtenBytes(again) != first)
        __builtin_trap();
}

void exercise(const FileHeaders::FileHeader& header, const FileInfo& entry, FileCache& file)
{
    header.FiltersOut(entry);
    header.GetName();
    PString text;
    for (int32 i = 0; i < file.CountTags(); ++i)
        file.TagAt(i)->FormatValue(text, &header, 40);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));

    FileCache file(nullptr, "a.wav");
    file.SetIntegerTag("Rating", 0x0322, 4);
    file.SetFloatTag("Duration", 0x0043, 75.5);
    file.SetStringTag("Comment", 0x0001, "kick [drum]");
    file.SetIntegerTag("Size", 0x0022, 1536);
    FileInfo entry{};
    entry.name.Set("a.wav");
    entry.file_cache = &file;

    FolderSettings settings;
    if (settings.Read(buffer) == P_OK) {
        roundTrip(settings);
        for (const FileHeaders::FileHeader* header : settings.headers)
            exercise(*header, entry, file);
        settings.headers.GetColumnNamesText();
    }

    buffer.SetPosition(0);
    FileHeaders headers;
    if (headers.Read(buffer) == P_OK)
        roundTrip(headers);

    buffer.SetPosition(0);
    FileHeaders::FileHeader header;
    if (header.Read(buffer) == P_OK) {
        roundTrip(header);
        exercise(header, entry, file);
    }
    return 0;
}
