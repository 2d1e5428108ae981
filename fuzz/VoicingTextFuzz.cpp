// Fuzzes voicing texts: encoded into step strings (never past 64 bytes), decoded, edited and
// rendered on chords of every size up to 32 notes (never more than 64 sounding notes).
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Voicing.h"

// Drives the voicing functions with one input in two roles: as text for the encoders and setters,
// and as raw step bytes copied straight into a chord. For each chord size the same chord is voiced
// by voicing text, then by inversion text, then by the raw bytes, and is rendered after each
// change. The calls after the loop are only run, with no check on what they return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    uint8 steps[BasicChord::kStepBytes];
    EncodeVoicingSteps(text.c_str(), steps);
    FuzzCheck(GetVoicingStepsLength(steps) <= BasicChord::kStepBytes);
    PString decoded;
    DecodeVoicingSteps(steps, decoded);
    EncodeMainSteps(text.c_str(), steps);
    int8 additions[BasicChord::kStepBytes];
    ComputeVoicingAdditions(text.c_str(), additions);
    for (int32 count : {1, 3, 4, 7, 32}) {
        int16 notes[BasicChord::kMaxNotes];
        // Notes lie three semitones apart, so four notes are 0, 3, 6, 9 and 32 notes reach 93,
        // well beyond two octaves.
        for (int32 i = 0; i < count; ++i)
            notes[i] = int16(i * 3);
        BasicChord chord("Fuzz", count, notes, 0, -1, false);
        chord.SetVoicingText(text.c_str());
        chord.UpdateAbsoluteNotes(nullptr);
        FuzzCheck(chord.renderedCount <= BasicChord::kMaxRenderedNotes);
        chord.SetInversionText(text.c_str());
        chord.UpdateAbsoluteNotes(nullptr);
        int8 shifts[32];
        for (int32 tone = 0; tone < count; ++tone)
            FuzzCheck(chord.GetVoicingStep(tone, shifts) <= 31);
        chord.ClearVoicing();
        // These bytes bypass EncodeVoicingSteps, so rendering must keep its note limit for step
        // strings that no encoder has shaped. The copy stops at the size of the array.
        std::memcpy(chord.voicingSteps, data, size < sizeof(chord.voicingSteps) ? size : sizeof(chord.voicingSteps));
        chord.UpdateAbsoluteNotes(nullptr);
        FuzzCheck(chord.renderedCount <= BasicChord::kMaxRenderedNotes);
        chord.GetVoicingName();
    }
    for (int32 extension : {7, 9, 11, 13})
        RemoveVoicingExtension(text.c_str(), extension, 3);
    SetVoicingVariant(text.c_str(), "0;1;0");
    BasicChord::GetShortestInversion(text.c_str());
    return 0;
}
