// InstrumentOutput: the installed output and the silent one.
#include "music/instruments/InstrumentOutput.h"

#include <atomic>

namespace {

std::atomic<InstrumentOutput*> sInstalled{nullptr};

} // namespace

InstrumentOutput* InstrumentOutput::Current()
{
    static SilentInstrumentOutput silent;
    InstrumentOutput* installed = sInstalled.load();
    return installed != nullptr ? installed : &silent;
}

void InstrumentOutput::Install(InstrumentOutput* output)
{
    sInstalled.store(output);
}

