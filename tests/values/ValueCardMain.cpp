// values_card: the note shapes at several sizes, with the shaded sides and with a border of
// their own, and bar-and-beat rulers at several zooms, signatures and label modes (a range
// highlighted, a song changing from 4/4 to 6/8), on one card written as a PNG to be looked
// at. Usage: values_card [out.png]
#include <cstdio>
#include <vector>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "tests/support/BitmapPNG.h"
#include "tests/values/FakeSong.h"
#include "ui/values/BarBeatRuler.h"
#include "ui/values/NoteShapes.h"

namespace {

// Fills one 900 by 640 bitmap from top to bottom and saves it, with no checks of its own. main
// runs the two drawing passes in order; each takes the y of its first row and returns the y below
// its last. The passes share one caption text. The ruler pass also narrows the card's clip
// rectangle and has to widen it again before anything else is drawn.
constexpr uint32 kPaper = 0xFF1F1F1F;
constexpr uint32 kInk = 0xFFE0E0E0;
constexpr uint32 kNoteFill = 0xFF3FA9F5;
constexpr uint32 kNoteBorder = 0xFFFFD24A;
constexpr float kCardWidth = 900;

using Shape = void (*)(PBitmap&, float, float, float, float, uint32, uint32);

struct NamedShape {
    const char* name;
    Shape shape;
};

void caption(PBitmap& card, RichText& text, float x, float y, const char* line)
{
    // One text object serves every caption, so its content is replaced each time; escaping keeps
    // characters in a name from being read as markup.
    text.SetText(RichText::Escape(line));
    text.Draw(&card, PPoint(x, y), 1);
}

// One row per shape: sizes from 3 x 2 to 80 x 20, shaded sides, then with a border.
float drawNoteShapes(PBitmap& card, RichText& text, float top)
{
    const NamedShape shapes[] = {{"DrawNoteRect", DrawNoteRect}, {"DrawNoteShapeArrow", DrawNoteShapeArrow},
        {"DrawNoteShapeBluntArrow", DrawNoteShapeBluntArrow}, {"DrawNoteShapeWidening", DrawNoteShapeWidening},
        {"DrawNoteDiamond", DrawNoteDiamond}};
    const float sizes[][2] = {{3, 2}, {3, 8}, {20, 5}, {20, 8}, {40, 12}, {80, 20}};
    for (const NamedShape& shape : shapes) {
        caption(card, text, 10, top, shape.name);
        float x = 200;
        for (const uint32 border : {uint32(0), kNoteBorder}) {
            for (const auto& size : sizes) {
                // A diamond gets its own height as free room on both sides: at 80 x 20 it starts
                // at x + 20 and moves x on by 80 + 40 + 12 = 132, where the other shapes move on
                // by 92.
                const float left = shape.shape == DrawNoteDiamond ? x + size[1] : x;
                // A border of 0 gives the shaded sides. The diamond is never passed 0; its first
                // group gets a dark blue border instead.
                shape.shape(card, left, top + 2, left + size[0], top + 2 + size[1], kNoteFill,
                    shape.shape == DrawNoteDiamond && border == 0 ? 0xFF0A4F80 : border);
                x += size[0] + (shape.shape == DrawNoteDiamond ? 2 * size[1] : 0) + 12;
            }
            x += 20;
        }
        top += 30;
    }
    return top;
}

float drawRulers(PBitmap& card, RichText& text, RichText& label, float top)
{
    struct Ruler {
        const char* name;
        float zoom;
        Signature signature;
        int32 first;
        int32 labelMode;
        int32 barsOnly;
        bool range;
    };
    // Rows are filled by position, so their order must match the fields of Ruler. With 13 rows
    // from y 170 the song ruler lands at 560 to 584; one more row still fits the 640 high card, a
    // second would not.
    const std::vector<Ruler> rulers = {
        {"4/4 zoom 64", 64, {4, 4}, 0, 2, 0, false},
        {"4/4 zoom 64, range", 64, {4, 4}, 0, 2, 0, true},
        {"4/4 zoom 64, bars only", 64, {4, 4}, 0, 2, 1, false},
        {"4/4 zoom 16", 16, {4, 4}, 0, 2, 0, false},
        {"4/4 zoom 8", 8, {4, 4}, 0, 2, 0, false},
        {"4/4 zoom 4", 4, {4, 4}, 0, 2, 0, false},
        {"4/4 zoom 2", 2, {4, 4}, 0, 2, 0, false},
        {"4/4 zoom 0.5", 0.5f, {4, 4}, 0, 2, 0, false},
        {"6/8 zoom 64", 64, {6, 8}, 0, 2, 0, false},
        {"4/4 from -512", 64, {4, 4}, -512, 2, 0, false},
        {"17/3 zoom 16", 16, {17, 3}, 0, 2, 0, false},
        {"beats zoom 20", 20, {4, 4}, 90 * 256, 0, 0, false},
        {"beats zoom 12", 12, {4, 4}, 90 * 256, 0, 0, false},
    };
    for (const Ruler& ruler : rulers) {
        caption(card, text, 10, top + 4, ruler.name);
        // As in an element's draw, the clip is the ruler's own rectangle.
        const PRect rect(200, top, kCardWidth - 10, top + 24);
        card.clip = rect;
        // The range ends follow the row's first position and are passed even where range is false;
        // in the one row that sets it they are 384 and 1536.
        DrawBarBeatRuler(card, rect, 0, 0, ruler.first, 256 * 400, ruler.zoom, ruler.range,
            ruler.first + 384, ruler.first + 1536, &label, ruler.labelMode, ruler.barsOnly,
            ruler.signature, 0);
        // Without this the next caption, at x 10, would be cut off by a clip that starts at 200.
        card.clip = card.Bounds();
        top += 30;
    }
    caption(card, text, 10, top + 4, "song 4/4 to 6/8, range");
    const PRect songRect(200, top, kCardWidth - 10, top + 24);
    card.clip = songRect;
    DrawSongBarBeatRuler(card, songRect, FakeSongTickToBarBeat, 6, 0, 0, 256 * 40, 48, true, 1792, 2560, &label, 2, 0);
    card.clip = card.Bounds();
    return top + 30;
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "values-card.png";
    FontManager::Get()->LoadBuiltinFont();
    PBitmap card(PRect(0, 0, kCardWidth, 640), 4);
    PBitmap::FillRect(card, card.Bounds(), 0, kPaper);
    RichText text("", nullptr, kInk);
    RichText label("1", nullptr, 0xFF000000);
    float top = drawNoteShapes(card, text, 10);
    top = drawRulers(card, text, label, top + 10);
    if (!WriteBitmapPNG(card, path)) {
        std::fprintf(stderr, "values_card: cannot write %s\n", path);
        return 1;
    }
    std::printf("%s\n", path);
    return 0;
}
