// The synthesiser front end: settings, soundfonts, folders, presets and channel messages.
// Rendering and the event clock are in SoundfontSynthRender.cpp.
#include "audio/midi/SoundfontSynth.h"

#include <algorithm>
#include <mutex>

#include "audio/midi/FluidSynthLibrary.h"
#include "core/PMessage.h"

namespace {

// Sets up one FluidSynth synthesiser and passes soundfont, preset and channel requests on to it.
// The constructor makes the settings object first and the synthesiser from it; if either is
// missing, fSynth stays null and the calls fall back to failure values or do nothing. Soundfonts
// are records counted under fLoadedLock, and preset listing starts from their ids. Notes and
// controllers go straight to the library, bypassing the event queue, but mark their channel so
// that the render thread includes it in its next step.
std::atomic<SoundfontSynth*> sInstance{nullptr};
std::mutex sInstanceLock;

} // namespace

SoundfontSynth* SoundfontSynth::Instance(float gain, bool reverb, bool chorus, const PMessage* settings, int32 sampleRate)
{
    // Held across the check and the construction, so two threads making the first call get the
    // same object. Later calls ignore their arguments.
    std::lock_guard<std::mutex> locker(sInstanceLock);
    if (sInstance.load() == nullptr)
        sInstance.store(new SoundfontSynth(gain, reverb, chorus, settings, sampleRate));
    return sInstance.load();
}

void SoundfontSynth::ForgetInstance()
{
    // Pointers already handed out stay valid, since nothing is deleted; the next Instance call
    // makes a new object with its own arguments.
    sInstance.store(nullptr);
}

bool SoundfontSynth::HasInstance()
{
    return sInstance.load() != nullptr;
}

SoundfontSynth::SoundfontSynth(float gain, bool reverb, bool chorus, const PMessage* settings, int32 sampleRate)
    : fSampleRate(sampleRate)
{
    // Unity gain, so a channel whose volume was never set is mixed unchanged.
    for (std::atomic<float>& channelGain : fChannelGains)
        channelGain.store(1.0f);
    // Ends at the first index without a path. Placeholders stand in for a missing name or info, so
    // the three lists keep equal lengths and one index serves them all. Done before the library is
    // loaded, so the roster is filled even when there is no library.
    for (int32 i = 0; settings != nullptr && settings->GetString("path", i) != nullptr; ++i) {
        fRosterPaths.emplace_back(settings->GetString("path", i));
        const char* name = settings->GetString("name", i);
        const char* info = settings->GetString("info", i);
        fRosterNames.emplace_back(name != nullptr ? name : "<unnamed>");
        fRosterInfos.emplace_back(info != nullptr ? info : "<no info>");
    }
    fFluid = LoadFluidSynth();
    fSettings = fFluid != nullptr ? fFluid->new_fluid_settings() : nullptr;
    if (fSettings == nullptr)
        return;
    fFluid->fluid_settings_setint(fSettings, "synth.reverb.active", reverb ? 1 : 0);
    fFluid->fluid_settings_setint(fSettings, "synth.chorus.active", chorus ? 1 : 0);
    fFluid->fluid_settings_setnum(fSettings, "synth.gain", gain);
    fGain = gain;
    fFluid->fluid_settings_setnum(fSettings, "synth.sample-rate", sampleRate);
    // Channel counts are read when the synthesiser is made, so they must be set before
    // new_fluid_synth. One audio channel is a stereo pair, which gives each MIDI channel its own
    // output.
    fFluid->fluid_settings_setint(fSettings, "synth.midi-channels", kChannels);
    fFluid->fluid_settings_setint(fSettings, "synth.audio-channels", kChannels);
    fFluid->fluid_settings_setint(fSettings, "synth.audio-groups", kChannels);
    // 64 left, 64 right and 4 effect buffers: 132 * 6000 = 792000 floats, allocated here so that
    // rendering needs no allocation.
    fBuffers.assign(size_t(2 * kChannels + 4) * kBufferFrames, 0.0f);
    fSynth = fFluid->new_fluid_synth(fSettings);
}

SoundfontSynth::~SoundfontSynth()
{
    // The synthesiser goes before the settings it was made from. Without the library both pointers
    // are null and fFluid is not touched.
    if (fSynth != nullptr)
        fFluid->delete_fluid_synth(fSynth);
    if (fSettings != nullptr)
        fFluid->delete_fluid_settings(fSettings);
}

int32 SoundfontSynth::SetSampleRate(int32 rate)
{
    if (fSynth == nullptr || rate <= 0)
        return -1;
    // Deprecated in favour of a new synthesiser, which would give the loaded soundfonts new
    // ids; this one recreates the voices for the rate, as wanted.
    fFluid->fluid_synth_set_sample_rate(fSynth, float(rate));
    fSampleRate.store(rate);
    return 0;
}

int32 SoundfontSynth::SetReverb(bool on)
{
    return fSettings != nullptr && fFluid->fluid_settings_setint(fSettings, "synth.reverb.active", on ? 1 : 0) == FLUID_OK ? 0 : -1;
}

int32 SoundfontSynth::SetChorus(bool on)
{
    return fSettings != nullptr && fFluid->fluid_settings_setint(fSettings, "synth.chorus.active", on ? 1 : 0) == FLUID_OK ? 0 : -1;
}

int32 SoundfontSynth::SetGain(float gain)
{
    fGain = gain;
    return fSettings != nullptr && fFluid->fluid_settings_setnum(fSettings, "synth.gain", gain) == FLUID_OK ? 0 : -1;
}

int32 SoundfontSynth::LoadSoundfont(const char* path)
{
    if (fSynth == nullptr || path == nullptr)
        return -1;
    // Held from the search to the push_back, so two threads asking for the same path cannot both
    // miss it and load it twice.
    std::lock_guard<std::mutex> locker(fLoadedLock);
    for (const std::unique_ptr<LoadedSoundfont>& loaded : fLoaded) {
        if (loaded->path.Equals(path)) {
            ++loaded->references;
            return loaded->id;
        }
    }
    int id;
    {
        // Taken inside fLoadedLock; keep that order everywhere. Its scope covers only the library
        // call, because the render thread puts out silence while it is held.
        std::lock_guard<std::mutex> loading(fLibraryLoadLock);
        // The final 0 leaves the channels' presets as they are instead of reassigning them.
        id = fFluid->fluid_synth_sfload(fSynth, path, 0);
    }
    // A failed load leaves no record, so a later call with the same path tries again.
    if (id == FLUID_FAILED)
        return -1;
    fLoaded.push_back(std::make_unique<LoadedSoundfont>(LoadedSoundfont{id, PString(path), 1}));
    return id;
}

int32 SoundfontSynth::LoadSoundfontFromFolder(int32 folderIndex, const char* fileName)
{
    const PString* folder = FolderAt(folderIndex);
    if (folder == nullptr || fileName == nullptr)
        return -1;
    return LoadSoundfont(folder->Plus("/").Plus(fileName).String());
}

void SoundfontSynth::UnloadSoundfont(int32 id)
{
    std::lock_guard<std::mutex> locker(fLoadedLock);
    auto found = std::find_if(fLoaded.begin(), fLoaded.end(), [id](const auto& loaded) { return loaded->id == id; });
    // Counts down only when the id is found. With two references the first call goes from 2 to 1
    // and returns; the second reaches 0 and goes on to unload.
    if (found == fLoaded.end() || --(*found)->references > 0)
        return;
    fFluid->fluid_synth_sfunload(fSynth, id, 0);
    fLoaded.erase(found);
}

// Takes fLoadedLock, which is not recursive, so it must not be called with that lock held. Records
// are held by unique_ptr, so their addresses survive growth of the vector.
const LoadedSoundfont* SoundfontSynth::FindLoaded(int32 id) const
{
    std::lock_guard<std::mutex> locker(fLoadedLock);
    for (const std::unique_ptr<LoadedSoundfont>& loaded : fLoaded) {
        if (loaded->id == id)
            return loaded.get();
    }
    return nullptr;
}

int32 SoundfontSynth::ProgramSelect(int32 soundfontId, int32 program, int32 bank, int32 channel)
{
    if (!validChannel(channel))
        return channel;
    // The library takes the bank before the program, the reverse of this method's parameters.
    return fFluid->fluid_synth_program_select(fSynth, channel, soundfontId, bank, program) == FLUID_OK ? 0 : -1;
}

int32 SoundfontSynth::SetPitchBendRange(int32 channel, int32 semitones)
{
    if (!validChannel(channel))
        return channel;
    return fFluid->fluid_synth_pitch_wheel_sens(fSynth, channel, semitones) == FLUID_OK ? 0 : -1;
}

void SoundfontSynth::SetChannelParam(int32 channel, float gain)
{
    // Needs no synthesiser: the gain is only stored, and mixChannels reads it for the next piece
    // it sums.
    if (channel >= 0 && channel < kChannels)
        fChannelGains[channel].store(gain, std::memory_order_relaxed);
}

template <typename Message>
void SoundfontSynth::sendStartingVoices(int32 channel, Message message)
{
    // Also keeps the shift below within 0..63.
    if (!validChannel(channel))
        return;
    std::lock_guard<std::mutex> locker(fVoiceStartLock);
    // Marked under the same lock as the message, so a render step sees both or neither. The 64-bit
    // one matters: channel 40 would not fit a 32-bit shift.
    fMessagedChannels |= uint64(1) << channel;
    message();
}

void SoundfontSynth::NoteOn(int32 channel, int32 note, int32 velocity)
{
    sendStartingVoices(channel, [&] { fFluid->fluid_synth_noteon(fSynth, channel, note, velocity); });
}

void SoundfontSynth::NoteOff(int32 channel, int32 note)
{
    sendStartingVoices(channel, [&] { fFluid->fluid_synth_noteoff(fSynth, channel, note); });
}

void SoundfontSynth::SendControlChange(int32 channel, int32 controller, int32 value)
{
    sendStartingVoices(channel, [&] { fFluid->fluid_synth_cc(fSynth, channel, controller, value); });
}

void SoundfontSynth::PitchBend(int32 channel, int32 value)
{
    // A bend changes voices already sounding and starts none, so it needs neither the lock nor the
    // mark.
    if (validChannel(channel))
        fFluid->fluid_synth_pitch_bend(fSynth, channel, value);
}

void SoundfontSynth::ChannelPressure(int32 channel, int32 value)
{
    if (validChannel(channel))
        fFluid->fluid_synth_channel_pressure(fSynth, channel, value);
}

void SoundfontSynth::ResetChannel(int32 channel)
{
    // Notes are released first, then the reset lifts a held sustain pedal, and 120 cuts the tails
    // still sounding.
    for (int32 controller : {123, 121, 120})
        SendControlChange(channel, controller, 0);
}

void SoundfontSynth::RestoreChannelDefaults(int32 channel)
{
    if (!validChannel(channel))
        return;
    constexpr int32 kResetAllControllers = 121;
    constexpr int32 kPitchBendRange = 2;
    // Inclusive controller ranges: {70, 79, 64} sends ten messages, each with the value 64.
    constexpr struct {
        int32 first, last, value;
    } kDefaults[] = {
        {0, 0, 0},       // bank select
        {32, 32, 0},     // bank select, low bits
        {7, 7, 100},     // volume
        {8, 8, 64},      // balance
        {10, 10, 64},    // pan
        {70, 79, 64},    // sound controllers
        {91, 95, 0},     // effect sends
        {100, 101, 127}, // no parameter selected
    };
    // Sent first, so that the values from the table are the ones that remain. It also restores
    // expression and the bend position, which the table leaves out.
    SendControlChange(channel, kResetAllControllers, 0);
    for (const auto& range : kDefaults) {
        for (int32 controller = range.first; controller <= range.last; ++controller)
            SendControlChange(channel, controller, range.value);
    }
    SetPitchBendRange(channel, kPitchBendRange);
}

int32 SoundfontSynth::PresetIterationStart(int32 id)
{
    // The id is checked against the loaded list first. Without a synthesiser that list is empty,
    // so the library is not called.
    fluid_sfont_t* sfont = FindLoaded(id) != nullptr ? fFluid->fluid_synth_get_sfont_by_id(fSynth, id) : nullptr;
    if (sfont == nullptr)
        return -1;
    // The position is kept in the soundfont itself, so two walks over the same id disturb each
    // other.
    fFluid->fluid_sfont_iteration_start(sfont);
    return 0;
}

bool SoundfontSynth::NextPreset(int32 id, PString* name, int32* bank, int32* program)
{
    fluid_sfont_t* sfont = FindLoaded(id) != nullptr ? fFluid->fluid_synth_get_sfont_by_id(fSynth, id) : nullptr;
    fluid_preset_t* preset = sfont != nullptr ? fFluid->fluid_sfont_iteration_next(sfont) : nullptr;
    // Reached at the end of the list or for an id not loaded; the outputs are left untouched.
    if (preset == nullptr)
        return false;
    if (name != nullptr)
        name->SetTo(fFluid->fluid_preset_get_name(preset));
    if (bank != nullptr)
        *bank = fFluid->fluid_preset_get_banknum(preset);
    if (program != nullptr)
        *program = fFluid->fluid_preset_get_num(preset);
    return true;
}

int32 SoundfontSynth::CountPresets(int32 id)
{
    if (PresetIterationStart(id) != 0)
        return 0;
    int32 count = 0;
    // Leaves the soundfont's iteration at its end; call PresetIterationStart again before reading
    // presets.
    while (NextPreset(id, nullptr, nullptr, nullptr))
        ++count;
    return count;
}

const char* SoundfontSynth::SoundfontFileName(int32 id, PString* text) const
{
    const LoadedSoundfont* loaded = FindLoaded(id);
    if (loaded == nullptr) {
        if (text != nullptr)
            text->SetTo("");
        return nullptr;
    }
    // The result points into the caller's text, so without one there is nothing to return, even
    // for a loaded id.
    if (text == nullptr)
        return nullptr;
    *text = loaded->path.LeafName();
    return text->String();
}

bool SoundfontSynth::FilterEvent(const SynthEvent&)
{
    // By default every queued event is played. An override runs on the render thread, between
    // blocks, and does not see notes sent directly.
    return false;
}
