// MelodyEditorSettings: construction and copying, the settings that reach the segments, the
// global chords, the filling of a motive's options, and the motive pool.
#include "music/notes/MelodyEditorSettings.h"

#include <algorithm>
#include <cstring>

#include "core/Saturate.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"

namespace {

// The step range FillMelodyOptions gives settings whose range is unset.
constexpr int32 kDefaultLowestStep = -7;
constexpr int32 kDefaultHighestStep = 7;

// Plain arrays cannot be assigned. Deducing N from both parameters makes a size mismatch a compile
// error.
template <size_t N>
void copyArray(float (&target)[N], const float (&source)[N])
{
    std::copy(std::begin(source), std::end(source), target);
}

// Draws both words without touching the random member of any settings object.
rnd_context drawGlobalState()
{
    rnd_context state;
    state.s0 = RandomUInt64();
    state.s1 = RandomUInt64();
    return state;
}

} // namespace

// Takes ownership of the notes, which may be null; the destructor deletes them.
MelodyEditorSettings::Motive::Motive(NoteList* notes) : notes(notes) {}

// The notes are duplicated because each motive deletes its own. The melody options are copied
// whole, so chordSpans still points at the chord list the source used; a copy meant for another
// settings object needs it pointed there, as operator= does.
MelodyEditorSettings::Motive::Motive(const Motive& other)
    : notes(other.notes != nullptr ? new NoteList(*other.notes) : nullptr),
      melody_options(other.melody_options),
      rhythm_options(other.rhythm_options),
      rhythm_generated(other.rhythm_generated)
{
}

MelodyEditorSettings::Motive::~Motive()
{
    delete notes;
}

// Delegates for the default weights, then draws a fresh state, so that two new settings do not
// share a random sequence.
MelodyEditorSettings::MelodyEditorSettings() : MelodyEditorSettings(Unseeded{})
{
    random = drawGlobalState();
}

// Leaves random unseeded. The copy constructor uses this too, since it takes the state from its
// source and a draw would be wasted.
MelodyEditorSettings::MelodyEditorSettings(Unseeded)
{
    const MelodyOptions defaults;
    copyArray(degree_weights, defaults.degreeWeights);
    copyArray(up_leap_weights, defaults.upLeapWeights);
    copyArray(down_leap_weights, defaults.downLeapWeights);
}

MelodyEditorSettings::MelodyEditorSettings(const MelodyEditorSettings& other) : MelodyEditorSettings(Unseeded{})
{
    *this = other;
}

// Replaces segments and motives with deep copies, then copies the plain fields. The global chords,
// use_global_chords and chord_tone_flags are not taken over: this object keeps its own.
MelodyEditorSettings& MelodyEditorSettings::operator=(const MelodyEditorSettings& other)
{
    if (&other == this)
        return *this;
    // Checked before the list is emptied, while membership can still be tested; otherwise
    // current_segment would point at a segment that has left the list.
    if (segments.HasItem(current_segment))
        current_segment = nullptr;
    segments.MakeEmpty();
    motives.MakeEmpty();
    for (const MelodySegment* segment : other.segments)
        segments.Add(new MelodySegment(*segment));
    for (const Motive* motive : other.motives) {
        // Null notes become an empty list, so the motives made here do have notes.
        auto* copy = new Motive(motive->notes != nullptr ? new NoteList(*motive->notes) : new NoteList(0));
        copy->melody_options = motive->melody_options;
        // Points at this object's chords, because the source's list may go away before this object
        // does.
        copy->melody_options.chordSpans = &global_chords;
        copy->rhythm_options = motive->rhythm_options;
        motives.Add(copy);
    }
    copyStoredFields(other);
    return *this;
}

void MelodyEditorSettings::copyStoredFields(const MelodyEditorSettings& other)
{
    time_signature = other.time_signature;
    rhythm_feel = other.rhythm_feel;
    density_min = other.density_min;
    density_max = other.density_max;
    rhythm_mode = other.rhythm_mode;
    stress_weight = other.stress_weight;
    sixteenths = other.sixteenths;
    octave_offset = other.octave_offset;
    step_probability_min = other.step_probability_min;
    step_probability_max = other.step_probability_max;
    repeat_probability_min = other.repeat_probability_min;
    repeat_probability_max = other.repeat_probability_max;
    return_probability_min = other.return_probability_min;
    return_probability_max = other.return_probability_max;
    contour_mode = other.contour_mode;
    start_degree_mask = other.start_degree_mask;
    scale_size = other.scale_size;
    copyArray(degree_weights, other.degree_weights);
    copyArray(up_leap_weights, other.up_leap_weights);
    copyArray(down_leap_weights, other.down_leap_weights);
    lowest_note = other.lowest_note;
    highest_note = other.highest_note;
    lowest_step = other.lowest_step;
    highest_step = other.highest_step;
    note_length_limit = other.note_length_limit;
    velocity = other.velocity;
    velocity_randomness = other.velocity_randomness;
    velocity_seed = other.velocity_seed;
    melody_motive_count = other.melody_motive_count;
    rhythm_motive_count = other.rhythm_motive_count;
    shift_chance = other.shift_chance;
    transpose_chance = other.transpose_chance;
    retrograde_chance = other.retrograde_chance;
    inversion_chance = other.inversion_chance;
    stretch_chance = other.stretch_chance;
    ending_rest_chance = other.ending_rest_chance;
    ending_hold_chance = other.ending_hold_chance;
    copyArray(variation_chances, other.variation_chances);
    std::copy(std::begin(other.reserved), std::end(other.reserved), reserved);
    // Copying the state makes the copy continue with the same draws as its source.
    random = other.random;
}

// Gives each variation its own new seed and then renews the settings' state, so later results no
// longer follow the earlier sequence.
void MelodyEditorSettings::ReseedRandom()
{
    for (MelodySegment* segment : segments) {
        for (MelodySegment::Variation& variation : segment->variations)
            variation.seed = drawGlobalState();
    }
    random = drawGlobalState();
}

// With a scale, turns the note limits into scale steps and takes over its size; the accidentals
// are discarded. Without one, the previous steps and size stay. Either way the segments are
// updated, after scale_size is final.
void MelodyEditorSettings::PropagateSettings(const Scale* scale)
{
    if (scale != nullptr) {
        int32 accidental = 0;
        scale->AbsoluteStep(int16(lowest_note), &lowest_step, &accidental);
        scale->AbsoluteStep(int16(highest_note), &highest_step, &accidental);
        scale_size = scale->CountNotes();
    }
    for (MelodySegment* segment : segments) {
        segment->scale_size = scale_size;
        segment->note_length_limit = note_length_limit;
        segment->velocity = velocity;
        segment->velocity_randomness = velocity_randomness;
        segment->velocity_seed = velocity_seed;
    }
}

// Segments hold their own copy of the limit, so both places are written together.
void MelodyEditorSettings::SetNoteLengthLimit(int32 ticks)
{
    note_length_limit = ticks;
    for (MelodySegment* segment : segments)
        segment->note_length_limit = ticks;
}

void MelodyEditorSettings::SetVelocity(float value)
{
    velocity = value;
    for (MelodySegment* segment : segments)
        segment->velocity = value;
}

void MelodyEditorSettings::SetVelocityRandomness(float value)
{
    // Has to compare before the value is overwritten. Setting the same randomness again keeps the
    // seed, and the segments share whichever seed results.
    if (value != velocity_randomness)
        velocity_seed = drawGlobalState();
    velocity_randomness = value;
    for (MelodySegment* segment : segments) {
        segment->velocity_randomness = value;
        segment->velocity_seed = velocity_seed;
    }
}

void MelodyEditorSettings::SetGlobalChords(bool use, const ChordProgression* progression, const Scale* scale)
{
    // Emptied in place: the options of motives hold the address of this list, so the object itself
    // has to stay.
    global_chords.SetCount(0);
    use_global_chords = use;
    // The flag is already set at this point, so a missing progression or scale leaves
    // use_global_chords as asked with no chords in the list.
    if (progression == nullptr || scale == nullptr)
        return;
    int32 start = 0;
    for (int32 i = 0; i < progression->CountChords(); ++i) {
        // The notes are rendered on a copy: the progression's chords stay as they are.
        BasicChord chord(*progression->GetChord(i));
        MelodyChordSpan span;
        span.start = start;
        span.length = chord.length;
        // Chords are laid end to end: lengths 1024 and 512 start at 0 and 1024, and a third chord
        // would start at 1536.
        start = SaturateToInt32(int64(start) + chord.length);
        chord.UpdateAbsoluteNotes(scale);
        for (int32 n = 0; n < chord.absoluteCount; ++n) {
            int8 alteration = 0;
            const int8 degree = int8(scale->DegreeOf(chord.absoluteNotes[n], &alteration));
            // The root is the first note as rendered. It is recorded here because the sort below
            // loses that order.
            if (n == 0) {
                span.rootDegree = degree;
                span.rootAlteration = alteration;
            }
            span.tones.Add(PackMelodyPitch(degree, alteration));
        }
        // Comparing the packed values directly would rank by alteration first: degree 4 with
        // alteration -1 packs to -252 and would come before degree 2 with alteration 0, which
        // packs to 2.
        std::stable_sort(span.tones.begin(), span.tones.end(), [](int16 a, int16 b) {
            if (MelodyPitchDegree(a) != MelodyPitchDegree(b))
                return MelodyPitchDegree(a) < MelodyPitchDegree(b);
            return MelodyPitchAlteration(a) < MelodyPitchAlteration(b);
        });
        global_chords.Add(span);
    }
}

// Draws from the settings' own state, so equal states give equal options. Reordering the draws
// would change what a given state produces.
void MelodyEditorSettings::FillRhythmOptions(RhythmOptions& options)
{
    options.density = RandomFloat(density_min, density_max, &random);
    options.kind = rhythm_mode;
    options.probabilisticParameter = stress_weight;
    options.modernParameter = sixteenths;
    options.seed.s0 = RandomNext64(&random);
    options.seed.s1 = RandomNext64(&random);
}

// Like FillRhythmOptions, depends on the order of its draws: repeat, return and step probability,
// then the seed.
void MelodyEditorSettings::FillMelodyOptions(MelodyOptions& options)
{
    options.repeatProbability = RandomFloat(repeat_probability_min, repeat_probability_max, &random);
    options.returnProbability = RandomFloat(return_probability_min, return_probability_max, &random);
    options.stepProbability = RandomFloat(step_probability_min, step_probability_max, &random);
    options.contourMode = contour_mode;
    options.startDegreeMask = start_degree_mask;
    options.useChords = use_global_chords;
    options.chordFlags = chord_tone_flags;
    // Only the address is stored, so the options must not be used after this object is gone, and
    // they see later changes to the chords.
    options.chordSpans = &global_chords;
    options.signature = time_signature;
    options.spare = 0;
    // Both steps at 0 mean an unset range. The defaults are written back into the settings, not
    // just into the options. A range such as 0..5 is kept.
    if (lowest_step == 0 && highest_step == 0) {
        lowest_step = kDefaultLowestStep;
        highest_step = kDefaultHighestStep;
    }
    options.lowestStep = lowest_step;
    options.highestStep = highest_step;
    copyArray(options.upLeapWeights, up_leap_weights);
    copyArray(options.downLeapWeights, down_leap_weights);
    copyArray(options.degreeWeights, degree_weights);
    options.scaleSize = scale_size;
    options.seed.s0 = RandomNext64(&random);
    options.seed.s1 = RandomNext64(&random);
}

// Returns the 1-based position of the new motive, which is the count after adding. On -1 the pool
// is full and the motive stays with the caller.
int32 MelodyEditorSettings::AddMotive(Motive* motive)
{
    if (motives.Count() >= kMaxMotives)
        return -1;
    motives.Add(motive);
    return motives.Count();
}

// On false nothing was taken and the caller still owns the motive. On true the old one is deleted,
// so the new motive must be a different object.
bool MelodyEditorSettings::ReplaceMotive(int32 position, Motive* motive)
{
    Motive* old = GetMotive(position);
    if (old == nullptr)
        return false;
    motives.ReplaceItem(position - 1, motive);
    delete old;
    return true;
}

// Positions count from 1, so 0 and anything past the count give null.
MelodyEditorSettings::Motive* MelodyEditorSettings::GetMotive(int32 position) const
{
    if (position < 1 || position > motives.Count())
        return nullptr;
    return motives.ItemAt(position - 1);
}

NoteList* MelodyEditorSettings::GetMotiveNotes(int32 position) const
{
    const Motive* motive = GetMotive(position);
    return motive != nullptr ? motive->notes : nullptr;
}

// Copies into the motive's existing list, so pointers from GetMotiveNotes stay valid. Nothing
// happens for an empty position, for a motive without notes or when the list is its own source.
void MelodyEditorSettings::SetMotiveNotes(int32 position, const NoteList& notes)
{
    NoteList* own = GetMotiveNotes(position);
    if (own != nullptr && own != &notes)
        *own = notes;
}

int32 MelodyEditorSettings::GetTotalLength() const
{
    // Summed in 64 bits, so that many long segments cannot overflow before the final narrowing.
    int64 total = 0;
    for (const MelodySegment* segment : segments)
        total += segment->length;
    return SaturateToInt32(total);
}

// Null and empty text both count as valid. Otherwise each character has to be one of the listed
// letters, with case significant: "rUd" passes and "rx" fails.
bool IsValidContour(const char* text)
{
    if (text == nullptr)
        return true;
    for (; *text != '\0'; ++text) {
        if (std::strchr("rRudUD", *text) == nullptr)
            return false;
    }
    return true;
}
