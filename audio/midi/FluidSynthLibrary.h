// The FluidSynth library's functions, found when the first synthesiser is made: linked,
// the library and the sixty it needs (sound servers, GLib, readline) would load with every
// start of the program, which plays no MIDI until a preview or the audio engine asks.
#pragma once

#include <fluidsynth.h>

// The functions the synthesiser calls, each under the library's own name.
#define PLIMO_FLUIDSYNTH_FUNCTIONS(FUNCTION)                                                                     \
    FUNCTION(new_fluid_settings)                                                                                 \
    FUNCTION(delete_fluid_settings)                                                                              \
    FUNCTION(fluid_settings_setint)                                                                              \
    FUNCTION(fluid_settings_setnum)                                                                              \
    FUNCTION(new_fluid_synth)                                                                                    \
    FUNCTION(delete_fluid_synth)                                                                                 \
    FUNCTION(fluid_synth_set_sample_rate)                                                                        \
    FUNCTION(fluid_synth_sfload)                                                                                 \
    FUNCTION(fluid_synth_sfunload)                                                                               \
    FUNCTION(fluid_synth_get_sfont_by_id)                                                                        \
    FUNCTION(fluid_sfont_iteration_start)                                                                        \
    FUNCTION(fluid_sfont_iteration_next)                                                                         \
    FUNCTION(fluid_preset_get_name)                                                                              \
    FUNCTION(fluid_preset_get_banknum)                                                                           \
    FUNCTION(fluid_preset_get_num)                                                                               \
    FUNCTION(fluid_synth_program_select)                                                                         \
    FUNCTION(fluid_synth_program_change)                                                                         \
    FUNCTION(fluid_synth_pitch_wheel_sens)                                                                       \
    FUNCTION(fluid_synth_noteon)                                                                                 \
    FUNCTION(fluid_synth_noteoff)                                                                                \
    FUNCTION(fluid_synth_cc)                                                                                     \
    FUNCTION(fluid_synth_pitch_bend)                                                                             \
    FUNCTION(fluid_synth_channel_pressure)                                                                       \
    FUNCTION(fluid_synth_key_pressure)                                                                           \
    FUNCTION(fluid_synth_get_voicelist)                                                                          \
    FUNCTION(fluid_voice_get_channel)                                                                            \
    FUNCTION(fluid_synth_process)

// One sample-rate change is deprecated in the library; the synthesiser still wants it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct FluidSynthLibrary {
#define PLIMO_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
    PLIMO_FLUIDSYNTH_FUNCTIONS(PLIMO_FLUIDSYNTH_POINTER)
#undef PLIMO_FLUIDSYNTH_POINTER
};
#pragma GCC diagnostic pop

// Loads the library on the first call (any thread) and keeps it loaded; null when it or one
// of its functions is missing, and then on every later call too.
const FluidSynthLibrary* LoadFluidSynth();
