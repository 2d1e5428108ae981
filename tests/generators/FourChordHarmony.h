// The harmony the accompaniment tests play over: C, Am, F and G in C major, one 4/4 bar each,
// and whether a note rendered against it sounds a tone of the chord in force at its start.
#pragma once

#include <algorithm>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"

class FourChordHarmony {
public:
    FourChordHarmony()
    {
        harmony.SetDefaults();
        harmony.Clear();
        for (size_t i = 0; i < kChords.size(); i++) {
            auto* chord = new BasicChord("Test", 3, kChords[i].data(), 0, -1, true);
            chord->position = int32(i) * 1024;
            harmony.AddChord(chord);
        }
        harmony.AddScale(new Scale("Major", 0, nullptr));
    }

    // The note's pitch against the chord at its start; -1000 for a note that does not sound.
    int16 Render(PhraseNoteEvent note)
    {
        return RenderPhraseNotes(note, harmony.GetChordAt(note.start), harmony.GetScaleAt(note.start), false, false, 0,
            0, true);
    }

    // Whether the pitch is a tone of the chord in force at the tick.
    bool IsChordTone(int16 pitch, int32 tick) const
    {
        if (pitch < 0)
            return false;
        for (int16 tone : kChords[size_t(std::min(tick / 1024, 3))]) {
            if (tone % 12 == pitch % 12)
                return true;
        }
        return false;
    }

    HarmonyContext harmony;

private:
    inline static const std::vector<std::vector<int16>> kChords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
};
