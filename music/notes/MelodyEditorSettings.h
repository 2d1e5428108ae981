// MelodyEditorSettings: everything a melody is built from: a pool of at most eight motives
// (note lists with the options that made them), segments that lay motives out one after
// another with transformations and variations, the generator's ranges, chances and weights,
// the time signature, the note range, optional global chords and a random state of its own.
// A phrase controller owns one and stores it as the record 'Melo'.
// Not locked: the owning controller serialises access.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Signature.h"
#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/notes/MelodyChordSpan.h"
#include "music/notes/MelodyOptions.h"
#include "music/notes/NoteList.h"
#include "music/notes/RhythmOptions.h"

class ChordProgression;
class PBuffer;
class PhraseDef;
class PhraseNoteEvent;
class PhraseNoteList;
class Scale;

// Fills a note list (its length set by the caller) with a rhythm of about noteCount notes by
// the options' kind, on a grouping of 3 or 4. The composition library installs it at
// start-up; none installed leaves the notes as they are.
using MelodyRhythmGenerator = void (*)(NoteList& notes, int32 noteCount, int32 grouping, RhythmOptions& options);
void SetMelodyRhythmGenerator(MelodyRhythmGenerator generator);
MelodyRhythmGenerator GetMelodyRhythmGenerator();

class MelodyEditorSettings {
public:
    static constexpr uint32 kRecordTag = 'Melo';
    static constexpr int32 kRecordVersion = 6;
    static constexpr int32 kMaxMotives = 8;
    static constexpr int32 kVariationChances = 6;
    static constexpr int32 kReservedValues = 3;

    // One motive of the pool: its notes (scale steps in note, alterations in semi, octave
    // shifts in octave) and the options that made them.
    struct Motive {
        // Takes the notes, which may be null.
        explicit Motive(NoteList* notes);
        // Copies the notes and both options.
        Motive(const Motive& other);
        Motive& operator=(const Motive&) = delete;
        ~Motive();

        NoteList* notes;
        // Carries the contour of the last pitch generation.
        MelodyOptions melody_options;
        RhythmOptions rhythm_options;
        // Made by a rhythm generator; neither stored nor copied by the settings.
        bool rhythm_generated = false;
    };

    // One segment: a motive's notes over a motive's rhythm, transformed and varied.
    struct MelodySegment {
        // Flags.
        enum : int32 {
            kRetrograde = 1,
            kInversion = 2,
        };
        // ending_mode.
        enum : int32 {
            kEndingRest = 1,
            kEndingHold = 2,
        };

        struct Variation {
            // 100 rhythm change, 400 note shifts, 500 onset merges, 600 note splits, 700
            // grace notes, 800 approach notes.
            int32 kind = 100;
            int32 active = 0;
            int32 p1 = 0;
            int32 p2 = 0;
            int32 p3 = 0;
            // Read by no kind.
            float f1 = 0.0f;
            float f2 = 0.0f;
            rnd_context seed{0x12345678ABCDEF01ULL, 0xBABEFACE12345678ULL};
        };

        // No scale, no variations, no shift, transposition or flags.
        void ResetTransforms();
        void SortVariations();
        // The variation of that kind: an existing one unchanged, else a new active one with
        // these parameters and a fresh seed, the variations then sorted by kind.
        Variation* AddVariation(int32 kind, int32 p1, int32 p2, int32 p3, float f1, float f2);
        Variation* FindVariation(int32 kind);
        bool HasActiveVariation() const;
        void DeactivateVariations();
        void ReseedVariations();
        // New parameters for the active variations, drawn from the process-wide state.
        void RandomizeVariations();

        // The active variations but the approach notes, each from a copy of its seed.
        void ApplyVariations(NoteList& notes);
        // The approach notes into previous, aiming at the first note of notes.
        void ApplyApproachVariations(const NoteList& notes, NoteList* previous);
        // Variations, transposition, shift, interval scale, retrograde, inversion, the
        // approach into previous (the segment before, or null) with its length rule and
        // velocities, then the ending, the length rule and the velocities. The ending, length
        // rule and velocities come only with the variations.
        void ApplyTransforms(NoteList& notes, NoteList* previous, bool applyVariations, bool applyApproach);
        // A rendered note back into the motive's space through the inverse of inversion,
        // retrograde, interval scale, shift and transposition of the last rendering. A note
        // that falls outside the segment gets the length -1.
        void MapNoteBack(int32 pos, int32 len, int32 note, int32 octave, int32 semi, int32& outPos, int32& outLen,
            int32& outNote, int32& outOctave, int32& outSemi) const;
        // One motive note per listed event, mapped back from the segment starting at
        // segmentStart.
        void CaptureEvents(const TArray<int32>& eventIndices, const MelodyEditorSettings& settings,
            const PhraseNoteList& events, const Scale& scale, NoteList& out, int32 segmentStart) const;

        // 1-based position of the motive whose notes play; 0: silent.
        int32 melody_motive = 1;
        // 1-based position of the motive whose rhythm is used; 0: melody_motive's.
        int32 rhythm_motive = 1;
        int32 length = 1024;
        // Ticks by which the notes move later.
        int32 shift = 0;
        // Scale steps added to every note.
        int32 transposition = 0;
        int32 flags = 0;
        // Applied to every note's distance from the first note; negative values mirror.
        float interval_scale = 1.0f;
        // Tick where the ending begins; negative: none.
        int32 ending_start = -1;
        // Tick where the ending stops; negative: the segment's length.
        int32 ending_end = -1;
        int32 ending_mode = kEndingRest;
        // Kept sorted by kind.
        TArray<Variation> variations;

        // The last rendering, for capturing edits back: the lowest and highest step of an
        // inverted rendering, the first note's step, and whether variations were applied.
        int32 rendered_lowest = 60;
        int32 rendered_highest = 72;
        int32 rendered_first = 0;
        bool variations_applied = true;
        // Copies of the settings' fields of the same names.
        int32 scale_size = 0;
        int32 note_length_limit = 0;
        float velocity = 1.0f;
        float velocity_randomness = 0.0f;
        rnd_context velocity_seed;
    };

    // Defaults everywhere; random from the process-wide generator.
    MelodyEditorSettings();
    MelodyEditorSettings(const MelodyEditorSettings& other);
    // Copies exactly what 'Melo' stores; the target keeps its current segment, repeat
    // scheme, global chords, chord tone flags and renderings.
    MelodyEditorSettings& operator=(const MelodyEditorSettings& other);
    ~MelodyEditorSettings() = default;

    // The 'Melo' record, version 6.
    void Write(PBuffer& buffer) const;
    // Versions 1 to 6, read into a copy that is taken over only when the whole record is
    // accepted. -1, with the settings unchanged, for another tag or version, more than 8
    // motives, a count the bytes left cannot hold or a motive whose records fail.
    status_t Read(PBuffer& buffer);

    // New seeds for every variation and for random; option seeds and velocity_seed stay.
    void ReseedRandom();

    // Steps of the note range through the scale (when given) and the copies in every
    // segment.
    void PropagateSettings(const Scale* scale);
    void SetNoteLengthLimit(int32 ticks);
    void SetVelocity(float value);
    // A new velocity seed when the value changes; the segments get both.
    void SetVelocityRandomness(float value);
    // Rebuilds the chord spans from the progression's chords, back to back from tick 0,
    // whatever use says. Without a progression or a scale the spans stay empty.
    void SetGlobalChords(bool use, const ChordProgression* progression, const Scale* scale);
    // A motive's options from the settings, drawing from random.
    void FillRhythmOptions(RhythmOptions& options);
    void FillMelodyOptions(MelodyOptions& options);

    // Motives, by 1-based position. AddMotive: the new position, or -1 (the motive stays
    // with the caller) when the pool is full.
    int32 AddMotive(Motive* motive);
    bool ReplaceMotive(int32 position, Motive* motive);
    Motive* GetMotive(int32 position) const;
    NoteList* GetMotiveNotes(int32 position) const;
    void SetMotiveNotes(int32 position, const NoteList& notes);
    int32 CountMotives() const { return motives.Count(); }

    int32 GetTotalLength() const;

    // Generation (MelodyGeneration.cpp). A new form of segments over length ticks with its
    // motives, decorated; counts below 1 keep the stored ones. The scale gives the note range.
    void GenerateMelody(int32 length, int32 melodyMotives, int32 rhythmMotives, const Scale* scale);
    // A rhythm of length ticks by the options' density, different from avoid when given.
    void GenerateMotiveRhythm(int32 length, NoteList& notes, RhythmOptions& options, NoteList* avoid);
    // Up to 11 attempts at a rhythm of count notes that differs from avoid (sorted in place).
    void GenerateDistinctRhythm(int32 count, NoteList& notes, RhythmOptions& options, NoteList* avoid);
    // A new seed, then pitches; the contour is stored in the options.
    void GenerateMotiveMelody(NoteList& notes, MelodyOptions& options, int32 start);
    // A generated motive of length ticks: its position, or -1 for a full pool.
    int32 AddGeneratedMotive(int32 length, const Scale* scale);
    // A new rhythm for the motive, different from its present one, keeping its pitches.
    void RegenerateMotiveRhythm(int32 position);
    // New pitches on the motive's onsets.
    void RegenerateMotiveMelody(int32 position);
    // The stored contour replayed on the notes: 0, or -1 when it cannot be followed.
    int32 ApplyMotiveContour(NoteList& notes, MelodyOptions& options, int32 start);
    // The rhythm generator hook by the options' kind, on the options' working state.
    void GenerateRhythm(NoteList& notes, int32 noteCount, int32 grouping, RhythmOptions& options) const;

    // Rendering and capture (MelodyRendering.cpp). Every segment rendered and written as
    // phrase events (excluded: the index of a segment rendered without its variations, or
    // -1); the sum of the segment lengths.
    int32 GenerateMotive(TArray<PhraseNoteEvent>& events, int32 excluded);
    void RenderSegments(int32 excluded);
    int32 EmitSegmentEvents(TArray<PhraseNoteEvent>& events);
    // One segment from source into out (appended to rendered_segments by the caller).
    void RenderSegment(MelodySegment& segment, const NoteList& source, NoteList& out, int32 index, bool applyVariations,
        bool applyApproach);
    // The definition's notes become the only motive, played by one segment. Defined with the
    // phrases, which know the definition.
    void SetFromPhraseDef(const PhraseDef& definition);
    // The events of every segment back into the motive it plays.
    void CaptureMotives(const PhraseNoteList& events, const Scale& scale);
    // The same for the segments at the ticks (and at otherTicks, paired by index).
    void CaptureMotivesAt(const TArray<int32>& ticks, const TArray<int32>& otherTicks, const PhraseNoteList& events,
        const Scale& scale);
    static void FitNotesToRhythm(const NoteList& rhythm, const NoteList& notes, NoteList& out);
    static void ApplyRhythm(const NoteList& rhythm, const NoteList& notes, NoteList& out, bool keepShorter);

    // Segment editing (MelodySegmentEditing.cpp).
    // A bar playing motive 1; its index.
    int32 AppendSegment();
    void InsertRestSegment(MelodySegment* after, int32 length);
    // A copy behind or before the segment; a segment not in the list gives the caller the
    // copy uninserted.
    MelodySegment* DuplicateSegment(MelodySegment* segment, bool behind);
    void RemoveSegment(MelodySegment* segment);
    void RepeatSegments();
    // Segment and motive cut in two at the tick; false for a full pool or a missing motive.
    bool SplitSegment(MelodySegment& segment, int32 tick);
    // The next segment's motive appended to this segment's motive; false for the last
    // segment, one not in the list or a missing motive.
    bool JoinWithNextSegment(MelodySegment* segment);
    // A copy of the segment's motive for it alone: the new position, or -1.
    int32 DuplicateSegmentMotive(MelodySegment& segment);
    int32 NewSegmentMotive(MelodySegment& segment, const Scale* scale);
    // Random transformations and variations by the chances, from random.
    void DecorateSegment(MelodySegment& segment);
    // The same from the process-wide generator.
    void VarySegment(MelodySegment& segment);
    void RandomizeSegment(MelodySegment& segment, bool reset);
    MelodySegment* FindSegmentByMotive(int32 motive) const;
    MelodySegment* FindSegmentAt(int32 tick) const;
    // The sum of all lengths for a segment not in the list.
    int32 GetSegmentStart(const MelodySegment* segment) const;
    // Only events of the current segment (or the one at the tick) stay selected.
    void DeselectOutsideSegment(PhraseNoteList& events, int32 tick);
    void DeselectMotiveNotes();

    TObjectList<Motive*> motives;
    TObjectList<MelodySegment*> segments;
    // The segment being edited (not owned); cleared whenever its segment goes.
    MelodySegment* current_segment = nullptr;
    // Generation sets 4/4 while the numerator is 0.
    Signature time_signature{0, 0};
    // 0 straight, 1 triplet, 2 swing, 3 off-beat.
    int32 rhythm_feel = 0;
    float density_min = 0.4f;
    float density_max = 0.7f;
    // The rhythm options' kind.
    int32 rhythm_mode = 0;
    // The rhythm options' probabilisticParameter and modernParameter.
    float stress_weight = 0.5f;
    int32 sixteenths = 1;
    // How the motive numbers of the longer motive series repeat; not stored.
    int32 repeat_scheme = 0;
    int32 repeat_scheme_count = 3;
    int32 octave_offset = 0;
    float step_probability_min = 0.4f;
    float step_probability_max = 0.6f;
    float repeat_probability_min = 0.0f;
    float repeat_probability_max = 0.2f;
    float return_probability_min = 0.0f;
    float return_probability_max = 0.2f;
    int32 contour_mode = 0;
    // The first, third and fifth degrees.
    int32 start_degree_mask = 21;
    int32 scale_size = 7;
    float degree_weights[MelodyOptions::kDegrees];
    float up_leap_weights[MelodyOptions::kLeapSizes];
    float down_leap_weights[MelodyOptions::kLeapSizes];
    // Not stored.
    bool use_global_chords = false;
    TArray<MelodyChordSpan> global_chords;
    // Start on the chord root, chord tones on bar starts and in the middle of the bar.
    int32 chord_tone_flags = 13;
    // MIDI note numbers, and the same range in scale steps (both 0: unset).
    int32 lowest_note = 48;
    int32 highest_note = 72;
    int32 lowest_step = 0;
    int32 highest_step = 0;
    // 0: lengths as generated; above 0: until the next note, at most this long; -1: until
    // the next note.
    int32 note_length_limit = 0;
    float velocity = 1.0f;
    float velocity_randomness = 0.0f;
    rnd_context velocity_seed{0x123456789ABCDEF0ULL, 0x9876543210FEDCBAULL};
    // Motives whose notes and whose rhythms a melody uses, 1 to 8.
    int32 melody_motive_count = 2;
    int32 rhythm_motive_count = 2;
    float shift_chance = 0.0f;
    float transpose_chance = 0.4f;
    float retrograde_chance = 0.0f;
    float inversion_chance = 0.2f;
    float stretch_chance = 0.0f;
    float ending_rest_chance = 0.0f;
    float ending_hold_chance = 0.0f;
    // Of adding a variation of kind 100, 800, 600, 400, 500 and 700, in this order.
    float variation_chances[kVariationChances] = {0.2f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f};
    // Stored and copied; read by nothing.
    int32 reserved[kReservedValues] = {256, 0, 0};
    // One rendered note list per segment, rebuilt by every rendering; not stored.
    TObjectList<NoteList*> rendered_segments;
    // All generation draws from it.
    rnd_context random;

private:
    struct Unseeded {};
    // Deletes every segment and motive; the current segment is cleared.
    void clearSegmentsAndMotives();
    // The motive counts kept between 1 and 8.
    void clampMotiveCounts();
    // Beat unit ticks of the time signature.
    int32 beatUnit() const;
    // Defaults everywhere, random left at zero: for copies and reading, which set it.
    explicit MelodyEditorSettings(Unseeded);

    // The fields 'Melo' stores apart from the motives and segments.
    void copyStoredFields(const MelodyEditorSettings& other);
    // Readers of the parts of the record, into this object.
    void readFields(PBuffer& buffer, int32 version);
    status_t readMotives(PBuffer& buffer);
    status_t readSegments(PBuffer& buffer, int32 version);
    // Takes the other's motives, segments and stored fields over.
    void takeOver(MelodyEditorSettings& read);
};

// True when every character is a contour letter: r repeat, R return, u and d steps, U and D
// leaps. The empty text is one.
bool IsValidContour(const char* text);
