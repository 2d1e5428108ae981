// Icon table, first part: editing, window and playback controls, sound and file actions.
#include "draw/icons/IconTemplateParts.h"

namespace {

// Supplies the first stretch of the icon table: constant rows that pair a four-character code with
// SVG text whose size and colour are still printf-style placeholders. Nothing here runs. The table
// code numbers these rows from 0 and searches them ahead of the other parts, so a code that also
// occurs further on is found here first. Each string is joined at compile time from a root
// opening, shapes and a closing tag. The macros are spliced in as plain literals, so changing one
// changes each row that names it.
#define PIANO_KEYS \
    "<path d=\"M3 5h18v14H3zM4.5 6.5v11h15v-11z\"/>" \
    "<path d=\"M6.5 6.5h2v6.5h-2zM9.5 6.5h2v6.5h-2zM15.5 6.5h2v6.5h-2z\"/>" \
    "<path d=\"M7.1 13h0.8v4.5h-0.8zM10.1 13h0.8v4.5h-0.8zM13.1 6.5h0.8v11h-0.8z" \
    "M16.1 13h0.8v4.5h-0.8z\"/>"
// Needs a STROKE root, which supplies the colour, the empty fill and the round ends. The dot sets
// its own stroke width because the inherited 2 is too wide for so small a circle: with radius
// 0.675 and stroke 1.35 the inner edge falls at 0 and the outer one at 1.35, a closed disc. Change
// both numbers together, keeping the stroke twice the radius. The dot ends at y 8.95 and the
// stem's round cap begins at y 10, which leaves about one unit between them. The second part of
// the table defines the same text for its own row.
#define INFO_SIGN "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 11v6\"/>" \
                  "<circle cx=\"12\" cy=\"7.6\" r=\"0.675\" stroke-width=\"1.35\"/>"
// The loudspeaker alone, closed at x 12 and symmetrical about y 12. It ends there so that a row
// can put its own sign to the right, from x 15.5 on: one wave for 'volm', two for 'volu', three
// for 'vol!' and a cross for 'volo'. With a stroke of 2 the outline reaches x 13, so a sign moved
// much further left would run into it. The waves share the centre line: the inner one goes from y
// 9 to 15, the next from 6.5 to 17.5. The third part of the table repeats this text for 'mute'.
#define SPEAKER "<path d=\"M3.5 9.5h3.5l5-4v13l-5-4H3.5z\"/>"

} // namespace

// The last number of a row names its placeholder order and must agree with the root macro. Order 0
// given 255, 128, 0, 24, 24 yields #FF8000 with height and width 24; read in order 3, the same
// values would become a size of 255 by 128. 'live' has order 4 because its root takes the colour
// twice, for fill and for stroke, and its arcs switch the fill off again. Codes are
// case-sensitive. 'pian' stands here in both orders, and a search by code gives the order 3 row.
// Inserting a row shifts the index of each row after it, in later parts too.
const IconTemplate kIconTemplatesControls[] = {
    {'add!', ICON_STROKE0(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 8v8M8 12h8\"/>" ICON_END, 0},
    {'clea', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M9 5h11.5v14H9l-6-7z\"/><path d=\"M12 9l5 6M17 9l-5 6\"/>" ICON_END, 0},
    {'penc', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M4 20l1.2-4.8L16 4.4 19.6 8 8.8 18.8z\"/><path d=\"M13.8 6.6l3.6 3.6\"/>"
        ICON_END, 0},
    {'arrw', ICON_FILL0(ICON_BOX24)
        "<path d=\"M6 2.5v17l4.3-4.1 3 6.3 2.7-1.3-3-6.2h6z\"/>" ICON_END, 0},
    {'dbas', ICON_STROKE0(ICON_BOX24, "2")
        "<ellipse cx=\"12\" cy=\"6\" rx=\"7.5\" ry=\"3\"/>"
        "<path d=\"M4.5 6v12c0 1.7 3.4 3 7.5 3s7.5-1.3 7.5-3V6\"/>"
        "<path d=\"M4.5 12c0 1.7 3.4 3 7.5 3s7.5-1.3 7.5-3\"/>" ICON_END, 0},
    {'hear', ICON_FILL0(ICON_BOX24)
        "<path d=\"M12 20.5L4.2 12.8A4.7 4.7 0 0 1 12 6.6A4.7 4.7 0 0 1 19.8 12.8z\"/>"
        ICON_END, 0},
    {'coll', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M7 4l5 5 5-5M7 20l5-5 5 5\"/>" ICON_END, 0},
    {'expa', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M7 9l5-5 5 5M7 15l5 5 5-5\"/>" ICON_END, 0},
    {'powr', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M12 3v9\"/><path d=\"M7 6.2A8 8 0 1 0 17 6.2\"/>" ICON_END, 0},
    {'remo', ICON_STROKE0(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12h8\"/>" ICON_END, 0},
    {'rem!', ICON_FILL0(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 2.5a9.5 9.5 0 1 0 0 19a9.5 9.5 0 1 0 0-19z"
        "M7 10.9h10v2.2H7z\"/>" ICON_END, 0},
    {'clos', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M6 6l12 12M18 6L6 18\"/>" ICON_END, 0},
    {'zomo', ICON_STROKE0(ICON_BOX24, "2")
        "<circle cx=\"10.5\" cy=\"10.5\" r=\"6.5\"/><path d=\"M15.3 15.3L21 21M7.5 10.5h6\"/>"
        ICON_END, 0},
    {'zoom', ICON_STROKE0(ICON_BOX24, "2")
        "<circle cx=\"10.5\" cy=\"10.5\" r=\"6.5\"/>"
        "<path d=\"M15.3 15.3L21 21M7.5 10.5h6M10.5 7.5v6\"/>" ICON_END, 0},
    {'clsC', ICON_FILL0(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 2.5a9.5 9.5 0 1 0 0 19a9.5 9.5 0 1 0 0-19z"
        "M14.83 7.47 16.53 9.17 13.7 12 16.53 14.83 14.83 16.53 12 13.7 9.17 16.53 7.47 14.83 "
        "10.3 12 7.47 9.17 9.17 7.47 12 10.3z\"/>" ICON_END, 0},
    {'clsO', ICON_STROKE0(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M9 9l6 6M15 9l-6 6\"/>" ICON_END, 0},
    {'lokF', ICON_FILL0(ICON_BOX24)
        "<rect x=\"4.5\" y=\"10\" width=\"15\" height=\"11\" rx=\"2\"/>"
        "<path d=\"M7.5 10V7.5a4.5 4.5 0 0 1 9 0V10h-2.2V7.5a2.3 2.3 0 0 0-4.6 0V10z\"/>"
        ICON_END, 0},
    {'phi_', ICON_STROKE3(ICON_BOX24, "2")
        "<ellipse cx=\"12\" cy=\"12\" rx=\"6.5\" ry=\"5\"/><path d=\"M12 3v18\"/>" ICON_END, 3},
    {'pian', ICON_FILL3(ICON_BOX24) PIANO_KEYS ICON_END, 3},
    {'play', ICON_FILL0(ICON_BOX24) "<path d=\"M7 4.5v15l12-7.5z\"/>" ICON_END, 0},
    {'plaF', ICON_FILL0(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z"
        "M10 7.5v9l7-4.5z\"/>" ICON_END, 0},
    {'plaO', ICON_FILL0(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z"
        "M12 4a8 8 0 1 1 0 16a8 8 0 1 1 0-16z\"/><path d=\"M10 8v8l6.2-4z\"/>" ICON_END, 0},
    {'knob', ICON_STROKE0(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"12.5\" r=\"5\"/><path d=\"M12 12.5L9.2 9.7\"/>"
        "<path d=\"M5.3 19.2A9.5 9.5 0 1 1 18.7 19.2\"/>" ICON_END, 0},
    {'pow2', ICON_STROKE0(ICON_BOX24, "2")
        "<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" rx=\"4\"/>"
        "<path d=\"M12 7v5M8.8 9.2a4.5 4.5 0 1 0 6.4 0\"/>" ICON_END, 0},
    {'slid', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M3 12h5M12 12h9\"/><rect x=\"8\" y=\"7.5\" width=\"4\" height=\"9\" rx=\"1\"/>"
        ICON_END, 0},
    {'sliq', ICON_STROKE0(ICON_BOX24, "2")
        "<path d=\"M6 3v18M12 3v18M18 3v18\"/>"
        "<path stroke-width=\"3.5\" d=\"M4.5 15h3M10.5 8h3M16.5 13h3\"/>" ICON_END, 0},
    {'mini', ICON_STROKE0(ICON_BOX24, "2") "<path d=\"M5 18h14\"/>" ICON_END, 0},
    {'maxi', ICON_STROKE0(ICON_BOX24, "2")
        "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"1\"/><path d=\"M4 8h16\"/>"
        ICON_END, 0},
    {'gear', ICON_FILL0(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 4.4 12.99 1.55 16.55 2.53 15.92 5.49 17.37 6.63 "
        "20.09 5.31 21.91 8.52 19.38 10.17 19.6 12 22.45 12.99 21.47 16.55 18.51 15.92 17.37 "
        "17.37 18.69 20.09 15.48 21.91 13.83 19.38 12 19.6 11.01 22.45 7.45 21.47 8.08 18.51 "
        "6.63 17.37 3.91 18.69 2.09 15.48 4.62 13.83 4.4 12 1.55 11.01 2.53 7.45 5.49 8.08 "
        "6.63 6.63 5.31 3.91 8.52 2.09 10.17 4.62zM12 8.8a3.2 3.2 0 1 0 0 6.4a3.2 3.2 0 1 0 "
        "0-6.4z\"/>" ICON_END, 0},
    {'pian', ICON_FILL0(ICON_BOX24) PIANO_KEYS ICON_END, 0},
    {'pia2', ICON_STROKE0(ICON_BOX24, "2")
        "<rect x=\"3\" y=\"4\" width=\"18\" height=\"16\" rx=\"1.5\"/>"
        "<path d=\"M7.5 14v6M12 14v6M16.5 14v6\"/>"
        "<path stroke-width=\"3\" stroke-linecap=\"butt\" d=\"M7.5 4v10M12 4v10M16.5 4v10\"/>"
        ICON_END, 0},
    {'kno2', ICON_FILL0(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 3.5a8.5 8.5 0 1 0 0 17a8.5 8.5 0 1 0 0-17z"
        "M10.9 5.5h2.2v6.5h-2.2z\"/>" ICON_END, 0},
    {'equa', ICON_STROKE3(ICON_BOX24, "2.6")
        "<path d=\"M4.5 20v-6M9.5 20V7M14.5 20V4.5M19.5 20v-9\"/>" ICON_END, 3},
    {'plus', ICON_STROKE3(ICON_BOX24, "2") "<path d=\"M12 5v14M5 12h14\"/>" ICON_END, 3},
    {'note', ICON_FILL3(ICON_BOX24)
        "<ellipse cx=\"8.5\" cy=\"17.5\" rx=\"3.8\" ry=\"2.9\" transform=\"rotate(-20 8.5 17.5)\"/>"
        "<path d=\"M10.6 17.2V3h2.2c0.4 2.8 5.4 3.4 5.4 8.2-1.3-2-3.2-3-5.4-3.2v9.2z\"/>"
        ICON_END, 3},
    {'prtl', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M14 3.5h5.5v17H14\"/><path d=\"M3.5 12H14M10 8l4 4-4 4\"/>" ICON_END, 3},
    {'(at)', ICON_STROKE3(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"12\" r=\"3.5\"/>"
        "<path d=\"M15.5 8.5v5a2.5 2.5 0 0 0 5 0V12a8.5 8.5 0 1 0-3.3 6.7\"/>" ICON_END, 3},
    {'vol!', ICON_STROKE3(ICON_BOX24, "2")
        SPEAKER "<path d=\"M15.5 9a4.2 4.2 0 0 1 0 6M18.3 6.5a8 8 0 0 1 0 11\"/>"
        "<path d=\"M21.5 4.5a12 12 0 0 1 0 15\"/>" ICON_END, 3},
    {'freq', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M2 12C3.5 3.5 5.5 3.5 7 12S10.5 20.5 12 12S15.5 3.5 17 12S20.5 20.5 22 12\"/>"
        ICON_END, 3},
    {'ampl', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M3 10.5v3M6 7.5v9M9 4v16M12 8.5v7M15 5.5v13M18 9v6M21 11v2\"/>" ICON_END, 3},
    {'hist', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M5.07 8A8 8 0 1 1 4 12\"/><path d=\"M4.6 3.8V8h4.2\"/>"
        "<path d=\"M12 7.5V12l3 2\"/>" ICON_END, 3},
    {'fold', ICON_FILL3(ICON_BOX24)
        "<path d=\"M2.5 6A1.5 1.5 0 0 1 4 4.5h5.2l2 2.5H20A1.5 1.5 0 0 1 21.5 8.5V18"
        "A1.5 1.5 0 0 1 20 19.5H4A1.5 1.5 0 0 1 2.5 18z\"/>" ICON_END, 3},
    {'fren', ICON_STROKE3(ICON_BOX24, "2")
        "<circle cx=\"9\" cy=\"8\" r=\"3.5\"/><path d=\"M3 20c0-3.6 2.7-6 6-6s6 2.4 6 6\"/>"
        "<path d=\"M18.5 8v6M15.5 11h6\"/>" ICON_END, 3},
    {'info', ICON_STROKE3(ICON_BOX24, "2") INFO_SIGN ICON_END, 3},
    {'dele', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M4 6.5h16M9.5 6.5V4h5v2.5M6 6.5l1 14h10l1-14M10 10.5v6.5M14 10.5v6.5\"/>"
        ICON_END, 3},
    {'del!', ICON_FILL3(ICON_BOX24)
        "<path d=\"M9 3h6v1.8h5.5V7h-17V4.8H9z\"/>"
        "<path fill-rule=\"evenodd\" d=\"M5 8.5h14l-1.2 12.5H6.2z"
        "M9 11v7.5h1.6V11zM13.4 11v7.5h1.6V11z\"/>"
        ICON_END, 3},
    {'volm', ICON_STROKE3(ICON_BOX24, "2")
        SPEAKER "<path d=\"M15.5 9a4.2 4.2 0 0 1 0 6\"/>" ICON_END, 3},
    {'volo', ICON_STROKE3(ICON_BOX24, "2")
        SPEAKER "<path d=\"M15.5 9.5l5 5M20.5 9.5l-5 5\"/>" ICON_END, 3},
    {'volu', ICON_STROKE3(ICON_BOX24, "2")
        SPEAKER "<path d=\"M15.5 9a4.2 4.2 0 0 1 0 6M18.3 6.5a8 8 0 0 1 0 11\"/>" ICON_END, 3},
    {'impo', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M12 3v12M7.5 10.5L12 15l4.5-4.5M4 15v5h16v-5\"/>" ICON_END, 3},
    {'expo', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M12 15V3M7.5 7.5L12 3l4.5 4.5M4 15v5h16v-5\"/>" ICON_END, 3},
    {'live', ICON_SVG "width=\"%d\" height=\"%d\" fill=" ICON_RGB " stroke=" ICON_RGB
        " stroke-width=\"2\" stroke-linecap=\"round\" viewBox=\"" ICON_BOX24 "\">"
        "<circle cx=\"12\" cy=\"12\" r=\"2.2\"/>"
        "<path fill=\"none\" d=\"M8.5 8a5.6 5.6 0 0 0 0 8M15.5 8a5.6 5.6 0 0 1 0 8"
        "M5.5 5a10 10 0 0 0 0 14M18.5 5a10 10 0 0 1 0 14\"/>" ICON_END, 4},
    {'timl', ICON_STROKE3(ICON_BOX24, "2")
        "<path stroke-width=\"3\" d=\"M3.5 6.5h8M7.5 12h10M4.5 17.5h6\"/>"
        "<path d=\"M14.5 3v18\"/>" ICON_END, 3},
    {'metr', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M9.2 3h5.6l4.2 18H5z\"/><path d=\"M6.5 16h11M12 16l5-10\"/>" ICON_END, 3},
    {'save', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M4 4h12l4 4v12H4z\"/><path d=\"M8 4v5h7V4M7 20v-6.5h10V20\"/>" ICON_END, 3},
    {'star', ICON_FILL3(ICON_BOX24)
        "<path d=\"M12 2.8 14.47 9.2 21.32 9.57 15.99 13.9 17.76 20.53 12 16.8 6.24 20.53 "
        "8.01 13.9 2.68 9.57 9.53 9.2z\"/>" ICON_END, 3},
    // Limit marks of the second slider: two dots at an end, one dot beside them.
    {'2DOT', ICON_FILL0(ICON_BOX24)
        "<circle cx=\"7\" cy=\"12\" r=\"3\"/><circle cx=\"17\" cy=\"12\" r=\"3\"/>" ICON_END, 0},
    {'1dot', ICON_FILL0(ICON_BOX24) "<circle cx=\"12\" cy=\"12\" r=\"3\"/>" ICON_END, 0},
    // The three accent levels of a note: one, two or three of three rising bars solid, the
    // rest faint.
    {'weak', ICON_FILL0(ICON_BOX24)
        "<rect x=\"2.5\" y=\"14\" width=\"5\" height=\"7\" rx=\"1\"/>"
        "<rect x=\"9.5\" y=\"9\" width=\"5\" height=\"12\" rx=\"1\" fill-opacity=\"0.3\"/>"
        "<rect x=\"16.5\" y=\"3\" width=\"5\" height=\"18\" rx=\"1\" fill-opacity=\"0.3\"/>"
        ICON_END, 0},
    {'medi', ICON_FILL0(ICON_BOX24)
        "<rect x=\"2.5\" y=\"14\" width=\"5\" height=\"7\" rx=\"1\"/>"
        "<rect x=\"9.5\" y=\"9\" width=\"5\" height=\"12\" rx=\"1\"/>"
        "<rect x=\"16.5\" y=\"3\" width=\"5\" height=\"18\" rx=\"1\" fill-opacity=\"0.3\"/>"
        ICON_END, 0},
    {'stro', ICON_FILL0(ICON_BOX24)
        "<rect x=\"2.5\" y=\"14\" width=\"5\" height=\"7\" rx=\"1\"/>"
        "<rect x=\"9.5\" y=\"9\" width=\"5\" height=\"12\" rx=\"1\"/>"
        "<rect x=\"16.5\" y=\"3\" width=\"5\" height=\"18\" rx=\"1\"/>"
        ICON_END, 0},
};
// The header declares the array without a bound, so other source files cannot take its size; that
// is why the count is exported beside it. Dividing by the size of one row turns bytes into rows,
// and a new row is counted with no number to update. The value is a compile-time constant and
// therefore in place before kParts copies it during start-up. Both names get external linkage from
// the extern declarations in the included header; a const without them would stay private to this
// source file.
const int32 kIconTemplatesControlsCount =
    int32(sizeof(kIconTemplatesControls) / sizeof(kIconTemplatesControls[0]));
