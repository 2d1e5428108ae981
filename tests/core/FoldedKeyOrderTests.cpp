// Texts ordered by their folded sort keys: the order the folding comparisons give on a
// table of names with accents, case and shared beginnings longer than the sixteen bytes
// held in numbers, equal keys in their given order, and the keys' own comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AccentFolding.h"
#include "core/FoldedKeyOrder.h"

namespace {

// Checks FoldedKeyOrder, which returns indices into the given texts, against a stable sort of the
// same texts with the folding comparison of the same mode. Two more tests pin down single rules:
// the order of equal keys, and CompareFoldedKeys on raw keys without any folding. The table mixes
// names that differ in their first letters with ones that part only after sixteen bytes, and it
// holds an empty name.
const std::vector<const char*> kNames = {"Kick 01.wav", "kick 02.wav", "KICK 3.wav", "caf\xC3\xA9.wav", "cafe 2.wav",
    "Cr\xC3\xA8me.wav", "Creme 2.wav", "Angstr\xC3\xB6m.wav", "Angst.wav", "z.wav", "Zebra.wav", "10.wav", "9.wav",
    "_x.wav", "drum loop long name 0001.wav", "drum loop long name 0002.wav", "Drum loop long name 0001.aif",
    "drum loop long name 000.wav", "", "T\xC5\x91r.wav", "tor 2.wav"};

TEST(FoldedKeyOrder, GivesTheOrderOfTheFoldingComparisons)
{
    for (const bool ignoreCase : {true, false}) {
        SCOPED_TRACE(ignoreCase ? "ignoring case" : "with case");
        const auto compare = ignoreCase ? CompareIgnoreCaseAndAccents : CompareIgnoreAccents;
        std::vector<const char*> expected = kNames;
        std::stable_sort(expected.begin(), expected.end(),
            [compare](const char* a, const char* b) { return compare(a, b) < 0; });
        const std::vector<uint32> order = FoldedKeyOrder(kNames, ignoreCase);
        ASSERT_EQ(order.size(), kNames.size());
        std::vector<const char*> got;
        for (uint32 index : order)
            got.push_back(kNames[index]);
        // The texts are compared as strings, since two vectors of const char* would compare
        // addresses.
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()),
            std::vector<std::string>(expected.begin(), expected.end()));
    }
}

TEST(FoldedKeyOrder, EqualKeysKeepTheirOrder)
{
    const std::vector<const char*> texts = {"b", "\xC3\xA9t\xC3\xA9", "A", "ete", "a", "ETE", "\xC3\x89t\xC3\xA9"};
    const std::vector<uint32> ignoringCase = FoldedKeyOrder(texts, true);
    // Both a's come first, then b, then the four texts that fold to ete, each group by rising
    // index.
    EXPECT_EQ(ignoringCase, (std::vector<uint32>{2, 4, 0, 1, 3, 5, 6}));
    const std::vector<uint32> withCase = FoldedKeyOrder(texts, false);
    // Capitals sort before small letters here: A, ETE, Ete, a, b, ete, ete. Accents still fold, so
    // 1 and 3 are equal and keep their order.
    EXPECT_EQ(withCase, (std::vector<uint32>{2, 5, 6, 4, 0, 1, 3}));
}

TEST(FoldedKeyOrder, KeysCompareAsUnsignedBytesTheShorterFirst)
{
    struct Case {
        std::string a, b;
        int order;
    };
    // 0xC3 comes after 'z' only as an unsigned byte; as a signed one it would be negative. The
    // keys that share sixteen bytes must be decided by what follows, be it another byte or just a
    // greater length.
    const Case cases[] = {
        {"abc", "abd", -1},
        {"abc", "abc", 0},
        {"ab", "abc", -1},
        {"0123456789abcdefX", "0123456789abcdefY", -1},
        {"0123456789abcdef", "0123456789abcdefA", -1},
        {"0123456789abcdef\xC3", "0123456789abcdefz", 1},
        {"\xC3", "z", 1},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareFoldedKeys(FoldedKeyItem(c.a.data(), c.a.size()), FoldedKeyItem(c.b.data(), c.b.size())),
            c.order)
            << c.a << " / " << c.b;
        EXPECT_EQ(CompareFoldedKeys(FoldedKeyItem(c.b.data(), c.b.size()), FoldedKeyItem(c.a.data(), c.a.size())),
            -c.order)
            << c.b << " / " << c.a;
    }
}

} // namespace
