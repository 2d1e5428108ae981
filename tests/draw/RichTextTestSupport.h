// Shared set-up of the rich-text and draw-list tests: the process-wide font manager (rich
// text draws through it) with the built-in faces and "system" registered for Roboto, as
// the application sets it up; and helpers to hold fonts and compare pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"

inline FontManager* SharedFonts()
{
    static FontManager* fonts = [] {
        FontManager* manager = FontManager::Get();
        manager->LoadBuiltinFont();
        manager->RegisterFont("system", "Roboto");
        return manager;
    }();
    return fonts;
}

using FontHandle = std::unique_ptr<PFont, void (*)(PFont*)>;

inline FontHandle HeldFont(const char* name, uint32 style, float size)
{
    return FontHandle(SharedFonts()->GetFont(name, style, size, 0), [](PFont* f) {
        if (f != nullptr)
            f->Release();
    });
}

// A cleared colour canvas.
inline std::unique_ptr<PBitmap> Canvas(int32 width, int32 height)
{
    auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    return bitmap;
}

inline bool SamePixels(const PBitmap& a, const PBitmap& b)
{
    return a.ByteSize() == b.ByteSize()
        && std::memcmp(a.pixels, b.pixels, size_t(a.ByteSize())) == 0;
}

inline int32 CountInkedPixels(const PBitmap& bitmap)
{
    int32 count = 0;
    for (int32 row = 0; row < bitmap.Height(); ++row)
        for (int32 column = 0; column < bitmap.Width(); ++column)
            count += bitmap.GetPixel(column, row) != 0 ? 1 : 0;
    return count;
}

// The width of the characters measured as plain text in the font.
inline int32 PlainWidth(const std::string& text, PFont* font)
{
    float width = 0;
    SharedFonts()->MeasureText(text.c_str(), int32(text.size()), font, &width, nullptr);
    return int32(width);
}
