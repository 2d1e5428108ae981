// Track: generating the phrases of a part from the track's generation pools and settings.
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackGenerationRun.h"

// Checks its input before building the run, since building it already changes the track: it can
// consume pool phrases and rounds the variation density. Only the part's first line is filled. The
// run must outlive the fill call, because it owns the arrays and copies passed there. Form index
// -3 selects the form text, and an empty text is replaced by "A" in the track itself. The report
// is written only on failure.
void Track::GenerateTrack(SongFragment* fragment, PString& report)
{
    if (generationPhrases.Count() == 0 && phraseCount >= 1) {
        report = PString::Format("Track '%s' cannot be generated due to lack of phrases!\n", GetChannelName()->String());
        return;
    }
    if (fragment == nullptr || fragment->CountChildren() == 0) {
        report = "Internal Error! Part has no line!\n";
        return;
    }
    SongFragment* line = fragment->ChildAt(0);
    const TrackGenerationRun run(*this, line);
    constexpr int32 kOverlap = 0;
    constexpr bool kLinkRepeats = true;
    if (formIndex == -3) {
        if (formText.IsEmpty())
            formText = "A";
        FillLinesByFormText(line, kOverlap, kLinkRepeats, formText, run.CountPhrases(), run.Phrases(), run.Lengths(),
            run.CountVariations(), run.Variations(), run.CountRhythms(), run.Rhythms(), autoTransposeMode,
            instanceMode, keepVariationOrder);
    } else {
        FillLinesByForm(line, kOverlap, kLinkRepeats, formIndex, run.CountPhrases(), run.Phrases(), run.Lengths(),
            run.CountVariations(), run.Variations(), run.CountRhythms(), run.Rhythms(), autoTransposeMode,
            instanceMode, keepVariationOrder);
    }
}
