// Fuzzes the 'FOLD' record with its 'TAGS' records through FolderCache::Read: any bytes
// read or are refused without reading past them; the files read are found by name, their
// tags format, and the record written from them reads back to the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/PBuffer.h"
#include "files/FolderCache.h"

namespace {

std::string recordOf(const FolderCache& folder)
{
    PBuffer buffer;
    folder.Write(buffer);
    if (buffer.Position() != folder.FlattenedSize())
        __builtin_trap();
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

// An owned buffer of exactly the bytes, so that reading past them is seen by the sanitizers.
std::unique_ptr<PBuffer> bufferOf(const uint8_t* data, size_t size)
{
    auto buffer = std::make_unique<PBuffer>();
    buffer->Reserve(int32(size), 0);
    if (size > 0)
        std::memcpy(buffer->Data(), data, size);
    return buffer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    for (const char* path : {"/music", "#drives"}) {
        FolderCache folder(path, nullptr);
        const bool read = folder.Read(bufferOf(data, size)) == P_OK;
        PString text;
        for (int32 i = 0; i < folder.CountFiles(); ++i) {
            FileCache* file = folder.FileAt(i);
            if (folder.FindFileCache(file->Name().String()) == nullptr)
                __builtin_trap();
            for (int32 t = 0; t < file->CountTags(); ++t)
                file->TagAt(t)->FormatValue(text, nullptr, 0);
        }
        folder.FindFileCache("/media/data");
        const std::string first = recordOf(folder);
        FolderCache again(path, nullptr);
        if (again.Read(bufferOf(reinterpret_cast<const uint8_t*>(first.data()), first.size())) != P_OK)
            __builtin_trap();
        if (read && again.CountFiles() != folder.CountFiles())
            __builtin_trap();
        const std::string second = recordOf(again);
        FolderCache third(path, nullptr);
        third.Read(bufferOf(reinterpret_cast<const uint8_t*>(second.data()), second.size()));
        if (recordOf(third) != second)
            __builtin_trap();
    }
    return 0;
}
