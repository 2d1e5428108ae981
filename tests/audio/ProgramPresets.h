// The tracks of a song made from a MIDI import play TimGM6mb presets by the programs of their
// instruments, as the preview assigns them: bank 128 for the percussion channel, program 0
// where the song track has none.
#pragma once

#include "audio/midi/SoundfontInstrumentOutput.h"
#include "music/instruments/Instrument.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"

inline void AssignTimGM6mbPresetsByProgram(MIDIFileImport& import, SoundfontInstrumentOutput& output)
{
    const int32 folder = output.AddSoundfontFolder("/usr/share/sounds/sf2", false);
    for (MIDIImportTrack* record : import.tracks) {
        Track* track = record->songTrack;
        if (track == nullptr)
            continue;
        Instrument preset;
        preset.name = "TimGM6mb";
        preset.kind = Instrument::kKindSoundfont;
        preset.soundfontFolder = folder;
        preset.file = "TimGM6mb.sf2";
        const bool percussion = (record->channel & 0x0F) == 9;
        const int32 program = track->GetInstrument()->program;
        preset.program = percussion || program < 0 || program > 127 ? 0 : program;
        preset.bank = percussion ? 128 : 0;
        track->SetInstrument(&preset, record->channel);
    }
}
