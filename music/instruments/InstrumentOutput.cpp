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

const PString* SilentInstrumentOutput::SoundfontFolderAt(int32 index) const
{
    return index >= 0 && index < int32(fFolders.size()) ? &fFolders[size_t(index)] : nullptr;
}

int32 SilentInstrumentOutput::AddSoundfontFolder(const char* path, bool reportExisting)
{
    if (path == nullptr)
        return -1;
    for (size_t i = 0; i < fFolders.size(); ++i) {
        if (fFolders[i].Equals(path))
            return reportExisting ? -1 : int32(i);
    }
    fFolders.emplace_back(path);
    return int32(fFolders.size()) - 1;
}
