// PhraseInstance: a phrase placed on a track. It embeds its own copy of a definition and adds
// what depends on the place: position and length as placed, transposition, the variations
// applied to it, its own chord and scale, voicing, articulation, muting and selection, the note
// lists rendering fills, the instance it repeats when it is a ghost, the past states of its
// definition, and the settings of automatic regeneration and transposition. Its track owns it.
// Stored as the 'phrs' chunk (bytes "srhp") with the 'hist' block ("tsih").
// Threads: historyLock (recursive) guards history; everything else belongs to whoever holds
// the track's song lock.
#pragma once

#include <mutex>

#include "core/PString.h"
#include "core/Signature.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"

class HarmonyContext;
class MIDICCCurve;
class PBuffer;
class SongFragment;
class TextVariables;
class TFMIDIEventList;
class Track;
class drummap;
class ChordDB;
class ChordRecognizer;
struct ChordSection;
struct ChordSplitSearch;

// The chord voiced for the least movement from the previous voicing: every octave shift and
// inversion tried, ties to the first; a copy of the chord without a previous one, an empty
// chord without a chord, a scale or notes. Computes the chord's notes against the scale.
BasicChord ChooseChordVoicing(BasicChord* chord, const Scale* scale, const BasicChord* previous);

// The smallest value (from 1000) and the largest (from -1000) of the array, with the index of
// its first occurrence when asked (0 for an empty array).
int32 LowestOf(int32 count, const int16* values, int32* index);
int32 HighestOf(int32 count, const int16* values, int32* index);

class PhraseInstance;

// One instance (the caller's) holding the working notes of the list, which starts with the
// leftmost; null for an empty list. The inputs are left as they are.
PhraseInstance* MergePhraseInstances(const TList<PhraseInstance*>& instances);

class PhraseInstance {
public:
    static constexpr uint32 kChunkTag = 'phrs';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr uint32 kHistoryTag = 'hist';
    static constexpr uint8 kHistoryVersion = 1;
    // The length of an instance made without a definition.
    static constexpr int32 kDefaultLength = 1024;
    // The id a track discards on reading.
    static constexpr int32 kDiscardedId = -1000;
    // Past the last tick a track renders.
    static constexpr int32 kWholeTrackEnd = 0x7FFFFF;

    // Bits of autoRegeneration.
    struct AutoRegeneration {
        // Set: at STOP; clear: at the end of each loop pass.
        static constexpr uint32 AtStop = 0x1;
        static constexpr uint32 KeepRhythm = 0x2;
        static constexpr uint32 KeepShape = 0x4;
        static constexpr uint32 Enabled = 0x80;
    };

    // The highest and lowest rendered note of a list; empty while highest is below lowest.
    struct NoteRange {
        int16 highest = 0;
        int16 lowest = 256;
    };

    // With a definition, a copy of it with its controllers, placed at its length.
    explicit PhraseInstance(const PhraseDef* definition);
    // Everything but the id, the snapshots, the drum names, the drawing and copy state and the
    // forwarding ids; the past states only with withHistory. A variation that refers to a
    // track takes the id of the reference track of this instance's song.
    PhraseInstance(const PhraseInstance& other, bool withHistory);
    // As the copy, but the working notes only (not the base notes), and always the history.
    PhraseInstance& operator=(const PhraseInstance& other);
    ~PhraseInstance();

    // The 'phrs' chunk (PhraseInstanceChunk.cpp). Read fills a freshly made instance: -1 for
    // another tag or version, a definition or variation chunk that fails, a variation the
    // library lacks, a missing 'hist' block, nesting past PhraseChunkNesting's limit or a count
    // larger than the bytes left can hold. A history entry that fails is dropped.
    status_t Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);
    // The 'hist' block: the count and the entries for a generated phrase, 0 otherwise.
    void WriteDefinitionHistory(PBuffer& buffer) const;
    status_t ReadDefinitionHistory(PBuffer& buffer);

    // Past states of the definition (PhraseInstanceHistory.cpp), each a full copy with its
    // generators, all under historyLock. The current entry is historyIndex's; where that lies
    // outside the list the entry operations do nothing (the save appends instead).
    static constexpr int32 kHistoryLimit = 15;
    // A copy of the definition appended and made current, then trimmed to kHistoryLimit.
    void AppendDefinitionToHistory();
    // The current entry replaced by a copy of the definition; appended without one.
    void SaveDefinitionToHistory();
    // The definition copied into the current entry.
    void StoreDefinitionInHistory();
    // The definition becomes a copy of the current entry.
    void RestoreDefinitionFromHistory();
    // The current entry deleted; the index then points at the last entry when it lay past it
    // (-1 once the list is empty).
    void DeleteCurrentHistoryEntry();
    // The oldest entries dropped while more than maximum remain, but never the current one;
    // 0 clears, a negative maximum keeps everything.
    void TrimDefinitionHistory(int32 maximum);
    void ClearDefinitionHistory();

    PhraseDef* GetPhraseDef() { return &def; }
    const PhraseDef* GetPhraseDef() const { return &def; }
    int32 GetId() const { return id; }
    Track* GetTrack() const { return track; }

    // Placement and lengths (PhraseInstancePlacement.cpp).
    int32 GetPosition() const { return position; }
    // A move marks generators that follow a reference track for a new rhythm.
    void SetPosition(int32 newPosition);
    // The root of the ghost chain's resizedLength, or its definition's length (then stored).
    int32 GetLength();
    void SetLength(int32 newLength);
    // extent, computed when not positive: the root's length for a ghost, else the length.
    int32 GetCachedLength();
    // extent and earliestStart from workingNotes: the end of the notes, at least the length.
    void UpdateNoteExtent();
    // earliestStart when negative, else 0.
    int32 GetEarliestStart() const { return earliestStart < 0 ? earliestStart : 0; }
    // Mode 2 loops, another non-zero mode stretches; a generated phrase with mode 0 only asks
    // for regeneration. fromBase takes the notes from baseNotes.
    void Resize(int32 newLength, uint8 mode, bool fromBase);
    // A copy of the definition with its controllers; the length follows where it was unset.
    void SetDefinition(const PhraseDef* definition);
    // The rhythm generator runs again next time; the track renders everything again.
    void InvalidateSecondController();
    // For a selected instance on a track, every selected instance of the track.
    void SetMuted(bool on);
    void SetOutOfScaleMode(uint8 mode);
    // The ghost chain's root (this one when it is none); a chain that closes on itself ends
    // where it closes.
    PhraseInstance* GetGhostRoot();

    // "name", "length" (in quarters), and with a song "line", "part", "chords", "chordsr" and
    // "chordst" (PhraseInstanceText.cpp).
    void FillTextVariables(TextVariables& variables);
    PString& Dump(PString& out);

    // Articulation.
    int32 GetControllerSet() const { return controllerSet; }
    void SetControllerSet(int32 set) { controllerSet = set; }
    int32 GetArticulationGroup() const { return articulationGroup; }
    void SetArticulationGroup(int32 group) { articulationGroup = group; }
    int32 GetArticulationId() const { return articulationId; }
    uint32 GetArticulationBytes() const { return articulation; }
    void SetArticulation(int32 articulation_id, uint32 packedBytes)
    {
        articulationId = articulation_id;
        articulation = packedBytes;
    }
    // Every event's articulation of the definition's notes and of baseNotes cleared.
    void ClearArticulations();

    // Transposition of the harmony (PhraseInstanceTransposition.cpp). A chord for the track:
    // never re-voiced on a guitar track.
    void TransposeChordForTrack(int32 count, int16* notes) const;
    void TransposeChordNotes(int32 count, int16* notes, int16* bass) const;
    // The owning track keeps its chords as fingered.
    bool IsOnGuitarTrack() const;

    // Rendering (PhraseInstanceRender.cpp). The events of workingNotes (baseNotes with base)
    // whose grid position lies in [from, from + length), and those straddling song tick 0, get
    // their note_rendered against the chord (the major triad when null) and the scale; with
    // transpose moved by the instance's transposition. Widens that list's note range.
    void Render(int32 from, int32 length, const BasicChord* chordInForce, const Scale* scaleInForce, bool transpose,
        bool showNonExistent, bool base);
    // The note of one event at the harmony in force at its song position; 0 without a song.
    int16 GetRenderedNote(PhraseNoteEvent& event, bool showNonExistent);
    // As GetRenderedNote, the chord given the 7th, 9th, 11th and 13th that fit the scale.
    int16 GetRenderedNoteWithExtensions(PhraseNoteEvent& event, bool showNonExistent);
    // The MIDI events of the song tick range [from, to): the definition's curves, then each
    // sounding note's articulations, note-on (when it starts in a range of more than one tick),
    // note-off (when it ends in the range) and curves (PhraseInstanceMIDI.cpp). Nothing when
    // muted.
    void RenderMIDIEvents(int32 from, int32 to, TFMIDIEventList* list);
    // With an out-of-scale mode, the working notes starting in [from, from + length) rendered
    // again against the chord voiced after the previous voicing (may be null), notes of other
    // kinds than chord and bass moved into the scale: 1 the nearest, 2 up, 3 down
    // (PhraseInstanceVoicing.cpp). Every such note is classified against the voiced chord.
    void RenderNotesBetween(int32 from, int32 length, BasicChord* chordInForce, const Scale* scaleInForce,
        const BasicChord* previousVoicing);
    // The velocity of a level code: the accents from the track's "Expression" controller.
    uint8 ResolveAccentVelocity(uint8 code) const;

    // Regeneration (PhraseInstanceRegenerate.cpp). With a null context the generators run
    // against the context the phrase's track prepares for it (from the fragment at its start
    // to the one at RegenerationEndTick), without a track in a song against the defaults (one
    // C major triad and scale in 4/4). workingNotes copied from the
    // definition, the generators run first when the definition asks for it; a ghost takes
    // its master's notes instead, or waits in its track's pendingPhrases while the master's
    // track has not rendered in this pass. A generated phrase without a generator is left as
    // it is.
    void Regenerate(HarmonyContext* harmony);
    // The same for baseNotes, whose rendered notes are cleared; notes of length -1 last to the
    // next later start (or the end of the list). A ghost runs its master first when the master
    // does not lie before it; a ghost chain that closes on itself stops where it closes.
    void RegenerateIfDirty(HarmonyContext* harmony);
    // Only the rhythm generator runs; the rhythm becomes the notes of the target (made a copy
    // of this definition with its controllers) or, for null or the own definition, of the
    // own definition. Without a context the track's is prepared as for Regenerate; without a
    // track in a song the context starts empty (no chords or scales).
    void GenerateRhythmNotes(HarmonyContext* harmony, PhraseDef* target, bool applySettings);
    // The song tick whose fragment ends the harmony of a regeneration without a context: 128
    // ticks before the phrase's end, its start for a phrase shorter than that.
    int32 RegenerationEndTick();
    // baseNotes becomes a copy of the definition's notes.
    void CopyDefinitionNotes();
    // Bits of SetDirty's fit option for a plain phrase.
    struct DirtyFit {
        static constexpr int32 LengthOnly = 0x1;
        static constexpr int32 AllowEarlyNotes = 0x2;
    };
    // Commits the edited baseNotes into the definition: a generated phrase is marked for a
    // deferred render, a plain one is first fitted to its notes (FitToNotes with the option's
    // bits).
    void SetDirty(int32 fitOption);
    // Freezes a generated phrase: edited rendered notes become its notes, its history goes;
    // every phrase then stops being generated.
    void CommitEdits();
    // One occasion of automatic regeneration (the end of a loop pass, else STOP): counted,
    // and when the count is reached the generators get new random states, the definition is
    // kept in the history as asked and the track is marked for rendering. Whether it
    // regenerated.
    bool StepAutoRegeneration(bool atLoopEnd);
    // On every selected phrase of the track for a selected instance, else on this one.
    void SetAutoRegeneration(bool on);
    // The instance fitted to baseNotes (PhraseInstanceRegenerate.cpp). Length only: the length
    // becomes the notes' list length, grown first to reach notes before 0 when allowed.
    // Otherwise the notes move back by the first start's quarter, the length becomes their
    // end in whole quarters and the instance moves forward by as much. Nothing without notes.
    void FitToNotes(bool lengthOnly, bool allowEarlyNotes);

    // Empties workingNotes; its length stays.
    void ClearRenderedNotes();
    // Each event's expr from its level, before the phrase is written as a MIDI file: the accents
    // 1.0, 0.8 and 0.6, a velocity over 127, other codes 0. Of baseNotes with fromBase, else of
    // workingNotes (PhraseInstanceExpression.cpp).
    void SetExpressionFromAccents(bool fromBase);
    // The phrase as a standard MIDI file (music/song/midi/PhraseMIDIExport.cpp): regenerated
    // without a harmony context, rendered over its length against the chord and scale, at the
    // tempo (whole beats per minute) in 4/4, named by the definition's name. 0, or -1 when the
    // file could not be written.
    status_t ExportMIDIFile(const char* path, const BasicChord* chord, const Scale* scale, float tempo);

    // Transposition, variations and note ranges (PhraseInstanceVariations.cpp).
    // The amount is taken when below 128, the mode when not negative; with invalidate the
    // track renders everything again.
    void SetTranspose(int32 amount, int32 mode, bool invalidate);
    int32 GetTransposeAmount() const { return transposeAmount; }
    int32 GetTransposeMode() const { return transposeMode; }
    // A copy of the definition inserted at the index (negative or past the end: appended); a
    // track-referencing copy takes the id of the reference track of the track's song.
    PhraseController* AddController(const PhraseController* definition, int32 index);
    // Null outside the list.
    PhraseController* GetController(int32 index) const;
    int32 CountControllers() const { return variations.Count(); }
    void DeleteController(int32 index);
    // The variation at the index when its name matches, else the first of that name.
    void DeleteControllerByName(const char* name, int32 index);
    void DeleteControllers();
    void MoveControllerUp(int32 index);
    // The last one stays last.
    void MoveControllerDown(int32 index);
    // A variation needs the first note of the next phrase.
    bool HasFlaggedController() const;
    // Every variation applied before the chord spans render (unmarked) or after them
    // (marked, AppliedAfterSpans), in list order.
    void ApplyUnmarkedControllers(HarmonyContext* harmony);
    void ApplyMarkedControllers(HarmonyContext* harmony);
    // Some variation is applied before the chord spans render.
    bool HasUnmarkedControllers() const;
    void ApplyAccentExpression(int32 which);
    // A curve of the controller in the definition's curve set (made when missing), before
    // the curve at position - 1.
    MIDICCCurve* AddCurve(int32 controller, int32 position);
    // Each sounding chord-relative working note doubled in the octaves the chord's voicing
    // adds to its chord note; the copies are marked NOTE_REMOVE.
    void AddVoicingDoublings(const BasicChord* chordInForce);
    // Empties the range of baseNotes (base) or of workingNotes.
    void ResetNoteRange(bool base);
    // Widens the outputs by the list's range (an output holding 255 is unset); an empty range
    // first takes the other list's.
    void GetNoteRange(bool base, int16* lowest, int16* highest);
    // The range of workingNotes computed again, then as GetNoteRange.
    void GetRenderedNoteRange(int16* lowest, int16* highest);

    // Automatic transposition (PhraseInstanceAutoTranspose*.cpp). Every search renders the
    // instance once per amount it tries; workingNotes keep the last rendering.
    // The amount (stored) that brings the highest rendered note nearest the target: from 0 a
    // semitone at a time towards it, at most 60, a tie going to the candidate above; a
    // definition that asks for it is regenerated first, against its track's context prepared
    // for it up to its last tick. 0 without notes, a track, a song or a fragment, or when a
    // rendering sounds nothing.
    int32 AutoTranspose(float target, int32 mode);
    // The same over the notes starting in [from, from + length), at most 48 semitones, without
    // regeneration; the result is returned only, the amount stays at the last one tried.
    int32 AutoTransposeInRange(int32 from, int32 length, float target, int32 mode);
    // The amount that brings this phrase's first notes nearest the notes of the preceding one
    // that reach its end: the least total distance of the notes paired lowest to lowest.
    void AutoTransposeForMagnet_MinimizeNoteDifference(PhraseInstance* other, const BasicChord* chordInForce,
        const Scale* scaleInForce);
    // The amount that brings the mean rendered note nearest the other's mean.
    void TransposeToMeanOf(PhraseInstance* other, const BasicChord* chordInForce, const Scale* scaleInForce);
    // The amount (within 47 either way) that brings the mean rendered note nearest the pitch.
    void TransposeMeanToPitch(float target, const BasicChord* chordInForce, const Scale* scaleInForce);
    // The entry point the track's pitch-follow mode calls; forwards to TransposeMeanToPitch.
    void AutoTransposeMeanToPitch(float target, const BasicChord* chordInForce, const Scale* scaleInForce);
    // AutoTranspose towards the pitch with the instance's own mode.
    void AutoTransposeInMode(float target, const BasicChord* chordInForce, const Scale* scaleInForce);
    // The rhythm of the working notes as absolute notes that follow the controller's first
    // option, each snapped to the scale in force at its tick. Nothing without a track and a
    // song.
    void SetNotesFromController(const PhraseController* controller);

    // Editing (PhraseInstanceEdit*.cpp): the notes and the extent changed rather than
    // rendered. Beat alignment of the definition's notes; the instance moves by what the
    // notes were moved back.
    void AlignToBeats();
    void NormalizeBeatSpacing();
    // NormalizeBeatSpacing when asked, then AlignToBeats when asked.
    void NormalizeAndAlignBeats(bool normalize, bool align);
    // The base notes shifted by the offset in -127..128 that fits them best to the beats.
    void AlignBaseNotesToBeats(bool wrap, bool clamp);
    void NormalizeBaseBeatSpacing();
    // Every base-note start moved by the offset; with wrap, a beat forward when one starts
    // before 0 or a beat back when all start a beat or more in, and with clamp what still
    // starts before 0 at 0.
    void ShiftBaseNotes(int32 offset, bool wrap, bool clamp);
    // Notes within 24 ticks before a quarter of the song are placed on it by their offset.
    void WrapEventPositions();
    // The definition's notes cut to the instance (nothing for a generated phrase); whether
    // any changed.
    bool ClipNotesToLength();
    // Every definition note becomes the absolute note it sounds (its source pitch when it has
    // one); a note whose pitch cannot be found goes. The transposition becomes 0.
    void ConvertMarkedToAbsolute();
    // Key-switch notes give their articulation to the notes they cover and go. No key-switch
    // table is filled, so this only purges deleted events.
    void ApplyKeySwitches();
    // The rendered notes become a plain phrase named "Rendered": generators, variations and
    // voicing gone, the first variation named "Transpose" applied once before; with reexpress
    // its chord notes are described again against the chords in force.
    void FreezeRendered(bool reexpress);
    // The right part from the tick on as a new instance (the caller's), this one keeping the
    // left part; both become plain. Null, with nothing changed, for a tick not strictly inside,
    // and null when the right part holds no notes.
    PhraseInstance* Split(int32 tick);
    // The placement settings of the other and its snapshot notes (none when it is muted).
    void CopySettingsFrom(const PhraseInstance& other);

    // Drum names (DrumNameMapping.cpp): drumNames rebuilt as one "name=note;" item per drum of
    // the map that the working notes play, in ascending note order; empty for a null map.
    void RecordDrumNames(drummap* map);

    // Chord detection (PhraseInstanceChords.cpp) over the definition's absolute notes. The
    // chords the notes form, appended to out (which owns them) with their start and length in
    // ticks from the phrase's start: the phrase cut into bars of the signature from startBeat
    // (0-based, the beat of its bar the phrase starts on), busy bars cut further, incomplete
    // neighbours merged, and with mergeSameSound neighbours of one sound joined. Notes just
    // before a quarter are first placed on it (WrapEventPositions). A lowest note below
    // bassLimit may stand apart as the chord's bass.
    void DetectChords(Signature signature, int32 startBeat, const ChordDB* database, TObjectList<BasicChord*>& out,
        bool mergeSameSound, int16 bassLimit);
    // The chord of the notes sounding in the ticks [from, to) into section (its counts and
    // best chords); true, with the chord copied to out when given, when one was found. Notes
    // begun before from count when they sound 192 ticks into the range, notes shorter than
    // 16 ticks never; a note that is not absolute spoils the range.
    bool DetectSectionChord(int32 from, int32 to, int16 bassLimit, const ChordDB* database, BasicChord* out,
        ChordSection* section);
    bool DetectSectionChord(int32 from, int32 to, int16 bassLimit, ChordRecognizer& recognizer, BasicChord* out,
        ChordSection* section);
    // Searches the cuts of the beats [start, start + length) into segments that begin on beats
    // with an onset, keeping the best complete and the best partial cut in search.
    void SplitSectionForChords(int32 start, int32 length, int32 depth, ChordSplitSearch& search);

    // Members, in the order the rest of the engine knows them.
    uint32 autoRegeneration = 0;
    // The description kind notes are converted to.
    int32 noteKind = 3;
    // Notes outside the scale: 0 as they are, 1 nearest scale note, 2 up, 3 down.
    int32 outOfScaleMode = 0;
    PhraseDef def;
    // What the instance renders and plays: the definition's notes after generation and
    // variations.
    PhraseNoteList workingNotes;
    // A copy of the definition's notes, the source of resizing.
    PhraseNoteList baseNotes;
    // Copies of workingNotes the track makes while it renders.
    PhraseNoteList snapshotNotesA;
    PhraseNoteList snapshotNotesB;
    // The master of a ghost; not owned.
    PhraseInstance* ghostOf = nullptr;
    // A ghost copies the master's definition notes (non-zero) or its working notes.
    int32 ghostFollowsSource = 0;
    // In the song; 0 until numbered.
    int32 id = 0;
    // The master's id as read; the track resolves it after loading.
    int32 ghostOfId = 0;
    int32 position = 0;
    // Where a track placed it last; not stored.
    int32 originalPosition = 0;
    // As placed; 0 means the definition's length.
    int32 resizedLength = kDefaultLength;
    // With the notes that hang over the end; 0 or less: to be computed.
    int32 extent = 0;
    // Negative when notes start before the phrase.
    int32 earliestStart = 0;
    int32 transposeAmount = 0;
    int32 transposeMode = 2;
    int32 noteDetailOffsets[3] = {0, 0, 0};
    // Owned, applied in order.
    TObjectList<PhraseController*> variations;
    uint8 selected = 0;
    // Stacking level among overlapping phrases when drawn.
    int32 overlapLevel = 0;
    // Not owned.
    Track* track = nullptr;
    // The instance this one was copied from with others; not owned.
    PhraseInstance* copySource = nullptr;
    int32 copyPosition = 0;
    // The line the phrase lay on and its distance from the line's start, recorded by the track
    // before an edit of the song's tree and read back after it; not owned, not stored.
    SongFragment* anchorLine = nullptr;
    int32 anchorOffset = 0;
    // Of baseNotes (0) and workingNotes (1).
    NoteRange noteRanges[2];
    // Controller value, controller number, key-switch velocity, key-switch note (lowest byte
    // first); 0xFFFFFFFF for none.
    uint32 articulation = 0xFFFFFFFF;
    int32 controllerSet = 0;
    int32 articulationGroup = 0;
    int32 articulationId = 0;
    int32 autoTransposeMode = 0;
    // The transposition before automatic transposition was switched on.
    int32 baseTranspose = 0;
    // Past states of the definition; owned, under historyLock.
    TObjectList<PhraseDef*> history;
    mutable std::recursive_mutex historyLock;
    int32 historyIndex = 0;
    float historyLabelOffset = 0.0f;
    PString drumNames;
    // 0 none, 1 the chord made absolute, else voicingText.
    int32 voicingKind = 0;
    // 0 the instance's own voicing, 2 the track's.
    int32 voicingSource = 2;
    PString voicingText;
    // Non-zero: voicingText is a voicing; zero: an inversion.
    int32 voicingTextIsVoicing = 0;
    int32 muted = 0;
    int32 useOwnChord = 0;
    int32 useOwnScale = 0;
    BasicChord chord;
    Scale scale;
    // The notes a "Rhythm Mapper" maps; stored when not empty.
    PhraseNoteList mapperNotes;
    // Of a forwarded phrase: the track and the instance (0: the whole track) it receives from.
    int32 forwardTrackId = 0;
    int32 forwardPhraseId = 0;
    // The phrase editor's, not stored: the width of the history navigator it drew last
    // (its hit areas read it) and the phrase's label index (-1 none).
    float navigatorWidth = 0;
    int32 labelIndex = -1;
    // What an audio phrase's waveform is drawn from: the largest magnitude (0..1) of each
    // stretch of its samples, a left and right value per stretch with two channels; empty
    // until its audio is read. Not stored.
    TArray<float> waveformPeaks;
    int32 waveformChannels = 1;

private:
    // Copies of the other's variations, a track-referencing one pointed at the reference
    // track of this instance's song.
    void copyVariationsFrom(const PhraseInstance& other);
    // A new copy of the variation, pointed at the reference track when it refers to one.
    PhraseController* copyVariation(const PhraseController& variation) const;
    void copyHistoryFrom(const PhraseInstance& other);
    void copyPlacementFrom(const PhraseInstance& other);
    void copyVoicingFrom(const PhraseInstance& other);
    // The current entry, or null when historyIndex lies outside the list; under historyLock.
    PhraseDef* currentHistoryEntry() const;
    // The rhythm generator and the generator run against the context (the defaults for null);
    // forWorkingNotes adds what only Regenerate does (PhraseInstanceRegenerate.cpp).
    void runGenerators(HarmonyContext* harmony, bool forWorkingNotes);
    // One ghost of the chain RegenerateIfDirty walks, linked to the ghost that reached it.
    struct GhostVisit {
        const PhraseInstance* instance;
        const GhostVisit* caller;
    };
    void regenerateBaseNotes(HarmonyContext* harmony, const GhostVisit* caller);
    int16 renderedNoteAtPosition(PhraseNoteEvent& event, bool showNonExistent, bool withExtensions);
    // The amount set to 0, the mode taken when not negative and the track marked; the song
    // fragment at the tick, null without working notes, a track, a song or a fragment.
    SongFragment* startHighestNoteSearch(int32 tick, int32 mode);
    // Applies the variations marked to apply after the chord spans, or the others.
    void applyVariations(HarmonyContext* harmony, bool marked);
    // The whole instance rendered with its transposition, non-existent notes hidden.
    void renderForSearch(const BasicChord* chordInForce, const Scale* scaleInForce);
    // The chord and scale of the song fragment at the tick; false without a song or fragment.
    bool chordInForceAt(int32 tick, BasicChord& chordInForce, Scale& scaleInForce) const;
    // Each chord note of the definition described again against the chord in force, extended
    // by its 7th, 9th, 11th and 13th, so that it sounds the same pitch; the out-of-scale mode
    // becomes 0 (PhraseInstanceEditReexpression.cpp).
    void reexpressChordNotes();
    // Stores the switch on the selection (or this instance) and marks the track; an unselected
    // instance whose switch is unchanged does nothing.
    template <typename Field>
    void setOnSelection(Field field, int32 value, bool unchanged);
};
