// A record line read two ways, for the tests and the fuzz target of the one pass over lines
// in the written form: by a reader that ends the line with CR LF (the pass answers its
// getters, and the library base builds the line's tag list from it) and by a reader over the
// line's bytes alone, where the pass cannot look past the end and the field walk answers;
// the tag list of that one is parsed from the text. Both are described as texts to compare.
#pragma once

#include <string>

#include "music/databases/Database2.h"
#include "music/databases/Record2.h"
#include "music/databases/RecordFile.h"
#include "music/databases/TagList.h"

struct LineReads {
    bool inWrittenForm = false;
    // What the getters answer.
    std::string scanned;
    std::string walked;
    // The tag lists: their tags, their text once compacted, and their tags and text after one
    // tag is removed and the list compacted again.
    std::string scannedTags;
    std::string parsedTags;
};

inline std::string DescribeLineTags(TagList& list)
{
    const auto tags = [&list] {
        std::string out = std::to_string(list.CountTags()) + ":";
        for (int32 i = 0; i < list.CountTags(); ++i) {
            PString key, value;
            list.GetTag(i, &key, &value);
            out += std::string(key.String()) + (list.HasValue(key.String()) ? "=" : "") + value.String() + "|";
        }
        return out;
    };
    const auto dumped = [&list] {
        PString dump;
        list.Dump(&dump, "");
        return std::string(dump.String());
    };
    std::string out = tags();
    list.Compact();
    out += " <" + dumped() + ">";
    if (list.CountTags() > 1) {
        PString second;
        list.GetTag(1, &second, nullptr);
        list.Remove(second.String());
    }
    list.Compact();
    return out + " / " + tags() + " <" + dumped() + ">";
}

inline std::string DescribeLineGetters(const RecordFile& reader, const TagList& tags)
{
    std::string keys[] = {"name", "notes", "a", "b", "file", "_file", "group2", "x", "missing", "", "_", "a=x", "zone", "Z9",
        "name=\"a", "a b"};
    std::string out;
    const auto probe = [&](const std::string& key) {
        const char* field = reader.FindField(key.c_str());
        out += "[" + key + " " + (field != nullptr ? std::to_string(field - reader.GetCurrentLine()) : "-");
        if (field != nullptr) {
            const char* after = reader.SkipField(field);
            out += "," + (after != nullptr ? std::to_string(after - reader.GetCurrentLine()) : "-");
        }
        for (int32 index = 0; index < 3; ++index) {
            PString text;
            if (reader.GetPString(key.c_str(), &text, index) == P_OK)
                out += " p<" + std::string(text.String()) + ">";
            int32 number = 0;
            if (reader.GetIntList(key.c_str(), &number, index) == P_OK)
                out += " i" + std::to_string(number);
        }
        out += "]";
    };
    for (const std::string& key : keys)
        probe(key);
    for (int32 i = 0; i < tags.CountTags(); ++i)
        probe(std::string(tags.KeyAt(i)));
    return out;
}

inline LineReads ReadLineBothWays(const std::string& line)
{
    LineReads reads;
    const std::string ended = line + "\r\n";
    RecordFile scanning(ended.data(), ended.data() + ended.size());
    RecordFile walking(line.data(), line.data() + line.size());
    reads.inWrittenForm = scanning.WrittenFormFields() != nullptr;

    // The library base's parse of the line, as a load gives it.
    Database2 db(0);
    Record2 record;
    db.ParseRecord(&record, &scanning);
    TagList parsed;
    parsed.Parse(line.c_str(), int32(line.size()));

    reads.scanned = DescribeLineGetters(scanning, *record.properties);
    reads.walked = DescribeLineGetters(walking, parsed);
    reads.scannedTags = DescribeLineTags(*record.properties);
    reads.parsedTags = DescribeLineTags(parsed);
    return reads;
}
