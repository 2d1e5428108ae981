// The process's font manager with the built-in font loaded and "system" mapped to it, once,
// for fuzz targets that lay out or draw text.
#pragma once

#include "draw/FontManager.h"

inline FontManager& FuzzFonts()
{
    static FontManager* shared = [] {
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
        return fonts;
    }();
    return *shared;
}
