// The current guitar and the functions that set its tuning and its sounding strings.
#include "music/guitar/CurrentGuitar.h"

#include <utility>

// Keeps the one guitar as a function-local static, built silent on first use, and routes the free
// functions to it. Occupying a string overwrites whatever it sounded, releasing a note clears the
// strings that carry it, and a new tuning silences them all, so that no note of the old tuning
// stays behind. Nothing here takes the mutex; the caller locks it around the whole job.
CurrentGuitarState::CurrentGuitarState()
{
    SilenceAllStrings();
}

void CurrentGuitarState::SilenceAllStrings()
{
    for (int32 i = 0; i < kGuitarMaxStrings; ++i)
        strings[i] = guitar_position{int8(i), -1, 255, 255};
    lastFret = -1;
    lastString = -1;
}

bool CurrentGuitarState::IsStringSounding(int32 string) const
{
    return string >= 0 && string < kGuitarMaxStrings && strings[string].fret >= 0;
}

void CurrentGuitarState::ReleaseNote(int32 note)
{
    for (guitar_position& entry : strings) {
        // The note is compared by its low eight bits, so 300 releases 44. The fret test skips
        // silent strings, whose 255 would otherwise match a note of -1.
        if (entry.fret >= 0 && entry.note == uint8(note)) {
            entry.fret = -1;
            entry.note = 255;
        }
    }
}

void CurrentGuitarState::Occupy(guitar_position position)
{
    if (position.fret < 0 || position.string < 0 || position.string >= kGuitarMaxStrings)
        return;
    strings[position.string] = position;
    lastFret = position.fret;
    lastString = position.string;
}

CurrentGuitarState& CurrentGuitar()
{
    static CurrentGuitarState guitar;
    return guitar;
}

std::mutex& CurrentGuitarMutex()
{
    static std::mutex mutex;
    return mutex;
}

void SetCurrentGuitarTuning(const guitar_tuning& tuning)
{
    SetCurrentGuitarTuningWithOptions(tuning, tuning.fromFret, tuning.toFret, tuning.maxStretch,
        tuning.maxFingers);
}

void SetCurrentGuitarTuningWithOptions(guitar_tuning tuning, int8 fromFret, int8 toFret, int8 maxStretch,
    int8 maxFingers)
{
    CurrentGuitarState& guitar = CurrentGuitar();
    // A count of -3 becomes 0 and 15 becomes 12, so loops up to it stay within the string slots.
    tuning.stringCount = tuning.stringCount < 0 ? 0
        : (tuning.stringCount > kGuitarMaxStrings ? int8(kGuitarMaxStrings) : tuning.stringCount);
    tuning.fromFret = fromFret;
    tuning.toFret = toFret;
    tuning.maxStretch = maxStretch;
    tuning.maxFingers = maxFingers;
    guitar.tuning = std::move(tuning);
    guitar.SilenceAllStrings();
}

void ReleaseGuitarNote(int32 note)
{
    CurrentGuitar().ReleaseNote(note);
}

void OccupyGuitarString(guitar_position position)
{
    CurrentGuitar().Occupy(position);
}
