// MIDIFileImport: a standard MIDI file as the file manager keeps it: tempo, time signature,
// header values, one record of notes per channel and track name, markers and the reader's
// messages; on top of that each record's kind, and the chords and scales of the whole file.
// The MIDI extractors fill it from a file, the folder cache keeps it as a 'MIDf' record, and
// the MIDI preview reads that record back.
//
// Threads: an import has no lock and is used by one thread at a time. Each load parses with
// its own reader, so imports on different threads load at once. chordsFromMarkers is the one
// process-wide value; stopRequested may be set from another thread to cut an analysis short.
#pragma once

#include <atomic>
#include <vector>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"

class BasicChord;
class PBuffer;
class Scale;
class Song;
class Track;

// One note, in the file's own ticks from the start of its track chunk.
struct MIDIImportNote {
    int64 tick = 0;
    // 0 until the note-off arrives.
    int32 length = 0;
    uint8 status = 0x90;
    uint8 note = 0;
    uint8 velocity = 0;
};

struct MIDIImportMarker {
    int64 tick = 0;
    PString text;
};

// A change of one of the controllers the import keeps, or of the pitch wheel, in the file's
// own ticks from the start of its track chunk.
struct MIDIImportController {
    int64 tick = 0;
    // 0..127, or kMIDIImportPitchBend.
    uint8 controller = 0;
    // 0..127; 0..16383 for the pitch wheel (8192 centred).
    uint16 value = 0;
};
constexpr uint8 kMIDIImportPitchBend = 128;

// A tempo meta, in file ticks from the start of its track chunk: every chunk's clock starts
// at the file's start.
struct MIDIImportTempo {
    int64 tick = 0;
    // Above 0.
    int32 microsecondsPerQuarter = 500000;
};

// A time-signature meta: the numerator and the note value (1 shifted by the meta's power,
// kept in 8 bits).
struct MIDIImportSignature {
    int64 tick = 0;
    uint8 numerator = 4;
    uint8 denominator = 4;
};

// A key-signature meta: sharps (above 0) or flats (below 0), and 1 for a minor key.
struct MIDIImportKey {
    int64 tick = 0;
    int8 sharpsOrFlats = 0;
    uint8 minor = 0;
};

// The notes and controller changes of one channel under one track name.
class MIDIImportTrack {
public:
    static constexpr uint32 kRecordTag = 'MIDt';
    // 2 adds the controller changes; records of version 1 still read.
    static constexpr int32 kRecordVersion = 2;
    static constexpr int32 kFirstRecordVersion = 1;
    // kindFlags.
    enum : int32 { kMonophonic = 0x1, kPolyphonic = 0x2, kNoLengths = 0x4 };
    // A record of no name and no notes: tag, version, three bytes, the name's zero, the
    // compact flag and the note count.
    static constexpr int32 kSmallestRecordSize = 17;
    static constexpr int32 kCompactNoteSize = 7;
    static constexpr int32 kFullNoteSize = 15;
    static constexpr int32 kCompactControllerSize = 5;
    static constexpr int32 kFullControllerSize = 11;

    MIDIImportTrack();
    MIDIImportTrack(const MIDIImportTrack&) = delete;
    MIDIImportTrack& operator=(const MIDIImportTrack&) = delete;
    ~MIDIImportTrack() = default;

    // Statistics and kind of the notes; a division of 0 leaves the per-quarter ones at 0.
    void Classify(int32 division);

    // A note-on: the note joins the notes and the queue of its pitch's open notes.
    void AddOpenNote(int64 tick, uint8 note, uint8 velocity);
    // Closes the oldest open note of the pitch at the tick, its length at least
    // minimumLength; false when none is open.
    bool CloseOldestNote(uint8 note, int64 tick, int32 minimumLength);

    // The 'MIDt' record.
    void Write(PBuffer& out) const;
    // A record of the version (1 has no controller changes). -1 for another tag or version, a
    // count the bytes left cannot hold, or a note or change that no MIDI file has (a channel
    // above 15, a note or velocity above 127, a status other than 0x90, a controller the
    // import does not keep, a value beyond its range). Fields cut off at the end read as 0.
    status_t Read(PBuffer& in, int32 version = kRecordVersion);
    // Every note starts from tick 0 to 65,535 and is shorter than 2^24 ticks.
    bool FitsCompact() const;
    // Every controller change lies from tick 0 to 65,535.
    bool ControllersFitCompact() const;
    // The bytes Write appends.
    int64 RecordSize() const;
    // Lays the record out at bytes, which have room for RecordSize of them; the end.
    uint8* WriteInto(uint8* bytes) const;

    uint8 channel = 0;
    // The first program change on the channel; 0x80 and above: none.
    uint8 program = 0xFF;
    bool programWarned = false;
    bool multiplePrograms = false;
    PString name;
    // The song track built from this record; not owned.
    Track* songTrack = nullptr;
    int32 useForAnalysis = 1;
    int32 useForChords = 1;
    int32 kindFlags = 0;
    int32 distinctNotes = 0;
    int32 lowestNote = 0;
    int32 highestNote = 0;
    float onsetsPerQuarter = 0;
    // In quarter notes.
    float averageLength = 0;
    // "Empty", "Monophonic", "Polyphonic", "Percussion" or "Probably percussion".
    PString kindText;
    // In 256 ticks a quarter, down and up to whole quarters.
    int32 firstQuarter = 0;
    int32 endQuarter = 0;
    // In note-on order.
    TArray<MIDIImportNote> notes;
    // In file order: by tick within each chunk the record took events from.
    TArray<MIDIImportController> controllers;

private:
    status_t readControllers(PBuffer& in);

    // A note still waiting for its note-off: its index in notes and the next open note of its
    // note number (-1 for none).
    struct OpenNote {
        int32 note;
        int32 next;
    };
    // Per note number, a queue of the notes waiting for their note-off, oldest first, linked
    // through fOpenNotes from fFirstOpen to fLastOpen (-1 when none waits). The entries of
    // all note numbers share fOpenNotes, which starts again from its front whenever no note
    // is open, so pairing allocates nothing once a few notes overlapped.
    std::vector<OpenNote> fOpenNotes;
    int32 fOpenCount = 0;
    int32 fFirstOpen[128];
    int32 fLastOpen[128];
};

class MIDIFileImport {
public:
    static constexpr uint32 kRecordTag = 'MIDf';
    // 2 adds the tempo and signature changes and the tracks' controller changes. A record of
    // version 1 still reads, as a file of one tempo and signature without controllers.
    static constexpr int32 kRecordVersion = 2;
    static constexpr int32 kFirstRecordVersion = 1;
    // Fields 1 to 11, before the lists.
    static constexpr int32 kHeaderSize = 32;
    static constexpr int32 kTempoChangeSize = 12;
    static constexpr int32 kSignatureChangeSize = 10;
    // Larger files are not read.
    static constexpr int64 kMaxFileSize = 64 * 1024 * 1024;
    // A note-on and its note-off under running status: two delta times and four data bytes.
    static constexpr int32 kSmallestNoteBytes = 6;
    // messages keeps this many bytes, then one line saying the rest was dropped.
    static constexpr int32 kMaxMessagesLength = 64 * 1024;

    // Chords come from the markers' texts when a file has markers. On at start; the
    // metadata extractor switches it off.
    static std::atomic<bool> chordsFromMarkers;

    // Loads the file when a path is given.
    explicit MIDIFileImport(const char* path = nullptr);
    MIDIFileImport(const MIDIFileImport&) = delete;
    MIDIFileImport& operator=(const MIDIFileImport&) = delete;
    ~MIDIFileImport();

    // No tracks or markers, tempo 120, 4/4, length 0, no messages.
    void Clear();
    // Parses the file into this import, which should be fresh (nothing is reset). A null
    // path clears it. -1, the import as it was, for a file that cannot be read, is empty
    // or is larger than kMaxFileSize.
    status_t Load(const char* path);
    // The same over bytes in memory (not kept).
    status_t LoadFromMemory(const uint8* bytes, int64 size);
    // A tempo and a division above 0.
    bool IsValid() const;

    // Classifies every track; length, firstQuarter and endQuarter then cover all notes.
    void ClassifyTracks();
    // Chords (from markers, or detected) and scale candidates of the tracks used for
    // analysis, after ClassifyTracks, the best fit by sounding time first; where the file's
    // first key signature names the relative major or minor of that scale (the same notes),
    // the key's scale comes first. options 0 keeps chordOptions.
    void AnalyseHarmony(int32 options, bool scaleFilter);
    // The first scale's display name, its root spelled with the sharps or flats of the first
    // key signature where that names the same scale; "-" when the analysis found none.
    void GetScaleName(PString& out) const;

    // A new song the caller owns (MIDIImportSong.cpp): one track per record, each with a
    // General MIDI instrument of its program (of its channel's when it has none), its channel
    // and name ("{preset}" for none), one plain phrase of the record's notes at 256 ticks a
    // quarter (a note without note-off lasting until its key is struck again) and its
    // controller changes as curves; the song as long as the latest note rounded up to a
    // quarter, on chord fragments under one part and line. The tempo and signature in force
    // at the start (120 for a tempo outside 10..600; a valid signature) go to the root, and
    // the chord fragment is cut where they change. With trimPhrases each phrase starts at the
    // quarter of its first note and ends at its notes' end. Notes from the song's last tick on
    // are dropped and longer ones end there. `length` is recomputed. Null when division is 0
    // or below.
    Song* CreateSong(bool trimPhrases);
    // CreateSong with the chords and scale recognised in the notes of every record off channel
    // 9 (MIDIImportHarmonizedSong.cpp): one chord fragment per chord, the guessed scale (C
    // major when none) on the root, the "GeneralMIDI" preset of each program, the tempo and
    // metre changes and the curves as CreateSong makes them. With trimToStart the chords are
    // found from the first note's quarter on and the phrases are trimmed. noteMode 1 describes
    // every phrase off channel 9 as chord notes, any other non-zero mode as scale degrees. Null
    // when division is 0 or below.
    Song* CreateHarmonizedSong(int32 noteMode, bool trimToStart);

    // The 'MIDf' record.
    void WriteCache(PBuffer& out) const;
    // The bytes WriteCache appends.
    int64 CacheSize() const;
    // Lays the record out at bytes, which have room for CacheSize of them; the end.
    uint8* WriteCacheInto(uint8* bytes) const;
    // 0, or -1 for another tag or version (nothing changed then) or a track record that
    // does not read (the tracks before it stay).
    status_t ReadCache(PBuffer& in);

    // The record an event of the channel belongs to, created when needed.
    MIDIImportTrack* GetTrackForChannel(int32 channel);
    // Notes outside 0..127 are dropped; a velocity of 0 or below is a note-off.
    void NoteOn(int32 channel, int32 note, int32 velocity);
    void NoteOff(int32 channel, int32 note);
    // A program outside 0..127 is ignored.
    void ProgramChange(int32 channel, int32 program);
    // Kept for modulation, volume, pan, expression, the three pedals and the reverb and
    // chorus sends (IsKeptController); a value above 127 is a status byte taken for data in a
    // damaged file and counts as 127. Bank selects go with the program changes, the
    // parameter-number controllers are not kept: separate curves cannot keep their order
    // within a tick. A change joins the record a note of its channel would join but makes
    // none: one that finds no record waits for the next record its chunk uses on its channel,
    // else, once the file is read, joins the channel's first record (none: it is dropped).
    void ControllerChange(int32 channel, int32 controller, int32 value);
    void PitchBend(int32 channel, int32 low, int32 high);
    static bool IsKeptController(int32 controller);
    void AddMessage(const char* text);

    // The seconds from the file's start to the tick through the tempo changes; 0 for a
    // division of 0 or below.
    double SecondsAt(int64 tick) const;

    // Beats per minute: the last tempo of the file in time order, 120 without one.
    float tempo = 120.0f;
    // The last time signature in time order.
    uint8 numerator = 4;
    uint8 denominator = 4;
    uint8 format = 0;
    // The header's track count, not the number of records.
    uint8 trackCount = 0;
    // Ticks per quarter note, the header's division as an unsigned 16-bit number.
    int32 division = 0;
    // End of the latest note, in file ticks.
    int32 length = 0;
    PString currentTrackName;
    PString currentInstrumentName;
    // The record the last event went to; -1 at each track chunk's start.
    int32 currentTrack = -1;
    // The records the current track chunk's events went to, in the order first met.
    std::vector<int32> chunkTracks;
    // Over all tracks, in 256 ticks a quarter.
    int32 firstQuarter = 0;
    int32 endQuarter = 0;
    // In file order.
    TArray<MIDIImportMarker> markers;
    // The tempo, time-signature and key-signature metas of all chunks in time order (those of
    // one tick in file order). The keys are not in the 'MIDf' record.
    TArray<MIDIImportTempo> tempoChanges;
    TArray<MIDIImportSignature> signatureChanges;
    TArray<MIDIImportKey> keySignatures;
    // Every parse error and warning, appended.
    PString messages;
    TObjectList<MIDIImportTrack*> tracks;
    // chord_detection_options.
    int32 chordOptions = 13;
    uint8 scaleFilter = 1;
    std::atomic<uint8> stopRequested{0};
    // Best first.
    TObjectList<Scale*> scales;
    // With position and length in 256 ticks a quarter.
    TObjectList<BasicChord*> chords;
    PString harmonyMessage;

private:
    friend struct MIDIImportHooks;

    // After a parse: the metas in time order, and the last tempo and signature.
    void orderChanges();
    // A controller change or pitch bend of the channel, as ControllerChange places it.
    void addControllerChange(int32 channel, const MIDIImportController& change);
    // The waiting changes of the channel join the record.
    void takePendingChanges(int32 channel, MIDIImportTrack* record);
    // At a chunk's start: its waiting changes wait for the end of the file.
    void endChunk();
    // At the end of the file: the waiting changes join their channels' first records.
    void placeOrphanChanges();
    // The tempo and signature lists of a record.
    status_t readChanges(PBuffer& in);
    // The best scale, a major or minor one, becomes the first key signature's scale when that
    // is its relative minor or major.
    void nameScaleAfterKey();
    int32 findTrack(int32 channel) const;
    // GetTrackForChannel: its common case, inline, and the search or new record.
    MIDIImportTrack* trackFor(int32 channel);
    MIDIImportTrack* selectTrack(int32 channel);
    bool nameIsCurrent(const MIDIImportTrack& track) const;
    // firstQuarter and endQuarter over the tracks (only those used for analysis): the
    // smallest start and the largest end; a start of 0 when the end is 0.
    void updateQuarterSpan(bool analysedOnly);

    // The time of the event being handled, in ticks from its chunk's start.
    int64 fEventTick = 0;
    // The bytes of its chunk after the event being handled.
    int32 fChunkBytesLeft = 0;
    // The record at currentTrack, kept by GetTrackForChannel; null once the tracks are
    // emptied or a chunk starts.
    MIDIImportTrack* fCurrentRecord = nullptr;
    bool fMessagesFull = false;
    struct PendingChange {
        uint8 channel;
        MIDIImportController change;
    };
    // Changes of the current chunk waiting for a record, and those of earlier chunks that
    // found none, in file order.
    std::vector<PendingChange> fPendingChanges;
    std::vector<PendingChange> fOrphanChanges;
};
