// The round trip of the engine's records inside other data: a record read from the fuzzer's
// bytes, written, read and written again, gives the same bytes.
#pragma once

#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"

// Reads a Record from the bytes into record; when it is accepted, checks the round trip of
// what it holds and returns true.
template <typename Record>
bool ReadAndCheckRoundTrip(const uint8_t* data, size_t size, Record& record)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    if (record.Read(buffer) != 0)
        return false;
    PBuffer written;
    record.Write(written);
    PBuffer again;
    again.SetView(written.Data(), written.Position());
    Record read;
    FuzzCheck(read.Read(again) == 0);
    FuzzCheck(again.Position() == written.Position());
    PBuffer rewritten;
    read.Write(rewritten);
    FuzzCheck(rewritten.Position() == written.Position());
    FuzzCheck(std::memcmp(rewritten.Data(), written.Data(), size_t(written.Position())) == 0);
    return true;
}
