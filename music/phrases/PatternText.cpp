// Reading and writing note-pattern text, and the operations on the allowed-note arrays that
// generators parse from it.
#include "music/phrases/PatternText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "music/chords/BasicChord.h"
#include "music/chords/ChordNames.h"
#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"
#include "music/phrases/NoteRendering.h"

namespace {

// Parses pattern text into phrase note events in one pass from left to right, and formats events
// back into the same notation. The read helpers take the position by reference and leave it behind
// what they used, so their call order is the order of the text; the helpers ending in "At" just
// look ahead. FromString repeats readItem, which picks the kind from the first characters and
// passes chord, scale and bass items on to readModifiers. The array operations work on finished
// events, and SortAllowedNotes uses note_rendered as its sort key.
constexpr uint32 kChordItem = NOTE_CHORD | NOTE_FROM_TOP;

// Out-of-range numbers stop at the ends instead of wrapping: 200 becomes 127, not -56.
int8 clampToByte(int64 value)
{
    return int8(std::clamp<int64>(value, -128, 127));
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

// The decimal digits at the position, consumed; a run too long for 32 bits saturates.
int64 readDigits(const char*& at)
{
    int64 value = 0;
    while (IsAsciiDigit(*at)) {
        // The cap is applied after each digit, so the multiplication cannot overflow 64 bits, and
        // a capped value is still far beyond a byte for clampToByte.
        value = std::min<int64>(value * 10 + (*at - '0'), int64(1) << 40);
        ++at;
    }
    return value;
}

// A roman numeral's value (0 for a run of numeral letters that names none), every numeral
// letter consumed.
int32 readRoman(const char*& at)
{
    const int32 value = ParseRomanNumeral(at);
    while (IsRomanNumeralChar(*at))
        ++at;
    return value;
}

bool signedRomanAt(const char* at)
{
    // The second character is read only after a sign matched, so the look ahead never passes the
    // terminating zero.
    return isSign(at[0]) && IsRomanNumeralChar(at[1]);
}

bool signedNumberAt(const char* at)
{
    return isSign(at[0]) && IsAsciiDigit(at[1]);
}

int64 readSigned(const char*& at)
{
    // The first character is consumed whatever it is, so callers must have checked for a sign with
    // signedNumberAt.
    const bool negative = *at++ == '-';
    const int64 value = readDigits(at);
    return negative ? -value : value;
}

int32 readSignedRoman(const char*& at)
{
    const bool negative = *at++ == '-';
    const int32 value = readRoman(at);
    return negative ? -value : value;
}

bool octaveWordAt(const char* at)
{
    return std::strncmp(at, "oct", 3) == 0 || std::strncmp(at, "OCT", 3) == 0;
}

// The steps, octave and semitone modifiers after a chord, scale or bass item.
void readModifiers(const char*& at, PhraseNoteEvent& event)
{
    // A numeral after the sign means scale steps and a digit means semitones, unless "oct" follows
    // the number. "+1oct+II-3" gives oct 1, steps 2 and semi -3.
    if (signedRomanAt(at)) {
        event.steps = clampToByte(readSignedRoman(at));
        if (signedNumberAt(at))
            event.semi = clampToByte(readSigned(at));
        return;
    }
    if (!signedNumberAt(at))
        return;
    const int64 value = readSigned(at);
    if (!octaveWordAt(at)) {
        event.semi = clampToByte(value);
        return;
    }
    at += 3;
    event.oct = clampToByte(value);
    if (signedRomanAt(at))
        event.steps = clampToByte(readSignedRoman(at));
    if (signedNumberAt(at))
        event.semi = clampToByte(readSigned(at));
}

void skipOneComma(const char*& at)
{
    if (*at == ',')
        ++at;
}

PhraseNoteEvent patternEvent(uint32 flags, int64 noteIndex)
{
    PhraseNoteEvent event;
    event.flags = flags;
    event.note_index = clampToByte(noteIndex);
    return event;
}

// Reads the item at the position into the event; false, with one character consumed, when
// none starts there.
bool readItem(const char*& at, PhraseNoteEvent& event)
{
    // The parenthesis counts only together with the '#'; a lone '(' falls through and is skipped.
    const bool parenthesised = at[0] == '(' && at[1] == '#';
    if (at[0] == '#' || parenthesised) {
        at += parenthesised ? 2 : 1;
        int64 number = 0;
        if (signedNumberAt(at))
            number = readSigned(at);
        else
            number = readDigits(at);
        if (*at == ')')
            ++at;
        // The text counts from 1 and the event from 0, but top-counted numbers stay as they are:
        // "#3" becomes index 2 and "#-1" stays -1.
        event = patternEvent(kChordItem | (parenthesised ? NOTE_NO_WRAP : 0), number >= 0 ? number - 1 : number);
    } else if ((at[0] == 'B' || at[0] == 'b') && !IsAsciiDigit(at[1])) {
        // A B directly before a digit does not get here; it is left to the branches below.
        ++at;
        event = patternEvent(NOTE_BASS, -1);
    } else if (IsRomanNumeralChar(at[0])) {
        // Tested before the note letters, so a letter that counts as a roman numeral is never read
        // as a note.
        event = patternEvent(NOTE_SCALE, readRoman(at) - 1);
    } else if (IsNoteLetter(at[0])) {
        // The pitch is taken while the position is still on the letter; the accidental and digits
        // behind it are stepped over afterwards.
        event = patternEvent(NOTE_ABSOLUTE, NoteLetterToPitch(at));
        ++at;
        if (*at == '#' || *at == 'b')
            ++at;
        // The digits are consumed but their value is dropped, so an octave number does not change
        // the note index.
        readDigits(at);
        skipOneComma(at);
        return true;
    } else {
        // Moving on even without an item is what lets the loop in FromString reach the end of the
        // text.
        ++at;
        return false;
    }
    readModifiers(at, event);
    skipOneComma(at);
    return true;
}

void appendRomanSteps(PString& text, int32 steps)
{
    if (steps == 0)
        return;
    // Steps beyond the numeral table are written as its last numeral, which keeps the index inside
    // the table.
    const int32 magnitude = std::min(steps < 0 ? -steps : steps, kRomanNumeralCount);
    text.AppendString(PString::Format("%c%s", steps < 0 ? '-' : '+', GetRomanNumerals()[magnitude - 1]));
}

void appendModifiers(PString& text, const PhraseNoteEvent& event)
{
    // Octave, steps, semitones is the order readModifiers expects; another order would not read
    // back.
    if (event.oct != 0)
        text.AppendString(PString::Format("%+doct", int32(event.oct)));
    appendRomanSteps(text, event.steps);
    if (event.semi != 0)
        text.AppendString(PString::Format("%+d", int32(event.semi)));
}

const char* romanOf(int32 value)
{
    return GetRomanNumerals()[std::clamp(value, 1, kRomanNumeralCount) - 1];
}

} // namespace

void FromString(TArray<PhraseNoteEvent>& events, const PString& text)
{
    events = TArray<PhraseNoteEvent>();
    events.SetCapacity(16);
    const char* at = text.String();
    while (at != nullptr && *at != 0) {
        PhraseNoteEvent event;
        if (readItem(at, event))
            events.Add(std::move(event));
    }
    // Null, empty or wholly unreadable text ends here, so callers always get at least one item.
    if (events.IsEmpty())
        events.Add(patternEvent(kChordItem, 0));
}

PString EventToPatternText(const PhraseNoteEvent& event)
{
    const int32 index = event.note_index;
    PString text;
    if ((event.flags & NOTE_CHORD) != 0) {
        // Reverses the shift made by readItem: index 2 is shown as 3, and -1 stays -1.
        const int32 shown = index >= 0 ? index + 1 : index;
        text = PString::Format((event.flags & NOTE_NO_WRAP) != 0 ? "(#%d)" : "#%d", shown);
    } else if ((event.flags & NOTE_SCALE) != 0) {
        text = index >= 0 ? PString(romanOf(index + 1)) : PString::Format("-%s", romanOf(1 - index));
    } else if ((event.flags & NOTE_BASS) != 0) {
        text = "B";
    } else if ((event.flags & NOTE_ABSOLUTE) != 0) {
        // Sharps, as without a scale: a flat's 'b' would read back as the bass.
        GetNoteName(text, index, true, nullptr, false);
        return text;
    } else {
        return text;
    }
    appendModifiers(text, event);
    return text;
}

PString NotesToPatternText(const TArray<PhraseNoteEvent>& events)
{
    PString text;
    for (int32 i = 0; i < events.Count(); ++i) {
        if (i > 0)
            text.Append(",");
        text.AppendString(EventToPatternText(events[i]));
    }
    return text;
}

void RemoveChordNotesBeyond(TArray<PhraseNoteEvent>& events, int32 chordSize)
{
    // Walks backwards so that a removal does not shift entries still to be visited.
    for (int32 i = events.Count() - 1; i >= 0; --i) {
        const PhraseNoteEvent& event = events[i];
        if ((event.flags & NOTE_CHORD) == 0)
            continue;
        const int32 index = event.note_index;
        // For a chord of 3, indices 0 to 2 and -1 to -3 stay, while 3 and -4 go.
        if (index >= chordSize || (index < 0 && index < -chordSize))
            events.RemoveAt(i);
    }
}

void SortAllowedNotes(TArray<PhraseNoteEvent>& events, const BasicChord* chord, const Scale* scale)
{
    for (int32 i = events.Count() - 1; i >= 0; --i) {
        if ((events[i].flags & NOTE_EXCLUDED) != 0)
            events.RemoveAt(i);
    }
    // Rendering recomputes the chord's notes, so it works on a copy and the caller's chord stays
    // unchanged.
    BasicChord chordCopy;
    if (chord != nullptr)
        chordCopy = *chord;
    for (PhraseNoteEvent& event : events) {
        // Without NOTE_NO_WRAP a note beyond the chord still renders to a pitch to sort by.
        // Restoring the flags also undoes the NOTE_WRAPPED change made by rendering.
        const uint32 flags = event.flags;
        event.flags &= ~NOTE_NO_WRAP;
        event.note_rendered
            = RenderPhraseNotes(event, chord != nullptr ? &chordCopy : nullptr, scale, false, false, 0, 0, true);
        event.flags = flags;
    }
    // The sort is not stable: events with the same rendered note may change their relative order.
    std::sort(events.begin(), events.end(), [](const PhraseNoteEvent& a, const PhraseNoteEvent& b) {
        return a.note_rendered < b.note_rendered;
    });
}

PString FormatNoteLength(int32 ticks)
{
    // The coarsest unit that divides the length exactly wins: 768 gives "3/4", 320 gives "5/16".
    if (ticks % 256 == 0)
        return PString::Format("%d/4", ticks / 256);
    if (ticks % 128 == 0)
        return PString::Format("%d/8", ticks / 128);
    if (ticks % 64 == 0)
        return PString::Format("%d/16", ticks / 64);
    // Whole quarters come first, then the rest in the largest unit that fits: 300 leaves 44, which
    // is 11 * 4, so "1/4+11/256". A length of 32 gives "0/4+1/32".
    const int32 rest = ticks % 256;
    PString text = PString::Format("%d/4", ticks / 256);
    if (rest % 32 == 0)
        text.AppendString(PString::Format("+%d/32", rest / 32));
    else if (rest % 16 == 0)
        text.AppendString(PString::Format("+%d/64", rest / 16));
    else if (rest % 8 == 0)
        text.AppendString(PString::Format("+%d/128", rest / 8));
    else if (rest % 4 == 0)
        text.AppendString(PString::Format("+%d/256", rest / 4));
    else if (rest % 2 != 0)
        text.AppendString(PString::Format("+%d/1024", rest));
    else
        text.AppendString(PString::Format("+%d/512", rest / 2));
    return text;
}
