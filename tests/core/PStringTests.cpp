// PString storage (inline, heap, borrowed, wide), growth, comparison and formatting.
#include "core/PString.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "core/TArray.h"

namespace {

// The count must not be negative, because the cast to size_t would turn it into a huge length.
std::string repeated(char byte, int count)
{
    return std::string(size_t(count), byte);
}

// Builds a string of the given variant from a text and reports where it keeps it.
struct Storage {
    bool isInline;
    // 0 while the text is inline; for a heap text, the buffer size including the terminator.
    uint32 capacity;
};

// Each instance has the same signature whatever the variant, which lets the case table hold them
// as plain function pointers. The two facts are copied out before the string is destroyed.
template <typename S>
Storage storeIn(const std::string& text)
{
    S s(text.c_str());
    EXPECT_EQ(std::string(s.String()), text);
    return {s.IsInline(), s.Capacity()};
}

TEST(PString, InlineLimitsOfEveryVariant)
{
    struct Case {
        const char* variant;
        int length;
        Storage (*store)(const std::string&);
        bool isInline;
    };
    // Each variant is tried at the longest text it keeps inline and at one byte more. For PString
    // that is 14 and 15, and the 15-byte text moves to a heap buffer of 16.
    const Case cases[] = {
        {"PString", 14, storeIn<PString>, true},
        {"PString", 15, storeIn<PString>, false},
        {"PString32", 30, storeIn<PString32>, true},
        {"PString32", 31, storeIn<PString32>, false},
        {"PString64", 62, storeIn<PString64>, true},
        {"PString64", 63, storeIn<PString64>, false},
        {"PString128", 126, storeIn<PString128>, true},
        {"PString128", 127, storeIn<PString128>, false},
    };
    for (const auto& c : cases) {
        const Storage storage = c.store(repeated('x', c.length));
        EXPECT_EQ(storage.isInline, c.isInline) << c.variant << " with " << c.length;
        // A heap text gets exactly length + 1 bytes.
        EXPECT_EQ(storage.capacity, c.isInline ? 0u : uint32(c.length + 1)) << c.variant << " with " << c.length;
    }
}

TEST(PString, VariantsWorkThroughTheBaseOperations)
{
    PString64 name("Nylon Guitar");
    // The append goes through a PString reference, yet must respect the larger room of the object
    // behind it. The result is 12 + 28 = 40 bytes: too long for a PString's inline room, but
    // within the 62 of a PString64.
    PString& base = name;
    base.Append(" (soft attack, long release)");
    EXPECT_STREQ(name.String(), "Nylon Guitar (soft attack, long release)");
    EXPECT_TRUE(name.IsInline());
    EXPECT_EQ(name.InlineSize(), 63);
}

TEST(PString, AssigningAShorterTextLeavesExactlyIt)
{
    // One previous text is inline (11 bytes) and the other is on the heap (40 bytes), so both
    // kinds of storage get overwritten.
    for (const std::string& previous : {std::string("inline text"), repeated('h', 40)}) {
        PString s(previous.c_str());
        // Three of the six bytes are taken. The terminator has to be written right behind them, or
        // the rest of the longer previous text would show.
        s.SetChars("abcdef", 3);
        EXPECT_STREQ(s.String(), "abc") << "previously " << previous;
    }
}

TEST(PString, AssigningFromItsOwnTextKeepsTheTail)
{
    PString heap(repeated('a', 3) + "tail of a long heap text");
    const char* buffer = heap.String();
    // Source and destination overlap in the same buffer. The buffer must not be freed before the
    // copy, and the copy must cope with the overlap. A count of -1 takes everything up to the
    // terminator.
    heap.SetChars(heap.String() + 3, -1);
    EXPECT_STREQ(heap.String(), "tail of a long heap text");
    EXPECT_EQ(heap.String(), buffer) << "the same buffer is kept";

    PString inlineText("abcdefgh");
    // The same overlap within the inline room: the four bytes from index 4 move to the front.
    inlineText.SetChars(inlineText.CharPtrAt(4), -1);
    EXPECT_STREQ(inlineText.String(), "efgh");

    PString self("copy of myself");
    self = self;
    EXPECT_STREQ(self.String(), "copy of myself");
}

TEST(PString, BorrowedTextIsCopiedBeforeTheFirstChange)
{
    // A writable array and not a literal, so that a write through the borrowed pointer would show
    // up in the checks below. It has to outlive every string that borrows it.
    char foreign[] = "foreign text";
    PString borrowed;
    borrowed.Borrow(foreign);
    EXPECT_TRUE(borrowed.IsBorrowed());
    EXPECT_EQ(borrowed.String(), foreign);

    // A copy gets storage of its own, so it does not depend on how long the foreign text lives.
    PString copy(borrowed);
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_NE(copy.String(), foreign);

    PString moved(std::move(borrowed));
    EXPECT_TRUE(moved.IsBorrowed()) << "moving hands the borrowed pointer on";
    EXPECT_EQ(moved.String(), foreign);
    EXPECT_TRUE(borrowed.IsEmpty());

    // The append needs room and writes a byte, so the string first takes its own copy and stops
    // being borrowed.
    moved.AppendChar('!');
    EXPECT_STREQ(moved.String(), "foreign text!");
    EXPECT_STREQ(foreign, "foreign text") << "the borrowed text is untouched";
    EXPECT_FALSE(moved.IsBorrowed());

    PString cut;
    cut.Borrow(foreign);
    // Even a cut writes, because the new terminator goes at index 7. Done in place, it would
    // shorten the foreign text too.
    cut.RemoveLast(5);
    EXPECT_STREQ(cut.String(), "foreign");
    EXPECT_STREQ(foreign, "foreign text");
}

TEST(PString, MoveTakesOverAnOwnedBuffer)
{
    // 20 bytes exceed the 14 that fit inline, so there is a heap buffer to hand over.
    PString source(repeated('m', 20));
    const char* buffer = source.String();
    PString target;
    target = std::move(source);
    EXPECT_EQ(target.String(), buffer);
    EXPECT_TRUE(source.IsEmpty());
    // The source falls back to its empty inline state, so just one of the two strings owns the
    // buffer.
    EXPECT_TRUE(source.IsInline());
}

TEST(PString, AppendCharKeepsHeadroom)
{
    PString s(repeated('c', 14));
    ASSERT_TRUE(s.IsInline());
    s.AppendChar('+');
    // The new size is the old length plus 129: 14 + 129 = 143. That holds 142 bytes of text and
    // the terminator, so the loop below can fill it without another allocation.
    EXPECT_EQ(s.Capacity(), 143u);
    const char* buffer = s.String();
    while (s.Length() < 142)
        s.AppendChar('+');
    EXPECT_EQ(s.String(), buffer) << "appends stay in the buffer up to 142 bytes";
    // The 143rd byte no longer fits beside the terminator, so the buffer grows by the same rule
    // from the old length of 142.
    s.AppendChar('+');
    EXPECT_NE(s.String(), buffer);
    EXPECT_EQ(s.Capacity(), 142u + 129u);
}

TEST(PString, AppendWritesInPlaceButAppendStringReallocates)
{
    PString s(repeated('c', 14));
    s.AppendChar('d'); // heap buffer of 143 bytes, 15 used
    const char* buffer = s.String();
    s.Append("efg");
    EXPECT_EQ(s.String(), buffer);
    EXPECT_EQ(s.Capacity(), 143u);

    s.AppendString(PString("hij"));
    EXPECT_NE(s.String(), buffer);
    // The sum is 14 'c', 'd', "efg", "hij" and the terminator: 22 bytes. AppendString sizes the
    // buffer to the exact text, although the old one of 143 had room to spare.
    EXPECT_EQ(s.Capacity(), uint32(14 + 1 + 3 + 3 + 1));
    EXPECT_EQ(std::string(s.String()), repeated('c', 14) + "defghij");
}

TEST(PString, AppendOfItsOwnText)
{
    PString s("abc");
    // The argument is the string's own buffer. Its length must be known before the old terminator
    // is overwritten, or the copy would run on into the bytes it has just written.
    s.Append(s.String());
    EXPECT_STREQ(s.String(), "abcabc");
    s.Append(s.String()); // 12 bytes, still inline
    s.Append(s.String()); // 24 bytes: a new buffer while the old text is read
    EXPECT_EQ(std::string(s.String()), "abcabcabcabcabcabcabcabc");
}

TEST(PString, ConcatenationAlwaysUsesAnExactHeapBuffer)
{
    // Two bytes would fit inline, but the result still sits in a heap buffer of 2 + 1 = 3 bytes.
    const PString ab = PString("a").Concat(PString("b"));
    EXPECT_STREQ(ab.String(), "ab");
    EXPECT_EQ(ab.Capacity(), 3u);
    EXPECT_FALSE(ab.IsInline());

    // The exception is an empty result, which needs no buffer and stays inline.
    const PString empty = PString().Plus("");
    EXPECT_TRUE(empty.IsInline());
    EXPECT_STREQ(PString("x").PlusText("yz").String(), "xyz");
}

TEST(PString, CuttingOperations)
{
    EXPECT_STREQ(PString("abcdef").RemoveLast(2).String(), "abcd");
    // Cutting more than there is leaves an empty string, and so does cutting the first byte of an
    // empty one.
    EXPECT_STREQ(PString("abc").RemoveLast(5).String(), "");
    EXPECT_STREQ(PString("abc").RemoveFirstChar().String(), "bc");
    EXPECT_STREQ(PString("").RemoveFirstChar().String(), "");
    EXPECT_STREQ(PString("take.wav").DropSuffixLength(".wav").String(), "take");
    // The argument counts by its length alone: "ab" does not end with "long", yet four bytes are
    // to go and just two exist, so nothing is left. A null argument has length 0 and cuts nothing.
    EXPECT_STREQ(PString("ab").DropSuffixLength("long").String(), "");
    EXPECT_STREQ(PString("abc").DropSuffixLength(nullptr).String(), "abc");
    EXPECT_STREQ(PString("abcdef").WithoutLast(3).String(), "abc");
    EXPECT_STREQ(PString("abc").WithoutLast(3).String(), "");
}

TEST(PString, JoinPutsTheSeparatorAfterEveryItem)
{
    TArray<PString> items{PString("a"), PString("b")};
    // The last item gets a separator as well. What the string held before is replaced and not
    // extended, even when the array is empty.
    EXPECT_STREQ(PString().Join(items, ",").String(), "a,b,");
    EXPECT_STREQ(PString("old").Join(items, "").String(), "ab");
    EXPECT_STREQ(PString("old").Join(TArray<PString>(), ",").String(), "");
}

TEST(PString, Queries)
{
    const PString empty;
    const PString abc("abc");
    // Null counts as equal to an empty string but not to one with text.
    EXPECT_TRUE(empty.Equals(nullptr));
    EXPECT_FALSE(abc.Equals(nullptr));
    // An empty or null prefix or suffix does not match, so callers cannot treat it as trivially
    // true. ContainsString below differs: an empty needle is found.
    EXPECT_FALSE(abc.StartsWith(""));
    EXPECT_FALSE(abc.EndsWith(""));
    EXPECT_FALSE(abc.StartsWith(nullptr));
    EXPECT_TRUE(abc.StartsWith("ab"));
    EXPECT_TRUE(abc.EndsWith("bc"));
    EXPECT_FALSE(abc.HasPrefix(empty));
    EXPECT_TRUE(abc.StartsWithString(PString("AB"), false));
    EXPECT_FALSE(abc.StartsWithString(PString("AB"), true));
    EXPECT_TRUE(abc.EndsWithString(PString("BC"), false));
    EXPECT_TRUE(abc.ContainsString(PString("B"), false));
    EXPECT_TRUE(abc.ContainsString(empty, false));
    EXPECT_FALSE(abc.Contains(nullptr));
    // The search includes the terminator, so byte 0 is found.
    EXPECT_TRUE(abc.HasChar(0));
    EXPECT_FALSE(empty.ContainsChar('a', false));
    EXPECT_TRUE(abc.ContainsChar('B', false));
    EXPECT_FALSE(abc.ContainsChar('B', true));
    // An index out of range is clamped to the nearest character: 99 gives the last one and -4 the
    // first. In an empty string every index leads to the terminator.
    EXPECT_EQ(*abc.CharPtrAt(99), 'c');
    EXPECT_EQ(*abc.CharPtrAt(-4), 'a');
    EXPECT_EQ(empty.CharPtrAt(5), empty.String());
    // The second argument asks for case to matter. Ignoring it, "Kick0" and "kICK0" match and the
    // digits 1 and 2 differ, giving 5; otherwise 'K' and 'k' already differ, giving 0.
    EXPECT_EQ(PString("Kick01").CommonPrefixLength(PString("kICK02"), false), 5);
    EXPECT_EQ(PString("Kick01").CommonPrefixLength(PString("kICK02"), true), 0);
    EXPECT_TRUE(PString("abc").LessThan(PString("abd")));
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61). By plain bytes it sorts before 'a', but when
    // case is ignored it sorts after, as it does against upper-case letters. Sorted lists depend
    // on which of the two is used.
    EXPECT_TRUE(PString("_x").LessThan(PString("ax")));
    EXPECT_FALSE(PString("_x").LessThanIgnoreCase(PString("ax")));
    // With case, 'a' (97) comes after 'B' (66). Without it the order turns round, and the result
    // is exactly -1.
    EXPECT_GT(PString("a").Compare(PString("B"), true), 0);
    EXPECT_EQ(PString("a").Compare(PString("B"), false), -1);
}

TEST(PString, WideTextDropsALeadingByteOrderMark)
{
    const char16_t withMark[] = {0xFEFF, u'h', u'i', 0};
    PString fromWide(withMark);
    EXPECT_TRUE(fromWide.IsWide());
    // ToUTF8 converts the string itself and not a copy, so it is no longer wide afterwards.
    EXPECT_STREQ(fromWide.ToUTF8(), "hi");
    EXPECT_FALSE(fromWide.IsWide());

    // The byte-swapped mark is dropped too, but the units after it are taken as they stand and not
    // swapped.
    const char16_t reversedMark[] = {0xFFFE, u'o', u'k', 0};
    PString set;
    set.SetFromWide(reversedMark);
    EXPECT_STREQ(set.String(), "ok");

    // The two units handed over are the mark and 'h', so one character remains.
    PString counted(withMark, 2); // the mark is not counted
    EXPECT_STREQ(counted.ToUTF8(), "h");

    // The cast picks the wide constructor. Null gives a string that is wide and empty, and it can
    // be converted like any other.
    PString none(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(none.IsWide());
    EXPECT_STREQ(none.ToUTF8(), "");
}

TEST(PString, WideRoundTripGivesBackTheSameBytes)
{
    // The texts cover the empty string, a leading UTF-8 mark that must survive the trip,
    // characters of two, three and four bytes, and a text too long for the inline room. The
    // four-byte character becomes a surrogate pair, two units, in UTF-16.
    const char* texts[] = {"", "plain", "\xEF\xBB\xBF" "with a UTF-8 mark", "Gr\xC3\xBC\xC3\x9F\xE2\x99\xAF \xF0\x9F\x8E\xB8",
                           "a long text that certainly lives on the heap of the string"};
    for (const char* text : texts) {
        PString s(text);
        s.ToWide();
        EXPECT_TRUE(s.IsWide());
        EXPECT_STREQ(s.ToUTF8(), text);
    }
}

TEST(PString, InvalidUtf8BecomesReplacementCharacters)
{
    // The literal is in two pieces because 'b' is a hex digit and would otherwise be read as part
    // of the \xFF escape.
    PString s("a\xFF" "b");
    const char16_t* wide = s.ToWide();
    EXPECT_EQ(std::u16string(wide), u"a\uFFFDb");
}

TEST(PString, SetFromWideLeavesRoomForAppends)
{
    PString s;
    s.SetFromWide(u"\u00E9\u00E9"); // 2 units, 4 bytes of UTF-8
    // Skips the first two-byte character, so the source again overlaps the destination. Two bytes
    // remain, and the append makes it five.
    s.SetChars(s.String() + 2, -1); // a pointer into its own buffer
    EXPECT_STREQ(s.String(), "\xC3\xA9");
    s.Append("xyz");
    EXPECT_STREQ(s.String(), "\xC3\xA9xyz");
}

TEST(PString, FormatNeverTruncates)
{
    EXPECT_STREQ(PString::Format("%s-%03d", "take", 7).String(), "take-007");
    EXPECT_TRUE(PString::Format("%d", 42).IsInline());
    const std::string longText = repeated('z', 5000);
    const PString formatted = PString::Format("[%s]", longText.c_str());
    // 5000 bytes and the two brackets. A fixed formatting buffer of a smaller size would cut the
    // closing one off.
    EXPECT_EQ(formatted.Length(), 5002);
    EXPECT_EQ(std::string(formatted.String()), "[" + longText + "]");
    // The wide format drops its leading mark like other wide text. Its %s takes a narrow char
    // string here.
    EXPECT_STREQ(PString::FormatWide(u"\uFEFF%s=%d", "bars", 4).String(), "bars=4");
}

TEST(PString, CountAndTextConstructor)
{
    // Four bytes would fit inline, yet this constructor allocates exactly 4 + 1. With a count of 0
    // it stays inline, and a null text gives an empty string whatever the count.
    const PString s(4, "abcdef");
    EXPECT_STREQ(s.String(), "abcd");
    EXPECT_EQ(s.Capacity(), 5u);
    EXPECT_TRUE(PString(0, "abc").IsInline());
    EXPECT_STREQ(PString(3, nullptr).String(), "");
}

TEST(PString, IndexConstructor)
{
    const PString source("drum loop");
    // Index 5 is the 'l' of "loop". A negative index is clamped to 0, and an index equal to the
    // length of 9 gives an empty string.
    EXPECT_STREQ(PString(source, 5).String(), "loop");
    EXPECT_STREQ(PString(source, -3).String(), "drum loop");
    EXPECT_STREQ(PString(source, 9).String(), "");
    EXPECT_STREQ(PString32(source, 5).String(), "loop");
}

TEST(PStringVariants, CopyFromOwnKindKeepsTheCapacity)
{
    PString32 source(repeated('v', 31));
    source.AppendChar('w'); // heap of 32 bytes becomes 32 + 129
    const uint32 capacity = source.Capacity();
    const PString32 copy(source);
    // The copy takes over the spare room and not just the text: 32 bytes with their terminator
    // would need no more than 33. The copy still has a buffer of its own.
    EXPECT_EQ(copy.Capacity(), capacity);
    EXPECT_STREQ(copy.String(), source.String());
    EXPECT_NE(copy.String(), source.String());
}

TEST(PStringVariants, MoveTakesHeapAndCopiesBorrowed)
{
    PString heap(repeated('h', 40));
    const char* buffer = heap.String();
    // The heap buffer passes from a PString to a PString32 without copying, while the inline size
    // stays that of the new object.
    PString32 fromHeap(std::move(heap));
    EXPECT_EQ(fromHeap.String(), buffer);
    EXPECT_EQ(fromHeap.InlineSize(), 31);

    PString borrowed;
    borrowed.Borrow("short borrowed");
    // Moving into another variant copies a borrowed text, unlike the move between two PStrings,
    // which hands the pointer on. The 14 bytes fit inline.
    PString128 fromBorrowed(std::move(borrowed));
    EXPECT_FALSE(fromBorrowed.IsBorrowed());
    EXPECT_TRUE(fromBorrowed.IsInline());
    EXPECT_STREQ(fromBorrowed.String(), "short borrowed");

    PString64 target("x");
    // 70 bytes are beyond the 62 that a PString64 keeps inline, so the assignment moves a heap
    // buffer into a string that was inline.
    PString64 source(repeated('s', 70));
    target = std::move(source);
    EXPECT_EQ(target.InlineSize(), 63) << "the extra-block count belongs to the object";
    EXPECT_EQ(target.Length(), 70);
}

TEST(PStringVariants, NullWideTextIsAnEmptyWideString)
{
    // The variant's own constructor must treat null as PString does and still set up the larger
    // inline room.
    PString64 s(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(s.InlineSize(), 63);
    EXPECT_STREQ(s.ToUTF8(), "");
}

} // namespace
