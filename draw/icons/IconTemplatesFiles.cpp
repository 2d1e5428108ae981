// Icon table, third part: the program's logo, documents and tools, communication and
// navigation, and the storage devices of the drive list.
#include "draw/icons/IconTemplateParts.h"

namespace {

// Supplies the third stretch of the icon table, again as constant rows of code, SVG format text
// and placeholder order. Its rows are numbered after those of the controls and objects parts and
// searched after them, so a code already used there is answered from there. Two kinds of macro
// feed the rows: some are finished SVG elements that can follow a root opening directly, others
// are bare path data that a row has to wrap in a path of its own. Mixing the two up gives broken
// SVG without any compile error.
#define DOCUMENT_OUTLINE "<path d=\"M6 3h8l5 5v13H6z\"/><path d=\"M14 3v5h5\"/>"
// The folded corner as a triangle of its own, with its right angle at 15,7. The body's notch has
// its inner corner at 13.5,8.5, so a gap of 1.5 stays open on both sides. Both shapes have the
// same colour, and only this gap shows the fold.
#define DOCUMENT_FILLED_CORNER "<path d=\"M15 2.5l4.5 4.5H15z\"/>"
// Bare path data, not an element, because the even-odd rule works only within one path: 'flmu'
// appends the note to this outline so that it is cut out of the page. The pieces of the note may
// touch but not overlap, since an area covered by two of them would count as filled again. Its
// head, centred at 10,16.5 with radius 2.2, ends at x 12.2, exactly where the stem begins, and the
// flag starts at x 13.7, where the stem ends.
#define DOCUMENT_FILLED_BODY "M5 2.5h8.5v6h6v13H5z"
// The same loudspeaker as in the controls part, kept as a separate copy because a macro defined in
// one source file is not seen in another. 'mute' lays two waves and a diagonal from 3,3 to 21,21
// over it. Reshape both copies together, or the muted icon will no longer match the volume icons.
#define SPEAKER "<path d=\"M3.5 9.5h3.5l5-4v13l-5-4H3.5z\"/>"
// An arrow rising from y 15 to 3 out of an open tray. The controls part has an 'expo' row with the
// same drawing, and a search by code stops there; the row built from this macro is reached by
// index. A change made only here would therefore not show in icons looked up by code.
#define EXPORT_ARROW "<path d=\"M12 15V3M7.5 7.5L12 3l4.5 4.5M4 15v5h16v-5\"/>"
// A folder for the 32 box, from 3.5,6 to 28.5,26, with its tab on the left. The front is left
// empty below y 9.5 for the sign that each row adds: a plus centred at 16,17.5 or a star. The
// star's row uses a stroke of 2 instead of 2.4. The literal may be split in the middle of the path
// because the second half opens with a command letter.
#define FOLDER_32 "<path d=\"M3.5 8a2 2 0 0 1 2-2h7l3 3.5h11a2 2 0 0 1 2 2V24a2 2 0 0 1-2 2h-21" \
                  "a2 2 0 0 1-2-2z\"/>"
// Builds the whole SVG text of a row, root and closing tag included, so the row adds only its code
// and order 3. Both arguments must be string literals holding path data, since they are joined to
// the text around them by the compiler. In each use the arrow's tip stops 4 units short of the
// edge line: the left edge lies at x 4 and the tip at x 8.
#define TO_EDGE(edge, arrow) ICON_STROKE3(ICON_BOX24, "2") \
    "<path d=\"" edge "\"/><path d=\"" arrow "\"/>" ICON_END

} // namespace

// These strings are format text, so a percent sign meant for the SVG is doubled: the logo's
// "100%%" comes out as 100%. The logo has order 3 but uses only width and height; printf-style
// formatting ignores the colour values left over. 'clou' also occurs in the objects part, drawn
// for a 24 box, and a search by code finds that one, while this 32 box version is reached by
// index. Line widths are in box units: 2.4 in a 32 box is 7.5 percent of the width, 2 in a 24 box
// about 8.3.
const IconTemplate kIconTemplatesFiles[] = {
    // The logo keeps its own colours: only the size is filled in.
    {'Plmr', ICON_SVG "width=\"%d\" height=\"%d\" viewBox=\"0 0 64 64\">"
        // The rasteriser reads gradient ends as fractions of the shape only in percent.
        "<defs><linearGradient id=\"plimo\" x1=\"0%%\" y1=\"0%%\" x2=\"0%%\" y2=\"100%%\">"
        "<stop offset=\"0\" stop-color=\"#FFD21E\"/><stop offset=\"1\" stop-color=\"#E8261C\"/>"
        "</linearGradient></defs>"
        "<path fill=\"url(#plimo)\" fill-rule=\"evenodd\" d=\"M13 6h22a16 16 0 0 1 0 32H26v20H13z"
        "M26 18h9a4 4 0 0 1 0 8h-9z\"/>" ICON_END, 3},
    {'file', ICON_FILL3(ICON_BOX24)
        "<path d=\"" DOCUMENT_FILLED_BODY "\"/>" DOCUMENT_FILLED_CORNER ICON_END, 3},
    {'filO', ICON_STROKE3(ICON_BOX24, "2") DOCUMENT_OUTLINE ICON_END, 3},
    {'flmu', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"" DOCUMENT_FILLED_BODY
        "M10 14.3a2.2 2.2 0 1 0 0 4.4a2.2 2.2 0 1 0 0-4.4zM12.2 9.5h1.5v7h-1.5z"
        "M13.7 9.5l3 1.6v1.7l-3-1.4z\"/>" DOCUMENT_FILLED_CORNER ICON_END, 3},
    {'flmO', ICON_STROKE3(ICON_BOX24, "2")
        DOCUMENT_OUTLINE "<circle cx=\"10.5\" cy=\"16.5\" r=\"1.6\"/>"
        "<path d=\"M12.1 16.5V10.5l2.6 1.2\"/>" ICON_END, 3},
    {'expo', ICON_STROKE3(ICON_BOX24, "2") EXPORT_ARROW ICON_END, 3},
    {'expO', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M14 4h6v6M20 4l-9 9\"/>"
        "<path d=\"M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5\"/>" ICON_END, 3},
    {'ecan', ICON_STROKE3(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M5.6 5.6l12.8 12.8\"/>" ICON_END, 3},
    {'canv', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"4\" y=\"3\" width=\"16\" height=\"12\" rx=\"1\"/>"
        "<path d=\"M8 21l3-6M16 21l-3-6M12 15v3\"/>" ICON_END, 3},
    {'micr', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"9\" y=\"2.5\" width=\"6\" height=\"11.5\" rx=\"3\"/>"
        "<path d=\"M5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21M8.5 21h7\"/>" ICON_END, 3},
    {'insp', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M11 21H5V3h9l4 4v3\"/><circle cx=\"15\" cy=\"15\" r=\"3.5\"/>"
        "<path d=\"M17.6 17.6L21 21\"/>" ICON_END, 3},
    {'mech', ICON_STROKE3(ICON_BOX24, "1.6")
        "<path d=\"M12 4.8 12.92 2.24 16.24 3.17 15.71 5.83 17.09 6.91 19.55 5.75 21.25 8.75 "
        "18.99 10.26 19.2 12 21.76 12.92 20.83 16.24 18.17 15.71 17.09 17.09 18.25 19.55 "
        "15.25 21.25 13.74 18.99 12 19.2 11.08 21.76 7.76 20.83 8.29 18.17 6.91 17.09 4.45 "
        "18.25 2.75 15.25 5.01 13.74 4.8 12 2.24 11.08 3.17 7.76 5.83 8.29 6.91 6.91 5.75 "
        "4.45 8.75 2.75 10.26 5.01z\"/><circle cx=\"12\" cy=\"12\" r=\"3\"/>" ICON_END, 3},
    {'filt', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M3.5 4.5h17l-6.5 8V19l-4 2v-8.5z\"/>" ICON_END, 3},
    {'sear', ICON_STROKE3(ICON_BOX24, "2.2")
        "<circle cx=\"10.5\" cy=\"10.5\" r=\"6.5\"/><path d=\"M15.3 15.3L21 21\"/>" ICON_END, 3},
    {'stru', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"9\" y=\"3\" width=\"6\" height=\"5\" rx=\"1\"/>"
        "<rect x=\"3\" y=\"16\" width=\"6\" height=\"5\" rx=\"1\"/>"
        "<rect x=\"15\" y=\"16\" width=\"6\" height=\"5\" rx=\"1\"/>"
        "<path d=\"M12 8v4M6 16v-4h12v4\"/>" ICON_END, 3},
    {'mute', ICON_STROKE3(ICON_BOX24, "2")
        SPEAKER "<path d=\"M15.5 9a4.2 4.2 0 0 1 0 6M18.3 6.5a8 8 0 0 1 0 11M3 3l18 18\"/>"
        ICON_END, 3},
    {'folO', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M3 6.5A1.5 1.5 0 0 1 4.5 5h4.8l2 2.5h8.2A1.5 1.5 0 0 1 21 9v9.5"
        "A1.5 1.5 0 0 1 19.5 20h-15A1.5 1.5 0 0 1 3 18.5z\"/>" ICON_END, 3},
    {'copy', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"8.5\" y=\"8.5\" width=\"12\" height=\"12\" rx=\"1.5\"/>"
        "<path d=\"M15.5 8.5V5A1.5 1.5 0 0 0 14 3.5H5A1.5 1.5 0 0 0 3.5 5v9"
        "A1.5 1.5 0 0 0 5 15.5h3.5\"/>" ICON_END, 3},
    {'PLUS', ICON_FILL3(ICON_BOX16)
        "<path d=\"M6.5 2h3v4.5H14v3H9.5V14h-3V9.5H2v-3h4.5z\"/>" ICON_END, 3},
    {'CLOS', ICON_FILL3(ICON_BOX16)
        "<path d=\"M11.82 1.92 14.08 4.18 10.26 8 14.08 11.82 11.82 14.08 8 10.26 4.18 14.08 "
        "1.92 11.82 5.74 8 1.92 4.18 4.18 1.92 8 5.74z\"/>" ICON_END, 3},
    {'foru', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M3.5 4.5h11v8h-6l-3.5 3v-3H3.5z\"/>"
        "<path d=\"M17.5 8.5h3v8H19v3l-3.5-3h-5v-2\"/>" ICON_END, 3},
    {'mail', ICON_STROKE3(ICON_BOX24, "2")
        "<rect x=\"3\" y=\"5.5\" width=\"18\" height=\"13\" rx=\"1.5\"/>"
        "<path d=\"M3.5 6.5l8.5 7 8.5-7\"/>" ICON_END, 3},
    {'book', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M12 6.5C10 5 7 4.5 3 4.5v14c4 0 7 .5 9 2 2-1.5 5-2 9-2v-14c-4 0-7 .5-9 2z"
        "M12 6.5v14\"/>" ICON_END, 3},
    {'upda', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M19.5 12a7.5 7.5 0 1 1-2.2-5.3\"/><path d=\"M19.5 3.5V8H15\"/>"
        "<path d=\"M12 8.5v7M9 12.5l3 3 3-3\"/>" ICON_END, 3},
    {'peop', ICON_STROKE3(ICON_BOX24, "2")
        "<circle cx=\"9\" cy=\"8\" r=\"3.2\"/><path d=\"M3 20c0-3.4 2.7-5.8 6-5.8s6 2.4 6 5.8\"/>"
        "<path d=\"M15.5 4.9a3.2 3.2 0 0 1 0 6.2M17.5 14.5c2 .6 3.5 2.6 3.5 5.5\"/>" ICON_END, 3},
    {'shop', ICON_STROKE3(ICON_BOX24, "2")
        "<path d=\"M2.5 4h3l2.5 11h11l2-8H6.5\"/><circle cx=\"9.5\" cy=\"19.5\" r=\"1.5\"/>"
        "<circle cx=\"17.5\" cy=\"19.5\" r=\"1.5\"/>" ICON_END, 3},
    {'timr', ICON_STROKE3(ICON_BOX24, "2")
        "<circle cx=\"12\" cy=\"13.5\" r=\"7.5\"/>"
        "<path d=\"M10 2.5h4M12 2.5V6M12 13.5l3-3M18.5 6l1.5-1.5\"/>" ICON_END, 3},
    {'DL!!', ICON_FILL3(ICON_BOX16)
        "<path d=\"M6.2 1.5h3.6V7h3L8 12 3.2 7h3zM2 12.8h12v2H2z\"/>" ICON_END, 3},
    {'<lft', TO_EDGE("M4 5v14", "M20 12H8M12 8l-4 4 4 4"), 3},
    {'>rgh', TO_EDGE("M20 5v14", "M4 12h12M12 8l4 4-4 4"), 3},
    {'^up!', TO_EDGE("M5 4h14", "M12 20V8M8 12l4-4 4 4"), 3},
    {'vdwn', TO_EDGE("M5 20h14", "M12 4v12M8 12l4 4 4-4"), 3},
    {'disc', ICON_FILL3(ICON_BOX32)
        "<path fill-rule=\"evenodd\" d=\"M16 3a13 13 0 1 0 0 26a13 13 0 1 0 0-26z"
        "M16 12.5a3.5 3.5 0 1 1 0 7a3.5 3.5 0 1 1 0-7z\"/>" ICON_END, 3},
    {'memo', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"3\" y=\"9\" width=\"26\" height=\"12\" rx=\"1.5\"/>"
        "<path d=\"M7 13h4v4H7zM14 13h4v4h-4zM21 13h4v4h-4z\"/>"
        "<path d=\"M7 21v3M11 21v3M15 21v3M19 21v3M23 21v3\"/>" ICON_END, 3},
    {'ssdd', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"4\" y=\"7\" width=\"24\" height=\"18\" rx=\"2.5\"/>"
        "<rect x=\"9\" y=\"11\" width=\"8\" height=\"5\"/><path d=\"M9 20.5h14\"/>" ICON_END, 3},
    {'hdsk', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"3\" y=\"10\" width=\"26\" height=\"12\" rx=\"3\"/><path d=\"M7.5 16h9\"/>"
        "<circle cx=\"23.5\" cy=\"16\" r=\"0.9\" stroke-width=\"1.8\"/>" ICON_END, 3},
    {'clou', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M9.5 25a6 6 0 0 1-.6-12A8 8 0 0 1 24.3 12a6.4 6.4 0 0 1-.9 13z\"/>"
        ICON_END, 3},
    {'+fld', ICON_STROKE3(ICON_BOX32, "2.4")
        FOLDER_32 "<path d=\"M16 13.5v8M12 17.5h8\"/>" ICON_END, 3},
    {'*fld', ICON_STROKE3(ICON_BOX32, "2")
        FOLDER_32 "<path d=\"M16 12.7 17.41 16.26 21.23 16.5 18.28 18.94 19.23 22.65 16 20.6 "
        "12.77 22.65 13.72 18.94 10.77 16.5 14.59 16.26z\"/>" ICON_END, 3},
    {'sdca', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M10 3h10.5L26 8.5V27a2 2 0 0 1-2 2H10a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z\"/>"
        "<path d=\"M12.5 7v4.5M16 7v4.5M19.5 7v4.5\"/>" ICON_END, 3},
    {'dlta', ICON_FILL3(ICON_BOX32)
        "<path fill-rule=\"evenodd\" d=\"M16 3.5L29.5 27.5H2.5zM16 10.5L22.9 23.5H9.1z\"/>"
        ICON_END, 3},
    {'usbd', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"9\" y=\"12\" width=\"14\" height=\"17\" rx=\"2\"/>"
        "<path d=\"M11.5 12V4h9v8M14 7.5h1M17 7.5h1\"/>" ICON_END, 3},
    {'netf', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"6\" y=\"3\" width=\"20\" height=\"11\" rx=\"2\"/>"
        "<path d=\"M16 14v6M4 20h24M4 20v5M28 20v5M16 20v5\"/>"
        "<circle cx=\"21.5\" cy=\"8.5\" r=\"0.9\" stroke-width=\"1.8\"/>" ICON_END, 3},
    {'hds2', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"5\" y=\"3\" width=\"22\" height=\"26\" rx=\"2.5\"/>"
        "<circle cx=\"16\" cy=\"13\" r=\"6\"/>"
        "<circle cx=\"16\" cy=\"13\" r=\"0.8\" stroke-width=\"1.6\"/>"
        "<path d=\"M22 25l-4-7\"/>" ICON_END, 3},
    {'zipd', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"4\" y=\"4\" width=\"24\" height=\"24\" rx=\"2\"/>"
        "<path d=\"M10 4v8h12V4M11 18h10l-10 6h10\"/>" ICON_END, 3},
    {'usb2', ICON_STROKE3(ICON_BOX32, "2.2")
        "<path d=\"M16 25V5M13 8.5l3-4 3 4M16 21l-6-4v-4.5M16 17l6-3v-3.5\"/>"
        "<circle cx=\"10\" cy=\"11\" r=\"1.8\"/><path d=\"M20.5 7h3v3h-3z\"/>"
        "<circle cx=\"16\" cy=\"26.5\" r=\"2.2\"/>" ICON_END, 3},
    {'usbp', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M10 12V3h12v9M13.5 6.5h1.5M17 6.5h1.5\"/>"
        "<path d=\"M8 12h16v10a4 4 0 0 1-4 4h-8a4 4 0 0 1-4-4zM16 26v4\"/>" ICON_END, 3},
    {'flpy', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M4 4h20l4 4v20H4z\"/><path d=\"M10 4v8h11V4M17.5 6.5v3\"/>"
        "<rect x=\"8.5\" y=\"17\" width=\"15\" height=\"11\"/>" ICON_END, 3},
    {'dsc2', ICON_STROKE3(ICON_BOX32, "2.4")
        "<circle cx=\"16\" cy=\"16\" r=\"13\"/><circle cx=\"16\" cy=\"16\" r=\"3.5\"/>"
        "<path d=\"M8.5 13.5A8 8 0 0 1 13.5 8.5\"/>" ICON_END, 3},
};
// Has to follow the array, whose length is known only once its last row has been read.
const int32 kIconTemplatesFilesCount =
    int32(sizeof(kIconTemplatesFiles) / sizeof(kIconTemplatesFiles[0]));
