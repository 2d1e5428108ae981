// ChordProgression: a named, ordered row of chords, each with a start and a length in ticks
// (length 0: unset), as the progression library holds it, a song keeps it in its list of
// progressions and the progression tools build and vary it. Stored as the chunk 'cprg'.
// Not locked: a progression belongs to one thread at a time (its library's or its song's).
#pragma once

#include "core/ByteOrder.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"

class Instrument;
class PBuffer;
class Scale;
class Song;
class SongFragment;

class ChordProgression {
public:
    // The bytes "cprg" in this order.
    static constexpr uint32 kChunkTag = FourCC("cprg");
    static constexpr int32 kChunkVersion = 1;
    // A stored chord count above this is refused.
    static constexpr int32 kMaxStoredChords = 256;
    // Longer names are cut on a whole UTF-8 character at or below this many bytes.
    static constexpr int32 kMaxNameBytes = 250;
    // The lookups by position count an unset length as this many ticks.
    static constexpr int32 kUnsetLengthTicks = 512;
    // The texts name at most this many chords.
    static constexpr int32 kMaxNamedChords = 64;

    ChordProgression() = default;
    // The other's name and copies of its chords; empty for null.
    explicit ChordProgression(const ChordProgression* other);
    // One chord per piece of the text cut at the separator, each set from its name; no name.
    ChordProgression(const PString& text, char separator);
    ChordProgression(const ChordProgression&) = delete;
    ChordProgression& operator=(const ChordProgression&) = delete;
    ~ChordProgression() = default;

    // Drops the own chords; with another, takes its name and copies of its chords.
    ChordProgression& Assign(const ChordProgression* other);
    // As Assign; with keepLengths the copies take the own chords' former lengths in order
    // (the last of them for the rest, 0 when there were none); starts are not recomputed.
    // The source must be another progression.
    void CopyFrom(const ChordProgression* source, bool keepLengths);
    // The own chords become copies of the array's; the name stays.
    void SetChords(const TArray<BasicChord>& chords);
    // New copies of every chord appended to the caller's list (the caller owns them).
    void AppendCopiesTo(TList<BasicChord*>& list) const;

    const char* GetName() const { return fName.String(); }
    // Null is ignored.
    void SetName(const char* text);
    int32 CountChords() const { return fChords.Count(); }
    // Null out of range.
    BasicChord* GetChord(int32 index) const;
    // The chord under the tick, the running starts counted from the lengths (unset: 512):
    // the first chord for a negative tick, the last one past the end; null without chords.
    BasicChord* GetChordAt(int32 tick) const;
    // The index of the chord whose span holds the tick; -1 when none does.
    int32 IndexOfChordAt(int32 tick) const;
    void Clear() { fChords.MakeEmpty(); }
    // A copy, at the index (any index outside the row appends).
    void InsertChord(const BasicChord* chord, int32 index);
    // A copy with the start and length given, at the end.
    void AddChord(const BasicChord* chord, int32 start, int32 length);
    // Nothing for an index out of range.
    void RemoveChordAt(int32 index);

    // Each start becomes the sum of the lengths before it (unset counts 0); the total.
    int32 UpdateStarts();
    void ShiftStarts(int32 delta);
    void ClearStarts();
    // Every chord but the last reaches to the next one's start.
    void LengthsFromStarts();
    // The chords end exactly at the length: the last is stretched, or chords are dropped
    // from the end and the last one left is cut.
    void FitToLength(int32 length);

    void ResolveDegrees(const Scale* scale);
    void ConvertToScaleDegrees(const Scale* scale);

    // The names of the first 64 chords (with their basses), joined by " - ".
    PString* GetChordNamesText(PString* out, int32 namingOptions, const Scale* scale);
    // The names of all chords as rich-text markup, joined by " - ".
    PString* GetChordNamesMarkup(PString* out);
    // Name, "[@0x<start> l=<length>] " and the chord's dump of the first 64 chords.
    PString* DumpText(PString* out);

    // Same count and, place by place, the same sound and voicing and the same length; names
    // and starts are not compared.
    bool operator==(const ChordProgression& other) const;
    bool operator!=(const ChordProgression& other) const { return !(*this == other); }

    // Appends the chunk at the buffer's position, aligned to 4 bytes; 0.
    status_t WriteChunk(PBuffer* buffer) const;
    // 0, or -1 for no data, another tag or version, more than 256 chords, or a chord that
    // cannot be read (the chords before it are kept).
    status_t ReadChunk(PBuffer* buffer);

    // Replaces up to count chords whose degree (or root) has its bit in degreeMask by a
    // borrowed chord suggested for them in the scale, picked at random; the number
    // replaced. A replaced chord takes its new type's unset start and length.
    int32 AddBorrowedChords(int32 count, int32 degreeMask, const Scale* scale);

    // Laying the progression onto a fragment of a song (defined with the song). A negative
    // length spreads the chords over the fragment's children. Without redistribute and with a
    // first chord of set length, the chords go onto the song's chord line from the fragment's
    // start at their own lengths (the end tick is returned). Otherwise the fragment's children
    // give way to one chord fragment per chord, "M0", "M1", ..., each a whole number of beats
    // of its time signature, filling the length (the fragment's own when below 1); the beat
    // count is returned. The two middle arguments are not read.
    int32 AssignToSong(SongFragment* fragment, int32 length, int32 unusedA, int32 unusedB, bool redistribute);
    void SpreadOverChildren(SongFragment* fragment);
    // On each child of the fragment: the whole progression, or a share of its chords fitted
    // to the child.
    void AssignToSongParts(SongFragment* fragment, int32 length, bool whole, int32 unusedA, int32 unusedB,
        bool redistribute);
    // The whole progression on every grandchild.
    void AssignToEveryLine(SongFragment* fragment, int32 length, int32 unusedA, int32 unusedB, bool redistribute);

    // Preview songs of the progression (defined with the song's previews): one chord fragment
    // of 512 ticks per chord. CreatePreviewSongForScale previews the progression of the
    // library in the scale its group and name suggest (mode 1, bass from 36, chord notes);
    // null for a null progression or one the library does not hold. Modes of
    // CreatePreviewSong: 1 the chords on "ProgPreviewTrack" (0 counts as 1), 2 with a bass
    // line from bassBase on "BassPreview", 3 and 4 the chords (4 with the bass) on one
    // "ProgPreviewTrack3" per selected track of the source (3 counts as 1 without one); any
    // other mode adds no track. Without chordNotes the chords play as absolute notes.
    static Song* CreatePreviewSongForScale(ChordProgression* progression, const Instrument* instrument, bool strum);
    Song* CreatePreviewSong(Song* source, const Instrument* instrument, const Instrument* bassInstrument, int32 mode,
        int16 bassBase, bool strum, bool chordNotes, const Scale* scale);

private:
    PString fName;
    TObjectList<BasicChord*> fChords{true};
};
