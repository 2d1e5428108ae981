// The scale library for the tests: a ScaleDB held in memory with the built-in table,
// installed as the process-wide library while it lives.
#pragma once

#include "music/chords/ScaleDB.h"

class TestScales : public ScaleDB {
public:
    TestScales() : ScaleDB(nullptr)
    {
        LoadInternalFile(BuiltinScalesText(), nullptr, kLoadOptions);
        SetScaleDB(this);
    }
    ~TestScales() override { SetScaleDB(nullptr); }
};
