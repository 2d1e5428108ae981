// VerbCommandLine: splitting, joining and expanding the words of a verb's command line.
#include "files/VerbCommandLine.h"

#include <cstring>

#include "files/TextTemplate.h"

namespace {

// Turns the arguments text into words, fills in file and tag values, and gives back the argument
// vector. BuildVerbArguments splits with SplitCommandWords, asks holdsListPlaceholder how often a
// word is repeated, and lets expandForFile fill each copy. JoinCommandLine goes the other way and
// writes the syntax that SplitCommandWords reads, so a change to the quoting rules has to be made
// in both.
bool isBlank(char c)
{
    // The terminating zero is no blank, so skipping blanks stops at the end of the text. Bytes
    // above 127, negative where char is signed, stay part of a word.
    return c > 0 && c <= ' ';
}

bool needsQuotes(const PString& word)
{
    // Written bare, an empty word would vanish between two blanks; as "" it survives the next
    // split.
    if (word.IsEmpty())
        return true;
    for (const char* p = word.String(); *p != 0; ++p) {
        if (isBlank(*p) || *p == '"')
            return true;
    }
    return false;
}

bool isListPlaceholder(const PString& name, bool allFiles)
{
    return name.EqualsIgnoreCase("files") || (allFiles && name.EqualsIgnoreCase("file"));
}

// Whether the word's template text names a placeholder that stands for the whole list.
bool holdsListPlaceholder(const PString& word, bool allFiles)
{
    const char* text = word.String();
    // The search resumes one character after each '{', not after the '}': in "{{files}" the first
    // try reads the name "{files", the second finds "files".
    for (const char* open = std::strchr(text, '{'); open != nullptr; open = std::strchr(open + 1, '{')) {
        const char* close = std::strchr(open + 1, '}');
        if (close == nullptr)
            return false;
        if (isListPlaceholder(PString(open + 1, int32(close - open - 1)), allFiles))
            return true;
    }
    return false;
}

PString expandForFile(const TextTemplate& expander, const PString& word, const PString& path,
    const VerbTagLookup& tags)
{
    // File placeholders are tried before tags, so a tag called "filename" can't hide the file's
    // own name. The lookup may be an empty function; then other names give the empty text.
    return expander.ExpandWith(word.String(), [&](const PString& name) {
        PString value;
        if (!FilePlaceholderValue(name, path, value) && !(tags && tags(path, name, value)))
            value = "";
        return TemplateValue::Literal(value);
    });
}

} // namespace

std::vector<CommandWord> SplitCommandWords(const char* text)
{
    std::vector<CommandWord> words;
    const char* p = text != nullptr ? text : "";
    for (;;) {
        while (isBlank(*p))
            ++p;
        if (*p == 0)
            break;
        CommandWord word;
        bool inQuotes = false;
        while (*p != 0 && (inQuotes || !isBlank(*p))) {
            // Tested before the plain quote, inside and outside quotes alike, so \" neither opens
            // or closes a group nor marks the word as quoted.
            if (p[0] == '\\' && p[1] == '"') {
                word.text.AppendChar('"');
                p += 2;
                continue;
            }
            // A quote only switches the mode, so a"b c"d becomes the one word ab cd. A group left
            // open runs to the end of the text.
            if (*p == '"') {
                inQuotes = !inQuotes;
                word.quoted = true;
            } else {
                word.text.AppendChar(*p);
            }
            ++p;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<PString> SplitCommandLine(const char* text)
{
    std::vector<PString> words;
    for (CommandWord& word : SplitCommandWords(text))
        words.push_back(std::move(word.text));
    return words;
}

PString JoinCommandLine(const std::vector<PString>& words)
{
    PString line;
    for (const PString& word : words) {
        // An empty first word has already put "" into the line, so an empty line means that no
        // word was written yet.
        if (!line.IsEmpty())
            line.AppendChar(' ');
        if (!needsQuotes(word)) {
            line.AppendString(word);
            continue;
        }
        // Backslashes that end the word go after the closing quote, where they cannot
        // turn it into a quote of the word.
        int32 end = word.Length();
        while (end > 0 && word.String()[end - 1] == '\\')
            --end;
        line.AppendChar('"');
        for (int32 i = 0; i < end; ++i) {
            if (word.String()[i] == '"')
                line.AppendChar('\\');
            line.AppendChar(word.String()[i]);
        }
        line.AppendChar('"');
        line.Append(word.String() + end);
    }
    return line;
}

bool HasFilesPlaceholder(const char* text)
{
    return text != nullptr && PString(text).ContainsString(PString("{files}"), false);
}

bool FilePlaceholderValue(const PString& name, const PString& path, PString& value)
{
    const PString leaf = path.LeafName();
    // For /x/a.wav the leaf has 5 characters and its dot is at 1, so "filenoext" keeps 8 - 5 + 1 =
    // 4 characters, /x/a. A dot in a directory name doesn't count.
    const int32 dot = leaf.LastIndexOfChar('.');
    const PString leafWithoutExtension = dot >= 0 ? PString(leaf.String(), dot) : leaf;
    if (name.EqualsIgnoreCase("file") || name.EqualsIgnoreCase("files"))
        value = path;
    else if (name.EqualsIgnoreCase("filenoext"))
        value = dot >= 0 ? PString(path.String(), path.Length() - leaf.Length() + dot) : path;
    else if (name.EqualsIgnoreCase("filename"))
        value = leaf;
    else if (name.EqualsIgnoreCase("filenamenoext"))
        value = leafWithoutExtension;
    else if (name.EqualsIgnoreCase("filepath"))
        value = path.ParentPath();
    else
        return false;
    return true;
}

std::vector<PString> BuildVerbArguments(const char* argumentsText, const std::vector<PString>& files, bool allFiles,
    const VerbTagLookup& tags)
{
    std::vector<PString> arguments;
    if (files.empty())
        return arguments;
    const TextTemplate expander;
    const std::vector<CommandWord> words = SplitCommandWords(argumentsText);
    for (const CommandWord& word : words) {
        // With allFiles and the files a and b, the text -o {file} gives -o, a, b. A word without a
        // list placeholder gets one copy, filled from files[0].
        const size_t copies = holdsListPlaceholder(word.text, allFiles) ? files.size() : 1;
        for (size_t i = 0; i < copies; ++i) {
            PString argument = expandForFile(expander, word.text, files[i], tags);
            if (word.quoted || !argument.IsEmpty())
                arguments.push_back(std::move(argument));
        }
    }
    // Tests the words, not the arguments: a text whose bare words all expand to nothing gives an
    // empty vector, not the path.
    if (words.empty())
        arguments.push_back(files.front());
    return arguments;
}
