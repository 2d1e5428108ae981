// Track: one lane of a Song: its instrument and output channel, its name (a template such as
// "{preset}" that shows the channel), its kind (instrument, percussion, audio, folder,
// rhythm ...), mute and solo with their effect through folders, volume, pitch-bend range and
// the MIDI-thru target, its display state, the two event lists the player plays, and the tick
// range it must render again. Created with new and deleted by its song.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/Types.h"
#include "music/guitar/GuitarTuning.h"
#include "music/instruments/DrumMap.h"
#include "music/instruments/Instrument.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/RoutingRule.h"

class ChordDB;
class MIDICCCurve;
class MIDICCCurveSet;
struct MIDICCTimeMapEntry;
class PBuffer;
class Song;
class SongFragment;
struct FormPool;

// The order of every sort of a track's phrases: by position, then by the ghost source's id,
// then by the phrase's own, so that a song saved and loaded keeps it; phrases of equal ids
// by where they lie. Never 0 for two phrases.
int ComparePhrasesByPosition(const PhraseInstance* a, const PhraseInstance* b);

// Threads: the thread that edits the song (the window's) owns the track; the song's lock
// guards what rendering shares with it (phrases, controllers, the dirty range). The player
// reads mute, solo, muteState, channel, volume and levels while the window changes them: those
// are atomics. The event lists carry their own locks; noteLock guards soundingNotes. A track's
// name cache (displayName) is written by whoever names the track, so one track is named by one
// thread at a time; each thread expands names with its own text variables.
class Track {
public:
    enum : int32 {
        kKindInstrument = 0,
        kKindPercussion = 1,
        kKindChordRoot = 2,
        kKindAudio = 3,
        kKindFolder = 4,
        kKindRhythm = 5,
        kKindGuitar = 7,
    };
    static constexpr int32 kMetronomeId = -100;
    // The General MIDI percussion channel (0-based).
    static constexpr int32 kPercussionChannel = 9;
    // The instrument function bit of percussion presets.
    static constexpr int32 kPercussionFunction = 0x8;
    static constexpr int32 kWholeSongEnd = 0x7FFFFF;
    // Instrument kinds a track's default controller and output depend on.
    static constexpr int32 kAudioInstrumentKind = 3;
    // The soundfont synthesiser's channels; a track's channel may lie beyond them.
    static constexpr int32 kSynthesiserChannels = 64;
    // The curve flag the track sets on curves whose automation is marked for recording.
    static constexpr uint8 kCurveAutomationMarked = 0x02;

    // Told the tick range of a full rebuild of the track by the render pass.
    using RebuildFunction = void (*)(int32 fromTick, int32 toTick, Track* track, void* userData);
    struct RebuildCallback {
        RebuildFunction function = nullptr;
        void* userData = nullptr;
    };

    // With shared set, an instrument whose sound source is already loaded is taken over as
    // it is (channel and port included); otherwise the track assigns it (SetInstrument).
    Track(int32 kind, int32 id, const Instrument* instrument, Song* song, bool shared);
    // Deletes the controllers first, then the curves; the instrument releases its own
    // soundfont reference, so a soundfont another holder shares stays loaded for it.
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Identity and the song.
    int32 GetId() const { return id; }
    void SetId(int32 value) { id = value; }
    bool IsMetronome() const { return id == kMetronomeId; }
    int32 GetKind() const { return kind; }
    // A rhythm track turned into an instrument track gets the "Expression" controller it lacks.
    void SetKind(int32 value);
    Song* GetSong() const { return song; }
    void SetSong(Song* owner) { song = owner; }
    // The song's lock; true without locking for a track without a song, false when the lock
    // is bound to another thread. Each success is paired with one UnlockSong.
    bool LockSong();
    void UnlockSong();

    // Names (TrackNames.cpp). The raw name, possibly a template.
    PString32* GetName() { return &name; }
    void SetName(const char* text);
    void ClearDisplayName() { displayName = ""; }
    // The name as shown: a template expanded with "ch" and "preset" of the channel through
    // the calling thread's text variables; a ghost's inside "['ghst'] ".
    PString32* GetChannelName();
    PString* GetAuxText() { return &auxText; }
    void ClearAuxText() { auxText = ""; }
    // "Track[<address>]  ID=..  FolderID=..  name=..  <n> phrases:" and a line, then each
    // phrase's own lines.
    PString& Dump(PString& out);

    // Phrases (TrackPhrases.cpp), in start order. The queries read the list as it stands and
    // take no lock: a caller beside rendering holds the song's lock around them.
    int32 CountPhrases() const { return phrases.Count(); }
    // Null outside the list.
    PhraseInstance* GetPhrase(int32 index) const;
    bool HasPhrase(const PhraseInstance* phrase) const;
    // The first in list order, null when none: with the id; covering the tick; starting at the
    // tick (or at or after it).
    PhraseInstance* FindPhraseById(int32 id) const;
    PhraseInstance* PhraseAt(int32 tick) const;
    PhraseInstance* PhraseStartingAt(int32 tick, bool atOrAfter) const;
    // The phrase whose end lies nearest the tick, ties to the nearer start, then to list
    // order; without nearest only a phrase ending exactly there.
    PhraseInstance* PhraseEndingNear(int32 tick, bool nearest) const;
    // Replaces out: the phrases wholly inside [from, to), or with overlapping those starting
    // in it and those reaching into it from before (not one covering the whole range).
    void GetPhrasesInRange(TList<PhraseInstance*>& out, int32 from, int32 to, bool overlapping) const;
    // Copies of the definition notes starting in [from, to) of the phrases overlapping it, the
    // starts made absolute; from equal to to asks for the single tick.
    TArray<PhraseNoteEvent> GetNotesInRange(int32 from, int32 to) const;
    // The definition's notes become every phrase's rendered notes, starts made absolute; its
    // length stays.
    void CollectRenderedNotes(PhraseDef& into) const;

    // Selection (TrackPhrases.cpp); the counts are of phrases that changed.
    int32 SelectAllPhrases();
    int32 DeselectAllPhrases();
    void GetSelectedPhrases(TList<PhraseInstance*>& out) const;
    // The phrases whose selected byte is set, in list order.
    TList<PhraseInstance*> ListOfSelectedPhrases() const;
    void GetListOfSelectedPhrases(TList<PhraseInstance*>& out) const;
    // The smallest start and the largest end of the selected phrases; false with -10001 and 0
    // when none is selected. Either pointer may be null.
    bool GetSelectionRange(int32* from, int32* to) const;
    void DeselectAllNotes();
    // Every phrase loses its articulation and its rendered notes.
    void ResetPhraseArticulations();

    // Order and validation (TrackPhraseOrder.cpp). Only with needsSort set: with propagate a
    // ghost track first mirrors its source and any other track marks its ghosts for sorting;
    // then the list is sorted, and with propagate needsSort is cleared.
    void SortPhrases(bool propagate);
    void SetNeedsSort(bool value, bool validate);
    // Sorts when asked, points every ghost at the root of its chain (a root placed after its
    // ghost trades places with it), drops phrases that start after the song's end and Phrase
    // Morphers without a plain phrase ending where they start, and tells the application
    // ('Alrt', "msg") what it dropped for the latter. A dropped phrase is deleted, but for the
    // spared one, which only leaves the list: its placer still owns it.
    void ValidatePhrases(PhraseInstance* spared = nullptr);

    // Placement (TrackPhrasePlacement.cpp). RemovePhrase and the range operations take the
    // song's lock themselves; the others expect the caller to hold it.
    // Takes the phrase when it stays in the list; a phrase refused, or dropped by the
    // validation after its placing, stays the caller's.
    bool InsertPhrase(PhraseInstance* phrase, int32 position);
    // The phrase taken off (null when deleted, not in the list or the lock was refused); its
    // ghosts here and on other tracks become originals.
    PhraseInstance* RemovePhrase(PhraseInstance* phrase, bool deletePhrase, bool sort);
    // Deletes the phrases starting in [from, to) or ending in (from, to] and the ghosts of
    // those; one covering the whole range stays.
    void RemovePhrasesInRange(int32 from, int32 to, bool validate);
    void ClearRange(int32 from, int32 to);
    // New instances of the definition one default length apart over [from, to), except where
    // a phrase of that name already starts.
    void FillRangeWithPhrase(const PhraseDef* definition, int32 from, int32 to, bool selected, bool linkGhosts,
        bool followTranspose);
    // Copies back to back from the phrase's end while they start before until; the phrase's
    // length.
    int32 RepeatPhraseUntil(PhraseInstance* phrase, int32 until, bool selectCopies, bool linkGhosts);
    // The right part, placed; null when the phrase may not be split or the tick is not inside.
    PhraseInstance* SplitPhraseAt(PhraseInstance* phrase, int32 position);

    // The harmony at a tick even in an empty song (TrackHarmonyAt.cpp): the song fragment's,
    // else null with noDefault or the engine's C major scale and major triad.
    const Scale* GetScaleAt(int32 tick, bool noDefault) const;
    const BasicChord* GetChordAt(int32 tick, bool noDefault) const;

    // Refills `harmony` for the phrase (TrackHarmonyContext.cpp): the song's chords, its
    // scales or, for a phrase whose scales follow the chords, one scale per chord it covers;
    // the metre and tempo of start (the root when null); 'Guit' and the form tags 'LEnd',
    // 'VEnd', 'CEnd' where the phrase ends with its line, part and song. end is not read.
    void PrepareHarmonyContext(SongFragment* start, SongFragment* end, PhraseInstance* phrase);

    // The chord and scale a phrase renders against at the fragment (TrackChordResolution.cpp):
    // the fragment's, the phrase's own where it has them, a scale that follows the chord for a
    // phrase asking for one (kept per thread until the thread's next such call); voiced by the
    // phrase or the track unless applyVoicing is off; the absolute notes computed last.
    void ResolveChordAndScale(BasicChord& chord, const Scale*& scale, SongFragment* fragment,
        const PhraseInstance* phrase, bool applyVoicing = true);

    // Rendering (TrackRender.cpp). Takes the song's lock; a refused lock leaves the track dirty
    // for the next request. The dirty range, rounded out to quarter notes, is rendered: every
    // phrase it touches regenerated and rendered with the chords in force, then the track's
    // variations over the rendered range.
    void RenderDirty();
    // RenderDirty; a guitar track that was dirty then converts its notes to guitar notes again.
    void Refresh();
    // One phrase against its harmony context, fragment by fragment; the look-ahead renders
    // the next phrase first and tells the generator its first note. The range widens to the
    // phrase. In the morph pass, a deferred morpher reaching above the pitch its neighbours
    // give where it starts is rendered transposed below it, its own transposition kept.
    void RenderPhraseInstance(PhraseInstance* phrase, int32 index, bool hasGhosts, bool firstPass, bool lookAhead,
        bool singleFragment, bool morphPass, int32* rangeFrom, int32* rangeTo);
    // The phrase transposed to follow the phrase ending where it starts (modes 1 and 2) or
    // the envelope (128, 129, 130).
    void ApplyAutoTranspose(PhraseInstance* phrase, int32 index, const BasicChord& chord, const Scale* scale);
    // Every phrase rendered again with its chords, without regeneration or variations.
    void RenderPhrasesFlat();
    // The track's envelope, a copy of the song's while the track's own is not in use.
    PhraseController* GetEnvelope();
    // Guitar notes (TrackGuitar.cpp): every note of every phrase (the generated notes with
    // useGenerated, else the rendered ones) gets a string and a fret on `tuning`, the polyphony
    // first cut to the number of strings by shortening notes; the report is empty when all went
    // well. Refreshing and the event output convert a guitar track again after it rendered.
    // Conversions of all tracks share the one current guitar and take its lock in turn; a
    // refused song lock leaves the conversion pending for the next refresh or block.
    PString ConvertPhrasesToGuitar(bool useGenerated);
    // Rhythm (TrackRhythm.cpp). out is emptied to the length and receives the onsets of
    // [from, from + length) as notes 60 from from on: a rhythm track's phrases each repeated
    // until the next one starts, any other track's notes as they are; none for audio and
    // folder tracks.
    void GetRhythmInRange(int32 from, int32 length, PhraseNoteList* out);
    // The phrases keep only their rhythm, the variations and curves go, the track becomes a
    // rhythm track; and back to an instrument track with "Expression" (rhythm tracks only).
    // Both take the song's lock and do nothing when it is refused.
    void ConvertToRhythmTrack();
    void ConvertFromRhythmTrack();
    static float GetDefaultRhythmTrackHeight();

    // The editor's quick render of the phrases in [from, to) that touch the dirty range
    // (TrackRenderQuick.cpp); the dirty state stays.
    void RenderPhrases(int32 from, int32 to, bool noRegenerate);
    void RenderPhrasesNoRegenerate(int32 from, int32 to);
    // Upkeep (TrackRenderUpkeep.cpp); audio and folder tracks have no phrases to render.
    void MarkAllPhrasesDirty(bool deferWhileLocked);
    void ResetPhrasesToDefinitions();
    // Every phrase frozen into its rendered notes; every variation but "Expression" goes.
    void FreezeAllPhrases(bool reexpress);
    // The forwarded mark off every rendered note; the number of phrases.
    int32 ClearForwardedMarks();
    // The name of a note-forwarding condition by the low byte of its kind.
    static PString GetRoutingConditionName(int32 kind);

    // Controllers (TrackControllers.cpp): the variations applied to every phrase after
    // rendering, in order. Look-ups give null outside the list; an absent controller counts
    // as last only in an empty list. Insert takes a non-null controller (a negative or
    // past-the-end index appends); Remove takes it out without deleting it. The moves leave
    // the first (last) where it is and do not mark the list changed. Controllers with the
    // fixed flag are never switched off. The copy goes through each controller's record.
    int32 CountControllers() const { return controllers.Count(); }
    PhraseController* GetController(int32 index) const;
    PhraseController* FindController(const char* controllerName) const;
    bool IsLastController(const PhraseController* controller) const;
    void InsertController(PhraseController* controller, int32 index);
    bool RemoveController(const PhraseController* controller);
    void DeleteAllControllers();
    // Every controller but "Expression" is deleted.
    void RemoveNonExpressionControllers();
    void MoveControllerUp(const PhraseController* controller);
    void MoveControllerDown(const PhraseController* controller);
    void DisableControllers();
    void EnableControllers();
    // Nothing from a null track, or when either is an audio, folder or metronome track.
    void CopyControllersFrom(const Track* other);

    // Curves (TrackControllers.cpp), by controller number; the set is made by the first
    // AddCurve. Position 1 inserts first, 0 appends.
    int32 CountCurves() const;
    MIDICCCurve* GetCurve(int32 index) const;
    bool HasCurve(int32 controller) const;
    // The controller whose curve follows the controller's; 255 for none.
    int32 NextCurveController(int32 controller) const;
    void ClearCurves();
    MIDICCCurve* AddCurve(int32 controller, int32 position);
    bool IsFirstCurve(int32 controller) const;
    bool IsLastCurve(int32 controller) const;
    void MoveCurveUp(int32 controller);
    void MoveCurveDown(int32 controller);
    void MarkAllCurves();
    void UnmarkAllCurves();
    // The refusals of CopyControllersFrom; the copy goes through the set's record.
    void CopyCurvesFrom(const Track* other);

    // Controller curves over the phrases (TrackPhraseCurves.cpp). A controller's phrase curves
    // are its curves in the curve sets of the phrases' definitions, its event curves those in
    // the sets of the definitions' notes, phrase by phrase in list order; a set without a curve
    // of the controller is passed over (nothing is created in it). The operations that take the
    // index of a track curve do nothing without a curve set or outside it. Like the phrase
    // queries they take no lock: a caller beside rendering holds the song's lock.
    // The note velocities as a curve of individual events at fixed positions, in the target or
    // else in `curve` (made for controller -127 when missing): of every phrase's generated
    // notes, or of the definition notes of the plain phrases only; each point tied to its event,
    // or with merge one untied point per position holding the loudest velocity there. The value
    // byte becomes the curve's user byte.
    MIDICCCurve* BuildVelocityCurve(bool merge, bool generatedNotes, uint8 valueByte, MIDICCCurve* target = nullptr);
    // Emptied first; each curve's time offset becomes the song position of its 0.
    void CollectControllerCurves(int32 controller, TList<MIDICCCurve*>& out);
    // Marks the controller's phrase curves, or clears both marks (not on event curves).
    void SetControllerCurveFlag(int32 controller, bool on);
    // The track curve's flag byte, without bit 7, given to its phrase and event curves.
    void PropagateCurveFlags(int32 index);
    // Positions and values of every point saved, on the track curve and its phrase and event
    // curves, for RestoreControllerCurves to bring the values back.
    void SnapshotControllerCurves(int32 index);
    void RestoreControllerCurves(int32 index);
    // The values of the track curve and its phrase and event curves: +-FLT_MAX (inverted) when
    // none holds a point. Either pointer may be null.
    void GetControllerValueRange(int32 index, float* lowest, float* highest) const;
    // Those values mapped from their range onto [lowest, highest], made at least 0.01 wide and
    // kept at or below 1.0.
    void RescaleController(int32 index, float lowest, float highest);
    // The points of the track's curves but velocity curves moved through the time map, thinned
    // first (ThinCurveTimeMap); each curve keeps its original points for RestoreCurveTimes.
    // Nothing when no curve holds a point.
    void RemapCurveTimes(TArray<MIDICCTimeMapEntry>& map);
    void RestoreCurveTimes();

    // Time ranges (TrackTimeEdit.cpp), a range being [at, at + length). Each takes the song's
    // lock (nothing happens when it is refused), leaves the phrases that receive notes
    // forwarded from another track alone where said, and renders the whole track again. The
    // moves of time move the automation alike: the envelope's (when in use), the curves and
    // every automated slot of the controllers.
    // Phrases starting at or after at move later.
    void InsertTime(int32 at, int32 length);
    // Phrases starting inside the range are deleted, later ones move earlier.
    void DeleteTime(int32 at, int32 length);
    // Later phrases make room; each phrase starting inside gets a ghost length later.
    void DuplicateRangeAsGhosts(int32 at, int32 length);
    // As above with independent copies (ghost links inside the copied set kept).
    void DuplicateRange(int32 at, int32 length);
    // The phrases of the earlier range move by the later one's length and the other way round;
    // the automation stays.
    void ExchangeRanges(int32 a, int32 aLength, int32 b, int32 bLength);
    // Copies placed at destination + their distance from at; curves and controller slots
    // duplicate the range, the envelope stays.
    void CopyRangeTo(int32 at, int32 length, int32 destination);

    // The phrase clipboard (TrackClipboard.cpp). Copies keep their past states; a copied ghost
    // stays a ghost of the copy of its source when that was copied too, else becomes
    // independent with its own generators.
    // The phrases overlapping the range, cut to it, at their start - at (at least 0).
    void CopyRangeToClipboard(int32 at, int32 length);
    // The selected phrases at their start - origin; an origin below -1000 is the first selected
    // phrase's start. The flag is not read.
    void CopySelectionToClipboard(int32 origin, int32 flag);
    void CutRangeToClipboard(int32 at, int32 length);
    // A fresh set of copies inserted at their clipboard positions + at.
    void PasteClipboard(int32 at);
    void PasteClipboardWithInsert(int32 at);
    // Replaces out with copies of source at the same positions: a ghost's copy follows the copy
    // of its source when that comes earlier in source, else stands alone with copies of its
    // source's generators. Each copy's copySource names its original. The index of
    // ofInterest's copy, -1 when it is not in source.
    int32 CopyPhraseList(const TList<PhraseInstance*>& source, TList<PhraseInstance*>& out,
        PhraseInstance* ofInterest) const;

    // Gluing, splitting and contour (TrackGlue.cpp). One new phrase "Glued" holding the notes of
    // the listed phrases, which are deleted; null for fewer than two.
    PhraseInstance* GluePhrases(const TList<PhraseInstance*>& list);
    // Every phrase across the tick is split there; a left part without notes goes. Not on
    // audio tracks.
    void SplitPhrasesAt(int32 tick);
    // The phrases strictly between the two indexes transposed (in the mode's unit, at most 48
    // steps each way) so that their highest notes follow the line between those of the two.
    void TransposeAlongLine(int32 first, int32 last, int32 mode);

    // Notes against the song's harmony (TrackStructureNotes.cpp). The notes of a phrase that
    // is not generated are described anew in the kind (GetChordNoteForEvent) from the notes
    // they sound against the chord and scale at each note, which they keep; the phrase's
    // transposition becomes 0 (mode 2). Notes where the song has no fragment, and notes that
    // sound nothing, keep their description.
    void ConvertPhraseNotes(int32 kind, PhraseInstance* phrase);
    // As kind 0, generated phrases too, with the clamped look-up; octaves and steps folded
    // into the scale degree.
    void ConvertPhraseNotesToSteps(PhraseInstance* phrase);

    // Phrases and the song's structure (TrackStructureEdits.cpp). The chords of the phrase,
    // detected beat by beat (option: the bass limit), become chord fragments of the song from
    // the phrase's start on the quarter-note grid, the tracks following their lines; then the
    // phrase's notes are described against them in the kind.
    void DetectChordsIntoSong(int32 kind, PhraseInstance* phrase, int32 option, ChordDB* database);
    // The definition given to every phrase of the phrase's ghost chain here. Length modes (low
    // byte): 1 the notes cut to each phrase's old length, 2 scaled to it, else each phrase
    // takes the definition's length (its own for a definition of length 0). With clearHistory
    // the past states go, else the definition is kept in them.
    void ApplyDefinitionToGhosts(PhraseInstance* phrase, const PhraseDef* definition, bool clearHistory,
        int32 lengthMode);
    // Generated again now against the harmony over its span; nothing for a phrase of no track.
    void RegeneratePhrase(PhraseInstance* phrase);

    // Filling the song's lines from a pool of phrases in the order of a form (TrackForm*.cpp).
    // The fragment is walked down to its lines (a chord fills its line); each line is cleared
    // and filled from its start with new instances of the pool phrases, decorated with the
    // variations and given the rhythms as the track's generation settings ask. The arrays stay
    // the caller's. formIndex: -1 a random built-in form per line, -2 a random pool phrase per
    // occurrence, else the built-in form of that index (clamped). With a pool count of 0 or
    // less nothing is placed: the phrases already in each line get their variations, rhythms,
    // transposition and mode anew, under the song's lock. Draws come from the global generator.
    void FillLinesByForm(SongFragment* fragment, int32 overlap, bool linkRepeats, int32 formIndex, int32 poolCount,
        const PhraseDef* const* pool, const int32* poolLengths, int32 variationCount,
        const PhraseController* const* variations, int32 rhythmCount, const PhraseDef* const* rhythms,
        int32 autoTransposeMode, int32 instanceMode, int32 keepVariationOrder);
    // The same with a form typed as text ("AABA", "A'BA''B", "A4 B2 R2"): letters name pool
    // phrases, R a rest, apostrophes ask for variations, a number the length in quarters from
    // there on; the text repeats until the line is full. An empty text reads as "A".
    void FillLinesByFormText(SongFragment* fragment, int32 overlap, bool linkRepeats, PString formText,
        int32 poolCount, const PhraseDef* const* pool, const int32* poolLengths, int32 variationCount,
        const PhraseController* const* variations, int32 rhythmCount, const PhraseDef* const* rhythms,
        int32 autoTransposeMode, int32 instanceMode, int32 keepVariationOrder);

    // The 'trak' record (bytes "kart"; TrackRecord.cpp) with the 'trki' record of the
    // generation settings inside the instrument block (TrackGenerationRecord.cpp). Writing
    // always gives 0. Reading gives -1 for another tag or version, a count the bytes left
    // cannot hold, or a phrase, definition, controller or section that fails; what was read
    // before stays in the track. A single curve or a routing rule that fails ends its list.
    status_t WriteRecord(PBuffer& out);
    status_t ReadRecord(PBuffer& in);
    status_t WriteGenerationRecord(PBuffer& out);
    status_t ReadGenerationRecord(PBuffer& in);
    // WriteRecord; ReadRecord, then the id becomes 0 (the caller numbers the copy). Both 0.
    status_t Archive(PBuffer& out);
    status_t Unarchive(PBuffer& in);

    // Following the song's lines (TrackStructure.cpp), around every edit of the song's tree:
    // each phrase and each point of the envelope (when in use) and of the song's envelope
    // records the line (depth 2) at its start and its distance from it; a start before the
    // song takes the first line, one past its end the last. Following puts each back at that
    // distance from its line, and removes a phrase or point whose line left the tree or whose
    // new start lies at or beyond the line's end; then the phrases are sorted and validated.
    void AnchorToLines();
    void FollowLines();
    // The envelopes alone.
    void AnchorEnvelopesToLines();
    void FollowLinesWithEnvelopes();

    // Mirroring and copies (TrackMirroring.cpp). A ghost track takes over the source's
    // phrase layout index by index; CopyPhrasesFrom appends independent copies (of the
    // rendered notes when the source is a ghost track itself).
    void SyncGhostPhrases(Track* source);
    void CopyPhrasesFrom(Track* source);
    // Appends the selected phrases, ghost phrases only with includeGhosts.
    void AddSelectedPhrasesTo(TList<PhraseInstance*>& out, bool includeGhosts) const;
    void SetDrumMap(const drummap* map);
    // Deletes the generation pools' items and resets the generation and harmonisation
    // settings.
    void ResetGenerationSettings();

    // Generation from the track's generation settings (TrackGeneration.cpp, with the pool
    // TrackGenerationRun chooses): the lines of the fragment's first child filled by the form
    // (formIndex, or formText for -3, stored as "A" when empty). The report becomes the reason when nothing can be
    // generated (no pool phrases while phraseCount asks for some, a fragment without a child).
    void GenerateTrack(SongFragment* fragment, PString& report);
    // The phrases over the span of source merged into one melody and harmonised into a new
    // only child of target with the harmonize settings (TrackGenerationHarmonize.cpp); the
    // report becomes the reason when no phrase lies in the span, and gets the harmoniser's.
    // Nothing happens when the song's lock is refused.
    void HarmonizeTrack(SongFragment* source, SongFragment* target, PString& report);
    // The phrase instances a container phrase holds placed on the track at their own
    // positions (the track owns them), the container removed and deleted; nothing for a phrase
    // that holds none or is not on the track (TrackGenerationUnpack.cpp).
    void UnpackPhraseContainer(PhraseInstance* container);

    // The instrument (TrackInstrument.cpp).
    Instrument* GetInstrument() { return &instrument; }
    // A channel of 0 or more is taken; otherwise a track waiting for a channel takes the
    // General MIDI percussion channel for a MIDI percussion preset without a file, and asks
    // the song for a free one for any other preset. The track's name becomes the
    // instrument's when it has none; a soundfont preset gets the track's volume.
    void SetInstrument(const Instrument* preset, int32 channelToUse);
    // Takes the preset over as it is, its loaded sound source shared, and its channel.
    void ShareInstrument(const Instrument* preset);
    // As SetInstrument on the track's channel, loading the preset afresh, and sends the
    // pitch-bend range.
    void AssignInstrument(const Instrument* preset);
    // The name of the controller a new track starts with: "Audio Gain" for an audio track or
    // an audio instrument, none (null) for a rhythm track, else "Expression".
    const char* DefaultControllerName() const;

    // The dirty range (TrackDirtyRange.cpp): a clean track takes the range as it is, a dirty
    // one widens its range to take it in (and a full rebuild asked for stays asked for); a
    // range inside it changes nothing. WidenDirtyRange leaves the full-rebuild flag alone.
    void InvalidateRange(int32 fromTick, int32 toTick, bool fullRebuildWanted);
    void WidenDirtyRange(int32 fromTick, int32 toTick);
    void InvalidateAll(bool fullRebuildWanted) { InvalidateRange(0, kWholeSongEnd, fullRebuildWanted); }

    // Mute, solo and folders (TrackMuteSolo.cpp). Setting either carries the change up
    // through the folders holding the track.
    void SetMute(bool on);
    bool GetMute() const { return mute.load(); }
    bool GetSolo() const { return solo.load(); }
    // silenced, when given, receives the tracks the change leaves silent (not the metronome,
    // folders or soloed tracks).
    void SetSolo(bool on, TList<Track*>* silenced);
    // Silent, solo taken into account: a soloed track never is; a folder and the metronome
    // follow their own mute; any other track is silent while another one is soloed.
    bool IsEffectivelyMuted() const;
    bool IsSilencedBySolo() const;
    // 0 audible, 2 silenced; the phrase editor also tells 1 apart.
    void SetMuteState(int32 state) { muteState.store(state); }
    int32 GetMuteState() const { return muteState.load(); }
    // Keeps mute, solo and the effective mute, then mutes; answers the effective mute kept.
    bool SaveAndMute();
    void RestoreMuteAndSolo();

    // Output (TrackOutput.cpp).
    int32 GetChannel() const { return channel.load(); }
    // A negative channel counts as 0. A soundfont track (not a folder) gives the new
    // channel its volume on the synthesiser; the shown name is computed anew.
    void SetChannel(int32 value);
    float GetVolume() const { return volume.load(); }
    void SetVolume(float value);
    int32 GetPitchBendRange() const { return pitchBendRange; }
    // Not for audio and folder tracks (nothing is stored); sent to the synthesiser for a
    // soundfont instrument, to the track's MIDI port for a MIDI instrument.
    void SetPitchBendRange(int32 semitones);
    // The synthesiser's levels of the channel for instrument, percussion and guitar tracks
    // on a soundfont channel below 64, the track's own for an audio track, else 0 and 0.
    void GetLevels(float* left, float* right) const;
    // The list of the song's current render buffer (the first without a song).
    TFMIDIEventList* GetEventList();
    // On: the track with its instrument becomes the MIDI-thru target; off: no track is.
    void SetMidiThru(bool on);
    bool IsSelected() const { return midiThru; }
    const char* GetMidiPortName() const { return midiPortName.String(); }
    void SetMidiPortName(const char* text) { midiPortName.SetTo(text); }

    // Events for the player (TrackEventOutput.cpp). The list is emptied and filled with the
    // track's events of [from, to) (from equal to to: the single tick), rendered first when
    // the request meets the dirty range: the curves, the selected articulation when from is
    // 0, then every phrase's notes (RenderSelectedMIDIEvents: the selected phrases' only).
    void RenderMIDIEvents(int32 from, int32 to, TFMIDIEventList* list, bool useSelectionFilter);
    void RenderSelectedMIDIEvents(int32 from, int32 to, TFMIDIEventList* list);
    void EmitCurveEvents(int32 from, int32 to, TFMIDIEventList* list);
    // The next event render emits every curve's current value.
    void ResendControllerValues();
    // Counts of note-ons per note under noteLock; a count stays within 0..127.
    void SetNoteSounding(int32 note, bool on);
    // The sounding notes in ascending order.
    void CollectSoundingNotes(TArray<int16>& out);
    void ClearSoundingNotes();
    // Both event lists' note maps and the sounding notes emptied.
    void ResetNoteMaps();
    // Adds the audio phrases of the block [samplePos, samplePos + frames) to out (interleaved
    // stereo) through the audio renderer hook with the gain of the first controller; the
    // levels hold the largest peaks. Nothing without the hook or a song.
    void RenderAudioBlock(int64 samplePos, float* out, int32 frames);

    // Note forwarding (TrackForwarding.cpp), inside the song's render pass under its lock.
    // Folds the rendered notes by octaves (kinds 1, 2) or copies those passing the kind's
    // test, each at most once per render, into this track's "Forwarded" phrase in the target.
    void ApplyRoutingRule(RoutingRule& rule);
    // On the target: the phrase collecting the source track's notes over the whole song, or
    // one source phrase's; made when missing (null for a phrase on no track).
    PhraseInstance* GetForwardedPhrase(Track* source);
    PhraseInstance* GetForwardedPhraseFor(PhraseInstance* source);
    PhraseInstance* CreateForwardedPhrase(int32 sourceTrackId, int32 sourcePhraseId, int32 position, int32 length);
    // The source's forwarded phrases here emptied to length 0.
    void ResetForwardedPhrasesFrom(Track* source);
    void CollapseEmptyForwardedPhrases();
    // Deletes the forwarded phrases of length 0.
    void DeleteInvalidRoutingPhrases();
    // This track's forwarded phrases in its targets emptied, or removed and deleted.
    void ClearForwardedNotes();
    void RemoveForwardedPhrases();
    // The tracks the forwarding rules name, in rule order (repeated as often as named).
    void GetRoutingTargets(TList<Track*>& out) const;
    // A full re-render when a variation of the track or its phrases follows the track.
    void InvalidateForReferencedTrack(int32 trackId);

    // Display.
    void GetColor(float out[4]) const;
    void SetColor(const float values[4]);
    void SetColor(float hue, float chroma, float lightness, float alpha);
    int32 GetHeight() const { return height; }
    void SetHeight(int32 value) { height = value; }
    int32 GetRenderMark() const { return renderMark; }
    void SetRenderMark(int32 value) { renderMark = value; }
    // Never on a percussion track.
    bool IsMarked() const { return kind != kKindPercussion && marked; }
    void SetMarked(bool on) { marked = on; }
    int16 GetLowestNote() const { return lowestNote; }
    int16 GetHighestNote() const { return highestNote; }

    // Articulation: choosing a set starts its first group, choosing a group its first
    // articulation; either forgets the articulation's event.
    int32 GetControllerSet() const { return controllerSet; }
    int32 GetArticulationGroup() const { return articulationGroup; }
    int32 GetArticulation() const { return articulation; }
    int32 SetControllerSet(int32 set);
    void SetArticulationGroup(int32 group);
    void SetArticulation(int32 articulationId, int32 packedEvent);

    // The envelope (TrackEnvelope.cpp).
    void SetEnvelopeEnabled(bool on) { envelopeEnabled = on; }
    // The envelope becomes a copy of the song's.
    void CopySongController();
    // The envelope's automation is emptied and it is no longer in use.
    void ClearEnvelope();
    // While the envelope is in use: keeps a copy of it, or takes the copy back.
    void BackupEnvelope();
    void RestoreEnvelope();
    // The semitones of the first "Transpose" controller that is not bypassed: the floor of its
    // "Transpose" value plus 12 times the floor of its "Octave Transpose" value, at tick 0.
    int32 GetControllerTranspose() const;

    // Automation marks for recording (TrackAutomation.cpp), on the track's curves and on the
    // automated slots of its controllers.
    void SetAutomationMarked(bool on);
    bool UpdateAutomationMarked();
    bool HasAutomation() const;

    // The semitones of a transposition controller's "Transpose" and "Octave Transpose" values
    // (each absent when the controller has no such parameter): the floor of the first plus 12
    // times the floor of the second. A value that is not finite counts as 0; the result
    // saturates into 32 bits.
    static int32 ControllerTransposeSemitones(std::optional<float> semitones, std::optional<float> octaves);

    // One process-wide callback for full rebuilds (TrackRebuildCallback.cpp); read by the render
    // thread without a lock.
    static void SetRebuildCallback(RebuildFunction function, void* userData);
    static RebuildCallback GetRebuildCallback();

    // Members, in the order the rest of the engine knows them.

    // Highest left and right output levels of an audio track, max-held by its rendering.
    std::atomic<float> levels[2] = {0.0f, 0.0f};
    // Guards soundingNotes.
    std::mutex noteLock;
    // Per MIDI note, how many note-ons sound.
    int8 soundingNotes[128] = {};
    // The phrase clipboard; owned.
    TObjectList<PhraseInstance*> clipboard;
    int32 clipboardLength = 0;
    // Handed to generators and variations; refilled for each phrase.
    HarmonyContext harmony;
    // One per render buffer of the song.
    TFMIDIEventList eventLists[2];
    // A gain factor.
    std::atomic<float> volume{1.0f};
    // 0-based; above 15 further buses of 16 channels. Never negative.
    std::atomic<int32> channel{0};
    // The next instrument assignment picks the channel.
    bool needsChannel = false;
    bool savedMute = false;
    bool savedSolo = false;
    bool savedEffectiveMute = false;
    guitar_tuning tuning;
    uint8 tuningFlag = 0;
    // Guitar conversion after rendering (guitar tracks).
    bool guitarRendering = false;
    // Which rendering snapshot of a phrase another phrase copies its notes from: set, the
    // second.
    bool copiesSecondSnapshot = false;
    int32 id = 0;
    // A mark for callers that touch each track once.
    int32 renderMark = 0;
    // Not owned; may be null.
    Song* song = nullptr;
    // Its channel and port references point at `channel` and `midiPort` once assigned (a
    // shared instrument keeps those of the instrument it came from).
    Instrument instrument;
    int32 kind = kKindInstrument;
    // The instrument's loaded sound source belongs to another holder too.
    bool sharedInstrument = false;
    PString32 name;
    // The expanded name; empty until asked for, emptied whenever name or instrument change.
    PString32 displayName;
    // Row height in the editor.
    int32 height = 0;
    // Hue in degrees, saturation (chroma), value (lightness), alpha.
    float color[4] = {0.0f, 0.2f, 0.8f, 1.0f};
    std::atomic<bool> mute{false};
    std::atomic<bool> solo{false};
    std::atomic<int32> muteState{0};
    bool automationMarked = false;
    bool midiThru = false;
    // Stored and read back only, as the view options below.
    bool showFlag = true;
    // The id of the folder track holding this track; -1 for none.
    int32 folderId = -1;
    // Swapped by the song's alternate track view.
    int32 viewValue = 139;
    int32 viewMode1 = 1;
    bool viewFlag1 = false;
    bool viewFlag2 = true;
    bool viewFlag3 = false;
    int32 viewMode2 = 2;
    int32 viewMode3 = 2;
    // Bits 0 and 1.
    uint8 viewBits = 0;
    bool viewFlag4 = false;
    bool viewFlag5 = true;
    bool viewFlag6 = false;
    // The phrases must be sorted before the next render.
    bool needsSort = false;
    bool dirty = false;
    bool fullRebuild = false;
    int32 dirtyFrom = 0;
    int32 dirtyTo = kWholeSongEnd;
    bool marked = false;
    // The note range of the rendered notes.
    int16 lowestNote = 64;
    int16 highestNote = 64;
    int16 pitchBendRange = 2;
    // The variation controllers applied to every phrase after rendering; owned.
    TObjectList<PhraseController*> controllers;
    // In start order; owned.
    TObjectList<PhraseInstance*> phrases;
    // Render scratch: phrases rendered in a second pass; not owned.
    TList<PhraseInstance*> deferredPhrases;
    // Controller number (bits 0-7), value (8-15, -1 none), key-switch note (16-23) and
    // velocity (24-31); -1 for none.
    int32 articulationEvent = -1;
    int32 controllerSet = 0;
    int32 articulationGroup = 0;
    int32 articulation = 0;
    // MIDI output device id; -1 for the default.
    int32 midiPort = -1;
    PString midiPortName;
    // Neither filled nor stored by the track.
    PString auxText;
    // Render scratch.
    PhraseNoteList scratchNotes;
    // "Track Phrase Envelope", one slot "Envelope Segments" (not on audio and folder tracks).
    PhraseController envelope;
    PhraseController envelopeBackup;
    // The envelope is in use; else the song's applies.
    bool envelopeEnabled = false;
    // The song's render pass: rendered in this pass, ghosts waiting for a source track not
    // rendered yet, tracks that refer to this one. Not owned.
    bool renderedInPass = false;
    TList<PhraseInstance*> pendingPhrases;
    TList<Track*> dependentTracks;
    // Of a rhythm track: the rhythm of the whole song.
    PhraseInstance rhythmPhrase{nullptr};
    // Of a guitar track: rendered notes whose conversion was refused a lock.
    bool guitarConversionPending = false;
    // A MIDI program + 1; 0 for none.
    int32 program = 0;
    // Generation and harmonisation settings.
    int32 generationMode = 1;
    // Swapped with height and viewValue by the song's alternate track view.
    int32 savedHeight = 160;
    int32 altHeight = 0;
    int32 savedViewOption = 11;
    // The generation pools; owned (the destructor and ResetGenerationSettings delete them).
    TList<PhraseInstance*> generationPhrases;
    TList<PhraseDef*> generationDefs;
    TList<PhraseController*> generationControllers;
    int32 phraseCount = 2;
    int32 formIndex = 0;
    int32 rhythmCount = 1;
    int32 variationCount = 1;
    float variationDensity = 0.5f;
    int32 autoTransposeMode = 0;
    int32 instanceMode = 0;
    PString formText;
    int32 distributeVariations = 1;
    int32 rhythmMappingMode = 0;
    int32 keepVariationOrder = 1;
    int32 keepDrawOrder = 0;
    int32 randomPhraseChoice = 1;
    int32 consumePhrases = 0;
    int32 harmonizeMode = 0;
    PString harmonizeRule;
    int32 harmonizeSectioning = 0;
    int32 harmonizeVariation = 3;
    int32 harmonizeSevenths = 0;
    int32 harmonizeSeventhsAlt = 3;
    int32 harmonizeSpare = 0;
    int32 harmonizeOptions = 1;
    int32 harmonizeOptionsExtra = 128;
    // Not stored.
    int32 harmonizeSeventhsOther = 1;
    // Of a percussion track.
    drummap drumMap;
    // 0 chords without voicing, 1 roots made absolute, 2 and above `voicing` applies.
    int32 voicingMode = 0;
    // 1 a chord keeps its own voicing, 0 voicingMode applies, else chords stay as they are.
    int32 voicingSource = 1;
    PString voicing;
    // Taken over by the phrase editor from the first track it shows.
    float editorViewZoom = -1.0f;
    int32 editorViewSetting1 = -1;
    int32 editorViewSetting2 = 0;
    // Owned; null for none.
    MIDICCCurveSet* curves = nullptr;
    // Owned (one reference); null for none.
    MIDICCCurve* curve = nullptr;
    // The id of the mirrored track as read; -1 for none.
    int32 ghostOfId = -1;
    // The track this one mirrors; not owned.
    Track* ghostOf = nullptr;
    bool ghostFlag = false;
    // Note-forwarding rules.
    TArray<RoutingRule> routing;
    bool controllersChanged = false;
    // The level in the render order of the song's current pass.
    float renderOrder = 0.0f;

private:
    // A generator phrase becomes a rhythm generator, a plain phrase's drums move to the
    // track's drum map.
    void fitToPercussion(PhraseInstance* phrase);
    // Under the song's lock: the ghosts of phrases in the range, then those phrases.
    void removePhrasesOverlapping(int32 from, int32 to);
    void linkGhostsToRoots();
    void deleteGenerationPools();
    // The rule's target, looked up again when it left the song; null for none or this track.
    Track* resolveTarget(RoutingRule& rule) const;
    bool passesRoutingTest(const RoutingRule& rule, const PhraseInstance& phrase, const PhraseNoteEvent& event) const;
    // After rendering: the marks cleared, the targets' forwarded phrases emptied, every rule.
    void applyRouting();
    void emitEvents(int32 from, int32 to, TFMIDIEventList* list, bool selectedOnly);
    static bool needsSuccessorNote(const PhraseInstance& phrase);
    // The automation of the track moved with its phrases (TrackTimeEdit.cpp).
    void shiftAutomation(int32 at, int32 length);
    void removeAutomationTime(int32 at, int32 length);
    void duplicateAutomation(int32 at, int32 length, bool withEnvelope);
    // The song's next phrase id; 0 without a song.
    int32 newPhraseId();
    // Copies of the phrases starting in the range (forwarded ones left out), placed offset
    // later, numbered and appended.
    void appendCopiesOfRange(int32 at, int32 length, int32 offset);
    // The clipboard's ghosts pointed at the copies of their sources, or made independent.
    void linkClipboardGhosts();
    static void giveOwnGenerators(PhraseInstance& copy, const PhraseInstance& source);
    // The chord and scale in force at the fragment for converting notes: the chord copied,
    // its root made absolute where the track asks for that.
    void conversionHarmony(SongFragment* fragment, BasicChord& chord, const Scale*& scale) const;
    void convertNotes(int32 kind, PhraseInstance* phrase, bool toSteps);
    // Audio, folder and metronome tracks have no controllers or curves to copy.
    bool takesControllerCopies() const;
    int32 indexOfCurve(int32 controller) const;
    // Record parts (TrackRecord*.cpp).
    uint32 encodeFlagWord() const;
    void decodeFlagWord(uint32 word);
    void writeInstrumentBlock(PBuffer& out);
    status_t readInstrumentBlock(PBuffer& in);
    status_t readPhrases(PBuffer& in);
    status_t readControllersAndCurves(PBuffer& in);
    status_t readSections(PBuffer& in, uint32 legacyColor);
    // The line at the tick, as anchoring finds it; null when the song has none.
    SongFragment* lineAt(int32 tick) const;
    // The points of the envelope's first slot.
    void anchorEnvelope(PhraseController& controller);
    void followEnvelope(PhraseController& controller);
    // The fragment at a phrase's start; a phrase before the song's start takes the first.
    SongFragment* fragmentAtStart(int32 position) const;
    PhraseInstance* nextPhraseAfter(int32 index, int32 tick) const;
    // The harmony context with the tags of the next phrase's first note (60 when it has none).
    void prepareWithNextNote(SongFragment* fragment, SongFragment* endFragment, PhraseInstance* phrase,
        PhraseInstance* next);
    // The track's variations over the range; whether the note range must be counted again.
    bool applyTrackVariations(int32 from, int32 to);
    // The part of a phrase inside a fragment, from the phrase's start.
    struct PhraseSpan {
        int32 from;
        int32 length;
    };
    static PhraseSpan spanInFragment(PhraseInstance* phrase, const SongFragment* fragment);
    void renderFragment(PhraseInstance* phrase, const SongFragment* fragment, BasicChord& chord, const Scale* scale,
        bool quick);
    // A phrase with an out-of-scale mode: its notes in the fragment rendered again against the
    // fragment's chord voiced after the previous chord, notes outside the scale moved into it.
    void voiceFragment(PhraseInstance* phrase, const SongFragment* fragment, BasicChord& chord, const Scale* scale,
        const BasicChord& previousChord);
    // Among the eight phrases before, the one ending where this one starts whose highest note
    // lies nearest; the nearest index on a tie.
    PhraseInstance* predecessorToFollow(PhraseInstance* phrase, int32 index) const;
    void quickChordAt(SongFragment* fragment, BasicChord& chord, const Scale*& scale) const;
    void applyPhraseVoicing(BasicChord& chord, const Scale* fragmentScale, const PhraseInstance& phrase) const;
    // A guitar track converted after a render that cleared wasDirty, or after a refused
    // conversion; the player's blocks do not wait for the guitar (TrackGuitar.cpp).
    void convertGuitarAfterRender(bool wasDirty, bool waitForGuitar);
    // False, with the conversion left pending, when a lock was refused.
    bool convertToGuitar(bool useGenerated, bool waitForGuitar, PString& report);
    // rhythmPhrase over the whole song (TrackRhythm.cpp).
    void fillRhythmPhrase();
    // The track's volume to its channel on the synthesiser: soundfont instruments, not on
    // folders.
    void sendVolume();
    // The pitch-bend range to the synthesiser (soundfont) or the track's port (MIDI).
    void sendPitchBendRange();
    // Placement by form (TrackForm*.cpp), one line [start, end) at a time.
    void fillLineFromPool(const FormPool& pool, int32 formIndex, int32 start, int32 end);
    void reassignLine(const FormPool& pool, int32 start, int32 end);
    void fillLineFromText(const FormPool& pool, const PString& text, bool textGivesLengths, int32 start, int32 end);
    // The occurrence given its transposition and mode and placed at the position (deleted when
    // refused), then kept as the line's first of its pool phrase when none is. Whether the line
    // goes on after it: placed and not reaching past end.
    bool placeOccurrence(PhraseInstance* occurrence, const FormPool& pool, int64 position, int32 end,
        PhraseInstance*& firstOfPhrase);
};
