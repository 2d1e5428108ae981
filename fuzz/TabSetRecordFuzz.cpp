// Fuzzes the 'TSet' record of a window's saved state: any bytes read as a tab set or fail
// and leave the set alone; what reads is written back to bytes that read the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/TabSet.h"
#include "core/PBuffer.h"

namespace {

std::string written(const TabSet& set)
{
    PBuffer buffer;
    set.Write(buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    TabSet set("untouched", 7);
    if (set.Read(buffer) != P_OK) {
        if (!set.name.Equals("untouched") || set.value != 7 || !set.tabs.IsEmpty())
            abort();
        return 0;
    }
    const std::string first = written(set);
    PBuffer again;
    again.SetView(first.data(), int32(first.size()));
    TabSet reread;
    if (reread.Read(again) != P_OK || written(reread) != first)
        abort();
    TabSet* clone = set.Clone();
    if (written(*clone) != first)
        abort();
    delete clone;
    return 0;
}
