// PhraseNoteEvent: construction, copies and moves, re-initialisation, the velocity of accent
// codes, scale-degree normalising and the expression curve.
#include "music/notes/PhraseNoteEvent.h"

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"

namespace {

// The expression curve's controller: the note-on velocity pseudo-controller (129 unsigned).
constexpr int8 kExpressionController = MIDICCCurve::kNoteOnVelocity;

} // namespace

uint8 AccentToVelocity(uint8 level)
{
    switch (level) {
    case 255: return 127;
    case 254: return 100;
    case 253: return 76;
    // A code from 128 to 252 falls back to the medium accent's 100, so the result stays within
    // 0..127 for each possible byte.
    default: return level < 128 ? level : 100;
    }
}

// Defined here because the header only forward-declares MIDICCCurve. Release gives up the event's
// reference instead of deleting outright, so a curve that something else also holds lives on.
void PhraseNoteEvent::CurveRelease::operator()(MIDICCCurve* curve) const
{
    curve->Release();
}

PhraseNoteEvent::PhraseNoteEvent() = default;

// The pitch goes into three fields of different width; they agree for MIDI notes 0..127, while
// note_index is narrowed to int8. Unlike Set, this leaves NOTE_HAS_SOURCE clear although
// note_source is filled. A velocity of 253..255 is later read as an accent code.
PhraseNoteEvent::PhraseNoteEvent(int32 start, int32 length, int32 note, int32 velocity)
    : start(start),
      length(length),
      flags(NOTE_ABSOLUTE | NOTE_BY_SEMITONES),
      note_rendered(int16(note)),
      note_source(int16(note)),
      note_index(int8(note)),
      level(uint8(velocity))
{
}

// Every field straight from the other, written once (lists copy their events by the tens of
// thousands); what CopyFrom gives.
PhraseNoteEvent::PhraseNoteEvent(const PhraseNoteEvent& other)
    : start(other.start),
      offset(other.offset),
      length(other.length),
      expr(other.expr),
      flags(other.flags),
      note_rendered(other.note_rendered),
      note_source(other.note_source),
      note_index(other.note_index),
      steps(other.steps),
      semi(other.semi),
      oct(other.oct),
      level(other.level),
      note_class(other.note_class),
      class_index(other.class_index),
      interval_degree(other.interval_degree),
      interval_accidental(other.interval_accidental),
      lanes{other.lanes[0], other.lanes[1]},
      articulation_bytes(other.articulation_bytes),
      articulation_id(other.articulation_id),
      articulation2_bytes(other.articulation2_bytes),
      articulation2_id(other.articulation2_id),
      controller_set(other.controller_set),
      articulation_group(other.articulation_group),
      guitar_position(other.guitar_position),
      curves(other.curves && !other.curves->IsEmpty() ? std::make_unique<MIDICCCurveSet>(*other.curves) : nullptr),
      overlap_group(other.overlap_group),
      owner(other.owner)
{
}

PhraseNoteEvent& PhraseNoteEvent::operator=(const PhraseNoteEvent& other)
{
    CopyFrom(other);
    return *this;
}

PhraseNoteEvent::PhraseNoteEvent(PhraseNoteEvent&& other) noexcept
{
    takeCurvesFrom(other);
}

PhraseNoteEvent& PhraseNoteEvent::operator=(PhraseNoteEvent&& other) noexcept
{
    if (&other != this)
        takeCurvesFrom(other);
    return *this;
}

// Defaulted here and not in the header, where MIDICCCurveSet is incomplete and its unique_ptr
// could not be destroyed.
PhraseNoteEvent::~PhraseNoteEvent() = default;

// Shared by CopyFrom and takeCurvesFrom. The copy constructor lists the same fields itself, so a
// new field has to go into both places or copies and moves will differ. overlap_group and owner
// are copied as bare pointers, with no ownership.
void PhraseNoteEvent::copyValuesFrom(const PhraseNoteEvent& other)
{
    start = other.start;
    offset = other.offset;
    length = other.length;
    expr = other.expr;
    flags = other.flags;
    note_rendered = other.note_rendered;
    note_source = other.note_source;
    note_index = other.note_index;
    steps = other.steps;
    semi = other.semi;
    oct = other.oct;
    level = other.level;
    note_class = other.note_class;
    class_index = other.class_index;
    interval_degree = other.interval_degree;
    interval_accidental = other.interval_accidental;
    lanes[0] = other.lanes[0];
    lanes[1] = other.lanes[1];
    articulation_bytes = other.articulation_bytes;
    articulation_id = other.articulation_id;
    articulation2_bytes = other.articulation2_bytes;
    articulation2_id = other.articulation2_id;
    controller_set = other.controller_set;
    articulation_group = other.articulation_group;
    guitar_position = other.guitar_position;
    overlap_group = other.overlap_group;
    owner = other.owner;
}

void PhraseNoteEvent::takeCurvesFrom(PhraseNoteEvent& other)
{
    copyValuesFrom(other);
    curves = std::move(other.curves);
    expression_curve = std::move(other.expression_curve);
    if (!expression_curve)
        return;
    // The points carry raw back pointers to their event. Those naming the old address are
    // redirected here, else they would dangle once the source is destroyed; points tied to another
    // event, or to none, keep what they have.
    for (MIDICCCurvePoint& point : expression_curve->points) {
        if (point.noteEvent == &other)
            point.noteEvent = this;
    }
}

void PhraseNoteEvent::CopyFrom(const PhraseNoteEvent& other)
{
    // Without this check a self-assignment would drop the event's own expression curve below.
    if (&other == this)
        return;
    copyValuesFrom(other);
    if (other.curves && !other.curves->IsEmpty())
        curves = std::make_unique<MIDICCCurveSet>(*other.curves);
    else
        curves.reset();
    expression_curve.reset();
}

void PhraseNoteEvent::KeepAsCopied()
{
    // The new set is built from the old one before the assignment destroys it.
    if (curves && !curves->IsEmpty())
        curves = std::make_unique<MIDICCCurveSet>(*curves);
    else
        curves.reset();
    expression_curve.reset();
}

// Common start of InitEmpty, both Init overloads and Set, which write the note fields afterwards.
// The 255 left in level reads as the strong accent, velocity 127, and -1 in the articulation words
// means none.
void PhraseNoteEvent::reinitialise(int32 newStart, int32 newLength, uint32 newFlags)
{
    start = newStart;
    offset = 0;
    length = newLength;
    expr = 1.0f;
    flags = newFlags;
    level = 255;
    note_class = 0;
    lanes[0] = 0;
    lanes[1] = 0;
    articulation_bytes = -1;
    articulation_id = 0;
    articulation2_bytes = -1;
    articulation2_id = 0;
    controller_set = 0;
    articulation_group = 0;
    curves.reset();
    overlap_group = nullptr;
    owner = nullptr;
}

void PhraseNoteEvent::InitEmpty(int32 newStart, int32 newLength)
{
    reinitialise(newStart, newLength, 0);
    note_index = 0;
    steps = 0;
    semi = 0;
    oct = 0;
    note_rendered = 0;
    note_source = 0;
}

void PhraseNoteEvent::Init(int32 newStart, int32 newLength, int32 degree, int32 semitones, int32 octaves)
{
    reinitialise(newStart, newLength, NOTE_SCALE);
    note_index = int8(degree);
    steps = 0;
    semi = int8(semitones);
    oct = int8(octaves);
    note_rendered = 0;
    note_source = 0;
}

void PhraseNoteEvent::Init(int32 newStart, int32 newLength, int32 index, int32 stepOffset, int32 semitones,
    int32 octaves)
{
    reinitialise(newStart, newLength, NOTE_CHORD);
    note_index = int8(index);
    steps = int8(stepOffset);
    semi = int8(semitones);
    oct = int8(octaves);
    note_rendered = 0;
    note_source = 0;
}

void PhraseNoteEvent::Set(int32 newStart, int32 newLength, int32 note, int32 velocity)
{
    // Comes before the field writes because reinitialise sets level to 255, which would otherwise
    // replace the velocity.
    reinitialise(newStart, newLength, NOTE_ABSOLUTE | NOTE_HAS_SOURCE);
    note_index = int8(note);
    note_rendered = int16(note);
    note_source = int16(note);
    steps = 0;
    semi = 0;
    oct = 0;
    level = uint8(velocity);
}

void PhraseNoteEvent::NormalizeScaleDegree(int32 count)
{
    // Above 127 a degree byte could never reach the count, and the loop below would not end.
    if ((flags & NOTE_SCALE) == 0 || count < 1 || count > 127)
        return;
    // Each turn shifts by one whole scale and corrects oct the opposite way, so the described
    // pitch stays the same: with count 7, degree -1 in octave 0 becomes 6 in octave -1, and 9
    // becomes 2 in octave 1. At most one of the two loops runs.
    while (note_index < 0) {
        note_index = int8(note_index + count);
        oct = int8(oct - 1);
    }
    while (note_index >= count) {
        note_index = int8(note_index - count);
        oct = int8(oct + 1);
    }
}

MIDICCCurve* PhraseNoteEvent::MakeExpressionCurve(uint8 flagByte)
{
    // A new note-on velocity curve sends individual events at fixed positions (density 192).
    if (expression_curve)
        expression_curve->Clear();
    else
        expression_curve.reset(new MIDICCCurve(kExpressionController));
    // The point is tied to this event, which is why takeCurvesFrom has to retie it on a move.
    // Level 254 gives 100 / 127, about 0.787.
    expression_curve->SetValueAt(0, float(AccentToVelocity(level)) / 127.0f, false, nullptr, this, 0);
    expression_curve->flags = flagByte;
    // The pointer stays owned by the event: calling CopyFrom or KeepAsCopied on the event releases
    // the curve, as does destroying it.
    return expression_curve.get();
}
