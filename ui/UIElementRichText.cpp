// Elements shown inside rich text: rich text reaches them only through the registry, by
// the two calls registered here.
#include "draw/RichText.h"
#include "draw/RichTextObjects.h"
#include "ui/UIElement.h"

namespace {

PRect frameOf(UIElement* element)
{
    return element->Frame();
}

void moveElementTo(UIElement* element, const PPoint& point, bool invalidate)
{
    element->MoveTo(point, invalidate);
}

} // namespace

PString UIElement::RichTextTag(bool centred)
{
    if (!fShownInRichText) {
        RichTextObjects::RegisterElement(this, RichTextElementCalls{frameOf, moveElementTo});
        fShownInRichText = true;
    }
    return RichText::ElementTag(this, centred);
}
