// ChordTypeLibrary: the lookups by name and by the notes played, inversion matching, the
// rating of candidates and the interval names of chords no type matches.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "music/chords/ChordNames.h"
#include "music/chords/ChordTypeLibrary.h"

namespace {

// Atomic, so a thread that looks up chords while the pointer is being set sees either the old or
// the new library. Only the pointer is protected: a library must be complete before it is set and
// must outlive the lookups still using it.
std::atomic<ChordTypeLibrary*> sLibrary{nullptr};

// Bit 0 is C here, the reverse of the pitch-class masks used by the lookups by mask. Notes an
// octave apart fall on the same bit, so the number of bits can be smaller than count.
uint32 pitchClassSet(const int16* notes, int32 count)
{
    uint32 set = 0;
    for (int32 i = 0; i < count; ++i)
        set |= 1u << PitchClassOf(notes[i]);
    return set;
}

int32 countBits(uint32 value)
{
    return __builtin_popcount(value);
}

// The octaves of the played notes of each type note as a "Custom@" voicing text, cut at a
// whole entry so that its step string keeps to 64 bytes.
PString customVoicing(const std::vector<std::vector<int32>>& octaves)
{
    std::string text = "Custom@";
    // Counts the bytes the steps will need: one per entry plus one per octave in it, with one more
    // held back in the test. With 64 bytes and four entries of 15 octaves, three take 48; the
    // fourth would reach 48 + 16 + 1 = 65, so the text ends after the third.
    int32 stepBytes = 0;
    for (size_t i = 0; i < octaves.size(); ++i) {
        const int32 shifts = int32(std::min<size_t>(octaves[i].size(), 31));
        if (stepBytes + 1 + shifts + 1 > BasicChord::kStepBytes)
            break;
        stepBytes += 1 + shifts;
        if (i > 0)
            text += ';';
        for (int32 j = 0; j < shifts; ++j) {
            if (j > 0)
                text += ',';
            text += std::to_string(octaves[i][j]);
        }
    }
    return PString(text.c_str());
}

// Turns the type's pitch-class set until it equals the played set, then records for each type note
// in which octaves it was played. E3 G3 C4 (52, 55, 60) against a major triad gives root 0 and
// references 60, 64 and 67, so the text is "Custom@0;-1;-1". out is written only on success.
int32 matchTypeToNotes(const BasicChord& type, const uint8* notes, int32 count, BasicChord* out, bool keepOctave,
    bool centred)
{
    uint32 played = 0;
    for (int32 i = 0; i < count; ++i)
        played |= 1u << (notes[i] % 12);
    const uint32 typeSet = pitchClassSet(type.notes, type.noteCount);
    // Turning the set never changes its number of bits, so sets of different size can be refused
    // at once.
    if (countBits(played) != countBits(typeSet))
        return -1;
    int32 root = -1;
    uint32 shifted = typeSet;
    // The first root from C up wins. An augmented triad matches on three roots, so E, G sharp and
    // C played with E lowest still come out on C.
    for (int32 r = 0; r < 12; ++r) {
        if (shifted == played) {
            root = r;
            break;
        }
        // A left shift moves every pitch class up a semitone, and bit 11 (B) comes back as bit 0
        // (C).
        shifted = ((shifted << 1) | (shifted >> 11)) & 0xFFF;
    }
    if (root < 0)
        return -1;
    std::vector<std::vector<int32>> octaves(type.noteCount);
    int64 sum = 0;
    int32 recorded = 0;
    for (int32 t = 0; t < type.noteCount; ++t) {
        const int32 reference = 60 + root + type.notes[t];
        for (int32 i = 0; i < count; ++i) {
            // Every type note collects all played notes of its pitch class, so a type holding both
            // 0 and 12 records the same played note twice, with octaves one apart.
            if (PitchClassOf(notes[i]) != PitchClassOf(reference))
                continue;
            const int32 difference = notes[i] - reference;
            const int32 octave = (difference - PositiveModulo(difference, 12)) / 12;
            octaves[t].push_back(octave);
            sum += octave;
            ++recorded;
        }
    }
    // Without centring the voicing is relative to the octave at 60. With it, the mean octave moves
    // out of the lists and into position, so the pitches described stay the same. For the lists 0,
    // -1, -1 the mean is -0.67, rounded to -1: they become 1, 0, 0 and position drops from 60 to
    // 48, octave 4.
    int32 position = 60 + root;
    if (centred && recorded > 0) {
        // The mean rounded to the nearest whole number, a half toward zero.
        const double mean = double(sum) / recorded;
        const int32 rounded = int32(mean > 0 ? std::ceil(mean - 0.5) : std::floor(mean + 0.5));
        if (rounded != 0) {
            for (std::vector<int32>& list : octaves) {
                for (int32& octave : list)
                    octave -= rounded;
            }
            position += 12 * rounded;
        }
    }
    *out = type;
    out->SetVoicingText(customVoicing(octaves).String());
    out->root = int16(PositiveModulo(position, 12));
    out->octave = keepOctave ? (centred ? position / 12 : 5) : -1;
    return 0;
}

} // namespace

ChordTypeLibrary* GetChordTypeLibrary()
{
    return sLibrary.load();
}

void SetChordTypeLibrary(ChordTypeLibrary* library)
{
    sLibrary.store(library);
}

// Names are compared in library order, so the first of two types with the same name is found. A
// null out turns the call into a test of whether the name exists.
int32 ChordTypeLibrary::FindChordByName(const char* name, BasicChord* out) const
{
    if (name == nullptr)
        return -1;
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        if (type->name.Equals(name)) {
            if (out != nullptr)
                *out = *type;
            return 0;
        }
    }
    return -1;
}

// Three attempts, each looser than the last: the exact offsets from the first note, the same pitch
// classes in any position, and finally a chord built from the notes themselves. The first note
// counts as the root in the first and last attempts, so the order of the notes matters. out is
// written on every path and must not be null.
int32 ChordTypeLibrary::FindChord(const uint8* notes, int32 count, BasicChord* out, bool searchInversions,
    bool keepOctave) const
{
    if (count <= 0 || notes == nullptr) {
        out->Clear();
        out->name = "-";
        out->shortNames = "-";
        return 0;
    }
    const int32 first = notes[0];
    const int32 root = first % 12;
    const int32 octave = keepOctave ? first / 12 : -1;
    for (int32 i = 0; i < CountChordTypes(); ++i) {
        const BasicChord* type = ChordTypeAt(i);
        if (type == nullptr)
            break;
        if (type->noteCount != count)
            continue;
        bool same = true;
        // Compares distances from the first note, not pitches: 48, 52, 55 gives 0, 4, 7, a major
        // triad on root 0 in octave 4. An inversion such as 64, 67, 72 gives 0, 3, 8 and does not
        // match the major triad here.
        for (int32 n = 0; n < count && same; ++n)
            same = type->notes[n] - type->notes[0] == notes[n] - first;
        if (same) {
            *out = *type;
            out->root = int16(root);
            out->octave = octave;
            return 0;
        }
    }
    if (searchInversions) {
        std::vector<BasicChord> candidates;
        for (int32 i = 0; i < CountChordTypes(); ++i) {
            const BasicChord* type = ChordTypeAt(i);
            if (type == nullptr)
                break;
            BasicChord candidate;
            if (MatchChordTypeToNotes(*type, notes, count, &candidate, keepOctave) == 0)
                candidates.push_back(candidate);
        }
        if (!candidates.empty()) {
            // Rated only when the list is complete, because adding a candidate can make the vector
            // copy the ones already in it.
            RateChordCandidates(candidates, count);
            // The first of the best rated. A chord's copy works its harmony out anew, so the
            // ratings are compared where they stand: sorting copies compared other values and
            // ran past the ends of the list.
            *out = *std::max_element(candidates.begin(), candidates.end(),
                [](const BasicChord& a, const BasicChord& b) { return a.harmony < b.harmony; });
            return 0;
        }
    }
    out->Clear();
    // Notes beyond kMaxNotes are dropped, and the name is made from the notes kept, so name and
    // chord agree.
    const int32 kept = std::min(count, int32(BasicChord::kMaxNotes));
    for (int32 i = 0; i < kept; ++i)
        out->notes[i] = int16(notes[i] - first);
    out->noteCount = kept;
    out->root = int16(root);
    out->octave = octave;
    out->name = MakeChordNameForNotes(out->noteCount, out->notes);
    out->shortNames = out->name;
    return 0;
}

// Each note is cut to its low byte, so 316 is looked up as 60. A negative count becomes 0 and
// yields the "-" chord.
int32 ChordTypeLibrary::FindChordForNoteArray(const int16* notes, int32 count, BasicChord* out, bool searchInversions,
    bool keepOctave) const
{
    uint8 bytes[kMaxNoteArray];
    const int32 kept = std::clamp(count, 0, kMaxNoteArray);
    for (int32 i = 0; i < kept; ++i)
        bytes[i] = uint8(notes[i]);
    return FindChord(bytes, kept, out, searchInversions, keepOctave);
}

void ChordTypeLibrary::FindChordForNoteFlags(const uint8* flags, BasicChord* out, bool keepOctave,
    bool searchInversions) const
{
    uint8 notes[kMaxFlagNotes];
    int32 count = 0;
    // Walking upward gives FindChord the lowest set note first, which it takes as the root. After
    // 32 notes the higher flags are ignored. flags must have 128 bytes.
    for (int32 i = 0; i < 128 && count < kMaxFlagNotes; ++i) {
        if (flags[i] != 0)
            notes[count++] = uint8(i);
    }
    IdentifyNotes(notes, count, out, keepOctave, searchInversions);
}

// A null chord counts as no notes and gives "-". The chord's octave is not added to the notes, so
// an octave kept in out comes from root plus alteration alone. The notes are gathered before out
// is written, so chord and out may be the same object.
void ChordTypeLibrary::IdentifyChord(const BasicChord* chord, BasicChord* out, bool keepOctave,
    bool searchInversions) const
{
    uint8 notes[BasicChord::kMaxNotes];
    const int32 count = chord != nullptr ? chord->noteCount : 0;
    for (int32 i = 0; i < count; ++i)
        notes[i] = uint8(chord->root + chord->rootAlteration + chord->notes[i]);
    IdentifyNotes(notes, count, out, keepOctave, searchInversions);
}

void ChordTypeLibrary::IdentifyNotes(const uint8* notes, int32 count, BasicChord* out, bool keepOctave,
    bool searchInversions) const
{
    FindChord(notes, count, out, searchInversions, keepOctave);
    // The matched and named results already carry -1 in this case; the empty chord returns from
    // FindChord without having its octave set there.
    if (!keepOctave)
        out->octave = -1;
}

int32 ChordTypeLibrary::MatchChordTypeToNotes(const BasicChord& type, const uint8* notes, int32 count,
    BasicChord* out, bool keepOctave)
{
    return matchTypeToNotes(type, notes, count, out, keepOctave, false);
}

int32 ChordTypeLibrary::MatchChordTypeToNotesCentred(const BasicChord& type, const uint8* notes, int32 count,
    BasicChord* out, bool keepOctave)
{
    return matchTypeToNotes(type, notes, count, out, keepOctave, true);
}

// The base score is 5 for a plain chord, 6 with a sixth, and 7, 9, 11 or 13 for an unbroken stack
// of extensions: a ninth counts only above a seventh. The deductions outweigh any base score. The
// best candidate with a wrong note count gets 13 - 20 = -7, below a plain triad's 5, and the best
// one with doubled pitch classes gets 13 - 30 = -17, below the -15 of a triad with only a wrong
// count.
void ChordTypeLibrary::RateChordCandidates(std::vector<BasicChord>& candidates, int32 playedCount)
{
    for (BasicChord& candidate : candidates) {
        int32 score = candidate.HasInterval(6, nullptr) ? 6 : 5;
        if (candidate.HasInterval(7, nullptr)) {
            score = 7;
            if (candidate.HasInterval(9, nullptr)) {
                score = 9;
                if (candidate.HasInterval(11, nullptr)) {
                    score = 11;
                    if (candidate.HasInterval(13, nullptr))
                        score = 13;
                }
            }
        }
        if (candidate.noteCount != playedCount)
            score -= 20;
        const uint32 classes = pitchClassSet(candidate.notes, candidate.noteCount);
        if (countBits(classes) != candidate.noteCount)
            score -= 30;
        candidate.harmony = float(score);
    }
}

PString ChordTypeLibrary::MakeChordNameForNotes(int32 count, const int16* offsets)
{
    if (count <= 0)
        return PString("-");
    // A single offset outside 0..22 switches the whole name to signed numbers; the two styles are
    // never mixed.
    bool named = true;
    for (int32 i = 0; i < count; ++i) {
        const int32 offset = offsets[i] - offsets[0];
        named = named && offset >= 0 && offset <= 22;
    }
    std::string text = "(";
    // The numeric form leaves out the first note, whose offset would be +0. A lone note has offset
    // 0 and takes the named form, so the brackets are never empty.
    for (int32 i = named ? 0 : 1; i < count; ++i) {
        const int32 offset = offsets[i] - offsets[0];
        if (named) {
            if (i > 0)
                text += '-';
            text += ChordIntervalName(offset, false);
        } else {
            text += PString::Format("%+d", offset).String();
        }
    }
    return PString((text + ")").c_str());
}
