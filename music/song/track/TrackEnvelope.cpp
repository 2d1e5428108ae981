// Track: the phrase envelope with its backup, and the transposition the track's "Transpose"
// controller gives.
#include "music/song/Song.h"
#include "music/song/track/Track.h"

void Track::CopySongController()
{
    if (song != nullptr)
        envelope = song->envelope;
}

void Track::ClearEnvelope()
{
    envelope.RemoveParamAutomation(0);
    envelopeEnabled = false;
}

void Track::BackupEnvelope()
{
    if (envelopeEnabled)
        envelopeBackup = envelope;
}

void Track::RestoreEnvelope()
{
    if (envelopeEnabled)
        envelope = envelopeBackup;
}

int32 Track::GetControllerTranspose() const
{
    for (const PhraseController* controller : controllers) {
        if (controller == nullptr)
            break;
        if (!controller->name.Equals("Transpose") || (controller->flags & PhraseControllerFlags::Bypassed) != 0)
            continue;
        const int32 count = controller->CountParams();
        std::optional<float> semitones;
        std::optional<float> octaves;
        // The built-in "Transpose" keys its slots "transpose" and "octavexpose"; the longer
        // keys are kept for controllers made by name.
        const auto keyIs = [controller](int32 slot, const char* builtIn, const char* byName) {
            const PString& key = controller->params[slot].key;
            return key.Equals(builtIn) || key.Equals(byName);
        };
        if (count > 0 && keyIs(0, "transpose", "Transpose"))
            semitones = controller->GetParamValue(0, 0);
        if (count > 0 && keyIs(count < 2 ? 0 : 1, "octavexpose", "Octave Transpose"))
            octaves = controller->GetParamValue(1, 0);
        return ControllerTransposeSemitones(semitones, octaves);
    }
    return 0;
}
