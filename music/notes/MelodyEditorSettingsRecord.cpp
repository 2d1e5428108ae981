// MelodyEditorSettings: the record 'Melo', a plain run of little-endian values with no length
// field: the generator's fields, random, the time signature, the weights and chances, the
// motives (each an 'NLst', an 'RhyO' and a 'MelO' record), the segments with their
// variations, and from version 6 on the velocity randomness with its seed and a closing
// 16-bit 0. Versions 1 to 3 store every seed as one 64-bit value in two 32-bit halves, high
// first; version 1 has no interval scale; versions 1 and 2 no weights or chances; versions
// before 5 no chance of kind 400.
#include "core/PBuffer.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/RecordHeader.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

// The fewest bytes a stored segment and a stored variation take.
constexpr int32 kSmallestSegmentBytes = 56;
// Holds for every version: 28 bytes of fields plus the 8-byte seed of versions 1 to 3. From
// version 4 on the seed takes 16 bytes and a variation 44. The 56 above is nine integers, the
// interval scale, three unused values and the variation count, 14 times 4 bytes.
constexpr int32 kSmallestVariationBytes = 36;
// The order of the variation chances in the record: kinds 100, 800 and 600 after the other
// chances, then 500, 700 and 400; variation_chances holds 100, 800, 600, 400, 500, 700.
constexpr int32 kFirstChances[] = {0, 1, 2};
constexpr int32 kLaterChances[] = {4, 5};
// Kept apart from the two lists because it is read only from version 5 on. The stored order of the
// indices is therefore 0, 1, 2, 4, 5, 3.
constexpr int32 kChanceOfKind400 = 3;

void writeSeed(PBuffer& buffer, const rnd_context& seed)
{
    buffer.AddUInt64(seed.s0).AddUInt64(seed.s1);
}

// Versions 1 to 3 hold a single 64-bit value, which goes into both halves of the state: high 1 and
// low 2 give 0x0000000100000002 in s0 and in s1.
void readSeed(PBuffer& buffer, int32 version, rnd_context& seed)
{
    if (version >= 4) {
        buffer.ReadUInt64(seed.s0).ReadUInt64(seed.s1);
        return;
    }
    uint32 high = 0;
    uint32 low = 0;
    buffer.ReadUInt32(high).ReadUInt32(low);
    // The cast has to come before the shift, since shifting a 32-bit value by 32 is undefined.
    seed.s0 = seed.s1 = uint64(high) << 32 | low;
}

// N comes from the array and no count is written, so changing kDegrees or kLeapSizes changes the
// layout of the record and needs a new version.
template <size_t N>
void writeFloats(PBuffer& buffer, const float (&values)[N])
{
    for (float value : values)
        buffer.AddFloat(value);
}

template <size_t N>
void readFloats(PBuffer& buffer, float (&values)[N])
{
    for (float& value : values)
        buffer.ReadFloat(value);
}

// Must mirror readSegment value for value. The rendering state and the copies of the settings'
// fields are not written; a segment that was read has their defaults until they are set again.
void writeSegment(PBuffer& buffer, const MelodySegment& segment)
{
    buffer.AddInt32(segment.rhythm_motive).AddInt32(segment.melody_motive).AddInt32(segment.length);
    buffer.AddInt32(segment.shift).AddInt32(segment.transposition).AddInt32(segment.flags);
    buffer.AddInt32(segment.ending_start).AddInt32(segment.ending_end).AddInt32(segment.ending_mode);
    // The three zeros fill places that readSegment skips; leaving one out would shift everything
    // behind it.
    buffer.AddFloat(segment.interval_scale).AddInt32(0).AddInt32(0).AddFloat(0.0f);
    buffer.AddInt32(segment.variations.Count());
    for (const MelodySegment::Variation& variation : segment.variations) {
        buffer.AddInt32(variation.kind).AddInt32(variation.active);
        buffer.AddInt32(variation.p1).AddInt32(variation.p2).AddInt32(variation.p3);
        buffer.AddFloat(variation.f1).AddFloat(variation.f2);
        writeSeed(buffer, variation.seed);
    }
}

// -1 for a variation count the bytes left cannot hold.
status_t readSegment(PBuffer& buffer, int32 version, MelodySegment& segment)
{
    buffer.ReadInt32(segment.rhythm_motive).ReadInt32(segment.melody_motive).ReadInt32(segment.length);
    buffer.ReadInt32(segment.shift).ReadInt32(segment.transposition).ReadInt32(segment.flags);
    buffer.ReadInt32(segment.ending_start).ReadInt32(segment.ending_end).ReadInt32(segment.ending_mode);
    int32 skipped = 0;
    float skippedFloat = 0.0f;
    // The same four bytes hold an unused integer in version 1, so interval_scale keeps its default
    // of 1.
    if (version == 1)
        buffer.ReadInt32(skipped);
    else
        buffer.ReadFloat(segment.interval_scale);
    buffer.ReadInt32(skipped).ReadInt32(skipped).ReadFloat(skippedFloat);
    int32 count = 0;
    buffer.ReadInt32(count);
    // Tested before anything is added, so a damaged count cannot start a huge loop: with 100 bytes
    // left, 100 / 36 allows 2 and a count of 3 fails. A negative count passes and gives no
    // variations.
    if (count > buffer.Remaining() / kSmallestVariationBytes)
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        MelodySegment::Variation variation;
        buffer.ReadInt32(variation.kind).ReadInt32(variation.active);
        buffer.ReadInt32(variation.p1).ReadInt32(variation.p2).ReadInt32(variation.p3);
        buffer.ReadFloat(variation.f1).ReadFloat(variation.f2);
        readSeed(buffer, version, variation.seed);
        // Added in stored order without sorting, so the order by kind is the one the writer had.
        segment.variations.Add(variation);
    }
    return P_OK;
}

} // namespace

// The order of the calls is the format: nothing in the record names a field, so each change here
// needs its counterpart in the readers and a check on the version there.
void MelodyEditorSettings::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kRecordTag).AddInt32(kRecordVersion);
    buffer.AddInt32(rhythm_feel).AddFloat(density_min).AddFloat(density_max).AddInt32(rhythm_mode);
    buffer.AddFloat(stress_weight).AddInt32(octave_offset);
    buffer.AddFloat(step_probability_min).AddFloat(step_probability_max);
    buffer.AddFloat(repeat_probability_min).AddFloat(repeat_probability_max);
    buffer.AddFloat(return_probability_min).AddFloat(return_probability_max);
    buffer.AddInt32(contour_mode).AddInt32(start_degree_mask);
    buffer.AddInt32(lowest_note).AddInt32(highest_note).AddInt32(lowest_step).AddInt32(highest_step);
    buffer.AddInt32(note_length_limit).AddFloat(velocity);
    for (int32 value : reserved)
        buffer.AddInt32(value);
    // The generator's present state, so settings read back continue the same sequence of draws.
    writeSeed(buffer, random);
    time_signature.Write(buffer);
    buffer.AddInt32(melody_motive_count).AddInt32(rhythm_motive_count).AddInt32(scale_size).AddInt32(sixteenths);
    writeFloats(buffer, degree_weights);
    writeFloats(buffer, up_leap_weights);
    writeFloats(buffer, down_leap_weights);
    buffer.AddFloat(shift_chance).AddFloat(transpose_chance).AddFloat(retrograde_chance);
    buffer.AddFloat(inversion_chance).AddFloat(stretch_chance).AddFloat(ending_rest_chance);
    buffer.AddFloat(ending_hold_chance);
    for (int32 index : kFirstChances)
        buffer.AddFloat(variation_chances[index]);
    for (int32 index : kLaterChances)
        buffer.AddFloat(variation_chances[index]);
    buffer.AddFloat(variation_chances[kChanceOfKind400]);

    buffer.AddInt32(motives.Count());
    for (const Motive* motive : motives) {
        // The reader expects three records for every motive, so missing notes are written as an
        // empty list. Such a motive comes back with an empty list instead of null.
        if (motive->notes != nullptr)
            motive->notes->Write(buffer);
        else
            NoteList(0).Write(buffer);
        motive->rhythm_options.Write(buffer);
        motive->melody_options.Write(buffer);
    }
    buffer.AddInt32(segments.Count());
    for (const MelodySegment* segment : segments)
        writeSegment(buffer, *segment);
    buffer.AddFloat(velocity_randomness);
    writeSeed(buffer, velocity_seed);
    buffer.AddUInt16(0);
}

status_t MelodyEditorSettings::Read(PBuffer& buffer)
{
    const int32 version = ReadRecordVersion(buffer, kRecordTag, 1, kRecordVersion);
    if (version < 0)
        return P_ERROR;
    // Read into a copy, taken over only when the whole record is accepted.
    MelodyEditorSettings read(Unseeded{});
    // Has to precede readFields: what an older record lacks then keeps this object's present
    // value. A version 2 record leaves the weights and chances alone, a version 5 record the
    // velocity randomness and its seed.
    read.copyStoredFields(*this);
    read.readFields(buffer, version);
    // The motives lie before the segments in the buffer, and the left-to-right evaluation keeps
    // that order. On failure only the local copy is dropped.
    if (read.readMotives(buffer) != P_OK || read.readSegments(buffer, version) != P_OK)
        return P_ERROR;
    if (version >= 6) {
        buffer.ReadFloat(read.velocity_randomness);
        readSeed(buffer, version, read.velocity_seed);
        // A record that ends right after the seed is accepted too; the closing value is read past
        // and not checked.
        if (buffer.Position() < buffer.Size()) {
            uint16 closing = 0;
            buffer.ReadUInt16(closing);
        }
    }
    takeOver(read);
    return P_OK;
}

void MelodyEditorSettings::readFields(PBuffer& buffer, int32 version)
{
    buffer.ReadInt32(rhythm_feel).ReadFloat(density_min).ReadFloat(density_max).ReadInt32(rhythm_mode);
    buffer.ReadFloat(stress_weight).ReadInt32(octave_offset);
    buffer.ReadFloat(step_probability_min).ReadFloat(step_probability_max);
    buffer.ReadFloat(repeat_probability_min).ReadFloat(repeat_probability_max);
    buffer.ReadFloat(return_probability_min).ReadFloat(return_probability_max);
    buffer.ReadInt32(contour_mode).ReadInt32(start_degree_mask);
    buffer.ReadInt32(lowest_note).ReadInt32(highest_note).ReadInt32(lowest_step).ReadInt32(highest_step);
    buffer.ReadInt32(note_length_limit).ReadFloat(velocity);
    for (int32& value : reserved)
        buffer.ReadInt32(value);
    readSeed(buffer, version, random);
    // A word without the signature's mark leaves the signature as it was.
    time_signature.Read(buffer);
    buffer.ReadInt32(melody_motive_count).ReadInt32(rhythm_motive_count).ReadInt32(scale_size);
    buffer.ReadInt32(sixteenths);
    // The motives follow directly in versions 1 and 2, so reading on here would take their bytes
    // for weights.
    if (version < 3)
        return;
    readFloats(buffer, degree_weights);
    readFloats(buffer, up_leap_weights);
    readFloats(buffer, down_leap_weights);
    buffer.ReadFloat(shift_chance).ReadFloat(transpose_chance).ReadFloat(retrograde_chance);
    buffer.ReadFloat(inversion_chance).ReadFloat(stretch_chance).ReadFloat(ending_rest_chance);
    buffer.ReadFloat(ending_hold_chance);
    for (int32 index : kFirstChances)
        buffer.ReadFloat(variation_chances[index]);
    for (int32 index : kLaterChances)
        buffer.ReadFloat(variation_chances[index]);
    // In versions 3 and 4 the chance at index 3 keeps the value copied before reading.
    if (version >= 5)
        buffer.ReadFloat(variation_chances[kChanceOfKind400]);
}

status_t MelodyEditorSettings::readMotives(PBuffer& buffer)
{
    int32 count = 0;
    buffer.ReadInt32(count);
    if (count > kMaxMotives)
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        auto* motive = new Motive(new NoteList(0));
        // Added before its records are read, so the list already owns the motive when one of them
        // fails.
        motives.Add(motive);
        if (motive->notes->Read(buffer) != P_OK || motive->rhythm_options.Read(buffer) != P_OK
            || motive->melody_options.Read(buffer) != P_OK)
            return P_ERROR;
    }
    return P_OK;
}

status_t MelodyEditorSettings::readSegments(PBuffer& buffer, int32 version)
{
    int32 count = 0;
    buffer.ReadInt32(count);
    // The same guard as for the variations: 200 bytes left allow 200 / 56 = 3 segments.
    if (count > buffer.Remaining() / kSmallestSegmentBytes)
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        auto* segment = new MelodySegment;
        segments.Add(segment);
        if (readSegment(buffer, version, *segment) != P_OK)
            return P_ERROR;
    }
    return P_OK;
}

void MelodyEditorSettings::takeOver(MelodyEditorSettings& read)
{
    // Emptying the list deletes its segments, so the pointer is cleared first; one that is not in
    // the list stays as it is.
    if (segments.HasItem(current_segment))
        current_segment = nullptr;
    segments.MakeEmpty();
    motives.MakeEmpty();
    for (MelodySegment* segment : read.segments)
        segments.Add(segment);
    for (Motive* motive : read.motives)
        motives.Add(motive);
    // The read lists no longer own what moved here.
    read.segments.SetOwns(false);
    // Both lists must give up ownership before they are emptied. Otherwise MakeEmpty would delete
    // the very objects this object has just taken.
    read.motives.SetOwns(false);
    read.segments.MakeEmpty();
    read.motives.MakeEmpty();
    // Leaves alone what the record does not hold, such as the repeat scheme and the global chords.
    copyStoredFields(read);
}
