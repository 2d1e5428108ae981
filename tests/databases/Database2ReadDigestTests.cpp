// What a library load reads, pinned: libraries generated from a fixed seed (escapes, long
// values, odd keys, groups, nested records, malformed fields, every kind of line break) are
// loaded, every field of every record is read through every getter of its line and through
// its properties, and each file's records are reduced to a digest. The digests were taken
// from the loader before its parsing was made faster; any change in what a record reads
// changes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "music/databases/Database2.h"
#include "music/databases/RecordFile.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Keys asked of every line besides its own.
const char* const kProbeKeys[] = {"name", "notes", "value", "group", "group2", "file", "sub", "data", "x", "missing"};
const char* const kNestedKeys[] = {"a", "b", "name", "sub", "notes"};

std::string offsetOf(const RecordFile& line, const char* position)
{
    return position == nullptr ? "null" : std::to_string(position - line.GetCurrentLine());
}

std::string hex(const char* data, int32 count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int32 i = 0; i < count; ++i) {
        out.push_back(digits[uint8(data[i]) >> 4]);
        out.push_back(digits[uint8(data[i]) & 15]);
    }
    return out;
}

// Everything the getters answer for one key on the line.
void probeKey(const RecordFile& line, const char* key, int depth, std::string& out)
{
    out += "[";
    out += key;
    const char* field = line.FindField(key);
    out += " f" + offsetOf(line, field);
    for (int32 offset : {1, 7})
        out += "," + offsetOf(line, line.FindField(key, offset));
    if (field != nullptr) {
        out += " s" + offsetOf(line, line.SkipField(field)) + " v" + offsetOf(line, line.FindValueEnd(field));
        const char* brace = std::strchr(field, '{');
        if (brace != nullptr && brace < line.GetLineEnd())
            out += " c" + offsetOf(line, line.FindClosingBrace(brace));
    }
    for (int32 index = -1; index < 4; ++index) {
        out += " |" + std::to_string(index);
        int32 number = 0;
        if (line.GetIntList(key, &number, index) == P_OK)
            out += " i" + std::to_string(number);
        float real = 0;
        if (line.GetFloat(key, &real, index) == P_OK) {
            char text[64];
            std::snprintf(text, sizeof text, " r%a", double(real));
            out += text;
        }
        char wide[64] = "";
        if (line.GetString(key, wide, int32(sizeof wide), index) == P_OK)
            out += " s<" + std::string(wide) + ">";
        char narrow[5] = "";
        if (line.GetString(key, narrow, int32(sizeof narrow), index) == P_OK)
            out += " n<" + std::string(narrow) + ">";
        PString text;
        if (line.GetPString(key, &text, index) == P_OK)
            out += " p<" + std::string(text.String()) + ">";
        char item[64] = "";
        if (line.GetStringListItem(key, item, int32(sizeof item), index) == P_OK)
            out += " l<" + std::string(item) + ">";
        const char* data = nullptr;
        int32 count = 0;
        if (line.GetBinary(key, &data, &count, index) == P_OK)
            out += " b" + hex(data, count);
        RecordFile sub;
        if (depth < 2 && line.GetSubRecord(key, &sub, index) == P_OK) {
            out += " {" + std::to_string(sub.GetLineEnd() - sub.GetCurrentLine());
            for (const char* nested : kNestedKeys)
                probeKey(sub, nested, depth + 1, out);
            out += "}";
        }
    }
    out += "]";
}

std::string tagsOf(const TagList& list)
{
    std::string out = std::to_string(list.CountTags()) + ":";
    for (int32 i = 0; i < list.CountTags(); ++i) {
        PString key, value;
        list.GetTag(i, &key, &value);
        out += std::string(key.String()) + (list.HasValue(key.String()) ? "=" : "") + value.String() + "|";
    }
    return out + " <" + list.ToText().String() + ">";
}

// Each record's object is what its line answered when it was parsed. A line with a "skip"
// field is passed over and one with "stop" ends its file, as in the engine's libraries.
class ProbeLibrary : public Database2 {
public:
    ProbeLibrary() : Database2(0) {}
    ~ProbeLibrary() override { Clear(); }

    static const std::string& Probe(const Record2* record) { return *static_cast<std::string*>(record->object); }

    int8 ParseRecord(Record2* record, RecordFile* line) override
    {
        record->properties.reset();
        const int8 result = Database2::ParseRecord(record, line);
        if (result != kRecordTaken)
            return result;
        auto probe = std::make_unique<std::string>();
        std::string& out = *probe;
        out += "len" + std::to_string(line->GetLineEnd() - line->GetCurrentLine());
        const TagList& properties = *record->properties;
        out += " tags " + tagsOf(properties);
        std::vector<std::string> keys(std::begin(kProbeKeys), std::end(kProbeKeys));
        for (int32 i = 0; i < properties.CountTags() && i < 12; ++i) {
            const std::string key(properties.KeyAt(i));
            keys.push_back(key);
            out += " g" + std::string(properties.GetValue(key.c_str()).String()) + "/"
                + std::to_string(properties.FindTag(key.c_str()));
        }
        for (const std::string& key : keys)
            probeKey(*line, key.c_str(), 0, out);
        if (line->FindField("stop") != nullptr)
            return kStopFile;
        if (line->FindField("skip") != nullptr)
            return kRecordSkipped;
        PString name;
        if (line->GetPString("name", &name) == P_OK)
            record->name = name;
        record->properties->Remove("name");
        FreeRecordObject(record);
        record->object = probe.release();
        return kRecordTaken;
    }

    void FreeRecordObject(Record2* record) override
    {
        delete static_cast<std::string*>(record->object);
        record->object = nullptr;
    }
};

// A fixed stream of choices (the engine's generator is fixed by the standard; no
// distribution object, whose results vary between libraries). Each choice is its own
// statement: the operands of one expression are taken in an order the compiler picks.
class Choices {
public:
    explicit Choices(uint32 seed) : fNext(seed) {}
    uint32 Below(uint32 count) { return uint32(fNext() % count); }
    bool OneIn(uint32 count) { return Below(count) == 0; }
    template <size_t N>
    const char* Pick(const char* const (&items)[N])
    {
        return items[Below(N)];
    }

private:
    std::mt19937 fNext;
};

// The text of a value with the bytes that parsers trip over.
std::string oddText(Choices& choices, int32 length)
{
    const char* const pieces[] = {"a", "Z", "7", " ", ";", ",", "\\\"", "\\n", "\\r", "\\", "{", "}", "=", "#",
        "\t", "'", "_", "-", "@", "/", "^", "x=1", "; b=2", "\xE9", "\x01"};
    std::string text;
    while (int32(text.size()) < length)
        text += choices.Pick(pieces);
    return text;
}

std::string plainRun(Choices& choices, int32 length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-";
    std::string text;
    for (int32 i = 0; i < length; ++i)
        text.push_back(letters[choices.Below(sizeof letters - 1)]);
    return text;
}

// Lengths around the places where copies and scans change their way of working.
int32 boundaryLength(Choices& choices)
{
    const int32 bases[] = {0, 1, 7, 8, 15, 16, 31, 32, 63, 64, 126, 127, 128, 255, 256, 1000};
    const int32 base = bases[choices.Below(std::size(bases))];
    const int32 offset = int32(choices.Below(5));
    return std::max(0, base + offset - 2);
}

std::string value(Choices& choices, int kind, int depth)
{
    switch (kind) {
    case 0: { // integers, as lists and with signs, blanks and overflow
        const char* const items[] = {"0", "4", "-7", "+12", " 3", "2147483648", "-2147483649", "12abc", "", "99999999999"};
        std::string text = choices.Pick(items);
        for (uint32 n = choices.Below(5); n > 0; --n)
            text += std::string(",") + choices.Pick(items);
        return text;
    }
    case 1: { // floating-point numbers
        const char* const items[] = {"1.5", "-0.25e3", "+.5", "3", "1e40", "nan", "0x1p3", "7.", "-", ".e1"};
        std::string text = choices.Pick(items);
        if (choices.OneIn(3))
            text += std::string(",") + choices.Pick(items);
        return text;
    }
    case 2: { // quoted text, escapes and separators inside
        const bool closed = !choices.OneIn(8);
        const std::string text = oddText(choices, boundaryLength(choices));
        return "\"" + text + (closed ? "\"" : "");
    }
    case 3: // plain text
        return plainRun(choices, boundaryLength(choices));
    case 4: { // hexadecimal data, plain or quoted, of odd length too
        const char* const items[] = {"A0FF10", "\"0a1B\"", "ABC", "00", "zz", "\"DEADBEEF", "1,2"};
        return choices.Pick(items);
    }
    case 5: { // nested records, with quotes that hold braces
        if (depth > 1)
            return "{}";
        std::string text = "{";
        for (uint32 n = choices.Below(4); n > 0; --n) {
            const char* const keys[] = {"a", "b", "name", "sub", "notes"};
            const std::string inner = value(choices, int(choices.Below(6)), depth + 1);
            text += std::string(choices.Pick(keys)) + "=" + inner + "; ";
        }
        if (choices.OneIn(4))
            text += "q=\"}{\"; ";
        text += choices.OneIn(10) ? "" : "}";
        if (choices.OneIn(3))
            text += ",{b=2; }";
        return text;
    }
    default: { // group paths in the forms the keys hold them
        const char* const items[] = {"Pop/Rock", "Jazz\\Swing^Latin", "/", "", "\"Waltz (3/4)\"", "A\\\\B", "a/b/c/",
            "Odd^Meter", "\"Soul\\Funk\""};
        return choices.Pick(items);
    }
    }
}

std::string key(Choices& choices)
{
    const char* const keys[] = {"name", "notes", "tempo", "@mood", "style", "_file", "file", "group", "group2",
        "Group2", "@group", "groupX", "g", "value", "sub", "data", "x-y", "k9", "NAME", "x", "_", "@", "a b", "",
        "bad key", "n\xE9", "__file", "Notes"};
    return choices.Pick(keys);
}

// One line of fields in the written form and in the forms people type. Most lines are
// named after their number, so that most records survive the duplicate check; some repeat
// a name or have none.
std::string line(Choices& choices, int style, int number)
{
    std::string text;
    if (choices.OneIn(12))
        text += choices.OneIn(2) ? "  " : "\t";
    if (style != 0 && !choices.OneIn(8))
        text += "name=\"Record " + std::to_string(choices.OneIn(20) ? int(choices.Below(5)) : number) + "\"; ";
    const uint32 fields = 1 + choices.Below(style == 0 ? 5 : 11);
    for (uint32 i = 0; i < fields; ++i) {
        const char* const writtenKeys[] = {"notes", "tempo", "@mood", "style"};
        const std::string k = style == 0 ? std::string(i == 0 ? "name" : choices.Pick(writtenKeys)) : key(choices);
        const int kind = style == 0 ? int(choices.Below(4)) : style == 1 ? 2 : style == 2 ? int(choices.Below(7)) : 5;
        std::string v = value(choices, kind, 0);
        if (style == 0 && i == 0)
            v = "\"Record " + std::to_string(choices.OneIn(20) ? int(choices.Below(5)) : number) + "\"";
        if (style == 3 && choices.OneIn(30))
            v = "\"" + plainRun(choices, 66000) + "\"";
        switch (choices.Below(style == 0 ? 1 : 9)) {
        case 0: text += k + "=" + v + "; "; break;
        case 1: text += k + " = " + v + " ;"; break;
        case 2: text += k + "=" + v + ";"; break;
        case 3: text += k + "; "; break;
        case 4: text += k + "=; "; break;
        case 5: text += k + "=" + v; break;
        case 6: text += k + "\t=\t" + v + ";; "; break;
        case 7: text += k; break;
        default: text += k + "=" + v + ", " + value(choices, kind, 0) + "; "; break;
        }
    }
    if (choices.OneIn(40))
        text += "skip; ";
    return text;
}

std::string library(uint32 seed, int style, int lines)
{
    Choices choices(seed);
    std::string text = "#This is a library file. Feel free to edit it in a text editor as long as you know what you "
                       "are doing.\r\n";
    for (int i = 0; i < lines; ++i) {
        text += line(choices, style, i);
        const char* const breaks[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\n\r", "\r\n\r\n", "\r\n#note\r\n"};
        text += style == 0 ? "\r\n" : choices.Pick(breaks);
    }
    if (style == 2)
        text += "name=last; stop; \r\nname=after; \r\n";
    return text;
}

// FNV-1a over the text.
uint64 digest(uint64 hash, const std::string& text)
{
    for (const char byte : text) {
        hash ^= uint8(byte);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

struct FileDigest {
    int32 records = 0;
    uint64 hash = 0xCBF29CE484222325ull;
};

// Each record as the library holds it after the load, with what its line answered.
std::string described(const ProbeLibrary& db, const Record2* record)
{
    PString dump;
    if (record->properties != nullptr)
        record->properties->Dump(&dump, "");
    return std::string(record->name.String()) + "|" + db.GetRecordGroup(record) + "|" + std::to_string(record->position)
        + "|" + (record->properties != nullptr ? tagsOf(*record->properties) : "none") + "|" + dump.String() + "|"
        + (record->object != nullptr ? ProbeLibrary::Probe(record) : "");
}

std::map<std::string, FileDigest> digestsByFile(const ProbeLibrary& db, const std::string& root)
{
    std::map<std::string, FileDigest> out;
    for (int32 i = 0; i < db.CountRecords(); ++i) {
        const Record2* record = db.GetRecord(i);
        std::string file = db.GetFilePath(record->file);
        if (file.compare(0, root.size(), root) == 0)
            file = file.substr(root.size());
        FileDigest& entry = out[file];
        ++entry.records;
        entry.hash = digest(entry.hash, described(db, record));
    }
    return out;
}

std::string hexDigest(uint64 hash)
{
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

TEST(Database2ReadDigest, EveryFieldOfGeneratedLibraries)
{
    TempFolder temp;
    struct Library {
        const char* file;
        uint32 seed;
        int style;
        int lines;
    };
    // Styles: 0 the written form, 1 quoted text with escapes, 2 every kind of value and field
    // form (ending with a "stop"), 3 nested records and values past the 16-bit tag offsets.
    const Library libraries[] = {
        {"Chords/Plain.tfX", 1, 0, 600},
        {"Odd/Escapes.tfX", 2, 1, 400},
        {"Keys.tfX", 3, 2, 500},
        {"Groups/Jazz^Latin/MIDI_Set.tfX", 4, 2, 300},
        {"Nested/Braces.tfX", 5, 3, 40},
        {"Nested/Deep/Mixed.tfX", 6, 2, 300},
    };
    for (const Library& l : libraries)
        WriteLibraryFile(temp, l.file, library(l.seed, l.style, l.lines));
    // A file of one record line.
    WriteLibraryFile(temp, "Groups/One.tfX", "name=\"Solo\"; notes=0,4,7; group=Pop/Rock; \r\n");

    ProbeLibrary db;
    db.Load(temp.Path().c_str(), "*.tfX", 0);
    ProbeLibrary memory;
    const std::string internal = library(7, 2, 300);
    memory.LoadInternalFile(internal.c_str(), nullptr, 0);

    std::map<std::string, FileDigest> found = digestsByFile(db, temp.Path());
    for (auto& [file, entry] : digestsByFile(memory, ""))
        found["memory:" + file] = entry;
    std::string keys;
    for (int32 i = 0; i < db.CountKeys(); ++i)
        keys += std::string(db.KeyAt(i)) + ",";
    std::string groups;
    for (int32 i = 0; i < db.CountGroups(); ++i)
        groups += std::string(db.GetGroup(i)) + ",";
    found["keys"] = FileDigest{db.CountKeys(), digest(FileDigest().hash, keys)};
    found["groups"] = FileDigest{db.CountGroups(), digest(FileDigest().hash, groups)};

    const std::map<std::string, std::pair<int32, std::string>> expected = {
        {"/Chords/Plain.tfX", {565, "413d8db2b2dd4972"}},
        {"/Odd/Escapes.tfX", {334, "5b71707f84e9e52c"}},
        {"/Keys.tfX", {442, "5574eefe4b2d3fa8"}},
        {"/Groups/Jazz^Latin/MIDI_Set.tfX", {271, "e1b21a6d37e2af71"}},
        {"/Groups/One.tfX", {1, "95e16908b46427dc"}},
        {"/Nested/Braces.tfX", {32, "f1dd903393f45c00"}},
        {"/Nested/Deep/Mixed.tfX", {250, "f550fd38340d0041"}},
        {"memory:internalfile", {265, "8b8f7795e739f3e3"}},
        {"keys", {164, "01195bd2e8212f94"}},
        {"groups", {204, "08ded16b29d313e0"}},
    };
    std::map<std::string, std::pair<int32, std::string>> actual;
    for (const auto& [file, entry] : found)
        actual[file] = {entry.records, hexDigest(entry.hash)};
    EXPECT_EQ(actual, expected);
}

} // namespace
