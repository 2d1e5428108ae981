// What the phrase editor's painters share: the option bits they read, the colour helpers
// that callers without an element use too, and the grid lines.
#pragma once

#include "core/PPoint.h"
#include "core/PRect.h"
#include "core/Types.h"

class PBitmap;
class Track;

namespace phrase_editor_options {

constexpr uint64 kGrid = 0x2;
constexpr uint64 kOutline = 0x4;
constexpr uint64 kTrackColor = 0x8;
constexpr uint64 kStickyKeyColumn = 0x10;
// Selecting a phrase does not select its notes.
constexpr uint64 kNotesSelectedApart = 0x40;
constexpr uint64 kFrameLines = 0x80;
constexpr uint64 kBlackKeyRows = 0x100;
constexpr uint64 kWhiteKeyLines = 0x200;
constexpr uint64 kFramed = 0x800;
constexpr uint64 kEndHandles = 0x1000;
constexpr uint64 kGreyUnpickedNotes = 0x40000;
constexpr uint64 kPickUnpickedNotes = 0x80000;
constexpr uint64 kFramesOnly = 0x200000;
constexpr uint64 kFadeWrappedNotes = 0x400000;
constexpr uint64 kChannelNameLabels = 0x800000;
constexpr uint64 kFrameSelected = 0x2000000;
// Also skips the phrases of tracks with a mute state in the note searches.
constexpr uint64 kSkipMutedTracks = uint64(1) << 26;
constexpr uint64 kCursor = 0x20000000;
constexpr uint64 kRhythmColorLow = uint64(1) << 30;
// In the rhythm view: notes as wide as they are long.
constexpr uint64 kRhythmLengths = uint64(1) << 31;
constexpr uint64 kDrumView = uint64(1) << 32;
constexpr uint64 kWhiteKeyRows = uint64(1) << 36;
constexpr uint64 kNoMiddleC = uint64(1) << 38;
constexpr uint64 kMarkerShown = uint64(1) << 39;
constexpr uint64 kMarkerShownToo = uint64(1) << 40;
constexpr uint64 kAltPhraseColor = uint64(1) << 41;
constexpr uint64 kNoTitles = uint64(1) << 45;
constexpr uint64 kNoStatusLabel = uint64(1) << 49;

} // namespace phrase_editor_options

// The bits of a phrase definition's flag word the editor reads beyond the named ones.
namespace phrase_editor_phrase_flags {

constexpr uint32 kShowTransposition = 0x8;
constexpr uint32 kGenerated = 0x100;
constexpr uint32 kFrozen = 0x800;
constexpr uint32 kAudio = 0x20000;
constexpr uint32 kEdited = 0x200000;
constexpr uint32 kFaded = 0x2000000;
// Of a controller: the history navigator also on a frozen phrase; the phrase shown as one
// bar.
constexpr uint32 kControllerHistory = 0x20000;
constexpr uint32 kControllerSingleBar = 0x100000;

} // namespace phrase_editor_phrase_flags

// The keys of the pitch classes 1, 3, 6, 8 and 10 (any note number, negative ones too).
inline bool IsBlackKey(int32 note)
{
    const int32 pitchClass = (note + 120) % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// By the block search's measure, how near the point lies to a note's rectangle: beside it,
// the height difference and the distance to its nearer end; inside, minus its part index
// (an upper part wins); above or below, the height difference.
float PointDistanceToNote(PPoint point, PRect note, int32 partIndex);

// Hue kept, saturation and value set by the intensity (0 dark and greyish, 1 full).
uint32 ShadeColorByIntensity(uint32 color, float intensity);
// Toward black above 0.5, toward white below.
uint32 ShadeColor(uint32 color, float amount);
// The colour of a chord-tone index (its low 8 bits count); with the program-wide
// PhraseEditorElement2::chordToneMode 0, one token for every chord tone.
uint32 ChordToneColor(int32 index);
// For callers without an element: mode 11 the track colour, 13 chord tones; bit 7 shades by
// the velocity.
uint32 NoteColorForMode(int32 mode, const Track* track, int32 velocity, int32 kind, int32 chordToneIndex);
// Lines every grid step over the area (strong every beat); nothing for a grid or zoom of 0
// or less.
void DrawGridLines(PBitmap* bitmap, PRect area, float zoom, int32 grid);
