// BasicChord: formatting a chord's name (root or degree, then the type's short name, the bass
// and the voicing), its short display name, its interval and note lists.
#include <cstring>
#include <string>

#include "draw/RichText.h"
#include "core/TArray.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordNames.h"
#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"
#include "music/chords/Voicing.h"

namespace {

// Indexed by degree 0..11, so the first degree is 0 and gives "I". All four degree tables hold
// twelve entries, because their readers reduce the degree modulo 12.
constexpr const char* kUpperNumerals[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
constexpr const char* kLowerNumerals[12] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"};
// From index 7 on there is no function symbol, only the numeral behind "!". The minor table
// differs in the letter case of the entries at 1, 2 and 5.
constexpr const char* kFunctionsMajor[12] = {"T", "Sp", "Dp", "S", "D", "Tp", "D/7", "!VIII", "!IX", "!X", "!XI", "!XII"};
constexpr const char* kFunctionsMinor[12] = {"T", "sP", "dP", "S", "D", "tP", "D/7", "!VIII", "!IX", "!X", "!XI", "!XII"};
// The index is the distance in semitones from the chord's first note, up to 22, so 3 gives "b3"
// and 15 gives "#9". The table below must keep the same order, since ChordIntervalName reads
// either one with the same index.
constexpr const char* kChordIntervals[23] = {"R", "b2", "2", "b3", "3", "4", "b5", "5", "#5", "6", "b7", "7", "8",
    "b9", "9", "#9", "b11", "11", "#11", "12", "b13", "13", "#13"};
constexpr const char* kChordIntervalsSigns[23] = {"R", "♭2", "2", "♭3", "3", "4", "♭5", "5", "♯5", "6", "♭7", "7",
    "8", "♭9", "9", "♯9", "♭11", "11", "♯11", "12", "♭13", "13", "♯13"};
constexpr const char kDiminishedSign[] = "\xE2\x97\xA6";   // U+25E6
constexpr const char kHalfDiminishedSign[] = "\xC3\xB8"; // U+00F8

// The list is separated by commas. Without a comma, find returns npos and the whole text is taken;
// an empty list gives an empty name.
std::string firstShortName(const PString& shortNames)
{
    const std::string all = shortNames.String();
    return all.substr(0, all.find(','));
}

// Compares the notes one by one in their stored order, so the same pitch classes in another order
// or octave do not match. The count is compared first, which keeps the loop within both lists.
bool notesAre(const BasicChord& chord, std::initializer_list<int32> expected)
{
    if (chord.noteCount != int32(expected.size()))
        return false;
    int32 i = 0;
    for (int32 note : expected) {
        if (chord.notes[i++] != note)
            return false;
    }
    return true;
}

// A short name without its minor mark (the numeral's case shows it): a leading "m", or "min",
// unless it begins with "maj".
std::string withoutMinorM(const std::string& shortName)
{
    // Must come before the test for "m", which would turn "maj7" into "aj7". Likewise "min" is
    // tested before "m", so that "min7" becomes "7" and not "in7".
    if (shortName.rfind("maj", 0) == 0)
        return shortName;
    if (shortName.rfind("min", 0) == 0)
        return shortName.substr(3);
    if (!shortName.empty() && shortName[0] == 'm')
        return shortName.substr(1);
    return shortName;
}

// The third is given in semitones, 3 for minor and 4 for major; the fifth, 7 semitones above the
// root, is required in both cases.
bool scaleHasTriadOnRoot(const Scale& scale, int32 third)
{
    return scale.Contains(scale.GetRoot() + third) && scale.Contains(scale.GetRoot() + 7);
}

// A scale that holds both thirds counts as major, and so does one without the fifth, as neither
// triad is found there.
bool minorKey(const Scale& scale)
{
    return scaleHasTriadOnRoot(scale, 3) && !scaleHasTriadOnRoot(scale, 4);
}

// Replaces every "#" and "b", whatever they mean in the text, so it may only see text in which "b"
// stands for a flat. Bytes of UTF-8 sequences are 0x80 or above and pass unchanged.
std::string replaceSigns(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '#')
            result += "♯";
        else if (c == 'b')
            result += "♭";
        else
            result += c;
    }
    return result;
}

// Cut to the buffer's room without splitting a UTF-8 sequence.
std::string fitted(const std::string& text, int32 size)
{
    // Strictly less, because one byte of the buffer belongs to the terminating zero. The size must
    // be at least 1.
    if (int32(text.size()) < size)
        return text;
    // Steps back while the first byte to be dropped is a continuation byte. With size 4 and "ab♯"
    // (5 bytes), cut starts at 3, inside the sign, and moves to 2, which leaves "ab".
    int32 cut = size - 1;
    while (cut > 0 && (uint8(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// Copies the text, cut to fit, with its terminating zero.
void copyFitted(char* buffer, int32 size, const std::string& text)
{
    const std::string cut = fitted(text, size);
    std::memcpy(buffer, cut.c_str(), cut.size() + 1);
}

std::string noteName(int32 pitch, bool withOctave, const Scale* scale, bool signs)
{
    PString name;
    GetNoteName(name, pitch, withOctave, scale, signs);
    return name.String();
}

// Treats a scale without notes like no scale at all, so that the formatting code has to test for
// null only.
const Scale* usable(const Scale* scale)
{
    return scale != nullptr && scale->CountNotes() > 0 ? scale : nullptr;
}

std::string escaped(const std::string& text, bool escape)
{
    // The std::string copies the escaped text before the temporary that Escape returned is
    // destroyed.
    return escape ? std::string(RichText::Escape(text.c_str()).String()) : text;
}

} // namespace

const char* RomanNumeralOfDegree(int32 degree, bool lowerCase)
{
    const int32 index = PositiveModulo(degree, 12);
    return lowerCase ? kLowerNumerals[index] : kUpperNumerals[index];
}

const char* FunctionSymbolOfDegree(int32 degree, bool minor)
{
    return (minor ? kFunctionsMinor : kFunctionsMajor)[PositiveModulo(degree, 12)];
}

// The musical signs need both the caller's flag and the global NoteNameSignsEnabled. Distances
// outside the table give "?" instead of an out-of-range read.
const char* ChordIntervalName(int32 semitones, bool signs)
{
    if (semitones < 0 || semitones > 22)
        return "?";
    return signs && NoteNameSignsEnabled != 0 ? kChordIntervalsSigns[semitones] : kChordIntervals[semitones];
}

// The common worker of FormatName and FormatNameMarkup. It joins root, type name, bass and voicing
// in a string of any length and cuts once, at the copy into the buffer. It is not const, because
// modes 2 and 3 record in scaleFitFlags how well the scale suits the chord.
void BasicChord::formatInto(char* buffer, int32 size, int32 mode, const Scale* scale, bool withBass, bool withOctave,
    bool signs, bool withVoicing, bool escapeNames)
{
    // The low four bits choose the form: 0 note names, 1 and 15 upper-case numerals, 2 numerals
    // whose case shows the triad, 3 function symbols, and 4 to 14 no root for a scale-relative
    // chord. Higher bits are options, such as 0x400 in FormatShortName.
    const int32 kindOfName = mode & 15;
    const bool useSigns = signs && NoteNameSignsEnabled != 0;
    scale = usable(scale);
    std::string text;
    if (noteCount == 0) {
        text = escaped(firstShortName(shortNames), escapeNames);
        copyFitted(buffer, size, text);
        return;
    }
    // A chord with an absolute root is turned into degrees on a copy, so the chord itself keeps
    // its root. The recursion goes one level deep, since it is entered only when the copy is
    // scale-relative. If the conversion fails, the code below names the chord by its note.
    if (!scaleRelative && kindOfName != 0 && kindOfName != 15 && scale != nullptr) {
        BasicChord converted;
        converted = *this;
        converted.ConvertToScaleDegrees(scale, false);
        if (converted.scaleRelative) {
            converted.formatInto(buffer, size, mode, scale, withBass, withOctave, signs, withVoicing, escapeNames);
            // The nested call set the flags on the copy; callers look for them on this chord.
            scaleFitFlags = converted.scaleFitFlags;
            return;
        }
    }
    const std::string shortName = escaped(firstShortName(shortNames), escapeNames);
    // A scale-relative chord without a scale names its degree as in mode 1 where its mode
    // needs the scale's notes.
    const int32 relativeMode = scale == nullptr && (kindOfName == 0 || kindOfName == 3) ? 1 : kindOfName;
    if (!scaleRelative) {
        // A negative octave means that none is set. Otherwise octave 4 with root 2 gives pitch 4 *
        // 12 + 2 = 50.
        const bool octaveShown = withOctave && octave >= 0;
        text = noteName(octaveShown ? octave * 12 + PitchClassOf(root) : root, octaveShown, scale, useSigns) + shortName;
    } else if (relativeMode == 0) {
        // The scale cannot be null here, as mode 0 without one was changed to 1. In C major,
        // degree 4 with alteration -1 gives 0 + 7 - 1 = 6.
        text = noteName(scale->GetRoot() + scale->IntervalAtDegree(root) + rootAlteration, false, scale, useSigns)
            + shortName;
    } else if (relativeMode == 1 || relativeMode == 15) {
        text = std::string(AlterationSigns(rootAlteration, false)) + RomanNumeralOfDegree(root, false) + shortName;
    } else if (relativeMode == 2 || relativeMode == 3) {
        if (scale != nullptr) {
            // Clears just these three bits, so that the verdict on an earlier scale does not
            // linger while other flags survive. Without a scale the old flags stay.
            scaleFitFlags &= ~(kScaleNotSevenNotes | kNoteOutsideScale | kScaleWithoutTriadOnRoot);
            if (!scale->IsSevenNote())
                scaleFitFlags |= kScaleNotSevenNotes;
            if (!scale->ContainsAllChordNotes(this))
                scaleFitFlags |= kNoteOutsideScale;
            if (relativeMode == 3 && !scaleHasTriadOnRoot(*scale, 3) && !scaleHasTriadOnRoot(*scale, 4))
                scaleFitFlags |= kScaleWithoutTriadOnRoot;
        }
        if (relativeMode == 3) {
            text = FunctionSymbolOfDegree(root, minorKey(*scale)) + shortName;
        } else {
            text = AlterationSigns(rootAlteration, false);
            const uint8 triad = GetTriadKind();
            // A triad that is none of the four known kinds also gets the lower-case numeral, but
            // keeps its full short name below.
            const bool upper = triad == kTriadMajor || triad == kTriadAugmented;
            text += RomanNumeralOfDegree(root, !upper);
            // Exact note lists get a fixed suffix, other chords their short name, without the
            // minor mark where the numeral's case already shows it. On degree 1, {0, 3, 7} gives
            // "ii" and a chord named "m7" gives "ii7"; {0, 3, 6, 10} on degree 6 gives "viiø7".
            if (triad == kTriadMajor)
                text += notesAre(*this, {0, 4, 7, 11}) ? std::string("M7") : shortName;
            else if (triad == kTriadMinor)
                text += notesAre(*this, {0, 3, 7}) ? std::string() : withoutMinorM(shortName);
            else if (triad == kTriadDiminished)
                text += notesAre(*this, {0, 3, 6})        ? std::string(kDiminishedSign)
                    : notesAre(*this, {0, 3, 6, 9})       ? std::string(kDiminishedSign) + "7"
                    : notesAre(*this, {0, 3, 6, 10})      ? std::string(kHalfDiminishedSign) + "7"
                                                          : withoutMinorM(shortName);
            else if (triad == kTriadAugmented)
                text += notesAre(*this, {0, 4, 8}) ? std::string("+")
                    : notesAre(*this, {0, 4, 8, 10}) ? std::string("+7")
                                                     : shortName;
            else
                text += shortName;
        }
    } else {
        text = shortName;
    }
    if (withBass && bass >= 0) {
        text += "/";
        if (!scaleRelative)
            text += noteName(bass, false, scale, useSigns);
        else if (relativeMode == 0)
            text += noteName(scale->GetRoot() + scale->IntervalAtDegree(bass) + bassAlteration, false, scale, useSigns);
        else if (relativeMode <= 3 || relativeMode == 15)
            text += std::string(AlterationSigns(bassAlteration, false)) + RomanNumeralOfDegree(bass, false);
    }
    // Runs before the voicing is added; otherwise each letter "b" in the voicing's name would
    // become a flat sign.
    if (useSigns)
        text = replaceSigns(text);
    if (withVoicing && voicingSteps[0] != 0) {
        const std::string voicingName = GetVoicingTextName(GetVoicingName().String()).String();
        text += " [" + escaped(voicingName, escapeNames) + "]";
    }
    copyFitted(buffer, size, text);
}

void BasicChord::FormatName(PString& out, int32 mode, const Scale* scale, bool withBass, bool withOctave, bool signs,
    bool withVoicing)
{
    char buffer[kNameBufferSize] = {};
    formatInto(buffer, kNameBufferSize, mode, scale, withBass, withOctave, signs, withVoicing, false);
    out = buffer;
}

void BasicChord::GetName(PString& out, int32 mode, const Scale* scale, bool withBass, bool withOctave)
{
    FormatName(out, mode, scale, withBass, withOctave, false, false);
}

void BasicChord::FormatNameFor(PString& out, int32 mode, const Scale* scale, bool withBass, bool withOctave)
{
    FormatName(out, mode, scale, withBass, withOctave, true, false);
}

// Unlike formatInto, this uses the type's name after a blank instead of its first short name, and
// shows the octave whenever one is set. The returned pointer refers to nameBuffer and its text
// lasts until the next call that writes this chord's buffer.
const char* BasicChord::FormatShortName(PString& out, int32 mode, const Scale* scale)
{
    const int32 kindOfName = mode & 15;
    scale = usable(scale);
    std::string text;
    if (noteCount == 0) {
        text = name.String();
    } else if (!scaleRelative && scale != nullptr && kindOfName != 0 && kindOfName != 15) {
        BasicChord converted;
        converted = *this;
        converted.ConvertToScaleDegrees(scale, false);
        if (converted.scaleRelative) {
            // Once converted, every mode is written as mode 1; only the 0x400 option is passed on.
            // The nested call also fills out.
            converted.FormatShortName(out, 1 | (mode & 0x400), scale);
            // The copy is destroyed on return, so its text has to move into this chord's buffer
            // before a pointer is handed out.
            std::memcpy(nameBuffer, converted.nameBuffer, kNameBufferSize);
            return nameBuffer;
        }
    }
    if (noteCount != 0) {
        const int32 relativeMode = scale == nullptr && (kindOfName == 0 || kindOfName == 3) ? 1 : kindOfName;
        bool rootText = true;
        if (!scaleRelative) {
            text = noteName(octave >= 0 ? octave * 12 + PitchClassOf(root) : root, octave >= 0, scale, false);
        } else if (relativeMode == 0) {
            const int32 note = scale->GetRoot() + scale->IntervalAtDegree(root) + rootAlteration;
            // The sum can pass the octave, so it is reduced first: note 14 in octave 4 gives 48 +
            // 2 = 50.
            text = noteName(octave >= 0 ? octave * 12 + PitchClassOf(note) : note, octave >= 0, scale, false);
        } else if (relativeMode >= 4 && relativeMode <= 14) {
            rootText = false;
        } else {
            if (relativeMode == 2) {
                const uint8 triad = GetTriadKind();
                text = RomanNumeralOfDegree(root, !(triad == kTriadMajor || triad == kTriadAugmented));
            } else if (relativeMode == 3) {
                scaleFitFlags &= ~(kScaleNotSevenNotes | kNoteOutsideScale | kScaleWithoutTriadOnRoot);
                if (!scale->IsSevenNote())
                    scaleFitFlags |= kScaleNotSevenNotes;
                if (!scale->ContainsAllChordNotes(this))
                    scaleFitFlags |= kNoteOutsideScale;
                if (!scaleHasTriadOnRoot(*scale, 3) && !scaleHasTriadOnRoot(*scale, 4))
                    scaleFitFlags |= kScaleWithoutTriadOnRoot;
                text = FunctionSymbolOfDegree(root, minorKey(*scale));
            } else {
                text = std::string(AlterationSigns(rootAlteration, false)) + RomanNumeralOfDegree(root, false);
            }
            // Bit 0x400 suppresses the octave number after a numeral or function symbol. Modes 0
            // and 4 to 14 do not come here.
            if (octave >= 0 && (mode & 0x400) == 0)
                text += std::to_string(OctaveNumberOf(octave * 12 + root));
        }
        if (rootText)
            text += " ";
        text += name.String();
        if (bass >= 0) {
            text += "/";
            if (!scaleRelative)
                text += noteName(bass, false, scale, false);
            else if (relativeMode == 0)
                text += noteName(scale->GetRoot() + scale->IntervalAtDegree(bass) + bassAlteration, false, scale, false);
            else if (relativeMode <= 3 || relativeMode == 15)
                text += std::string(AlterationSigns(bassAlteration, false)) + RomanNumeralOfDegree(bass, false);
        }
        if (voicingSteps[0] != 0)
            text += " [" + std::string(GetVoicingTextName(GetVoicingName().String()).String()) + "]";
    }
    copyFitted(nameBuffer, kNameBufferSize, text);
    out = nameBuffer;
    return nameBuffer;
}

void BasicChord::FormatNameMarkup(RichText& out, int32 mode, const Scale* scale, bool withBass, bool signs,
    bool withVoicing, float weight, const char* extraText)
{
    char buffer[kNameBufferSize] = {};
    // The voicing is left out here because it is added below in its own markup. Type names are
    // escaped, so that their characters are not read as tags.
    formatInto(buffer, kNameBufferSize, mode, scale, withBass, false, signs, false, true);
    std::string text = buffer;
    if (withVoicing && voicingSteps[0] != 0 && IsVoicingOptionEnabled()) {
        const bool weighted = weight != 1.0f;
        text += " ";
        if (weighted)
            text += PString::Format("[*%.1f]", weight).String();
        // Added as it stands, so markup in it takes effect, unlike in the voicing's name.
        if (extraText != nullptr)
            text += extraText;
        const PString voicingName = GetVoicingTextName(GetVoicingName().String());
        text += "(" + std::string(RichText::Escape(voicingName.String()).String()) + (weighted ? ")[/*]" : ")");
    }
    // Only the copy in nameBuffer is cut to size; the rich text receives the whole string, so its
    // closing tag is kept.
    copyFitted(nameBuffer, kNameBufferSize, text);
    out.SetText(text.c_str());
}

const char* BasicChord::FormatRootAndShortName(PString& out, bool withBass, int32 index, const Scale* scale)
{
    std::string text;
    if (noteCount == 0) {
        text = firstShortName(shortNames);
    } else {
        const PString all = shortNames;
        const TArray<PString> names = all.SplitArray(',');
        // An index outside the list leaves the text empty. A chord without notes ignores the index
        // and gives its first short name.
        if (index >= 0 && index < names.Count()) {
            BasicChord resolved;
            // Root and bass are read from the resolved copy, so that a scale-relative chord is
            // also written with note names.
            resolvedCopy(scale, resolved);
            text = noteName(resolved.root, false, usable(scale), false) + names[index].String();
            if (withBass && resolved.bass >= 0)
                text += "/" + noteName(resolved.bass, false, usable(scale), false);
        }
    }
    copyFitted(nameBuffer, kNameBufferSize, text);
    out = nameBuffer;
    return nameBuffer;
}

void BasicChord::GetFirstShortName(PString& out) const
{
    out = firstShortName(shortNames).c_str();
}

// Only the searched text is lowered, so the stored names must have no capitals other than "M" to
// be found. "Maj7" finds "maj7", while "M7" and "m7" stay different.
bool BasicChord::MatchesShortName(const char* text) const
{
    PString lowered;
    LowerCaseExceptM(lowered, text);
    const char* names = shortNames.String();
    while (true) {
        const char* end = std::strchr(names, ',');
        const size_t length = end != nullptr ? size_t(end - names) : std::strlen(names);
        // Comparing the lengths first keeps "m" from matching the beginning of "m7".
        if (length == size_t(lowered.Length()) && std::strncmp(names, lowered.String(), length) == 0)
            return true;
        if (end == nullptr)
            return false;
        // Blanks after a comma are skipped, but a blank before a comma counts as part of the name.
        names = end + 1;
        while (*names == ' ')
            ++names;
    }
}

// Distances are taken from the first note, which therefore reads "R": {0, 4, 7, 10} gives
// "R-3-5-b7".
void BasicChord::FormatIntervalList(PString& out, bool signs) const
{
    std::string text;
    for (int32 i = 0; i < noteCount; ++i) {
        if (i > 0)
            text += "-";
        text += ChordIntervalName(notes[i] - notes[0], signs);
    }
    out = text.c_str();
}

void BasicChord::FormatNoteList(PString& out, const Scale* scale, bool signs) const
{
    BasicChord resolved;
    resolvedCopy(scale, resolved);
    std::string text;
    for (int32 i = 0; i < resolved.noteCount; ++i) {
        if (i > 0)
            text += ", ";
        // The notes are offsets from the root: root 2 with {0, 3, 7} gives the pitches 2, 5 and 9,
        // that is "D, F, A".
        text += noteName(resolved.root + resolved.notes[i], false, usable(scale), signs);
    }
    out = text.c_str();
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsRomanNumeralChar(char c)
{
    return c == 'I' || c == 'V' || c == 'X' || c == 'i' || c == 'v' || c == 'x';
}

bool IsNoteLetter(char c)
{
    return (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h');
}

// "M" is kept because its case separates major from minor in short names. Only ASCII letters
// change, and null is read as an empty text.
void LowerCaseExceptM(PString& out, const char* text)
{
    std::string lowered = text != nullptr ? text : "";
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z' && c != 'M')
            c = char(c - 'A' + 'a');
    }
    out = lowered.c_str();
}

void GetTriadSuffix(PString& out, int32 triadKind)
{
    out = triadKind == 1 ? "m" : triadKind == 2 ? "dim" : triadKind == 3 ? "aug" : "";
}

void AppendWarningMark(char* text, int32 size)
{
    const size_t length = std::strlen(text);
    // Five bytes are the four characters and the new terminating zero. A text of 3 characters just
    // fits a buffer of 8; one of 4 is left unchanged. The text must already be terminated.
    if (int32(length) + 5 <= size)
        std::memcpy(text + length, " (!)", 5);
}
