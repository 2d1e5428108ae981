// Carrying a phrase's drums from one drum map to another: the placed phrase records which
// named drum of the old map each of its notes plays (PhraseInstance::RecordDrumNames), and
// GuessDrumMapping moves the notes onto the new map's drum whose name shares the most words.
// Called on the thread that edits the track, one phrase at a time; no locks.
#pragma once

#include <string>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class PhraseInstance;
class drummap;
struct drumpreset;

// One recorded drum: its name in the old map, the note it played there, and the note of the
// matching drum in the new map (0 when none matched).
struct DrumNameEntry {
    PString name;
    int16 note = 0;
    int16 target = 0;
};
using DrumNameEntryList = std::vector<DrumNameEntry>;

// The search for the best preset of the new map for one entry.
struct DrumNameMatchState {
    DrumNameMatchState();

    // The single word "drum", which counts little either way.
    std::vector<std::string> drumWords;
    // Words that tell drums of one kind apart ("open", "low", "808", "2", ...).
    std::vector<std::string> keywords;
    int32 bestScore = 0;
    // Not owned: a preset of the new map.
    const drumpreset* bestPreset = nullptr;
    // Not owned.
    const DrumNameEntry* entry = nullptr;
};

// Lower-cases words[index] and expands abbreviations ("bd" to "bass", "chh" to "closed" with
// "hi-hat" appended to the list).
void NormalizeDrumWord(std::vector<std::string>& words, size_t index);
// Scores the preset name against the entry's name by shared words; a score above the best so
// far makes the preset the best (ties keep the earlier one).
void ScoreDrumNameMatch(DrumNameMatchState& state, const drumpreset& preset);
// Maps the instance's notes onto the drums of the map that best match the names its
// drumNames recorded, then empties drumNames. Nothing happens without recorded names.
void GuessDrumMapping(PhraseInstance* instance, drummap* map);
