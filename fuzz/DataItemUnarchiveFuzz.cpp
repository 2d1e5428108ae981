// Fuzzes the data-item record reader over a run of records in both forms: every read
// stays inside the input, and a record read back archives to one that reads the same.
#include <vector>

#include "core/DataItem.h"
#include "core/PBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::vector<uint8> bytes(data, data + size);
    PBuffer source;
    source.SetView(bytes.data(), int32(bytes.size()));
    DataItem item(PString("replaced"));
    for (int32 records = 0; records < 64 && source.Remaining() > 0; ++records) {
        PString name;
        const status_t status = item.Unarchive(source, &name);
        if (source.Position() > source.Size())
            __builtin_trap();
        if (status != P_OK && status != P_BAD_VALUE)
            continue;
        PBuffer again;
        item.Archive(again);
        again.SetPosition(0);
        DataItem twice;
        if (twice.Unarchive(again) != P_OK || twice.Type() != item.Type())
            __builtin_trap();
        if (twice.Type() == DataItem::kString && twice.StringValue() != item.StringValue())
            __builtin_trap();
    }
    return 0;
}
