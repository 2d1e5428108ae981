// Icon table, second part: cloud and arrows, numbered badges, lists and their order,
// tools, check boxes and radio buttons.
#include "draw/icons/IconTemplateParts.h"

namespace {

// Supplies the second stretch of the icon table, numbered and searched between the controls and
// the files parts. All its rows have placeholder order 3: width, height, red, green, blue. The
// numbered badges are generated by two macros that combine a disc or a ring with the digit shapes
// of the shared header, and they rely on the even-odd rule to cut holes. The remaining rows are
// written out, with small macros for shapes that several of them need or that read better under a
// name.
#define CLOUD_24 "<path d=\"M7 18.5a4.5 4.5 0 0 1-.4-9A6 6 0 0 1 18.2 9a4.8 4.8 0 0 1-.7 9.5z\"/>"
// Matches the sign of the same name in the controls part, whose 'info' row is the one a search by
// code returns. Keep both texts equal, so that access by index and by code gives the same picture.
// The dot's stroke must stay twice its radius to close into a disc.
#define INFO_SIGN "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 11v6\"/>" \
                  "<circle cx=\"12\" cy=\"7.6\" r=\"0.675\" stroke-width=\"1.35\"/>"
// A full circle needs two half arcs, because an arc that ends at its own starting point draws
// nothing. Centre 10,10 and radius 8.5 take it from 1.5 to 18.5 in the 20 box.
#define DISC_20 "M10 1.5a8.5 8.5 0 1 0 0 17a8.5 8.5 0 1 0 0-17z"
// The disc with a second circle of radius 6.9 inside it, which leaves a band of 1.6, as wide as
// the bars of the digits. The digits fit the opening: their corner at 7.2,4.8 lies about 5.9 from
// the centre.
#define RING_20 DISC_20 "M10 3.1a6.9 6.9 0 1 1 0 13.8a6.9 6.9 0 1 1 0-13.8z"
// The digit follows the disc within one path, so a point in a bar is enclosed twice and becomes a
// hole. If two bars overlapped, the shared area would be enclosed three times and filled again.
// The argument must be a string literal of path data; the letter d inside the quoted text is not
// replaced by it.
#define FILLED_DIGIT(d) ICON_FILL3(ICON_BOX20) \
    "<path fill-rule=\"evenodd\" d=\"" DISC_20 d "\"/>" ICON_END
// Here the digit is a path of its own, drawn solid in the opening of the ring. It uses the default
// fill rule and is not cut out of anything, so the even-odd rule is needed for the ring alone.
#define OUTLINED_DIGIT(d) ICON_FILL3(ICON_BOX20) \
    "<path fill-rule=\"evenodd\" d=\"" RING_20 "\"/><path d=\"" d "\"/>" ICON_END
// Three lines starting at x 10, which leaves the left side for the arrowhead that a row adds. The
// two sorting icons draw their own lines, since theirs start at x 12 and differ in length.
#define LIST_LINES "<path d=\"M10 6h10M10 12h10M10 18h10\"/>"

} // namespace

const IconTemplate kIconTemplatesObjects[] = {
    {'clou', ICON_STROKE3(ICON_BOX24, "2") CLOUD_24 ICON_END, 3},
    {'clup', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M7.5 17.5H7a4.5 4.5 0 0 1-.4-9A6 6 0 0 1 18.2 8a4.8 4.8 0 0 1-1.7 9.5\"/>"
        "<path d=\"M12 21v-8.5M9 15.5l3-3 3 3\"/>" ICON_END, 3},
    {'cldn', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M7.5 17.5H7a4.5 4.5 0 0 1-.4-9A6 6 0 0 1 18.2 8a4.8 4.8 0 0 1-1.7 9.5\"/>"
        "<path d=\"M12 12v8.5M9 17.5l3 3 3-3\"/>" ICON_END, 3},
    {'warn', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 2.5L22.5 20.5H1.5z"
        "M10.9 8.5h2.2v6.5h-2.2zM10.9 16.3h2.2v2.2h-2.2z\"/>" ICON_END, 3},
    {'chck', ICON_STROKE3(ICON_BOX24, "2.4") "<path d=\"M4.5 12.5l5 5L20 7\"/>" ICON_END, 3},
    {'pick', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M13.5 6.5l4 4\"/><path d=\"M15.5 4.5l1.3-1.3a2 2 0 0 1 2.8 0l1.2 1.2"
        "a2 2 0 0 1 0 2.8L19.5 8.5\"/><path d=\"M15.5 8.5L6.5 17.5 3.5 20.5M12.5 5.5l6 6\"/>"
        ICON_END, 3},
    {'down', ICON_STROKE3(ICON_BOX24, "2") "<path d=\"M12 4v16M6 14l6 6 6-6\"/>" ICON_END, 3},
    {'up!!', ICON_STROKE3(ICON_BOX24, "2") "<path d=\"M12 20V4M6 10l6-6 6 6\"/>" ICON_END, 3},
    {'left', ICON_STROKE3(ICON_BOX24, "2") "<path d=\"M20 12H4M10 6l-6 6 6 6\"/>" ICON_END, 3},
    {'righ', ICON_STROKE3(ICON_BOX24, "2") "<path d=\"M4 12h16M14 6l6 6-6 6\"/>" ICON_END, 3},
    {'info', ICON_STROKE3(ICON_BOX24, "2") INFO_SIGN ICON_END, 3},
    {'dice', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"3.5\" y=\"3.5\" width=\"17\" height=\"17\" rx=\"3\"/>"
        "<circle cx=\"8\" cy=\"8\" r=\"0.75\" stroke-width=\"1.5\"/>"
        "<circle cx=\"16\" cy=\"8\" r=\"0.75\" stroke-width=\"1.5\"/>"
        "<circle cx=\"12\" cy=\"12\" r=\"0.75\" stroke-width=\"1.5\"/>"
        "<circle cx=\"8\" cy=\"16\" r=\"0.75\" stroke-width=\"1.5\"/>"
        "<circle cx=\"16\" cy=\"16\" r=\"0.75\" stroke-width=\"1.5\"/>"
        ICON_END, 3},
    {'fil0', FILLED_DIGIT(ICON_DIGIT_0), 3},
    {'fil1', FILLED_DIGIT(ICON_DIGIT_1), 3},
    {'fil2', FILLED_DIGIT(ICON_DIGIT_2), 3},
    {'fil3', FILLED_DIGIT(ICON_DIGIT_3), 3},
    {'fil4', FILLED_DIGIT(ICON_DIGIT_4), 3},
    {'fil5', FILLED_DIGIT(ICON_DIGIT_5), 3},
    {'fil6', FILLED_DIGIT(ICON_DIGIT_6), 3},
    {'fil7', FILLED_DIGIT(ICON_DIGIT_7), 3},
    {'fil8', FILLED_DIGIT(ICON_DIGIT_8), 3},
    {'fil9', FILLED_DIGIT(ICON_DIGIT_9), 3},
    {'out0', OUTLINED_DIGIT(ICON_DIGIT_0), 3},
    {'out1', OUTLINED_DIGIT(ICON_DIGIT_1), 3},
    {'out2', OUTLINED_DIGIT(ICON_DIGIT_2), 3},
    {'out3', OUTLINED_DIGIT(ICON_DIGIT_3), 3},
    {'out4', OUTLINED_DIGIT(ICON_DIGIT_4), 3},
    {'out5', OUTLINED_DIGIT(ICON_DIGIT_5), 3},
    {'out6', OUTLINED_DIGIT(ICON_DIGIT_6), 3},
    {'out7', OUTLINED_DIGIT(ICON_DIGIT_7), 3},
    {'out8', OUTLINED_DIGIT(ICON_DIGIT_8), 3},
    {'out9', OUTLINED_DIGIT(ICON_DIGIT_9), 3},
    {'menu', ICON_STROKE3(ICON_BOX24, "2") "<path d=\"M4 6h16M4 12h16M4 18h16\"/>" ICON_END, 3},
    {'circ', ICON_STROKE3(ICON_BOX24, "2") "<circle cx=\"12\" cy=\"12\" r=\"8\"/>" ICON_END, 3},
    {'lst<', ICON_STROKE3(ICON_BOX24, "2") LIST_LINES "<path d=\"M7 8l-4 4 4 4\"/>" ICON_END, 3},
    {'lst>', ICON_STROKE3(ICON_BOX24, "2") LIST_LINES "<path d=\"M3 8l4 4-4 4\"/>" ICON_END, 3},
    {'ls^v', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M12 6h4M12 12h6M12 18h8\"/><path d=\"M6 19V5M3 8l3-3 3 3\"/>" ICON_END, 3},
    {'lsv^', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M12 6h8M12 12h6M12 18h4\"/><path d=\"M6 5v14M3 16l3 3 3-3\"/>" ICON_END, 3},
    {'subd', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"3\" y=\"6\" width=\"18\" height=\"12\" rx=\"1\"/><path d=\"M9 6v12M15 6v12\"/>"
        ICON_END, 3},
    {'lst^', ICON_STROKE3(ICON_BOX24, "2") LIST_LINES "<path d=\"M3 14l3-3 3 3\"/>" ICON_END, 3},
    {'lstv', ICON_STROKE3(ICON_BOX24, "2") LIST_LINES "<path d=\"M3 10l3 3 3-3\"/>" ICON_END, 3},
    {'refr', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M19.5 12a7.5 7.5 0 1 1-2.2-5.3\"/><path d=\"M19.5 3.5v4.5H15\"/>" ICON_END,
        3},
    {'morv', ICON_STROKE3(ICON_BOX24, "3.2")
        "<circle cx=\"12\" cy=\"5\" r=\"0.95\" stroke-width=\"1.9\"/>"
        "<circle cx=\"12\" cy=\"12\" r=\"0.95\" stroke-width=\"1.9\"/>"
        "<circle cx=\"12\" cy=\"19\" r=\"0.95\" stroke-width=\"1.9\"/>" ICON_END, 3},
    {'morh', ICON_STROKE3(ICON_BOX24, "3.2")
        "<circle cx=\"5\" cy=\"12\" r=\"0.95\" stroke-width=\"1.9\"/>"
        "<circle cx=\"12\" cy=\"12\" r=\"0.95\" stroke-width=\"1.9\"/>"
        "<circle cx=\"19\" cy=\"12\" r=\"0.95\" stroke-width=\"1.9\"/>" ICON_END, 3},
    {'arr>', ICON_FILL3(ICON_BOX24) "<path d=\"M9 5.5l7.5 6.5L9 18.5z\"/>" ICON_END, 3},
    {'arr<', ICON_FILL3(ICON_BOX24) "<path d=\"M15 5.5L7.5 12l7.5 6.5z\"/>" ICON_END, 3},
    {'arr^', ICON_FILL3(ICON_BOX24) "<path d=\"M5.5 15L12 7.5l6.5 7.5z\"/>" ICON_END, 3},
    {'arrv', ICON_FILL3(ICON_BOX24) "<path d=\"M5.5 9L12 16.5 18.5 9z\"/>" ICON_END, 3},
    {'wren', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M14.8 3.3a5 5 0 0 0-5.3 6.9L3.8 15.9a1.9 1.9 0 0 0 2.7 2.7l5.7-5.7"
        "a5 5 0 0 0 6.9-5.3l-2.9 2.9-2.5-.6-.6-2.5z\"/>" ICON_END, 3},
    {'link', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M10 13.5a4 4 0 0 0 5.7.4l3-3a4 4 0 0 0-5.7-5.7l-1.4 1.4\"/>"
        "<path d=\"M14 10.5a4 4 0 0 0-5.7-.4l-3 3a4 4 0 0 0 5.7 5.7l1.4-1.4\"/>" ICON_END, 3},
    {'ref2', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M4.5 11A7.5 7.5 0 0 1 18 7.2M19.5 13A7.5 7.5 0 0 1 6 16.8\"/>"
        "<path d=\"M18.5 3v4.5H14M5.5 21v-4.5H10\"/>" ICON_END, 3},
    {'scri', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M8 7l-5 5 5 5M16 7l5 5-5 5M14 4l-4 16\"/>" ICON_END, 3},
    {'magn', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M5 3.5v8a7 7 0 0 0 14 0v-8h-4.5v8a2.5 2.5 0 0 1-5 0v-8z\"/>"
        "<path d=\"M5 8h4.5M14.5 8H19\"/>" ICON_END, 3},
    {'ch?F', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M6 3h12a3 3 0 0 1 3 3v12a3 3 0 0 1-3 3H6a3 3 0 0 1-3-3"
        "V6a3 3 0 0 1 3-3zM7 10.8v2.4h10v-2.4z\"/>" ICON_END, 3},
    {'ch1F', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M6 3h12a3 3 0 0 1 3 3v12a3 3 0 0 1-3 3H6a3 3 0 0 1-3-3"
        "V6a3 3 0 0 1 3-3zM7.65 11.35 10.27 13.97 16.32 7.48 18.08 9.12 10.33 17.43 5.95 13.05z"
        "\"/>" ICON_END, 3},
    {'ch1O', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"2.5\"/>"
        "<path d=\"M7.5 12l3 3 6-6.5\"/>" ICON_END, 3},
    {'ch0F', ICON_FILL3(ICON_BOX24)
        "<rect x=\"3\" y=\"3\" width=\"18\" height=\"18\" rx=\"3\"/>" ICON_END, 3},
    {'ch0O', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"2.5\"/>" ICON_END, 3},
    {'radO', ICON_STROKE3(ICON_BOX24, "2") "<circle cx=\"12\" cy=\"12\" r=\"8\"/>" ICON_END, 3},
    {'radi', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z"
        "M12 5a7 7 0 1 1 0 14a7 7 0 1 1 0-14z\"/><circle cx=\"12\" cy=\"12\" r=\"4\"/>"
        ICON_END, 3},
    {'add+', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M12 2.5a9.5 9.5 0 1 0 0 19a9.5 9.5 0 1 0 0-19z"
        "M10.9 7 13.1 7 13.1 10.9 17 10.9 17 13.1 13.1 13.1 13.1 17 10.9 17 10.9 13.1 7 13.1 "
        "7 10.9 10.9 10.9z\"/>" ICON_END, 3},
};
// Rows of the files and media parts are numbered from here on, so a changed count moves their
// indices.
const int32 kIconTemplatesObjectsCount =
    int32(sizeof(kIconTemplatesObjects) / sizeof(kIconTemplatesObjects[0]));
