// The smallest soundfont fluidsynth loads: one preset on bank 0 with one instrument zone over
// one short looped sample.
#pragma once

#include <string>

namespace soundfont_fixture {

// The file's bytes; the preset name is cut to the format's 20 bytes.
std::string OnePresetSoundfont(const std::string& presetName, int program);

} // namespace soundfont_fixture
