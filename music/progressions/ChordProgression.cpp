// ChordProgression: copying, editing, timing, lookup by position, harmony, texts and
// comparison.
#include "music/progressions/ChordProgression.h"

#include <string>
#include <vector>

#include "draw/RichText.h"
#include "music/chords/Scale.h"

namespace {

// The length of the longest start of the text that is at most limit bytes and ends on a
// whole UTF-8 character (continuation bytes are 10xxxxxx).
int32 wholeCharacterCut(const char* text, int32 length, int32 limit)
{
    if (length <= limit)
        return length;
    int32 cut = limit;
    // text[cut] is the first byte left out. If it is a continuation byte, the cut would split a
    // character, so it moves back to that character's lead byte. With limit 250 and a three-byte
    // character at 249 to 251, the cut ends at 249 and the whole character goes.
    while (cut > 0 && (uint8(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// Tick sums wrap around as the stored 32-bit values do, instead of overflowing: lengths come
// from files.
int32 wrappingSum(int32 a, int32 b)
{
    return int32(uint32(a) + uint32(b));
}

int32 wrappingDifference(int32 a, int32 b)
{
    return int32(uint32(a) - uint32(b));
}

// Only the lookup by position uses this span. UpdateStarts adds the raw length, so after an unset
// chord the stored starts and the looked-up spans differ: lengths 0 and 480 store starts 0 and 0,
// while the lookup puts the second chord at 512.
int32 spanOf(const BasicChord* chord)
{
    return chord->length != 0 ? chord->length : ChordProgression::kUnsetLengthTicks;
}

} // namespace

ChordProgression::ChordProgression(const ChordProgression* other)
{
    Assign(other);
}

ChordProgression::ChordProgression(const PString& text, char separator)
{
    TArray<PString> pieces;
    text.SplitInto(pieces, separator);
    for (const PString& piece : pieces) {
        const BasicChord chord(piece.String());
        InsertChord(&chord, -1);
    }
}

ChordProgression& ChordProgression::Assign(const ChordProgression* other)
{
    // Without this return, emptying the row would destroy the chords about to be copied.
    if (other == this)
        return *this;
    fChords.MakeEmpty();
    // With null the chords are gone but the name stays.
    if (other != nullptr) {
        fName = other->fName;
        for (const BasicChord* chord : other->fChords)
            InsertChord(chord, -1);
    }
    return *this;
}

void ChordProgression::CopyFrom(const ChordProgression* source, bool keepLengths)
{
    if (source == this)
        return;
    // The lengths must be saved before MakeEmpty, which drops the chords that hold them.
    std::vector<int32> lengths;
    if (keepLengths) {
        for (const BasicChord* chord : fChords)
            lengths.push_back(chord->length);
    }
    fChords.MakeEmpty();
    if (source == nullptr)
        return;
    fName = source->fName;
    for (const BasicChord* chord : source->fChords) {
        auto* copy = new BasicChord(*chord);
        if (keepLengths) {
            const size_t index = size_t(fChords.Count());
            // The count of copies made so far is the place of this one. Former lengths 480 and 240
            // laid on four chords give 480, 240, 240, 240.
            copy->length = lengths.empty() ? 0 : lengths[index < lengths.size() ? index : lengths.size() - 1];
        }
        fChords.Add(copy);
    }
}

void ChordProgression::SetChords(const TArray<BasicChord>& chords)
{
    fChords.MakeEmpty();
    for (const BasicChord& chord : chords)
        InsertChord(&chord, -1);
}

void ChordProgression::AppendCopiesTo(TList<BasicChord*>& list) const
{
    for (const BasicChord* chord : fChords)
        list.Add(new BasicChord(*chord));
}

void ChordProgression::SetName(const char* text)
{
    if (text == nullptr)
        return;
    const int32 length = int32(std::char_traits<char>::length(text));
    fName.SetChars(text, wholeCharacterCut(text, length, kMaxNameBytes));
}

// The pointer is to the row's own chord, not a copy: changes through it change the progression,
// and it must not be used after that chord is removed or the row is emptied.
BasicChord* ChordProgression::GetChord(int32 index) const
{
    return index >= 0 && index < fChords.Count() ? fChords.ItemAt(index) : nullptr;
}

BasicChord* ChordProgression::GetChordAt(int32 tick) const
{
    if (fChords.IsEmpty())
        return nullptr;
    const int32 index = IndexOfChordAt(tick);
    if (index >= 0)
        return fChords.ItemAt(index);
    // The index is -1 on both sides of the row, so the sign of the tick chooses the end.
    return tick < 0 ? fChords.First() : fChords.Last();
}

int32 ChordProgression::IndexOfChordAt(int32 tick) const
{
    // 64 bits wide, so large lengths add up without wrapping, unlike the stored starts.
    int64 start = 0;
    for (int32 i = 0; i < fChords.Count(); ++i) {
        const int64 end = start + spanOf(fChords.ItemAt(i));
        // Spans include their start and exclude their end. Lengths 480, 0, 480 cover 0 to 479, 480
        // to 991 and 992 to 1471, so tick 480 belongs to the second chord.
        if (tick >= start && tick < end)
            return i;
        start = end;
    }
    return -1;
}

void ChordProgression::InsertChord(const BasicChord* chord, int32 index)
{
    if (chord != nullptr)
        fChords.AddItem(new BasicChord(*chord), index);
}

// The start does not decide the place in the row, and a later UpdateStarts overwrites it.
void ChordProgression::AddChord(const BasicChord* chord, int32 start, int32 length)
{
    if (chord == nullptr)
        return;
    auto* copy = new BasicChord(*chord);
    copy->position = start;
    copy->length = length;
    fChords.Add(copy);
}

void ChordProgression::RemoveChordAt(int32 index)
{
    fChords.RemoveItemAt(index);
}

int32 ChordProgression::UpdateStarts()
{
    int32 total = 0;
    for (BasicChord* chord : fChords) {
        chord->position = total;
        total = wrappingSum(total, chord->length);
    }
    return total;
}

void ChordProgression::ShiftStarts(int32 delta)
{
    for (BasicChord* chord : fChords)
        chord->position = wrappingSum(chord->position, delta);
}

void ChordProgression::ClearStarts()
{
    for (BasicChord* chord : fChords)
        chord->position = 0;
}

// Needs valid starts in row order: 0, 480, 960 give the first two chords 480 each, while starts
// all cleared give them 0. The last chord has no successor and keeps its length; a row of none or
// one is unchanged.
void ChordProgression::LengthsFromStarts()
{
    for (int32 i = 0; i + 1 < fChords.Count(); ++i)
        fChords.ItemAt(i)->length = wrappingDifference(fChords.ItemAt(i + 1)->position, fChords.ItemAt(i)->position);
}

void ChordProgression::FitToLength(int32 length)
{
    if (fChords.IsEmpty())
        return;
    // Called for its side effect as well: last->position below must be fresh. Lengths 480, 480
    // fitted to 1200 stretch the last to 720.
    if (UpdateStarts() < length) {
        BasicChord* last = fChords.Last();
        last->length = wrappingDifference(length, last->position);
    }
    // Each pass drops a chord or sets the last so that the total equals the length, so the loop
    // ends. Lengths 480, 480, 480 fitted to 600: the third starts at 960 and goes, then the
    // second, starting at 480, is cut to 120.
    while (true) {
        const int32 total = UpdateStarts();
        if (total <= length)
            return;
        BasicChord* last = fChords.Last();
        // One chord is kept even for a length of 0; it then gets length 0, which the lookups read
        // as unset.
        if (last->position >= length && fChords.Count() > 1)
            fChords.RemoveItemAt(fChords.Count() - 1);
        else
            last->length = wrappingDifference(length, last->position);
    }
}

void ChordProgression::ResolveDegrees(const Scale* scale)
{
    for (BasicChord* chord : fChords)
        chord->ResolveDegree(scale, false);
}

void ChordProgression::ConvertToScaleDegrees(const Scale* scale)
{
    for (BasicChord* chord : fChords)
        chord->ConvertToScaleDegrees(scale, false);
}

PString* ChordProgression::GetChordNamesText(PString* out, int32 namingOptions, const Scale* scale)
{
    std::string text;
    // A longer row stops after the limit with no sign in the text that chords were left out.
    for (int32 i = 0; i < fChords.Count() && i < kMaxNamedChords; ++i) {
        PString name;
        fChords.ItemAt(i)->GetName(name, namingOptions, scale, true, false);
        if (i > 0)
            text += " - ";
        text += name.String();
    }
    *out = PString(text);
    return out;
}

PString* ChordProgression::GetChordNamesMarkup(PString* out)
{
    std::string text;
    // Unlike the two plain texts, this one has no limit on the number of chords.
    for (int32 i = 0; i < fChords.Count(); ++i) {
        RichText markup;
        fChords.ItemAt(i)->FormatNameMarkup(markup, 15, nullptr, true, false, false, 1.0f);
        if (i > 0)
            text += " - ";
        text += markup.Text();
    }
    *out = PString(text);
    return out;
}

PString* ChordProgression::DumpText(PString* out)
{
    // A major scale made here names the chords, so the dump does not depend on a caller's scale.
    Scale major;
    major.SetMajor();
    std::string text;
    for (int32 i = 0; i < fChords.Count() && i < kMaxNamedChords; ++i) {
        BasicChord* chord = fChords.ItemAt(i);
        PString name;
        chord->GetName(name, 0, &major, true, false);
        PString dump;
        chord->Dump(dump);
        if (i > 0)
            text += " ";
        text += name.String();
        // Both numbers are hexadecimal: start 480 and length 240 print as [@0x1E0 l=F0]. Negative
        // values show as their unsigned 32-bit pattern.
        text += PString::Format("[@0x%X l=%X] ", uint32(chord->position), uint32(chord->length)).String();
        text += dump.String();
    }
    *out = PString(text);
    return out;
}

bool ChordProgression::operator==(const ChordProgression& other) const
{
    // Equal counts make every index below valid in both rows.
    if (fChords.Count() != other.fChords.Count())
        return false;
    for (int32 i = 0; i < fChords.Count(); ++i) {
        const BasicChord* mine = fChords.ItemAt(i);
        const BasicChord* theirs = other.fChords.ItemAt(i);
        // Lengths are compared as stored, so an unset 0 differs from 512 although the lookups
        // treat them alike.
        if (!mine->IsSameWithVoicing(theirs) || mine->length != theirs->length)
            return false;
    }
    return true;
}
