// The command line of a verb as words: splitting, the joined text that splits back into
// the same words, the file placeholders, and argument vectors in which file names and tag
// values arrive exactly as they are.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/VerbCommandLine.h"

namespace {

// Turns the words into std::string so that EXPECT_EQ compares them by content and prints them when
// a case fails. Order and empty words are kept, since an empty argument counts as a word in these
// tests.
std::vector<std::string> strings(const std::vector<PString>& words)
{
    std::vector<std::string> result;
    for (const PString& word : words)
        result.push_back(word.String());
    return result;
}

// The way back from strings(): one PString for each word, in the same order, with empty words
// kept.
std::vector<PString> pstrings(const std::vector<std::string>& words)
{
    std::vector<PString> result;
    for (const std::string& word : words)
        result.push_back(PString(word));
    return result;
}

} // namespace

TEST(VerbCommandLineTests, SplitsIntoWords)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes may open in the middle of a word, so x"y z"w is the single word "xy zw". A backslash
    // escapes only a quote here: \" gives a quote, while the backslashes in C:\dir\x and \n stay.
    // A quote that is never closed runs to the end of the text, and blank or null text gives no
    // words.
    const std::vector<Case> cases = {
        {"a b\tc", {"a", "b", "c"}},
        {"  \"a b\"  c ", {"a b", "c"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\\\"q\\\"", {"\"q\""}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"\"\" a", {"", "a"}},
        {"C:\\dir\\x \\n", {"C:\\dir\\x", "\\n"}},
        {"\"open to the end", {"open to the end"}},
        {"   ", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strings(SplitCommandLine(c.text)), c.words) << (c.text != nullptr ? c.text : "null");
    // The flag tells a written "" from a bare word. ArgumentVectors depends on the difference: a
    // quoted word that expands to nothing stays as an empty argument, a bare one is left out.
    EXPECT_TRUE(SplitCommandWords("\"\"").front().quoted);
    EXPECT_FALSE(SplitCommandWords("a").front().quoted);
}

TEST(VerbCommandLineTests, JoinedTextSplitsBackIntoTheSameWords)
{
    const std::vector<std::string> words = {"plain", "", "a b", "a\"b", "a\\", "a b\\", "a b\\\\", "a\\\"b c",
        "\\\"", "tab\there", "{file}", "$(touch p)", "-", "\"", "x\ny"};
    const PString joined = JoinCommandLine(pstrings(words));
    EXPECT_EQ(strings(SplitCommandLine(joined.String())), words) << joined.String();
    // Words that need no quotes stay bare; only the path with a space gets them.
    EXPECT_STREQ(JoinCommandLine(pstrings({"/x/a.wav", "-o", "/x/my out.wav"})).String(),
        "/x/a.wav -o \"/x/my out.wav\"");
}

TEST(VerbCommandLineTests, FilePlaceholders)
{
    struct Case {
        const char* path;
        const char* name;
        const char* value;
    };
    // Names match without regard to case, as FileName shows. Only the last extension goes, so
    // take.2.wav becomes take.2, and a file directly under the root has "/" as its folder, not an
    // empty text.
    const std::vector<Case> cases = {
        {"/x/a.wav", "file", "/x/a.wav"},
        {"/x/a.wav", "filenoext", "/x/a"},
        {"/x/a.wav", "filename", "a.wav"},
        {"/x/a.wav", "filenamenoext", "a"},
        {"/x/a.wav", "filepath", "/x"},
        {"/x/a.wav", "files", "/x/a.wav"},
        {"/x/a.wav", "FileName", "a.wav"},
        // The extension is the last component's: a dot in a folder name is not one.
        {"/x.d/file", "filenoext", "/x.d/file"},
        {"/x.d/file", "filenamenoext", "file"},
        {"/x/take.2.wav", "filenoext", "/x/take.2"},
        {"/a.wav", "filepath", "/"},
    };
    for (const Case& c : cases) {
        PString value;
        EXPECT_TRUE(FilePlaceholderValue(c.name, c.path, value)) << c.path << " " << c.name;
        EXPECT_STREQ(value.String(), c.value) << c.path << " " << c.name;
    }
    PString value;
    // False means that the name is no file placeholder, so a name like Title is left to the tag
    // lookup. {file} alone does not count as {files}.
    EXPECT_FALSE(FilePlaceholderValue("Title", "/x/a.wav", value));
    EXPECT_TRUE(HasFilesPlaceholder("-i {FILES} -o x"));
    EXPECT_FALSE(HasFilesPlaceholder("{file}"));
}

TEST(VerbCommandLineTests, ArgumentVectors)
{
    // Keys are path and name joined by '|'. The tag Empty exists with an empty value, whereas
    // Missing has no entry and makes the lookup return false; a bare word disappears in both
    // cases.
    const std::map<std::string, std::string> tags = {
        {"/x/a.wav|Title", "Song {file} (a=b) \"q\""},
        {"/x/b.wav|Title", "Other"},
        {"/x/a.wav|Empty", ""},
    };
    const VerbTagLookup lookup = [&](const PString& path, const PString& name, PString& value) {
        const auto found = tags.find(std::string(path.String()) + "|" + name.String());
        if (found == tags.end())
            return false;
        value = found->second;
        return true;
    };
    const std::vector<std::string> three = {"/x/a.wav", "/x/b.wav", "/y/c d.wav"};
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> files;
        bool allFiles;
        std::vector<std::string> expected;
    };
    // With allFiles set, a word with a file placeholder is repeated once per file: --in={files}
    // over three files gives three arguments. A word with only a tag, such as {Title}, appears
    // once with the value of the first file, here "Other" from b.wav because it is listed first.
    const std::vector<Case> cases = {
        {"files standing alone", "-v {files} --", three, true, {"-v", "/x/a.wav", "/x/b.wav", "/y/c d.wav", "--"}},
        {"files inside a word", "--in={files}", three, true, {"--in=/x/a.wav", "--in=/x/b.wav", "--in=/y/c d.wav"}},
        {"file in a run for all", "{file}", three, true, {"/x/a.wav", "/x/b.wav", "/y/c d.wav"}},
        {"each file's own values", "{filename}:{FILES}", three, true,
            {"a.wav:/x/a.wav", "b.wav:/x/b.wav", "c d.wav:/y/c d.wav"}},
        {"other words take the first file", "-t {Title} {files}", {"/x/b.wav", "/x/a.wav"}, true,
            {"-t", "Other", "/x/b.wav", "/x/a.wav"}},
        {"one file", "-o \"{filepath}/{filenamenoext} out.flac\" {file}", {"/x/a.wav"}, false,
            {"-o", "/x/a out.flac", "/x/a.wav"}},
        {"a tag value is literal", "--title={Title}", {"/x/a.wav"}, false, {"--title=Song {file} (a=b) \"q\""}},
        {"a missing tag leaves a bare word out", "{Missing} {Empty} x", {"/x/a.wav"}, false, {"x"}},
        {"a quoted empty word stays", "\"{Missing}\" x", {"/x/a.wav"}, false, {"", "x"}},
        {"no words: the path", "", {"/x/a b.wav"}, false, {"/x/a b.wav"}},
        {"the template's own comparison", "(1<2)", {"/x/a.wav"}, false, {"1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strings(BuildVerbArguments(c.text, pstrings(c.files), c.allFiles, lookup)), c.expected) << c.name;
    }
}

TEST(VerbCommandLineTests, FileNamesArriveExactly)
{
    // Each name holds something the splitter or the template would act on if it were read as text:
    // (1<2).wav contains a comparison that gives 1 when it stands in the template itself.
    const std::vector<std::string> names = {"Demo (a=b).wav", "x (demo.wav", "a \"b\" c.wav", "$(touch p).wav",
        "{Name}.wav", "(1<2).wav", "{file}", "back\\slash\\\".wav", "new\nline.wav"};
    for (const std::string& name : names) {
        const std::string path = "/m/" + name;
        // The lookup answers {file} for any name, so a path such as /m/{Name}.wav would visibly
        // change if its braces were expanded after insertion.
        const std::vector<PString> arguments = BuildVerbArguments("{file}", {PString(path)}, false,
            [](const PString&, const PString&, PString& value) {
                value = "{file}";
                return true;
            });
        EXPECT_EQ(strings(arguments), std::vector<std::string>{path}) << name;
        // The text an edit shows splits back into the same argument.
        EXPECT_EQ(strings(SplitCommandLine(JoinCommandLine(arguments).String())), std::vector<std::string>{path})
            << name;
    }
}
