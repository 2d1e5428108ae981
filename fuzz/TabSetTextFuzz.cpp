// Fuzzes the ".tabs" loader: any text becomes a set without empty or '#' folders, and its
// file form loads again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/TabSet.h"

namespace {

void check(const TabSet& set)
{
    for (const TabSet::TabInfo* tab : set.tabs) {
        if (tab->folder.IsEmpty() || tab->folder.StartsWith("#"))
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The loader reads the file as text: it ends at the first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TabSet> set(TabSet::FromFileText("fuzz.tabs", text.c_str()));
    check(*set);
    // A quoted part may run over line ends, so only the header is sure to come back.
    std::unique_ptr<TabSet> again(TabSet::FromFileText("other.tabs", set->FileText().String()));
    check(*again);
    if (!again->name.EqualsString(set->name) || again->value != set->value)
        abort();
    return 0;
}
