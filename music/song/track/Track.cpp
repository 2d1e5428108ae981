// Track: construction and destruction, the song's lock and the debug dump.
#include "music/song/track/Track.h"

#include <cmath>

#include "draw/FontManager.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/song/Song.h"
#include "ui/UIElement.h"

namespace {

// A shared instrument is taken over only while its sound source is loaded: a plug-in
// instance, a soundfont id; other kinds need nothing loaded.
bool soundSourceLoaded(const Instrument& preset)
{
    switch (preset.kind) {
    case Instrument::kKindVSTi:
    case Instrument::kKindVST3:
        return preset.pluginData != nullptr;
    case Instrument::kKindSoundfont:
        return preset.soundfontId >= 0;
    default:
        return true;
    }
}

} // namespace

Track::Track(int32 trackKind, int32 trackId, const Instrument* preset, Song* owner, bool shared)
    : id(trackId), song(owner), kind(trackKind), sharedInstrument(shared)
{
    if (shared && preset != nullptr && soundSourceLoaded(*preset)) {
        instrument = *preset;
        channel.store(preset->Channel());
        midiPort = preset->Port();
    } else {
        // Sharing was not asked for or is not possible. needsChannel must be set before the call,
        // because with -1 SetInstrument picks a channel only for a track that waits for one.
        sharedInstrument = false;
        needsChannel = true;
        SetInstrument(preset, -1);
    }
    if (kind == kKindFolder)
        height = int32(2.0f * FontManager::Get()->TextHeight(nullptr));
    else
        height = int32(UIElement::Scaled(10.0f));
    // fmod keeps the sign: the metronome's hue is -140.
    color[0] = float(std::fmod(double(id - 1) * 50.0 + 230.0, 360.0));
    // Depends on the track's instrument, so it follows the assignment above. A rhythm track gets
    // null and starts without a controller.
    if (const char* standing = DefaultControllerName()) {
        controllers.Add(PString(standing).Equals("Audio Gain") ? CreateAudioGainController()
                                                                : CreateExpressionController());
    }
    if (kind != kKindAudio && kind != kKindFolder) {
        envelope.name = "Track Phrase Envelope";
        envelope.AddParam(-1)->key = "Envelope Segments";
    }
    envelope.RemoveParamAutomation(0);
    envelopeEnabled = false;
    std::lock_guard<std::mutex> locker(noteLock);
    for (int8& sounding : soundingNotes)
        sounding = 0;
}

Track::~Track()
{
    // The pools are plain lists that do not own their items, unlike phrases and controllers.
    deleteGenerationPools();
    // Emptied here because the member itself is destroyed only after this body, when the curves
    // would already be gone.
    controllers.MakeEmpty();
    if (curve != nullptr)
        curve->Release();
    delete curves;
}

// Without a song this reports success and UnlockSong does nothing, so callers can pair the two
// without testing for a song. The song must not be changed in between.
bool Track::LockSong()
{
    return song == nullptr || song->Lock();
}

void Track::UnlockSong()
{
    if (song != nullptr)
        song->Unlock();
}

PString& Track::Dump(PString& out)
{
    // GetChannelName may fill the cached display name, so dumping falls under the rule that one
    // thread names a track at a time.
    out = PString::Format("Track[%p]  ID=%d  FolderID=%d  name=%s  %d phrases:\n", static_cast<void*>(this), id,
        folderId, GetChannelName()->String(), phrases.Count());
    PString phraseLines;
    for (PhraseInstance* phrase : phrases)
        out.AppendString(phrase->Dump(phraseLines));
    return out;
}
