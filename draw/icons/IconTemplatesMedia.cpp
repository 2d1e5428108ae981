// Icon table, last part: transport controls, windows and views, pins and locks.
#include "draw/icons/IconTemplateParts.h"

namespace {

// Supplies the closing stretch of the icon table, constant rows whose indices come after those of
// the other parts. Being last in kParts, it is the one place where a row can be appended without
// moving the index of an existing icon. The shared shapes come as finished elements or as bare
// path data, and a row must wrap the latter itself.
#define REPEAT_LOOP "<path d=\"M3 7.5v-1a2 2 0 0 1 2-2h8M11 2.5l2 2-2 2" \
                    "M13 8.5v1a2 2 0 0 1-2 2H3M5 13.5l-2-2 2-2\"/>"
// Bare path data, symmetrical about x 16, to which each row adds the needle in the same path. The
// needle must start with an absolute M, because closing the outline returns the pen to 11,3.
#define PUSHPIN "M11 3h10v2l-2 1.5v7l4.5 4V20h-15v-2.5l4.5-4v-7L11 5z"
// The lock's case, whose top edge at y 10.5 is where a shackle starts. The closed shackle returns
// to that edge at x 16; the open one stops in the air at 15.7,6.
#define LOCK_BODY "<rect x=\"5\" y=\"10.5\" width=\"14\" height=\"10\" rx=\"2\"/>"

} // namespace

// 'lock' is the one row here in order 0, though 'unlo' beside it has order 3, so the two take
// their values in different sequences. Codes are always four characters, which is why 'pin ' ends
// in a space that a lookup must include.
const IconTemplate kIconTemplatesMedia[] = {
    {'PLAY', ICON_FILL3(ICON_BOX16) "<path d=\"M4 2.5v11l9.5-5.5z\"/>" ICON_END, 3},
    {'STOP', ICON_FILL3(ICON_BOX16)
        "<rect x=\"3\" y=\"3\" width=\"10\" height=\"10\" rx=\"1\"/>" ICON_END, 3},
    {'RECO', ICON_FILL3(ICON_BOX16) "<circle cx=\"8\" cy=\"8\" r=\"5.5\"/>" ICON_END, 3},
    {'REPE', ICON_STROKE3(ICON_BOX16, "1.5") REPEAT_LOOP ICON_END, 3},
    {'REP1', ICON_STROKE3(ICON_BOX16, "1.5")
        REPEAT_LOOP "<path stroke-width=\"1.3\" d=\"M7.3 7.1l1-.8v3.5\"/>" ICON_END, 3},
    {'SECT', ICON_STROKE3(ICON_BOX16, "1.5")
        "<path d=\"M4.5 3H2.5v10h2M11.5 3h2v10h-2\"/>"
        "<path stroke-width=\"3\" stroke-linecap=\"butt\" d=\"M5.5 8h5\"/>" ICON_END, 3},
    {'FORW', ICON_FILL3(ICON_BOX16) "<path d=\"M2.5 3v10l7-5zM11 3h2.5v10H11z\"/>" ICON_END, 3},
    {'BACK', ICON_FILL3(ICON_BOX16) "<path d=\"M2.5 3H5v10H2.5zM13.5 3v10l-7-5z\"/>" ICON_END,
        3},
    {'FFRW', ICON_FILL3(ICON_BOX16) "<path d=\"M1.5 3.5v9l6-4.5zM8 3.5v9l6-4.5z\"/>" ICON_END,
        3},
    {'FBCK', ICON_FILL3(ICON_BOX16) "<path d=\"M14.5 3.5v9l-6-4.5zM8 3.5v9L2 8z\"/>" ICON_END,
        3},
    {'SFRW', ICON_FILL3(ICON_BOX16) "<path d=\"M3 3h2v10H3zM7 3.5v9l6-4.5z\"/>" ICON_END, 3},
    {'SBCK', ICON_FILL3(ICON_BOX16) "<path d=\"M9 3.5v9L3 8zM11 3h2v10h-2z\"/>" ICON_END, 3},
    {'eye_', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M2.5 16S7.5 7 16 7s13.5 9 13.5 9-5 9-13.5 9S2.5 16 2.5 16z\"/>"
        "<circle cx=\"16\" cy=\"16\" r=\"4\"/>" ICON_END, 3},
    {'Wind', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"3.5\" y=\"5\" width=\"25\" height=\"22\" rx=\"2\"/><path d=\"M3.5 11h25\"/>"
        "<circle cx=\"7.5\" cy=\"8\" r=\"0.7\" stroke-width=\"1.4\"/>"
        "<circle cx=\"11\" cy=\"8\" r=\"0.7\" stroke-width=\"1.4\"/>" ICON_END, 3},
    {'Dash', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M4.5 22a11.5 11.5 0 1 1 23 0M16 22l5-7M4.5 26.5h23\"/>"
        "<path d=\"M16 10.5v2M9.2 13.2l1.4 1.4M22.8 13.2l-1.4 1.4\"/>" ICON_END, 3},
    {'Modl', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M16 3l11 6v14l-11 6-11-6V9z\"/><path d=\"M5 9l11 6 11-6M16 15v14\"/>"
        ICON_END, 3},
    {'Coll', ICON_STROKE3(ICON_BOX32, "2.4")
        "<rect x=\"4\" y=\"11\" width=\"24\" height=\"17\" rx=\"2\"/>"
        "<path d=\"M7 7h18M10 3.5h12\"/>" ICON_END, 3},
    {'Grid', ICON_STROKE3(ICON_BOX32, "2.2")
        "<rect x=\"4\" y=\"4\" width=\"24\" height=\"24\" rx=\"1.5\"/>"
        "<path d=\"M12 4v24M20 4v24M4 12h24M4 20h24\"/>" ICON_END, 3},
    {'move', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M16 3v26M3 16h26M12 7l4-4 4 4M12 25l4 4 4-4M7 12l-4 4 4 4M25 12l4 4-4 4\"/>"
        ICON_END, 3},
    {'docu', ICON_STROKE3(ICON_BOX32, "2.4")
        "<path d=\"M7 3h12l6 6v20H7z\"/><path d=\"M19 3v6h6M11.5 15h9M11.5 19.5h9M11.5 24h6\"/>"
        ICON_END, 3},
    {'pin ', ICON_FILL3(ICON_BOX32) "<path d=\"" PUSHPIN "M15 20h2l-1 9.5z\"/>" ICON_END, 3},
    {'pino', ICON_STROKE3(ICON_BOX32, "2.2") "<path d=\"" PUSHPIN "M16 20v9\"/>" ICON_END, 3},
    {'lock', ICON_STROKE0(ICON_BOX24, "2")
        LOCK_BODY "<path d=\"M8 10.5v-3a4 4 0 0 1 8 0v3\"/>" ICON_END, 0},
    // The lock badge's glyph: a closed lock, filled, with the keyhole cut out.
    {'kcol', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M7 10V7.5a5 5 0 0 1 10 0V10h1a2 2 0 0 1 2 2v7a2 2 0 0 1-2 2H6"
        "a2 2 0 0 1-2-2v-7a2 2 0 0 1 2-2zM9.2 10h5.6V7.5a2.8 2.8 0 0 0-5.6 0z"
        "M11 14v3h2v-3z\"/>" ICON_END, 3},
    // A ghost: a rounded head over a wavy hem, two eyes cut out.
    {'ghst', ICON_FILL3(ICON_BOX24)
        "<path fill-rule=\"evenodd\" d=\"M4 21V11a8 8 0 0 1 16 0v10l-2.7-2-2.6 2-2.7-2-2.7 2-2.6-2z"
        "M8.5 9.5h2v3h-2zM13.5 9.5h2v3h-2z\"/>" ICON_END, 3},
    // A flash of lightning.
    {'flsh', ICON_FILL3(ICON_BOX24) "<path d=\"M14 2L5 13.5h6L9.5 22 19 10h-6.2z\"/>" ICON_END, 3},
    {'unlo', ICON_STROKE3(ICON_BOX24, "2")
        LOCK_BODY "<path d=\"M8 10.5v-3a4 4 0 0 1 7.7-1.5\"/>" ICON_END, 3},
};
// Adding this to the counts of the earlier parts gives the length of the whole table.
const int32 kIconTemplatesMediaCount =
    int32(sizeof(kIconTemplatesMedia) / sizeof(kIconTemplatesMedia[0]));
