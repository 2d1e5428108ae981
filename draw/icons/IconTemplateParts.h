// The parts of the built-in icon table in table order, and the pieces of SVG text their
// rows share: root openings with the placeholders of each parameter order, and digits.
#pragma once

#include "draw/IconTemplates.h"

extern const IconTemplate kIconTemplatesControls[];
extern const int32 kIconTemplatesControlsCount;
extern const IconTemplate kIconTemplatesObjects[];
extern const int32 kIconTemplatesObjectsCount;
extern const IconTemplate kIconTemplatesFiles[];
extern const int32 kIconTemplatesFilesCount;
extern const IconTemplate kIconTemplatesMedia[];
extern const int32 kIconTemplatesMediaCount;

// Root openings. The 0 forms take red, green, blue, height, width; the 3 forms width,
// height, red, green, blue. FILL icons are filled shapes; STROKE icons are outlines of the
// given width with round ends and corners. The colour sits on the root element, so every
// shape inherits it.
#define ICON_SVG "<svg xmlns=\"http://www.w3.org/2000/svg\" "
#define ICON_RGB "\"#%02X%02X%02X\""
#define ICON_STROKE_STYLE(width) \
    " fill=\"none\" stroke-width=\"" width "\" stroke-linecap=\"round\" stroke-linejoin=\"round\""
#define ICON_FILL0(box) \
    ICON_SVG "fill=" ICON_RGB " height=\"%d\" width=\"%d\" viewBox=\"" box "\">"
#define ICON_FILL3(box) \
    ICON_SVG "width=\"%d\" height=\"%d\" fill=" ICON_RGB " viewBox=\"" box "\">"
#define ICON_STROKE0(box, width) \
    ICON_SVG "stroke=" ICON_RGB " height=\"%d\" width=\"%d\"" ICON_STROKE_STYLE(width) \
             " viewBox=\"" box "\">"
#define ICON_STROKE3(box, width) \
    ICON_SVG "width=\"%d\" height=\"%d\" stroke=" ICON_RGB ICON_STROKE_STYLE(width) \
             " viewBox=\"" box "\">"
#define ICON_END "</svg>"
// A dot in an outline icon is a circle of radius w / 2 stroked w wide, which closes into a
// disc of radius w; a smaller circle under a wider stroke comes out hollow.

#define ICON_BOX16 "0 0 16 16"
#define ICON_BOX20 "0 0 20 20"
#define ICON_BOX24 "0 0 24 24"
#define ICON_BOX32 "0 0 32 32"

// Digits 0 to 9 as sets of non-overlapping bars in the middle of a 20 x 20 box, so that
// they can be cut out of a filled shape with the even-odd rule.
#define ICON_DIGIT_0 \
    "M7.2 4.8H12.8V6.4H7.2zM7.2 6.4H8.8V9.2H7.2zM11.2 6.4H12.8V9.2H11.2z" \
    "M7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2zM7.2 10.8H8.8V13.6H7.2z" \
    "M11.2 10.8H12.8V13.6H11.2zM7.2 13.6H12.8V15.2H7.2z"
#define ICON_DIGIT_1 \
    "M10.6 4.8H12.2V15.2H10.6zM8.2 6.8L10.6 4.8V6.9L9.2 8.1z"
#define ICON_DIGIT_2 \
    "M7.2 4.8H12.8V6.4H7.2zM11.2 6.4H12.8V9.2H11.2zM8.8 9.2H11.2V10.8H8.8z" \
    "M7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2zM7.2 10.8H8.8V13.6H7.2z" \
    "M7.2 13.6H12.8V15.2H7.2z"
#define ICON_DIGIT_3 \
    "M7.2 4.8H12.8V6.4H7.2zM11.2 6.4H12.8V9.2H11.2zM8.8 9.2H11.2V10.8H8.8z" \
    "M7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2zM11.2 10.8H12.8V13.6H11.2z" \
    "M7.2 13.6H12.8V15.2H7.2z"
#define ICON_DIGIT_4 \
    "M7.2 4.8H8.8V9.2H7.2zM11.2 4.8H12.8V9.2H11.2zM8.8 9.2H11.2V10.8H8.8z" \
    "M7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2zM11.2 10.8H12.8V15.2H11.2z"
#define ICON_DIGIT_5 \
    "M7.2 4.8H12.8V6.4H7.2zM7.2 6.4H8.8V9.2H7.2zM8.8 9.2H11.2V10.8H8.8z" \
    "M7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2zM11.2 10.8H12.8V13.6H11.2z" \
    "M7.2 13.6H12.8V15.2H7.2z"
#define ICON_DIGIT_6 \
    "M7.2 4.8H12.8V6.4H7.2zM7.2 6.4H8.8V9.2H7.2zM8.8 9.2H11.2V10.8H8.8z" \
    "M7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2zM7.2 10.8H8.8V13.6H7.2z" \
    "M11.2 10.8H12.8V13.6H11.2zM7.2 13.6H12.8V15.2H7.2z"
#define ICON_DIGIT_7 \
    "M7.2 4.8H12.8V6.4H7.2zM11.2 6.4H12.8V9.2H11.2zM11.2 9.2H12.8V10.8H11.2z" \
    "M11.2 10.8H12.8V15.2H11.2z"
#define ICON_DIGIT_8 \
    "M7.2 4.8H12.8V6.4H7.2zM7.2 6.4H8.8V9.2H7.2zM11.2 6.4H12.8V9.2H11.2z" \
    "M8.8 9.2H11.2V10.8H8.8zM7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2z" \
    "M7.2 10.8H8.8V13.6H7.2zM11.2 10.8H12.8V13.6H11.2zM7.2 13.6H12.8V15.2H7.2z"
#define ICON_DIGIT_9 \
    "M7.2 4.8H12.8V6.4H7.2zM7.2 6.4H8.8V9.2H7.2zM11.2 6.4H12.8V9.2H11.2z" \
    "M8.8 9.2H11.2V10.8H8.8zM7.2 9.2H8.8V10.8H7.2zM11.2 9.2H12.8V10.8H11.2z" \
    "M11.2 10.8H12.8V13.6H11.2zM7.2 13.6H12.8V15.2H7.2z"
