// Fuzzes TagList: parsing any text, edits with keys and values taken from it, compaction,
// the written selections into exact-size buffers, and the tag-text checks. Lists whose
// values hold no quote or backslash keep every tag through a compaction, and a compaction
// gives what parsing the canonical text gives.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "music/databases/TagList.h"

namespace {

std::string tagsOf(const TagList& list)
{
    std::string joined;
    for (int32 i = 0; i < list.CountTags(); ++i) {
        PString key, value;
        FuzzCheck(list.GetTag(i, &key, &value));
        joined += std::string(key.String()) + "\x01" + value.String() + "\x02";
    }
    return joined;
}

bool valuesArePlain(const TagList& list)
{
    for (int32 i = 0; i < list.CountTags(); ++i) {
        PString value;
        list.GetTag(i, nullptr, &value);
        if (std::strpbrk(value.String(), "\"\\") != nullptr)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8 mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TagList list(text.c_str());
    FuzzCheck(list.TextLength() == list.ToText().Length());

    if (valuesArePlain(list)) {
        const std::string before = tagsOf(list);
        list.Compact();
        FuzzCheck(tagsOf(list) == before);
    }
    for (int32 i = 0; i < list.CountTags(); ++i) {
        PString key;
        list.GetTag(i, &key, nullptr);
        const int32 found = list.FindTag(key.String());
        FuzzCheck(found >= 0 && found <= i);
    }

    // Edits with pieces of the input as keys and values.
    const size_t half = text.size() / 2;
    const std::string key = text.substr(0, half % 24);
    const std::string value = text.substr(half);
    switch (mode % 5) {
    case 0: list.SetValue(key.c_str(), value.c_str()); break;
    case 1: list.Rename(key.c_str(), value.substr(0, 8).c_str(), value.c_str()); break;
    case 2: list.Remove(key.c_str()); break;
    case 3: list.RemoveUserTags(); break;
    case 4: list.SetInt(key.c_str(), int32(size)); break;
    }
    list.ValueContainsItem(key.c_str(), value.c_str());
    list.ValueEquals(key.c_str(), value.c_str());
    // Compacting gives what parsing the canonical text gives, tags and text alike.
    const PString canonical = list.ToText();
    const TagList reparsed(canonical.String());
    list.Compact();
    FuzzCheck(tagsOf(list) == tagsOf(reparsed));
    PString compactedDump, reparsedDump;
    list.Dump(&compactedDump, "fuzz");
    reparsed.Dump(&reparsedDump, "fuzz");
    FuzzCheck(compactedDump.Equals(reparsedDump.String()));
    FuzzCheck(list.TextLength() == list.ToText().Length());

    const int32 bufferSize = int32(mode % 32) + 1;
    const auto buffer = std::make_unique<char[]>(size_t(bufferSize));
    FuzzCheck(list.WriteText(buffer.get(), bufferSize) < bufferSize);
    FuzzCheck(list.WriteVisibleTags(buffer.get(), bufferSize) < bufferSize);
    FuzzCheck(list.WriteUserTags(buffer.get(), bufferSize) < bufferSize);
    const auto second = std::make_unique<char[]>(size_t(bufferSize));
    TagList::SplitTag(text.c_str(), buffer.get(), bufferSize, second.get(), bufferSize);
    TagList::ValidateTag(text.c_str());
    PString dump;
    list.Dump(&dump, "fuzz");
    return 0;
}
