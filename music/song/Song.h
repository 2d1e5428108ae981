// Song: the composition document. Its part/line tree of SongFragments carries chords, scales,
// tempo and time signature over time; its tracks hold the phrases; its tempo map turns ticks
// into samples and back. The song owns all three, and a block of settings composition files
// carry. Created with new by whoever builds a song, deleted by whoever holds it last.
#pragma once

#include <atomic>

#include "core/PBuffer.h"
#include "core/PMutex.h"
#include "core/PString.h"
#include "core/Signature.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"
#include "music/phrases/PhraseController.h"
#include "music/song/SongSettings.h"
#include "music/song/TempoSegment.h"

class ChordProgression;
class Instrument;
class PhraseDef;
class PhraseInstance;
class Scale;
class SongFragment;
class Track;
struct MfWriter;

// A running plug-in instance several tracks share (Song::ListSharedPluginInstances).
struct SharedPluginInstance {
    PString name;
    PString text;
    // Not owned.
    void* instance = nullptr;
    int32 count = 0;
};

// Threads: the window's thread edits, the audio thread renders, extractors import. `lock`
// serialises them: it guards the tree (every node under rootFragment, currentFragment, the
// request flags, the chord and scale lists, retiredFragments), the track list and the tempo
// map. Edits take it and do nothing when it is refused; the lookups through the song hold it
// while they read. The tempo-map conversions take no lock: a caller that converts while
// another thread may edit holds the lock around its conversions. Fragments and chords handed
// out by lookups stay allocated until the song is deleted (see retiredFragments); their
// contents change under the lock.
class Song {
public:
    // The end of the range that invalidates a whole song.
    static constexpr int32 kWholeSong = 0x7FFFFF;
    // Instrument kinds of the temporary instruments of audio and rhythm tracks.
    static constexpr int32 kAudioInstrumentKind = 3;
    static constexpr int32 kRhythmInstrumentKind = -2;

    Song();
    // A song read from the composition file (Load); null gives an empty song. What the load
    // answered is not kept: a file that did not read leaves what it gave so far.
    explicit Song(const char* path);
    // Waits for a holder of the lock on another thread, refuses every later lock attempt
    // from other threads, then frees the tree, the tracks and the rest.
    ~Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    // Composition files (SongFile*.cpp, SongLoad*.cpp): the body chunk 'TF40' inside a
    // compressed block tagged 'Sng5'. Load answers 0 (also for a null path), -1, or
    // kLegacyCompositionFile for the older format; it replaces the song's contents and a
    // failure part-way keeps what was read (of a block that does not inflate whole, what it
    // gives). Only a file that loaded whole becomes filePath: a song that did not load has no
    // file a save without a path would write over. Save answers 0 or -1 and writes the file
    // through a temporary file, so a failed save leaves the old file whole; a null path saves
    // to filePath, and saving elsewhere does not change filePath. A save over a file that did
    // not load whole keeps its copy "<file>.damaged" first (-1, nothing written, when it
    // cannot).
    static constexpr int32 kLegacyCompositionFile = int32(0x80006003);
    int32 Load(const char* path);
    int32 Save(const char* path);
    // The body chunk appended to (read from the position of) the buffer; 0, or -1 when the lock
    // is refused (nothing written) or the body is refused.
    int32 FlattenBinary(PBuffer* out);
    int32 UnflattenBinary(PBuffer* in);
    // The progression generation's settings chunk 'sngi'.
    int32 WriteSongInfo(PBuffer* out);
    int32 ReadSongInfo(PBuffer* in);
    // Null when there is none; null empties it.
    const char* GetFilePath() const { return filePath.IsEmpty() ? nullptr : filePath.String(); }
    void SetFilePath(const char* path) { filePath.SetTo(path); }
    // "song.tfCOMP" becomes "song1.tfCOMP", "take07.tfCOMP" "take08.tfCOMP": the trailing
    // number goes up by one, kept at its number of digits up to five.
    void IncrementFileName();
    // The next body read leaves out the plug-in lists older files carry after the body.
    void SetSkipLegacyPluginLists(bool skip) { skipLegacyPluginLists = skip; }

    // Identity and names.
    const char* GetName() const { return name.String(); }
    // Renames the root fragment too.
    void SetName(const char* text);
    const char* GetComposer() const { return composer.String(); }
    void SetComposer(const char* text);
    SongFragment* GetRootFragment() const { return rootFragment; }

    // The lock. Lock is false at once when the lock is bound to another thread (only the
    // destructor binds it), otherwise it waits. TryLock never waits: false while another
    // thread holds the lock, for the render thread, which then skips its block. Each
    // success is paired with one Unlock.
    bool Lock();
    bool TryLock();
    void Unlock();

    // Track list (SongTracks.cpp). Unless noted they take the lock and return null or
    // nothing when it is refused.
    // No lock: from the thread that edits the song.
    int32 CountTracks() const { return tracks.Count(); }
    Track* GetTrack(int32 index) const;
    // The first track with the id; no lock.
    Track* FindTrackById(int32 id) const;
    // A track of kind 0 with the next id. Without an instrument: the library's default
    // instrument, named "{preset}".
    Track* AddTrack(const Instrument* instrument, bool sharedInstrument);
    // Directly after `after`; at the front when it is not in the list, appended when null.
    Track* InsertTrackAfter(const Instrument* instrument, bool sharedInstrument, Track* after);
    Track* AddAudioTrack();
    Track* AddRhythmTrack();
    // "Folder 1" while no folder track shows that name, else "Folder n" with the smallest
    // free n from 2.
    Track* AddFolderTrack();
    // A track whose id is 0 gets the next id; its song becomes this song.
    void AppendTrack(Track* track);
    void InsertTrack(Track* track, Track* after);
    // The replacement takes the old track's place (appended when the old one is not in the
    // list); the old track goes back to the caller, unchanged.
    void ReplaceTrack(Track* old, Track* replacement);
    // Removes the first track with the id and hands it to the caller; null when none.
    Track* DetachTrack(int32 id);
    // As DetachTrack, then deletes the track; its ghost tracks keep what they played as
    // phrases of their own (DetachGhostTrack), and so do the phrases of other tracks that
    // repeat its phrases (ReleaseGhosts).
    void DeleteTrack(int32 id);
    // No lock: for the destructor and the body reader.
    void DeleteAllTracks();
    // A track whose id repeats an earlier track's gets the next id. No lock.
    void RenumberDuplicateTrackIds();
    // The first other rhythm track, else the first other track that is neither audio nor
    // folder; null when none. No lock.
    Track* FindReferenceTrack(const Track* except) const;
    int32 CountTracksWithoutMetronome() const;
    // The lowest channel 0..15 that no other track of the same output kind plays on:
    // instrument kind 0 (MIDI) or 2 (soundfont); the asking track does not count. 15 when all
    // sixteen are taken and for any other kind. No lock.
    int32 FindFreeChannel(int32 instrumentKind, const Track* asking) const;

    // Ghost tracks and ghost phrases (SongGhosts.cpp); no lock. Every walk stops at a track it
    // has seen, so a damaged file's ring of ghosts ends.
    // Each track mirroring the source, and each mirroring those, sorts and validates.
    void MarkGhostsForSort(Track* source);
    bool HasGhosts(const Track* track) const;
    // The ghosts of the phrase on every other track take a copy of its definition and become
    // originals; called before the phrase leaves its track.
    void ReleaseGhosts(const PhraseInstance* phrase, const Track* track);
    // After reading: ghost tracks find their sources by id (none that would close a ring),
    // routing rules their targets. The number of tracks.
    int32 ResolveTrackReferences();
    // After reading: each phrase that still names its master by id (a phrase of another
    // track) is linked to the first phrase of that id in track order, or to none, and the
    // tracks it links on validate their phrases again (which opens a ring across tracks).
    void LinkGhostPhrasesAcrossTracks();

    // Walks over the tracks and their phrases (SongPhraseWalks.cpp); no lock.
    bool HasSoloTrack() const;
    // Each phrase's automatic-regeneration counter (byte 3) restarts from its initial value
    // (byte 1).
    void CopyPhraseFlagByte();
    void DisableAutoRegeneration();
    // One occasion for every phrase with automatic regeneration on; whether any regenerated.
    bool StepAutoRegeneration(bool atLoopEnd);
    // Replaces out: the selected phrases track by track, ghosts only with includeGhosts.
    void CollectSelectedPhrases(TList<PhraseInstance*>& out, bool includeGhosts) const;
    // The phrase editor's zoom and first view setting of every track back to unset.
    void ResetTrackValues();
    // With store each track keeps its height, else takes the kept one back.
    void StoreTrackHeights(bool store);
    // Steps from b to a over tracks of a's kind: positive when a lies after b; 0 when either
    // is missing or both are one.
    int32 CountTrackStepsOfKind(const Track* a, const Track* b) const;
    // |offset| steps from the track over tracks of its kind, as far as they go; null when the
    // track is not in the song.
    Track* FindTrackOfKindByOffset(Track* track, int32 offset) const;

    // Folder tracks (SongFolders.cpp); no lock unless noted.
    int32 CountFolderTracks() const;
    TList<Track*> FolderTracks() const;
    int32 CountTracksInFolder(int32 folderId) const;
    // Empty for a track that is not a folder.
    TList<Track*> GetTracksInFolder(const Track* folder) const;
    // Re-inserts the track after the folder's members. Nothing when the folder is not in the
    // list or is the track itself.
    void MoveTrackIntoFolder(Track* track, Track* folder);
    // Under the lock; nothing for a track outside any folder.
    void MoveTrackOutOfFolder(Track* track);
    // "<title> (<n> items):" and one line per track; a null title reads "TList".
    PString DumpTracks(const char* title) const;

    // Tree upkeep (SongTree.cpp). Edits only request work; UpdateTree does it, under the
    // lock, and leaves it pending when the lock is refused.
    void UpdateTree();
    void MarkTreeChanged();
    void MarkLayoutChanged(bool updateNow);
    void MarkTempoMapChanged();
    // A positive factor divides the sample rate of the tempo map, zero or a negative one
    // multiplies it by its negation.
    void SetRateFactor(int32 factor);
    int32 GetRateFactor() const { return rateFactor; }
    // Rendering (SongRender.cpp), under the lock; false or 0 when it is refused. Every track
    // that needs it is rendered in an order that puts sources before their ghost tracks,
    // routing targets and the tracks that read them; true when a track was dirty. With force
    // every track renders its whole length, else only its dirty part.
    bool RenderPhrases2(bool force);
    bool RenderPhrases() { return RenderPhrases2(false); }
    // Fills the event lists for [from, to) (clamped to the song): the total of events filled,
    // 1 when one of the two cached windows is served again unchanged. instrumentKinds: bits of
    // the instrument kinds 0..3 to render, 0 for every track.
    int32 RenderMIDIEvents(int32 from, int32 to, int32 instrumentKinds, bool useSelectionFilter);
    // A chord change under the fragment: its set chord's notes follow the scale again, and
    // every phrase over its span whose generator follows the chords regenerates, its track
    // refreshed. True when a phrase was marked; nothing for null.
    bool MarkPhrasesForChordChange(SongFragment* fragment);
    // The next render of each track emits every curve's current value; no lock.
    void ResendControllerValues();

    // MIDI export (midi/SongMIDIExport.cpp): standard MIDI files at 96 ticks a quarter with a
    // conductor track (name, signature, whole-BPM tempo, the changes in the range) and the
    // tracks rendered over the range, under the lock for the whole write. A range whose from
    // is not below to is the whole song. Each returns the writer's result (0, or -1 when the
    // file could not be written); a lock held by another thread gives 0 (-1 for the chord
    // track) and writes nothing.
    // The tracks of kinds instrument, percussion and rhythm that are not muted.
    int ExportMIDIFile(const char* path, int32 from, int32 to, bool programChanges);
    // The one track with the id (a file with an empty track when there is none).
    int ExportTrackAsMIDIFile(const char* path, int32 trackId, int32 from, int32 to, bool programChanges);
    // A temporary "Chords" track on channel 1, exported and deleted again.
    int ExportChordTrackAsMIDIFile(const char* path, int32 from, int32 to, bool hookFlag, bool renderAll);
    // The track's selected phrases over the range they cover, named after the first; -1 for
    // a null track.
    int ExportSelectedPhrasesAsMIDIFile(const char* path, Track* track, bool programChanges);
    // One file per phrase of the track in the folder, named after the phrase (one file-name
    // component, made unique); 0 or the first failure. 0 for a null track.
    int ExportPhrasesAsMIDIFiles(Track* track, const char* folder);
    // The track as a MusicXML score (musicxml/MusicXMLExport.cpp), written to a temporary file
    // renamed over the path; 0, or -1 when it could not be written (the old file then stays).
    // No lock is taken.
    int ExportGuitarTrackAsMusicXML(const char* path, Track* track);
    // Every track rendered whole and its events as text lines (midi/SongMIDIDump.cpp); 0, or
    // -1 when the file could not be written or the lock was refused.
    int DumpMIDIEvents(const char* path);
    // The track writer of the exports: the track of the export state at the index, rendered
    // and written from the range's start. Returns the end-of-track delta, 0.
    static int WriteExportTrack(MfWriter* writer, int index, void* userData);
    // Invalidates the range on every track, forgets the cached render ranges and applies the
    // root's voice-leading mode again.
    void InvalidateTracks(int32 fromTick, int32 toTick, bool fullRebuild);
    // Under the lock, as the three below: merges every mergeable node with its next sibling
    // when the two are equal.
    void MergeEqualNeighbours(SongFragment* node);
    // The node's total length; children totalling 0 leave the tree. The node's own length
    // when the lock is refused.
    int32 PruneEmpty(SongFragment* node);
    // Names, positions, depths and lengths from the node down (the root when null).
    void UpdateLayout(SongFragment* node);
    // The layout without colours and chord timing, each part and line extended to whole
    // quarter notes through its last child.
    void UpdateLayoutRounded(SongFragment* node);
    // Keeps a node that left the tree allocated until the song is deleted: change markers,
    // placed phrases and lookups of other threads may still name it.
    void RetireFragment(SongFragment* fragment);

    // Lookup (SongLookup.cpp). Depth -1 asks for the deepest fragment.
    // No update, no lock, no side effect.
    static SongFragment* FindFragmentAt(int32 tick, SongFragment* node, int32 depth);
    // Updates first; the result becomes currentFragment. Null outside the song.
    SongFragment* FragmentAt(int32 tick, int32 depth);
    // The tick clamped into the song first.
    SongFragment* FragmentAtClamped(int32 tick, int32 depth);
    SongFragment* FragmentAtNoUpdate(int32 tick, int32 depth);
    // Appends every node below start (the root when null) without a child list, in order.
    void CollectLeaves(TList<SongFragment*>& list, SongFragment* start);
    SongFragment* FindFragmentByName(const char* fragmentName);
    void CollectIfInTree(SongFragment* fragment, TList<SongFragment*>& list);
    // The n-th deepest fragment after (before) the fragment; the fragment for n <= 0.
    SongFragment* NextFragment(SongFragment* fragment, int32 n);
    SongFragment* PreviousFragment(SongFragment* fragment, int32 n);

    // Placing chords (SongPlaceFragment.cpp, SongPlaceChords.cpp).
    // Under the lock: puts the chord fragment into the line at the tick, the song taking it.
    // The chords it covers are cut or leave the line (retired); what runs past the line's end
    // goes on at the start of the next line. In a line without chords it becomes the first.
    // False, the fragment deleted, when the lock is refused, its length is not positive or no
    // line holds the tick (a part past the song's last line is deleted the same way). The
    // caller marks the tree changed and updates it afterwards; until then lookups see the
    // positions of the last layout.
    bool PlaceFragment(int32 tick, SongFragment* fragment);
    // Writes copies of the chords one after another from the tick (each on the 32-tick grid,
    // 1024 ticks for a chord without length), kept as scale degrees when the root's
    // chordDegreeMode is 1 and absolute otherwise; each takes the tempo and a copy of the
    // scale (none when null). The tick after the last chord; 0 when nothing was written (an
    // empty list, a tick past the song's end).
    int32 InsertChords(int32 tick, const TList<BasicChord*>& chords, float tempo, const Scale* scale);
    int32 InsertProgression(int32 tick, const ChordProgression* progression, float tempo, const Scale* scale);
    // The leaves from the tick on take the chords in order (a null entry skips its leaf),
    // keeping their own timing. The end of the last leaf visited; 0 when the list is empty or
    // the tick lies past the song's end.
    int32 AssignChordsToLeaves(int32 tick, const TList<BasicChord*>& chords);
    // Chord fragments for the chords appended to the line, the last cut so that a positive
    // maximum is not passed; chords without length are skipped. The number of chords in the
    // list.
    int32 AppendChordFragments(SongFragment* line, const TList<BasicChord*>& chords, int32 maximumLength);
    // Each chord as a new fragment at its own start on the 256-tick grid, the tracks' phrases
    // and envelope points kept on their lines.
    void SetChords(const TList<BasicChord*>& chords);

    // Over all tracks (SongTrackWide.cpp).
    // Around an edit of the tree: every phrase and envelope point records its line and offset,
    // and afterwards (the tree updated first) goes back there or leaves with its line.
    void AnchorTracksToLines();
    void ReplaceTracksFromLines();
    // The same for the envelope points alone.
    void AnchorCurvesToLines();
    void ReplaceCurvesFromLines();
    // Exchanges the two songs' trees, each attached to its new song and marked changed; with
    // as many tracks on both, each track here gives up its phrases and takes those of the
    // other song's track at its index. The number of tracks here.
    int32 SwapContent(Song* other);
    void ValidateAllTracks();
    // Both under the lock; nothing when it is refused.
    void ResetAllPhrasesToDefinitions();
    void MarkAllPhrasesDirty();
    // The tempo map rebuilt, every audio phrase spans its audio's frames from its start again
    // (through the installed frame counter); whether any phrase was re-timed.
    bool RealignAudioPhrases();
    // Rebuilds the tempo map; whether any audio track has phrases.
    bool RebuildTempoMapForAudio();
    // On every track but skip (all for null); the number of phrases deselected.
    int32 DeselectAllPhrases(Track* skip);
    // Mode 1 gives every track whose own envelope is not in use a copy of the song's.
    void SetEnvelopeMode(int32 mode);

    // The fragment clipboard (SongFragmentClipboard.cpp). The clipboard's fragments belong
    // to no line; they are copied again for every paste.
    bool IsClipboardEmpty() const;
    // The target's clipboard (this song's when null) takes copies of the leaves over
    // [from, from + length), cut to the range and to the song's end; its length becomes the
    // length asked for.
    void CopyRange(int32 from, int32 length, Song* target);
    // Copies of the marked chords; start and end (either may be null) receive the first
    // one's start and the last one's end when there is any.
    void CopyMarkedChords(int32* start, int32* end);
    // Copies of the clipboard's fragments, marked, inserted into the line at the tick before
    // the leaf there (split first when the tick lies inside it). fragmentClipboardLength, or 0
    // when nothing was pasted.
    int32 PasteFragments(int32 at);
    // The copies placed one after another over the chords from the tick, from the source
    // song's clipboard (this song's when null). That clipboard's length, or 0.
    int32 PasteFragmentsOverwrite(int32 at, Song* source);

    // Time on all tracks (SongTimeRanges.cpp): each runs the track operation of the same
    // job on every track; inserted and removed time moves the song's envelope too.
    void ShiftTracks(int32 from, int32 amount);
    void RemoveTimeInTracks(int32 from, int32 amount);
    void RepeatRangeAsGhosts(int32 from, int32 amount);
    void DuplicateRange(int32 from, int32 amount);
    void SwapRanges(int32 firstStart, int32 firstLength, int32 secondStart, int32 secondLength);
    // The tracks' phrases of the range into their clipboards, then the time removed.
    void CutTracks(int32 from, int32 amount);
    // Every track's clipboard inserted at the tick; fragmentClipboardLength.
    int32 PasteTracks(int32 at);
    // The chords into the fragment clipboard and the phrases into the tracks' clipboards.
    void Copy(int32 from, int32 length);
    void Cut(int32 from, int32 length);
    // The selected phrases of all tracks into their clipboards, relative to the earliest
    // selected start; fragmentClipboardLength becomes the selection's span.
    void CopySelectedPhrases();
    void CopySelectedPhrasesKeep();
    // The chords inserted and the phrases inserted with them; fragmentClipboardLength.
    int32 Paste(int32 at);
    // The chords placed over the song's and the phrases over the tracks'.
    int32 PasteOverwrite(int32 at);

    // Ranges and fragments with their time (SongRangeDeletion.cpp).
    // The chords of the range leave the tree (the song keeps one chord; a song left without
    // parts gets a single short chord) and the tracks lose the range's time.
    void DeleteRange(int32 from, int32 length);
    // The tracks make room and the chord at the tick grows by the amount; nothing for an
    // amount that is not positive.
    void InsertTime(int32 at, int32 amount);
    // The fragment leaves the tree (kept with the retired nodes) with its time on the
    // tracks, whose phrases there go to their clipboards first.
    void DeleteFragmentAndTime(SongFragment* fragment);
    // A part or line inserted before the node of its depth at the tick (appended to the
    // previous parent's children with intoPrevious when that node comes first in its
    // parent), or appended after the last one when the tick lies at or past the song's end;
    // the tracks insert their clipboards there. False, the fragment still the caller's, when
    // it found no place.
    bool InsertFragment(SongFragment* fragment, int32 at, bool intoPrevious);
    // With applyToStructure a "Count In" chord of the length stands before the first chord
    // and the tracks move by the difference; 0 deletes it with its time. A negative length
    // or the current one changes nothing.
    void SetCountIn(int32 length, bool applyToStructure);

    // Taking fragments out (SongFragmentRemoval.cpp).
    // Under the lock: every occurrence of the fragment moves from its parent into the list
    // (the caller's now); a parent left empty leaves the tree (SongFragment::Remove).
    void DetachFragment(SongFragment* fragment, TList<SongFragment*>& list, bool notify);
    // The listed fragments are done with: kept with the song's retired nodes until it goes
    // (once each; one that a tree still holds stays there). The list is emptied.
    void DeleteFragments(TList<SongFragment*>& list);

    // Operations on whole tracks (SongTrackQueries.cpp, SongTrackCopies.cpp,
    // SongAlternateView.cpp); no lock unless noted.
    // The n-th selected (MIDI-thru) track from 0; null when fewer are selected.
    Track* GetSelectedTrack(int32 n) const;
    // No track stays the MIDI-thru target; the number of tracks.
    int32 DeselectAllTracks();
    int32 CountMarkedTracks() const;
    PhraseInstance* FindPhraseById(int32 id) const;
    // Under the lock; false when it is refused. The pools are the tracks' generation pools.
    bool ContainsPhrase(const PhraseInstance* phrase);
    bool IsInAnyPhrasePool(const void* item);
    // No audio track and, folders and the metronome aside, only MIDI instruments.
    bool IsMidiOnly();
    // The MIDI tracks' output ports in track order, each once; the number of tracks.
    int32 CollectMidiPorts(TArray<int32>& out);
    // One entry per running plug-in instance that several tracks use, naming the first
    // three; the list owns the entries. The number of tracks.
    int32 ListSharedPluginInstances(TObjectList<SharedPluginInstance*>& out);
    void UnloadSoundfonts();
    // Every track deselects its phrases and renders them again.
    void RerenderAllTracks();
    // Under the lock: the audio tracks' output levels fall by a fifth.
    void DecayAudioLevels();
    int32 GetLongestLineLength();
    // A copy of the source through its record, inserted after it as the only selected track
    // with a new id; with clearChannel it takes a free channel. Null when the record does not
    // read back or the track list is locked by another thread. The copy of a ghost track is a
    // ghost of the same source.
    Track* DuplicateTrack(Track* source, bool clearChannel);
    // As DuplicateTrack, the copy without phrases of its own and with its controllers off,
    // mirroring the source's phrases.
    Track* CreateGhostTrack(Track* source, bool clearChannel);
    // A ghost track's phrases become independent copies of its source's, and it mirrors no
    // track any more; nothing for a track that is not a ghost.
    void DetachGhostTrack(Track* ghost);
    // The one-track clipboard: the track's record replaces what it held.
    void CopyTrack(Track* track);
    void CutTrack(Track* track);
    // A new track from the clipboard after `after`, the only selected track; null before
    // anything was copied or when the record does not read.
    Track* PasteTrack(Track* after);
    // A plug-in instrument without its running instance is assigned again as written.
    void ReloadTrackPlugin(Track* track);
    // The editor's alternate track view: on saves each track's height and view value and
    // takes the alternate height, off restores them; the lane flags of controller slots and
    // curves move along. A call that does not change the state does nothing.
    void SetAlternateView(bool on, bool resetViewOption, bool clearLaneFlags);
    // Every track's alternate height: the height given when positive, else its own.
    void SetAlternateHeights(float height);

    // Progression generation by the generation settings (SongGeneratedPart.cpp,
    // SongProgressionGeneration.cpp); problems are appended to the report as text.
    // A new part, or a copy of the current fragment's part, filled as the settings ask; null
    // when the lock is refused or a copy is asked for without a current part.
    SongFragment* AddGeneratedPart(SongFragment* current, PString& report);
    // A progression chosen by the settings goes onto the part's first line, the part taking
    // a scale that fits it.
    void GenerateProgression(SongFragment* part, PString& report);
    // The progression goes into the line's chord fragments, and copies of those are placed
    // into the song from the line's position, the tracks' phrases staying on their lines.
    void CopyLineChordsToSong(ChordProgression* progression, SongFragment* line);

    // Default structures (SongDefaultStructures.cpp).
    // A new part of one line of one major-triad chord of the length; the root gets 120 BPM,
    // 4/4, the scale (C major when null) and its tonic chord. Returns the line.
    SongFragment* AppendPart(int32 length, const Scale* scale);
    // Only for a line: its chords give way to one major triad of the length.
    void ResetLine(SongFragment* line, int32 length);

    // Chord tracks and scratch songs (SongChordTrack.cpp).
    // The track shown under the name (made when there is none: kind 0, the instrument or the
    // library's "Piano" of "RAZedaz.av2", with "Join Notes" and a "Transpose" of the semitones)
    // gets one "Chord Generator" phrase per chord fragment from start to before end, each as
    // long as its chord or, with toLineEnd, reaching to its line's end; a reused track loses
    // its phrases in the range first. With phraseFlag the phrases are placed muted. The track's
    // id; 0 when the lock is refused.
    int32 AddChordTrack(const char* trackName, int32 transpose, int32 start, int32 end, bool toLineEnd,
        bool phraseFlag, const Instrument* instrument);
    // The source's notes described against the chords detected in them, in a scratch song of
    // one C major chord, copied without controllers into the target: as chord notes with
    // asChordNotes, else as scale degrees. Nothing for a null argument or a source of no
    // length.
    static void RenderPhraseDefInScratchSong(const PhraseDef* source, PhraseDef* target, bool asChordNotes);

    // Chords and scales over time (SongChordLists.cpp, SongHarmonyNeighbours.cpp).
    void RebuildChordList();
    void RebuildScaleList();
    // Appends one scale per run of leaves with the same scale in force.
    void CollectScales(TObjectList<Scale*>& list);
    // The chords overlapping [from, to) clipped to it; with relative the first starts at 0.
    void GetChordsInRange(int32 fromTick, int32 toTick, ChordProgression* progression, bool relative);
    PString DumpChordsAndScales();
    // New chords (the caller owns them): the chord in force at each leaf with its timing.
    void CollectLeafChords(TList<BasicChord*>& list);
    // The same for each part (a child of the root), with the part's timing.
    void CollectTopLevelChords(TList<BasicChord*>& list);
    void CollectChordsIntoProgression(ChordProgression* progression);
    // The marked leaves only; with packed they follow each other from 0.
    void CollectMarkedChordsIntoProgression(ChordProgression* progression, bool packed);
    // The chords in force themselves (not owned), their timing set to each leaf's: leaves that
    // share a chord share one entry's timing, the last leaf's.
    void CollectChordsInForce(TList<BasicChord*>& list);
    void RefreshChordNotes();
    // At a tick clamped into the song; the fragment found becomes currentFragment. An "Auto"
    // scale comes back in the calling thread's scratch scale. Null when the song has no
    // fragment there.
    const Scale* GetScaleAt(int32 tick);
    const BasicChord* GetChordAt(int32 tick);
    // The scale in force after (before) the fragment that comes from another fragment; an
    // empty name when there is none.
    void GetNextScale(SongFragment* fragment, Scale& out);
    void GetPreviousScale(SongFragment* fragment, Scale& out);
    // The chords in force at the three leaves before the fragment, nearest in `first`; names
    // left empty where none is found. third and second may be null.
    void GetPreviousChords(SongFragment* fragment, BasicChord* third, BasicChord* second, BasicChord* first);

    // Change markers and conversions on a subtree, the root when null (SongChangeMarkers.cpp,
    // SongChordConversions.cpp).
    void ComputeChangeMarkers();
    int32 ResolveChordDegrees(SongFragment* fragment);
    // 0 and an empty message when every chord fits the scale in force; -1 and
    // "<n> chord(s) did not fit the scale." otherwise.
    int32 FitChordsToScale(SongFragment* fragment, PString& message, bool octaveOption);
    void SnapChordsToScale(SongFragment* fragment, const Scale* scale);
    void Transpose(SongFragment* fragment, int32 semitones, bool withScales);

    // Tempo map (SongTempoMap.cpp, SongBarBeat.cpp, SongTempoMapRebuild.cpp). No lock.
    // Fills rate and sample fields for the rate (adjusted by rateFactor); null: tempoMap.
    void ComputeTempoMapSamples(TList<TempoSegment*>* segments, int32 rate);
    int64 TickToSample(int32 tick) const;
    // Remembers the segment it found for the next call.
    int32 SampleToTick(int64 sample);
    bool SampleInTickRange(int64 sample, int32 fromTick, int32 toTick) const;
    float GetTempoAt(int32 tick) const;
    Signature GetSignatureAt(int32 tick) const;
    // Bars and beats from 0; a partial bar before a signature change counts as a whole bar.
    void TickToBarBeat(int32 tick, int32* bar, int32* beat, Signature* signature, int32* signatureStart) const;
    int32 GetSignatureStart(int32 tick) const;
    // The first segment's rate, else the renderer's sample rate.
    int32 GetTempoMapSampleRate() const;
    int64 BeatsToSample(double beats) const;
    // Under the lock: one segment wherever the tempo or signature in force changes, counted
    // in samples when a track needs audio, else in microseconds.
    void RebuildTempoMap();

    // Members, in the order composition files and the rest of the engine know them.

    // Copies of chord fragments for pasting; owned.
    TObjectList<SongFragment*> fragmentClipboard;
    int32 fragmentClipboardLength = 0;
    // One chord per leaf; owned.
    TObjectList<BasicChord*> chordList;
    bool chordListDirty = true;
    // One scale per run; owned.
    TObjectList<Scale*> scaleList;
    bool scaleListDirty = true;
    // Display order; the song deletes them.
    TList<Track*> tracks;
    PMutex lock;
    int32 nextPhraseId = 1;
    // Working values of the MIDI export.
    int32 exportTrackId = 0;
    int32 exportFrom = 0;
    int32 exportTo = 0;
    PString exportTrackName;
    bool exportSelectedOnly = false;
    bool exportProgramChanges = false;
    // Owned; named "Composition".
    SongFragment* rootFragment = nullptr;
    // The last lookup's result; not owned.
    SongFragment* currentFragment = nullptr;
    PString name;
    PString composer;
    PString filePath;
    // The file the last load did not read whole (or could not read): a save over it keeps
    // its copy "<file>.damaged" first.
    PString unreadFilePath;
    uint64 songId = 0;
    int32 nextTrackId = 1;
    uint32 optionBit6 = 0;
    int32 envelopeMode = 0;
    // The "Global Phrase Envelope": one automated slot, "Envelope Segments", from 72 at tick 0.
    // Tracks whose own envelope is not in use follow it.
    PhraseController envelope;
    // Pending work of UpdateTree.
    bool treeChanged = true;
    bool layoutChanged = true;
    bool tempoMapChanged = true;
    // The render range cache: two entries and the one in use. The slot also picks the event
    // list of every track that the player reads, on its own thread.
    std::atomic<int32> renderSlot{0};
    int32 renderStart[2] = {};
    int32 renderEnd[2] = {};
    int32 rateFactor = 1;
    // Owned.
    TObjectList<TempoSegment*> tempoMap;
    // SampleToTick's segment of the last call; -1 for none.
    int32 lastSegment = -1;
    SongStoredSettings stored;
    // Bits 4 and 5 of the file's option word.
    bool alternateView = false;
    bool alternateHeights = false;
    SongSlot slots[8];
    bool skipLegacyPluginLists = false;
    // The record of the track last cut or copied.
    PBuffer trackClipboard;
    int32 countInLength = 0;
    // Positive: every phrase of the song is shown greyed (the phrase editor draws no frames
    // or titles and greys the notes).
    int32 greyed = 0;
    // Non-zero: the phrase editor's selection by name passes over greyed and muted tracks.
    int32 nameSelectionSkipsMutedTracks = 0;
    SongGenerationSettings generation;
    // Nodes that left the tree (merged, pruned, replaced), owned until the song goes.
    TObjectList<SongFragment*> retiredFragments;
    // Stands in for the engine's shared default chord where the chord in force is handed out
    // for writing (CollectChordsInForce): the shared one is constant and read by every song.
    BasicChord defaultChord;

private:
    // A composition file's bytes read into the song: 0 when they loaded whole.
    int32 loadContents(PBuffer& contents);
    // A track without an id gets the next one; its song becomes this song.
    void adoptTrack(Track* track);
    // The export state's range: [from, to), or the whole song when from is not below to.
    void setExportRange(int32 from, int32 to);
    // The track the track writer writes at the index; null when none is written.
    Track* exportedTrack(int index);
    // The file with the root's signature (4/4 when not a valid one) and tempo in whole BPM.
    int writeExport(const char* path, int userTracks, const char* conductorName, const char* comment,
        int includedCount, const uint8* includeMask);
    // The copy inserted after `after` as the only selected track (a channel of its own with
    // clearChannel), its plug-in assigned again; null, the copy deleted, when refused.
    Track* insertCopiedTrack(Track* copy, Track* after, bool clearChannel);
    void copySelectedPhrases(int32 flag);
    // The last leaf of [start, end): the leaf at the end tick when the range ends inside it
    // (endsInside set), else the one before; null when the range holds no leaf.
    SongFragment* lastLeafOfRange(int32 start, int32 end, bool& endsInside);
    // The leaf at the tick (clamped to 0) ready for a paste: split there when the tick lies
    // inside it, every mark cleared; null past the song's end or without a line there.
    SongFragment* leafForPaste(int32 at);
    // The tree left when a deletion removed every part: one part, one line, one plain chord.
    void buildEmptiedSong();
    static constexpr int32 kEmptiedSongChordLength = 256;
    // The leaves the chord and scale operations walk: the root's parts' leaves, or the root
    // when it has no parts. The tree is up to date and the lock held.
    void collectSongLeaves(TList<SongFragment*>& leaves);
    // Hands those leaves to use under the lock, the tree brought up to date first; nothing
    // when the lock is refused.
    template <typename Use>
    void withSongLeaves(Use use);
    BasicChord* writableChordInForce(SongFragment* leaf);
    void layoutNode(SongFragment* node, bool rounded);
    // The scale in force next to the fragment that comes from another scale object.
    void neighbourScale(SongFragment* fragment, Scale& out, bool forwards);
};

// 64 bits from the clock: calendar seconds since 1970 above, the low 32 bits of SystemTime
// below. Never the same value twice in one process: a reading not above the value handed out
// last (the same microsecond, a clock set back) answers that value plus one.
uint64 MakeTimeBasedId();
// A text callback that supplies no text: the string becomes empty.
PString& EmptyText(void* context, PString& text);
