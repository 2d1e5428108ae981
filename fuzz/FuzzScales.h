// The built-in scales, loaded once per fuzzing process and installed as the process-wide
// scale library that scale searches look in.
#pragma once

#include "music/chords/ScaleDB.h"

inline ScaleDB& InstallBuiltinScales()
{
    static ScaleDB* library = [] {
        auto* scales = new ScaleDB(nullptr);
        scales->LoadInternalFile(BuiltinScalesText(), nullptr, ScaleDB::kLoadOptions);
        SetScaleDB(scales);
        return scales;
    }();
    return *library;
}
