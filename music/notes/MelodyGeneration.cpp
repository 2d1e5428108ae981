// MelodyEditorSettings: generating a whole melody (its form of segments and the motives they
// play), the rhythm and pitches of single motives, and the replay of a stored contour.
#include <algorithm>
#include <cmath>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "music/notes/MelodyNoteGenerator.h"
#include "music/notes/MelodyEditorSettings.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// One planned segment: the motives it plays and its length in beats (working data, so no
// field is narrowed).
struct FormEntry {
    int32 melodyMotive = 0;
    int32 rhythmMotive = 0;
    int64 beats = 0;
};

enum RhythmFeel : int32 {
    kStraight = 0,
    kTriplet = 1,
    kSwing = 2,
    kOffBeat = 3,
};

// Yields low to high - 1, so the result can index an array directly. high must be greater than
// low, since std::clamp needs ordered limits.
int32 drawBelow(rnd_context* state, int32 low, int32 high)
{
    return std::clamp(RandomInt(low, high, state), low, high - 1);
}

// Quarter notes of a length as the generator's steps: eighths, or quarter-note triplets.
int64 rhythmSteps(int32 length, int32 feel)
{
    // Two quarters hold three triplet steps and an odd last quarter adds one: 1024 ticks are 4
    // quarters, so 6 triplet steps or 8 eighths. Ticks short of a quarter are dropped.
    const int64 quarters = length / 256;
    return feel == kTriplet ? quarters / 2 * 3 + quarters % 2 : 2 * quarters;
}

// The note count for a density; densities read from stored data are kept sensible.
int32 rhythmNoteCount(int32 length, int32 feel, float density)
{
    const int64 steps = rhythmSteps(length, feel);
    const double wanted = double(steps) * double(density) + 0.5;
    const double most = double(std::max<int64>(1, steps * 4));
    // Written as a negation so that a NaN density also ends here with one note. The cap of four
    // notes per step keeps a huge density inside int32 before the cast.
    if (!(wanted >= 1.0))
        return 1;
    return int32(std::min(wanted, most));
}

rnd_context drawSeed(rnd_context& random)
{
    rnd_context seed;
    seed.s0 = RandomNext64(&random);
    seed.s1 = RandomNext64(&random);
    return seed;
}

// Picks a motive for form entry j once the k motives of the scarcer kind have each appeared (j >=
// k). With k = 2, entries 2 to 5 get 1, 2, 1, 2 under scheme 0 and 1, 1, 2, 2 under scheme 1.
int32 motiveBySchema(int32 scheme, int32 j, int32 k, rnd_context& random)
{
    switch (scheme) {
    case 0:
        return j % k + 1;
    case 1:
        return (j - k) / 2 % k + 1;
    case 2:
        return std::min(int32(RandomFloat(0.0f, float(k), &random)), k - 1) + 1;
    default:
        return 0;
    }
}

} // namespace

int32 MelodyEditorSettings::beatUnit() const
{
    return time_signature.GetDenominatorTicks();
}

void MelodyEditorSettings::clearSegmentsAndMotives()
{
    current_segment = nullptr;
    segments.MakeEmpty();
    motives.MakeEmpty();
}

void MelodyEditorSettings::clampMotiveCounts()
{
    // One unusable count resets the pair: 5 melody motives with 0 rhythm motives become 2 and 2.
    if (melody_motive_count < 1 || rhythm_motive_count < 1) {
        melody_motive_count = 2;
        rhythm_motive_count = 2;
    }
    melody_motive_count = std::min(melody_motive_count, kMaxMotives);
    rhythm_motive_count = std::min(rhythm_motive_count, kMaxMotives);
}

// Plans the form in whole beats, turns it into segments and generates the motives after that,
// because their melodies need the segment starts for chord lookups. Arguments below 1 keep the
// stored motive counts.
void MelodyEditorSettings::GenerateMelody(int32 length, int32 melodyMotives, int32 rhythmMotives, const Scale* scale)
{
    clearSegmentsAndMotives();
    PropagateSettings(scale);
    if (melodyMotives >= 1)
        melody_motive_count = melodyMotives;
    if (rhythmMotives > 0)
        rhythm_motive_count = rhythmMotives;
    clampMotiveCounts();
    const int32 mm = melody_motive_count;
    const int32 rm = rhythm_motive_count;
    const int32 unit = beatUnit();
    const int64 f = length / unit;
    if (f <= 0)
        return;

    // The form starts with one entry per motive of the more numerous kind; the other kind repeats
    // by scheme. 4 melody and 2 rhythm motives under scheme 0 pair up as 1-1, 2-2, 3-1, 4-2.
    const int32 n = std::max(mm, rm);
    TArray<FormEntry> form;
    for (int32 j = 0; j < n; j++) {
        FormEntry entry;
        if (mm == rm) {
            entry.melodyMotive = j + 1;
            entry.rhythmMotive = j + 1;
        } else if (rm < mm) {
            entry.melodyMotive = j + 1;
            entry.rhythmMotive = rm == 1 ? 1 : (j < rm ? j + 1 : motiveBySchema(repeat_scheme, j, rm, random));
        } else {
            entry.rhythmMotive = j + 1;
            entry.melodyMotive = mm == 1 ? 1 : (j < mm ? j + 1 : motiveBySchema(repeat_scheme, j, mm, random));
        }
        form.Add(entry);
    }
    repeat_scheme = repeat_scheme_count > 0 ? (repeat_scheme + 1) % repeat_scheme_count : 0;
    if (time_signature.numerator == 0)
        time_signature = Signature{4, 4};
    // A stored negative numerator would stop nothing from growing: one beat at least.
    const int64 numerator = std::max<int64>(time_signature.numerator, 1);
    int64 u = numerator;

    bool expand = false;
    bool cut = false;
    if (f < n * u) {
        // Halves the entry length until the form fits: with f = 5, n = 2 and u = 4, u becomes 2
        // and the form takes 4 beats. Since u stops at 1, a form with more motives than beats
        // stays too long and is cut.
        while (u > 1 && n * u > f)
            u /= 2;
        if (n * u > f)
            cut = true;
        else if (n * u < f)
            expand = true;
    } else if (f > n * u) {
        // Doubles the entry length while the form fills an eighth of the melody or less: with n =
        // 2, u = 4 and f = 70, u becomes 8.
        while (float(n * u) / float(f) <= 0.125f)
            u *= 2;
        expand = true;
    }
    for (FormEntry& entry : form)
        entry.beats = u;
    if (cut) {
        int64 total = 0;
        for (int32 i = 0; i < form.Count(); i++) {
            if (total + form[i].beats > f) {
                form[i].beats = f - total;
                form.SetCount(i + 1);
                break;
            }
            total += form[i].beats;
        }
    }
    if (expand) {
        // Repeats are drawn from this copy; drawing from the growing form would favour entries
        // that have already been repeated.
        const TArray<FormEntry> pattern = form;
        int64 total = 0;
        for (const FormEntry& entry : form)
            total += entry.beats;
        if (total == 0)
            total = 4;
        // Inserts at random places, the end included, while at least numerator beats are free. An
        // entry can be longer than that: in 4/4 with f = 70, entries of 8 go from 64 to 72 beats,
        // and the segment loop trims the last one to 6.
        while (numerator <= f - total) {
            const int32 i = drawBelow(&random, 0, n);
            const int32 count = form.Count();
            const int32 p = drawBelow(&random, 0, count + 1);
            form.Insert(pattern[i], p);
            total = 0;
            for (const FormEntry& entry : form)
                total += entry.beats;
        }
    }

    int64 running = 0;
    for (const FormEntry& entry : form) {
        MelodySegment* segment = new MelodySegment;
        segment->melody_motive = entry.melodyMotive;
        segment->rhythm_motive = entry.rhythmMotive;
        const int64 beats = entry.beats + running > f ? f - running : entry.beats;
        segment->length = SaturateToInt32(beats * unit);
        segment->scale_size = scale_size;
        segments.Add(segment);
        running += entry.beats;
    }

    // Motives share one length of u beats. Each melody is written for the place where its first
    // segment starts, so its chord tones fit there; later segments can be transposed below.
    for (int32 j = 0; j < n; j++) {
        Motive* motive = new Motive(new NoteList(0));
        FillRhythmOptions(motive->rhythm_options);
        FillMelodyOptions(motive->melody_options);
        motive->rhythm_generated = true;
        GenerateMotiveRhythm(SaturateToInt32(u * unit), *motive->notes, motive->rhythm_options, nullptr);
        const MelodySegment* first = FindSegmentByMotive(j + 1);
        const int32 start = GetSegmentStart(first);
        motive->melody_options.seed = drawSeed(random);
        motive->melody_options.random = motive->melody_options.seed;
        motive->melody_options.contour = GenerateMelodyNotes(*motive->notes, motive->melody_options, start);
        if (AddMotive(motive) < 0)
            delete motive;
    }

    // Beats too few for another entry become a closing segment without motives, such as the fifth
    // beat when f = 5 and the form takes 4.
    if (running < f) {
        MelodySegment* silent = new MelodySegment;
        silent->melody_motive = 0;
        silent->rhythm_motive = 0;
        silent->length = SaturateToInt32((f - running) * unit);
        silent->scale_size = scale_size;
        segments.Add(silent);
    }

    for (MelodySegment* segment : segments) {
        DecorateSegment(*segment);
        if (!use_global_chords || segment->melody_motive == 0)
            continue;
        const MelodySegment* first = FindSegmentByMotive(segment->melody_motive);
        const Motive* motive = GetMotive(segment->melody_motive);
        if (first == segment || motive == nullptr)
            continue;
        // root starts at 0 because GetChordTonesAt leaves it untouched when there is no span list;
        // both lookups then agree and the transposition is 0.
        auto rootAt = [motive](int32 tick) {
            int16 root = 0;
            motive->melody_options.GetChordTonesAt(tick, &root);
            return int32(MelodyPitchDegree(root));
        };
        // A repeat moves by the distance between the chord roots: root degree 3 here and 0 at the
        // first segment gives 3.
        segment->transposition = rootAt(GetSegmentStart(segment)) - rootAt(GetSegmentStart(first));
    }
    if (segments.Count() > 0) {
        segments.First()->flags = 0;
        segments.First()->transposition = 0;
    }
}

void MelodyEditorSettings::GenerateMotiveRhythm(int32 length, NoteList& notes, RhythmOptions& options,
    NoteList* avoid)
{
    if (length == 0)
        return;
    notes.length = length;
    GenerateDistinctRhythm(rhythmNoteCount(length, rhythm_feel, options.density), notes, options, avoid);
}

void MelodyEditorSettings::GenerateDistinctRhythm(int32 count, NoteList& notes, RhythmOptions& options,
    NoteList* avoid)
{
    if (notes.length == 0)
        return;
    constexpr int32 kAttempts = 11;
    for (int32 attempt = 0; attempt < kAttempts; attempt++) {
        notes.MakeEmpty();
        options.seed = drawSeed(random);
        options.random = options.seed;
        const int32 length = notes.length;
        // Triplets are drawn on a shortened grid of 128-tick steps: 1024 ticks become 6 steps, or
        // 768 ticks. The real length is put back below, which a further attempt relies on.
        if (rhythm_feel == kTriplet) {
            const int32 quarters = length / 256;
            notes.length = (quarters / 2 * 3 + quarters % 2) * 128;
        }
        GenerateRhythm(notes, count, rhythm_feel == kTriplet ? 3 : 4, options);
        if (rhythm_feel == kTriplet) {
            for (NoteList::Note& note : notes.notes) {
                // Steps 1, 2 and 3 land on 170, 340 and 512. The extra 2 ticks per three steps
                // make up for the fraction lost in 170, so the grid does not drift.
                const int64 steps = note.pos / 128;
                note.pos = SaturateToInt32(170 * steps + 2 * (steps / 3) + (2 * (note.pos % 128)) / 3);
            }
            notes.length = length;
        } else if (rhythm_feel == kSwing) {
            for (NoteList::Note& note : notes.notes) {
                // Delays an off-beat eighth from 128 to 170, about two thirds of the quarter, and
                // shortens it by the same 42 ticks so that its end stays put.
                if (note.pos % 256 == 128) {
                    note.pos += 42;
                    note.len -= 42;
                }
            }
        } else if (rhythm_feel == kOffBeat) {
            notes.Shift(128);
        }
        if (options.kind != RhythmOptions::kModernRandomRhythm || note_length_limit == -1)
            notes.SortAndUpdate();
        if (avoid == nullptr || avoid->length != notes.length || avoid->CountNotes() != notes.CountNotes())
            return;
        if (!notes.HasSameRhythm(*avoid))
            return;
    }
}

void MelodyEditorSettings::GenerateMotiveMelody(NoteList& notes, MelodyOptions& options, int32 start)
{
    options.seed = drawSeed(random);
    options.random = options.seed;
    options.contour = GenerateMelodyNotes(notes, options, start);
}

int32 MelodyEditorSettings::AddGeneratedMotive(int32 length, const Scale* scale)
{
    Motive* motive = new Motive(new NoteList(0));
    PropagateSettings(scale);
    FillRhythmOptions(motive->rhythm_options);
    FillMelodyOptions(motive->melody_options);
    motive->rhythm_generated = true;
    GenerateMotiveRhythm(length, *motive->notes, motive->rhythm_options, nullptr);
    GenerateMotiveMelody(*motive->notes, motive->melody_options, 0);
    const int32 position = AddMotive(motive);
    if (position < 0)
        delete motive;
    return position;
}

void MelodyEditorSettings::RegenerateMotiveRhythm(int32 position)
{
    Motive* motive = GetMotive(position);
    if (motive == nullptr || motive->notes == nullptr || motive->notes->CountNotes() == 0)
        return;
    NoteList& notes = *motive->notes;
    NoteList old = notes.MergeOnsets(8);
    NoteList rhythm(notes.length);
    if (notes.length != 0) {
        // A generated motive takes its note count from the density; others keep their own number
        // of onsets. The old rhythm is passed along as the one to avoid.
        const int32 count = motive->rhythm_generated
            ? rhythmNoteCount(notes.length, rhythm_feel, motive->rhythm_options.density)
            : old.CountOnsets();
        GenerateDistinctRhythm(count, rhythm, motive->rhythm_options, &old);
    }
    // The present notes are fitted to the new rhythm, so no melody is drawn and the stored melody
    // seed and contour stay as they were.
    notes = notes.FitNotesToRhythm(rhythm, NoteList::kMapClip);
}

void MelodyEditorSettings::RegenerateMotiveMelody(int32 position)
{
    Motive* motive = GetMotive(position);
    if (motive == nullptr || motive->notes == nullptr || motive->notes->CountNotes() == 0)
        return;
    NoteList rhythm = motive->notes->MergeOnsets(8);
    const MelodySegment* first = FindSegmentByMotive(position);
    const int32 start = first != nullptr ? GetSegmentStart(first) : 0;
    GenerateMotiveMelody(rhythm, motive->melody_options, start);
    *motive->notes = rhythm;
}

int32 MelodyEditorSettings::ApplyMotiveContour(NoteList& notes, MelodyOptions& options, int32 start)
{
    // Uses the stored contour and seed without drawing a new seed, so repeating the call with the
    // same notes, options and start gives the same pitches.
    return ApplyMelodyContour(options.contour, notes, options, start);
}
