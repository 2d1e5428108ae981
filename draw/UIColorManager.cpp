// The colour manager's singleton and its token table: defining, setting, listing and
// removing tokens. Resolution lives in ColorResolution.cpp, colour sets and themes beside it.
#include "draw/UIColorManager.h"

#include <atomic>
#include <cstring>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/ColorOKLab.h"

namespace {

// Holds one shared manager whose list owns its token entries. Create counts references and
// SaveCurrentTheme releases them, while Get makes a manager on demand without counting. Adding or
// removing an entry through the methods here drops the lookup table, which points into the list;
// changing a value leaves the table valid because the entry stays in place.
UIColorManager* sManager = nullptr;
std::atomic<int32> sReferenceCount{0};

void copyName(char* target, const char* name)
{
    // At most 63 bytes are copied, leaving room for the terminator in a 64-byte target; a null
    // name becomes empty.
    const size_t length = name ? strnlen(name, sizeof(ColorTokenEntry::name) - 1) : 0;
    if (length > 0)
        std::memcpy(target, name, length);
    target[length] = 0;
}

} // namespace

UIColorManager* UIColorManager::Create(PMessage* settings, const char* presetName)
{
    // fetch_add returns the old count, so only a rise from 0 to 1 builds a manager. Later calls
    // ignore their arguments until the count has fallen back to 0.
    if (sReferenceCount.fetch_add(1) + 1 == 1) {
        // A manager that Get() made before the first Create has the wrong preset and theme.
        delete sManager;
        sManager = new UIColorManager(settings, presetName);
    }
    return sManager;
}

UIColorManager* UIColorManager::Get()
{
    if (sManager == nullptr)
        sManager = new UIColorManager(nullptr, "Dark");
    return sManager;
}

uint32 ContrastingTextColor(uint32 color)
{
    // A token reference is not a colour yet, so it must be resolved before its luminance means
    // anything.
    if (sManager != nullptr)
        color = sManager->GetColor(color);
    return ColorLuminance(color) < 140 ? 0xFFFFFFFF : 0xFF000000;
}

void SaveCurrentTheme(PMessage* settings)
{
    // Every release saves, not just the last, and it must happen before the manager can be
    // deleted.
    if (sManager != nullptr && settings != nullptr)
        sManager->SaveTheme(settings);
    // Never below 0: a release without a Create (a manager made by Get) is the last one.
    int32 count = sReferenceCount.load();
    while (count > 0 && !sReferenceCount.compare_exchange_weak(count, count - 1)) {
    }
    // count holds the value before the decrement: 2 leaves one user and keeps the manager, 1 or 0
    // deletes it. Clearing the pointer lets Get or Create start afresh.
    if (count <= 1) {
        delete sManager;
        sManager = nullptr;
    }
}

UIColorManager::UIColorManager(PMessage* settings, const char* presetName) : fTableMarker(nullptr), fTable{}
{
    // The order matters: tokens are defined first, the preset gives them values, and the settings'
    // theme comes last so that it can override the preset.
    DefineTokens();
    ApplyPreset(presetName ? presetName : "Dark", false);
    if (settings != nullptr)
        LoadTheme(settings);
}

UIColorManager::~UIColorManager()
{
    MakeEmpty();
}

void UIColorManager::MakeEmpty()
{
    for (ColorTokenEntry* entry : *this)
        delete entry;
    // The base version is named explicitly; a plain call would come back to this override and
    // recurse.
    TList::MakeEmpty();
    invalidateTable();
}

ColorTokenEntry* UIColorManager::RemoveItemAt(int32 index)
{
    delete TList::RemoveItemAt(index);
    // The table keeps raw pointers, so a slot could otherwise still lead to the deleted entry.
    invalidateTable();
    return nullptr;
}

ColorTokenEntry* UIColorManager::findEntry(uint32 id) const
{
    for (ColorTokenEntry* entry : *this) {
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}

ColorTokenEntry* UIColorManager::appendEntry(uint32 id, uint32 value, const char* name)
{
    ColorTokenEntry* entry = new ColorTokenEntry{id, value, {}};
    copyName(entry->name, name);
    Add(entry);
    invalidateTable();
    return entry;
}

void UIColorManager::DefineToken(uint32 id, uint32 defaultValue, const char* name)
{
    if (ColorTokenEntry* entry = findEntry(id))
        copyName(entry->name, name);
    else
        appendEntry(id, defaultValue, name);
}

void UIColorManager::SetColor(uint32 id, uint32 value)
{
    // An unknown id is ignored; setting a colour never adds a token.
    if (ColorTokenEntry* entry = findEntry(id))
        entry->SetValue(value);
}

void UIColorManager::SetColorAsHSV(uint32 id, uint32 packedHSV)
{
    if (ColorTokenEntry* entry = findEntry(id))
        entry->SetValue(PackedHSVToColor(packedHSV));
}

void UIColorManager::SetColorHCL(uint32 id, const ui_hcl_color& color)
{
    if (ColorTokenEntry* entry = findEntry(id))
        entry->SetValue(HCLToColor(color));
}

void UIColorManager::GetTokenAt(int32 index, char* name, uint32* id) const
{
    const ColorTokenEntry* entry = index >= 0 && index < Count() ? ItemAt(index) : nullptr;
    copyName(name, entry ? entry->name : nullptr);
    if (id != nullptr)
        *id = entry ? entry->id : 0;
}

uint32 UIColorManager::GetTokenLink(uint32 reference) const
{
    // Dropping the low 12 bits removes the transformation: 0x050120 looks up id 0x050000.
    const ColorTokenEntry* entry = findEntry(reference & ~0xFFFu);
    const uint32 value = entry != nullptr ? entry->Value() : 0;
    return IsColorTokenReference(value) ? value : 0;
}

void UIColorManager::RemoveToken(uint32 id)
{
    const uint32 number = (id >> 16) & 0xFF;
    // Only the token number is compared, so 0x050000 also matches an entry 0x05FFFF. One call
    // removes just the first match.
    const int32 index = FindFrom([number](ColorTokenEntry* entry) { return ((entry->id >> 16) & 0xFF) == number; }, 0);
    if (index >= 0)
        RemoveItemAt(index);
}

// Both ends are included, one token number per step: 0x030000 to 0x050000 removes numbers 3, 4 and
// 5.
void UIColorManager::RemoveTokenRange(uint32 firstId, uint32 lastId)
{
    // Counted in 64 bits: a last id near 0xFFFFFFFF must not wrap the walk round forever.
    for (uint64 id = firstId; id <= lastId; id += 0x10000)
        RemoveToken(uint32(id));
}

void UIColorManager::RemoveInvalidColors()
{
    RemoveIf([](ColorTokenEntry* entry) {
        // An id below 0x1000 vanishes when a lookup masks the low 12 bits, and a non-zero top byte
        // would read as a literal colour.
        return entry->name[0] == 0 || (entry->id & 0x00FFF000) == 0 || (entry->id & 0xFF000000) != 0;
    });
}
