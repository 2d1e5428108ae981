// Fuzzes the archive reader of bound preferences and data items against an owner with
// one binding of every archived kind: reads stay inside the input and texts stay bounded.
#include <cstring>
#include <vector>

#include "core/PArchivable.h"
#include "core/PBuffer.h"
#include "core/PString.h"

namespace {

struct Inner : PArchivable {
    int32 value = 0;
    Inner() { BindInt32(&value, 4, "value", 0); }
};

struct Owner : PArchivable {
    int32 count = 0;
    float gain = 0;
    char folder[6] = {};
    PString title;
    Inner inner;
    PBuffer buffer;
    Owner()
    {
        BindInt32(&count, 4, "count", 0);
        BindFloat(&gain, "gain", 0);
        BindCharArray(folder, int32(sizeof(folder)), "folder", "");
        BindString(&title, "title", "");
        BindObject(&inner, "inner");
        BindBuffer(&buffer, "buffer");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::vector<uint8> bytes(data, data + size);
    PBuffer source;
    source.SetView(bytes.data(), int32(bytes.size()));
    Owner owner;
    owner.Unarchive(source);
    if (source.Position() < 0 || std::memchr(owner.folder, 0, sizeof(owner.folder)) == nullptr)
        __builtin_trap();
    // Whatever was read archives and reads back.
    PBuffer again;
    owner.Archive(again);
    again.SetPosition(0);
    Owner twice;
    if (twice.Unarchive(again) != P_OK || twice.count != owner.count || !(twice.title == owner.title))
        __builtin_trap();
    return 0;
}
