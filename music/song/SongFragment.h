// SongFragment: one node of a song's part/line/chord tree. The root (depth 0) holds parts, a
// part lines, a line chord fragments (the leaves). Each covers a span of ticks and may set a
// chord, a scale, a tempo, a time signature and a text; what a node does not set it inherits
// from its parent chain. Stored as the 'frag' record (bytes "garf") inside the song body.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/Signature.h"
#include "core/TList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"

class ChordDB;
class PBuffer;
class Song;
struct ChordSection;

// Not locked: the song's operations change the tree under the song lock, and readers on the
// audio and interface threads read it without one. The "Auto" scale GetScale derives is kept
// per thread, so readers on different threads never share it.
class SongFragment {
public:
    static constexpr uint32 kRecordTag = 'frag';
    static constexpr uint8 kRecordVersion = 1;
    // Depths of the tree.
    static constexpr int32 kRootDepth = 0;
    static constexpr int32 kPartDepth = 1;
    static constexpr int32 kLineDepth = 2;
    static constexpr int32 kChordDepth = 3;
    // `tempo` that stops the inheritance with the engine's default.
    static constexpr float kDefaultTempoMark = -2.0f;
    static constexpr float kDefaultTempo = 120.0f;
    // Numerator 0 over 0xFF: the `timeSignature` that stops the inheritance with 4/4.
    static bool IsDefaultSignatureMark(const Signature& signature)
    {
        return signature.numerator == 0 && uint8(signature.denominator) == 0xFF;
    }
    static constexpr float kFirstPartHue = 160.0f;
    static constexpr float kPartHueStep = 45.0f;
    // Record flag bits.
    static constexpr uint32 kFlagMergeable = 0x1;
    static constexpr uint32 kFlagExtra = 0x2;
    static constexpr uint32 kFlagMarked = 0x4;

    SongFragment();
    // Deletes the children, then the members.
    ~SongFragment();
    // Every field but the child list, which this node keeps: one list held by two nodes would
    // be freed twice. Copies that need children build their own.
    SongFragment& operator=(const SongFragment& other);
    SongFragment(const SongFragment&) = delete;

    // Ownership. Both delete what they remove; DeleteChildren keeps the (empty) list.
    void DeleteChildren();
    void RemoveChild(SongFragment* child);
    // Takes the child out of the list without deleting it: the caller owns it now. Null for
    // an index outside the list.
    SongFragment* TakeChildAt(int32 index);

    // Tree building: each takes ownership of the child, gives it this node as parent, the next
    // depth and this node's song, then colours it (AssignColours without force).
    void AddChild(SongFragment* child);
    // At the index of `before`; appends when it is not a child.
    void InsertChildBefore(SongFragment* child, SongFragment* before);
    // Right after `after`; at the front when it is not a child.
    void InsertChildAfter(SongFragment* child, SongFragment* after);
    // Sets song and depth through the subtree and refreshes each named chord's absolute notes
    // with the scale in force; then the song marks where scale, tempo and signature change.
    void AttachToSong(Song* song, int32 depth);

    // Editing the form (SongFragmentEdits.cpp). Nodes these take out of the tree stay with
    // the song (Song::RetireFragment); a node of no song is freed.
    // A deep copy of the source (this node when null), unmarked; the top copy keeps the
    // source's parent, depth and song but is in no child list. The caller owns it.
    SongFragment* Clone(const SongFragment* source) const;
    // As Clone, every node of the copy named "Cloned".
    SongFragment* CloneRenamed(const SongFragment* source) const;
    // On every node of the subtree of start (this node when null).
    void SetMarks(SongFragment* start);
    void ClearMarks(SongFragment* start);
    // Marks every node of the subtree overlapping [from, to); other marks stay.
    void MarkRange(int32 fromTick, int32 toTick);
    // Appends the marked nodes of the subtree with a depth in [lowest, highest], in pre-order.
    void CollectMarked(TList<SongFragment*>& list, int32 lowestDepth, int32 highestDepth);
    // Cuts this node at the offset into two siblings, the right one new (named with the
    // parent's next child name, taking chord, scale, tempo and signature) and handed out; the
    // song's tree is updated. False for an offset not inside or a node without a parent.
    bool SplitAt(int32 offset, SongFragment** newFragment);
    // The child that starts at the tick, cutting the child that holds it in two (its left
    // piece may merge back at the next update when nothing changed it); null when no child
    // holds the tick.
    SongFragment* SplitChildAt(int32 tick);
    // A line cut at the tick into two lines, the new one after it; true at its end without
    // change, false for another depth or a tick past the end. A tick in no chord leaves the
    // new empty line (pruned at the next update) and gives false.
    bool SplitLine(int32 tick);
    // The other node's children move to the end of this node's list and the other leaves the
    // tree: when it is this node's next sibling or, under another parent, its parent's first
    // child, and both have child lists. True when joined.
    bool JoinWith(SongFragment* other);
    // Under the song's lock: takes this node out of its parent (kept with the song's retired
    // nodes); a part or line whose parent is left empty takes the parent along. The song's
    // only chord stays, and so do the only line and part holding it. With notify the tracks' phrases and curves keep to their lines. True
    // when removed.
    bool Remove(bool notify);
    // The lines of the subtree rescaled from the old to the new bar length, positions rounded
    // to the new beat; chords left without length leave the line. keepLength keeps each
    // line's length, stretching or cutting its last chords.
    void RescaleToSignature(Signature oldSignature, Signature newSignature, bool keepLength);

    // The chords sounding under the fragment (SongFragmentChords.cpp): every rendered note of
    // the working notes (with takeBaseNotes the base notes) of the phrases of every track but
    // the percussion and audio ones, whose start lies in the fragment, recognised with every
    // candidate into result. The number of distinct pitch classes heard.
    int32 RecognizeChords(bool takeBaseNotes, int16 bassLimit, const ChordDB* database, ChordSection* result) const;
    // A chord set over the fragment (SongFragmentApplyChord.cpp): the phrases overlapping it on
    // every track but percussion and audio ones freeze into absolute notes, the chord (when
    // given) becomes the fragment's with its start and length, and the phrases are described
    // in their note kinds against it; every track renders again. The song's track count.
    static int32 ApplyChordToPhrases(SongFragment* fragment, const BasicChord* chord);

    int32 CountChildren() const { return children ? children->Count() : 0; }
    // Null outside the list.
    SongFragment* ChildAt(int32 index) const { return children ? children->ItemAt(index) : nullptr; }
    // -1 when the fragment is not a child.
    int32 IndexOfChild(const SongFragment* child) const;

    // Lookup, pre-order with the children in list order.
    // The deepest fragment whose span holds the tick; descendants are asked first.
    SongFragment* FindAt(int32 tick);
    // This node or the first descendant whose name (GetLineName) is the name.
    SongFragment* FindByName(const char* name);
    // Names below this node separated by '/', a leading '/' skipped; "" is this node. Any
    // length; null when a name is not found.
    SongFragment* FindByPath(const char* path);
    // "/" for the root, else "/Part 1/Line 2/B".
    PString GetPath();
    // The root's name in double quotes, then "▸" and each name from the root's child down.
    PString GetDisplayPath();
    // This node or one of its descendants.
    bool Contains(const SongFragment* fragment) const;
    // The fragment is one of this node's ancestors.
    bool IsDescendantOf(const SongFragment* fragment) const;
    SongFragment* GetRoot();
    // One byte per level below the root, the 1-based index in the parent's list, the part's in
    // bits 0-7, the line's in 8-15, the chord's in 16-23; 0 for the root.
    int32 GetPathCode() const;
    // The node a path code names in this node's tree; null for an index outside a list.
    SongFragment* FromPathCode(int32 code);
    // Appends, in pre-order, every node of a depth in [lowest, highest]; nothing below a node of
    // the highest depth.
    void CollectByDepth(TList<SongFragment*>& list, int32 lowest, int32 highest);
    // The function on this node, then on every descendant in pre-order.
    template <typename Function>
    void ForEach(Function&& function)
    {
        function(this);
        for (int32 i = 0; i < CountChildren(); ++i)
            ChildAt(i)->ForEach(function);
    }
    // Same depth, tempo, time signature, chord and scale: two neighbours that may merge.
    bool Equals(SongFragment* other);
    // Any node of the subtree has a valid time signature.
    bool HasTimeSignature() const;
    bool HasChildNamed(const char* childName) const;

    // Names. A line's name follows its order: GetLineName rewrites it to "Line <index>" first.
    const PString& GetLineName();
    void SetName(const char* text);
    // "Part n" on the root, "Line n" on a part (the smallest n from 1 that no child uses), on a
    // line the first free of A..Z, A1, A2, ...; "" on a chord.
    PString NextChildName() const;
    // The children renamed by their order ("Part n", "Line n", or A..Z then A1, A2, ...).
    void RenumberChildren();
    // "A".."Z" for 0..25, then "A1", "A2", ...
    static PString ChordLetterName(int32 index);

    // Inherited properties. Each walks up from this node; the source, when asked for, receives
    // the node the value came from and stays untouched when the default applies.
    // The scale in force: never null. An "Auto" scale comes back derived from the chord in force,
    // in a scratch scale of the calling thread that the next call on that thread replaces.
    const Scale* GetScale(SongFragment** source = nullptr);
    // BPM: the first tempo above 0; -2.0 (or no tempo) gives 120.
    float GetTempo(SongFragment** source = nullptr);
    // The first valid signature; 0 over 0xFF (or none) gives 4/4.
    Signature GetTimeSignature(Signature& out, SongFragment** source = nullptr);
    // The first set chord; the major triad when none. Never null.
    const BasicChord* GetChord();
    // The first chordDegreeMode of at least 0; -1 when none.
    int32 GetChordDegreeMode() const;
    // The first non-empty text; "" when none, with the root of the chain as source.
    void GetText(PString& out, SongFragment** source = nullptr);

    // Harmony over the subtree (SongFragmentHarmony.cpp), on every node with a chord name.
    // Scale-degree chords become absolute through the scale in force. Returns 0.
    int32 ResolveChordDegrees();
    // Chords become scale degrees of the scale in force; one that does not fit the scale is
    // marked so and counted. -1 when a counter is given and holds 1 or more, else 0.
    int32 ConvertChordsToDegrees(bool octaveOption, int32* counter);
    // Chords whose scale in force is this very object take the chord type of their intervals
    // moved into the scale; root and bass stay.
    void SnapChordsToScale(const Scale* scaleToFit);
    // Roots and basses move by the semitones; with the scales, every set scale's root too.
    void Transpose(int32 semitones, bool withScales);
    // On the root: voices each chord against the one before (mode 1), restarting at every
    // part (2) or line (3); mode 0 gives the chords their own voicings back.
    void ApplyVoiceLeading(int32 mode);

    // Part colours from OKLCH hues handed out by the root; lines and chords take their parent's,
    // lightened at odd indexes. Without force only nodes still at 0 are coloured.
    static void AssignColours(SongFragment* start, bool force);

    // The 'frag' record of this node and its subtree.
    void Write(PBuffer& buffer);
    // 0, or -1 for another tag or version, nesting below the chord level, a child count the
    // bytes left cannot hold, or a child that fails (the children read before it stay).
    status_t Read(PBuffer& buffer);

    // One line per node, indented two spaces per level, appended to the text.
    PString& Dump(PString& text, int32 level = 0) const;

    PString name;
    // Not owned; null for the root.
    SongFragment* parent = nullptr;
    int32 depth = kRootDepth;
    // Not owned; the song whose tree holds this node.
    Song* song = nullptr;
    // Used by clipboard and selection operations.
    bool marked = false;
    // The left piece of a split, which may merge again with an equal right neighbour.
    bool mergeable = false;
    // Set when valid (Scale::IsValid); an empty name is no scale.
    Scale scale;
    // Above 0 set here; kDefaultTempoMark stops the inheritance; other values inherit.
    float tempo = 0;
    // Set when valid; numerator 0 over 0xFF stops the inheritance; other values inherit.
    Signature timeSignature{0, 0};
    // Ticks; a node with children spans their sum once the song has laid the tree out.
    int32 length = 0;
    // Absolute start, set by the layout.
    int32 position = 0;
    // ARGB of parts and lines; 0 is not assigned yet.
    uint32 colour = 0;
    // On the root: the hue of the next part colour.
    float nextHue = kFirstPartHue;
    // Set when BasicChord::IsSet.
    BasicChord chord;
    // -1 inherits; on the root 0 keeps chords absolute, 1 as scale degrees.
    int32 chordDegreeMode = -1;
    // On the root: the voice-leading mode last applied (0 off, 1 whole song, 2 per part,
    // 3 per line).
    int32 voiceLeading = -1;
    // On the root: the working chord of the voice-leading pass.
    BasicChord lastVoicedChord;
    // On chords where a scale, tempo or signature change begins: the fragment it comes from.
    // Not owned.
    SongFragment* scaleSource = nullptr;
    bool scaleChanged = false;
    SongFragment* tempoSource = nullptr;
    bool tempoChanged = false;
    SongFragment* signatureSource = nullptr;
    bool signatureChanged = false;
    // Inherited like the other properties.
    PString text;
    // Kept and stored; nothing acts on it.
    bool extraFlag = false;
    // Created by the first insertion; owns the children.
    std::unique_ptr<TList<SongFragment*>> children;

private:
    void adopt(SongFragment* child, int32 index);
    void attachSubtree(Song* owner, int32 nodeDepth);
    status_t readRecord(PBuffer& buffer, int32 nesting);
};

// The engine's defaults where a song gives none: "Major" on C and the major triad.
const Scale& DefaultSongScale();
const BasicChord& DefaultSongChord();
