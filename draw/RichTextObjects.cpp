// The registry of bitmaps and elements shown by address in rich text.
#include "draw/RichTextObjects.h"

#include <mutex>
#include <unordered_map>

namespace {

// Maps addresses to the bitmaps and elements registered for rich text, so that an address read
// from markup is compared as a number and never followed. Registering and unregistering change the
// tables, the Find calls read them, and ReadRegisteredMarkupTag uses those to turn tags with
// unknown addresses back into text. Each access takes the one lock and gives it up on return, so a
// result is not protected afterwards.
struct Registry {
    std::mutex lock;
    std::unordered_map<uintptr_t, PBitmap*> bitmaps;                 // guarded by lock
    std::unordered_map<uintptr_t, std::pair<UIElement*, RichTextElementCalls>> elements; // lock
};

Registry& registry()
{
    static Registry* shared = new Registry(); // never destroyed: texts may draw at exit
    return *shared;
}

uintptr_t addressOf(const void* object)
{
    return reinterpret_cast<uintptr_t>(object);
}

} // namespace

void RichTextObjects::RegisterBitmap(PBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Registrations are not counted: a second one replaces the first, and a single unregister
    // removes it.
    r.bitmaps[addressOf(bitmap)] = bitmap;
}

void RichTextObjects::UnregisterBitmap(const PBitmap* bitmap)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.bitmaps.erase(addressOf(bitmap));
}

void RichTextObjects::RegisterElement(UIElement* element, const RichTextElementCalls& calls)
{
    // Refusing missing calls here lets users of a found element call both without a check.
    if (element == nullptr || calls.frame == nullptr || calls.moveTo == nullptr)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.elements[addressOf(element)] = {element, calls};
}

void RichTextObjects::UnregisterElement(const UIElement* element)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.elements.erase(addressOf(element));
}

PBitmap* RichTextObjects::FindBitmap(uintptr_t address)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.bitmaps.find(address);
    return found != r.bitmaps.end() ? found->second : nullptr;
}

UIElement* RichTextObjects::FindElement(uintptr_t address, RichTextElementCalls* calls)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.elements.find(address);
    if (found == r.elements.end())
        return nullptr;
    // The calls are copied under the lock, so the caller can run them after it is released.
    if (calls != nullptr)
        *calls = found->second.second;
    return found->second.first;
}

MarkupMatch ReadRegisteredMarkupTag(const char* text, int32 position, int32 end, MarkupTag* tag)
{
    const MarkupMatch match = ReadMarkupTag(text, position, end, tag);
    if (match != MarkupMatch::Tag)
        return match;
    // None makes the caller read the '[' as an ordinary character.
    if (tag->kind == MarkupTagKind::Bitmap && RichTextObjects::FindBitmap(tag->address) == nullptr)
        return MarkupMatch::None;
    if (tag->kind == MarkupTagKind::Element
        && RichTextObjects::FindElement(tag->address) == nullptr)
        return MarkupMatch::None;
    return match;
}
