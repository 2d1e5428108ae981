// Outside text shown through rich text: the escape makes any text draw exactly its
// characters and measure, wrap and shorten like them; address tags reach only the bitmaps
// and elements the program registered.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "draw/RichTextObjects.h"

namespace {

// Each test holds one reference to a shared font, taken in SetUp and given back in TearDown. The
// expected sizes are built from its three metrics, so they follow the font instead of being fixed
// numbers.
class RichTextEscapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFont = SharedFonts()->GetFont("system", 0, 13, 0);
        ASSERT_NE(fFont, nullptr);
        fFont->GetHeight(&fAscent, &fNegDescent, &fLeading);
    }
    void TearDown() override { fFont->Release(); }

    // The characters drawn as plain text, line by line, with no markup read.
    std::unique_ptr<PBitmap> drawnCharacters(const std::string& text, int32 width, int32 height)
    {
        // This is the reference picture for the pixel comparisons: it goes straight to the font
        // manager, so nothing that RichText does can affect it.
        auto canvas = Canvas(width, height);
        FontManager* fonts = SharedFonts();
        EXPECT_TRUE(fonts->LockFaces());
        size_t start = 0;
        int32 line = 0;
        while (true) {
            const size_t end = text.find('\n', start);
            // For the last line end is npos, and passing it on takes the rest of the text;
            // otherwise end - start leaves the break itself out.
            const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
            fonts->DrawText(part.c_str(), int32(part.size()), fFont, float(width), float(height),
                0xFF000000, canvas.get(), 3, float(2 + line * (fAscent - fNegDescent + fLeading)));
            // The test comes after the drawing so that the last line, which has no break behind
            // it, is drawn too. "a\nb" draws twice, at y 2 and one line step below.
            if (end == std::string::npos)
                break;
            start = end + 1;
            ++line;
        }
        fonts->UnlockFaces();
        return canvas;
    }

    std::unique_ptr<PBitmap> drawnRichText(RichText& text, int32 width, int32 height)
    {
        // The fractional point must land on the same pixels as the whole 3 and 2 used in
        // drawnCharacters, so each comparison also checks that Draw drops the fractions. Rounding
        // 3.6 to 4 would shift the picture by one column.
        auto canvas = Canvas(width, height);
        text.Draw(canvas.get(), PPoint(3.6f, 2.2f));
        return canvas;
    }

    PFont* fFont = nullptr;
    int32 fAscent = 0;
    // Descent with its sign turned round: subtracting it adds the part below the baseline. With an
    // ascent of 12, a value of -3 and a leading of 2, one line step is 12 + 3 + 2 = 17.
    int32 fNegDescent = 0;
    int32 fLeading = 0;
};

// Joins count randomly picked pieces. Tags can also form across the joints: "[*2" followed by
// "]x[" reads "[*2]x[". The list must not be empty, since size() - 1 would then wrap round to a
// huge index.
std::string randomText(std::mt19937& random, const std::vector<std::string>& pieces, int32 count)
{
    std::string text;
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    for (int32 i = 0; i < count; ++i)
        text += pieces[pick(random)];
    return text;
}

// Any characters, markup look-alikes among them, on lines that are never empty.
const std::vector<std::string> kAnyPieces = {"a", "Z", "7", " ", "  ", "[", "]", "[[]", "[b]",
    "[/b]", "[0x41414141]", "[ui1234]", "[uc99]", "['warn']", "['AI!!':2]", "[C:FF0000]",
    "[c:00F10000]", "[/c]", "[*3]", "[=30]", "[/*]", "[D1]", "[T1]", "[F:Xolonium]", "[/f]",
    "[*2", "[C:12", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\t", "\nx", "]x["};

TEST_F(RichTextEscapeTest, EscapedTextDrawsAndMeasuresExactlyItsCharacters)
{
    // The fixed seed repeats the same texts on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int32> length(1, 12);
    for (int32 round = 0; round < 300; ++round) {
        // Lines are never empty: the two layouts differ there by design.
        const std::string raw = "a" + randomText(random, kAnyPieces, length(random));
        // The pieces bring in a break only as "\nx", and the text starts with "a", so even two
        // breaks in a row give the lines "a", "x", "x". A bare "\n" among the pieces would break
        // this.
        SCOPED_TRACE(raw);
        RichText escaped(RichText::Escape(raw.c_str()), fFont, 0xFF000000);

        // Starts at 1 because a text without a break is still one line. For "ab\nxyz" the loop
        // measures "ab" and counts to 2; the last line, "xyz", is measured after the loop.
        int32 lines = 1;
        int32 widest = 0;
        size_t start = 0;
        for (size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
            widest = std::max(widest, PlainWidth(raw.substr(start, end - start), fFont));
        widest = std::max(widest, PlainWidth(raw.substr(start), fFont));
        int32 width = 0;
        int32 height = 0;
        escaped.Measure(&width, &height);
        EXPECT_EQ(width, widest);
        // Leading lies between lines and not below the last one, so one is taken off. Two lines
        // with a step of 17 and a leading of 2 are 32 high.
        EXPECT_EQ(height, lines * (fAscent - fNegDescent + fLeading) - fLeading);

        // With the drawing starting at 3 and 2, this leaves five spare columns on the right and
        // four spare rows below, so stray pixels just outside the measured box are compared as
        // well.
        const int32 canvasWidth = widest + 8;
        const int32 canvasHeight = height + 6;
        EXPECT_TRUE(SamePixels(*drawnRichText(escaped, canvasWidth, canvasHeight),
            *drawnCharacters(raw, canvasWidth, canvasHeight)));
    }
}

// Characters that form no tag, so the raw text itself shows its characters.
const std::vector<std::string> kTagFreePieces = {"a", "e", "gh", "z", "q", " ", "  ", "[", "]",
    "[z", "q]", "\xC3\xA9", "wordy"};

// Single brackets can join up: "[", "[" and "]" give "[[]", which is the escape for one "[" and
// would draw as a single character. Such texts are thrown away and picked anew until none is left.
std::string tagFreeText(std::mt19937& random, int32 count)
{
    std::string text;
    do
        text = randomText(random, kTagFreePieces, count);
    while (text.find("[[]") != std::string::npos);
    return text;
}

// drawnCharacters breaks lines only at "\n", so it can't serve as the reference for wrapping. A
// second RichText on the raw text does, which works because that text forms no tag.
TEST_F(RichTextEscapeTest, EscapedTextWrapsLikeItsCharacters)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32> length(1, 30);
    std::uniform_int_distribution<int32> wrap(20, 160);
    for (int32 round = 0; round < 200; ++round) {
        const std::string raw = tagFreeText(random, length(random));
        const int32 wrapWidth = wrap(random);
        SCOPED_TRACE(testing::Message() << raw << " / " << wrapWidth);
        RichText plain(raw.c_str(), fFont, 0xFF000000);
        RichText escaped(RichText::Escape(raw.c_str()), fFont, 0xFF000000);
        // Both widths are set before measuring, because the wrap width changes the layout that
        // Measure reports.
        plain.SetWrapWidth(wrapWidth);
        escaped.SetWrapWidth(wrapWidth);
        int32 pw = 0, ph = 0, ew = 0, eh = 0;
        plain.Measure(&pw, &ph);
        escaped.Measure(&ew, &eh);
        EXPECT_EQ(ew, pw);
        EXPECT_EQ(eh, ph);
        // Both canvases take the plain text's size, so they stay comparable even if one of the
        // size expectations above has failed.
        EXPECT_TRUE(SamePixels(*drawnRichText(escaped, pw + 8, ph + 6),
            *drawnRichText(plain, pw + 8, ph + 6)));
    }
}

// Compares strings, not pixels: shortening the escaped text has to give the same as escaping the
// shortened text. "[[]" must therefore count as one character, as a cut inside it makes the
// strings differ.
TEST_F(RichTextEscapeTest, EscapedTextShortensLikeItsCharacters)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int32> length(2, 20);
    std::uniform_int_distribution<int32> widths(1, 120);
    for (int32 round = 0; round < 150; ++round) {
        // Both brackets present: the raw text is shortened by visible characters too.
        const std::string raw = tagFreeText(random, length(random)) + "]a[";
        // Widths go down to 1, less than most characters need, so the two texts also have to agree
        // when almost nothing fits.
        const int32 maxWidth = widths(random);
        for (bool markupAware : {false, true}) {
            for (bool fromStart : {false, true}) {
                SCOPED_TRACE(testing::Message() << raw << " / " << maxWidth << markupAware
                                                << fromStart);
                // WrapToWidth changes the text it is called on, so each of the four combinations
                // starts from new objects.
                RichText plain(raw.c_str(), fFont, 0xFF000000);
                RichText escaped(RichText::Escape(raw.c_str()), fFont, 0xFF000000);
                plain.WrapToWidth(maxWidth, fromStart, markupAware);
                escaped.WrapToWidth(maxWidth, fromStart, markupAware);
                EXPECT_STREQ(escaped.Text(), RichText::Escape(plain.Text()).String());
            }
        }
    }
}

// Each "[" becomes "[[]" and "]" stays as it is. Escaping is not repeatable: "[[]" turns into
// "[[][[]]", which draws the three characters "[[]", so a text must be escaped exactly once.
TEST_F(RichTextEscapeTest, EscapeChangesOnlyOpeningBrackets)
{
    const struct {
        const char* raw;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"plain ] text", "plain ] text"},
        {"[0x41414141]", "[[]0x41414141]"},
        {"[[]", "[[][[]]"},
        {"a[b]c", "a[[]b]c"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(RichText::Escape(c.raw).String(), c.escaped);
    }
    // A null pointer counts as an empty text.
    EXPECT_STREQ(RichText::Escape(nullptr).String(), "");
}

TEST_F(RichTextEscapeTest, AFileNameThatLooksLikeAnAddressDrawsAsCharacters)
{
    // Nothing is registered under this address, so the raw name has to come out as characters too,
    // not just the escaped one.
    const std::string name = "[0x41414141]";
    const int32 width = PlainWidth(name, fFont) + 8;
    const int32 height = fAscent - fNegDescent + 6;
    for (const PString& shown : {PString(name.c_str()), RichText::Escape(name.c_str())}) {
        SCOPED_TRACE(shown.String());
        RichText text(shown, fFont, 0xFF000000);
        text.Layout();
        for (const TextRun& run : text.Runs())
            EXPECT_EQ(run.kind, RUN_TEXT);
        EXPECT_EQ(text.Width(), PlainWidth(name, fFont));
        EXPECT_TRUE(SamePixels(*drawnRichText(text, width, height),
            *drawnCharacters(name, width, height)));
    }
}

// Registration matters at two moments: Layout decides by it whether the tag becomes a bitmap run
// or text, and Draw depends on it again for runs that already exist.
TEST_F(RichTextEscapeTest, RegisteredBitmapsDrawOnlyWhileRegistered)
{
    PBitmap swatch(PRect(0, 0, 6, 5), 4);
    // Opaque, with a green value of 0xC0. The check after drawing accepts 0xBF, which allows for
    // one step lost in blending.
    PBitmap::FillRect(swatch, swatch.Bounds(), 0, 0xFF00C000);
    const PString tag = RichText::BitmapTag(&swatch);

    RichText unknown(tag, fFont, 0xFF000000);
    unknown.Layout();
    EXPECT_EQ(unknown.Runs()[0].kind, RUN_TEXT);

    RichTextObjects::RegisterBitmap(&swatch);
    // The leading "x" puts the bitmap into run 1 and away from the left edge, so its x is tested
    // as well.
    RichText shown(PString("x").Concat(tag), fFont, 0xFF000000);
    shown.Layout();
    ASSERT_EQ(shown.Runs().Count(), 2);
    // Points into the run list, so it may be used only until the layout is invalidated further
    // down. Its position is still needed after the bitmap is unregistered.
    const TextRun& image = shown.Runs()[1];
    EXPECT_EQ(image.kind, RUN_BITMAP);
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 5);
    auto canvas = Canvas(40, 30);
    shown.Draw(canvas.get(), PPoint(0, 0));
    // Blended over the empty canvas by the bitmap's alpha.
    EXPECT_GE((canvas->GetPixel(image.x + 2, image.y + 2) >> 8) & 0xFF, 0xBFu);

    // A text laid out before the bitmap went away draws nothing of it.
    RichTextObjects::UnregisterBitmap(&swatch);
    // A new canvas, since the pixels of the first drawing would hide whether the second one drew
    // anything.
    auto after = Canvas(40, 30);
    shown.Draw(after.get(), PPoint(0, 0));
    EXPECT_EQ(after->GetPixel(image.x + 2, image.y + 2), 0u);
    // A new layout shows the tag as text.
    shown.InvalidateLayout();
    // The last run is checked because the tag stands at the end of the text, however many text
    // runs the layout makes of it.
    shown.Layout();
    EXPECT_EQ(shown.Runs()[shown.Runs().Count() - 1].kind, RUN_TEXT);
}

// Plays the part of a UI element. It records every move, so the tests can check both the positions
// and how often an element was placed.
struct FakeElement {
    PRect frame;
    std::vector<PPoint> moves;
    bool invalidated = false;
};

UIElement* asElement(FakeElement& fake)
{
    // The result serves only as an address to register and to put in a tag. It does not point to a
    // real UIElement and must not be used as one; the calls below cast it back first.
    return reinterpret_cast<UIElement*>(&fake);
}

RichTextElementCalls fakeCalls()
{
    RichTextElementCalls calls;
    // The frame gives the layout its size. moveTo doesn't change it, so the elements keep their
    // sizes through later layouts.
    calls.frame = [](UIElement* element) { return reinterpret_cast<FakeElement*>(element)->frame; };
    calls.moveTo = [](UIElement* element, const PPoint& point, bool invalidate) {
        auto* fake = reinterpret_cast<FakeElement*>(element);
        fake->moves.push_back(point);
        fake->invalidated = invalidate;
    };
    return calls;
}

TEST_F(RichTextEscapeTest, RegisteredElementsArePlacedThroughTheirCalls)
{
    FakeElement bottom{PRect(0, 0, 30, 40), {}, false};
    FakeElement centred{PRect(0, 0, 20, 8), {}, false};
    // Registered before the layout, as an unregistered tag would become text.
    RichTextObjects::RegisterElement(asElement(bottom), fakeCalls());
    RichTextObjects::RegisterElement(asElement(centred), fakeCalls());
    const PString text = PString("ab").Concat(RichText::ElementTag(asElement(bottom), false))
                             .Concat(RichText::ElementTag(asElement(centred), true));
    RichText shown(text, fFont, 0xFF000000);
    shown.Layout();
    ASSERT_EQ(shown.Runs().Count(), 3);
    const TextRun& b = shown.Runs()[1];
    const TextRun& c = shown.Runs()[2];
    EXPECT_EQ(b.kind, RUN_ELEMENT);
    EXPECT_EQ(b.width, 30);
    EXPECT_EQ(b.height, 40);
    EXPECT_EQ(c.width, 20);
    // The tall bottom-aligned element raises the line's ascent.
    EXPECT_EQ(b.lineAscent, 40 + b.negDescent);

    auto canvas = Canvas(100, 80);
    shown.Draw(canvas.get(), PPoint(10, 5));
    // One Draw places each element exactly once.
    ASSERT_EQ(bottom.moves.size(), 1u);
    ASSERT_EQ(centred.moves.size(), 1u);
    EXPECT_TRUE(bottom.invalidated);
    // The 40 pixels of the tall element are split at the baseline: with a descent of 3, 37 lie
    // above and 3 below.
    const int32 descent = -b.negDescent;
    // Its bottom on the descent line.
    EXPECT_FLOAT_EQ(bottom.moves[0].x, float(b.x + 10));
    // With those numbers y is 5 + 37 + 3 - 40 = 5, so the element's top is also the top of the
    // line.
    EXPECT_FLOAT_EQ(bottom.moves[0].y + 40, float(5 + b.lineAscent + descent));
    // Top of the run's own box, plus half the box height, minus half the element's height. With a
    // line ascent of 37, c.y of 0, an ascent of 12 and a descent of 3 this is 5 + 37 - 12 + 7 - 4
    // = 33.
    EXPECT_FLOAT_EQ(centred.moves[0].y,
        float(5 + c.lineAscent + c.y - c.ascent + ((c.ascent + descent) >> 1) - (8 >> 1)));

    // Both have to be unregistered before the test ends, since the registered addresses belong to
    // local variables.
    RichTextObjects::UnregisterElement(asElement(bottom));
    RichTextObjects::UnregisterElement(asElement(centred));
    shown.Draw(canvas.get(), PPoint(10, 5));
    // The old layout still has its element runs, yet drawing it no longer calls moveTo, so the
    // count stays at 1.
    EXPECT_EQ(bottom.moves.size(), 1u);
    shown.InvalidateLayout();
    shown.Layout();
    for (const TextRun& run : shown.Runs())
        EXPECT_EQ(run.kind, RUN_TEXT);
}

} // namespace
