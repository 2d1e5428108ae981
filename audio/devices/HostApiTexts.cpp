// The shown texts of the host API names.
#include "audio/devices/HostApiTexts.h"

#include <cstring>
#include <string>

namespace {

// Turns a stored setting name into the text shown for it, by a linear search of one small table
// that both functions read. The help quotes table entries by position, so the order of the rows
// matters as much as their text.
struct HostApiText {
    const char* stored;
    const char* shown;
};

// The blocks follow CSoundOut::FramesForMilliseconds and WASAPIDevice's periods.
constexpr HostApiText kHostApiTexts[] = {
    {"Windows MME", "SDL2, buffer in 256-frame steps"},
    {"WASAPI Shared Mode", "SDL2, fixed 10 ms buffer"},
    {"WASAPI Exclusive Mode", "SDL2, preferred buffer size"},
};

} // namespace

const char* ShownHostApiName(const char* storedName)
{
    if (storedName == nullptr)
        return nullptr;
    for (const HostApiText& text : kHostApiTexts) {
        if (std::strcmp(text.stored, storedName) == 0)
            return text.shown;
    }
    // An unknown name comes back as the caller's own pointer, so it lives no longer than that
    // string, while the table's texts last for the whole run.
    return storedName;
}

const char* HostApiChoiceHelp()
{
    // Built on the first call and kept, so the returned pointer stays valid.
    static const std::string help = std::string("Select how the audio is sent. All three choices play through SDL2's audio\n"
                                                "(PipeWire, PulseAudio or ALSA, as SDL finds them); they differ in the "
                                                "buffer:\n'")
        + kHostApiTexts[0].shown + "' rounds the preferred buffer size up to a multiple of 256 frames\n(50 msec by "
        "default), '" + kHostApiTexts[1].shown + "' always asks for 10 msec,\nand '" + kHostApiTexts[2].shown
        + "' takes the preferred buffer size (at least 3 msec, 10 msec by default).";
    return help.c_str();
}
