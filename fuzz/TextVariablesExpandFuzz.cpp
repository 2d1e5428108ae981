// Fuzzes template expansion. The input is up to four variables as name and value texts, each
// ended by a zero byte, then the template. An empty table expands every template to itself,
// and a template without a '{' stays as it is whatever the table holds.
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "music/notes/TextVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TextVariables variables;
    size_t at = 0;
    for (int32 i = 0; i < 4; ++i) {
        const size_t nameEnd = bytes.find('\0', at);
        const size_t valueEnd = nameEnd == std::string::npos ? nameEnd : bytes.find('\0', nameEnd + 1);
        if (valueEnd == std::string::npos)
            break;
        variables.Set(bytes.substr(at, nameEnd - at).c_str(), bytes.substr(nameEnd + 1, valueEnd - nameEnd - 1).c_str());
        at = valueEnd + 1;
    }
    const std::string text = bytes.substr(at).c_str();

    PString out;
    variables.Expand(text.c_str(), out);
    if (text.find('{') == std::string::npos)
        FuzzCheck(text == out.String());
    for (int32 i = 0; i < variables.CountVariables(); ++i)
        FuzzCheck(std::strcmp(variables.Get(variables.names[i].String()), variables.values[i].String()) == 0);

    const TextVariables empty;
    empty.Expand(text.c_str(), out);
    FuzzCheck(text == out.String());
    return 0;
}
