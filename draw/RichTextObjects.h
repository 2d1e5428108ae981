// The bitmaps and elements that rich text may show by address ([0xHEX], [uiHEX], [ucHEX]).
// An address tag names something only while the program has it registered here; any other
// address is ordinary text, so no text can make rich text read memory it was not given.
// Elements are reached through the calls registered with them, so drawing needs nothing of
// the element classes.
//
// Thread-safe: one lock guards the table, since texts lay out on any thread. An owner
// unregisters a bitmap or element before it destroys it, on the thread that draws the
// texts showing it (or under that window's lock).
#pragma once

#include <cstdint>

#include "draw/MarkupTags.h"
#include "core/PPoint.h"
#include "core/PRect.h"

class PBitmap;
class UIElement;

struct RichTextElementCalls {
    // The element's frame in its window's coordinates.
    PRect (*frame)(UIElement* element) = nullptr;
    // Moves the element's top-left corner to the point (whole pixels), children with it.
    void (*moveTo)(UIElement* element, const PPoint& point, bool invalidate) = nullptr;
};

class RichTextObjects {
public:
    // Not owned: the bitmap outlives its registration.
    static void RegisterBitmap(PBitmap* bitmap);
    static void UnregisterBitmap(const PBitmap* bitmap);
    // Not owned: the element outlives its registration. Both calls are required.
    static void RegisterElement(UIElement* element, const RichTextElementCalls& calls);
    static void UnregisterElement(const UIElement* element);

    // Null when nothing is registered at the address.
    static PBitmap* FindBitmap(uintptr_t address);
    static UIElement* FindElement(uintptr_t address, RichTextElementCalls* calls = nullptr);
};

// A tag as rich text reads it: ReadMarkupTag, except that an address tag naming nothing
// registered is ordinary text.
MarkupMatch ReadRegisteredMarkupTag(const char* text, int32 position, int32 end, MarkupTag* tag);
