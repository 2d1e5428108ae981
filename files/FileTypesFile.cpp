// Writing and reading the file "filetypes".
#include "files/FileTypesFile.h"

#include <algorithm>

#include "core/PBuffer.h"
#include "files/FileActionsAndIcon.h"

namespace {

constexpr uint32 kFileTypesTag = 0x69746341; // "Acti" in reading order
constexpr uint16 kFileTypesVersion = 1;

} // namespace

// The count is written ahead of the records and must equal their number, so the counting and the
// loop test the same enabled flag. Disabled types are left out of the file.
void WriteFileTypes(const std::vector<std::unique_ptr<FileActionsAndIcon>>& types, PBuffer& buffer)
{
    const auto enabled = std::count_if(types.begin(), types.end(),
        [](const std::unique_ptr<FileActionsAndIcon>& type) { return type->enabled; });
    buffer.AddUInt32(kFileTypesTag).AddUInt16(kFileTypesVersion).AddUInt32(uint32(enabled));
    for (const std::unique_ptr<FileActionsAndIcon>& type : types) {
        if (type->enabled)
            type->Write(buffer);
    }
}

FileTypesReadResult ReadFileTypes(PBuffer& buffer, std::vector<std::unique_ptr<FileActionsAndIcon>>& types)
{
    uint32 tag = 0;
    uint16 version = 0;
    uint32 count = 0;
    buffer.ReadUInt32(tag).ReadUInt16(version).ReadUInt32(count);
    if (tag != kFileTypesTag || version != kFileTypesVersion)
        return kFileTypesForeign;
    // The count only bounds the loop and reserves no memory, so one that is too large ends at the
    // first record that fails to read. Types appended before that stay in the list.
    for (uint32 i = 0; i < count; ++i) {
        auto type = std::make_unique<FileActionsAndIcon>();
        if (type->Read(buffer) != 0)
            return kFileTypesDamaged;
        // Only enabled types are written, so each one that comes back is enabled.
        type->enabled = true;
        types.push_back(std::move(type));
    }
    return kFileTypesWhole;
}
