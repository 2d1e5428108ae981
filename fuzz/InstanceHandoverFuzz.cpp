// Fuzzes what a later start hands the running program: the bytes become '_ARG', whose
// arguments must come back as the same NUL-separated bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/InstanceHandover.h"
#include "core/PMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view handover(reinterpret_cast<const char*>(data), size);
    PMessage arguments;
    if (!HandoverToArgumentsMessage(handover, arguments))
        return 0;
    std::vector<PString> argv;
    for (int32 i = 0; i < arguments.GetInt32("argc"); ++i)
        argv.emplace_back(arguments.GetString("argv", i));
    std::string again = EncodeHandover(argv);
    std::string_view expected = handover;
    // The last argument may arrive without its NUL.
    if (!expected.empty() && expected.back() != '\0' && again.size() == expected.size() + 1)
        again.pop_back();
    if (again != expected)
        abort();
    return 0;
}
