// Fuzzes the reader of the older 'mctr' curve chunk of track data: a curve read from any bytes
// has the individual-events density, a controller of its own kind, no more points than the
// bytes held, and writes and reads back as the same curve.
#include <algorithm>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/notes/MIDICCCurve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    PBuffer input;
    input.SetView(data, int32(size));
    MIDICCCurve curve(-1);
    if (curve.ReadControllerChunk(input) != P_OK)
        return 0;
    FuzzCheck(curve.density == MIDICCCurve::kDensityIndividual);
    FuzzCheck(curve.CountPoints() <= int32(size) / 8);
    PBuffer written;
    curve.Write(written);
    written.SetPosition(0);
    MIDICCCurve copy(-1);
    FuzzCheck(copy.Read(written) == P_OK);
    FuzzCheck(copy.controller == curve.controller && copy.CountPoints() == curve.CountPoints());
    PBuffer again;
    copy.Write(again);
    FuzzCheck(again.Size() == written.Size() && std::equal(again.Data(), again.Data() + again.Size(), written.Data()));
    return 0;
}
