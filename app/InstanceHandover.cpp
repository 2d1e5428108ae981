// The hand-over message of a second start.
#include "app/InstanceHandover.h"

#include <cstring>

#include "core/PMessage.h"
#include "ui/CommandLine.h"

// Packs a list of arguments into one message by ending each with a zero byte, and unpacks such a
// message again; "a" and "b" become four bytes.
std::string EncodeHandover(const std::vector<PString>& arguments)
{
    std::string message;
    for (const PString& argument : arguments) {
        message.append(argument.String(), size_t(argument.Length()));
        message.push_back('\0');
    }
    return message;
}

std::vector<PString> DecodeHandover(std::string_view message)
{
    std::vector<PString> arguments;
    while (!message.empty()) {
        size_t end = message.find('\0');
        std::string_view argument = message.substr(0, end);
        PString text;
        text.SetChars(argument.data(), int32(argument.size()));
        arguments.push_back(text);
        // The last argument may lack its zero byte; the rest of the message is then taken whole.
        if (end == std::string_view::npos)
            break;
        message.remove_prefix(end + 1);
    }
    return arguments;
}

bool HandoverToArgumentsMessage(std::string_view message, PMessage& arguments)
{
    std::vector<PString> decoded = DecodeHandover(message);
    // Fewer than two arguments are refused, and the caller's message stays untouched.
    if (decoded.size() < 2)
        return false;
    BuildArgumentsMessage(decoded, arguments);
    return true;
}
