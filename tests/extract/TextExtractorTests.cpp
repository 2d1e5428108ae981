// The text extractors: beginnings of 8-bit and UTF-16 files (made by iconv) in both byte
// orders with and without byte-order marks, texts cut at whole characters, line and word
// counts beside `wc` on the license texts Debian installs, and the files that give nothing.
#include "extract/TextExtractors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>

#include "extract/ExtractorModules.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

class BytesOption {
public:
    explicit BytesOption(int64 bytes) { ChangeExtractorOption(TextExtractorOptions()[0], bytes); }
    ~BytesOption() { ChangeExtractorOption(TextExtractorOptions()[0], int64(256)); }
};

struct Content {
    int32 status = -1;
    uint32 size = 0;
    std::string bytes; // the whole block
    std::string Text() const { return bytes.substr(4, bytes.find('\0', 4) - 4); }
};

Content contentOf(const std::string& path)
{
    Content content;
    void* block = nullptr;
    content.status = ExtractTextContent(path.c_str(), &block, &content.size, nullptr);
    if (content.status == 0) {
        content.bytes.assign(static_cast<const char*>(block), content.size);
        std::free(block);
    }
    return content;
}

struct Counts {
    int32 status = -1;
    int64 lines = -1;
    int64 words = -1;
};

Counts countsOf(const std::string& path)
{
    Counts counts;
    MetadataValue* values = nullptr;
    int32 count = 0;
    counts.status = ExtractTextMetadata(path.c_str(), &values, &count);
    if (counts.status == 0) {
        EXPECT_EQ(count, 2);
        EXPECT_STREQ(values[0].name, "Lines");
        EXPECT_STREQ(values[1].name, "Words");
        EXPECT_EQ(values[0].type, kMetadataInteger);
        counts.lines = values[0].value.integer;
        counts.words = values[1].value.integer;
        FreeMetadataValues(values, count);
    }
    return counts;
}

std::string iconv(const std::string& text, const char* encoding)
{
    int status = -1;
    const std::string converted = RunCommand({"iconv", "-f", "UTF-8", "-t", encoding}, &status, text);
    EXPECT_EQ(status, 0);
    return converted;
}

TEST(TextExtractor, EightBitBeginnings)
{
    TempFolder temp;
    const std::string hundred = temp / "hundred.txt";
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += char('a' + i % 26);
    WriteFile(hundred, text);
    const Content content = contentOf(hundred);
    ASSERT_EQ(content.status, 0);
    EXPECT_EQ(content.size, 105u);
    EXPECT_EQ(content.bytes.substr(0, 4), "8FTU"); // 'UTF8' little-endian
    EXPECT_EQ(content.bytes.substr(4, 100), text);
    EXPECT_EQ(content.bytes[104], '\0');

    // Longer files give the option's number of bytes.
    const std::string longer = temp / "longer.txt";
    WriteFile(longer, std::string(300, 'x'));
    EXPECT_EQ(contentOf(longer).size, 256u + 5);
}

// Text that is not UTF-8 is Windows-1252 (Latin-1's superset) and reaches the block as UTF-8,
// every character of it: the block grows when the conversion needs more bytes than were read.
// UTF-8 stays as it is, also when the bytes read end inside a character.
TEST(TextExtractor, EightBitTextsBecomeUTF8)
{
    TempFolder temp;
    const std::string french = "Répertoire du café\nL'été à Noël, « naïf » — 10 €\n";
    struct Case {
        const char* name;
        std::string bytes;
        int64 option;
        std::string expected;
    };
    const std::string utf8Cut = std::string(9, 'x') + "é";
    const Case cases[] = {
        {"ISO-8859-1", iconv("Répertoire du café\n", "ISO-8859-1"), 256, "Répertoire du café\n"},
        {"Windows-1252", iconv(french, "WINDOWS-1252"), 256, french},
        {"UTF-8", french, 256, french},
        {"UTF-8 cut inside a character", utf8Cut + "tail", 10, std::string(9, 'x')},
        {"a lone byte at the end", std::string(9, 'x') + "\xE9", 256, std::string(9, 'x') + "é"},
        {"C1 bytes Windows-1252 leaves unassigned", "\x81\x8D\x8F\x90\x9D", 256, "\u0081\u008D\u008F\u0090\u009D"},
        // The mark tells the form and is no character of the text, as UTF-16's is not.
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + french, 256, french},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / "eight-bit.txt";
        WriteFile(path, c.bytes);
        BytesOption bytes(c.option);
        const Content content = contentOf(path);
        ASSERT_EQ(content.status, 0);
        EXPECT_EQ(content.Text(), c.expected);
        const size_t read = std::min(size_t(c.option), c.bytes.size());
        EXPECT_EQ(content.size, std::max(read, c.expected.size()) + 5);
    }
}

TEST(TextExtractor, UTF16Beginnings)
{
    TempFolder temp;
    const std::string text = "Grüße, Welt €\nzweite Zeile 😀\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const std::string littleEndian = iconv(text, "UTF-16LE");
    const std::string bigEndian = iconv(text, "UTF-16BE");
    const Case cases[] = {
        {"little-endian with mark", "\xFF\xFE" + littleEndian, text},
        {"little-endian without mark", littleEndian, text},
        {"big-endian with mark", "\xFE\xFF" + bigEndian, text},
        {"big-endian without mark", bigEndian, text},
        {"iconv's UTF-16", iconv(text, "UTF-16"), text},
        {"hi with mark", std::string("\xFF\xFEh\0i\0", 6), "hi"},
        // Up to the first zero character.
        {"zero inside", std::string("\xFF\xFEh\0\0\0i\0", 8), "h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / "utf16.txt";
        WriteFile(path, c.bytes);
        const Content content = contentOf(path);
        ASSERT_EQ(content.status, 0);
        EXPECT_EQ(content.size, c.bytes.size() + 5);
        EXPECT_EQ(content.Text(), c.expected);
        // Zeros after the text up to the end.
        EXPECT_EQ(content.bytes.find_first_not_of('\0', 4 + content.Text().size()), std::string::npos);
    }
}

TEST(TextExtractor, UTF16CutAtWholeCharacters)
{
    TempFolder temp;
    const std::string path = temp / "euros.txt";
    // Five euro signs: 12 bytes as UTF-16 with its mark, 15 as UTF-8: the block grows.
    WriteFile(path, "\xFF\xFE" + iconv("€€€€€", "UTF-16LE"));
    const Content content = contentOf(path);
    ASSERT_EQ(content.status, 0);
    EXPECT_EQ(content.size, 20u);
    EXPECT_EQ(content.Text(), "€€€€€");

    // A character of two UTF-16 units cut after its first: left out.
    WriteFile(path, "\xFF\xFE" + iconv("😀x", "UTF-16LE"));
    BytesOption bytes(4);
    EXPECT_EQ(contentOf(path).Text(), "");
}

TEST(TextExtractor, LinesAndWords)
{
    TempFolder temp;
    struct Case {
        const char* name;
        std::string text;
        int64 lines, words;
    };
    const Case cases[] = {
        {"hello world", "hello world\n", 1, 2},
        {"CR LF", "one\r\ntwo\r\nthree\r\n", 3, 3},
        {"LF", "one\ntwo\nthree\n", 3, 3},
        {"empty", "", 1, 0},
        {"no line break", "just words here", 1, 3},
        {"final CR alone", "a\r\nb\r", 1, 2},
        {"tabs and controls", "a\tb\x01" "c  d\x7F\n\n", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / "counts.txt";
        WriteFile(path, c.text);
        const Counts counts = countsOf(path);
        ASSERT_EQ(counts.status, 0);
        EXPECT_EQ(counts.lines, c.lines);
        EXPECT_EQ(counts.words, c.words);
    }

    // Texts count their characters, as iconv and wc count them: a UTF-16 text's byte-order
    // mark is no word, units whose low byte is a space or line feed no break. The spaces
    // above ASCII that wc puts between words (the ideographic space of Japanese text,
    // no-break spaces, U+2000 to U+200A) end a word in each form a text takes; the
    // characters that are no spaces to it (U+0085, U+2028, the byte-order mark) go on with it.
    const std::string words = "Grüße aus Köln\nzweite Zeile  hier\n\u3042\u308A\u304C\u3068\u3046 ok\n";
    const std::string spaced = "\u65E5\u672C\u8A9E\u3000\u30C6\u30AD\u30B9\u30C8\n\u3000lead \u00A0x\u202Fy\u2007z"
                               "\u2003w\u205Fv\u1680u\u200Aend\na\u0085b\u2028c\uFEFFd\n";
    const std::string french = "\u00AB\u00A0na\u00EFf\u00A0\u00BB et caf\u00E9\u00A0: 10\u00A0\u20AC\n";
    // iconv's "UTF-16" reads the mark and leaves it out; without one the order is named.
    const struct {
        const char* name;
        std::string bytes;
        const char* encoding;
    } decoded[] = {
        {"little-endian with mark", "\xFF\xFE" + iconv(words, "UTF-16LE"), "UTF-16"},
        {"big-endian with mark", "\xFE\xFF" + iconv(words, "UTF-16BE"), "UTF-16"},
        {"little-endian without mark", iconv(words, "UTF-16LE"), "UTF-16LE"},
        {"big-endian without mark", iconv(words, "UTF-16BE"), "UTF-16BE"},
        {"a mark before a break", "\xFF\xFE" + iconv("\nword\n", "UTF-16LE"), "UTF-16"},
        {"U+0A20 and U+200A", "\xFF\xFE" + iconv("\u0A20\u200A\n", "UTF-16LE"), "UTF-16"},
        {"spaces in UTF-8", spaced, "UTF-8"},
        {"spaces in UTF-8 with its mark", "\xEF\xBB\xBF" + spaced, "UTF-8"},
        {"spaces in UTF-16 with its mark", "\xFF\xFE" + iconv(spaced, "UTF-16LE"), "UTF-16"},
        {"spaces in UTF-16 big-endian", iconv(spaced, "UTF-16BE"), "UTF-16BE"},
        {"no-break spaces in Windows-1252", iconv(french, "WINDOWS-1252"), "WINDOWS-1252"},
        {"no-break spaces in UTF-8", french, "UTF-8"},
    };
    for (const auto& c : decoded) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / "decoded.txt";
        WriteFile(path, c.bytes);
        int status = -1;
        std::istringstream wc(
            RunCommand({"sh", "-c", "iconv -f \"$1\" -t UTF-8 \"$0\" | LC_ALL=C.UTF-8 wc -l -w", path, c.encoding}, &status));
        ASSERT_EQ(status, 0);
        int64 lines = -1, wcWords = -1;
        wc >> lines >> wcWords;
        const Counts counts = countsOf(path);
        ASSERT_EQ(counts.status, 0);
        EXPECT_EQ(counts.lines, lines);
        EXPECT_EQ(counts.words, wcWords);
    }
    // UTF-8 broken, cut or overlong further on than the piece that told the form (a whole
    // file of such bytes is Windows-1252), beside wc on the same bytes.
    const std::string broken[] = {"a\xE3\x80 b\n", "\xE3\x80\x80\xE3\x80\n", "x \xC0\xA0 y\n", "p\xED\xA0\x80q r\n",
        "\xF4\x90\x80\x80 s\n", "t \xE3", "\xE3\xE3\x80\x80u\n"};
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::string path = temp / "broken.txt";
        WriteFile(path, "\xE2\x82\xAC " + bytes);
        TextCounter counter(TextForm::kUTF8);
        counter.Add(reinterpret_cast<const uint8*>(bytes.data()), bytes.size());
        EXPECT_EQ(counter.Words() + 1, std::stoll(RunCommand({"sh", "-c", "LC_ALL=C.UTF-8 wc -w < \"$0\"", path})));
    }

    // Counted in pieces: a break split across two pieces counts once, and so does a UTF-16
    // unit cut in two or a UTF-8 space.
    TextCounter units(TextForm::kUTF16LittleEndian);
    units.Add(reinterpret_cast<const uint8*>("\xFF\xFEo\0n\0e\0\r"), 9);
    units.Add(reinterpret_cast<const uint8*>("\0\n\0t\0w\0o\0"), 10);
    EXPECT_EQ(units.Lines(), 1);
    EXPECT_EQ(units.Words(), 2);
    TextCounter split;
    split.Add(reinterpret_cast<const uint8*>("one\r"), 4);
    split.Add(reinterpret_cast<const uint8*>("\ntwo"), 4);
    EXPECT_EQ(split.Lines(), 1);
    EXPECT_EQ(split.Words(), 2);
    TextCounter ideographic;
    ideographic.Add(reinterpret_cast<const uint8*>("\xE3\x80"), 2);
    ideographic.Add(reinterpret_cast<const uint8*>("\x80one\xE3\x80\x80two"), 10);
    EXPECT_EQ(ideographic.Words(), 2);
}

TEST(TextExtractor, CountsAsWcOnLicenseTexts)
{
    const std::string folder = "/usr/share/common-licenses";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        int status = -1;
        std::istringstream wc(RunCommand({"env", "LC_ALL=C", "wc", "-l", "-w", path}, &status));
        ASSERT_EQ(status, 0);
        int64 lines = -1, words = -1;
        wc >> lines >> words;
        const Counts counts = countsOf(path);
        ASSERT_EQ(counts.status, 0);
        EXPECT_EQ(counts.lines, lines);
        EXPECT_EQ(counts.words, words);
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

TEST(TextExtractor, FilesThatGiveNothing)
{
    TempFolder temp;
    const std::string fifo = temp / "notes.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = temp / "folder.txt";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {fifo, folder, temp / "missing.txt"}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(contentOf(path).status, -1);
        EXPECT_EQ(countsOf(path).status, -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    const std::string text = temp / "text.txt";
    WriteFile(text, "some text\n");
    BytesOption off(0);
    EXPECT_EQ(contentOf(text).status, -1);
    EXPECT_EQ(countsOf(text).status, 0);
}

TEST(TextExtractor, Records)
{
    const PlimoExtractorInfo* records = GetTextExtractorInfo();
    const char* masks = "*.txt;*.bat;*.cmd;*.cmd.bak;*.sh;*.rtf;*.c;*.h;*.cpp;*.hpp;*.log";
    EXPECT_STREQ(records[0].name, "Text Extractor");
    EXPECT_STREQ(records[0].description, "Caches the beginning of text files (set 'number of bytes' to 0 to disable)");
    EXPECT_STREQ(records[0].fileMasks, masks);
    EXPECT_EQ(records[0].function.content, ExtractTextContent);
    EXPECT_STREQ(records[0].options[0].descriptor, "VALUEEDIT;Number of bytes to cache;0;4000;1;10;%d;bytes");
    EXPECT_STREQ(records[0].options[0].help,
        "Select the number of bytes to cache from the beginning of the file.\nSet to 0 to disable caching of text files.");
    EXPECT_STREQ(records[1].name, "Text Metadata Extractor");
    EXPECT_STREQ(records[1].description, "Extracts {Lines}, {Words} from text files");
    EXPECT_STREQ(records[1].infoTemplate, "Lines: {Lines}|Words: {Words}");
    EXPECT_EQ(records[1].function.metadata, ExtractTextMetadata);
    EXPECT_EQ(records[2].name, nullptr);
    for (const char* name : {"notes.cmd.bak", "README.TXT", "build.sh", "main.cpp"})
        EXPECT_TRUE(ExtractorAppliesTo(&records[1], name)) << name;
    EXPECT_FALSE(ExtractorAppliesTo(&records[1], "notes.bak"));
}

} // namespace
