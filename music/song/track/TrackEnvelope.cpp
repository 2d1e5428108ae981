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
        if (count > 0 && controller->params[0].key.Equals("Transpose"))
            semitones = controller->GetParamValue(0, 0);
        if (count > 0 && controller->params[count < 2 ? 0 : 1].key.Equals("Octave Transpose"))
            octaves = controller->GetParamValue(1, 0);
        return ControllerTransposeSemitones(semitones, octaves);
    }
    return 0;
}
