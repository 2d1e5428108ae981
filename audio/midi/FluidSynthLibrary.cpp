// Opening FluidSynth by the absolute path of the library the build found.
#include "audio/midi/FluidSynthLibrary.h"

#include <mutex>

#include "core/PLibrary.h"

namespace {

// Fills a table of function pointers from the library at run time: LoadFluidSynth runs loadLibrary
// once, which looks up each listed name through findFunction.
template <typename Function>
bool findFunction(const PLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.FindSymbol(name));
    return function != nullptr;
}

const FluidSynthLibrary* loadLibrary()
{
    static PLibrary library;
    static FluidSynthLibrary functions;
    if (library.Load(PLIMO_FLUIDSYNTH_LIBRARY) != 0)
        return nullptr;
    library.SetKeepLoaded(true);
    bool found = true;
// The lookup stands left of && so that it still runs after an earlier miss; one missing name then
// makes the whole result null.
#define PLIMO_FLUIDSYNTH_FIND(name) found = findFunction(library, #name, functions.name) && found;
    PLIMO_FLUIDSYNTH_FUNCTIONS(PLIMO_FLUIDSYNTH_FIND)
#undef PLIMO_FLUIDSYNTH_FIND
    return found ? &functions : nullptr;
}

} // namespace

const FluidSynthLibrary* LoadFluidSynth()
{
    static std::once_flag once;
    static const FluidSynthLibrary* functions = nullptr;
    std::call_once(once, [] { functions = loadLibrary(); });
    return functions;
}
