// NoteList: the engine's plain working form of a rhythm or a melody: a length in ticks and an
// array of 32-byte notes. Phrase note lists are converted into it for rhythm and melody work,
// the melody editor keeps each motive's notes in it, and the rhythm generators write into it.
// Stored as the chunk 'NLst'.
// Not locked: a list belongs to one caller at a time (a motive, a generator run, a conversion).
// Ticks are added and subtracted in 64 bits: notes may lie anywhere in the 32-bit range (the
// saturating phrase edits and stored chunks put them near its edges), and a sum or difference
// that becomes a tick again saturates to that range.
#pragma once

#include <functional>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"

class PBuffer;
struct rnd_context;

class NoteList {
public:
    static constexpr uint32 kChunkTag = 'NLst';
    static constexpr int32 kChunkVersion = 2;
    static constexpr int32 kGrowthStep = 128;
    // A note value that holds no note: purged, and skipped by the onset queries.
    static constexpr int32 kNoNote = -1000;
    // The length that marks a note for removal by PurgeRemoved (any negative length does).
    static constexpr int32 kRemovedLength = -1;
    // A merged or mapped note never lasts less than this.
    static constexpr int32 kShortestMappedLength = 16;

    enum : int32 {
        kSelectedFlag = 1,
        // Rhythm displacement and humanising leave clusters that hold a fixed note alone.
        kFixedFlag = 2,
    };

    struct Note {
        int32 pos = 0;
        int32 len = 0;
        // The filler's note value: a phrase event's note value, or a signed scale step.
        int32 note = 0;
        // Chromatic alteration of the note description.
        int32 semi = 0;
        int32 octave = 0;
        // 0.0 to 1.0.
        float velo = 0.0f;
        // The index of the source event, so that results map back to it.
        int32 id = 0;
        int32 flags = 0;

        // Exact: a note near the 32-bit edge may end past it.
        int64 End() const { return int64(pos) + len; }
    };
    static_assert(sizeof(Note) == 32, "a note is eight 32-bit fields");

    // The note value and octave byte of a phrase event, as the conversion into a note list
    // copies them into note and octave.
    struct NoteAndOctave {
        int8 note = 0;
        int8 octave = 0;
    };
    using EventNoteLookup = std::function<NoteAndOctave(int32 eventIndex)>;

    // One onset cluster of a sorted list: notes that start within a tolerance of the
    // cluster's first note.
    struct event_info {
        // pos of the first member.
        int32 position = 0;
        // From the earliest start to the next cluster's first note; for the last cluster,
        // from the first member to the list's length.
        int32 gap = 0;
        int32 earliestStart = 0;
        int32 latestStart = 0;
        // At least the first member's pos.
        int32 latestEnd = 0;
        // The previous cluster's gap (0 for the first), whether or not it was kept.
        int32 previousGap = 0;
        bool hasFixed = false;
        bool isFirst = false;
        bool isLast = false;
        bool previousHasFixed = false;
        float meanVelocity = 0.0f;
        // Indices of the members in the list as sorted by GetEventInfos, ascending; stale
        // once the list changes.
        TArray<int32> members;

        // The first member whose event's note value and octave no member event of other
        // has: its place in members goes to index and the result points at its member
        // entry. Null when every member has a match or there are no members; the first
        // member when other has none.
        const int32* FindUnmatchedNote(const EventNoteLookup& events, const event_info& other, int32* index) const;
        // The same number of members, each with its note value and octave among other's.
        bool HasSameNotes(const event_info& other, const EventNoteLookup& events) const;
    };

    // The length rule of MapRhythmToNotes2.
    enum MapOption : int32 {
        // The end is placed proportionally inside the rhythm note of the cluster it ends in.
        kMapScale = 0,
        // The length, but not beyond the rhythm note's length.
        kMapClip = 1,
        kMapKeep = 2,
        // The rhythm note's length.
        kMapTake = 3,
    };
    // The length modes of MapTimeRange and FitNotesToRhythm: kMapScale scales, kMapClip keeps
    // the length but clips the end to the target span, any other value keeps the length.

    explicit NoteList(int32 length = 0);
    // Same length, growth step and notes; room for one note even when empty.
    NoteList(const NoteList& other);
    NoteList& operator=(const NoteList& other) = default;
    ~NoteList() = default;

    int32 CountNotes() const { return notes.Count(); }
    Note& NoteAt(int32 index) { return notes[index]; }
    const Note& NoteAt(int32 index) const { return notes[index]; }
    void AddNote(const Note& note) { notes.Add(note); }
    void MakeEmpty() { notes.SetCount(0); }

    // By pos ascending; notes at the same pos keep their order.
    void Sort();
    // Sorts, then every note lasts until the next onset (or the length after the last one).
    void SortAndUpdate();

    // The 'NLst' chunk, version 2.
    void Write(PBuffer& buffer) const;
    // Versions 1 and 2. -1, with the list unchanged, for another tag or version or a note
    // count that the bytes left cannot hold.
    status_t Read(PBuffer& buffer);
    PString Dump() const;

    // Same length, count and, after sorting both lists, the same notes (id and flags are not
    // compared).
    bool operator==(NoteList& other);
    bool operator!=(NoteList& other) { return !(*this == other); }
    // As ==, comparing pos and len only.
    bool HasSameRhythm(NoteList& other);

    // Drops the notes with a negative length or the note value kNoNote; the rest keep order.
    void PurgeRemoved();
    void RemoveBeyondLength();
    // Moves every note; a note moved before 0 is cut to start there (or marked removed when
    // nothing of it is left), one moved past the length is marked removed. Nothing is purged.
    void Shift(int32 offset);
    void Transpose(int32 amount);
    // Mirrors the positions within the length, then sorts.
    void Reverse();
    // Mirrors the note values between the lowest and the highest and negates octave and
    // semi; both -1 reported for an empty list, which stays as it is.
    void Invert(int32* lowest, int32* highest);
    void InvertAround(int32 a, int32 b);
    // Scales the note values' distances from the centre (-1000: the first note's value),
    // rounding halves up.
    void ScaleIntervals(float factor, int32 centre);
    void LimitLengths(int32 maximum);
    void DeselectAll();
    void NumberNotes();
    // Velocities around the centre, drawn from a private copy of the state (null: of the
    // process-wide state), so the same state gives the same velocities.
    void RandomizeVelocities(float centre, float spread, const rnd_context* state);

    // Onsets: the distinct positions of the notes in order; an onset lasts until the next
    // one, the last one until the length. The queries that take an onset index sort first.
    int32 CountOnsets() const;
    int32 GetOnsetDuration(int32 k);
    int32 GetOnsetPosition(int32 k);
    // Copies of the notes of onset k (the array emptied first); its duration, its position
    // through position. No onset k: 0, position 0, the array untouched.
    int32 CopyOnsetNotes(int32 k, TArray<Note>& out, int32* position);
    // As CopyOnsetNotes with pointers into the list; no onset k touches neither out nor
    // position.
    int32 GetOnsetNotes(int32 k, TArray<Note*>& out, int32* position);
    TArray<Note*> GetOnsetNotes(int32 k);
    // Among the onsets that hold a note (a note value other than kNoNote) and last at least
    // the minimum, the k-th: its notes, position and duration. None: 0, position 0.
    int32 GetSoundingOnset(int32 k, int32 minimum, TArray<Note*>* out, int32* position);
    int32 GetSoundingOnset(int32 k, int32 minimum, TArray<Note*>& out);
    TArray<Note*> GetSoundingOnsetNotes(int32 k, int32 minimum);
    int32 GetSoundingOnsetPosition(int32 k, int32 minimum);
    int32 GetSoundingOnsetDuration(int32 k, int32 minimum);
    // Sounding onsets whose distance to the onset before (or the last one's to the length)
    // is at least the minimum.
    int32 CountLongOnsets(int32 minimum);
    int32 GetLongestGap();
    // -1 for an empty list.
    int32 GetHighestNote() const;
    int32 GetLowestNote() const;
    // 0 for an empty list.
    int32 GetFirstPosition() const;
    int32 GetLastPosition() const;
    // The end of the first note at the largest pos; 0 for an empty list.
    int32 GetLastNoteEnd() const;
    TArray<Note> GetNotesEndingAt(int32 tick) const;
    void GetIndicesStartingAt(int32 tick, TArray<int32>& out) const;
    TArray<int32> GetIndicesStartingAt(int32 tick) const;
    TArray<int32> GetValuesEndingAt(int32 tick) const;

    // Time edits. "Cut to the length": notes at or past the length are removed, notes
    // sounding past it end there.
    // The other's notes come in at 'at', the notes from there on move later by its length.
    void InsertList(const NoteList& other, int32 at);
    // As InsertList for one note, which gets pos = at (the caller's record too).
    void InsertNote(Note& note, int32 at);
    void InsertTime(int32 at, int32 amount, bool inclusive, bool noStretch);
    void DeleteTime(int32 at, int32 amount, bool keepTails);
    // Silences [at, at + amount) without moving anything; new tails are appended, no sort.
    void ClearRange(int32 at, int32 amount, bool keepTails);
    void CutRange(int32 a, int32 b, bool moveLate);
    void BridgeRange(int32 a, int32 b);
    void MoveBoundary(int32 at, int32 d);
    // Notes starting within 32 ticks of 'at' start d later with the same end; notes ending
    // within the 64 ticks before it follow.
    void ShiftOnsetAt(int32 at, int32 d);
    // The listed notes start d later with the same end; other notes ending within the 63
    // ticks before 'at' follow. The index array is emptied and freed.
    void ShiftNotesStart(int32 at, int32 d, TArray<int32>& indices);
    void SplitAt(int32 at);
    // Appends copies shifted by whole periods until the list holds count notes; a period of
    // 0 or less is the last note's end rounded up to a quarter note.
    void RepeatToCount(int32 count, int32 period);
    // A copy in which a note continued by a note of the same value starting at its end
    // absorbs it.
    NoteList JoinTies() const;
    // Of two notes of the same value at the same pos the longer goes; an earlier note of the
    // same value still sounding when the later one starts ends there.
    void RemoveDoubles();
    // The pieces of the note under the pattern's hits, repeated every pattern length, added
    // to out (whose length becomes the given one). A pattern of no length adds the note
    // unchanged.
    static void ApplyPatternToNote(int32 length, const Note& note, const NoteList& pattern, NoteList& out,
        bool dropLeading);
    NoteList ApplyPattern(const NoteList& pattern, bool joinTies, bool dropLeading) const;

    // Onset clusters. Sorts, then appends a record per kept cluster.
    void GetEventInfos(TObjectList<event_info*>& out, int32 tolerance, int32 minimumGap, bool includeFixed);
    // Sorts; one note per cluster with the first member's pos, velo and id and the longest
    // member length.
    NoteList MergeOnsets(int32 tolerance);
    TArray<Note> GetEventNotes(const event_info& info) const;
    // One note per record spanning its members, length 0.
    static NoteList FromEventInfos(const TList<event_info*>& infos);
    // Moves the onset of one cluster, or inserts or removes time after one, at random (see
    // the .cpp). False when nothing applies; the list may have been sorted then.
    bool DoRhythmDisplacement(int32 delay, int32 onsetMode, int32 amount, rnd_context* state);

    // Rhythm mapping: the pitches come from this list, the times from another.
    // Maps the times of the notes from the source span onto the target span; a source span of
    // no length puts them at the target's start (scaled ends at its end).
    static void MapTimeRange(TArray<Note>& notes, int32 sourceStart, int32 sourceLength, int32 targetStart,
        int32 targetLength, int32 mode);
    // This list's onsets onto the rhythm's merged onsets, matched by position when the counts
    // differ. Sorts both lists.
    NoteList FitNotesToRhythm(NoteList& rhythm, int32 mode);
    // For each of the shorter positions, an index into the longer ones, in order.
    static void MatchOnsets(const TArray<int32>& shorter, const TArray<int32>& longer, TArray<int32>& matching);
    static int32 MatchCost(const TArray<int32>& matching, const TArray<int32>& longer, const TArray<int32>& shorter);
    // Run k of notes at one pos takes the times of the rhythm's note k; runs beyond the
    // rhythm lose their note value.
    NoteList ApplyRhythm(const NoteList& rhythm, bool clipOnly) const;
    NoteList MapRhythmToNotes2(const NoteList& rhythm, MapOption option, int32 tolerance) const;

    // The steps of the mapping, for the callers that map note by note or onset by onset.
    // Note noteIndex of cluster k takes the times of rhythm note k by the option.
    void MapRhythmNoteStep(int32 noteIndex, int32 k, const NoteList& rhythm,
        const TObjectList<event_info*>& clusters, MapOption option);
    // The notes of exact onset s, mapped onto note t of the merged rhythm and appended to
    // out. Sorts this list.
    void MapOnsetGroupToRhythmNote(int32 s, const NoteList& mergedRhythm, int32 t, int32 mode, NoteList& out);
    // The same onto the merged rhythm's notes from b up to the next index that is a cut.
    void MapOnsetGroupToRhythmSpan(int32 s, const NoteList& mergedRhythm, int32 b, const TArray<int32>& cuts,
        int32 mode, NoteList& out);

    int32 length;
    // In insertion order until an operation sorts them.
    TArray<Note> notes;

private:
    // Marks the notes at or past the length removed and ends the others there at the latest.
    void cutToLength();
    // Start index of onset k in the sorted list, -1 when there is none; its note count.
    int32 findOnset(int32 k, int32* count) const;
    int32 onsetDuration(int32 first, int32 count) const;
    // The positions of the notes in list order.
    TArray<int32> positions() const;
};
