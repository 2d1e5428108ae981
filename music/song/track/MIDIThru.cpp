// MIDIThru: the installed target function.
#include "music/song/track/MIDIThru.h"

#include <atomic>

namespace {

// Holds one process-wide function pointer and forwards target requests to it.
std::atomic<MIDIThru::TargetFunction> sTargetFunction{nullptr};

} // namespace

void MIDIThru::SetTarget(Track* track, Instrument* instrument, void* reserved)
{
    // Loaded once, so the pointer tested is also the one called.
    if (TargetFunction function = sTargetFunction.load())
        function(track, instrument, reserved);
}

void MIDIThru::InstallTargetFunction(TargetFunction function)
{
    sTargetFunction.store(function);
}
