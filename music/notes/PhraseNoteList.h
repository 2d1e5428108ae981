// PhraseNoteList: the note content of a phrase: a length in ticks and its events in start
// order (events with equal starts in insertion order; deleted events may stay in place until a
// purge). Phrase definitions keep their source notes in it, placed phrases their rendered
// notes, MIDI import appends to it and the phrase editor edits it. Stored as the 'nlst' chunk
// (bytes "tsln") of 'PhNo' blocks.
// Not locked: a list belongs to the thread that renders or edits its phrase.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/PhraseNoteEvent.h"

class BeatTimingMap;
class NoteList;
class PBuffer;
class Scale;
struct NoteGroup;
struct Signature;
struct rnd_context;
template <typename T>
class TList;

class PhraseNoteList {
public:
    static constexpr uint32 kChunkTag = 'nlst';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr int32 kGrowthStep = 128;
    // What the searches answer while no smallest or largest value is found.
    static constexpr int32 kNoSmallest = 10000000;
    static constexpr int32 kNoLargest = -10000000;
    // The note a cutting or same-note pass writes into an event it condemns; the next removal
    // pass of the same operation removes it.
    static constexpr int16 kCondemnedNote = -1000;
    static constexpr int16 kCutNote = 129;

    // One selected event as CollectSelected hands it on, with the caller's values.
    struct SelectedEvent {
        void* pointer = nullptr;
        uint64 value = 0;
        int32 index = 0;
    };

    PhraseNoteList();
    explicit PhraseNoteList(int32 length);
    // Absolute notes 60 of velocity 255, one every step ticks from 0 while they end within
    // the length; none for a step of 0.
    PhraseNoteList(int32 length, uint32 step);
    // Events copied with PhraseNoteEvent::CopyFrom.
    PhraseNoteList(const PhraseNoteList& other);
    PhraseNoteList& operator=(const PhraseNoteList& other);
    ~PhraseNoteList() = default;

    // The two lists trade their lengths and events; no event is copied or moved.
    void Swap(PhraseNoteList& other);
    // This list becomes what a copy of the other would be (PhraseNoteEvent::KeepAsCopied),
    // taking its storage instead of copying it; the other is left empty.
    void TakeAsCopied(PhraseNoteList& other);
    // Destroys every event and frees the storage; the length stays.
    void Clear();
    // Clear, then the length when it is not negative.
    void Reset(int32 length);

    int32 CountEvents() const { return events.Count(); }
    // The event at the index clamped to the list; null for an empty list.
    PhraseNoteEvent* GetEvent(int32 index);
    // A copy at the end, in no order; its index.
    int32 AddEvent(const PhraseNoteEvent& event);
    void AppendEvent(const PhraseNoteEvent& event);
    // A copy after every event that starts at or before it (a run of deleted events right
    // before that place is reused); its index. With replace, an event just before with the
    // same start is overwritten, and one that still sounds at the new start ends there.
    int32 InsertSorted(const PhraseNoteEvent& event, bool replace);
    // Inserts a copy so that it overlaps no event of the same note: one sounding at its start
    // ends there, and the copy ends where the next one begins. -1, with nothing changed, when
    // the one sounding would be left shorter than the minimum.
    int32 InsertCuttingSameNote(const PhraseNoteEvent& event, int32 minimum);
    // Unselects every event, then inserts selected copies of the other's events moved by shift,
    // in order, until one would start at or after the length.
    void PasteEvents(const PhraseNoteList& other, int32 shift);
    // Copies moved by shift, in order, until one would start at or after end; the selection
    // stays.
    void InsertShiftedEvents(const TArray<PhraseNoteEvent>& source, int32 shift, int32 end);
    // Unselects every event, then inserts selected copies of the count events from first.
    void PasteEventArray(const PhraseNoteEvent* first, int32 count);
    // Later events move down; an index outside the list does nothing.
    void RemoveEvent(int32 index);

    // One note per event, in order, for the note-group and rhythm tools (the note's id is the
    // event's index).
    NoteList ToNoteList() const;
    // Replaces the events by absolute notes with their source pitch, one per note.
    void FromNoteList(const NoteList& list);

    // Plays the events on the map's shifted beats, or puts them back on the straight grid:
    // starts and ends are mapped, offsets become 0.
    void ApplyTimingMap(const BeatTimingMap& map);
    void RemoveTimingMap(const BeatTimingMap& map);

    // Order, deletion marks and removal passes (PhraseNoteListOrder.cpp). Removal keeps the
    // order of the events left; indices held across these calls go stale.
    // Sorts by PhraseNoteEvent::Compare (stable: equal events keep their order), but only when
    // some event starts before the one before it; whether it sorted.
    bool SortEvents();
    // An index outside the list is ignored.
    void MarkDeleted(int32 index);
    // Every event with from <= start < to.
    void MarkDeletedInRange(int32 from, int32 to);
    // Every event shorter than 1 tick; how many.
    int32 MarkZeroLengthDeleted();
    void PurgeDeleted();
    // The events starting in from <= start < to, and every deleted one, leave; the source's
    // events starting there come in by start, each after every event that starts at or before
    // it: what marking the span deleted, inserting each (InsertSorted without replacing) and
    // purging the deleted ones gives, in one pass instead of a scan per event.
    void ReplaceSpanInStartOrder(const PhraseNoteList& source, int32 from, int32 to);
    // The same, the source's events moved in instead of copied (their expression curves and
    // curve sets along); what is left of the source is for destroying or overwriting only.
    void ReplaceSpanInStartOrder(PhraseNoteList&& source, int32 from, int32 to);
    void PurgeExcluded();
    // The events with NOTE_REMOVE.
    void RemoveMarkedEvents();
    // Removes the events at the indices (each clamped into the list) and sorts; whether it
    // sorted. NOTE_EXCLUDED is the mark it uses: it is cleared on every other event.
    bool RemoveEventsAtIndices(const TArray<int32>& indices);
    // The events without a note in 0..127.
    void RemoveNonNotes();
    // The events with NOTE_WRAPPED or a note above 127 read unsigned; how many are left.
    int32 RemoveDroppedEvents();

    // Same-note passes (PhraseNoteListSameNotes.cpp).
    // Of two events at one start with the same description the shorter stays (of two equally
    // long ones the later); an event is shortened to end where a later one of the same
    // description, or of the same rendered note 1..127, begins. How many events are left.
    int32 RemoveDuplicates();
    // Limits the events to the list's length, condemns the longer of two same-note events at
    // one start, shortens an event to end where a later same note begins, then removes the
    // condemned and the dropped events.
    void RemoveSameNoteOverlaps();
    // The same without the length limit and without removing: condemned events keep the note
    // kCondemnedNote for a later pass.
    void TrimSameNoteOverlaps();
    // Merges overlapping same-note events whose starts lie within the tolerance (0: equal
    // starts) into the first: earlierStart and earlierEnd choose which start and end it takes
    // (true, false: the union; false, true: the common part).
    void MergeSameNoteOverlaps(int32 tolerance, bool earlierStart, bool earlierEnd);

    // Monophony and overlap tests (PhraseNoteListMonophony.cpp). The overlap rule for A
    // against B is the engine's own, not symmetric: a zero-length A overlaps B when it lies in
    // B; otherwise when B starts inside A, or B ends after A's start and B ends inside A or
    // starts before A's end.
    // Keeps one event per start of a sorted list (mode 0 the lowest, 1 the highest, any other
    // a random one from the state, null: the process-wide one) and cuts each kept event at the
    // next kept start; with an end of 0 or more, nothing from the end on stays.
    void MakeMonophonic(int32 mode, int32 end, rnd_context* random);
    // Every event ends no later than the next one's start, the last no later than the length.
    void CutAtNextStart();
    bool HasOverlaps() const;
    bool OverlapsOthers(int32 index) const;
    bool HasSameNoteOverlap() const;
    bool IsMonophonic() const;
    // Some event strictly sounds at the position (not at its own start or end).
    bool IsSoundingAt(int32 position) const;

    // Tests and counts (PhraseNoteListQueries.cpp). The grid position of an event is start -
    // offset; a valid note is note_rendered in 0..127.
    bool IsEmpty() const { return events.Count() == 0; }
    bool HasFlag4000() const;
    bool HasSourceNotes() const;
    // Some event's note_index equals the value.
    bool HasValue(int32 value) const;
    // Some event's grid position lies in [from, to).
    bool HasEventIn(int32 from, int32 to) const;
    bool HasStartAt(int32 position) const;
    int32 CountStartsInRange(int32 from, int32 to) const;
    int32 CountStartsNear(int32 position, int32 tolerance) const;
    // Starts in [from, to) on a bar line of the signature (bars of 256 ticks when invalid).
    int32 CountBarStarts(int32 from, int32 to, Signature signature) const;
    // Runs of events in list order that share a grid position.
    int32 CountOnsets() const;
    // Sorts, then counts the onsets followed by a gap of at least the minimum, passing over
    // deleted and condemned events.
    int32 CountOnsetsWithGap(int32 minimum);

    // Extremes and positions (PhraseNoteListExtremes.cpp).
    // 0 for an empty list.
    int32 EarliestStart() const;
    // The latest end of a valid note; 0 for an empty list, kNoLargest without valid notes.
    int32 EndOfNotes() const;
    // The first event with the smallest start and the first with the latest end; -1 for none.
    void FirstAndLastIndex(int32& first, int32& last) const;
    void FirstAndLastSelected(int32& first, int32& last) const;
    // Selected and not locked.
    void FirstAndLastEditable(int32& first, int32& last) const;
    // -1 when none is selected; 0 for an empty list.
    int32 FirstSelectedStart() const;
    // -1 when none.
    int32 FirstIndexAtOrAfter(int32 position) const;
    int32 IndexOfFlags(int32 flagWord) const;
    // The valid notes' highest (0 without one) and lowest (127 without one).
    int16 HighestNote() const;
    int16 LowestNote() const;
    // Over from <= start < from + span of a sorted list (the scan stops past the range).
    int16 HighestNoteInRange(int32 from, int32 span) const;
    // -1 when none.
    int32 HighestNoteIndexInRange(int32 from, int32 span) const;
    int32 LowestNoteIndexInRange(int32 from, int32 span) const;
    // Over the non-negative note_index values: the highest (0 without one), the lowest (127).
    int32 HighestValue() const;
    int32 LowestValue() const;
    // 0 for an empty list.
    int32 ShortestEventIndex() const;
    int32 LongestEventIndex() const;
    // The gaps between the starts of events that follow each other in the list (equal starts
    // skipped), with edges also before the first start and from the last to the end. The
    // smallest (kNoSmallest without a gap) or the largest (0 without one); out, when given,
    // receives the places of that gap: -1 for the leading edge, i for the gap after event i.
    int32 ShortestGap(int32 end, bool withEdges, TArray<int32>* out) const;
    int32 LongestGap(int32 end, bool withEdges, TArray<int32>* out) const;

    // Collections (PhraseNoteListCollections.cpp): indices appended to out, in list order,
    // nothing cleared unless said. Pointers into the list stay valid only until it changes.
    void CollectAround(TArray<int32>& out, int32 position, int32 tolerance) const;
    void CollectEndingAround(TArray<int32>& out, int32 position, int32 tolerance) const;
    // Ends in [from, to].
    void CollectEndingIn(TArray<int32>& out, int32 from, int32 to) const;
    // Grid position from on, end up to to.
    void CollectWithin(TArray<int32>& out, int32 from, int32 to) const;
    // Grid positions in [from, to); the latest end among them, 0 when none and never below 0.
    int32 CollectStartingIn(TArray<int32>& out, int32 from, int32 to) const;
    // As CollectStartingIn, and the events sounding into from; the latest end of the first
    // kind only.
    int32 CollectStartingOrSounding(TArray<int32>& out, int32 from, int32 to) const;
    void CollectAtOnset(int32 position, TArray<int32>& out) const;
    // Every event at the n-th onset (n < 0 counts from the last: -1 is the last); nothing when
    // there is no such onset.
    void CollectOnsetEvents(TArray<int32>& out, int32 n) const;
    // The same as pointers, valid notes only.
    void CollectOnsetEventPointers(TList<PhraseNoteEvent*>& out, int32 n);
    void CollectWithNote(TArray<int32>& out, int16 note) const;
    // Each valid note once, ascending (notes, not indices).
    void CollectUsedNotes(TArray<int32>& out) const;
    // Emptied first: each note other than kCondemnedNote once, ascending.
    void CollectDistinctNotes(TArray<int16>& out) const;
    void CollectShortest(TArray<int32>& out) const;
    void CollectLongest(TArray<int32>& out) const;
    // The count of selected events; out, when given, receives a record for each.
    int32 CollectSelected(TArray<SelectedEvent>* out, uint64 value, void* pointer) const;
    // Sorts, then finds the n-th onset (condemned-only onsets and those followed by a gap below
    // the minimum passed over): its events into out (emptied first), its grid position; the
    // gap to the next onset (or to the length). 0, and position 0, when there is none.
    int32 FindOnsetGroup(int32 n, int32 minimumGap, TArray<PhraseNoteEvent*>* out, int32* position);
    TArray<PhraseNoteEvent*> OnsetGroupEvents(int32 n, int32 minimumGap);
    int32 FillOnsetGroup(int32 n, int32 minimumGap, TArray<PhraseNoteEvent*>& out);
    int32 OnsetGroupPosition(int32 n, int32 minimumGap);

    // Note groups (PhraseNoteListGroups.cpp): sorts, then appends a group per run of events
    // starting within the tolerance of the run's first, and the rests between them (legato: no
    // rests but a leading one, every group lasting to the next onset).
    void GetNoteGroups(TArray<NoteGroup>& groups, TArray<int32>& rests, int16 legato, int32 tolerance);
    // The same with groups on the heap, which the caller owns.
    void GetNoteGroups(TList<NoteGroup*>& groups, TArray<int32>& rests, int16 legato, int32 tolerance);

    // Selection, splitting and joining (PhraseNoteListSelection.cpp). Index arguments are
    // clamped into the list; an empty list leaves every one without effect. A deleted event
    // keeps its whole flag word.
    // Whether any event was selected.
    bool DeselectAll();
    void SelectAll();
    // An index outside the list is ignored.
    void SelectEvent(int32 index);
    // -1 unless exactly one event is selected.
    int32 SingleSelectedIndex() const;
    bool AnySelected() const;
    int32 CountSelected() const;
    // Clears NOTE_NO_PICK.
    void ClearFlagBit11();
    void LockUnselected();
    void UnlockUnselected();
    // Each selected event becomes a pair at its start; the second stays selected.
    void DuplicateSelected();
    // Splits an event that sounds across the position into two at it; with deselectFirst the
    // first part loses its selection.
    void SplitEvent(int32 index, int32 position, bool deselectFirst);
    // SplitEventsAtPositions, then SortEvents; whether it sorted.
    bool SplitAtPositions(const TArray<int32>& positions, bool selectedOnly);
    // Joins the event with the next same note starting at or after its end (any distance), or
    // backwards with the nearest earlier one ending at most 256 ticks before its start.
    void JoinWithNeighbour(int32 index, bool backwards);
    // A same note follows within 256 ticks after the event's end (or precedes it, backwards).
    bool HasCloseRepeat(int32 index, bool backwards) const;
    // Merges each event (selected ones with the option) with the later same notes that begin
    // within the tolerance of its nominal end; the last index left.
    int32 MergeRepeatedNotes(bool selectedOnly, int32 tolerance);
    // The same over every event, sparing events whose nominal start is one of the positions.
    int32 MergeRepeatedNotesExcept(const TArray<int32>& positions, int32 tolerance);

    // Fitting the events to a length. None of these changes len unless it says so; removals
    // keep the order of the events left. Cutting and clearing (PhraseNoteListCutting.cpp):
    void RemoveEventsAt(int32 position);
    // Every event starting at or after the position.
    void RemoveFrom(int32 position);
    // Events sounding past the position end there, those starting at or after it go, and so
    // does every event without a valid note.
    void TruncateAt(int32 position);
    // Events ending at or before 0 go; those sounding across 0 begin there.
    void ClipBeforeZero();
    // Silences [from, from + span): notes inside go, notes sounding into it end at from, and
    // with keepTails their parts after it stay (a note across the whole span is split in two);
    // with dropPartial every note touching the span goes.
    void ClearSpan(int32 from, int32 span, bool keepTails, bool dropPartial);
    void RemoveNegativeLengths();
    // Keeps every event within [0, length) (len for 0 or less) by grid position and end: an
    // event before 0 goes with dropLeading, else begins at grid position 0. Whether any event
    // was changed or removed.
    bool ClipToLength(int32 length, bool dropLeading);
    // ClipToLength, every event from the length on removed, then RepeatOrCut up to len.
    void CutToLength(int32 length);
    // Inserting, removing and shifting time (PhraseNoteListTimeSpans.cpp).
    // Opens a gap of the amount at the position (an event starting there moves with
    // includePosition); notes sounding across it grow unless keepLengths. Then nothing starts
    // at or after len and nothing sounds past it.
    void InsertTime(int32 position, int32 amount, bool includePosition, bool keepLengths);
    // Closes [from, from + amount): later events move back, notes across it shrink, notes ending
    // inside end at from; a note starting inside goes, or keeps its part after the span (moved
    // to from) with keepTails or without dropInside.
    void RemoveTime(int32 from, int32 amount, bool keepTails, bool dropInside);
    // Every event from the index (0 for a negative one) on starts amount later.
    void ShiftFrom(int32 index, int32 amount);
    // Scaling, rotating and span fitting (PhraseNoteListScaling.cpp).
    // Every start and length times newLength / oldLength in single precision, truncated;
    // nothing for an old length of 0.
    void ScaleTimes(int32 oldLength, int32 newLength);
    void Stretch(int32 oldLength, int32 newLength);
    void ScaleTimesTo(int32 oldLength);
    // Moves every start by the amount rounded to the grid and wraps it into [0, length) (a
    // start below -8 x length stays negative), then sorts. False, with nothing changed, when
    // the amount rounds to 0 or the length is not positive; else whether it sorted.
    bool RotateStarts(int32 amount, int32 length, int32 grid);
    // Moves a start-ordered list back so that its first event starts in the first quarter and
    // sets len to the notes' end in whole quarters; the ticks moved (0 without events).
    int32 FitSpanToQuarters();
    // The same without rounding to quarters.
    int32 FitSpanToNotes();
    // Repeating (PhraseNoteListRepeat.cpp). A period of 0 or less does nothing.
    // Appends copies every period until end (the last cut at end), or cuts at end when it comes
    // before the period.
    void RepeatOrCut(int32 period, int32 end);
    // Repeats every period until end, each section one of five variants: the events, two
    // rhythm variations of them by the low code bytes, and a further variation of each by the
    // high bytes, chosen by the pattern's nibbles (see the .cpp). Draws from a copy of the
    // state, which is seeded first when both its words are 0.
    void RepeatWithVariations(int32 period, int32 end, int32 codes, int32 pattern, rnd_context* random);
    // Cuts to the old length, then repeats up to the new one (with variations when both the
    // codes and the pattern are set and the list grows); nothing for an old length of 0 or less.
    void Fit(int32 oldLength, int32 newLength, int32 codes, int32 pattern, rnd_context* random);
    // Copying another list to a new length (PhraseNoteListAssign.cpp). Equal lengths copy
    // the source; otherwise the events are replaced and len becomes the length unless it is
    // negative. The source is expected in start order: copying stops at the first event past
    // the length.
    // Starts and lengths scaled by length / the source's len (1 when that is not above 0),
    // each cut at the length.
    void AssignStretched(int32 length, const PhraseNoteList& source);
    // The source's events cut at a shorter length, or repeated every source length up to a
    // longer one (the first pass uncut, the later ones cut at the length).
    void AssignLooped(int32 length, const PhraseNoteList& source);
    // Adds one note in a largest gap between onsets, at random on a grid suited to the gap: a
    // copy of the note before the gap, or note 60 lasting to the gap's end in an empty list.
    // Nothing when the place falls at or after len (a gap shorter than its grid).
    void FillLargestGap(rnd_context* random);

    // Editing commands of the phrase tools. Each works in place and keeps len; the eligible
    // events are the selected ones with selectedOnly (else all), and of those the unlocked
    // ones where a command respects locks; deleted events are never edited. Note groups are
    // those of GetCommandGroups (NoteGroupSteps.h). Note indices and offsets wrap as bytes.
    // Pitch (PhraseNoteListPitchCommands.cpp). A semitone offset is dropped first: then one
    // step down (n <= 0 moves by n + 1) only drops the raised semitone.
    void MoveNoteIndex(bool selectedOnly, int32 n);
    void AddSteps(bool selectedOnly, int32 n);
    void AddSemitonesToEvents(bool selectedOnly, int32 n);
    // Each note index moved to floor((index - centre) * factor + 0.5) + centre; a centre of
    // kFirstIndexCentre is the first event's index.
    static constexpr int32 kFirstIndexCentre = -1000;
    void ScaleNoteIndex(bool selectedOnly, float factor, int32 centre);
    // Moves count eligible events picked at random (all of them for a count of 0 or less) by
    // a move drawn from the masks: bits 0..6 step up or down 1..7 (absolute: bits 0..11
    // semitones 1..12, also moving the rendered note). Nothing when both masks are 0.
    void RandomizeNotes(bool selectedOnly, int32 count, bool absolute, uint32 upMask, uint32 downMask,
        rnd_context* random);
    // Moves up to count groups that repeat the group before them by -4..4 note indices (never
    // 0), drawn from the process-wide generator.
    void VaryRepeatedGroups(bool selectedOnly, int32 count, int32 tolerance);
    // Inner notes that turn against both neighbours move one step towards them; whether any
    // changed (false for an empty list).
    bool SmoothMelodicTurns(bool selectedOnly);
    // Events with a rendered note in 0..127 become that absolute note at velocity 255; every
    // other event is removed.
    void FreezeRenderedNotes();
    // Timing (PhraseNoteListTimingCommands.cpp); nothing for an amount of 0. Mode 0 moves
    // starts (not before 0), 1 changes lengths (not below 32), 2 both, each by a whole number
    // of ticks drawn in [-amount, amount); a mode above 2 counts as 0, a negative one moves
    // nothing. Same-note overlaps are removed afterwards.
    void HumanizeEvents(bool selectedOnly, int32 mode, float amount, rnd_context* random);
    // The same with one draw per note group, groups with a locked event left alone; the list
    // is sorted afterwards.
    void HumanizeGroups(bool selectedOnly, int32 mode, float amount, int32 tolerance, rnd_context* random);
    // Velocities (PhraseNoteListVelocityCommands.cpp); level and expr = velocity / 127 are set
    // together. Each velocity (accent codes read as theirs) drawn around itself within the
    // amount's share of 0..127; nothing for an amount of 0.
    void RandomizeVelocities(bool selectedOnly, float amount, rnd_context* random);
    // One velocity per group without a locked event, around the group's mean.
    void RandomizeGroupVelocities(bool selectedOnly, float amount, int32 tolerance, rnd_context* random);
    // Groups numbered from 0 in onset order: every period-th gets the accent velocity, the
    // others the other one; groups with a locked event keep theirs. Nothing for a period of 0.
    void AccentGroups(bool selectedOnly, int32 period, int16 accent, int16 other, int32 tolerance);
    // The accent velocity for events whose grid position lies within the window of a multiple
    // of the period, the other velocity elsewhere. Nothing for a period below 1.
    void AccentByPosition(bool selectedOnly, int32 period, int16 accent, int16 other, int32 window);
    // Thinning (PhraseNoteListThinning.cpp).
    // One event picked at random goes; nothing for an empty list.
    void RemoveRandomEvent(rnd_context* random);
    // The eligible unlocked events shorter than the minimum go; the count afterwards.
    int32 RemoveShortEvents(bool selectedOnly, int32 minimum);
    // Every group's events end by the group's end, and of each group only its highest
    // sounding note stays (of equal ones the first; a note at or below 0 is none); a group
    // with a locked event loses only its eligible unlocked events. Ends sorted, with
    // same-note overlaps removed.
    void KeepHighestOfGroups(bool selectedOnly, int32 tolerance);

    // Rhythm sections (PhraseNoteListRhythmSections.cpp; the record is in
    // PhraseNoteListSections.h).
    struct note_start;
    // Emptied first: one section per onset (events within the tolerance of a section's start
    // join it; with snap the start moves to a quarter, eighth or sixteenth line nearer than the
    // tolerance), in start order, each lasting to the next (the last to len).
    void GetRhythmSections(TArray<note_start>& sections, int32 tolerance, bool snap) const;
    // Moves section boundaries onto grid lines inside the longest sections, steps times at
    // random, then draws the notes into the destination with each section's notes scaled into
    // its new span. The destination stays untouched when some step finds no section to split.
    void DisplaceRhythmSections(PhraseNoteList& destination, int32 steps, rnd_context* random) const;
    // The gap after the n-th onset (see FindOnsetGroup above), 0 when there is none.
    int32 FindOnsetGroup(int32 n, int32 minimumGap);

    // Segments (PhraseNoteListSegments.cpp; NoteSegment.h).
    // The event with the smallest start at or after the tick (the first of equal ones); -1
    // when none.
    int32 FindFirstStartAtOrAfter(int32 tick) const;
    // Cuts the list into segments (at phrase ends for selector 0, else by the selector's step),
    // merges them down to the maximum, then draws them into the destination moved, repeated
    // and muted at random, or in the order handed in (order mode 1) or merged with it (other
    // modes; see the .cpp). The number of segments before merging.
    int32 RearrangeSegments(int32 maximum, int32 selector, int32 moves, int32 cutMode, int32 length,
        rnd_context* random, PhraseNoteList& destination, int32 orderMode, TArray<int32>& order,
        float repeatFraction, float muteFraction) const;
    // Cuts into segments (at phrase ends for a step of 0 or less), merges them down to the
    // maximum and swaps unlocked segments at random into the destination. The number of
    // segments before merging, or 0 when it copied the source for want of two unlocked ones.
    int32 SwapSegments(int32 maximum, int32 step, int32 swaps, int32 cutMode, int32 length, rnd_context* random,
        PhraseNoteList& destination) const;

    // Lengths (PhraseNoteListLengths.cpp). "Next event" is the next in list order; the last
    // event's next onset is the list's length. The unlocked forms pass over NOTE_LOCKED events.
    // Each event lasts to the next start (events sharing a start get 0).
    void LegatoToNext();
    // Every length set; with noOverlap no event reaches past the next start; then cut at len.
    void SetLengths(int32 length, bool noOverlap);
    // Events at least the minimum long last to len; then cut at len.
    void ExtendLongNotesToEnd(int32 minimum);
    // Unlocked (selected) events; then RemoveSameNoteOverlaps.
    void SetEventLengths(int32 length, bool selectedOnly);
    // Unlocked (selected) events grow by the amount, at least to the minimum.
    void AddToLengths(int32 amount, bool tidy, int32 minimum, bool selectedOnly);
    // Each length a random whole number of units that fits the gap to the next start (null:
    // the process-wide generator); nothing for a unit of 0 or less.
    void RandomizeLengthsInUnits(int32 unit, rnd_context* random);
    // Below 0 towards 64 ticks (-100: 64), up to 100 towards the next later onset (100: legato),
    // above 100 longer by 6.4 ticks a percent.
    void AdjustLengths(float percentage, bool selectedOnly);

    // Velocities (PhraseNoteListVelocities.cpp). Accent codes are read as their velocities.
    // Truncated and kept in 0..127; expr stays.
    void ScaleVelocities(float factor);
    // Unlocked (selected) events; a limit below 127 is a floor, from 127 on a ceiling above
    // which values 128..limit are kept (and then read as accent codes). Never below 0. expr
    // becomes the velocity as a fraction of 127.
    void AddToVelocities(int16 amount, int16 limit, bool selectedOnly);
    // Unlocked (selected) events get the velocity kept in 0..127, expr its fraction of 127.
    void SetVelocities(int16 velocity, bool selectedOnly);

    // Humanising and respacing (PhraseNoteListHumanize.cpp). Without a state each of the three
    // passes starts from its own fixed state, so the result repeats on every call; with one all
    // three draw from it in turn. Timing moves start and offset together (the grid position
    // stays), smoothing each shift with the draw before it.
    void Humanize(float timing, float length, float velocity, rnd_context* random);
    // A copy whose note groups follow each other with the rests of the rhythm between them,
    // shuffled with a copy of the state when one is given; the copy unchanged for a rhythm of
    // fewer than two events.
    PhraseNoteList RespaceGroups(const PhraseNoteList& rhythm, const rnd_context* random) const;

    // Per-event fields (PhraseNoteListEventFields.cpp). A deleted event keeps its flag word.
    void ResetExpression();
    void SetExpression(float value);
    void ClearSemitones();
    // Clears NOTE_HAS_SOURCE.
    void ClearFlagBit15();
    void LockEvents(bool selectedOnly);
    void UnlockEvents(bool selectedOnly);
    void ClearArticulations();
    // Clears one of the editor's two lane bytes (0 or 1; any other does nothing) and the
    // overlap group.
    void ClearEventMark(int32 lane);
    // Each owner pointer set to the event itself, valid until the array next moves.
    void SetSelfLinks();
    // Each interval_degree byte set to the event's index (low 8 bits).
    void NumberEvents();
    void SetClassIndexes(uint8 value);

    // Snapping and quantising (PhraseNoteListQuantize.cpp).
    // Grid positions just ahead of a quarter note move up to it; starts stay.
    void SnapStartsUpToQuarters(int32 tolerance);
    // Offsets that put the grid position on the nearer line (the lower on a tie) within the
    // tolerance, else 0. Grid 0 or less: 256; tolerance below 0: 24.
    void SetOffsetsToGrid(int32 grid, int32 tolerance);
    // Grid index 0..13 (256, 128, 64, 32, 16, then triplet and odd grids laid from blocks of
    // whole beats counted from start + position); starts move by strength of the way there.
    void Quantize(int32 gridIndex, float strength, int32 position, bool selectedOnly);
    // Modes 2, 3 (times), -2, -3 (divided) for starts around the first selected start (or 0)
    // and for lengths; lengths under 16 become 16; then sorted.
    void ScaleTiming(int32 startMode, int32 lengthMode, bool selectedOnly);

    // Groove and swing (PhraseNoteListSwing.cpp).
    // Bends grid positions within each cycle of two periods: shapes in (0, 1) pull towards the
    // cycle's start, (1, 2) push towards its end; others do nothing. Then RemoveDuplicates.
    void ApplyGrooveCurve(int32 position, float shape, int32 period);
    // Kinds 1..8 delay the second of two straight notes on the swing unit.
    void SwingPairs(int32 kind);

    // Beat alignment (PhraseNoteListBeatAlignment.cpp).
    // Scales the timing so that the most common distance between onsets becomes one beat.
    void NormalizeBeatSpacing(bool selectedOnly);
    // The mean penalty of the starts moved by the offset against the beat grid (squared
    // distance to the beat, or 3/4 of it to the half beat plus 1,024); kNoSmallest for none.
    float GridMisalignment(int32 offset, bool selectedOnly) const;
    // Shifts by the offset in -127..128 with the least misalignment; ShiftStarts' correction.
    int32 AlignStartsToBeats(bool selectedOnly);
    // Adds the amount to the starts; when the earliest leaves 0..255 every start moves a beat
    // back into it and the correction (-256 or 256) is returned. 0 with selectedOnly.
    int32 ShiftStarts(int32 amount, bool selectedOnly);

    // Reversal (PhraseNoteListReversal.cpp); each ends sorted.
    // The events in reverse order; keepRhythm keeps each position's start, else each starts
    // at len - its end. Around the selection every event is mirrored within the selected span.
    void Reverse(bool keepRhythm, bool aroundSelection);
    void MirrorAroundSelection();
    // Unlocked events start at len - their end (selectedOnly: mirrored within the span of the
    // selected unlocked ones).
    void Mirror(bool selectedOnly);

    // Building one list from another. Copies are the events' copy constructor (the curve set
    // duplicated, the expression curve left out); insert is InsertSorted without replacing,
    // append adds at the end in no order. A source that lies in this list is copied first.
    // Rhythm extraction (PhraseNoteListRhythmExtraction.cpp): the destination gets this list's
    // len and one rhythm event per group opened by an event of the filtered note (all notes
    // for a negative filter) and holding the events after it within the tolerance of its
    // start: note 60, the longest length and the loudest plain velocity of the group, locked
    // when the opening event is. Each ends by the next one's start (16 ticks after it with
    // allowOverlap).
    void ExtractRhythm(PhraseNoteList& destination, int32 tolerance, bool allowOverlap, int16 noteFilter) const;
    // Tiling against a pattern that repeats every its len (PhraseNoteListTiling.cpp); nothing
    // for a pattern len of 0 or less. Appends new events, which the caller owns, cut from the
    // event where the pattern's events sound; with noCarryOver a pattern event already
    // sounding at the event's start gives nothing; each piece takes the pattern event's level
    // unless keepVelocity.
    static void TileAgainstPattern(const PhraseNoteEvent& event, const PhraseNoteList& pattern,
        TList<PhraseNoteEvent*>& out, bool noCarryOver, bool keepVelocity);
    // With join, repeated notes within 32 ticks of an end join into one first; then every
    // event is tiled against the pattern and the list rebuilt from the pieces, duplicates
    // removed.
    void JoinAndTransform(const PhraseNoteList& pattern, bool join, bool noCarryOver, bool keepVelocity);
    // Following a rhythm and a melody (PhraseNoteListFollowing.cpp).
    // For each rhythm event, the events overlapping it are fitted onto it (the steps of
    // NoteGroupSteps.h, the nearest pitch first): replaceOthers fits the rest too, takeLevel
    // gives them its level, dropHigher drops the notes above it. Ends purged and sorted.
    void FollowTrackRhythm(const PhraseNoteList& rhythm, bool replaceOthers, bool takeLevel, bool dropHigher);
    // The source's events laid onto the melody's onsets (NoteList::FitNotesToRhythm): this
    // list becomes one copy of a source event per mapped note. Either may be this list.
    void ApplyMelody(const PhraseNoteList& source, const PhraseNoteList& melody);
    // Approach notes (PhraseNoteListApproaches.cpp). Modes 0..3 add one note a unit before a
    // picked onset that a gap of unit + 64 precedes, modes 4..7 two notes (a gap of twice the
    // unit + 64): 0 and 4 step towards the note before, 1 and 5 away from it, 2 and 6 from
    // above, 3 and 7 from below. The notes before are shortened to make room. Nothing for a
    // unit below 1.
    void AddApproachNotes(int32 repetitions, int32 mode, int32 unit, rnd_context* random);
    // Kind 1 one, kind 2 two scale notes ending the list at len that approach the target
    // pitch's degree in the scale (mode 0 from the side of the last note, 1 from the other
    // side, others at random; modes 0 and 1 add nothing when the target is the last note);
    // the notes from there are cut first. SortEvents' result.
    bool AddEndingApproach(int32 kind, int32 mode, int32 unit, rnd_context* random, int32 target, const Scale& scale);
    // Shifted copies and moving events (PhraseNoteListShiftedCopies.cpp,
    // PhraseNoteListMovingEvents.cpp).
    // Inserts copies moved by amount, in order, until one starts at or after end (a negative
    // end: none stops).
    void InsertShiftedCopies(const TArray<PhraseNoteEvent>& source, int32 amount, int32 end);
    void InsertShifted(const TArray<PhraseNoteEvent>& source, int32 amount);
    // A copy of the source event at each index (clamped into the source) moved by amount;
    // then the indices are emptied. An empty source inserts nothing.
    void InsertIndexedShifted(TArray<int32>& indices, const TArray<PhraseNoteEvent>& source, int32 amount);
    void AppendShifted(const TArray<PhraseNoteEvent>& source, int32 amount);
    // As InsertIndexedShifted, appended, each copy's note index and rendered note set to note.
    void AppendIndexedWithNote(TArray<int32>& indices, const TArray<PhraseNoteEvent>& source, int32 amount,
        int16 note);
    // Copies of the selected events (deleted ones are no notes) appended to the destination.
    void AppendSelectedTo(PhraseNoteList& destination) const;
    // The unselected events leave this list, in order; out receives a new copy of each, which
    // its caller then owns.
    void MoveUnselectedTo(TList<PhraseNoteEvent*>& out);
    // Inserts a copy of each pointed-to event, then empties the list with its MakeEmpty (which
    // deletes the events only when the list owns them).
    void InsertEvents(TList<PhraseNoteEvent*>& pointers);
    // Inserts a copy of each pointed-to event and deletes the event (the caller hands over
    // events it allocated); the list is left empty, and one that owns its items deletes none.
    void TakeEvents(TList<PhraseNoteEvent*>& pointers);

    // Note-description transforms (PhraseNoteListDescriptions.cpp); descriptions are 8-bit and
    // wrap. Absolute notes (but fixed-pitch ones) move their note, the others their semitone
    // offset, or their octave for whole octaves.
    void AddSemitones(int32 amount);
    void AddScaleSteps(int32 amount);
    void SubtractNoteDetails(int32 octaves, int32 steps, int32 semitones);
    void SetAbsoluteValues(int8 value);
    // Turns the unlocked (selected) descriptions upside down within the ranges they use;
    // nothing with selectedOnly and fewer than two selected.
    void InvertPitches(bool selectedOnly);
    // Closes the gaps in the note indices used, from the first event's index outwards, one
    // free index per gap each time.
    void CompactChordIndices();
    // Every event becomes the plain rhythm note (absolute 60); an event starting with the one
    // before it goes.
    void ConvertToRhythm();

    // Tag, 8-bit version, length, count, the events' 'PhNo' blocks, a 16-bit end mark.
    status_t Write(PBuffer& buffer) const;
    // -1, with the list unchanged, at the end of the buffer, for another tag or version.
    // Events are read while bytes remain: 'PhNo' blocks, or records of the earlier untagged
    // layout (74 bytes each); a record cut short reads its missing fields as 0.
    status_t Read(PBuffer& buffer);
    // "PhraseNoteList(0x...) : len=0x400, 2 events:" and a line per event.
    PString Dump() const;

    // Ticks; events may lie beyond it.
    int32 len = 0;
    TArray<PhraseNoteEvent> events;

private:
    // Clears the bits on every event but deleted ones (whose whole word is the mark); whether
    // one of them had a bit.
    bool clearFlagsOfLiveEvents(uint32 bits);
    template <typename Groups>
    void collectNoteGroups(Groups& groups, TArray<int32>& rests, bool legato, int32 tolerance);
    template <typename Better>
    int32 indexInRange(int32 from, int32 span, Better better) const;
    template <typename Better>
    int32 gapBy(int32 end, bool withEdges, TArray<int32>* out, int32 none, Better better) const;
    template <typename Merges>
    int32 mergeRepeats(bool selectedOnly, Merges merges);
    template <typename TickMap>
    void mapEventTimes(TickMap map);
    // Both span replacements: the source's events in the span copied, or moved when the
    // source may be taken from.
    void replaceSpan(PhraseNoteList& source, int32 from, int32 to, bool moveIncoming);
    // Copies moved by shift, in order, until one starts at or after end.
    void insertShiftedUntil(const TArray<PhraseNoteEvent>& source, int32 shift, int64 end);
};

// The split loop of SplitAtPositions and of the group-wise steps: for each position in order,
// the events of the start-ordered list (selected ones only, when asked) that sound across it
// are split there, without deselecting; the walk stops at the first event starting after it.
void SplitEventsAtPositions(PhraseNoteList& list, const TArray<int32>& positions, bool selectedOnly);
