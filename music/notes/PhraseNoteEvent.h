// PhraseNoteEvent: one note of a phrase. It holds a note description (a chord note, a scale
// degree, a semitone value, the chord's bass or an absolute MIDI note, with step, semitone and
// octave offsets) that rendering turns into a sounding note against the chord and scale at its
// position, the rendered note itself, its timing, loudness, articulations and controller
// curves. Phrase definitions, placed phrases, MIDI import and the phrase editor all keep their
// notes in it. Stored as the 'PhNo' block (bytes "oNhP").
// Not locked: an event belongs to the thread of the list that holds it.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/Types.h"

class BasicChord;
class MIDICCCurve;
class MIDICCCurveSet;
class PBuffer;
class PhraseInstance;
class Scale;

// Flag bits. The description kind is the first of NOTE_CHORD, NOTE_SCALE, NOTE_BASS and
// NOTE_ABSOLUTE that is set (the description text tests NOTE_SEMITONE after NOTE_CHORD).
constexpr uint32 NOTE_CHORD = 0x1;
constexpr uint32 NOTE_SCALE = 0x2;
constexpr uint32 NOTE_SEMITONE = 0x8;
// How the description's offset was entered; nothing here reads them.
constexpr uint32 NOTE_BY_SEMITONES = 0x10;
constexpr uint32 NOTE_BY_STEPS = 0x40;
constexpr uint32 NOTE_BASS = 0x80;
// An index past the chord or scale is a non-existent note instead of one in the next octave.
constexpr uint32 NOTE_NO_WRAP = 0x100;
// A negative chord index counts from the top note (-1 is the top note).
constexpr uint32 NOTE_FROM_TOP = 0x200;
constexpr uint32 NOTE_SELECTED = 0x400;
// The absolute notes controllers and generators set up; the phrase editor does not pick them.
constexpr uint32 NOTE_NO_PICK = 0x800;
// Rendering sounded a non-existent note wrapped into the next octave.
constexpr uint32 NOTE_WRAPPED = 0x2000;
constexpr uint32 NOTE_ABSOLUTE = 0x4000;
// note_source holds the pitch the event came with.
constexpr uint32 NOTE_HAS_SOURCE = 0x8000;
// With NOTE_SNAP_TO_SCALE: the upper of two equally near scale pitches.
constexpr uint32 NOTE_SNAP_UP = 0x10000;
// Kept out of transposition and pitch processing.
constexpr uint32 NOTE_FIXED_PITCH = 0x80000;
constexpr uint32 NOTE_SNAP_TO_SCALE = 0x100000;
// Marked for the purge of marked events.
constexpr uint32 NOTE_REMOVE = 0x200000;
// Not sounded, and removed by the purge of excluded events.
constexpr uint32 NOTE_EXCLUDED = 0x400000;
// Editing operations leave a locked event alone.
constexpr uint32 NOTE_LOCKED = 0x800000;
// A transient mark inside one pass of a track operation.
constexpr uint32 NOTE_VISITED = 0x1000000;
// guitar_position holds a string and a fret.
constexpr uint32 NOTE_GUITAR_POSITION = 0x2000000;
// Set while a controller-curve point tied to the event is marked.
constexpr uint32 NOTE_CURVE_MARK = 0x4000000;
// Not a bit: the whole flag word of a deleted event, which stays in its list until a purge.
constexpr uint32 NOTE_DELETED = 0xFFFFFFFF;

// The velocity of a level byte: 0..127 is the velocity; the accent codes 255, 254 and 253
// (strong, medium, weak) give 127, 100 and 76, every other code from 128 up 100.
uint8 AccentToVelocity(uint8 level);

// The label of a classified note: class 0 the note name, 1 the roman numeral of the degree,
// 2 the interval name of the degree (with the accidental, 255 flat, 1 sharp); empty for any
// other class.
PString FormatNoteLabel(uint8 noteClass, uint8 index, uint8 degree, uint8 accidental);

// What DescribeNote finds for each pitch class against one chord and scale, worked out once
// for a list of events rendered against the same harmony. Either may be null, as there.
class NoteClassTable {
public:
    NoteClassTable(const BasicChord* chord, const Scale* scale);

    // A rendered note of the chord has the pitch class; the first absolute note that has it,
    // when one does, with its interval.
    struct ChordPlace {
        bool sounds = false;
        bool placed = false;
        uint8 index = 0;
        uint8 degree = 0;
        uint8 accidental = 0;
    };
    // The first step of the scale on the pitch class, when one is.
    struct ScalePlace {
        bool inScale = false;
        uint8 step = 0;
    };

private:
    friend class PhraseNoteEvent;
    bool fHasChord;
    bool fHasScale;
    ChordPlace fChord[12];
    ScalePlace fScale[12];
};

class PhraseNoteEvent {
public:
    // Deletes the curve on the event's behalf (a curve is reference-counted).
    struct CurveRelease {
        void operator()(MIDICCCurve* curve) const;
    };

    PhraseNoteEvent();
    // An absolute note (NOTE_ABSOLUTE | NOTE_BY_SEMITONES): note_index and both note values
    // are the note, level the velocity.
    PhraseNoteEvent(int32 start, int32 length, int32 note, int32 velocity);
    // Copies are made by CopyFrom.
    PhraseNoteEvent(const PhraseNoteEvent& other);
    PhraseNoteEvent& operator=(const PhraseNoteEvent& other);
    // A move takes both curves along, and the expression curve's points stay tied to the
    // event where it now lives (arrays move their events when they grow).
    PhraseNoteEvent(PhraseNoteEvent&& other) noexcept;
    PhraseNoteEvent& operator=(PhraseNoteEvent&& other) noexcept;
    ~PhraseNoteEvent();

    // Every field; the curve set becomes a deep copy when the other's holds a point (else
    // none), and the expression curve is never copied (this event's is dropped).
    void CopyFrom(const PhraseNoteEvent& other);
    // What CopyFrom would have made of this event in place: the expression curve goes, a
    // curve set without a point goes and one with a point becomes a private deep copy. An
    // event moved and then passed through this equals a copy of the original.
    void KeepAsCopied();

    // Re-initialisation: start and length from the arguments, offset 0, expr 1.0, level 255
    // unless given, note class 0, no articulations, no lanes, no curve set, no editor
    // pointers; class index, interval fields, guitar position and expression curve stay.
    // No description, all note fields 0.
    void InitEmpty(int32 start, int32 length);
    // A scale degree (NOTE_SCALE) with semitone and octave offsets.
    void Init(int32 start, int32 length, int32 degree, int32 semitones, int32 octaves);
    // A chord note (NOTE_CHORD) with step, semitone and octave offsets.
    void Init(int32 start, int32 length, int32 index, int32 steps, int32 semitones, int32 octaves);
    // An absolute note with its source pitch (NOTE_ABSOLUTE | NOTE_HAS_SOURCE).
    void Set(int32 start, int32 length, int32 note, int32 velocity);

    // The 'PhNo' block: 82 bytes, and the curve set's 'MCCs' record when it holds a point.
    void Write(PBuffer& buffer) const;
    // -1, with the fields untouched, for another tag or version (both are consumed). The
    // fields the block does not hold keep their values.
    status_t Read(PBuffer& buffer);

    // The same note description by this event's kind: the same kind and the same index and
    // offsets (an absolute note compares its note only). False without a kind.
    bool IsSameNote(const PhraseNoteEvent& other) const;
    // For keeping the highest or lowest of a chord: a rendered note (0..127) beats one that is
    // not; two rendered notes compare their pitches, two unrendered ones their descriptions.
    bool IsHigherThan(const PhraseNoteEvent& other) const;
    bool IsLowerThan(const PhraseNoteEvent& other) const;
    // The order of a sorted list: -1 when this event comes first, 1 when the other does, 0 for
    // a tie.
    int32 Compare(const PhraseNoteEvent& other) const;

    // "#3+I-1 semi", "V", "Bass", "C4": the description against the chord and scale (either
    // may be null).
    PString GetDescriptionText(const Scale* scale, const BasicChord* chord) const;
    // The description text into a caller's buffer of the given size, cut on a whole character
    // when it does not fit, always terminated.
    void GetNoteText(char* buffer, int32 size, const Scale* scale, const BasicChord* chord) const;
    // Classifies note_rendered against the harmony: note_class 2 (chord note, with
    // class_index and the interval fields when the chord's notes place it), 1 (scale note,
    // class_index the step) or 0 (class_index the note's low byte).
    void DescribeNote(const BasicChord* chord, const Scale* scale);
    // The same against the chord and scale the table was made of.
    void DescribeNote(const NoteClassTable& classes);
    // Moves a scale degree into 0..count-1, carrying whole scales into the octave offset.
    // Events without NOTE_SCALE, and counts outside 1..127, leave the event unchanged.
    void NormalizeScaleDegree(int32 count);
    // The expression curve, created (note-on velocity, individual events at fixed positions)
    // or emptied, with one point at 0 holding the event's velocity / 127 and tied to the
    // event; its flag byte becomes the argument. The event keeps the curve.
    MIDICCCurve* MakeExpressionCurve(uint8 flagByte);

    // Ticks from the start of the note list.
    int32 start = 0;
    // Ticks by which the sounding start lies after the nominal position start - offset, at
    // which chord and scale are looked up.
    int32 offset = 0;
    int32 length = 0;
    // Expression factor; in rendered events the note-on velocity as a fraction.
    float expr = 1.0f;
    uint32 flags = 0;
    // The note after rendering; outside 0..127 the event does not sound (-1000: no note).
    int16 note_rendered = 0;
    // Set with note_rendered; with NOTE_HAS_SOURCE the pitch the event came with.
    int16 note_source = 0;
    // Chord index, scale degree, semitone value or MIDI note, by the kind.
    int8 note_index = 0;
    int8 steps = 0;
    int8 semi = 0;
    int8 oct = 0;
    // Velocity 0..127, or an accent code 253..255 (AccentToVelocity).
    uint8 level = 255;
    // 0 out-of-scale, 1 scale, 2 chord note (DescribeNote).
    uint8 note_class = 0;
    uint8 class_index = 0;
    // Of a chord note: 1 root, 2 to 13; accidental 0 natural, 1 sharp, 255 flat.
    uint8 interval_degree = 0;
    uint8 interval_accidental = 0;
    // The phrase editor's overlap lane in each of its two display modes (count in the upper
    // four bits, index in the lower four).
    uint8 lanes[2] = {0, 0};
    // Packed lowest byte first: controller value, controller number, key-switch velocity,
    // key-switch note; -1 none.
    int32 articulation_bytes = -1;
    int32 articulation_id = 0;
    int32 articulation2_bytes = -1;
    int32 articulation2_id = 0;
    int32 controller_set = 0;
    int32 articulation_group = 0;
    // String in the lowest byte, fret in the next (int8 each, -1 none); valid with
    // NOTE_GUITAR_POSITION.
    uint32 guitar_position = 0x00FFFFFF;
    std::unique_ptr<MIDICCCurveSet> curves;
    std::unique_ptr<MIDICCCurve, CurveRelease> expression_curve;
    // Not owned: the phrase editor's group of coinciding rendered notes, opaque here.
    void* overlap_group = nullptr;
    // Not owned: the phrase instance the phrase editor drew a rendered event from.
    PhraseInstance* owner = nullptr;

private:
    // Every field but the two curves.
    void copyValuesFrom(const PhraseNoteEvent& other);
    void takeCurvesFrom(PhraseNoteEvent& other);
    void reinitialise(int32 newStart, int32 newLength, uint32 newFlags);
    // Classifies by where the pitch class lies (null: in neither chord nor scale).
    void describeAt(const NoteClassTable::ChordPlace* chordPlace, const NoteClassTable::ScalePlace* scalePlace);
};

static_assert(sizeof(PhraseNoteEvent) == 96, "the event keeps its 96-byte layout");
