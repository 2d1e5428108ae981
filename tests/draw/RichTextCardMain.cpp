// draw_rich_text_card: renders every markup tag, style, size form, font, colour, icon,
// object, tab stop, wrapping, shortening, escaped outside text and a few draw lists onto
// one card and writes it as a PNG, to be looked at. Usage: draw_rich_text_card [out.png]
#include <cstdio>
#include <vector>

#include <stb/stb_image_write.h>

#include "draw/DrawList.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/RichTextObjects.h"

namespace {

// Colours are written as alpha, red, green, blue, two hexadecimal digits each.
constexpr uint32 kPaper = 0xFFF4F1EA;
constexpr uint32 kInk = 0xFF1E2228;
constexpr uint32 kGuide = 0xFFD8D2C4;
constexpr float kColumnWidth = 390;

// A stand-in element: where rich text moves it is where the card paints it.
struct CardElement {
    PRect frame;
    uint32 color;
};

// The pointer never leads to a real UIElement; it is a CardElement in disguise and has to be cast
// back before use. These two functions may therefore be registered only for CardElement objects.
PRect elementFrame(UIElement* element)
{
    return reinterpret_cast<CardElement*>(element)->frame;
}

// The point is the new top left corner; the size is kept. Nothing is painted here, so the caller
// has to draw the element at its new place afterwards.
void moveElement(UIElement* element, const PPoint& point, bool /*invalidate*/)
{
    CardElement* card = reinterpret_cast<CardElement*>(element);
    const float width = card->frame.Width();
    const float height = card->frame.Height();
    card->frame = PRect(point.x, point.y, point.x + width, point.y + height);
}

class Card {
public:
    // Two columns of 390 with margins of 10 at the left, between them and at the right make 810
    // pixels.
    Card() : fBitmap(PRect(0, 0, 2 * kColumnWidth + 30, 1000), 4)
    {
        PBitmap::FillRect(fBitmap, fBitmap.Bounds(), 0, kPaper);
        fFont = FontManager::Get()->GetFont("system", 0, 14, 0);
    }
    // Gives back the reference obtained in the constructor.
    ~Card() { fFont->Release(); }

    PBitmap& Bitmap() { return fBitmap; }
    PFont* Font() { return fFont; }

    // A labelled line of rich text; returns the text's box.
    PRect Line(const char* label, const char* markup, int32 wrapWidth = 0)
    {
        RichText caption(label, smallFont(), 0xFF7A7060);
        caption.Draw(&fBitmap, PPoint(fX, fY));
        fY += float(caption.Height()) + 2;
        RichText text(markup, fFont, kInk);
        // Has to precede Size, since wrapping decides both width and height; 0 leaves the text
        // unwrapped.
        text.SetWrapWidth(wrapWidth);
        int32 width = 0;
        int32 height = 0;
        text.Size(&width, &height);
        const PRect box(fX, fY, fX + float(width), fY + float(height));
        // The frame is drawn one pixel outside the box so that it does not touch the glyphs. Empty
        // text gets no frame and no height, which lets a caption stand alone as a heading with
        // just the 10-pixel gap below it.
        if (width > 0)
            PBitmap::FrameRect(fBitmap, box.InsetByCopy(-1, -1), 0, kGuide);
        else
            height = 0;
        text.Draw(&fBitmap, PPoint(fX, fY));
        fY += float(height) + 10;
        return box;
    }

    void Shortened(const char* label, const char* markup, int32 width, bool fromStart,
        bool markupAware)
    {
        RichText text(markup, fFont, kInk);
        // Changes the markup held by the text, which Line then parses anew. What the card shows is
        // thus the shortened string itself, and a tag damaged by the cut would be visible.
        text.WrapToWidth(width, fromStart, markupAware);
        // A red mark at the allowed width, painted before the text and about where the line will
        // stand below its caption; shortened text should end to the left of it.
        PBitmap::FillRect(fBitmap, PRect(fX + float(width), fY + 14, fX + float(width) + 1,
                                       fY + 34), 0, 0xFFE05050);
        Line(label, text.Text());
    }

    void NextColumn()
    {
        // Moves from 10 to 410 and back to the top, so whatever is drawn next starts the second
        // column.
        fX += kColumnWidth + 10;
        fY = 10;
    }

    float X() const { return fX; }
    float Y() const { return fY; }
    void Skip(float pixels) { fY += pixels; }

private:
    PFont* smallFont()
    {
        // Fetched at the first call and kept for the whole run, which is why the destructor
        // releases only the other font.
        static PFont* small = FontManager::Get()->GetFont("system", 0, 10, 0);
        return small;
    }

    PBitmap fBitmap;
    PFont* fFont = nullptr;
    float fX = 10;
    float fY = 10;
};

void textPart(Card& card)
{
    // The words inside the tags name the look they should have, so the card can be judged without
    // knowing the markup. The same holds for most of the lines below.
    card.Line("styles", "[b]bold[/b] [i]italic[/i] [u]underline[/u] [m]medium[/m] [l]light[/l] "
                        "[n]condensed[/n] [k]black[/k] [t]thin[/t]");
    card.Line("nested and combined", "[b][i]bold italic[/i] bold[/b] [b][b]x[/b]y[/b]z");
    card.Line("size factors", "[*0.75]three quarter[/*] [*1.5]one and a half[/*] [*2]twice[/*]");
    // The last size is closed with the tag of the relative sizes; the word after it should be back
    // at normal size.
    card.Line("absolute sizes", "[=9]9 points[/=] [=20]20 points[/=] [=28]28[/*] plain");
    card.Line("fonts", "[F:Xolonium]Xolonium[/f] [F:Roboto]Roboto[/f] [F:systemcond]cond[/f]"
                       " [F:system+6]system+6[/f]");
    // The second group nests one colour in another, and the word after the inner closing tag
    // should be blue again. Eight digits carry alpha in front, so 80D02020 is half transparent.
    card.Line("colours", "[C:D02020]red[/c] [c:2080D0]blue [C:40A040]green[/C] blue[/c] "
                         "[C:80D02020]half red[/c] [c:00F10000]token");
    card.Line("icons", "['play'] Play ['gear'] [C:2080D0]['fold'] Folder[/c] ['info':1.5] wide "
                       "[*2]['hear'][/*] twice ['!sin'] ['warn'] Reset All");
    card.Line("icon sizes follow the run font", "[=9]['play'] 9[/=] ['play'] 14 [=24]['play'] 24[/=]");
    card.Line("no tags: shown as text", "[x] [5] [/x] [] [z:1] [b");
    card.Line("a tag cut short by the end ends the text", "]shown [*2 not shown");
    card.Line("tab stops", "{name}:[d1] text\n{x}:[t1] text\nlonger than the stop:[T1]x");
    card.Line("line breaks: markup keeps the empty line", "[b]one[/b]\n\nthree");
    card.Line("wrapping at 220 pixels",
        "Several words that [b]wrap[/b] at a narrow width, with    many spaces and a "
        "Incomprehensibilities word.",
        220);
    card.Shortened("shortened, keeping the start", "A long name of a sample file.wav", 160,
        false, false);
    card.Shortened("shortened, keeping the end", "A long name of a sample file.wav", 160, true,
        false);
    card.Shortened("shortened by visible characters", "[b]Bold[/b] and [C:D02020]red[/c] text",
        110, false, true);
    // These characters take two to four bytes each, so a cut at an arbitrary byte would leave a
    // broken one at the end.
    card.Shortened("UTF-8 never cut inside a character", "äöüßéèêñ€𝄞äöüßéèêñ", 100, false,
        false);
}

void outsideTextPart(Card& card)
{
    // Names as they may come from outside, full of things that look like addresses, styles,
    // colours, icons and sizes. After escaping they must appear letter for letter.
    const char* names[] = {"[0x41414141]", "[b]not bold[/b] [C:FF0000]not red",
        "['warn'] [uc1234] [[] [*3]big?"};
    for (const char* name : names) {
        // Kept in a variable because Line receives a bare pointer into the string.
        const PString escaped = RichText::Escape(name);
        card.Line("escaped outside text", escaped.String());
    }
    card.Line("unregistered address: text", "[0x41414141] [ui41414141]");
}

void objectPart(Card& card)
{
    PBitmap swatch(PRect(0, 0, 28, 14), 4);
    PBitmap::FillRect(swatch, swatch.Bounds(), 0, 0xFF3070C0);
    PBitmap::FillRect(swatch, PRect(4, 4, 24, 10), 0, 0xFFF0C040);
    // A bitmap tag refers to an object by address, and an address that was not registered is shown
    // as plain text. Registration must therefore come before the line is drawn.
    RichTextObjects::RegisterBitmap(&swatch);
    CardElement bottom{PRect(0, 0, 24, 30), 0xFF60A060};
    CardElement centred{PRect(0, 0, 40, 10), 0xFFC06060};
    RichTextElementCalls calls;
    calls.frame = elementFrame;
    calls.moveTo = moveElement;
    RichTextObjects::RegisterElement(reinterpret_cast<UIElement*>(&bottom), calls);
    RichTextObjects::RegisterElement(reinterpret_cast<UIElement*>(&centred), calls);

    const PString bitmapLine =
        PString("bitmap ").Concat(RichText::BitmapTag(&swatch)).Concat(PString(" on the line"));
    card.Line("registered bitmap", bitmapLine.String());
    const PString elementLine = PString("bottom ")
                                    .Concat(RichText::ElementTag(
                                        reinterpret_cast<UIElement*>(&bottom), false))
                                    .Concat(PString(" centred "))
                                    .Concat(RichText::ElementTag(
                                        reinterpret_cast<UIElement*>(&centred), true))
                                    .Concat(PString(" gj"));
    card.Line("registered elements (moved by the text, painted here)", elementLine.String());
    // Has to follow the line above: drawing the text is what moves the elements, and before that
    // both frames still sit at the origin.
    for (const CardElement* element : {&bottom, &centred})
        PBitmap::FillRect(card.Bitmap(), element->frame, 1, element->color);

    // The swatch and both elements are locals, so they are taken out of the registry before the
    // function ends; otherwise it would keep addresses of objects that no longer exist.
    RichTextObjects::UnregisterElement(reinterpret_cast<UIElement*>(&bottom));
    RichTextObjects::UnregisterElement(reinterpret_cast<UIElement*>(&centred));
    RichTextObjects::UnregisterBitmap(&swatch);
}

void fitPart(Card& card)
{
    card.Line("FitText into the red boxes", "");
    const float left = card.X();
    const float top = card.Y();
    // Three shapes of box: 150 x 60, a small 80 x 20, and a wide, low 230 x 32 where the height is
    // the tighter limit.
    const PRect boxes[] = {
        PRect(left, top, left + 150, top + 60),
        PRect(left + 160, top, left + 240, top + 20),
        PRect(left + 160, top + 28, left + 390, top + 60),
    };
    for (const PRect& box : boxes) {
        PFont* start = FontManager::Get()->GetFont("system", P_FONT_BOLD, 12, 0);
        RichText text("Fit me", start, kInk);
        // The text goes on using this font after the release, which relies on it holding a
        // reference of its own.
        start->Release();
        // The result is one more reference owned by the caller. The text is drawn after its
        // release, so the fitted font has to be held by the text as well.
        PFont* fitted = FontManager::Get()->FitText(text, box.Width(), box.Height());
        fitted->Release();
        PBitmap::FrameRect(card.Bitmap(), box, 0, 0xFFE05050);
        text.Draw(&card.Bitmap(), PPoint(box.left, box.top));
    }
    // The boxes were painted without Line, so the position is moved by hand: 60 pixels of boxes
    // and a gap of 10.
    card.Skip(70);
}

void drawListPart(Card& card)
{
    card.Line("draw lists: a button face, frames, bevel, corner pixels, gradient", "");
    const float left = card.X();
    const float top = card.Y();
    // Empty bounds serve as a placeholder; the items are placed relative to the bounds, which are
    // set just before drawing.
    DrawList button(PRect(0, 0, -1, -1));
    // Edges are given as pairs of offset and anchor. Offset 0 from the start and from the end on
    // both axes makes the face fill the 160 x 34 bounds whatever their size.
    button.AddItem(0, ANCHOR_START, 0, ANCHOR_START, 0, ANCHOR_END, 0, ANCHOR_END, 0xFF6A8CC8,
        0xFF2A4C88, 0, 1);
    button.AddTextItem(0, ANCHOR_CENTER, 0, ANCHOR_CENTER, 0xFFFFFFFF, "[b]Button[/b] face",
        card.Font(), 1);
    button.SetBounds(PRect(left, top, left + 160, top + 34));
    button.Draw(&card.Bitmap());

    DrawList shapes(PRect(0, 0, -1, -1));
    // The shapes stand side by side, 40 high and 10 apart: 0 to 40, 50 to 90, 100 to 140 and 150
    // to 210, all inside the 220 x 50 bounds set below.
    shapes.AddFrame(0, 0, 0, 0, 40, 0, 40, 0, 0x80D02020, 1);
    shapes.AddBevelFrame(50, 0, 0, 0, 90, 0, 40, 0, 0xFFFFFFFF, 0xFF606060, 0xFF404040,
        0xFFE0E0E0, 0);
    shapes.AddCornerPixels(100, 0, 0, 0, 140, 0, 40, 0, 0xFFD02020, 0xFF20D020, 0xFF2020D0,
        0xFF000000, 0);
    shapes.AddGradient(150, 0, 0, 0, 210, 0, 40, 0, 0xFF203040, 0xFFE0D0A0, 0,
        MakeAnchor(0, 127), 0, MakeAnchor(0, 127), 0, MakeAnchor(2, 127), 0, MakeAnchor(2, 127),
        0);
    shapes.AddLine(0, MakeAnchor(0, 4), 0, MakeAnchor(0, 4), 0, MakeAnchor(2, 4), 0,
        MakeAnchor(2, 4), 0xFF000000, 1);
    shapes.AddHLine(0, 0, 46, 0, 210, 0, 0xFF808080, 0);
    shapes.SetBounds(PRect(left + 170, top, left + 390, top + 50));
    shapes.Draw(&card.Bitmap());
    // Covers the taller of the two lists, 50 pixels, and a gap of 10.
    card.Skip(60);
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "draw_rich_text_card.png";
    FontManager* fonts = FontManager::Get();
    // The font must be loaded and the name "system" registered for it before a Card exists, since
    // its constructor already asks for "system".
    fonts->LoadBuiltinFont();
    fonts->RegisterFont("system", "Roboto");
    {
        // The inner block ends the card's life, and with it the font reference, before the program
        // reports success.
        Card card;
        textPart(card);
        card.NextColumn();
        outsideTextPart(card);
        objectPart(card);
        fitPart(card);
        drawListPart(card);

        PBitmap& bitmap = card.Bitmap();
        // stb writes bytes red, green, blue, alpha; the bitmap holds blue, green, red, alpha.
        std::vector<uint8> rgba(size_t(bitmap.ByteSize()));
        // Swaps the first and third byte of each pixel: 0xFFD02020 lies in memory as 20 20 D0 FF
        // and is written as D0 20 20 FF.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = bitmap.pixels[i + 2];
            rgba[i + 1] = bitmap.pixels[i + 1];
            rgba[i + 2] = bitmap.pixels[i];
            rgba[i + 3] = bitmap.pixels[i + 3];
        }
        // The row length of width x 4 bytes assumes rows without padding. The function returns 0
        // on failure, and the program then ends with 1 and does not print the path.
        if (!stbi_write_png(path, bitmap.width, bitmap.height, 4, rgba.data(), bitmap.width * 4)) {
            std::fprintf(stderr, "draw_rich_text_card: cannot write %s\n", path);
            return 1;
        }
    }
    std::printf("%s\n", path);
    return 0;
}
