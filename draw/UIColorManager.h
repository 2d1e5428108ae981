// UIColorManager: the process-wide table of colour tokens. Every colour the interface keeps
// is a literal ARGB word or a reference to a token, resolved through GetColor on each draw.
#pragma once

#include <atomic>
#include <cstddef>

#include "core/TList.h"
#include "core/Types.h"

class PMessage;
struct ui_hcl_color;

// One token: its id (token number in bits 16-23, 0x0000 or 0xFFFF in bits 0-15), its stored
// value and the name shown in the colour editor (empty for ids a colour set brought in).
struct ColorTokenEntry {
    uint32 id;
    uint32 value;
    char name[64];

    // A setting or a theme's menu changes a value on a window's thread while other windows
    // draw with it: one word, read and written whole.
    uint32 Value() const { return std::atomic_ref<uint32>(const_cast<uint32&>(value)).load(std::memory_order_relaxed); }
    void SetValue(uint32 newValue) { std::atomic_ref<uint32>(value).store(newValue, std::memory_order_relaxed); }
};

// Colour values: a value with a non-zero top byte, or below 0x100, is a literal ARGB colour;
// 0x000100 to 0xFFFFFF refers to a token: number in bits 16-23, transformation kind in bits
// 8-11, amount in bits 0-7.
inline bool IsColorTokenReference(uint32 value)
{
    return value >= 0x100 && value < 0x1000000;
}

// Token ids whose low 16 bits are 0xFFFF hold numbers (radii, widths), not colours.
inline bool IsNumberTokenId(uint32 id)
{
    return (id & 0xFFFF) == 0xFFFF;
}

// Not locked: the main thread resolves while it draws, window threads change values under
// their window locks, and entries are added at start-up or by user actions. A value is one
// 32-bit word, so a resolver sees the old or the new colour. Only the singleton's reference
// count is atomic.
class UIColorManager : public TList<ColorTokenEntry*> {
public:
    enum : uint32 {
        kTransformNone = 0,
        kTransformLighten = 1,
        kTransformDarken = 2,
        kTransformSetAlpha = 3,
        kTransformSaturate = 4,
        kTransformDesaturate = 5,
        kTransformSetSaturation = 6,
        kTransformLimitSaturation = 7,
        kTransformBlackOrWhiteByThreshold = 8,
        kTransformGreyByBrightness = 9,
        kTransformRotateHue = 11,
        kTransformBlackOrWhite = 12,
        kTransformBlackOrWhiteWithAlpha = 13,
    };

    // Counts one reference; the first constructs the singleton with the arguments.
    static UIColorManager* Create(PMessage* settings, const char* presetName);
    // The singleton; made with no settings and the preset "Dark" when there is none, without
    // counting a reference.
    static UIColorManager* Get();

    UIColorManager(PMessage* settings, const char* presetName);
    UIColorManager(const UIColorManager&) = delete;
    UIColorManager& operator=(const UIColorManager&) = delete;
    ~UIColorManager() override;

    // The manager owns its entries: emptying or removing deletes them.
    void MakeEmpty() override;
    // Deletes the entry and returns null, since nothing is left to hand back.
    ColorTokenEntry* RemoveItemAt(int32 index) override;

    // Tokens
    void DefineTokens();
    // An existing id only gets the new name, so a value a preset or theme set survives.
    void DefineToken(uint32 id, uint32 defaultValue, const char* name);
    void SetColor(uint32 id, uint32 value);
    void SetColorAsHSV(uint32 id, uint32 packedHSV);
    void SetColorHCL(uint32 id, const ui_hcl_color& color);
    int32 CountTokens() const { return Count(); }
    // name must hold 64 bytes; an index out of range gives an empty name and id 0.
    void GetTokenAt(int32 index, char* name, uint32* id) const;
    // The stored link of the token a reference names, or 0 when it holds no link.
    uint32 GetTokenLink(uint32 reference) const;
    void RemoveToken(uint32 id);
    void RemoveTokenRange(uint32 firstId, uint32 lastId);
    // Removes unnamed entries and those whose id cannot be referenced.
    void RemoveInvalidColors();

    // Resolution: literal colours come back as they are; references follow links (applying
    // each link's transformation first) and then their own transformation. A number token
    // gives its number untouched.
    uint32 GetColor(uint32 value);
    uint32* GetColor(uint32 value, uint32* result);
    static uint32 ApplyTransform(uint32 color, uint32 transform);
    void RebuildTable();

    // Colour sets: the tag "V4cs", then one pair of id and stored value per entry.
    int32 ColorSetSize() const;
    // buffer holds at least ColorSetSize() bytes; returns the number of pairs written.
    int32 WriteColorSet(void* buffer) const;
    void StoreColorSet(PMessage& message) const;
    // With knownOnly set, pairs for ids without an entry are skipped; otherwise they become
    // unnamed entries.
    void ApplyColorSet(const void* blob, size_t size, bool knownOnly);

    // Themes in the settings ("theme" holding the blob "colormgr") and in theme files.
    void ApplyThemeMessage(const PMessage& message);
    status_t LoadTheme(const PMessage* settings);
    void SaveTheme(PMessage* settings) const;
    status_t SaveThemeFile(const char* path) const;
    status_t LoadThemeFile(const char* path);

    void ApplyPreset(const char* presetName, bool knownOnly);

private:
    ColorTokenEntry* findEntry(uint32 id) const;
    ColorTokenEntry* appendEntry(uint32 id, uint32 value, const char* name);
    void invalidateTable() { fTableMarker = nullptr; }
    void applyThemeMessage(const PMessage& message, int32 depth);

    // The item array the table was built against; null when the table must be rebuilt.
    ColorTokenEntry** fTableMarker;
    // Not owning: slot n is the first entry in list order with token number n.
    ColorTokenEntry* fTable[256];
};

// Opaque white on dark colours (luminance below 140), opaque black otherwise; the argument
// is resolved through the singleton when there is one.
uint32 ContrastingTextColor(uint32 color);

// Stores the current colours as the settings' "theme", then releases one reference; the last
// release destroys the singleton.
void SaveCurrentTheme(PMessage* settings);
