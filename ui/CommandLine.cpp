// The quote-aware command-line splitter.
#include "ui/CommandLine.h"
#include <cstring>
#include "core/PMessage.h"
#include "platform/TextEncoding.h"

namespace {

// Called on finished pieces only, because token offsets count UTF-16 units and would not fit the
// UTF-8 text.
PString toUTF8(std::u16string_view text)
{
    return PString(platform::Utf16ToUtf8(text));
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

// One scan in which each depth is 0 or 1. For "a b" c from 0, the quote at 0 moves tokenStart to
// 1, the space at 2 is inside quotes, and the quote at 4 ends the token: text a b, end 4. A tab
// does not end a token.
CommandLineToken NextCommandLineToken(std::u16string_view text, size_t start)
{
    size_t tokenStart = start;
    int doubleDepth = 0;
    int singleDepth = 0;
    size_t i = start;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u' ') {
            if (doubleDepth == 0 && singleDepth == 0)
                break;
        } else if (c == u'"') {
            if (doubleDepth == 0) {
                doubleDepth = 1;
                if (i == tokenStart)
                    tokenStart = i + 1;
            } else if (singleDepth == 0) {
                break;
            } else {
                // A single quote is still open, so the token goes on past this closing quote.
                doubleDepth = 0;
            }
        } else if (c == u'\'') {
            if (singleDepth == 0) {
                singleDepth = 1;
                if (i == tokenStart)
                    tokenStart = i + 1;
            } else if (doubleDepth == 0) {
                break;
            } else {
                singleDepth = 0;
            }
        }
    }
    return {text.substr(tokenStart, i - tokenStart), i};
}

ParsedCommandLine ParseCommandLine(std::u16string_view commandLine)
{
    ParsedCommandLine parsed;
    CommandLineToken program = NextCommandLineToken(commandLine, 0);
    parsed.programPath = toUTF8(program.text);
    parsed.programFolder = parsed.programPath;
    const char* path = parsed.programPath.String();
    const char* lastSlash = strrchr(path, '/');
    // In /opt/app/run the last slash is at 8, which gives /opt/app; without a slash the length is
    // 0.
    parsed.programFolder.SetChars(path, lastSlash != nullptr ? int32(lastSlash - path) : 0);

    // Past this check rest is at most the length, so the substr below stays in range.
    if (program.end >= commandLine.size())
        return parsed;
    size_t rest = program.end + 1;
    size_t textStart = rest;
    while (textStart < commandLine.size() && commandLine[textStart] == u' ')
        ++textStart;
    parsed.argumentsText = toUTF8(commandLine.substr(textStart));

    parsed.arguments.push_back(parsed.programPath);
    size_t position = rest;
    for (;;) {
        while (position < commandLine.size() && isBlank(commandLine[position]))
            ++position;
        if (position >= commandLine.size())
            break;
        CommandLineToken token = NextCommandLineToken(commandLine, position);
        parsed.arguments.push_back(toUTF8(token.text));
        // Skips the ending character, so even an empty token moves on. After a token that ran to
        // the end, position is the length plus 1, which the test above catches.
        position = token.end + 1;
    }
    return parsed;
}

void BuildArgumentsMessage(const std::vector<PString>& arguments, PMessage& message)
{
    message.what = '_ARG';
    for (const PString& argument : arguments)
        message.AddString("argv", argument);
    // The program path counts too: run a b gives 3.
    message.AddInt32("argc", int32(arguments.size()));
}
