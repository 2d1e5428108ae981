// RichText: the text object of every label, button, list cell and message: a UTF-8 text
// with a font and a colour, optionally carrying inline markup (styles, sizes, fonts,
// colours, icons, registered bitmaps and elements, tab stops). It lays itself out into
// runs, measures, shortens itself with "..." and draws into a PBitmap.
//
// Not locked: a RichText belongs to the element that shows it and is used by one thread at
// a time (its window's thread, or the thread that owns the element while it lays out).
// Drawing holds the font manager's face lock for the whole text.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "core/PPoint.h"

class PBitmap;
class PFont;
class UIElement;

// Markup style bits of a run.
enum : uint8 {
    RICH_BOLD = 0x01,
    RICH_ITALIC = 0x02,
    RICH_UNDERLINE = 0x04,
    RICH_MEDIUM = 0x08,
    RICH_LIGHT = 0x10,
    RICH_CONDENSED = 0x20,
    RICH_BLACK = 0x40,
    RICH_THIN = 0x80,
};

// Run kinds.
enum : uint8 {
    RUN_TEXT = 0,
    RUN_TAB_STOP = 1,
    RUN_MOVE_TO_TAB = 2,
    RUN_ICON = 3,
    RUN_BITMAP = 4,
    RUN_ELEMENT = 5,
};

// A piece of one style on one line, or an object (icon, bitmap, element, tab stop).
struct TextRun {
    int32 x = 0;
    int32 y = 0; // the line's top; the stop number for the tab kinds
    int32 width = 0;
    int32 height = 0;
    int32 offset = 0; // byte range in the text (length 0 for objects)
    int32 length = 0;
    uint32 color = 0;       // 0: the text's colour
    float sizeFactor = 1.0f; // 1: the text font's size; > 0 multiplies it; -n: n points
    uint8 style = 0;
    uint8 kind = RUN_TEXT;
    bool newLine = false;
    bool spaceAfter = false;
    // The run continues the word of the run before it (an escaped '[' and the characters
    // around it), so a line is never broken between the two.
    bool joinsPrevious = false;
    int32 iconCode = 0;
    float iconScale = 1.0f;
    PBitmap* image = nullptr;     // not owned; a registered bitmap
    UIElement* element = nullptr; // not owned; a registered element
    float elementAlign = 0;       // negative: bottom-aligned, otherwise centred
    char fontName[36] = {};
    PFont* runFont = nullptr; // one reference; null in the plain layout
    int32 ascent = 0;
    int32 negDescent = 0;
    int32 leading = 0;
    int32 lineAscent = 0;
};

class RichText {
public:
    // font: one reference is taken (the default font when null).
    RichText(const char* text = nullptr, PFont* font = nullptr, uint32 color = 0xFF000000);
    RichText(const PString& text, PFont* font, uint32 color);
    RichText(const RichText& other);
    RichText& operator=(const RichText&) = delete;
    ~RichText();

    // Outside text (a file name, a tag value, a file's contents) made safe to show with
    // markup: every '[' becomes the escape "[[]", which draws, measures, wraps and
    // truncates exactly as that '[' does. Nothing else changes.
    static PString Escape(const char* text);
    // The tags that show a registered bitmap or element; text for any other address.
    static PString BitmapTag(const PBitmap* bitmap);
    static PString ElementTag(const UIElement* element, bool centred);

    const char* Text() const { return fText.String(); }
    const PString64& TextString() const { return fText; }
    void SetText(const char* text);
    void SetText(const PString& text);
    void SetFont(PFont* font);
    PFont* Font() const { return fFont; }
    void SetColor(uint32 color) { fColor = color; }
    uint32 Color() const { return fColor; }
    int32 FontExtraParam() const;
    void SetWrapWidth(int32 pixels);
    int32 WrapWidth() const { return fWrapWidth; }
    bool HasMarkup() const { return fHasMarkup; }

    void InvalidateLayout();
    void Measure(int32* width, int32* height);
    void MeasureWrapped(int32* width, int32* height) { Measure(width, height); }
    int32 Width();
    int32 Height();
    void Size(int32* width, int32* height);

    // Shortens the text with "..." to fit maxWidth, keeping its start (fromStart false)
    // or its end (fromStart true).
    void WrapToWidth(int32 maxWidth, bool fromStart, bool markupAware);
    void TruncateMarkup(int32 maxWidth, bool fromStart);

    // mode is accepted for the callers' sake; the text has one way of drawing.
    void Draw(PBitmap* bitmap, const PPoint& point, int32 mode = 1);

    const TArray<TextRun>& Runs() const { return fRuns; }
    const TextRun* RunAt(int32 byteIndex) const;

    void LayoutPlain();
    void Layout();

private:
    void RefreshFontSize();
    void releaseRunFonts();
    void setTextInternal(const char* text);
    void assignRunFonts();
    void measureRuns();
    void breakLines();
    void drawMarkup(PBitmap* bitmap, const PPoint& point);
    void drawPlain(PBitmap* bitmap, const PPoint& point);
    uint32 resolvedTextColor() const;

    PString64 fText;
    uint32 fColor = 0xFF000000;
    int32 fWrapWidth = 0;
    PFont* fFont = nullptr; // one reference
    float fLayoutSize = 0;
    bool fHasMarkup = false;
    bool fMarkupLaidOut = false;
    bool fPlainLaidOut = false;
    TArray<TextRun> fRuns;
    // 32 bits wide: a long file's contents measure beyond what 16 bits hold.
    int32 fMeasuredWidth = -1;
    int32 fMeasuredHeight = -1;
    int32 fLayoutWidth = 0;
    int32 fLayoutHeight = 0;
};
