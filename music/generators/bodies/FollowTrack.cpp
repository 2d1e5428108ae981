// The Follow Track rhythm generator.
#include "music/generators/bodies/FollowTrack.h"

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kTrackSlot = 0;
constexpr int32 kTrackSelector = 9;

} // namespace

void InitializeFollowTrack(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Follow Track";
    controller.flags = PhraseControllerFlags::TrackReference;
    // The option's position has to match kTrackSlot, by which the body finds it.
    AddRhythmOption(controller, {"trackid", "Track", 0, 255, 0, 1, 0, kTrackSelector, "Specify track to copy rhythm from"});
    controller.apply = ApplyFollowTrack;
}

void ApplyFollowTrack(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return;
    const int32 length = BodyGenerationLength(*controller, instance, harmony);
    PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    // The old rhythm is cleared before the checks, so each return below it leaves an empty rhythm
    // of the right length.
    rhythm.Reset(length);
    Track* own = instance->GetTrack();
    // The track is tested before its song is asked for, and the slot count before the slot is
    // read.
    if (own == nullptr || own->GetSong() == nullptr || controller->CountParams() <= kTrackSlot)
        return;
    // The id comes from the slot's layoutHint, not from its value.
    Track* followed = own->GetSong()->FindTrackById(controller->params[kTrackSlot].layoutHint);
    // The phrase lies on its own track, which would otherwise be source and destination at once.
    if (followed != nullptr && followed != own)
        followed->GetRhythmInRange(instance->GetPosition(), length, &rhythm);
}
