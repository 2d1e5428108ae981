// The pairs the built-in colour presets are assembled from (ColorPresets.cpp puts them
// together). Values as stored: literal colours, links to tokens, or numbers.
#pragma once

#include <span>

#include "core/Types.h"

struct ColorPair {
    uint32 id;
    uint32 value;
};

// "Plimo.Default": the built-in tokens it sets (all but the two message backgrounds), then the
// application's tokens in its order; the last three are the newest toolbar buttons.
extern const std::span<const ColorPair> kPlimoBuiltinPairs;
extern const std::span<const ColorPair> kPlimoApplicationPairs;
// The message backgrounds, which only "Dark V5" of the presets sets.
extern const std::span<const ColorPair> kMessageBackgroundPairs;

// The older dark and light looks over the same built-in tokens, and the light look's colours
// for the application's tokens up to the tab-bar buttons.
extern const std::span<const ColorPair> kDarkBuiltinPairs;
extern const std::span<const ColorPair> kLightBuiltinPairs;
extern const std::span<const ColorPair> kLightApplicationPairs;

// Tokens this program does not define, which the older presets carry (mostly links, so they
// follow each preset's own base colours).
extern const std::span<const ColorPair> kForeignPairs;

// Changes of single pairs that turn a base look into a named preset.
extern const std::span<const ColorPair> kHiddenScrollbarPairs;
extern const std::span<const ColorPair> kDarkWithOrangePairs;
extern const std::span<const ColorPair> kUmbrineDarkPairs;
extern const std::span<const ColorPair> kDesertPairs;
extern const std::span<const ColorPair> kOSYLightPairs;
