// Fuzzes the option descriptors of extractors: the split into kind, label and parameters,
// the numbers of every parameter, the menu choices and the formats the page would use.
#include <cstdio>
#include <string>

#include "app/ExtractorOptionDescriptor.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ExtractorOptionDescriptor d = SplitExtractorOptionDescriptor(text.c_str());
    // Separators outside quotes never reach a field, and no field is empty.
    for (const PString& field : d.parameters)
        FuzzCheck(!field.IsEmpty());
    for (const PString& field : d.parameters) {
        (void)ParseOptionInteger(field);
        (void)ParseOptionDouble(field);
        const int64 typed = ParseTypedOptionInteger(field);
        FuzzCheck(typed >= INT32_MIN && typed <= INT32_MAX);
    }
    FuzzCheck(ExtractorMenuChoices(d.parameters).size() == d.parameters.size());
    FuzzCheck(ExtractorMenuDoubleChoices(d.parameters).size() == d.parameters.size());
    // A format the page takes formats one value of its type safely.
    for (const PString& field : d.parameters) {
        char shown[256];
        const PString integer = ExtractorOptionFormat(&field, false);
        std::snprintf(shown, sizeof shown, integer.String(), 42LL);
        const PString real = ExtractorOptionFormat(&field, true);
        std::snprintf(shown, sizeof shown, real.String(), 4.2);
    }
    return 0;
}
