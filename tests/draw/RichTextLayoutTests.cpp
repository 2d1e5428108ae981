// RichText layout: runs and their styles for every tag, lines and empty lines, tab stops,
// wrapping, sizes, colours, objects and the measuring cache.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "draw/UIColorManager.h"

namespace {

// Holds a size 12 font and its metrics for each test. Expected positions are worked out from these
// or from PlainWidth, so they don't depend on the exact font in use.
class RichTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFont = SharedFonts()->GetFont("system", 0, 12, 0);
        ASSERT_NE(fFont, nullptr);
        fFont->GetHeight(&fAscent, &fNegDescent, &fLeading);
    }
    void TearDown() override { fFont->Release(); }

    // The visible text runs as "text/style" pairs, objects as "<kind>".
    static std::string describe(RichText& text)
    {
        // Runs are separated by a blank, and "|" marks one that starts a line. A run that begins
        // with a blank therefore shows two: "[b]bold[/b] plain" gives "bold/1  plain".
        text.Layout();
        std::string out;
        for (const TextRun& run : text.Runs()) {
            if (!out.empty())
                out += ' ';
            if (run.newLine)
                out += '|';
            if (run.kind != RUN_TEXT) {
                out += "<" + std::to_string(run.kind) + ">";
                continue;
            }
            // Offsets count bytes of the full text, tags included: in "[b]x" the run for "x" has
            // offset 3.
            out += std::string(text.Text() + run.offset, size_t(run.length));
            if (run.style != 0)
                out += "/" + std::to_string(run.style);
        }
        return out;
    }

    // The distance from one line to the next. A text's height leaves out the last leading, so the
    // tests subtract fLeading from a multiple of this.
    int32 lineHeight() const { return fAscent - fNegDescent + fLeading; }

    PFont* fFont = nullptr;
    int32 fAscent = 0;
    int32 fNegDescent = 0;
    int32 fLeading = 0;
};

// Each style has its own counter and bit, and the letters work in either case. Because the
// counters are independent, tags may overlap: in "[b][i]x[/b]y[/i]" x has 1 + 2 = 3 and y keeps 2.
TEST_F(RichTextLayoutTest, StyleTagsSetAndCountTheirBits)
{
    const struct {
        const char* text;
        const char* runs;
    } cases[] = {
        {"[b]bold[/b] plain", "bold/1  plain"},
        {"[I]it[/i][u]un[/U][m]me[/m][l]li[/l]", "it/2 un/4 me/8 li/16"},
        {"[n]co[/n][k]bl[/k][t]th[/t]", "co/32 bl/64 th/128"},
        {"[b][i]x[/b]y[/i]", "x/3 y/2"},
        // Nested equal tags keep the style until the outermost closer.
        {"[b][b]x[/b]y[/b]z", "x/1 y/1 z"},
        // A closer without an opener only counts down; one later [/b] ends a later [b].
        {"[/b]x[b]y[/b]z", "x y/1 z"},
        // No tag: drawn as text, brackets included.
        {"[x] and [5]", "[x] and [5]"},
        {"a[b", "a[b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText text(c.text, fFont, 0xFF000000);
        EXPECT_EQ(describe(text), c.runs);
    }
}

// Checks the font each run ends up with, not just the run's style bits. "[*2]" multiplies the base
// size, 12 * 2 = 24, while "[=20]" sets the size itself; "[/=]" closes "[*0.5]" as well.
TEST_F(RichTextLayoutTest, RunFontsFollowStyleSizeAndName)
{
    const struct {
        const char* text;
        float size;
        uint32 style;
        const char* name;
    } cases[] = {
        {"[b]x[/b]", 12, P_FONT_BOLD, "system"},
        {"[m]x[/m]", 12, P_FONT_MEDIUM, "system"},
        {"[l]x[/l]", 12, P_FONT_LIGHT, "system"},
        {"[n]x[/n]", 12, P_FONT_CONDENSED, "system"},
        {"[k]x[/k]", 12, P_FONT_BLACK, "system"},
        {"[t]x[/t]", 12, P_FONT_THIN, "system"},
        {"[i][u]x[/u][/i]", 12, P_FONT_ITALIC | P_FONT_UNDERLINE, "system"},
        {"[*2]x[/*]", 24, 0, "system"},
        {"[*0.5]x[/=]", 6, 0, "system"},
        {"[=20]x[/=]", 20, 0, "system"},
        {"[F:Xolonium]x[/f]", 12, 0, "Xolonium"},
        // A name longer than the run's field is cut to 35 characters.
        {"[F:ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc]x", 12, 0,
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText text(c.text, fFont, 0xFF000000);
        text.Layout();
        // The table reads run 0 only, so the closing tags must not leave a second, empty run
        // behind.
        ASSERT_EQ(text.Runs().Count(), 1);
        const PFont* font = text.Runs()[0].runFont;
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->Size(), c.size);
        EXPECT_EQ(font->Style(), c.style);
        EXPECT_STREQ(font->Name().String(), c.name);
    }
}

TEST_F(RichTextLayoutTest, StacksPopBackToTheirOuterValues)
{
    RichText text("[*2]a[=8]b[/*]c[/=]d[/*]e[C:FF0000]f[c:00FF00]g[/c]h[/C]i[/c]j"
                  "[F:Xolonium]k[F:Roboto]l[/f]m[/f]n[/f]o",
        fFont, 0xFF000000);
    text.Layout();
    const struct {
        char letter;
        float factor;
        uint32 color;
        // With no tag open, the colour is 0 and the name is empty, although the text itself was
        // given a colour and a font.
        const char* name;
    } expected[] = {
        {'a', 2, 0, ""}, {'b', -8, 0, ""}, {'c', 2, 0, ""}, {'d', 1, 0, ""}, {'e', 1, 0, ""},
        {'f', 1, 0xFFFF0000, ""}, {'g', 1, 0xFF00FF00, ""}, {'h', 1, 0xFFFF0000, ""},
        {'i', 1, 0, ""}, {'j', 1, 0, ""}, {'k', 1, 0, "Xolonium"}, {'l', 1, 0, "Roboto"},
        {'m', 1, 0, "Xolonium"}, {'n', 1, 0, ""}, {'o', 1, 0, ""},
    };
    // Has to hold before the loop, which uses the run's index in the table as well.
    ASSERT_EQ(text.Runs().Count(), int32(std::size(expected)));
    for (int32 i = 0; i < text.Runs().Count(); ++i) {
        const TextRun& run = text.Runs()[i];
        SCOPED_TRACE(expected[i].letter);
        EXPECT_EQ(text.Text()[run.offset], expected[i].letter);
        EXPECT_FLOAT_EQ(run.sizeFactor, expected[i].factor);
        EXPECT_EQ(run.color, expected[i].color);
        EXPECT_STREQ(run.fontName, expected[i].name);
    }
}

TEST_F(RichTextLayoutTest, EqualRequestsShareOneFont)
{
    RichText text("[b]a[/b]b[b]c[/b]", fFont, 0xFF000000);
    text.Layout();
    ASSERT_EQ(text.Runs().Count(), 3);
    // Comparing pointers shows that the second bold run got the same font object, not an equal
    // copy. The run without a style uses the font the text was given.
    EXPECT_EQ(text.Runs()[0].runFont, text.Runs()[2].runFont);
    EXPECT_EQ(text.Runs()[1].runFont, fFont);
}

// 00F10000 is looked up in the colour manager, so the expected value is asked for there and
// follows the current colours. FF0000 is a colour by itself and only gets the alpha FF.
TEST_F(RichTextLayoutTest, ColourTokensResolveThroughTheColourManager)
{
    UIColorManager* colors = UIColorManager::Get();
    RichText token("[c:00F10000]x", fFont, 0xFF000000);
    token.Layout();
    EXPECT_EQ(token.Runs()[0].color, colors->GetColor(0x00F10000));
    RichText red("[c:FF0000]x", fFont, 0xFF000000);
    red.Layout();
    EXPECT_EQ(red.Runs()[0].color, 0xFFFF0000u);
}

// Line breaks depend on whether the text has markup. Without it, neighbouring breaks fall
// together; with it, each break counts, but "\r\n" and "\n\r" are one break each, so "\r\n\r\n"
// makes two.
TEST_F(RichTextLayoutTest, LineBreaksWithAndWithoutMarkup)
{
    const struct {
        const char* text;
        int32 lines;
    } cases[] = {
        {"a\n\nb", 2},          // plain: a run of breaks is one break
        {"[b]a[/b]\n\nb", 3},  // markup: the empty line keeps its height
        {"[b]a[/b]\r\nb", 2},  // "\r\n" is one break
        {"[b]a[/b]\n\rb", 2},
        {"[b]a[/b]\r\n\r\nb", 3},
        {"a\r\n\r\n\nb\n", 3}, // plain: the text after the last break is a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText text(c.text, fFont, 0xFF000000);
        int32 height = 0;
        // Either result pointer may be null when only the other size is wanted.
        text.Measure(nullptr, &height);
        EXPECT_EQ(height, c.lines * lineHeight() - fLeading);
    }
}

// The tallest ascent on the line becomes the line ascent of all its runs, so the small words sit
// lower instead of lining up at the top.
TEST_F(RichTextLayoutTest, RunsOfALineShareOneBaseline)
{
    RichText text("small [*2]BIG[/*] small", fFont, 0xFF000000);
    text.Layout();
    ASSERT_EQ(text.Runs().Count(), 3);
    const TextRun& big = text.Runs()[1];
    for (const TextRun& run : text.Runs())
        EXPECT_EQ(run.lineAscent, big.ascent);
    // Without a wrap width the blanks stay part of the runs, so each run starts exactly where the
    // widths before it end.
    EXPECT_EQ(text.Runs()[1].x, text.Runs()[0].width);
    EXPECT_EQ(text.Runs()[2].x, text.Runs()[0].width + big.width);
}

// "[d1]" stores the current x as stop 1, and "[t1]" moves to it. The first line sets the stop
// behind "{name}:", and the shorter "{x}:" is then followed by a jump to the same x.
TEST_F(RichTextLayoutTest, TabStopsAlignTextAcrossLines)
{
    RichText text("{name}:[d1] text\n{x}:[t1] text", fFont, 0xFF000000);
    text.Layout();
    const int32 stop = PlainWidth("{name}:", fFont);
    // Keeps the text runs only, in the order "{name}:", " text", "{x}:", " text", so other runs
    // can't shift the indexes. The pointers hold until the next layout.
    std::vector<const TextRun*> texts;
    for (const TextRun& run : text.Runs()) {
        if (run.kind == RUN_TEXT)
            texts.push_back(&run);
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1]->x, stop);
    EXPECT_EQ(texts[3]->x, stop);
    EXPECT_EQ(texts[3]->y, lineHeight());
}

// Stop 2 lies at the width of "ab", but the second line is already past it, so "[t2]" leaves x
// where it is and the texts don't overlap.
TEST_F(RichTextLayoutTest, MoveToATabStopNeverGoesLeft)
{
    RichText text("ab[d2]\nlonger text[t2]x", fFont, 0xFF000000);
    text.Layout();
    const TextRun& last = text.Runs()[text.Runs().Count() - 1];
    EXPECT_EQ(last.x, PlainWidth("longer text", fFont));
}

TEST_F(RichTextLayoutTest, WrappingPlacesWordsAndGaps)
{
    // When wrapping, the space between words comes from the font's ascent and not from the width
    // of a blank. An ascent of 12 gives 4.2, cut to 4.
    const int32 gap = int32(std::floor(float(fAscent) * 0.35f));
    {
        // Several spaces give one gap.
        RichText text("one    two", fFont, 0xFF000000);
        // Wide enough for everything to fit, yet any wrap width makes the layout split the text
        // into one run per word.
        text.SetWrapWidth(1000);
        text.Layout();
        ASSERT_EQ(text.Runs().Count(), 2);
        EXPECT_EQ(text.Runs()[1].x, PlainWidth("one", fFont) + gap);
        EXPECT_EQ(text.Runs()[1].y, 0);
    }
    {
        // A word wider than the wrap width stands alone on its line.
        RichText text("a Incomprehensibilities b", fFont, 0xFF000000);
        text.SetWrapWidth(100);
        // Guards the case itself: with a narrower font the word would fit and the checks below
        // would test something else.
        ASSERT_GT(PlainWidth("Incomprehensibilities", fFont), 100);
        text.Layout();
        ASSERT_EQ(text.Runs().Count(), 3);
        EXPECT_EQ(text.Runs()[0].y, 0);
        EXPECT_EQ(text.Runs()[1].y, lineHeight());
        EXPECT_EQ(text.Runs()[1].x, 0);
        EXPECT_EQ(text.Runs()[2].y, 2 * lineHeight());
        EXPECT_EQ(text.Height(), 3 * lineHeight() - fLeading);
    }
    {
        // Words fill a line up to the width.
        RichText text("aa bb cc dd", fFont, 0xFF000000);
        // Exactly as wide as two words and their gap, so this also shows that a line may be filled
        // to the very last pixel.
        const int32 two = PlainWidth("aa", fFont) + gap + PlainWidth("bb", fFont);
        text.SetWrapWidth(two);
        text.Layout();
        ASSERT_EQ(text.Runs().Count(), 4);
        EXPECT_EQ(text.Runs()[1].y, 0);
        EXPECT_EQ(text.Runs()[2].y, lineHeight());
        // A gap belongs between two words of one line; the first word of a new line starts at 0.
        EXPECT_EQ(text.Runs()[2].x, 0);
    }
}

TEST_F(RichTextLayoutTest, IconsTakeTheRunFontsHeight)
{
    // An icon is as wide as it is high unless a factor is given. The factor changes only the width
    // and the fraction is cut: a height of 15 with 1.5 gives 22.
    const int32 height = fAscent - fNegDescent;
    const struct {
        const char* text;
        int32 width;
        int32 height;
    } cases[] = {
        {"['warn'] Reset All", height, height},
        {"['warn':1.5]", int32(std::trunc(float(height) * 1.5f)), height},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText text(c.text, fFont, 0xFF000000);
        text.Layout();
        const TextRun& icon = text.Runs()[0];
        EXPECT_EQ(icon.kind, RUN_ICON);
        EXPECT_EQ(icon.iconCode, int32('warn'));
        EXPECT_EQ(icon.width, c.width);
        EXPECT_EQ(icon.height, c.height);
    }
    RichText twice("[*2]['AI!!'][/*]", fFont, 0xFF000000);
    twice.Layout();
    ASSERT_EQ(twice.Runs().Count(), 1);
    int32 bigAscent = 0;
    int32 bigNegDescent = 0;
    twice.Runs()[0].runFont->GetHeight(&bigAscent, &bigNegDescent, nullptr);
    EXPECT_EQ(twice.Runs()[0].height, bigAscent - bigNegDescent);
    // Allows two pixels, because the larger font has whole-number metrics of its own that need not
    // be exactly twice the small ones.
    EXPECT_GE(twice.Runs()[0].height, 2 * height - 2);
}

// Measure gives the size along the text, while Size swaps the two values for a font turned by 90
// degrees. With markup both return the same.
TEST_F(RichTextLayoutTest, SizeSwapsOnlyRotatedPlainText)
{
    PFont* turned = SharedFonts()->GetFont("system", 0, 12, 90);
    ASSERT_NE(turned, nullptr);
    RichText plain("Rotated", turned, 0xFF000000);
    int32 mw = 0, mh = 0, sw = 0, sh = 0;
    plain.Measure(&mw, &mh);
    plain.Size(&sw, &sh);
    EXPECT_EQ(sw, mh);
    EXPECT_EQ(sh, mw);
    RichText marked("[b]Rotated[/b]", turned, 0xFF000000);
    marked.Measure(&mw, &mh);
    marked.Size(&sw, &sh);
    EXPECT_EQ(sw, mw);
    EXPECT_EQ(sh, mh);
    // Not the fixture's font, so TearDown doesn't release it.
    turned->Release();
}

TEST_F(RichTextLayoutTest, LayoutIsCachedUntilTextFontOrWidthChange)
{
    RichText text("[b]cached[/b]", fFont, 0xFF000000);
    text.Layout();
    // The address of the first run serves as proof: if it is unchanged after the calls below, the
    // list was not built again. It must not be used once the text changes.
    const TextRun* runs = &text.Runs()[0];
    text.SetText("[b]cached[/b]");
    // Colour has no influence on positions, so changing it keeps the layout.
    text.SetColor(0xFFFF0000);
    text.Layout();
    EXPECT_EQ(&text.Runs()[0], runs); // no new layout, same storage
    const int32 before = text.Width();
    text.SetText("[b]cached, longer[/b]");
    // Width does the new layout by itself; no call to Layout is needed first.
    EXPECT_GT(text.Width(), before);
    // Narrower than either word, so the two words go on separate lines.
    text.SetWrapWidth(10);
    EXPECT_GT(text.Height(), lineHeight());
}

TEST_F(RichTextLayoutTest, CopiesTakeTextColourAndFont)
{
    RichText original("[b]copy[/b]", fFont, 0xFF123456);
    original.SetWrapWidth(5);
    RichText copy(original);
    EXPECT_STREQ(copy.Text(), "[b]copy[/b]");
    EXPECT_EQ(copy.Color(), 0xFF123456u);
    EXPECT_EQ(copy.Font(), fFont);
    // The wrap width of 5 is not taken over, so a copy that should wrap needs its own
    // SetWrapWidth.
    EXPECT_EQ(copy.WrapWidth(), 0);
    EXPECT_TRUE(copy.HasMarkup());
}

// "[*2" has no closing bracket, so nothing from there on is drawn, unlike "a[b" above, which is
// drawn whole. The lone "]" in front is an ordinary character.
TEST_F(RichTextLayoutTest, TextCutShortByTheEndEndsThere)
{
    RichText text("]abc[*2 and more", fFont, 0xFF000000);
    EXPECT_EQ(text.Width(), PlainWidth("]abc", fFont));
}

// In "ab[b]cd[/b]" the bytes 0 and 1 belong to the first run, 2 to 4 to the tag, and 5 and 6 to
// the second run. A result for a byte inside a tag can't be told from one for byte 0.
TEST_F(RichTextLayoutTest, RunAtFindsTheRunHoldingAByte)
{
    RichText text("ab[b]cd[/b]", fFont, 0xFF000000);
    text.Layout();
    EXPECT_EQ(text.RunAt(5)->offset, 5);
    EXPECT_EQ(text.RunAt(0)->offset, 0);
    EXPECT_EQ(text.RunAt(3)->offset, 0); // inside a tag: the first run
}

} // namespace
