// The built-in colour presets: each is a base look (built-in tokens, application tokens and
// tokens of older releases) with a few pairs changed, written out as a "V4cs" blob.
#include "draw/ColorPresets.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "draw/ColorPresetTables.h"
#include "draw/UIColorManager.h"

namespace {

using Pairs = std::span<const ColorPair>;

// The parts are written one after another; a pair of changes replaces the value of the pair
// with its id. Unused parts stay empty.
struct ColorPreset {
    const char* name;
    Pairs parts[4];
    Pairs changes;
};

// The older presets know the application's tokens up to the tab-bar buttons (0x37); the
// toolbar buttons after them came later.
constexpr size_t kOlderApplicationTokens = 37;

const ColorPreset kPresets[] = {
    {"Dark V5", {kPlimoBuiltinPairs, kMessageBackgroundPairs, kPlimoApplicationPairs, kForeignPairs},
        kHiddenScrollbarPairs},
    {"Dark", {kDarkBuiltinPairs, kPlimoApplicationPairs.first(kOlderApplicationTokens), kForeignPairs}, {}},
    {"Dark V4", {kDarkBuiltinPairs, kPlimoApplicationPairs.first(kOlderApplicationTokens), kForeignPairs}, {}},
    {"Dark With Orange", {kDarkBuiltinPairs, kPlimoApplicationPairs.first(kOlderApplicationTokens), kForeignPairs},
        kDarkWithOrangePairs},
    {"Plimo.Default", {kPlimoBuiltinPairs, kPlimoApplicationPairs}, {}},
    // Its predecessor: without the three newest toolbar buttons, and the system scrollbar width.
    {"Dorv.Default", {kPlimoBuiltinPairs, kPlimoApplicationPairs.first(kPlimoApplicationPairs.size() - 3)},
        kHiddenScrollbarPairs},
    {"Desert", {kLightBuiltinPairs, kLightApplicationPairs, kForeignPairs}, kDesertPairs},
    {"Umbrine Dark", {kDarkBuiltinPairs, kPlimoApplicationPairs.first(kOlderApplicationTokens), kForeignPairs},
        kUmbrineDarkPairs},
    {"Windy 10", {kLightBuiltinPairs, kLightApplicationPairs, kForeignPairs}, {}},
    {"OS Y Light", {kLightBuiltinPairs, kLightApplicationPairs, kForeignPairs}, kOSYLightPairs},
};

void writeBlob(const ColorPreset& preset, std::vector<uint8>& blob)
{
    size_t pairCount = 0;
    for (Pairs part : preset.parts)
        pairCount += part.size();
    blob.assign(4 + 8 * pairCount, 0);
    std::memcpy(blob.data(), "V4cs", 4);
    uint8* out = blob.data() + 4;
    for (Pairs part : preset.parts) {
        for (const ColorPair& pair : part) {
            uint32 value = pair.value;
            for (const ColorPair& changed : preset.changes) {
                if (changed.id == pair.id)
                    value = changed.value;
            }
            WriteLittleEndian32(out, pair.id);
            WriteLittleEndian32(out + 4, value);
            out += 8;
        }
    }
}

} // namespace

bool BuildColorPreset(const char* presetName, std::vector<uint8>& blob)
{
    blob.clear();
    if (presetName == nullptr)
        return false;
    for (const ColorPreset& preset : kPresets) {
        if (std::strcmp(preset.name, presetName) == 0) {
            writeBlob(preset, blob);
            return true;
        }
    }
    return false;
}

void UIColorManager::ApplyPreset(const char* presetName, bool knownOnly)
{
    std::vector<uint8> blob;
    if (BuildColorPreset(presetName, blob))
        ApplyColorSet(blob.data(), blob.size(), knownOnly);
}
