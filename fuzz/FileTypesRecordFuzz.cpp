// Fuzzes the binary file types: the file "filetypes" with its 'FAcI', 'Icon' and 'Actn'
// records, and the 'Icon' record of a file's "_Ic" tag. Reads stay within the bytes, and
// what was read writes and reads back to the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/PBuffer.h"
#include "files/FileAction.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileTypesFile.h"

namespace {

template <typename Record>
void checkRecord(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    Record record;
    if (record.Read(input) != 0)
        return;
    PBuffer first;
    record.Write(first);
    const int32 length = first.Position();
    first.SetPosition(0);
    Record again;
    if (again.Read(first) != 0 || first.Position() != length)
        __builtin_trap();
    PBuffer second;
    again.Write(second);
    if (second.Position() != length || std::memcmp(second.Data(), first.Data(), size_t(length)) != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    checkRecord<IconRepresentation>(data, size);
    checkRecord<FileAction>(data, size);
    checkRecord<FileActionsAndIcon>(data, size);

    PBuffer input;
    input.SetView(data, int32(size));
    std::vector<std::unique_ptr<FileActionsAndIcon>> types;
    if (ReadFileTypes(input, types) == kFileTypesForeign && !types.empty())
        __builtin_trap();
    PBuffer written;
    WriteFileTypes(types, written);
    written.SetPosition(0);
    std::vector<std::unique_ptr<FileActionsAndIcon>> again;
    if (ReadFileTypes(written, again) != kFileTypesWhole || again.size() != types.size())
        __builtin_trap();
    return 0;
}
