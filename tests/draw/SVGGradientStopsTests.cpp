// Gradients with a single colour stop: found as SDL_image's reader finds them, handed over with
// the stop doubled, and drawn in that stop's colour.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/SVGGradientStops.h"
#include "tests/support/TempFolder.h"

namespace {

// Checks the doubling of lone gradient stops twice, first on the text and then on the pixels. The
// table feeds drawings to DoubleLoneGradientStops and compares the whole returned string, so a
// copy has to stand directly behind its original and an empty string means that nothing was
// doubled. The second test renders a file with such a gradient through RenderSVGFileToBitmap and
// reads back the colour of a fill and of a stroke.
TEST(SVGGradientStops, LoneStopsAreDoubledAsTheReaderSeesThem)
{
    const std::string blue = "<stop offset=\"0.2\" stop-color=\"blue\"/>";
    // Left open, unlike the blue one: only the opening tag is copied, so the expected text has two
    // of them before a single end tag.
    const std::string red = "<stop offset=\"1\" stop-color=\"red\">";
    const struct {
        const char* name;
        std::string drawing;
        std::string expected; // empty: nothing to double
    } cases[] = {
        {"one stop", "<svg><radialGradient id=\"r\">" + blue + "</radialGradient></svg>",
            "<svg><radialGradient id=\"r\">" + blue + blue + "</radialGradient></svg>"},
        {"two stops", "<svg><linearGradient>" + blue + red + "</stop></linearGradient></svg>", ""},
        {"one stop in each of two gradients, then one left open",
            "<linearGradient>" + red + "</stop></linearGradient>< radialGradient\n>" + blue + "<linearGradient>" + blue,
            "<linearGradient>" + red + red + "</stop></linearGradient>< radialGradient\n>" + blue + blue + "<linearGradient>" + blue + blue},
        {"a stop outside its gradient still counts for it",
            "<linearGradient></linearGradient><g>" + blue + "</g>", "<linearGradient></linearGradient><g>" + blue + blue + "</g>"},
        {"a stop before any gradient, a gradient without stops", blue + "<linearGradient id=\"g\"/>", ""},
        {"'>' ends a tag even inside quotes", "<linearGradient id=\"a>b\">" + blue + "<stop x='>'/>", ""},
        {"no stop: a self-closed name, an end tag, a comment",
            "<linearGradient><stop/>" + blue + "</stop><!-- <stop> -->", "<linearGradient><stop/>" + blue + blue + "</stop><!-- <stop> -->"},
        {"the reader stops at a zero byte", std::string("<linearGradient>") + blue + std::string(1, '\0') + blue,
            "<linearGradient>" + blue + blue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleLoneGradientStops(c.drawing), c.expected) << c.name;
}

TEST(SVGGradientStops, AOneStopGradientPaintsItsColour)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "lone.svg";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is rendered.
    std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                           "<defs><linearGradient id=\"g\"><stop offset=\"0.5\" stop-color=\"#00FF00\"/></linearGradient></defs>"
                           "<rect x=\"0\" y=\"0\" width=\"10\" height=\"5\" fill=\"url(#g)\"/>"
                           "<rect x=\"0\" y=\"5\" width=\"10\" height=\"5\" fill=\"none\" stroke=\"url(#g)\"/></svg>";
    std::unique_ptr<PBitmap> bitmap = RenderSVGFileToBitmap(path.c_str(), 0, 10, 0);
    ASSERT_NE(bitmap, nullptr);
    // Row 2 lies inside the filled upper half; left, middle and right must agree because both
    // stops have one colour.
    for (int32 x : {0, 5, 9})
        EXPECT_EQ(bitmap->GetPixel(x, 2), 0xFF00FF00u) << x;
    // The stroke is one unit wide by default and centred on the edge at y = 10, so it covers only
    // half of row 9. The alpha is masked off and the colour alone compared.
    EXPECT_EQ(bitmap->GetPixel(5, 9) & 0xFFFFFF, 0x00FF00u);
}

} // namespace
