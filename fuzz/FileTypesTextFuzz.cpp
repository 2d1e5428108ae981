// Fuzzes the text form of file types ("Type:", "Icon:" and "Action:" lines): reading never
// runs past the text and always moves on or refuses, and what is written from a type reads
// back to the same text.
#include <cstdint>
#include <string>

#include "files/FileAction.h"
#include "files/FileActionsAndIcon.h"

namespace {

// Texts the form cannot carry: a backslash (it would escape the closing quote), and
// overlay names that read back as the "TXT" keyword or an overlay code.
bool writable(const FileActionsAndIcon& type)
{
    std::string texts = std::string(type.masks.String()) + type.description.String() + type.icon.name.String()
        + type.icon.overlayName.String() + type.icon.text.String();
    for (const auto& action : type.actions) {
        texts += std::string(action->label.String()) + action->command.String() + action->arguments.String()
            + action->workingFolder.String();
    }
    const PString& overlay = type.icon.overlayName;
    return texts.find('\\') == std::string::npos && !overlay.Equals("TXT") && !overlay.StartsWith("0x");
}

void checkRoundTrip(const FileActionsAndIcon& type)
{
    if (!writable(type))
        return;
    PString first;
    type.ToText(first);
    FileActionsAndIcon again;
    const char* cursor = first.String();
    if (again.FromText(cursor) != 0 || *cursor != 0)
        __builtin_trap();
    PString second;
    again.ToText(second);
    if (!second.EqualsString(first))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* end = text.c_str() + std::char_traits<char>::length(text.c_str());
    const char* cursor = text.c_str();
    while (cursor < end) {
        const char* before = cursor;
        FileActionsAndIcon type;
        if (type.FromText(cursor) == 0) {
            if (cursor <= before || cursor > end)
                __builtin_trap();
            checkRoundTrip(type);
            continue;
        }
        // Not a type: the lines of its parts read on their own, or the line is skipped.
        FileAction action;
        IconRepresentation icon;
        if (action.FromText(cursor) != 0 && icon.FromText(cursor) != 0) {
            if (cursor != before)
                __builtin_trap();
            while (cursor < end && *cursor != '\n')
                ++cursor;
            if (cursor < end)
                ++cursor;
        } else if (cursor <= before || cursor > end) {
            __builtin_trap();
        }
    }
    return 0;
}
