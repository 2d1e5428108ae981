// The MIDI file reader's hooks that fill a MIDIFileImport: header values, track starts,
// notes, program changes, the kept controller changes and pitch bends, names and markers,
// the tempo, time-signature and key-signature metas, and the reader's messages. Everything
// else the reader reports is not imported.
#include "music/song/midi/MIDIImportHooks.h"

#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MidiFileRead.h"

namespace {

// Turns the callbacks of mfread into data of a MIDIFileImport. ReadMIDIImport hangs the import on
// the reader's Mf_user, sets the hooks and starts the parse; a hook then finds its import through
// importAt, which first copies the reader's position into it. Channel events go on to the import's
// own methods, while metas are appended to its lists with the tick they came at. State kept per
// chunk is reset at a track start, so the hooks rely on the reader reporting that before the
// chunk's events.
MIDIFileImport& importOf(MfReader* reader)
{
    // The cast is unchecked: Mf_user must hold the address of a MIDIFileImport.
    return *static_cast<MIDIFileImport*>(reader->Mf_user);
}

PString textOf(int length, const uint8* buffer)
{
    PString text;
    // The length is passed on, so the buffer needs no terminating zero; a null buffer or a length
    // of 0 or less gives an empty text.
    if (buffer != nullptr && length > 0)
        text.SetChars(reinterpret_cast<const char*>(buffer), length);
    return text;
}

} // namespace

struct MIDIImportHooks {
    // NoteOn, ProgramChange and the like are passed no tick, so the position has to be in the
    // import before they are called. A new hook should get its import here, not from importOf.
    static MIDIFileImport& importAt(MfReader* reader)
    {
        MIDIFileImport& import = importOf(reader);
        import.fEventTick = reader->Mf_tick;
        import.fChunkBytesLeft = reader->Mf_bytesleft;
        return import;
    }

    static int onHeader(MfReader* reader, int format, int tracks, int division)
    {
        MIDIFileImport& import = importAt(reader);
        import.format = uint8(format);
        import.trackCount = uint8(tracks);
        import.division = division;
        return 1;
    }

    static int onTrackStart(MfReader* reader)
    {
        // Names and the current record are dropped so that those of one chunk don't carry over
        // into the next.
        MIDIFileImport& import = importAt(reader);
        import.currentTrackName.SetTo(nullptr);
        import.currentInstrumentName.SetTo(nullptr);
        import.currentTrack = -1;
        import.fCurrentRecord = nullptr;
        import.chunkTracks.clear();
        import.endChunk();
        return 1;
    }

    static int onNoteOn(MfReader* reader, int channel, int note, int velocity)
    {
        // A velocity of 0 is handed on as it is, not turned into a note-off here.
        importAt(reader).NoteOn(channel, note, velocity);
        return 1;
    }

    static int onNoteOff(MfReader* reader, int channel, int note, int)
    {
        importAt(reader).NoteOff(channel, note);
        return 1;
    }

    static int onProgram(MfReader* reader, int channel, int program)
    {
        importAt(reader).ProgramChange(channel, program);
        return 1;
    }

    static int onController(MfReader* reader, int channel, int controller, int value)
    {
        importAt(reader).ControllerChange(channel, controller, value);
        return 1;
    }

    static int onPitchBend(MfReader* reader, int channel, int low, int high)
    {
        // The two data bytes go on separately; nothing is combined here.
        importAt(reader).PitchBend(channel, low, high);
        return 1;
    }

    static int onText(MfReader* reader, int type, int length, const uint8* buffer)
    {
        MIDIFileImport& import = importAt(reader);
        switch (type) {
        case 3:
            import.currentTrackName = textOf(length, buffer);
            break;
        case 4: {
            import.currentInstrumentName = textOf(length, buffer);
            // The name may come before there is a record, and then just currentInstrumentName
            // keeps it. Otherwise it replaces an empty name or "Track" on the newest record, and
            // any other name stays.
            MIDIImportTrack* newest = import.tracks.IsEmpty() ? nullptr : import.tracks.Last();
            if (newest != nullptr && (newest->name.IsEmpty() || newest->name.Equals("Track")))
                newest->name = import.currentInstrumentName;
            break;
        }
        case 6:
            import.markers.Add(MIDIImportMarker{reader->Mf_tick, textOf(length, buffer)});
            break;
        default:
            break;
        }
        return 1;
    }

    static int onTimeSignature(MfReader* reader, int numerator, int denominatorPower, int, int)
    {
        // The file gives the denominator as a power of two: 6/8 arrives as 6 and 3, and 1 << 3
        // stores 8.
        MIDIFileImport& import = importAt(reader);
        // Shifting by 8 or more would leave the byte empty (and by 32 is undefined).
        const uint8 denominator = denominatorPower < 8 ? uint8(1 << denominatorPower) : 0;
        import.signatureChanges.Add(MIDIImportSignature{reader->Mf_tick, uint8(numerator), denominator});
        return 1;
    }

    // A tempo of 0 (an empty or zeroed meta) would be infinitely fast: the tempo in force
    // stays.
    static int onTempo(MfReader* reader, int32 microsecondsPerQuarter)
    {
        MIDIFileImport& import = importAt(reader);
        // The song's tempo is later 60000000 divided by the stored value (500000 gives 120), so a
        // 0 must not get into the list.
        if (microsecondsPerQuarter <= 0) {
            import.AddMessage("Tempo of 0 microseconds per quarter note ignored.\n");
            return 1;
        }
        import.tempoChanges.Add(MIDIImportTempo{reader->Mf_tick, microsecondsPerQuarter});
        return 1;
    }

    static int onKeySignature(MfReader* reader, int sharpsOrFlats, int minor)
    {
        // The count goes through a byte to regain its sign: 253 becomes -3, three flats, and -3
        // stays -3.
        MIDIFileImport& import = importAt(reader);
        import.keySignatures.Add(MIDIImportKey{reader->Mf_tick, int8(uint8(sharpsOrFlats)), uint8(minor)});
        return 1;
    }

    static int onError(MfReader* reader, const char* message)
    {
        importAt(reader).AddMessage(message);
        return 1;
    }
};

// The import's lists are appended to and not emptied here, so entries from an earlier read would
// remain.
void ReadMIDIImport(MIDIFileImport& import, const uint8* bytes, int64 size)
{
    MfReader reader;
    reader.Mf_user = &import;
    reader.Mf_data = bytes;
    reader.Mf_datasize = size;
    reader.Mf_onheader = MIDIImportHooks::onHeader;
    reader.Mf_ontrackstart = MIDIImportHooks::onTrackStart;
    reader.Mf_onnoteon = MIDIImportHooks::onNoteOn;
    reader.Mf_onnoteoff = MIDIImportHooks::onNoteOff;
    reader.Mf_onprogram = MIDIImportHooks::onProgram;
    reader.Mf_oncontroller = MIDIImportHooks::onController;
    reader.Mf_onpitchbend = MIDIImportHooks::onPitchBend;
    reader.Mf_onkeysignature = MIDIImportHooks::onKeySignature;
    reader.Mf_ontext = MIDIImportHooks::onText;
    reader.Mf_ontimesignature = MIDIImportHooks::onTimeSignature;
    reader.Mf_ontempo = MIDIImportHooks::onTempo;
    reader.Mf_onerror = MIDIImportHooks::onError;
    // Runs last, since the hooks, the data and Mf_user must be in place before the first callback.
    mfread(&reader);
}
