// TagList: parsing, canonical text and compaction, edits, lookups, the 16-bit text limit,
// and the checks of tag texts.
#include "music/databases/TagList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// "key=value" or "key" per tag, joined by "|".
std::string tagsOf(const TagList& list)
{
    std::string joined;
    for (int32 i = 0; i < list.CountTags(); ++i) {
        PString key, value;
        list.GetTag(i, &key, &value);
        joined += (i > 0 ? "|" : "") + std::string(key.String());
        if (list.HasValue(key.String()) && list.FindTag(key.String()) == i)
            joined += "=" + std::string(value.String());
    }
    return joined;
}

TEST(TagList, ParseAndCanonicalText)
{
    struct Case {
        const char* text;
        const char* tags;
        const char* canonical;
    };
    const Case cases[] = {
        {"a=1; b; c=\"x;y\"; ", "a=1|b|c=x;y", "a=1; b; c=\"x;y\"; "},
        // A key at the very end without ";" or "=" is not taken; a value is.
        {"a; b", "a", "a; "},
        {"name=X", "name=X", "name=X; "},
        {"key=; ", "key=", "key=; "},
        // A non-ASCII byte ends the value and the parse.
        {"name=Caf\xC3\xA9; group2=x; ", "name=Caf", "name=Caf; "},
        {"  a = 1 ;; ;b=2", "a=1 |b=2", "a=1 ; b=2; "},
        {"@mood=calm; _id=7; x-y=1", "@mood=calm|_id=7|x-y=1", "@mood=calm; _id=7; x-y=1; "},
        // An escaped quote stays inside a quoted value (escapes are kept).
        {"q=\"a\\\";b\"; r=2; ", "q=a\\\";b|r=2", "q=\"a\\\";b\"; r=2; "},
        {"k=\"quoted\"", "k=quoted", "k=quoted; "},
        // Malformed text keeps the tags before the fault.
        {"a=1; b c=2; d=3", "a=1|b", "a=1; b; "},
        {"a=1; =2; ", "a=1|=2", "a=1; =2; "},
        // A stray character is no tag.
        {"a=1; +x=2; ", "a=1", "a=1; "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TagList list(c.text);
        EXPECT_EQ(tagsOf(list), c.tags);
        EXPECT_STREQ(list.ToText().String(), c.canonical);
        EXPECT_EQ(list.TextLength(), int32(std::strlen(c.canonical)));
        // Compacting is parsing the canonical text: the tags stay as they were.
        list.Compact();
        EXPECT_EQ(tagsOf(list), c.tags);
        EXPECT_STREQ(list.ToText().String(), c.canonical);
    }
    TagList kept("a=1; ");
    kept.Parse(nullptr);
    EXPECT_EQ(tagsOf(kept), "a=1");
}

TEST(TagList, EditsKeepOrderAndText)
{
    TagList list("name=Piano; group=Keys; group2=Keys\\Soft; @mood=calm; ");
    EXPECT_EQ(list.FindTag("group"), 1);
    EXPECT_EQ(list.FindTag("GROUP2"), 2);
    // Whole keys only: asked for "grou", no tag answers; "@mood" answers to "mood".
    EXPECT_EQ(list.FindTag("grou"), -1);
    EXPECT_EQ(list.FindTag("mood"), 3);
    EXPECT_EQ(list.FindTag("@mood"), 3);
    EXPECT_EQ(list.FindTag("@name"), -1);

    TagList renamed("name=Pad; group=Keys; tempo=90; ");
    EXPECT_TRUE(renamed.Rename("group", "group2", "Keys\\Soft"));
    EXPECT_STREQ(renamed.ToText().String(), "name=Pad; group2=Keys\\Soft; tempo=90; ");

    EXPECT_TRUE(list.Rename("group", "category", "Keyboards"));
    EXPECT_EQ(tagsOf(list), "name=Piano|category=Keyboards|group2=Keys\\Soft|@mood=calm");
    EXPECT_TRUE(list.Rename("category", "category", "Keyboards"));
    EXPECT_FALSE(list.Rename("absent", "absent", ""));
    EXPECT_TRUE(list.Rename("absent", "added", "1"));
    EXPECT_TRUE(list.SetValue("b", ""));
    EXPECT_TRUE(list.SetValue("name", "Grand Piano"));
    EXPECT_TRUE(list.SetInt("tempo", -120));
    EXPECT_TRUE(list.Rename("added", "added", ""));
    EXPECT_EQ(tagsOf(list), "name=Grand Piano|category=Keyboards|group2=Keys\\Soft|@mood=calm|added=|b|tempo=-120");
    list.Remove("category");
    list.Remove("nothing");
    list.RemoveUserTags();
    EXPECT_STREQ(list.ToText().String(), "name=Grand Piano; group2=Keys\\Soft; added=; b; tempo=-120; ");
    EXPECT_FALSE(list.HasValue("b"));
    EXPECT_TRUE(list.HasValue("added"));
    EXPECT_TRUE(list.Contains("B"));
    EXPECT_STREQ(list.GetValue("b").String(), "");
    EXPECT_STREQ(list.GetValue("missing").String(), "");
    // Edits append to the text; compacting drops what no tag points at.
    const std::string before = list.ToText().String();
    list.Compact();
    EXPECT_EQ(list.ToText().String(), before);
    list.Clear();
    EXPECT_EQ(list.CountTags(), 0);
    EXPECT_FALSE(list.GetTag(0, nullptr, nullptr));

    // A quoted value leaves out the backslashes it ends with: before its closing quote they
    // would read as an escaped quote, and the value would run on over the tags after it.
    TagList ending;
    EXPECT_TRUE(ending.SetValue("path", "a;b\\\\"));
    EXPECT_TRUE(ending.SetValue("next", "1"));
    EXPECT_STREQ(ending.ToText().String(), "path=\"a;b\"; next=1; ");
    EXPECT_EQ(tagsOf(TagList(ending.ToText().String())), "path=a;b|next=1");
}

TEST(TagList, WrittenSelectionsFitTheirBuffers)
{
    const TagList list("_id=4; name=Pad; Group=Synth; @mood=dark; tempo=90; @genre=ambient; ");
    char out[128];
    const int32 written = list.WriteText(out, sizeof out);
    EXPECT_EQ(written, int32(std::strlen(out)));
    EXPECT_STREQ(out, "_id=4; name=Pad; Group=Synth; @mood=dark; tempo=90; @genre=ambient; ");
    list.WriteVisibleTags(out, sizeof out);
    EXPECT_STREQ(out, "@mood=dark; tempo=90; @genre=ambient; ");
    list.WriteUserTags(out, sizeof out);
    EXPECT_STREQ(out, "@mood=dark; @genre=ambient; ");
    // Exactly eight bytes on the heap: seven of the text and a zero.
    const auto small = std::make_unique<char[]>(8);
    EXPECT_EQ(list.WriteUserTags(small.get(), 8), 7);
    EXPECT_STREQ(small.get(), "@mood=d");
    EXPECT_EQ(list.WriteText(small.get(), 1), 0);
    EXPECT_STREQ(small.get(), "");
}

TEST(TagList, ValueQueries)
{
    const TagList list("styles=rock, \"blues\",pop; title=\"Night\"; empty=; bare; ");
    struct Case {
        const char* key;
        const char* item;
        bool contains;
    };
    const Case items[] = {{"styles", "rock", true}, {"styles", "blues", true}, {"styles", "pop", true},
        {"styles", "roc", false}, {"styles", "ock", false}, {"styles", "", false}, {"bare", "x", false},
        {"absent", "rock", false}};
    for (const Case& c : items)
        EXPECT_EQ(list.ValueContainsItem(c.key, c.item), c.contains) << c.key << " " << c.item;
    EXPECT_TRUE(list.ValueEquals("title", "NIGHT"));
    EXPECT_FALSE(list.ValueEquals("title", "Nigh"));
    EXPECT_FALSE(list.ValueEquals("empty", ""));
    EXPECT_FALSE(list.ValueEquals("absent", "x"));
    const TagList quoted("q=\"\"\"x\"\"\"; ");
    EXPECT_TRUE(quoted.ValueEquals("q", "\"x\""));
}

TEST(TagList, TextStaysWithin16BitOffsets)
{
    const std::string big(30000, 'v');
    TagList list("a=1; ");
    EXPECT_TRUE(list.SetValue("big", big.c_str()));
    const std::string before = list.ToText().String();
    // 40,000 more bytes do not fit beside the first 30,000, even compacted: refused.
    const std::string huge(40000, 'h');
    EXPECT_FALSE(list.SetValue("other", huge.c_str()));
    EXPECT_FALSE(list.Rename("a", "a", huge.c_str()));
    EXPECT_EQ(list.ToText().String(), before);
    // Replaced values leave dead text behind; compacting first makes room again.
    for (const char fill : {'w', 'x', 'y'}) {
        const std::string other(30000, fill);
        EXPECT_TRUE(list.SetValue("big", other.c_str()));
        EXPECT_STREQ(list.GetValue("big").String(), other.c_str());
    }
    EXPECT_STREQ(list.GetValue("a").String(), "1");

    // A longer text keeps the tags that lie within the limit.
    std::string text;
    for (int i = 0; text.size() < 70000; ++i)
        text += "key" + std::to_string(i) + "=" + std::string(90, 'x') + "; ";
    const TagList parsed(text.c_str());
    ASSERT_GT(parsed.CountTags(), 600);
    PString key, value;
    ASSERT_TRUE(parsed.GetTag(parsed.CountTags() - 1, &key, &value));
    EXPECT_EQ(std::string(value.String()), std::string(90, 'x'));
    EXPECT_LE(parsed.TextLength(), TagList::kMaxTextLength);
    EXPECT_LT(parsed.CountTags(), 1000);
}

TEST(TagList, ValidateAndSplitTagTexts)
{
    struct Case {
        const char* tag;
        const char* message;
    };
    const Case cases[] = {
        {"mood", nullptr},
        {"mood=calm", nullptr},
        {"k=\"a, b; c\"", nullptr},
        {"a b", "Invalid tag: space character not allowed."},
        {"a b=c", "Invalid tag: space character not allowed."},
        {"a-b", "Invalid tag: character '-' not allowed."},
        {"a;b,c", "Invalid tag: character ';' not allowed."},
        {"a|b&c", "Invalid tag: character '&' not allowed."},
        {"k=\"x", "Invalid tag: missing closing '\"'."},
        {"k=\"x\"y", "Invalid tag: unexpected character after closing '\"'."},
        {"k=a=b", "Invalid tag: character '=' not allowed in value."},
        {"k=1,2", "Invalid tag: character ',' not allowed in value."},
        {"k=a-b", "Invalid tag: character '-' not allowed in value."},
    };
    for (const Case& c : cases) {
        const char* message = TagList::ValidateTag(c.tag);
        if (c.message == nullptr)
            EXPECT_EQ(message, nullptr) << c.tag;
        else
            EXPECT_STREQ(message, c.message) << c.tag;
    }

    char key[4], value[8];
    TagList::SplitTag("longkey=value=more", key, sizeof key, value, sizeof value);
    EXPECT_STREQ(key, "lon");
    EXPECT_STREQ(value, "value=m");
    TagList::SplitTag("bare", key, sizeof key, value, sizeof value);
    EXPECT_STREQ(key, "bar");
    EXPECT_STREQ(value, "");
}

// Compacting rewrites the text in canonical form with the spans that parsing it gives,
// whatever the edits left: quoted values with quotes, backslashes and semicolons, empty
// values, user tags, and keys or values that a parse would stop at or read otherwise.
TEST(TagList, CompactingGivesWhatParsingTheCanonicalTextGives)
{
    const struct {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"name=\"Chord 1\"; notes=0,4,7; @mood=calm; ", "style", "Swing 3"},
        {"a=\"x;y\"; b=\"say \\\"hi\\\"\"; c=; d; ", "e", " leading blank"},
        {"a=1; ", "b", "ends with a backslash\\"},
        {"a=1; ", "b", "quote \" inside"},
        {"a=1; ", "key with blank", "v"},
        {"a=1; ", "b", "Caf\xC3\xA9; later=gone"},
        {"a=1; ", "", "empty key"},
        {"a=1; b=2; ", "a", ""},
        {"", "only", "one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        TagList list(c.text);
        list.SetValue(c.key, c.value);
        list.Remove("b");
        const PString canonical = list.ToText();
        const TagList reparsed(canonical.String());
        list.Compact();
        EXPECT_EQ(tagsOf(list), tagsOf(reparsed));
        PString compactedDump, reparsedDump;
        list.Dump(&compactedDump, "record");
        reparsed.Dump(&reparsedDump, "record");
        EXPECT_STREQ(compactedDump.String(), reparsedDump.String());
    }
}

// A record's first tags live in the list itself; more move to a growing block. Edits, removals,
// compaction and copies must see the same tags on either side of that step.
TEST(TagList, ListsGrowingPastTheirFirstTagsKeepEveryTag)
{
    for (const int32 count : {1, 7, 8, 9, 12, 40}) {
        SCOPED_TRACE(count);
        TagList list("name=\"Chord 1\"; notes=0,4,7; ");
        std::string expected = "name=Chord 1|notes=0,4,7";
        for (int32 i = 0; i < count; ++i) {
            const std::string key = "k" + std::to_string(i);
            ASSERT_TRUE(list.SetValue(key.c_str(), std::to_string(i).c_str()));
            expected += "|" + key + "=" + std::to_string(i);
        }
        EXPECT_EQ(tagsOf(list), expected);
        const TagList copied(list);
        TagList assigned("x=1; ");
        assigned = list;
        list.Remove("notes");
        list.Compact();
        expected.erase(expected.find("|notes=0,4,7"), std::strlen("|notes=0,4,7"));
        EXPECT_EQ(tagsOf(list), expected);
        EXPECT_EQ(tagsOf(copied), tagsOf(assigned));
        EXPECT_EQ(copied.CountTags(), count + 2);
        // Copies do not share their tags with the list they came from.
        EXPECT_EQ(copied.FindTag("notes"), 1);
        assigned = TagList("only=one; ");
        EXPECT_EQ(tagsOf(assigned), "only=one");
        const std::string last = std::to_string(count - 1);
        EXPECT_STREQ(copied.GetValue(("k" + last).c_str()).String(), last.c_str());
    }
}

TEST(TagList, DumpShowsTheTextAndEveryTag)
{
    const TagList list("a=1; b; ");
    PString dump;
    list.Dump(&dump, "record");
    EXPECT_STREQ(dump.String(), "TagList for a=1; b; :\n    a = 1\n    b\nTo text: a=1; b; \n");
}

} // namespace
