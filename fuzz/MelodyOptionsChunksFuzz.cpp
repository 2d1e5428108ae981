// Fuzzes the 'RhyO' and 'MelO' readers on the same bytes: an accepted chunk written, read and
// written again gives the same bytes.
#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/notes/MelodyOptions.h"
#include "music/notes/RhythmOptions.h"

namespace {

template <typename Options>
void checkRoundTrip(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    Options options;
    if (options.Read(buffer) != 0)
        return;
    PBuffer written;
    options.Write(written);
    PBuffer again;
    again.SetView(written.Data(), written.Position());
    Options read;
    FuzzCheck(read.Read(again) == 0);
    FuzzCheck(again.Position() == written.Position());
    PBuffer rewritten;
    read.Write(rewritten);
    FuzzCheck(rewritten.Position() == written.Position());
    FuzzCheck(std::memcmp(rewritten.Data(), written.Data(), size_t(written.Position())) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkRoundTrip<RhythmOptions>(data, size);
    checkRoundTrip<MelodyOptions>(data, size);
    MelodyOptions options;
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    if (options.Read(buffer) == 0) {
        options.Randomize(1.0f);
        options.Randomize(0.5f);
        FuzzCheck(options.contourMode >= 0 && options.contourMode <= MelodyOptions::kHighestContourMode);
    }
    return 0;
}
